// The winner's board in the system's headless Chromium: with the result call
// the first three come onto the picture, the recorder's and the call's,
// over the recorder's frame; in view on a desktop and on a phone; set aside
// by a button or Escape and brought back; where the pick came; a dead heat
// said as one. A race day keeps its form hidden until its race has been
// run, and the page holds still while a race counts down, runs and ends.
// Each page's clock is set by the test, so nothing waits for the race.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { browserSuite, canvasFrame, differingPixels, layoutShift, watchLayoutShift }
  from "./support/browser.mjs";
import { runDir, tempDir } from "./support/env.mjs";
import { boardRows, boardView, dropFiles, moveClocks, openAt as openOn, state }
  from "./support/page.mjs";
import { raceDir, recorderFrame, trace, traceOrder } from "./support/recorder.mjs";

const suite = browserSuite();

const tickMs = 30;
const start = Date.UTC(2026, 11, 24, 17, 0, 0);
const link = `index.html#at=${new Date(start).toISOString()}`;
const desktop = { width: 1366, height: 900, deviceScaleFactor: 1 };
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// Past the latest tick of the result call.
const afterResult = 660;

const openAt = (session, at, options = {}) => openOn(session, at, link, options);
const at = (tick) => start + tick * tickMs + 5;

// The result call: the last line of the calls' log.
const resultCall = (page) => page.$$eval("#calls p", (lines) =>
  lines.map((line) => line.textContent).filter((text) => text.startsWith("Result: ")));

// Asserts that the board shows the first three of `order` (the recorder's,
// [place, gate] a runner) and that the result call names them in order.
async function assertBoard(page, order) {
  const rows = await boardRows(page);
  assert.deepEqual(rows.map(({ place, gate }) => [place, gate]), order.slice(0, 3),
    "the board's first three are the recorder's");
  const calls = await resultCall(page);
  assert.equal(calls.length, 1, `the log holds the result once: ${JSON.stringify(calls)}`);
  let from = 0;
  for (const { name } of rows) {
    const found = calls[0].indexOf(name, from);
    assert.ok(found >= from, `${name} in its place in "${calls[0]}"`);
    from = found + name.length;
  }
  return rows;
}

// Asserts that the board and its text are in view, whole, without scrolling.
async function assertInView(page, label) {
  const view = await boardView(page);
  assert.ok(view.shown, `${label}: the board shows`);
  assert.equal(view.scrolled, 0, `${label}: the page has not scrolled`);
  assert.deepEqual(view.outside, [], `${label}: out of view or cut`);
}

const placeOf = (order, gate) => order.find(([, g]) => g === gate)[0];
const ordinal = (n) => n + (n % 100 >= 11 && n % 100 <= 13 ? "th" :
  ["th", "st", "nd", "rd"][n % 10] || "th");

suite.test("with the result call the board shows the recorder's first three, the call's, over " +
  "the recorder's frame, in view on a desktop and on a phone, with where the pick came",
async (session) => {
  const order = traceOrder(trace(runDir)).map(([place, gate]) => [place, gate]);
  for (const [label, viewport] of [["1366×900", desktop], ["390×844", phone]]) {
    const page = await openAt(session, start - 4000, { viewport,
      profile: await session.profile() });
    await page.click('#race-card label[data-gate="7"]');
    // Back up to the picture, to watch the race.
    await page.evaluate(() => window.scrollTo(0, 0));
    await moveClocks([page], at(300), 300);
    assert.ok(!(await boardView(page)).shown, `${label}: no board before the result`);
    await moveClocks([page], at(afterResult), afterResult);
    await assertBoard(page, order);
    await assertInView(page, label);
    const shown = await canvasFrame(page);
    assert.equal(shown.tick, afterResult);
    assert.equal(differingPixels(shown.rgb, recorderFrame(afterResult)), 0,
      `${label}: the frame under the board differs from the recorder's`);
    assert.equal((await boardView(page)).pick,
      `Your pick, 7 ${await page.$eval('#race-card label[data-gate="7"] .card-name',
        (name) => name.textContent)}, came ${ordinal(placeOf(order, 7))} of 18.`);
    // It stays, with the same three, when the race ends.
    await moveClocks([page], at(701), 701);
    await assertBoard(page, order);
    assert.ok((await boardView(page)).shown, `${label}: the board stays at the end`);
  }
});

