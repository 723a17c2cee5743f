// Race links in the system's headless Chromium: Share puts the race into the
// address, and the link opens the same race for another visitor (each kind of
// data file the program reads included); a link that cannot be read says so
// and plays the shipped race; the share box makes race-day links with a start
// time, and a calendar file that holds it.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import ICAL from "ical.js";
import { browserSuite, canvasFrame, differingPixels } from "./support/browser.mjs";
import { dataCases } from "./support/data.mjs";
import { settle, tempDir } from "./support/env.mjs";
import { editedRaceDir, editForSharing, notice, openRace, pickDataFiles, racePage, share, shownTick,
  textOf, waitForTick } from "./support/page.mjs";
import { gateOrTick, raceDir, recorderFrame, trace } from "./support/recorder.mjs";

const suite = browserSuite();

for (const [label, folder] of dataCases) {
  suite.test(`${label}: the race link of the user's own files opens on the same race`,
    async (session) => {
      const deta = folder();
      const page = await racePage(session);
      await pickDataFiles(page, deta);
      await page.waitForFunction(() => document.body.dataset.state === "running" &&
        Number(document.getElementById("screen").dataset.tick || 0) < 50, { timeout: 10000 });
      const link = await share(page);
      const other = await racePage(session, link, { profile: await session.profile() });
      assert.ok(trace(raceDir(deta)).equals(trace(await editedRaceDir(other))),
        "the race the link opens plays to another whole-race trace");
    });
}

suite.test("Share puts the race into the address after '#' and shows the link; the link opens " +
  "the same race for another visitor: the same whole-race trace, the same names, and the " +
  "recorder's frames on the canvas", async (session) => {
  const page = await racePage(session);
  await editForSharing(page);
  const link = await share(page);
  assert.match(link, /#race=/);
  assert.equal(await page.$eval("#share-link", (input) => input.value), link, "the link shows");
  const sent = await editedRaceDir(page);

  const other = await racePage(session, link, { profile: await session.profile() });
  const received = await editedRaceDir(other);
  assert.ok(trace(sent).equals(trace(received)), "the link's race plays to another trace");
  const names = await other.$$eval("#field tbody input.name", (inputs) =>
    inputs.map((input) => input.value));
  assert.equal(names.length, 17, JSON.stringify(names));
  assert.equal(names[1], "Ünïcode Star ☆");
  await waitForTick(other, 5, 10000);
  const shown = await canvasFrame(other);
  assert.equal(differingPixels(shown.rgb, recorderFrame(gateOrTick(shown.tick), received)), 0,
    `pixels differ from the recorder's frame at tick ${shown.tick}`);
});

// [what, the link's part after '#', from a race link made by Share]
const unreadable = [
  ["garbled", () => "race=%%%not-base64"],
  ["cut short", (made) => made.split("#")[1].slice(0, 40)],
  ["foreign", () => "somewhere-else"],
];
for (const [what, hash] of unreadable) {
  suite.test(`a ${what} link says it cannot be read and the shipped race plays`,
    async (session) => {
      let made = "";
      if (what === "cut short") {
        const maker = await racePage(session);
        await editForSharing(maker);
        made = await share(maker);
      }
      const page = await racePage(session, `index.html#${hash(made)}`,
        { profile: await session.profile() });
      await waitForTick(page, 5, 10000);
      const shown = await canvasFrame(page);
      assert.match(await notice(page), /^This race link cannot be read/);
      assert.equal(differingPixels(shown.rgb, recorderFrame(gateOrTick(shown.tick))), 0,
        `pixels differ from the shipped race's frame of tick ${shown.tick}`);
    });
}

// ---- Race-day links ----------------------------------------------------------

const christmasEve = (hour, minute = 0) => Date.UTC(2026, 11, 24, hour, minute, 0);

suite.test("a start time that cannot be read says so and the race plays at once",
  async (session) => {
    const page = await session.page({ clock: christmasEve(17) });
    await page.goto(`${session.origin}/index.html#at=2026-13-24T17:00:00.000Z`);
    await page.waitForFunction(() => ["running", "ended"].includes(document.body.dataset.state),
      { timeout: 30000, polling: 50 });
    const said = await notice(page);
    await page.evaluate((to) => window.setTestClock(to), christmasEve(17) + 3000);
    await waitForTick(page, 90, 10000).catch(() => {});
    assert.match(said, /start time in this race link cannot be read/);
    const tick = await shownTick(page);
    assert.ok(tick >= 90, `3 s on the race shows tick ${tick}`);
  });

// A page of the share box, its clock at the real time and its time zone UTC.
async function sharePage(session) {
  const page = await session.page({ clock: Date.now() });
  await page.emulateTimezone("UTC");
  await openRace(session, page);
  await page.click("#share");
  return page;
}

// Schedules the race in the share box at 18:00 UTC on Christmas Eve; returns
// the link made.
async function scheduleAtSix(page) {
  await page.$eval("#start-at", (input) => {
    input.value = "2026-12-24T18:00:00";
  });
  await page.click("#schedule");
  return page.$eval("#share-link", (input) => input.value);
}

suite.test("“Start at” is filled with a time a few minutes ahead, and the shipped race's " +
  "race-day link is its start time alone", async (session) => {
  const page = await sharePage(session);
  const ahead = await page.$eval("#start-at", (input) => new Date(input.value).getTime()) -
    Date.now();
  assert.ok(ahead > 60000 && ahead <= 6 * 60000, `${ahead} ms ahead`);
  assert.match(await scheduleAtSix(page), /#at=2026-12-24T18:00:00\.000Z$/);
});

suite.test("the calendar file of a race-day link parses, at 18:00 UTC, with the link",
  async (session) => {
    const page = await sharePage(session);
    const link = await scheduleAtSix(page);
    const downloads = tempDir("calendar");
    await page.browserContext().setDownloadBehavior({ policy: "allow", downloadPath: downloads });
    await page.click("#calendar");
    let file;
    for (let i = 0; i < 50 && file === undefined; ++i) {
      await settle(100);
      file = fs.readdirSync(downloads).find((name) => name.endsWith(".ics"));
    }
    assert.ok(file !== undefined, "a calendar file is saved");
    const event = new ICAL.Component(ICAL.parse(fs.readFileSync(path.join(downloads, file),
      "utf8"))).getFirstSubcomponent("vevent");
    const start = event.getFirstPropertyValue("dtstart");
    assert.equal(start.toJSDate().toISOString(), "2026-12-24T18:00:00.000Z");
    assert.equal(start.zone, ICAL.Timezone.utcTimezone, "the start is in UTC");
    assert.equal(event.getFirstPropertyValue("url"), link);
  });

suite.test("an edited race's race-day link opens that race, counting down to its start",
  async (session) => {
    const page = await sharePage(session);
    await page.$eval("#field tbody tr:nth-child(3) input.name", (input) => {
      input.value = "Race Day Special";
      input.dispatchEvent(new Event("input", { bubbles: true }));
      input.dispatchEvent(new Event("change", { bubbles: true }));
    });
    const link = await scheduleAtSix(page);
    assert.match(link, /#race=[^&]+&at=2026-12-24T18:00:00\.000Z$/);
    const opened = await session.page({ clock: christmasEve(17, 59),
      profile: await session.profile() });
    await opened.goto(link);
    await opened.waitForFunction(() => document.body.dataset.state === "running",
      { timeout: 30000, polling: 50 });
    assert.match(await textOf(opened, '#race-card label[data-gate="3"]'), /Race Day Special/);
    assert.match(await textOf(opened, "#countdown"), /^The gate opens in 1:00, at /);
  });
