// The race link, after '#' in the address: the field and the course, and a
// start time. A link is read only when it reads back to itself.

import {
  bytesOf, cleanName, copyData, courseColumnCount, courseColumns, courseNumber, courseNumbers,
  emptyRunner, limits, maxNameLength, maxRunners, notInColumns, runnerName, runnerNumber,
  setRunnerName, setRunnerNumber, textOf,
} from "./tables.js";

/** @typedef {import("./types").RaceData} RaceData */

/**
 * Why a link cannot be read, in words for the visitor: the key of the
 * page's words (link.*) and their values, its message.
 */
export class LinkError extends Error {
  /**
   * @param {string} key @param {import("./types").WordsValues} [values]
   * @param {"race" | "at"} part "at" when only the start time is at fault
   */
  constructor(key, values = {}, part = "race") {
    super(key);
    this.part = part;
    /** Why, as words in the page's language. @type {import("./types").WordsRef} */
    this.reason = { words: key, values };
  }
}

const linkPrefix = "race=";
const linkVersion = 1;
const maxColumnLength = 200;
/** A runner's numbers in a link, after its name. @type {import("./types").RunnerNumber[]} */
const fieldNumbers = ["coat", "silks", "grade", "adjust"];

/** @param {Uint8Array} bytes */
export function toBase64Url(bytes) {
  let binary = "";
  for (const byte of bytes) {
    binary += String.fromCharCode(byte);
  }
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

/** @param {string} text */
export function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text)) {
    throw new LinkError("link.characters");
  }
  let binary;
  try {
    binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  } catch (error) {
    throw new LinkError("link.cutShort");
  }
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

/**
 * Counted in code points, so that no character is cut in half.
 * @param {string} text @param {number} count
 */
const firstCodePoints = (text, count) => Array.from(text).slice(0, count).join("");
/** @param {string} text */
const codePointCount = (text) => Array.from(text).length;

// A link's race: course record 5's columns, and each runner's name and
// numbers, as JSON in base64url.
/** @param {RaceData} data */
function raceLinkOf(data) {
  const course = data.course.slice(0, courseColumnCount).map((column) =>
    firstCodePoints(textOf(column).replace(notInColumns, ""), maxColumnLength));
  for (const what of courseNumbers) {
    course[courseColumns[what]] = String(courseNumber(data, what));
  }
  const race = {
    v: linkVersion,
    course,
    field: data.runners.map((runner) => [cleanName(runnerName(runner)),
      ...fieldNumbers.map((what) => runnerNumber(runner, what))]),
  };
  return linkPrefix + toBase64Url(bytesOf(JSON.stringify(race)));
}

// A start time as a link holds it: UTC to the millisecond, as
// 2026-12-24T17:00:00.000Z.
const startTimePrefix = "at=";
/** @param {number} at */
const startTimeText = (at) => new Date(at).toISOString();

/**
 * "race=…" for a race, "at=…" for the shipped race at a set time,
 * "race=…&at=…" for both.
 * @param {RaceData | null} data null: the shipped race
 * @param {number | null} at null: no set time (ms since 1970 UTC otherwise)
 */
export function linkOf(data, at = null) {
  const parts = [];
  if (data !== null) {
    parts.push(raceLinkOf(data));
  }
  if (at !== null) {
    parts.push(startTimePrefix + startTimeText(at));
  }
  return parts.join("&");
}

/** @param {unknown} value @param {[number, number]} range */
const isWhole = (value, [low, high]) =>
  typeof value === "number" && Number.isInteger(value) && value >= low && value <= high;
/** @param {unknown} text @returns {text is string} */
const isColumnText = (text) => typeof text === "string" &&
  codePointCount(text) <= maxColumnLength && text.replace(notInColumns, "") === text;

/**
 * A link's race on the shipped data's other course records.
 * @param {string} text @param {RaceData} shipped @returns {RaceData}
 */
function readRace(text, shipped) {
  let race;
  try {
    race = JSON.parse(textOf(fromBase64Url(text.slice(linkPrefix.length))));
  } catch (error) {
    throw error instanceof LinkError ? error : new LinkError("link.garbled");
  }
  if (race === null || typeof race !== "object" || race.v !== linkVersion) {
    throw new LinkError("link.version");
  }
  /** @type {{ course: unknown, field: unknown }} */
  const { course, field } = race;
  if (!Array.isArray(course) || course.length !== courseColumnCount ||
      !course.every((text) => isColumnText(text))) {
    throw new LinkError("link.course");
  }
  const data = copyData(shipped);
  data.course = course.map(bytesOf);
  data.leftOut = 0;
  for (const what of courseNumbers) {
    const text = course[courseColumns[what]];
    if (!/^-?\d+$/.test(text) || !isWhole(Number(text), limits[what])) {
      throw new LinkError("link.courseNumber", { what: { words: `link.what.${what}` } });
    }
  }
  if (!Array.isArray(field) || field.length < 1 || field.length > maxRunners) {
    throw new LinkError("link.field", { most: maxRunners });
  }
  data.runners = field.map((/** @type {unknown} */ entry, index) => {
    const [name, ...numbers] = Array.isArray(entry) ? entry : [];
    if (!Array.isArray(entry) || entry.length !== 5 || !isColumnText(name) ||
        codePointCount(name) > maxNameLength ||
        !numbers.every((value, i) => isWhole(value, limits[fieldNumbers[i]]))) {
      throw new LinkError("link.runner", { runner: index + 1 });
    }
    const runner = emptyRunner();
    setRunnerName(runner, name);
    fieldNumbers.forEach((what, i) => setRunnerNumber(runner, what, numbers[i]));
    return runner;
  });
  return data;
}

/** @param {string} text */
function readStartTime(text) {
  const time = text.slice(startTimePrefix.length);
  const at = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/.test(time) ? Date.parse(time) : NaN;
  if (!Number.isFinite(at) || startTimeText(at) !== time) {
    throw new LinkError("link.startTime", {}, "at");
  }
  return at;
}

/**
 * Race null is the shipped race, at null no set time. A link is read only
 * when it reads back to itself, so that two visitors of one link always see
 * the same race at the same time; otherwise this throws a LinkError.
 * @param {string} hash @param {RaceData} shipped
 * @returns {{ race: RaceData | null, at: number | null }}
 */
export function readLink(hash, shipped) {
  const parts = hash.split("&");
  const raceText = parts[0].startsWith(linkPrefix) ? parts.shift() ?? null : null;
  const atText = parts.length > 0 && parts[0].startsWith(startTimePrefix) ?
    parts.shift() ?? null : null;
  if (raceText === null && atText === null) {
    throw new LinkError("link.start", { race: linkPrefix, at: startTimePrefix });
  }
  if (parts.length > 0) {
    throw new LinkError(atText === null ? "link.moreAfterRace" : "link.moreAfterTime");
  }
  const race = raceText === null ? null : readRace(raceText, shipped);
  const at = atText === null ? null : readStartTime(atText);
  if (linkOf(race, at) !== hash) {
    throw new LinkError("link.changed");
  }
  return { race, at };
}

/** @param {string} hash */
export const withoutStartTime = (hash) => hash.split("&").filter((part) =>
  !part.startsWith(startTimePrefix)).join("&");
