// The visitor's own files in the system's headless Chromium: data files
// picked on the page, a data file missing from the server, and sprite sheets
// picked or dropped, each race held to the node recorder's frames of the same
// files.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { browserSuite, canvasFrame, differingPixels } from "./support/browser.mjs";
import { runDir, tempDir, variantsDir } from "./support/env.mjs";
import { dataFileError, dropFiles, message, pickDataFiles, racePage, row, shownTick, state,
  waitForState, waitForTick } from "./support/page.mjs";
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
