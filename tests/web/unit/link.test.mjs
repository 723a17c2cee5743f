// The race link's reader, start time included, under property tests: for any
// text at all it either reads a race that links back to that very text, or
// fails with a reason a visitor can read; every link the page makes reads
// back to the same race and time; and the calendar file holds that time.
//
//   node --test tests/web/unit/
import assert from "node:assert/strict";
import fs from "node:fs";
import { test } from "node:test";
import fc from "fast-check";
import ICAL from "ical.js";
import { calendarOf } from "../../../src/page/calendar.js";
import { LinkError, linkOf, readLink } from "../../../src/page/link.js";
import {
  copyData, limits, maxRunners, newRunner, readTables, setCourseName, setCourseNumber,
  setRunnerName, setRunnerNumber,
} from "../../../src/page/tables.js";
import { wordsIn } from "../support/words.mjs";

const deta = new URL("../../../deta/", import.meta.url);
const shipped = readTables(fs.readFileSync(new URL("courseDeta.txt", deta)),
  fs.readFileSync(new URL("rival.txt", deta)));

const { word } = await wordsIn("en");

// A reason a visitor can read: a plain sentence of the page's own words, not
// an error of the script engine, nor a key without words.
function readableReason(error) {
  if (!(error instanceof LinkError)) {
    return false;
  }
  const reason = word(error.reason.words, error.reason.values);
  return /^(it|its|runner \d+ of its field) [a-z]/.test(reason) &&
    !/undefined|null|NaN|\[object|[{}]/.test(reason);
}

// The one rule for any text: read back to itself, or a reason.
function keepsTheRule(text) {
  let read;
  try {
    read = readLink(text, shipped);
  } catch (error) {
    return readableReason(error);
  }
  return linkOf(read.race, read.at) === text;
}

// Times a link may carry: the whole range a four-digit year allows.
const times = fc.integer({ min: -62167219200000, max: 253402300799999 })
  .filter((at) => /^\d{4}-/.test(new Date(at).toISOString()));
const names = fc.string({ unit: "grapheme", maxLength: 80 });
const whole = ([low, high]) => fc.integer({ min: low, max: high });
const runners = fc.array(fc.record({
  name: names,
  coat: whole(limits.coat),
  silks: whole(limits.silks),
  grade: whole(limits.grade),
  adjust: whole(limits.adjust),
}), { minLength: 1, maxLength: maxRunners });
const courses = fc.record({
  name: names,
  direction: whole(limits.direction),
  style: whole(limits.style),
  section: whole(limits.section),
  start: whole(limits.start),
});

function raceOf(course, field) {
  const data = copyData(shipped);
  for (const [what, value] of Object.entries(course)) {
    if (what === "name") {
      setCourseName(data, value);
    } else {
      setCourseNumber(data, what, value);
    }
  }
  data.runners = field.map((entry, index) => {
    const runner = newRunner(index + 1);
    for (const [what, value] of Object.entries(entry)) {
      if (what === "name") {
        setRunnerName(runner, value);
      } else {
        setRunnerNumber(runner, what, value);
      }
    }
    return runner;
  });
  return data;
}

const shippedLink = linkOf(shipped);
const sample = linkOf(shipped, Date.UTC(2026, 11, 24, 17));
// Texts near real links: a real link with a few characters changed, cut or
// added, and pieces of links put together.
const alphabet = "race=at&-_:.TZ0123456789ABCDEFabcdefxyzw+/=%#é\u0000";
const nearLinks = fc.tuple(fc.constantFrom(shippedLink, sample, "at=2026-12-24T17:00:00.000Z"),
  fc.array(fc.tuple(fc.nat(), fc.nat(), fc.constantFrom(...alphabet)), { maxLength: 4 }))
  .map(([link, edits]) => edits.reduce((text, [at, cut, character]) => {
    const p = at % (text.length + 1);
    return text.slice(0, p) + character + text.slice(p + (cut % 3 === 0 ? 1 : 0));
  }, link));

test("any text reads back to itself or fails with a readable reason", () => {
  fc.assert(fc.property(fc.string({ unit: "binary", maxLength: 300 }), keepsTheRule),
    { numRuns: 2000 });
});

test("texts shaped like links keep the same rule", () => {
  fc.assert(fc.property(fc.oneof(nearLinks,
    fc.constantFrom("race=", "at=", "race=&at=", "&", "at=&race="),
    fc.tuple(fc.constantFrom("race=", "at=", "race=e30&at="), fc.string({ maxLength: 60 }))
      .map(([head, tail]) => head + tail)), keepsTheRule), { numRuns: 5000 });
});

test("every race and start time the page links reads back to the same race and time", () => {
  fc.assert(fc.property(courses, runners, fc.option(times, { nil: null }), (course, field, at) => {
    const race = raceOf(course, field);
    const link = linkOf(race, at);
    const read = readLink(link, shipped);
    return read.at === at && linkOf(read.race) === linkOf(race) &&
      linkOf(read.race, read.at) === link;
  }), { numRuns: 2000 });
});

test("the shipped race at a set time is linked by its time alone", () => {
  fc.assert(fc.property(times, (at) => {
    const read = readLink(linkOf(null, at), shipped);
    return linkOf(null, at) === "at=" + new Date(at).toISOString() && read.race === null &&
      read.at === at;
  }), { numRuns: 2000 });
});

// Start times that cannot be read fail on the time alone, so that the page
// can still play the race now; a race that cannot be read fails on the race.
test("a start time that cannot be read fails on the time alone", () => {
  for (const [text, part] of [["at=2026-13-24T17:00:00.000Z", "at"],
    ["at=2026-02-30T17:00:00.000Z", "at"], ["at=2026-12-24T17:00:00Z", "at"],
    ["at=2026-12-24T17:00:00.000+01:00", "at"], ["at=tomorrow", "at"], ["at=", "at"],
    ["race=x&at=2026-12-24 17:00", "race"]]) {
    assert.throws(() => readLink(text, shipped),
      (error) => readableReason(error) && error.part === part, text);
  }
});

test("the calendar file parses, with the start in UTC and the link", () => {
  fc.assert(fc.property(times.filter((at) => at >= Date.UTC(1970, 0, 1)), names, (at, title) => {
    const url = `https://example.org/gallop/#${linkOf(shipped, at)}`;
    const text = calendarOf(url, at, title);
    const event = new ICAL.Component(ICAL.parse(text)).getFirstSubcomponent("vevent");
    const start = event.getFirstPropertyValue("dtstart");
    return text.split("\r\n").every((line) => Buffer.byteLength(line) <= 75) &&
      start.toJSDate().getTime() === Math.floor(at / 1000) * 1000 &&
      start.zone === ICAL.Timezone.utcTimezone &&
      event.getFirstPropertyValue("url") === url && event.getFirstPropertyValue("summary") === title;
  }), { numRuns: 300 });
});
