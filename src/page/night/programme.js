// A race night's programme: its title, date and currency, and 1 to 12 races,
// each with a title, a time, a course (a course record, as the race maker
// edits it) and a field of up to 18 runners (name, coat, silks, owner), and
// what the tote sold on it. It holds no speed: a runner's form is drawn only
// at the off (draw.js), so neither the file nor the link of a programme can
// tell a race's result. Both are read only when every part is as a programme
// writes it.

import { fromBase64Url, toBase64Url } from "../link.js";
import {
  bytesOf, cleanName, copyData, courseColumnCount, courseColumns, courseNumbers, emptyRunner,
  limits, maxNameLength, maxRunners, notInColumns, setRunnerName, setRunnerNumber, textOf,
} from "../tables.js";
import { below } from "./draw.js";
import { firstWords, secondWords } from "./names.js";

/** @typedef {import("../types").RaceData} RaceData */
/** @typedef {import("./draw.js").Words} Words */

/**
 * @typedef {{ name: string, coat: number, silks: number, owner: string }} NightRunner
 * @typedef {{ tickets: number[], stake: number, houseBasisPoints: number }} ToteEntry
 * @typedef {{ title: string, time: string, course: string[], runners: NightRunner[],
 *   tote: ToteEntry }} NightRace
 * @typedef {{ title: string, date: string, currency: string, races: NightRace[] }} Programme
 */

export const maxRaces = 12;
export const defaultRaces = 8;
export const defaultFieldSize = 8;
export const maxTitleLength = 80;
// A ticket's price and the house's share a new race starts with: 1.00 of the
// currency's main unit, the house keeping a fifth.
const defaultStake = 100;
const defaultHouse = 2000;
// The tote's own limits (tote.js checks what is typed against the same).
const maxTickets = 100000;
const maxStake = 100000000;

/**
 * Why a programme's file or link cannot be read, as words for the organiser:
 * the key of the words (also the message) and their values, worded when
 * shown, in the page's language at the time.
 */
export class ProgrammeError extends Error {
  /** @param {string} words @param {import("../types").WordsValues} [values] */
  constructor(words, values = {}) {
    super(words);
    this.words = words;
    this.values = values;
  }
}

// The titles a drawn programme gives, kept as they are in its file and
// link whatever the page's language, so that any page reads them back; the
// page shows them in its language.
export const defaultNightTitle = "Race night";
/** @param {number} index */
export const defaultRaceTitle = (index) => "Race " + (index + 1);

/** @param {number} size @returns {ToteEntry} */
export const emptyTote = (size) =>
  ({ tickets: new Array(size).fill(0), stake: defaultStake, houseBasisPoints: defaultHouse });

/**
 * A course record's ten columns as text, from one of a course table's
 * records (a name and the numbers the race reads, the rest kept).
 * @param {Uint8Array[]} columns
 */
export function courseOf(columns) {
  const course = columns.slice(0, courseColumnCount).map((column) =>
    textOf(column).replace(notInColumns, ""));
  while (course.length < courseColumnCount) {
    course.push("");
  }
  return course;
}

/** @param {string[]} course */
export const courseTitle = (course) => course[courseColumns.name] || "";

/**
 * A programme drawn whole: every race with a field of `fieldSize` named
 * horses (no name twice in the night), coats, silks (no two alike in a
 * race) and a course from `courses`; no owners, nothing sold.
 * @param {Words} words
 * @param {{ races: number, fieldSize: number, courses: string[][], coats: number,
 *   silks: number, title?: string, date?: string, currency?: string }} how
 * @returns {Programme}
 */
export function drawProgramme(words, how) {
  /** @type {Set<string>} */
  const named = new Set();
  const name = () => newName(words, named);
  const raceCount = Math.min(Math.max(how.races, 1), maxRaces);
  const fieldSize = Math.min(Math.max(how.fieldSize, 1), maxRunners, how.silks);
  const races = Array.from({ length: raceCount }, (_, index) => {
    // Silks without putting back: a field of distinct jackets.
    const jackets = Array.from({ length: how.silks }, (_, i) => i);
    const runners = Array.from({ length: fieldSize }, () => {
      const silks = jackets.splice(below(words, jackets.length), 1)[0];
      return { name: name(), coat: below(words, how.coats), silks, owner: "" };
    });
    return {
      title: defaultRaceTitle(index),
      time: startTimeOf(index),
      course: how.courses[below(words, how.courses.length)].slice(),
      runners,
      tote: emptyTote(fieldSize),
    };
  });
  return {
    title: how.title ?? defaultNightTitle,
    date: how.date ?? "",
    currency: how.currency ?? "GBP",
    races,
  };
}

