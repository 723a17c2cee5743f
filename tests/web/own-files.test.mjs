// The visitor's own files in the system's headless Chromium: data files
// picked on the page, a data file missing from the server, and sprite sheets
// picked or dropped, each race held to the node recorder's frames of the same
// files; and the checker's findings on bad sheets, in the page's words.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { browserSuite, canvasFrame, differingPixels } from "./support/browser.mjs";
import { runDir, tempDir, variantsDir } from "./support/env.mjs";
import { dataFileError, dropFiles, message, pickDataFiles, racePage, row, setValue, shownTick,
  state, waitForState, waitForTick } from "./support/page.mjs";
import { gateOrTick, raceDir, recorderFrame, sheetsDir, swappedSheet } from
  "./support/recorder.mjs";

// The build as it is, and under no-rival/ the same without deta/rival.txt.
const suite = browserSuite({ root: () => {
  const site = tempDir("site");
  fs.cpSync(runDir, site, { recursive: true });
  fs.cpSync(runDir, path.join(site, "no-rival"), { recursive: true });
  fs.rmSync(path.join(site, "no-rival", "deta", "rival.txt"));
  return site;
} });

const variant = path.join(variantsDir, "odd-left-style0-short", "deta");

suite.test("a course file without record 5 shows the message and the race does not start; " +
  "readable files then start it", async (session) => {
  const page = await racePage(session);
  const bad = path.join(tempDir("bad"), "courseDeta.txt");
  fs.writeFileSync(bad, "only one record,1,;\r\n");
  await (await page.$("#files")).uploadFile(bad);
  await waitForState(page, "error", 10000).catch(() => {});
  assert.equal(await message(page), dataFileError);
  assert.equal(await state(page), "error");

  await pickDataFiles(page, variant);
  await waitForState(page, "running", 10000).catch(() => {});
  assert.equal(await state(page), "running");
  assert.equal(await message(page), "", "the message is gone");
});

suite.test("the user's own courseDeta.txt and rival.txt restart the race with them, as the " +
  "recorder plays them", async (session) => {
  const page = await racePage(session);
  await waitForTick(page, 110);
  await pickDataFiles(page, variant);
  await page.waitForFunction(() => document.body.dataset.state === "running" &&
    Number(document.getElementById("screen").dataset.tick || 0) < 100, { timeout: 10000 });
  await waitForTick(page, 5, 10000);
  const shown = await canvasFrame(page);
  assert.equal(await message(page), "");
  assert.equal(differingPixels(shown.rgb, recorderFrame(gateOrTick(shown.tick),
    raceDir(variant))), 0, `pixels differ from the recorder's frame at tick ${shown.tick}`);
});

suite.test("with rival.txt missing the message shows, the race does not start, and the editor " +
  "fills and is not left busy", async (session) => {
  const page = await session.page({ address: "no-rival/index.html" });
  await page.waitForFunction(() => document.body.dataset.state !== "loading", { timeout: 30000 });
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(await message(page), dataFileError);
  assert.equal(await state(page), "error");
  assert.equal(await shownTick(page), 0, "no tick is drawn");
  await page.waitForFunction(() => !document.getElementById("editor").hasAttribute("aria-busy"),
    { timeout: 10000 });
});

// ---- The user's own sheets ------------------------------------------------

const findings = (page) => page.$$eval("#sheet-findings li", (items) =>
  items.map((item) => `${item.className} ${item.dataset.sheet}`));
const sheetsHidden = (page) => page.$eval("#sheets", (panel) => panel.hidden);
const silksSwatch = (page) => page.$eval(`${row(1)} button.silks img`, (img) => img.src);

