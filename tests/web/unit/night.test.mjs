// A race night's programme and its form: the form drawn at the off gives
// every number the same chance and keeps the data files' advice; the
// programme, its file and its link hold no speed and read back whole.
import assert from "node:assert/strict";
import { test } from "node:test";
import fc from "fast-check";
import { below, drawForm, formRange, keepsAdvice } from "../../../src/page/night/draw.js";
import {
  ProgrammeError, addRunner, courseOf, drawProgramme, programmeLink, programmeText, raceData,
  readProgramme, readProgrammeLink, removeRunner,
} from "../../../src/page/night/programme.js";
import { bytesOf, readTables, runnerName, runnerNumber, writeTables } from "../../../src/page/tables.js";
import { wordsIn } from "../support/words.mjs";

// A seeded source of 32-bit words (mulberry32), for draws the tests can repeat.
function seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (t ^ (t >>> 14)) >>> 0;
  };
}

const baseSpeed = ({ grade, adjust }) => 24 * grade + adjust;

test("a number is drawn again past the last whole multiple, never folded onto the low ones", () => {
  const words = (list) => () => list.shift();
  // 2^32 is 1 more than a multiple of 3: its last word would favour 0.
  assert.equal(below(words([0xffffffff, 7]), 3), 1);
  assert.equal(below(words([0xfffffffe]), 3), 0xfffffffe % 3);
  assert.equal(below(words([123456]), 1), 0);
});

test("over 100,000 drawn fields of 18 every number wins as often, and every field keeps the advice", () => {
  const words = seeded(2026);
  const runners = 18;
  const draws = 100000;
  const wins = new Array(runners).fill(0);
  let deadHeats = 0;
  for (let n = 0; n < draws; ++n) {
    const form = drawForm(words, runners);
    assert.ok(keepsAdvice(form));
    // The fastest base speed covers the most ground: tied, they share the win.
    const speeds = form.map(baseSpeed);
    const best = Math.max(...speeds);
    const winners = speeds.flatMap((speed, gate) => (speed === best ? [gate] : []));
    deadHeats += winners.length > 1 ? 1 : 0;
    for (const gate of winners) {
      wins[gate] += 1 / winners.length;
    }
  }
  const expected = draws / runners;
  const chiSquare = wins.reduce((sum, count) => sum + (count - expected) ** 2 / expected, 0);
  // 17 degrees of freedom: 40.79 is exceeded by chance once in a thousand.
  assert.ok(chiSquare < 40.79, `chi-square ${chiSquare.toFixed(2)} over ${wins.map(Math.round)}`);
  assert.ok(deadHeats > 0, "equal speeds, and so dead heats, can come up");
  for (const { grade, adjust } of drawForm(words, runners)) {
    assert.ok(grade >= formRange.grade[0] && grade <= formRange.grade[1]);
    assert.ok(adjust >= formRange.adjust[0] && adjust <= formRange.adjust[1]);
  }
});

test("a field that breaks the advice is drawn again whole", () => {
  // Base speeds of 0 to 240: many fields have a slow best or a wide spread.
  const words = seeded(7);
  for (let n = 0; n < 2000; ++n) {
    const form = drawForm(words, 6, { grade: [0, 10], adjust: [0, 0] });
    const speeds = form.map(baseSpeed);
    assert.ok(Math.max(...speeds) > 80 && Math.max(...speeds) - Math.min(...speeds) < 128, String(speeds));
  }
});

const courses = ["Northfield Downs,1,1,0,3,1000,1600,410,30,18,",
  "Harbour Park,2,0,1,2,1000,1800,360,25,16,"].map((record) =>
  courseOf(record.split(",").slice(0, -1).map((column) => bytesOf(column))));
const how = { races: 12, fieldSize: 18, courses, coats: 6, silks: 64 };

test("a drawn programme names no horse twice in a night and seats distinct silks in each race", () => {
  const programme = drawProgramme(seeded(1), how);
  assert.equal(programme.races.length, 12);
  const names = programme.races.flatMap((race) => race.runners.map((runner) => runner.name));
  assert.equal(new Set(names).size, 12 * 18);
  for (const race of programme.races) {
    assert.equal(race.runners.length, 18);
    assert.equal(new Set(race.runners.map((runner) => runner.silks)).size, 18);
    assert.ok(race.runners.every((runner) => runner.coat >= 0 && runner.coat < 6 && runner.owner === ""));
    assert.ok(courses.some((course) => course.join() === race.course.join()));
    assert.deepEqual(race.tote.tickets, new Array(18).fill(0));
  }
  assert.deepEqual(drawProgramme(seeded(1), how), programme, "the same words draw the same night");
});

// Every key a programme's file may hold; no speed among them.
const programmeKeys = new Set(["gallop-night", "title", "date", "currency", "races", "time",
  "course", "runners", "tote", "name", "coat", "silks", "owner", "tickets", "stake",
  "houseBasisPoints"]);
const keysOf = (value) => (Array.isArray(value) ? value.flatMap(keysOf) :
  value !== null && typeof value === "object" ?
    Object.entries(value).flatMap(([key, inner]) => [key, ...keysOf(inner)]) : []);

