// Race day in the system's headless Chromium: pages opened at different
// moments on a link with a start time show the same tick at the same instant,
// each frame the recorder's; a visitor backs a runner on the race card and a
// marker follows it over the picture; the result says how it did. Each page's
// clock is set by the test, so nothing waits for a real time of day.
import assert from "node:assert/strict";
import { browserSuite, canvasFrame, differingPixels } from "./support/browser.mjs";
import { runDir } from "./support/env.mjs";
import { moveClocks, openAt as openOn, pickerClosed, row, textOf } from "./support/page.mjs";
import { markerPlace, recorderFrame, trace } from "./support/recorder.mjs";

const suite = browserSuite();

const tickMs = 30;
const start = Date.UTC(2026, 11, 24, 17, 0, 0);
const link = `index.html#at=${new Date(start).toISOString()}`;
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A page on the race-day link whose clock reads `at`.
const openAt = (session, at, options = {}) => openOn(session, at, link, options);

const pickLine = (page) => textOf(page, "#pick-line");

// Two phones on the race link: one opened 4 s before the start, whose visitor
// backs runner 7 by touch, and one opened 5 s later, mid-race, in a browser
// profile of its own, without a pick.
async function twoVisitors(session) {
  const early = await openAt(session, start - 4000, { viewport: phone });
  await early.tap('#race-card label[data-gate="7"]');
  const late = await openAt(session, start + 1000, { viewport: phone,
    profile: await session.profile() });
  return { early, late };
}

suite.test("opened 4 s early, a page counts down in local time, shows the gate scene, and its " +
  "race card lists all 18 runners with number and name", async (session) => {
  const page = await openAt(session, start - 4000, { viewport: phone });
  const banner = await page.$eval("#countdown", (p) => (p.hidden ? "" : p.textContent));
  assert.match(banner, /^The gate opens in 0:04, at (17:00|05:00 PM)$/);
  const shown = await canvasFrame(page);
  assert.equal(shown.tick, 1);
  assert.equal(differingPixels(shown.rgb, recorderFrame(1)), 0,
    "pixels differ from the recorder's frame 1");
  const card = await page.$$eval("#race-card input[type=radio]", (radios) =>
    radios.map((radio) => radio.labels[0].textContent));
  assert.equal(card.length, 18, card.join(" | "));
  assert.match(card[0], /^1\s*\S/);
  assert.match(card[6], /^7/);
});

suite.test("a tap on the race card backs runner 7; the pick is kept for the race link on a " +
  "second visit, and a key moves it", async (session) => {
  const early = await openAt(session, start - 4000, { viewport: phone });
  await early.tap('#race-card label[data-gate="7"]');
  assert.match(await pickLine(early), /^You back 7 /);
  // The same visitor again: the pick is kept for the link, and the arrow keys
  // move it, as in any radio group.
  const again = await openAt(session, start - 3000);
  assert.ok(await again.$eval('#race-card input[value="7"]', (radio) => radio.checked),
    "runner 7 is checked on the second visit");
  await again.focus('#race-card input[value="7"]');
  await again.keyboard.press("ArrowDown");
  assert.match(await pickLine(again), /^You back 8 /);
});

suite.test("opened 5 s later, mid-race, a page joins at tick 33, and at start + 1500 ms it and " +
  "a page opened before the start both show frame 50", async (session) => {
  const { early, late } = await twoVisitors(session);
  const joined = await canvasFrame(late);
  assert.equal(joined.tick, 33);
  assert.equal(differingPixels(joined.rgb, recorderFrame(33)), 0,
    "pixels differ from the recorder's frame 33");
  await moveClocks([early, late], start + 1500, 50);
  for (const frame of await Promise.all([early, late].map(canvasFrame))) {
    assert.equal(frame.tick, 50);
    assert.equal(differingPixels(frame.rgb, recorderFrame(50)), 0,
      "pixels differ from the recorder's frame 50");
  }
});

suite.test("through the race two pages show each tick alike, with a pick and without, and the " +
  "marker points where the recorder draws the picked runner; once the gate has opened the card " +
  "takes no pick", async (session) => {
  const both = Object.values(await twoVisitors(session));
  const [early] = both;
  const traceBytes = trace(runDir);
  for (const tick of [50, 180, 320, 470, 640]) {
    await moveClocks(both, start + tick * tickMs + 5, tick);
    const [mine, theirs] = await Promise.all(both.map(canvasFrame));
    const marker = await early.evaluate(() => {
      const layer = document.getElementById("marker");
      const canvas = document.getElementById("screen").getBoundingClientRect();
      const box = layer.getBoundingClientRect();
      const scale = canvas.width / 800;
      return { hidden: layer.hidden, tick: Number(layer.dataset.tick), edge: layer.dataset.edge,
        x: (box.left - canvas.left) / scale, y: (box.top - canvas.top) / scale };
    });
    const wanted = markerPlace(traceBytes, tick, 7);
    const at = `tick ${tick}: ${JSON.stringify({ marker, wanted, mine: mine.tick,
      theirs: theirs.tick })}`;
    assert.ok(mine.tick === tick && theirs.tick === tick, at);
    assert.ok(mine.rgb.equals(theirs.rgb), `the canvases differ; ${at}`);
    assert.equal(differingPixels(mine.rgb, recorderFrame(tick)), 0,
      `pixels differ from the recorder's frame; ${at}`);
    assert.ok(!marker.hidden && marker.tick === tick, at);
    assert.ok(Math.abs(marker.x - Math.min(Math.max(wanted.x, 0), 800)) <= 1 &&
      Math.abs(marker.y - wanted.y) <= 1, at);
    assert.equal(marker.edge, wanted.x < 0 ? "left" : wanted.x >= 800 ? "right" : "", at);
  }
  assert.ok(await early.$eval("#race-card", (card) => card.disabled),
    "the card is disabled once the gate has opened");
});