/**
 * A horse's name drawn from the word lists, not one of `taken`, which it
 * joins.
 * @param {Words} words @param {Set<string>} taken
 */
function newName(words, taken) {
  for (;;) {
    const drawn = firstWords[below(words, firstWords.length)] + " " +
      secondWords[below(words, secondWords.length)];
    if (!taken.has(drawn)) {
      taken.add(drawn);
      return drawn;
    }
  }
}

/**
 * Adds a runner to race `index` of `programme`, drawn as the programme's
 * were: a name no other runner of the night has, a coat, silks no other
 * runner of the race wears (while there are any); nothing sold on it.
 * False when the field is full.
 * @param {Words} words @param {Programme} programme @param {number} index
 * @param {{ coats: number, silks: number }} sheets how many the sheets hold
 */
export function addRunner(words, programme, index, sheets) {
  const race = programme.races[index];
  if (race.runners.length >= maxRunners) {
    return false;
  }
  const taken = new Set(programme.races.flatMap((each) => each.runners.map((runner) => runner.name)));
  const worn = new Set(race.runners.map((runner) => runner.silks));
  const free = Array.from({ length: sheets.silks }, (_, i) => i).filter((silks) => !worn.has(silks));
  const silks = free.length > 0 ? free[below(words, free.length)] : below(words, sheets.silks);
  race.runners.push({ name: newName(words, taken), coat: below(words, sheets.coats), silks, owner: "" });
  race.tote.tickets.push(0);
  return true;
}

/**
 * Takes race `index`'s last runner off, with what was sold on it; a field
 * keeps one runner at least. False when there is only one.
 * @param {Programme} programme @param {number} index
 */
export function removeRunner(programme, index) {
  const race = programme.races[index];
  if (race.runners.length <= 1) {
    return false;
  }
  race.runners.pop();
  race.tote.tickets.pop();
  return true;
}

// A night's races go off from half past seven, twenty minutes apart.
/** @param {number} index */
function startTimeOf(index) {
  const minutes = 19 * 60 + 30 + 20 * index;
  return String(Math.floor(minutes / 60) % 24).padStart(2, "0") + ":" +
    String(minutes % 60).padStart(2, "0");
}

/**
 * The race's two data files' contents, on `shipped`'s other course records:
 * its course and its field with the form drawn at its off.
 * @param {RaceData} shipped @param {NightRace} race
 * @param {{ grade: number, adjust: number }[]} form in gate order
 * @returns {RaceData}
 */
export function raceData(shipped, race, form) {
  const data = copyData(shipped);
  data.course = race.course.map(bytesOf);
  data.leftOut = 0;
  data.runners = race.runners.map((runner, index) => {
    const out = emptyRunner();
    setRunnerName(out, runner.name);
    setRunnerNumber(out, "coat", runner.coat);
    setRunnerNumber(out, "silks", runner.silks);
    setRunnerNumber(out, "grade", form[index].grade);
    setRunnerNumber(out, "adjust", form[index].adjust);
    return out;
  });
  return data;
}

// ---- The file and the link --------------------------------------------------

const fileMark = "gallop-night";
const fileVersion = 1;
const linkPrefix = "night=";

/** @param {Programme} programme */
const plain = (programme) => ({
  [fileMark]: fileVersion,
  title: programme.title,
  date: programme.date,
  currency: programme.currency,
  races: programme.races.map((race) => ({
    title: race.title,
    time: race.time,
    course: race.course,
    runners: race.runners.map(({ name, coat, silks, owner }) => ({ name, coat, silks, owner })),
    tote: { tickets: race.tote.tickets, stake: race.tote.stake,
      houseBasisPoints: race.tote.houseBasisPoints },
  })),
});

/** The programme as a file's text (JSON). @param {Programme} programme */
export const programmeText = (programme) => JSON.stringify(plain(programme), null, 1) + "\n";

/** The programme as a link's part after '#'. @param {Programme} programme */
export const programmeLink = (programme) =>
  linkPrefix + toBase64Url(bytesOf(JSON.stringify(plain(programme))));

/** @param {string} hash */
export const isProgrammeLink = (hash) => hash.startsWith(linkPrefix);