test("no programme's file or link holds a speed, and each reads back to the programme", () => {
  fc.assert(fc.property(fc.integer(), fc.integer({ min: 1, max: 12 }), fc.integer({ min: 1, max: 18 }),
    fc.string({ maxLength: 30 }), (seed, races, fieldSize, owner) => {
      const programme = drawProgramme(seeded(seed), { ...how, races, fieldSize });
      programme.races[0].runners[0].owner = owner.replace(/[,;\u0000-\u001f\u007f]/g, "");
      // The form of the night's first race, drawn as at its off, and its files.
      const form = drawForm(seeded(seed ^ 1), fieldSize);
      const files = writeTables(raceData(readTables(null, null), programme.races[0], form));
      assert.ok(files.rivals.length > 0);
      const text = programmeText(programme);
      const link = programmeLink(programme);
      const fromFile = readProgramme(text);
      assert.ok(keysOf(JSON.parse(text)).every((key) => programmeKeys.has(key)));
      assert.deepEqual(fromFile, programme);
      assert.deepEqual(readProgrammeLink(link), programme);
      assert.ok(!/grade|adjust|speed/i.test(Object.keys(JSON.parse(text)).join()));
    }), { numRuns: 200 });
});

test("titles and owners typed in Japanese or French read back from the file and the link", () => {
  const programme = drawProgramme(seeded(12), { ...how, races: 2, fieldSize: 2 });
  programme.title = "秋の競馬ナイト";
  programme.races[0].title = "第1レース　京都記念";
  programme.races[1].title = "Prix de l\u2019Hippodrome\u202f!";
  programme.races[0].runners[1].owner = "山田 太郎";
  programme.races[1].runners[0].owner = "Écurie Lefèvre";
  assert.deepEqual(readProgramme(programmeText(programme)), programme);
  assert.deepEqual(readProgrammeLink(programmeLink(programme)), programme);
});

test("a race's files carry its field, course and the form drawn at its off", () => {
  const programme = drawProgramme(seeded(3), { ...how, races: 1, fieldSize: 5 });
  const race = programme.races[0];
  race.runners[2].name = "Tom's Flyer";
  const form = drawForm(seeded(4), 5);
  const files = writeTables(raceData(readTables(null, null), race, form));
  const read = readTables(files.course, files.rivals);
  assert.equal(read.runners.length, 5);
  read.runners.forEach((runner, i) => {
    assert.equal(runnerName(runner), race.runners[i].name);
    assert.deepEqual(["coat", "silks", "grade", "adjust"].map((what) => runnerNumber(runner, what)),
      [race.runners[i].coat, race.runners[i].silks, form[i].grade, form[i].adjust]);
  });
  assert.deepEqual(courseOf(read.course), race.course);
});

test("a file or link that is not a programme as this page writes it is refused, saying why", async () => {
  const { word } = await wordsIn("en");
  const good = JSON.parse(programmeText(drawProgramme(seeded(5), { ...how, races: 2, fieldSize: 3 })));
  const changed = (change) => {
    const copy = structuredClone(good);
    change(copy);
    return JSON.stringify(copy);
  };
  for (const [text, why] of [
    ["not json", /not a race night's file/],
    [changed((p) => { p["gallop-night"] = 2; }), /not a programme/],
    [changed((p) => { p.races = []; }), /1 to 12 races/],
    [changed((p) => { p.races = new Array(13).fill(p.races[0]); }), /1 to 12 races/],
    [changed((p) => { p.races[1].runners[0].grade = 7; }), /a runner of race 2/],
    [changed((p) => { p.races[0].runners[1].name = "A,B"; }), /a runner of race 1/],
    [changed((p) => { p.races[0].course[2] = "left"; }), /race 1's course/],
    [changed((p) => { p.races[0].tote.tickets[0] = -1; }), /race 1's tote/],
    [changed((p) => { p.races[0].tote.tickets.push(0); }), /race 1's tote/],
    [changed((p) => { p.races[0].speeds = []; }), /race 1 holds something/],
    [changed((p) => { p.currency = "pounds"; }), /currency/],
  ]) {
    assert.throws(() => readProgramme(text), (error) =>
      error instanceof ProgrammeError && why.test(word(error.words, error.values)), String(why));
  }
  const link = programmeLink(readProgramme(JSON.stringify(good)));
  for (const bad of [link.slice(0, -4), link.slice(0, -1) + (link.endsWith("A") ? "B" : "A"),
    "night=%%%"]) {
    assert.throws(() => readProgrammeLink(bad), ProgrammeError);
  }
});

test("a runner added to a race is new to the night and to its race's silks; the field keeps 1 to 18", () => {
  const programme = drawProgramme(seeded(8), { ...how, races: 2, fieldSize: 17 });
  const words = seeded(9);
  const sheets = { coats: 6, silks: 18 };
  assert.equal(addRunner(words, programme, 0, sheets), true);
  const race = programme.races[0];
  assert.equal(race.runners.length, 18);
  assert.equal(race.tote.tickets.length, 18);
  const names = programme.races.flatMap((each) => each.runners.map((runner) => runner.name));
  assert.equal(new Set(names).size, names.length, "no name twice in the night");
  assert.equal(new Set(race.runners.map((runner) => runner.silks)).size, 18, "no silks twice");
  assert.equal(addRunner(words, programme, 0, sheets), false, "18 is a full field");
  while (removeRunner(programme, 1)) {
    // down to one
  }
  assert.equal(programme.races[1].runners.length, 1);
  assert.equal(programme.races[1].tote.tickets.length, 1);
  assert.deepEqual(readProgramme(programmeText(programme)), programme);
});