suite.test("a frozen page rejoins at the clock's tick without crawling", async (session) => {
  const page = await openAt(session, start + 1000);
  const cdp = await page.createCDPSession();
  await page.evaluate(() => {
    window.drawnTicks = [];
    new MutationObserver(() => window.drawnTicks.push(
      Number(document.getElementById("screen").dataset.tick))).observe(
      document.getElementById("screen"), { attributes: true, attributeFilter: ["data-tick"] });
  });
  // A tab that is frozen (hidden, or a phone asleep) while its clock runs on.
  await cdp.send("Page.setWebLifecycleState", { state: "frozen" });
  await new Promise((resolve) => setTimeout(resolve, 300));
  await cdp.send("Page.setWebLifecycleState", { state: "active" });
  await moveClocks([page], start + 660 * tickMs + 5, 660);
  const drawn = await page.evaluate(() => window.drawnTicks);
  assert.deepEqual(drawn, [660], "the ticks drawn after the page woke");
});

suite.test("at the end the result says where the pick finished and marks its row, in the " +
  "card's place; a page without a pick says nothing of one", async (session) => {
  const { early, late } = await twoVisitors(session);
  await moveClocks([early, late], start + 21500, 701);
  const line = await pickLine(early);
  const picked = await early.$eval("#result tr.picked", (tr) => ({ gate: tr.dataset.gate,
    place: Number(tr.dataset.place) })).catch(() => null);
  assert.ok(picked !== null, "a row of the result is marked");
  assert.equal(picked.gate, "7");
  const { place } = picked;
  const ordinal = place + (place % 100 >= 11 && place % 100 <= 13 ? "th" :
    ["th", "st", "nd", "rd"][place % 10] || "th");
  assert.match(line, new RegExp(`^Your pick, 7 .+, came (joint )?${ordinal} of 18\\.$`));
  assert.deepEqual(await early.evaluate(() => ({
    card: !document.getElementById("race-card").hidden,
    table: !document.getElementById("result-table").hidden })), { card: false, table: true },
  "the result shows in the card's place");
  assert.equal(await pickLine(late), "");
  assert.equal((await late.$$("#result tr.picked")).length, 0, "no row is marked");
});

suite.test("in Japanese and then French the countdown, the pick and where it came are the " +
  "language's own, times written its way, and each follows a change at once", async (session) => {
  const page = await openAt(session, start - 4000);
  await page.click('#race-card label[data-gate="7"]');
  const said = async (code) => {
    await page.select("#language", code);
    await page.waitForFunction((wanted) => document.documentElement.lang === wanted, {}, code);
    return { banner: await textOf(page, "#countdown"), pick: await pickLine(page) };
  };
  assert.deepEqual(await said("ja"), { banner: "発走まで 0:04（17:00 発走）",
    pick: "本命は 7番 Maple Rumour です。ゲートが開くまで変えられます。" });
  assert.deepEqual(await said("fr"), { banner: "Ouverture des stalles dans 0:04, à 17:00",
    pick: "Vous jouez le n°\u00a07 Maple Rumour. Vous pouvez changer jusqu’à l’ouverture " +
      "des stalles." });
  await moveClocks([page], start + 21500, 701);
  assert.match(await pickLine(page),
    /^Votre cheval, le n°\u00a07 Maple Rumour, a terminé \d+(er|e)( ex æquo)? sur 18\.$/);
  assert.match((await said("ja")).pick, /^あなたの本命 7番 Maple Rumour は 18頭中\d+着(（同着）)?でした。$/);
});

suite.test("opened after the end, a page shows the last frame, the result and a way to watch " +
  "again", async (session) => {
  const page = await openAt(session, start + 60000);
  await page.waitForFunction(() => document.body.dataset.state === "ended",
    { timeout: 20000, polling: 50 });
  const shown = await canvasFrame(page);
  assert.equal(shown.tick, 700);
  assert.equal(differingPixels(shown.rgb, recorderFrame(700)), 0,
    "pixels differ from the recorder's frame 700");
  assert.match(await page.$eval("#countdown", (p) => (p.hidden ? "" : p.textContent)),
    /^This race ran at /);
  assert.ok(!(await page.$eval("#result-table", (t) => t.hidden)), "the result shows");
  assert.ok(!(await page.$eval("#again", (b) => b.hidden)), "a button offers to watch again");
});

suite.test("a runner backed on the race card stays backed while a picker of the race maker is " +
  "open and after it closes", async (session) => {
  const page = await openAt(session, start - 60000);
  await page.waitForFunction(() =>
    document.getElementById("editor").getAttribute("aria-busy") !== "true", { timeout: 30000 });
  await page.click('#race-card label[data-gate="7"]');
  const backed = async (when) => {
    assert.ok(await page.$eval('#race-card input[value="7"]', (radio) => radio.checked),
      `runner 7 is checked on the race card ${when}`);
    assert.match(await pickLine(page), /^You back 7 Maple Rumour/, when);
  };
  await backed("once picked");
  await page.click(`${row(1)} button.pick.coat`);
  await page.waitForSelector("#picker[open]");
  await backed("while a coat picker is open");
  await page.click("#picker-cancel");
  await pickerClosed(page);
  await backed("after the picker closed");
});
