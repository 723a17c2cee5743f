// The page plays the race in the system's headless Chromium, frame for frame
// the node recorder's: the gate wait, the whole race to its last frame and
// finishing order, a layout that holds still, Run again, Escape, and crisp
// pixels on high-density screens.
import assert from "node:assert/strict";
import { browserSuite, canvasFrame, differingPixels, layoutShift, watchLayoutShift }
  from "./support/browser.mjs";
import { runDir } from "./support/env.mjs";
import { assertGateWaitFrame, pageOrder, shownTick, state, textOf, waitForState, waitForTick }
  from "./support/page.mjs";
import { recorderFrame, trace, traceOrder } from "./support/recorder.mjs";

const suite = browserSuite();

suite.test("the page and its canvas are titled GALLOP, the canvas 800×600 at 1:1, and the gate " +
  "wait shows the recorder's frame 50", async (session) => {
  const page = await session.page({ address: "index.html" });
  assert.equal(await page.title(), "GALLOP");
  const canvas = await page.$eval("#screen", (c) => ({ title: c.title, width: c.width,
    height: c.height, shownWidth: c.getBoundingClientRect().width,
    shownHeight: c.getBoundingClientRect().height }));
  assert.deepEqual(canvas, { title: "GALLOP", width: 800, height: 600, shownWidth: 800,
    shownHeight: 600 });
  await assertGateWaitFrame(page);
});

suite.test("the race plays to its end and keeps frame 700, the finishing order is the trace's, " +
  "the layout shifts by at most 0.01, and Run again restarts it", async (session) => {
  const page = await session.page();
  await watchLayoutShift(page);
  await page.goto(`${session.origin}/index.html`);
  // The result panel's first line says what is true at each moment.
  const hint = () => textOf(page, "#result-hint");
  await waitForTick(page, 1);
  assert.match(await hint(), /^The runners in the gate\./);
  await waitForTick(page, 120);
  assert.match(await hint(), /^The race is on\./);
  await waitForState(page, "ended", 90000);
  assert.equal(await hint(), "Every runner by the distance it covered, at the end of tick 700.");
  const shown = await canvasFrame(page);
  assert.equal(shown.tick, 700);
  assert.equal(differingPixels(shown.rgb, recorderFrame(700)), 0,
    "pixels differ from the recorder's frame 700");
  assert.ok(await page.$eval("#result", (r) => !r.hidden), "the finishing order shows");
  assert.deepEqual(await pageOrder(page), traceOrder(trace(runDir)),
    "the finishing order under the canvas is the trace's at tick 700");
  const shift = await layoutShift(page);
  assert.ok(shift.total <= 0.01, `the layout shifts by ${shift.total.toFixed(4)} over the race: ` +
    JSON.stringify(shift.sources));

  assert.ok(await page.$eval("#again", (b) => !b.hidden), "a button offers to run the race again");
  await page.click("#again");
  await waitForTick(page, 1, 10000);
  assert.equal(await state(page), "running");
  const tick = await shownTick(page);
  assert.ok(tick < 100, `the race runs again from the start (tick ${tick})`);
});

suite.test("Escape ends the race before its end", async (session) => {
  const page = await session.page({ address: "index.html" });
  await waitForTick(page, 10);
  await page.focus("#screen");
  await page.keyboard.press("Escape");
  await waitForState(page, "ended", 5000).catch(() => {});
  const tick = await shownTick(page);
  assert.equal(await state(page), "ended");
  assert.ok(tick < 700, `ended at tick ${tick}`);
  assert.match(await textOf(page, "#result-hint"),
    /ended before tick 700, so it has no finishing order/);
});

// On a high-density screen each canvas pixel is a whole number of device
// pixels, drawn as a crisp block: [device pixel ratio, device pixels a side].
for (const [ratio, devicePixels] of [[2, 2], [3, 3], [1.5, 1]]) {
  suite.test(`at a device pixel ratio of ${ratio} a canvas pixel is ${devicePixels}×` +
    `${devicePixels} device pixels, pixelated`, async (session) => {
    // The ratio changes under the running page, as when its window moves
    // to another screen.
    const page = await session.page({ address: "index.html" });
    await waitForState(page, "running");
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: ratio });
    await page.waitForFunction((r, n) => window.devicePixelRatio === r &&
      Math.abs(document.getElementById("screen").getBoundingClientRect().width * r - 800 * n) < 0.5,
    { timeout: 5000 }, ratio, devicePixels).catch(() => {});
    const shown = await page.$eval("#screen", (c) => ({
      width: c.getBoundingClientRect().width * window.devicePixelRatio,
      rendering: getComputedStyle(c).imageRendering,
    }));
    assert.ok(Math.abs(shown.width - 800 * devicePixels) < 0.5, JSON.stringify(shown));
    assert.equal(shown.rendering, "pixelated");
  });
}
