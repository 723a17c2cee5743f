// The core of the page in Debian's Firefox ESR, driven through WebDriver
// BiDi: the gate wait and the end equal the recorder's frames, an edit
// followed by Run equals the node recorder's frame of the files the page
// saves, a race link opens the same race, the log holds the recorder's calls,
// and race day: a countdown, a page joining mid-race, two pages alike with
// the marker over the pick, the winner's board in view on a desktop and a
// phone, and no policy violation.
import assert from "node:assert/strict";
import { browserSuite, canvasFrame, differingPixels } from "./support/browser.mjs";
import { runDir } from "./support/env.mjs";
import { assertGateWaitFrame, boardRows, boardView, editRace, editedRaceDir, moveClocks,
  openAt as openOn, pageOrder, racePage, sharedRace, waitForState, waitForTick }
  from "./support/page.mjs";
import { gateOrTick, markerPlace, recorderCaptions, recorderFrame, trace, traceOrder,
  vttCalls } from "./support/recorder.mjs";

const suite = browserSuite({ firefox: true });

suite.test("Firefox: during the gate wait the canvas equals the recorder's frame 50",
  async (session) => {
    const page = await session.page({ address: "index.html" });
    await assertGateWaitFrame(page);
  });

suite.test("Firefox: the race reaches its end on frame 700, the result shows the trace's " +
  "finishing order and the log holds the recorder's calls", async (session) => {
  const page = await session.page({ address: "index.html" });
  await waitForState(page, "ended", 90000);
  const shown = await canvasFrame(page);
  assert.equal(shown.tick, 700);
  assert.equal(differingPixels(shown.rgb, recorderFrame(700)), 0,
    "pixels differ from the recorder's frame 700");
  assert.deepEqual(await pageOrder(page), traceOrder(trace(runDir)));
  const logged = await page.$$eval("#calls p", (entries) => entries.map((entry) =>
    ({ tick: Number(entry.dataset.tick), text: entry.textContent })));
  assert.deepEqual(logged, vttCalls(recorderCaptions(runDir)).map(({ tick, text }) =>
    ({ tick, text })));
});

suite.test("Firefox: after an edit and Run the canvas equals the node recorder's frame of the " +
  "files the page saves", async (session) => {
  const page = await racePage(session);
  await editRace(page);
  const dir = await editedRaceDir(page, true);
  await page.click("#run");
  await waitForTick(page, 5, 10000);
  const shown = await canvasFrame(page);
  assert.equal(differingPixels(shown.rgb, recorderFrame(gateOrTick(shown.tick), dir)), 0,
    `pixels differ from the recorder's frame at tick ${shown.tick}`);
});

suite.test("Firefox: a race link opens the same race for another visitor", async (session) => {
  const shared = await sharedRace(session, true);
  const page = await racePage(session, shared.link, { profile: await session.profile() });
  assert.ok(trace(shared.dir).equals(trace(await editedRaceDir(page, true))),
    "the link's race plays to another whole-race trace");
  await waitForTick(page, 5, 10000);
  const shown = await canvasFrame(page);
  assert.equal(differingPixels(shown.rgb, recorderFrame(gateOrTick(shown.tick), shared.dir)), 0,
    `pixels differ from the recorder's frame at tick ${shown.tick}`);
});

// ---- Race day ----------------------------------------------------------------

const tickMs = 30;
const start = Date.UTC(2026, 11, 24, 17, 0, 0);
const link = `index.html#at=${new Date(start).toISOString()}`;

// A page on the race-day link whose clock reads `at`.
const openAt = (session, at, profile = null) => openOn(session, at, link, { profile });

suite.test("Firefox: a page opened before the start counts down; one opened mid-race joins at " +
  "tick 100; at tick 400 both show the frame alike, one with a pick and one without, the " +
  "marker over the picked runner", async (session) => {
  const early = await openAt(session, start - 2000);
  assert.match(await early.$eval("#countdown", (p) => (p.hidden ? "" : p.textContent)),
    /^The gate opens in 0:02, at /);
  await early.click('#race-card label[data-gate="4"]');
  const late = await openAt(session, start + 3000, await session.profile());
  const joined = await canvasFrame(late);
  assert.equal(joined.tick, 100);
  assert.equal(differingPixels(joined.rgb, recorderFrame(100)), 0,
    "pixels differ from the recorder's frame 100");

  const both = [early, late];
  await moveClocks(both, start + 400 * tickMs + 5, 400);
  for (const frame of await Promise.all(both.map(canvasFrame))) {
    assert.equal(frame.tick, 400);
    assert.equal(differingPixels(frame.rgb, recorderFrame(400)), 0,
      "pixels differ from the recorder's frame 400");
  }
  const marker = await early.$eval("#marker", (layer) => ({ x: Number(layer.dataset.x),
    y: Number(layer.dataset.y), hidden: layer.hidden }));
  assert.deepEqual(marker, { ...markerPlace(trace(runDir), 400, 4), hidden: false });
});

suite.test("Firefox: with the result the board shows the recorder's first three, in view " +
  "without scrolling at 1366×900 and at 390×844", async (session) => {
  const first = traceOrder(trace(runDir)).slice(0, 3).map(([, gate]) => gate);
  for (const viewport of [{ width: 1366, height: 900 }, { width: 390, height: 844 }]) {
    const page = await openOn(session, start - 1000, link,
      { viewport: { ...viewport, deviceScaleFactor: 1 }, profile: await session.profile() });
    await moveClocks([page], start + 660 * tickMs + 5, 660);
    assert.deepEqual((await boardRows(page)).map((row) => row.gate), first);
    const view = await boardView(page);
    const label = `${viewport.width}×${viewport.height}`;
    assert.ok(view.shown, `${label}: the board shows`);
    assert.equal(view.scrolled, 0, `${label}: the page has not scrolled`);
    assert.deepEqual(view.outside, [], `${label}: out of view or cut`);
  }
});

suite.test("Firefox: playing, editing and scheduling raise no policy violation",
  async (session) => {
    const page = await openAt(session, start + 3000);
    await page.waitForFunction(() =>
      document.getElementById("editor").getAttribute("aria-busy") !== "true", { timeout: 30000 });
    await page.$eval("#field tbody tr:nth-child(2) input.name", (input) => {
      input.value = "Firefox Flyer";
      input.dispatchEvent(new Event("input", { bubbles: true }));
    });
    await page.click("#share");
    await page.click("#schedule");
    assert.match(await page.$eval("#share-link", (input) => input.value), /#race=[^&]+&at=\d{4}-/);
    assert.deepEqual(await page.evaluate(() => window.violations), []);
  });
