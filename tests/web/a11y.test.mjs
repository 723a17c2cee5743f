// Accessibility and layout in the system's headless Chromium: the race maker
// by keyboard alone, with every control named for a screen reader and a
// visible focus; phones and narrow windows, where the whole picture shows
// without sideways scrolling and touch works; and a page that raises no
// policy violation while it plays, edits and schedules.
import assert from "node:assert/strict";
import { browserSuite, canvasFrame, differingPixels } from "./support/browser.mjs";
import { editedRaceDir, pickerClosed, racePage, row, sharedRace, shownTick, state, tapOn,
  waitForState, waitForTick } from "./support/page.mjs";
import { gateOrTick, recorderFrame } from "./support/recorder.mjs";

const suite = browserSuite();

// The roles of the controls under `root` that have no name a screen reader
// speaks.
async function unlabelled(page, root) {
  const interactive = new Set(["button", "textbox", "combobox", "spinbutton", "radio", "checkbox",
    "slider", "link", "listbox", "searchbox"]);
  const missing = [];
  const walk = (node) => {
    if (interactive.has(node.role) && !(node.name || "").trim()) {
      missing.push(node.role);
    }
    (node.children || []).forEach(walk);
  };
  walk(await page.accessibility.snapshot({ root: await page.$(root), interestingOnly: false }));
  return missing;
}

const focused = (page) => page.evaluate(() => {
  const active = document.activeElement;
  const tr = active.closest("tr");
  return { id: active.id, className: active.className, tag: active.tagName,
    gate: tr && tr.dataset.index !== undefined ? Number(tr.dataset.index) + 1 : 0,
    outline: getComputedStyle(active).outlineStyle,
    picked: active.matches("#picker input") ? Number(active.value) : -1 };
});

// Presses `key` until the focus is on what `wanted` accepts; at most `limit`
// times. Resolves to whether it got there.
async function pressUntil(page, key, wanted, limit = 200) {
  for (let i = 0; i < limit; ++i) {
    if (wanted(await focused(page))) {
      return true;
    }
    const [modifier, last] = key.includes("+") ? key.split("+") : [null, key];
    if (modifier !== null) {
      await page.keyboard.down(modifier);
    }
    await page.keyboard.press(last);
    if (modifier !== null) {
      await page.keyboard.up(modifier);
    }
  }
  return wanted(await focused(page));
}

// Tabs from the top of the page to control `className` of gate 1.
async function tabToGateOne(page, className) {
  await page.evaluate(() => document.activeElement.blur());
  assert.ok(await pressUntil(page, "Tab", (f) => f.gate === 1 &&
    f.className.split(" ").includes(className)), `Tab reaches gate 1's ${className}`);
}

const ariaLabel = (page, selector) => page.$eval(selector, (b) => b.getAttribute("aria-label"));

// From gate 1's coat: Enter opens its picker, ArrowRight and Enter pick the
// next coat.
async function nextCoatByKeyboard(page) {
  await page.keyboard.press("Enter");
  await page.waitForSelector("#picker[open]", { timeout: 5000 });
  const inPicker = await focused(page);
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("Enter");
  await pickerClosed(page);
  return inPicker;
}

suite.test("every control of the editor has a label", async (session) => {
  const page = await racePage(session);
  assert.deepEqual(await unlabelled(page, "#editor"), []);
});

