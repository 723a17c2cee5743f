// Reading the page and waiting on it, and using its race maker as a visitor
// would: the state, the tick shown, the editor's fields and pickers, the
// share link, the files it saves.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { settle, tempDir } from "./env.mjs";
import { gateOrTick, raceDir, recorderFrame } from "./recorder.mjs";
import { canvasFrame, differingPixels } from "./browser.mjs";

export const state = (page) => page.$eval("body", (body) => body.dataset.state);
export const shownTick = (page) =>
  page.$eval("#screen", (canvas) => Number(canvas.dataset.tick || 0));
export const message = (page) => page.$eval("#message", (p) => (p.hidden ? "" : p.textContent));
export const notice = (page) => page.$eval("#notice", (p) => (p.hidden ? "" : p.textContent));
export const textOf = (page, selector) => page.$eval(selector, (element) => element.textContent);

// The message the page shows when a data file cannot be read.
export const dataFileError = "データファイルの読み込みに失敗しました";

// Waits for the page's state `wanted`. A running race is waited for with the
// editor filled and its swatches in (the editor is aria-busy until then), as
// the tests go on to use it.
export const waitForState = (page, wanted, timeout = 30000) =>
  page.waitForFunction((s) => document.body.dataset.state === s && (s !== "running" ||
    document.getElementById("editor").getAttribute("aria-busy") !== "true"),
  { timeout, polling: 50 }, wanted);

// Waits until the canvas shows tick `atLeast` or a later one.
export const waitForTick = (page, atLeast, timeout = 30000) =>
  page.waitForFunction((t) => Number(document.getElementById("screen").dataset.tick) >= t,
    { timeout, polling: 50 }, atLeast);

// Opens `address` on `page` (a path on the session's server or a whole URL)
// and waits for its race to be running with the editor ready.
// Waits for the race to be under way, then checks that the canvas shows the
// shipped race: the recorder's frame 50 in the gate wait, or, where a busy
// machine read the canvas after the gate opened, the recorder's frame of the
// tick it shows.
export async function assertGateWaitFrame(page, timeout = 30000) {
  await waitForTick(page, 5, timeout);
  const shown = await canvasFrame(page);
  assert.equal(differingPixels(shown.rgb, recorderFrame(gateOrTick(shown.tick))), 0,
    `pixels differ from the recorder's frame of tick ${shown.tick}`);
}

export async function openRace(session, page, address = "index.html") {
  await page.goto(/^\w+:/.test(address) ? address : `${session.origin}/${address}`);
  await waitForState(page, "running");
  return page;
}

// A new page of the session with its race running.
export const racePage = async (session, address = "index.html", options = {}) =>
  openRace(session, await session.page(options), address);

// Sets a field of the editor as typing into it would.
export async function setValue(page, selector, value) {
  await page.$eval(selector, (input, text) => {
    input.value = text;
    input.dispatchEvent(new Event(input.tagName === "SELECT" ? "change" : "input",
      { bubbles: true }));
  }, String(value));
}

// The row of gate `gate` in the editor's field table.
export const row = (gate) => `#field tbody tr:nth-child(${gate})`;

// Waits until the picker has closed and its close event has been handled:
// the dialog's `open` turns false at once, but the pick is taken in the close
// event, a task later, which empties the choices last.
export const pickerClosed = (page) => page.waitForFunction(() =>
  !document.getElementById("picker").open &&
  document.getElementById("picker-choices").childElementCount === 0, { timeout: 5000 });

// Picks swatch `value` in the picker of a row's coat or silks, by mouse.
export async function pickSwatch(page, gate, kind, value) {
  await page.click(`${row(gate)} button.pick.${kind}`);
  await page.waitForSelector("#picker[open]");
  await page.click(`#picker-choices input[value="${value}"]`);
  await pickerClosed(page);
}

// A tap on what `selector` finds, scrolled into view first (also inside a box
// that scrolls of its own, as the field's table does on a phone).
export async function tapOn(page, selector) {
  await page.$eval(selector, (element) => element.scrollIntoView({ block: "center",
    inline: "center" }));
  await page.tap(selector);
}

