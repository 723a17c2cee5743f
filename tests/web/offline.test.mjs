// The page without the network, in the system's headless Chromium: a first
// visit with nothing cached transfers at most 600 KB in all (page, scripts,
// program, data, sheets, and what the service worker keeps) and the console
// shows no error; after it the page plays with the network off, reloaded and
// from race links; a new build on the server is never mixed with the one
// kept: the page stays wholly the old build until the visitor takes the new
// one, which then has its own cache.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { browserSuite, canvasFrame, differingPixels } from "./support/browser.mjs";
import { keptFiles, rebuild } from "./support/build.mjs";
import { runDir, settle, tempDir } from "./support/env.mjs";
import { sharedRace, waitForState, waitForTick } from "./support/page.mjs";
import { recorderFrame, sheetsDir, swappedSheet } from "./support/recorder.mjs";
import { startCountingServer, startServer } from "./support/server.mjs";

const suite = browserSuite();
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A copy of the build for one test, served by `start` (startServer or
// startCountingServer) until the test ends.
async function ownSite(t, start = startServer) {
  const site = tempDir("site");
  fs.cpSync(runDir, site, { recursive: true });
  const server = await start(site);
  t.after(() => server.close());
  return { site, server };
}

// The page's first visit to `origin` on a phone, once its service worker is
// active.
async function firstVisit(session, origin) {
  const page = await session.page({ viewport: phone });
  await page.goto(`${origin}/index.html`);
  await waitForState(page, "running");
  await page.evaluate(() => navigator.serviceWorker.ready);
  return page;
}

suite.test("a first visit transfers at most 600 KB in all and shows no error in the console; " +
  "the service worker keeps every file of the page in a cache named after the build",
async (session, t) => {
  const { server } = await ownSite(t, startCountingServer);
  const page = await session.page({ viewport: phone });
  const errors = [];
  page.on("console", (entry) => {
    if (entry.type() === "error") {
      errors.push(entry.text());
    }
  });
  await page.goto(`${server.origin}/index.html`);
  await waitForState(page, "running");
  const kept = await page.evaluate(async (listed) => {
    const registration = await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    const missing = [];
    for (const file of listed) {
      if ((await cache.match(file)) === undefined) {
        missing.push(file);
      }
    }
    return { active: registration.active !== null, caches: names, missing };
  }, keptFiles(runDir).files);
  await settle(1000);
  const sent = server.sent();
  t.diagnostic(`figures: a first visit transfers ${(sent / 1000).toFixed(1)} KB in ` +
    `${server.output().match(/^request /gm).length} requests`);
  assert.ok(sent > 0 && sent <= 600 * 1000, `a first visit transfers ${(sent / 1000).toFixed(1)} ` +
    `KB:\n  ${server.output().split("\n").join("\n  ")}`);
  assert.deepEqual(errors, [], "errors in the console");
  assert.ok(kept.active, "the service worker is active");
  assert.equal(kept.caches.length, 1, JSON.stringify(kept.caches));
  assert.match(kept.caches[0], /^gallop-[0-9a-f]{16}$/);
  assert.deepEqual(kept.missing, [], "files of the page missing from the cache");
});

// [what, the address's part after "#" (a function of the test's race link),
//  whether it joins a race under way]
const offline = [
  ["reloaded", null, false],
  ["from a race link", (shared) => shared.link.split("#")[1], false],
  // A start time 9 s ago: the page joins its race at tick 300 or so, and
  // shows the frame of the tick it joined at.
  ["from a link with a start time", () => `at=${new Date(Date.now() - 9000).toISOString()}`,
    true],
];
for (const [what, hash, joins] of offline) {
  suite.test(`after one visit, with the network off, the page plays ${what}`,
    async (session, t) => {
      const { server } = await ownSite(t);
      const shared = hash === null ? null : await sharedRace(session);
      const page = await firstVisit(session, server.origin);
      server.close();
      await page.setOfflineMode(true);
      if (hash === null) {
        await page.reload();
      } else {
        await page.goto(`${server.origin}/index.html#${hash(shared)}`);
      }
      await waitForState(page, "running").catch(() => {});
      await waitForTick(page, 5, 10000).catch(() => {});
      const shown = await canvasFrame(page);
      if (joins) {
        assert.ok(shown.tick >= 300 && shown.tick < 700, `joined at tick ${shown.tick}`);
      } else {
        assert.ok(shown.tick >= 5 && shown.tick <= 100, `tick ${shown.tick} in the gate wait`);
      }
      assert.equal(differingPixels(shown.rgb, recorderFrame(joins ? shown.tick : 50,
        shared === null || joins ? runDir : shared.dir)), 0,
      `pixels differ from the recorder's frame at tick ${shown.tick}`);
    });
}

// The server gets a new build (another gate sheet, so another picture, and
// its own service worker).
suite.test("with a new build on the server the open page still plays the old build whole and " +
  "offers the new one, which once taken plays whole from a cache of its own, the old cache gone",
async (session, t) => {
  const { site, server } = await ownSite(t);
  const page = await session.page();
  const cacheNames = () => page.evaluate(() => caches.keys());
  const gateFrame = async () => {
    await waitForState(page, "running");
    await waitForTick(page, 5, 10000);
    return (await canvasFrame(page)).rgb;
  };
  await page.goto(`${server.origin}/index.html`);
  await gateFrame();
  await page.evaluate(() => navigator.serviceWorker.ready);
  const oldCaches = await cacheNames();
  assert.equal(oldCaches.length, 1, JSON.stringify(oldCaches));

  const newGate = swappedSheet("gate.bmp", tempDir("new-build"));
  fs.copyFileSync(newGate, path.join(site, "image", "gate.bmp"));
  rebuild(site);

  await page.reload();
  assert.equal(differingPixels(await gateFrame(), recorderFrame(50)), 0,
    "pixels differ from the old build's frame 50");
  await page.waitForSelector("#update:not([hidden])", { timeout: 20000 }).catch(() => {});
  assert.ok(await page.$eval("#update", (p) => !p.hidden), "the new build is offered");

  await Promise.all([page.waitForNavigation({ timeout: 20000 }), page.click("#update-now")]);
  assert.equal(differingPixels(await gateFrame(), recorderFrame(50, sheetsDir([newGate]))), 0,
    "pixels differ from the new build's frame 50");
  const newCaches = await cacheNames();
  assert.equal(newCaches.length, 1, `caches ${oldCaches} → ${newCaches}`);
  assert.notEqual(newCaches[0], oldCaches[0], "the new build has a cache of its own");
});

suite.test("a race night opened once runs with the network off: reloaded, its programme kept, a race goes off",
  async (session, t) => {
    const { server } = await ownSite(t);
    const page = await session.page();
    await page.goto(`${server.origin}/night.html`);
    await page.waitForFunction(() => document.body.dataset.ready === "true", { timeout: 30000 });
    // Every file the night may use is kept, the sound's among them.
    await page.waitForFunction(async (wanted) => {
      const names = await caches.keys();
      const cache = names.length === 1 ? await caches.open(names[0]) : null;
      return cache !== null && (await Promise.all(wanted.map((file) => cache.match(file))))
        .every((kept) => kept !== undefined);
    }, { timeout: 30000, polling: 200 }, keptFiles(runDir).later);
    const names = () => page.$$eval(".night-race input[aria-label^='Name of']", (inputs) =>
      inputs.map((input) => input.value));
    const drawn = await names();
    server.close();
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.ready === "true", { timeout: 30000 });
    assert.deepEqual(await names(), drawn, "the programme is kept");
    await page.click("#night-start");
    await page.keyboard.press("Space");
    await page.waitForFunction(() => document.body.dataset.state === "running",
      { timeout: 10000, polling: 50 });
    await waitForTick(page, 5, 10000);
  });