suite.test("a button and Escape set the board aside, without ending the race, and a button " +
  "brings it back", async (session) => {
  const page = await openAt(session, start - 1000);
  await moveClocks([page], at(afterResult), afterResult);
  assert.ok((await boardView(page)).shown);
  // A screen reader hears the result once, from the log; the board's own
  // words are not read again, and its button is.
  const read = [];
  const walk = (node) => {
    read.push({ role: node.role, name: node.name || "" });
    (node.children || []).forEach(walk);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  const [call] = await resultCall(page);
  assert.equal(read.filter((node) => node.role === "StaticText" && node.name === call).length, 1,
    "the result call is read once");
  assert.ok(!read.some((node) => node.role === "StaticText" && node.name === "Result"),
    "the board's title is not read");
  assert.ok(read.some((node) => node.role === "button" && node.name === "Look at the course"));
  const focused = () => page.evaluate(() => document.activeElement.id);
  await page.click("#board-hide");
  assert.ok(!(await boardView(page)).shown, "Look at the course sets it aside");
  assert.equal(await focused(), "board-show");
  await page.click("#board-show");
  assert.ok((await boardView(page)).shown, "Show the result brings it back");
  assert.equal(await focused(), "board-hide");
  await page.focus("#screen");
  await page.keyboard.press("Escape");
  assert.ok(!(await boardView(page)).shown, "Escape sets it aside");
  assert.equal(await state(page), "running", "Escape at the board leaves the race running");
  await moveClocks([page], at(701), 701);
  assert.ok((await page.$$("#result tbody tr")).length === 18, "the race ends with its order");
  assert.ok(!(await boardView(page)).shown, "the board stays aside at the end");
});

// The shipped course with two runners, gates 4 and 9, as fast as each other
// and faster than the rest.
function deadHeatRace() {
  const folder = tempDir("dead-heat");
  fs.copyFileSync(path.join(runDir, "deta", "courseDeta.txt"), path.join(folder, "courseDeta.txt"));
  const rivals = Array.from({ length: 18 }, (_, i) => {
    const [name, grade, adjust] = i === 3 ? ["Twin Star", 7, 2] : i === 8 ? ["Twin Moon", 7, 2] :
      [`Runner ${i + 1}`, 6, 0];
    return `${name},colt 4,Sire,Trainer,${i % 6},${i},55,${grade},Jockey,3.0,1-2-3,${adjust},;\r\n`;
  });
  fs.writeFileSync(path.join(folder, "rival.txt"), rivals.join(""));
  return folder;
}

suite.test("a dead heat at the top is said as one on the board, as the recorder and the call " +
  "have it", async (session) => {
  const deta = deadHeatRace();
  const order = traceOrder(trace(raceDir(deta, "dead-heat"))).map(([place, gate]) =>
    [place, gate]);
  assert.deepEqual(order.slice(0, 2), [[1, 4], [1, 9]], "the race has a dead heat at the top");
  const page = await session.page({ clock: start, address: "index.html" });
  await page.waitForFunction(() => document.body.dataset.state === "running");
  await dropFiles(page, ["courseDeta.txt", "rival.txt"].map((file) => path.join(deta, file)));
  await page.waitForFunction(() => document.getElementById("race-card")
    .querySelector('[data-gate="9"] .card-name')?.textContent === "Twin Moon");
  await moveClocks([page], start + 60000, 701);
  const rows = await assertBoard(page, order);
  assert.deepEqual(rows.slice(0, 2).map((row) => row.text),
    ["1st dead heat 4 Twin Star", "1st dead heat 9 Twin Moon"]);
  assert.match((await resultCall(page))[0], /a dead heat for 1st between Twin Star and Twin Moon/);
});

suite.test("a race day shows no form before its race and all of it after; a link without a " +
  "start time shows it all along", async (session) => {
  const form = /covers about|Base speed|Speed grade|Adjustment|the leader covers/;
  const editorText = (page) => page.evaluate(async () => {
    const editor = document.getElementById("editor");
    editor.scrollIntoView();
    while (editor.getAttribute("aria-busy") === "true") {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const grade = editor.querySelector("input.grade");
    return { text: document.body.innerText, gradeShown: grade.checkVisibility() };
  });
  const page = await openAt(session, start - 4000);
  const before = await editorText(page);
  assert.doesNotMatch(before.text, form, "form in the page before the race");
  assert.ok(!before.gradeShown, "a speed grade shows before the race");
  assert.match(before.text, /the speeds stay hidden until the race has been run/);
  await moveClocks([page], at(701), 701);
  const after = await editorText(page);
  assert.match(after.text, /covers about/);
  assert.match(after.text, /Base speed/);
  assert.ok(after.gradeShown, "the speed grades show after the race");
  assert.doesNotMatch(after.text, /the speeds stay hidden/);

  const plain = await session.page({ clock: start, address: "index.html" });
  await plain.waitForFunction(() => document.body.dataset.state === "running");
  const unsealed = await editorText(plain);
  assert.match(unsealed.text, /covers about/);
  assert.ok(unsealed.gradeShown);
});

suite.test("the page holds still through a race day's countdown, race and board, on a desktop " +
  "and on a phone", async (session) => {
  for (const [label, viewport] of [["1366×900", desktop], ["390×844", phone]]) {
    const page = await session.page({ clock: start - 5000, viewport,
      profile: await session.profile() });
    await watchLayoutShift(page);
    await page.goto(`${session.origin}/${link}`);
    await page.waitForFunction(() => document.body.dataset.state === "running");
    for (let ms = -4000; ms < 0; ms += 500) {
      await page.evaluate((to) => window.setTestClock(to), start + ms);
      await page.waitForFunction((wanted) => document.getElementById("countdown").textContent
        .includes(wanted), {}, `0:0${Math.ceil(-ms / 1000)}`);
    }
    for (let tick = 5; tick <= 700; tick += 5) {
      await moveClocks([page], at(tick), tick);
    }
    await moveClocks([page], at(701), 701);
    assert.ok((await boardView(page)).shown, `${label}: the board shows`);
    const shift = await layoutShift(page);
    assert.ok(shift.total <= 0.01, `${label}: the layout shifts by ${shift.total.toFixed(4)}: ` +
      JSON.stringify(shift.sources));
  }
});