// The canvas in the gate wait of a race restarted once the sheets panel lists
// `listed` (the sheet names, or none when it is hidden), as RGB bytes. The
// page lists the sheets and restarts the race in one go.
async function gateWaitFrame(page, listed) {
  await page.waitForFunction((names) => JSON.stringify(Array.from(
    document.querySelectorAll("#sheets:not([hidden]) #sheet-findings li"),
    (item) => item.dataset.sheet).filter((name, i, all) => all.indexOf(name) === i)) ===
    JSON.stringify(names), { timeout: 10000 }, listed);
  await page.waitForFunction(() => document.body.dataset.state === "running" &&
    Number(document.getElementById("screen").dataset.tick || 0) >= 5 &&
    Number(document.getElementById("screen").dataset.tick) <= 100, { timeout: 10000 });
  const shown = await canvasFrame(page);
  assert.ok(shown.tick <= 100, `the gate wait was missed (tick ${shown.tick})`);
  return shown.rgb;
}

// The sheets of a test: uniform.bmp and horse.bmp recoloured, and a gate.bmp
// that is a header alone.
function ownSheets() {
  const folder = tempDir("own-sheets");
  const gate = path.join(folder, "gate.bmp");
  fs.writeFileSync(gate, Buffer.concat([Buffer.from("BM"), Buffer.alloc(40, 0x7f)]));
  return { uniform: swappedSheet("uniform.bmp", folder), horse: swappedSheet("horse.bmp", folder),
    gate };
}

suite.test("a picked uniform.bmp restarts the race with it: the silks change colour on the " +
  "canvas as in the recorder's frame with that sheet, the checker finds it fine, and the silks " +
  "swatches are cut again", async (session) => {
  const { uniform } = ownSheets();
  const page = await racePage(session);
  const swatchBefore = await silksSwatch(page);
  assert.ok(await sheetsHidden(page), "the panel of own sheets is hidden while the shipped " +
    "sheets play");
  await (await page.$("#files")).uploadFile(uniform);
  const shown = await gateWaitFrame(page, ["uniform.bmp"]);
  assert.equal(differingPixels(shown, recorderFrame(50, sheetsDir([uniform]))), 0,
    "pixels differ from the recorder's frame 50 with that sheet");
  assert.ok(differingPixels(shown, recorderFrame(50)) > 0, "the canvas is the shipped sheets'");
  assert.deepEqual(await findings(page), ["fine uniform.bmp"]);
  assert.notEqual(await silksSwatch(page), swatchBefore, "the silks swatches are cut again");
});

suite.test("several sheets dropped at once, a broken gate.bmp among them, restart the race with " +
  "all of them: the broken one draws nothing, as in the recorder, and shows a blocking finding",
async (session) => {
  const { uniform, horse, gate } = ownSheets();
  const page = await racePage(session);
  await (await page.$("#files")).uploadFile(uniform);
  await gateWaitFrame(page, ["uniform.bmp"]);
  await dropFiles(page, [horse, gate]);
  const shown = await gateWaitFrame(page, ["horse.bmp", "uniform.bmp", "gate.bmp"]);
  assert.equal(differingPixels(shown, recorderFrame(50, sheetsDir([uniform, horse, gate]))), 0,
    "pixels differ from the recorder's frame 50 with those sheets");
  assert.equal(await message(page), "");
  const shownFindings = await findings(page);
  for (const finding of ["blocking gate.bmp", "fine horse.bmp", "fine uniform.bmp"]) {
    assert.ok(shownFindings.includes(finding), `${finding} in ${JSON.stringify(shownFindings)}`);
  }
  assert.match(await page.$eval('#sheet-findings li[data-sheet="gate.bmp"]',
    (li) => li.textContent), /^Blocking: gate\.bmp /);
});

suite.test("Back to the shipped sheets restarts the race with them and hides the findings",
  async (session) => {
    const { uniform } = ownSheets();
    const page = await racePage(session);
    const swatchBefore = await silksSwatch(page);
    await (await page.$("#files")).uploadFile(uniform);
    await gateWaitFrame(page, ["uniform.bmp"]);
    await page.click("#shipped-sheets");
    const shown = await gateWaitFrame(page, []);
    assert.equal(differingPixels(shown, recorderFrame(50)), 0,
      "pixels differ from the recorder's frame 50");
    assert.ok(await sheetsHidden(page), "the findings are hidden");
    assert.equal(await silksSwatch(page), swatchBefore, "the shipped silks swatches are back");
  });