suite.test("the race's calls reach a screen reader through a polite log, not twice through the " +
  "caption over the picture; Captions is a pressed toggle and Speak the calls a named checkbox",
async (session) => {
  const page = await racePage(session);
  await page.waitForFunction(() => document.querySelector("#calls p") !== null);
  const log = await page.$eval("#calls", (region) => ({ role: region.getAttribute("role"),
    live: region.getAttribute("aria-live"), first: region.firstElementChild.textContent }));
  assert.deepEqual(log, { role: "log", live: "polite",
    first: "They're at the gate: 18 runners." });
  const read = [];
  const walk = (node) => {
    read.push({ role: node.role, name: node.name || "", pressed: node.pressed });
    (node.children || []).forEach(walk);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  assert.ok(read.some((node) => node.role === "log" && node.name === "The race's calls"));
  const texts = read.filter((node) => node.role === "StaticText" && node.name === log.first);
  assert.equal(texts.length, 1, `the call is read once: ${JSON.stringify(texts)}`);
  assert.ok(read.some((node) => node.role === "button" && node.name === "Captions" &&
    node.pressed === true));
  assert.ok(read.some((node) => node.role === "checkbox" && node.name === "Speak the calls"));
  assert.deepEqual(await unlabelled(page, "#controls"), []);
});

suite.test("Tab from the top of the page reaches Run, then each of the editor's controls in " +
  "turn, and a control focused by keyboard shows a focus ring", async (session) => {
  const page = await racePage(session);
  await page.evaluate(() => document.activeElement.blur());
  assert.ok(await pressUntil(page, "Tab", (f) => f.id === "run", 10), "Tab reaches Run");
  const outline = (await focused(page)).outline;
  assert.notEqual(outline, "none", "Run shows a focus ring");
  const controls = await page.$$eval("#editor button:not(:disabled), #editor input:not([hidden])," +
    " #editor select", (list) => list.filter((c) => c.offsetParent !== null).length);
  let visited = 1;
  while (visited < controls + 5) {
    await page.keyboard.press("Tab");
    if (!(await page.evaluate(() => document.activeElement.closest("#editor") !== null))) {
      break;
    }
    visited += 1;
  }
  assert.equal(visited, controls, "controls reached in the editor");
});

suite.test("Enter on a coat opens the picker with the coat now chosen in focus and its swatches " +
  "labelled; arrow keys and Enter pick the next coat, and the focus goes back to the row",
async (session) => {
  const page = await racePage(session);
  await tabToGateOne(page, "coat");
  const coatBefore = await ariaLabel(page, `${row(1)} button.coat`);
  await page.keyboard.press("Enter");
  await page.waitForSelector("#picker[open]", { timeout: 5000 });
  const inPicker = await focused(page);
  assert.equal(inPicker.picked, 0, JSON.stringify(inPicker));
  assert.deepEqual(await unlabelled(page, "#picker"), [], "unlabelled swatches");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("Enter");
  await pickerClosed(page);
  const afterPick = await focused(page);
  const coatAfter = await ariaLabel(page, `${row(1)} button.coat`);
  assert.match(coatBefore, /bay/);
  assert.match(coatAfter, /chestnut/);
  assert.ok(afterPick.gate === 1 && afterPick.className.includes("coat"),
    JSON.stringify(afterPick));
});

suite.test("Escape closes a picker opened with Space unchanged and leaves the race running",
  async (session) => {
    const page = await racePage(session);
    await tabToGateOne(page, "silks");
    await page.keyboard.press("Space");
    await page.waitForSelector("#picker[open]", { timeout: 5000 });
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Escape");
    await pickerClosed(page);
    assert.match(await ariaLabel(page, `${row(1)} button.silks`), /: No\. 0\./);
    assert.equal(await state(page), "running");
  });

suite.test("arrow up raises the speed grade and the base speed follows", async (session) => {
  const page = await racePage(session);
  await tabToGateOne(page, "grade");
  await page.keyboard.press("ArrowUp");
  assert.equal(await page.$eval(`${row(1)} output.base`, (o) => o.textContent), "174");
});

suite.test("a name typed by keyboard, and Enter on move-down puts the runner in gate 2 and keeps " +
  "the focus on it", async (session) => {
  const page = await racePage(session);
  await tabToGateOne(page, "name");
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyA");
  await page.keyboard.up("Control");
  await page.keyboard.type("Keyed Runner");
  assert.ok(await pressUntil(page, "Tab", (f) => f.gate === 1 && f.className === "down"),
    "Tab reaches move-down");
  await page.keyboard.press("Enter");
  const moved = await focused(page);
  assert.ok(moved.gate === 2 && moved.className === "down", JSON.stringify(moved));
  assert.equal(await page.$eval(`${row(2)} input.name`, (i) => i.value), "Keyed Runner");
});

suite.test("Enter on Run restarts the race with an edit made by keyboard", async (session) => {
  const page = await racePage(session);
  await tabToGateOne(page, "coat");
  await nextCoatByKeyboard(page);
  await pressUntil(page, "Shift+Tab", (f) => f.id === "run");
  await page.keyboard.press("Enter");
  await waitForTick(page, 5, 10000);
  const shown = await canvasFrame(page);
  assert.ok(shown.tick <= 100, `tick ${shown.tick} is past the gate wait`);
  assert.ok(differingPixels(shown.rgb, recorderFrame(50)) > 0, "the shipped race plays");
  assert.equal(differingPixels(shown.rgb, recorderFrame(50, await editedRaceDir(page))), 0,
    "pixels differ from the recorder's frame 50 of the edited race");
});

// ---- Phones and narrow windows ----------------------------------------------

// Phones, as Chromium emulates them, portrait and landscape, and a narrow
// desktop window: [what, width, height, device pixel ratio, touch].
const screens = [
  ["a 390×844 phone", 390, 844, 3, true],
  ["a 390×844 phone at a ratio of 2", 390, 844, 2, true],
  ["a 360×800 phone", 360, 800, 3, true],
  ["a 360×800 phone at a ratio of 2", 360, 800, 2, true],
  ["a 320×568 phone", 320, 568, 2, true],
  ["a 416×800 phone at a ratio of 2, 400 CSS pixels of room", 416, 800, 2, true],
  ["a 844×390 phone in landscape", 844, 390, 3, true],
  ["a 500×700 window", 500, 700, 1, false],
];

// On every screen the whole picture shows, filling the room there is for it
// (crisp where that is a whole number of device pixels a canvas pixel, else
// scaled smoothly), the page never scrolls sideways, and a race link plays;
// by touch the race ends and the swatch picker fits the screen.
for (const [what, screenWidth, screenHeight, ratio, touch] of screens) {
  suite.test(`on ${what} the whole picture shows at 4:3 in the room there is, the page does not ` +
    `scroll sideways, and a race link plays${touch ? "; the swatch picker fits the screen and " +
    "the race ends, by touch" : ""}`, async (session) => {
    const shared = await sharedRace(session);
    const page = await racePage(session, shared.link, { viewport: { width: screenWidth,
      height: screenHeight, deviceScaleFactor: ratio, isMobile: touch, hasTouch: touch } });
    await waitForTick(page, 5, 10000);
    const shown = await canvasFrame(page);
    assert.equal(differingPixels(shown.rgb, recorderFrame(gateOrTick(shown.tick), shared.dir)), 0,
      `the race link's race: pixels differ from the recorder's frame at tick ${shown.tick}`);
    const fit = await page.evaluate(() => {
      const box = document.getElementById("screen").getBoundingClientRect();
      const main = document.querySelector("main");
      return { left: box.left, right: box.right, width: box.width, height: box.height,
        top: box.top, bottom: box.bottom, innerWidth, innerHeight, ratio: devicePixelRatio,
        documentWidth: document.documentElement.scrollWidth,
        rendering: getComputedStyle(document.getElementById("screen")).imageRendering,
        usable: main.clientWidth - parseFloat(getComputedStyle(main).paddingLeft) -
          parseFloat(getComputedStyle(main).paddingRight) };
    });
    // The room is the page's usable width (inside its padding), or the
    // height in landscape. With room for 800 pixels, as many whole device
    // pixels a canvas pixel as the ratio allows; in less, the picture fills
    // the room, crisp only at a whole number.
    const room = Math.min(fit.usable, (screenHeight * 4) / 3);
    const perPixel = (room * ratio) / 800;
    const blocks = room >= 800 ? Math.floor(ratio) : Number.isInteger(perPixel) ? perPixel : 0;
    const detail = JSON.stringify({ ...fit, room, blocks });
    assert.ok(fit.left >= 0 && fit.right <= screenWidth && fit.innerWidth === screenWidth,
      `the picture is inside the window: ${detail}`);
    assert.ok(room === fit.usable ? fit.top >= 0 && fit.bottom <= screenHeight :
      fit.height <= screenHeight, `the whole picture shows: ${detail}`);
    assert.ok(Math.abs(fit.width * 3 - fit.height * 4) < 1, `the picture is 4:3: ${detail}`);
    assert.ok(room >= 800 ? Math.abs(fit.width * ratio - 800 * blocks) < 0.5 :
      Math.abs(fit.width - room) < 0.5, `the picture fills its room: ${detail}`);
    assert.ok(blocks >= 1 ? fit.rendering === "pixelated" : fit.rendering !== "pixelated",
      `${blocks >= 1 ? `${blocks}×${blocks} device pixels a pixel, pixelated` :
        "scaled smoothly"}: ${detail}`);
    assert.ok(fit.documentWidth <= screenWidth, `the page scrolls sideways: ${detail}`);
    if (!touch) {
      return;
    }
    await tapOn(page, `${row(1)} button.pick.silks`);
    await page.waitForSelector("#picker[open]");
    const picker = await page.$eval("#picker", (dialog) => {
      const box = dialog.getBoundingClientRect();
      return { left: box.left, right: box.right,
        documentWidth: document.documentElement.scrollWidth };
    });
    await tapOn(page, "#picker-cancel");
    await pickerClosed(page);
    assert.ok(picker.left >= 0 && picker.right <= screenWidth &&
      picker.documentWidth <= screenWidth, `the picker fits the screen: ${JSON.stringify(picker)}`);
    // End the race needs a race still running: on a busy machine the
    // checks above may outlast the race, and a tap in End the race's place
    // would then be one on Run the race again.
    if (await shownTick(page) > 600) {
      await waitForState(page, "ended", 20000);
    }
    if (await state(page) === "ended") {
      await tapOn(page, "#again");
      await page.waitForFunction(() => document.body.dataset.state === "running" &&
        Number(document.getElementById("screen").dataset.tick) < 600, { timeout: 10000 });
    }
    await tapOn(page, "#stop");
    await waitForState(page, "ended", 5000).catch(() => {});
    const tick = await shownTick(page);
    assert.equal(await state(page), "ended", "End the race ends it by touch, as Escape does");
    assert.ok(tick < 700, `ended at tick ${tick}`);
    assert.ok(await page.$eval("#again", (b) => !b.hidden), "a button offers to run it again");
  });
}

// ---- The page's policy -----------------------------------------------------

suite.test("playing, editing, sharing and scheduling a race, and opening its link, raise no " +
  "policy violation", async (session) => {
  const page = await racePage(session, "index.html", { clock: Date.now() });
  await page.$eval(`${row(3)} input.name`, (input) => {
    input.value = "Race Day Special";
    input.dispatchEvent(new Event("input", { bubbles: true }));
    input.dispatchEvent(new Event("change", { bubbles: true }));
  });
  await page.click("#share");
  await page.click("#schedule");
  const link = await page.$eval("#share-link", (input) => input.value);
  assert.match(link, /#race=[^&]+&at=\d{4}-/);
  const opened = await session.page({ clock: Date.now(), profile: await session.profile() });
  await opened.goto(link);
  await opened.waitForFunction(() => document.body.dataset.state === "running",
    { timeout: 30000, polling: 50 });
  const violations = (await page.evaluate(() => window.violations))
    .concat(await opened.evaluate(() => window.violations));
  assert.deepEqual(violations, []);
});