// Drops files on the page as a file manager would.
export async function dropFiles(page, files) {
  const given = files.map((file) => ({ name: path.basename(file),
    data: fs.readFileSync(file).toString("base64") }));
  await page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const file of list) {
      const bytes = Uint8Array.from(atob(file.data), (ch) => ch.charCodeAt(0));
      transfer.items.add(new File([bytes], file.name));
    }
    document.querySelector("main").dispatchEvent(new DragEvent("drop",
      { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, given);
}

// Picks the data files in `deta` with the page's file picker.
export async function pickDataFiles(page, deta) {
  const picker = await page.$("#files");
  await picker.uploadFile(path.join(deta, "courseDeta.txt"), path.join(deta, "rival.txt"));
}

const dataFiles = ["courseDeta.txt", "rival.txt"];

// Clicks Download as a visitor would, with Chromium saving downloads into a
// new folder, and waits for both files there; returns the folder, or null
// when they did not come.
export async function download(page) {
  const folder = tempDir("downloads");
  await page.browserContext().setDownloadBehavior({ policy: "allow", downloadPath: folder });
  await page.click("#download");
  const files = dataFiles.map((name) => path.join(folder, name));
  for (let waited = 0; waited < 10000 && !files.every((file) => fs.existsSync(file));
    waited += 100) {
    await settle(100);
  }
  return files.every((file) => fs.existsSync(file)) ? folder : null;
}

// The files the page offers for saving while `action` runs, caught in the page
// itself (for a browser whose downloads the test cannot steer): every link
// with a download name that is clicked. Resolves to a new folder holding the
// `count` files once they are all in.
export async function savedFiles(page, action, count) {
  await page.evaluate(() => {
    window.savedFiles = [];
    if (!window.watchingSaves) {
      window.watchingSaves = true;
      document.addEventListener("click", (event) => {
        const link = event.target;
        if (link instanceof HTMLAnchorElement && link.download) {
          fetch(link.href).then((response) => response.arrayBuffer()).then((buffer) => {
            const bytes = new Uint8Array(buffer);
            let text = "";
            for (let i = 0; i < bytes.length; i += 0x8000) {
              text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
            }
            window.savedFiles.push({ name: link.download, data: btoa(text) });
          });
        }
      }, true);
    }
  });
  await action();
  await page.waitForFunction((n) => window.savedFiles.length >= n, { timeout: 10000 }, count);
  const folder = tempDir("saved");
  for (const file of await page.evaluate(() => window.savedFiles)) {
    fs.writeFileSync(path.join(folder, file.name), Buffer.from(file.data, "base64"));
  }
  return folder;
}

// The race now in the editor, as a run directory of its data files and the
// shipped sheets: downloaded by Chromium, or caught in the page (`caught`).
export async function editedRaceDir(page, caught = false) {
  const folder = caught ? await savedFiles(page, () => page.click("#download"), 2) :
    await download(page);
  if (folder === null) {
    throw new Error("Download did not save courseDeta.txt and rival.txt");
  }
  return raceDir(folder, "edited");
}

// The edit of the field and the course that the race maker's tests make.
export async function editRace(page) {
  await setValue(page, "#course-name", "Test Meadow");
  await setValue(page, "#course-direction", 1);
  await setValue(page, "#course-style", 0);
  await setValue(page, "#course-section", 3);
  await setValue(page, "#course-start", 1400);
  await setValue(page, `${row(1)} input.name`, "Nimble, Quick; Fox");
  await setValue(page, `${row(1)} input.grade`, 9);
  await pickSwatch(page, 2, "coat", 5);
  await pickSwatch(page, 3, "silks", 99);
  // Gates 4 and 5 run at the same speed and so cover the same distance.
  for (const gate of [4, 5]) {
    await setValue(page, `${row(gate)} input.grade`, 6);
    await setValue(page, `${row(gate)} input.adjust`, -3);
  }
  await page.click(`${row(18)} button.remove`);
  await page.click(`${row(7)} button.up`);
  await page.click("#add-runner");
}

// The edit that the share links' tests make: another section and start, a
// name beyond Latin-1, a speed adjustment, silks, a runner fewer.
export async function editForSharing(page) {
  await setValue(page, "#course-section", 7);
  await setValue(page, "#course-start", 900);
  await setValue(page, `${row(2)} input.name`, "Ünïcode Star ☆");
  await setValue(page, `${row(2)} input.adjust`, 40);
  await pickSwatch(page, 6, "silks", 77);
  await page.click(`${row(10)} button.remove`);
}

// Share: the link it puts into the address.
export async function share(page) {
  await page.click("#share");
  return page.evaluate(() => location.href);
}

// A race link of an edited race, made on a page of the session's own, and the
// run directory of its race: { link, dir }.
export async function sharedRace(session, caught = false) {
  const page = await racePage(session);
  await editForSharing(page);
  const link = await share(page);
  const dir = await editedRaceDir(page, caught);
  await page.close();
  return { link, dir };
}

// ---- Race day: pages whose clocks the tests set --------------------------------

// A new page of the session whose clock reads `at` (ms since 1970), opened on
// `address` (a path on the session's server), once its race runs or has
// ended.
export async function openAt(session, at, address, { viewport = null, profile = null } = {}) {
  const page = await session.page({ clock: at, viewport, profile });
  await page.goto(`${session.origin}/${address}`);
  await page.waitForFunction(() => document.body.dataset.state === "running" ||
    document.body.dataset.state === "ended", { timeout: 30000, polling: 50 });
  return page;
}

// Sets the clocks of `pages` to `at` and waits until each has drawn `tick`
// (or ended, for a tick past the race).
export async function moveClocks(pages, at, tick) {
  await Promise.all(pages.map((page) => page.evaluate((to) => window.setTestClock(to), at)));
  await Promise.all(pages.map((page) => page.waitForFunction((wanted) => {
    const shown = Number(document.getElementById("screen").dataset.tick || -1);
    return wanted > 700 ? document.body.dataset.state === "ended" : shown >= wanted;
  }, { timeout: 20000, polling: 50 }, tick)));
}

// The finishing order under the canvas: [place, gate, distance covered] a row.
export const pageOrder = (page) => page.$$eval("#result tbody tr", (rows) =>
  rows.map((tr) => [Number(tr.dataset.place), Number(tr.dataset.gate),
    Number(tr.dataset.covered)]));

// ---- The winner's board ---------------------------------------------------------

// The board's rows: { place, gate, name, text } a runner, the text being its
// words and numbers with a space between.
export const boardRows = (page) => page.$$eval("#board-places li", (rows) => rows.map((li) => ({
  place: Number(li.dataset.place),
  gate: Number(li.dataset.gate),
  name: li.querySelector(".board-name").textContent,
  text: Array.from(li.querySelectorAll("*")).flatMap((part) => Array.from(part.childNodes))
    .filter((node) => node.nodeType === Node.TEXT_NODE).map((node) => node.textContent.trim())
    .filter((text) => text !== "").join(" "),
})));

// Whether the board shows, how far the page has scrolled, the board's texts
// that are out of view or cut (as "text: why"), and its pick line.
export const boardView = (page) => page.evaluate(() => {
  const board = document.getElementById("board");
  const parts = [board.querySelector(".board-title"), ...board.querySelectorAll("li > span"),
    document.getElementById("board-pick"), document.getElementById("board-hide")];
  const outside = [];
  for (const part of parts) {
    const box = part.getBoundingClientRect();
    if (part.hidden || part.textContent === "") {
      continue;
    }
    if (box.top < 0 || box.left < 0 || box.bottom > innerHeight || box.right > innerWidth) {
      outside.push(`${part.textContent}: out of view`);
    } else if (part.scrollWidth > part.clientWidth + 1 || part.scrollHeight > part.clientHeight + 1) {
      outside.push(`${part.textContent}: cut`);
    }
  }
  return { shown: !board.hidden && board.checkVisibility(), scrolled: window.scrollY, outside,
    pick: document.getElementById("board-pick").textContent };
});