// ---- The checker's findings in the page's words ---------------------------

const key = 0x0000ff;
const grey = 0x808080;
const red = 0xff0000;
const fringeBlue = 0x1010e0;

// A 24-bit BMP of width × height pixels of `fill`, with `dots` ([x, y, rgb])
// changed; its rows bottom up, the usual way, or top down (a negative height).
function bmpBytes(width, height, fill, dots = [], { topDown = false } = {}) {
  const rowBytes = (width * 3 + 3) & ~3;
  const bytes = Buffer.alloc(54 + rowBytes * height);
  bytes.write("BM");
  bytes.writeUInt32LE(bytes.length, 2);
  bytes.writeUInt32LE(54, 10);
  bytes.writeUInt32LE(40, 14);
  bytes.writeInt32LE(width, 18);
  bytes.writeInt32LE(topDown ? -height : height, 22);
  bytes.writeUInt16LE(1, 26);
  bytes.writeUInt16LE(24, 28);
  const put = (x, y, rgb) => bytes.writeUIntLE(rgb, 54 + (topDown ? y : height - 1 - y) * rowBytes +
    3 * x, 3);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      put(x, y, fill);
    }
  }
  dots.forEach(([x, y, rgb]) => put(x, y, rgb));
  return bytes;
}

// The same bytes with another compression in the header.
function compressed(bytes, compression) {
  const changed = Buffer.from(bytes);
  changed.writeUInt32LE(compression, 30);
  return changed;
}

// A 32-bit BMP of key blue with these red, green and blue masks (and an
// empty alpha mask for compression 6, alpha bit fields).
function maskedBytes(width, height, compression, masks) {
  const pixelsAt = 54 + (compression === 6 ? 16 : 12);
  const bytes = Buffer.alloc(pixelsAt + 4 * width * height);
  bytes.write("BM");
  bytes.writeUInt32LE(bytes.length, 2);
  bytes.writeUInt32LE(pixelsAt, 10);
  bytes.writeUInt32LE(40, 14);
  bytes.writeInt32LE(width, 18);
  bytes.writeInt32LE(height, 22);
  bytes.writeUInt16LE(1, 26);
  bytes.writeUInt16LE(32, 28);
  bytes.writeUInt32LE(compression, 30);
  masks.forEach((mask, i) => bytes.writeUInt32LE(mask, 54 + 4 * i));
  for (let at = pixelsAt; at < bytes.length; at += 4) {
    bytes.writeUInt32LE(key, at);
  }
  return bytes;
}

