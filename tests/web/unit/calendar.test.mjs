// The calendar file of a race day: one event at the start time, its text
// escaped and its lines folded as iCalendar asks, one identity per race.
import assert from "node:assert/strict";
import { test } from "node:test";
import { calendarOf } from "../../../src/page/calendar.js";
import { wordsIn } from "../support/words.mjs";

await wordsIn("en");

const at = Date.UTC(2026, 11, 24, 17, 0, 0);
const url = "https://example.org/gallop/#at=2026-12-24T17:00:00.000Z";

test("the event starts at the time, ends a minute on, and links the race", () => {
  const lines = calendarOf(url, at, "Course; one, two").split("\r\n");
  assert.ok(lines.includes("DTSTART:20261224T170000Z"));
  assert.ok(lines.includes("DTEND:20261224T170100Z"));
  assert.ok(lines.includes("SUMMARY:Course\\; one\\, two"));
  assert.equal(lines.at(-1), "");
  assert.equal(lines[0], "BEGIN:VCALENDAR");
});

test("long lines fold at 75 bytes without cutting a character", () => {
  const title = "é".repeat(100);
  const lines = calendarOf(url, at, title).split("\r\n");
  assert.ok(lines.every((line) => Buffer.byteLength(line) <= 75));
  const summary = lines.slice(lines.findIndex((line) => line.startsWith("SUMMARY:")));
  const unfolded = [summary[0], ...summary.slice(1).filter((line) => line.startsWith(" "))
    .map((line) => line.slice(1))].join("");
  assert.equal(unfolded.slice(0, "SUMMARY:".length + 100), "SUMMARY:" + title);
});

test("one race keeps one identity; another race has its own", () => {
  const uid = (link, time) => calendarOf(link, time, "x").split("\r\n")
    .find((line) => line.startsWith("UID:"));
  assert.equal(uid(url, at), uid(url, at));
  assert.notEqual(uid(url, at), uid(url + "x", at));
  assert.notEqual(uid(url, at), uid(url, at + 60000));
});

test("the event's words are in the page's language at the time it is made", async () => {
  for (const [code, description] of [
    ["en", "DESCRIPTION;LANGUAGE=en:The gate opens at the start. Watch it here: " + url],
    ["ja", "DESCRIPTION;LANGUAGE=ja:発走時刻にゲートが開きます。こちらで観戦できます：" + url],
    ["fr", "DESCRIPTION;LANGUAGE=fr:Les stalles s’ouvrent à l’heure du départ. Regardez la " +
      "course ici\u202f: " + url],
  ]) {
    await wordsIn(code);
    const lines = calendarOf(url, at, "x").split("\r\n");
    const start = lines.findIndex((line) => line.startsWith("DESCRIPTION"));
    const unfolded = [lines[start], ...lines.slice(start + 1).filter((line) => line.startsWith(" "))
      .map((line) => line.slice(1))].join("");
    assert.equal(unfolded, description);
  }
  await wordsIn("en");
});