/** @param {string} hash @returns {Programme} */
export function readProgrammeLink(hash) {
  let text;
  try {
    text = textOf(fromBase64Url(hash.slice(linkPrefix.length)));
  } catch (error) {
    throw new ProgrammeError("night.link.cut");
  }
  const programme = readProgramme(text);
  if (programmeLink(programme) !== hash) {
    throw new ProgrammeError("night.link.changed");
  }
  return programme;
}

/** @param {unknown} value @param {string[]} keys @returns {value is Record<string, unknown>} */
const hasKeys = (value, keys) => value !== null && typeof value === "object" &&
  !Array.isArray(value) && Object.keys(value).sort().join() === keys.slice().sort().join();
/** @param {unknown} value @param {number} low @param {number} high @returns {value is number} */
const isWhole = (value, low, high) =>
  typeof value === "number" && Number.isInteger(value) && value >= low && value <= high;
/** @param {unknown} text @param {number} length @returns {text is string} */
const isText = (text, length) => typeof text === "string" && Array.from(text).length <= length &&
  text.replace(notInColumns, "") === text;

/**
 * A programme from a file's text; throws a ProgrammeError that says what is
 * wrong. Anything a programme does not hold (a speed above all) is refused.
 * @param {string} text @returns {Programme}
 */
export function readProgramme(text) {
  let value;
  try {
    value = JSON.parse(text);
  } catch (error) {
    throw new ProgrammeError("night.file.notNight");
  }
  /** @param {string} what the words of what is wrong @param {import("../types").WordsValues} [values] */
  const fail = (what, values = {}) => {
    throw new ProgrammeError("night.file.unreadable", { why: { words: what, values } });
  };
  if (!hasKeys(value, [fileMark, "title", "date", "currency", "races"]) ||
      value[fileMark] !== fileVersion) {
    return fail("night.file.notProgramme");
  }
  const { title, date, currency, races } = value;
  if (!isText(title, maxTitleLength) || !isText(date, 40) || typeof currency !== "string" ||
      !/^[A-Z]{3}$/.test(currency)) {
    return fail("night.file.heading");
  }
  if (!Array.isArray(races) || races.length < 1 || races.length > maxRaces) {
    return fail("night.file.raceCount", { most: maxRaces });
  }
  return {
    title, date, currency,
    races: races.map((/** @type {unknown} */ race, index) => {
      const where = { number: index + 1 };
      if (!hasKeys(race, ["title", "time", "course", "runners", "tote"])) {
        return fail("night.file.raceExtra", where);
      }
      const { course, runners, tote } = race;
      if (!isText(race.title, maxTitleLength) || !isText(race.time, 20)) {
        return fail("night.file.raceTitle", where);
      }
      if (!Array.isArray(course) || course.length !== courseColumnCount ||
          !course.every((column) => isText(column, 200)) ||
          !courseNumbers.every((what) => {
            const column = course[courseColumns[what]];
            return /^-?\d+$/.test(column) &&
              isWhole(Number(column), limits[what][0], limits[what][1]);
          })) {
        return fail("night.file.raceCourse", where);
      }
      if (!Array.isArray(runners) || runners.length < 1 || runners.length > maxRunners) {
        return fail("night.file.runnerCount", { ...where, most: maxRunners });
      }
      const field = runners.map((/** @type {unknown} */ runner) => {
        if (!hasKeys(runner, ["name", "coat", "silks", "owner"]) ||
            !isText(runner.name, maxNameLength) || cleanName(runner.name) !== runner.name ||
            !isText(runner.owner, maxNameLength) ||
            !isWhole(runner.coat, limits.coat[0], limits.coat[1]) ||
            !isWhole(runner.silks, limits.silks[0], limits.silks[1])) {
          return fail("night.file.runner", where);
        }
        return { name: runner.name, coat: runner.coat, silks: runner.silks, owner: runner.owner };
      });
      if (!hasKeys(tote, ["tickets", "stake", "houseBasisPoints"]) ||
          !Array.isArray(tote.tickets) || tote.tickets.length !== field.length ||
          !tote.tickets.every((count) => isWhole(count, 0, maxTickets)) ||
          !isWhole(tote.stake, 0, maxStake) || !isWhole(tote.houseBasisPoints, 0, 10000)) {
        return fail("night.file.raceTote", where);
      }
      return {
        title: race.title,
        time: race.time,
        course: course.slice(),
        runners: field,
        tote: { tickets: tote.tickets.slice(), stake: tote.stake,
          houseBasisPoints: tote.houseBasisPoints },
      };
    }),
  };
}