// Bad sheets, each with the kinds of its findings in order. The course
// sheet is grey, as its strips must be; the others are all key blue.
const gateSheet = bmpBytes(728, 163, key);
const badSheets = [
  ["a short uniform sheet", "uniform.bmp", bmpBytes(152, 600, key), ["sheet.cut"]],
  ["a horse sheet of one cell", "horse.bmp", bmpBytes(140, 100, key), ["sheet.cut"]],
  ["the closed stall not mirrored", "gate.bmp", bmpBytes(728, 163, key, [[0, 0, red]]),
    ["sheet.mirror"]],
  ["a stall's fringe and its mirror", "gate.bmp", bmpBytes(728, 163, key,
    [[10, 5, fringeBlue], [535, 5, fringeBlue]]), ["sheet.fringe"]],
  ["a seam in the turf band and a fringe pixel on the turf rail", "course.bmp",
    bmpBytes(860, 330, grey, [[13, 7, red], [5, 105, fringeBlue]]),
    ["sheet.fringe", "sheet.seam"]],
  ["key blue in the dirt band and the backdrop", "course.bmp",
    bmpBytes(860, 330, grey, [[10, 60, key], [11, 60, key], [100, 200, key]]),
    ["sheet.seam", "sheet.keyInStrip", "sheet.seam", "sheet.keyInStrip"]],
  ["rows top down", "gate.bmp", bmpBytes(728, 163, key, [], { topDown: true }),
    ["sheet.topDown"]],
  ["a 3-bit channel", "gate.bmp", maskedBytes(728, 163, 3, [0xff0000, 0xff00, 0x7]),
    ["sheet.narrowChannel"]],
  ["alpha bit fields", "gate.bmp", maskedBytes(728, 163, 6, [0xff0000, 0xff00, 0xff]),
    ["sheet.alphaBitFields"]],
  ["no BMP", "gate.bmp", Buffer.alloc(4000, "x"), ["sheet.notBmp"]],
  ["a damaged header", "gate.bmp", gateSheet.subarray(0, 100), ["sheet.damaged"]],
  ["a PNG inside", "gate.bmp", compressed(gateSheet, 5), ["sheet.embedded"]],
  ["run-length encoding at 24 bits", "gate.bmp", compressed(gateSheet, 1),
    ["sheet.unknownEncoding"]],
  ["run-length encoding top down", "gate.bmp",
    compressed(bmpBytes(728, 163, key, [], { topDown: true }), 1), ["sheet.rleTopDown"]],
];

suite.test("the page words each of the checker's findings on bad sheets, in English exactly as " +
  "the program writes it", async (session) => {
  const page = await racePage(session);
  const checked = await page.evaluate(async (sheets) => {
    const { loadProgram } = await import("./program.js");
    const { findingWords } = await import("./ownfiles.js");
    const { useLanguage, word } = await import("./words.js");
    await useLanguage("en");
    // A program of its own, whose image/ holds only the sheet of each case.
    const program = await loadProgram(() => {});
    return sheets.map(({ sheet, data }) => {
      program.writeFile(`image/${sheet}`, Uint8Array.from(atob(data), (ch) => ch.charCodeAt(0)));
      const findings = program.checkSheets().map((finding) => {
        const { key, values } = findingWords(finding);
        return { sheet: finding.sheet, kind: finding.kind, worded: word(key, values),
          text: `${finding.sheet} ${finding.text}.` };
      });
      program.removeFile(`image/${sheet}`);
      return findings;
    });
  }, badSheets.map(([, sheet, bytes]) => ({ sheet, data: bytes.toString("base64") })));
  badSheets.forEach(([what, sheet, , kinds], i) => {
    assert.deepEqual(checked[i].filter((finding) => finding.sheet === sheet)
      .map((finding) => finding.kind), kinds, what);
    for (const finding of checked[i]) {
      assert.equal(finding.worded, finding.text, `${what}: ${finding.kind}`);
    }
  });
  // The three sheets left out of each case are missing.
  assert.ok(checked[0].some((finding) => finding.kind === "sheet.missing"));
});

suite.test("a finding follows a change of the page's language", async (session) => {
  const { gate } = ownSheets();
  const page = await racePage(session);
  await (await page.$("#files")).uploadFile(gate);
  const item = '#sheet-findings li[data-sheet="gate.bmp"]';
  await page.waitForSelector(item);
  const english = await page.$eval(item, (li) => li.textContent);
  const french = (await import("../../src/page/words/fr.js")).default;
  await setValue(page, "#language", "fr");
  await page.waitForFunction((selector, was) => document.querySelector(selector).textContent !==
    was, { timeout: 10000 }, item, english);
  assert.equal(await page.$eval(item, (li) => li.textContent), `${french["sheets.blocking"]} ` +
    french["sheet.damaged"].replace("{sheet}", "gate.bmp").replace("{side}", "8192"));
  await setValue(page, "#language", "en");
  await page.waitForFunction((selector, was) => document.querySelector(selector).textContent ===
    was, { timeout: 10000 }, item, english);
  assert.equal(await page.$$eval(`${item} [lang]`, (marked) => marked.length), 0,
    "no part of it is marked as English");
});
