// The course table (the race reads record 5) and the rival table (the first
// eighteen records run, in gate order), read byte for byte as the program
// reads them, and the advice on a field's speeds. Columns are kept as the
// bytes they were, so that what the race does not read is written back as
// it was.

/** @typedef {import("./types").Runner} Runner */
/** @typedef {import("./types").RaceData} RaceData */
/** @typedef {import("./types").RunnerNumber} RunnerNumber */
/** @typedef {import("./types").CourseNumber} CourseNumber */

import { word } from "./words.js";

const semicolon = 0x3b;
const comma = 0x2c;
const courseRecord = 5;
export const maxRunners = 18;
// Rival columns the race reads, and the course columns it reads.
const rivalColumns = { name: 0, coat: 4, silks: 5, grade: 7, adjust: 11 };
const rivalColumnCount = 12;
export const courseColumns = { name: 0, direction: 2, style: 3, section: 4, start: 5 };
export const courseColumnCount = 10;
/** @type {CourseNumber[]} */
export const courseNumbers = ["direction", "style", "section", "start"];
// Record 5 when a course table has none.
const defaultCourse = "Your course,6,0,1,6,1000,1200,400,30,18,";
// The coats that have a name (coat.0 to coat.5 in the words); the others
// are named by their number.
const namedCoats = 6;

/**
 * A coat's name as words, for a text that names it: it is worded in the
 * page's language when shown, and again when the language changes.
 * @param {number} coat @returns {import("./types").WordsRef}
 */
export const coatWords = (coat) => (Number.isInteger(coat) && coat >= 0 && coat < namedCoats ?
  { words: `coat.${coat}` } : { words: "coat.other", values: { coat: String(coat) } });

/** A coat's name in the page's language now. @param {number} coat */
export function coatName(coat) {
  const { words, values } = coatWords(coat);
  return word(words, values);
}

// What a value may be in the editor and in a link. The race copes with any
// number, but these keep every sum well inside 32 bits; coats and silks
// may be any the sheets hold, or the files give.
/** @type {Record<import("./types").Limited, [number, number]>} */
export const limits = {
  coat: [-2147483648, 2147483647],
  silks: [-2147483648, 2147483647],
  grade: [0, 99],
  adjust: [-999, 999],
  direction: [0, 1],
  style: [0, 1],
  section: [-999, 999],
  start: [0, 999999],
};
export const maxNameLength = 60;

const encoder = new TextEncoder();
const decoder = new TextDecoder("utf-8");

/** @param {string} text */
export const bytesOf = (text) => encoder.encode(text);
/** @param {Uint8Array} bytes */
export const textOf = (bytes) => decoder.decode(bytes);

// A record ends at ';' and the two bytes after it (CR LF) are skipped
// unseen; a zero byte ends the text. So the race reads its numbers, and a
// file with bare LF line ends loses each later record's first byte. With
// `anyLineEnd`, for the names that people read, they are skipped as a line
// end, CR LF, LF or CR: after a one-byte line end the byte after it starts
// the next record. The records end at the same ';' either way.
/** @param {number} byte */
const isLineEnd = (byte) => byte === 0x0d || byte === 0x0a;

/** @param {Uint8Array} bytes @param {boolean} [anyLineEnd] */
function splitRecords(bytes, anyLineEnd = false) {
  let end = bytes.indexOf(0);
  if (end < 0) {
    end = bytes.length;
  }
  const records = [];
  let start = 0;
  for (let p = 0; p < end; ) {
    if (bytes[p] === semicolon) {
      records.push(bytes.slice(start, p));
      p += 3;
      start = p;
      // A one-byte line end gives the byte after it back to the next record,
      // unless it is a line end or a ';' itself.
      if (anyLineEnd && p - 1 < end && isLineEnd(bytes[p - 2]) && !isLineEnd(bytes[p - 1]) &&
        bytes[p - 1] !== semicolon) {
        start = p - 1;
      }
    } else {
      p += 1;
    }
  }
  return records;
}

// The records as the race reads them, each with its first column (the
// name) read whole whatever the line ends.
/** @param {Uint8Array} bytes */
function splitNamedRecords(bytes) {
  const named = splitRecords(bytes, true);
  return splitRecords(bytes).map((record, index) => {
    const columns = splitColumns(record);
    const name = splitColumns(named[index])[0];
    if (columns.length > 0 && name !== undefined) {
      columns[0] = name;
    }
    return columns;
  });
}

// What follows a record's last ',' is no column.
/** @param {Uint8Array} record */
function splitColumns(record) {
  const columns = [];
  let start = 0;
  for (let q = 0; q < record.length; ++q) {
    if (record[q] === comma) {
      columns.push(record.slice(start, q));
      start = q + 1;
    }
  }
  return columns;
}

// As atoi reads it: leading blanks, one optional sign, digits up to the
// first non-digit, 32-bit wrap-around; 0 for a missing column.
/** @param {Uint8Array | undefined} column */
export function toNumber(column) {
  if (column === undefined) {
    return 0;
  }
  let i = 0;
  while (i < column.length && (column[i] === 0x20 || (column[i] >= 0x09 && column[i] <= 0x0d))) {
    i += 1;
  }
  let negative = false;
  if (column[i] === 0x2b || column[i] === 0x2d) {
    negative = column[i] === 0x2d;
    i += 1;
  }
  let value = 0;
  for (; i < column.length && column[i] >= 0x30 && column[i] <= 0x39; ++i) {
    value = (value * 10 + (column[i] - 0x30)) | 0;
  }
  return negative ? -value | 0 : value;
}

/** @param {Uint8Array | undefined} column */
const toFlag = (column) => (toNumber(column) !== 0 ? 1 : 0);

// A name as a column may hold it: no ',' or ';' (they would end the column
// or the record), no control characters, and not too long.
export const notInColumns = /[,;\u0000-\u001f\u007f]/g;
/** @param {string} text */
export function cleanName(text) {
  return Array.from(text.replace(notInColumns, "")).slice(0, maxNameLength).join("");
}

/** @param {Uint8Array[]} columns @returns {Runner} */
function runnerFrom(columns) {
  const padded = columns.slice();
  while (padded.length < rivalColumnCount) {
    padded.push(new Uint8Array(0));
  }
  return { columns: padded };
}

export const emptyRunner = () => runnerFrom([]);

/** @param {Runner} runner */
export const runnerName = (runner) => textOf(runner.columns[rivalColumns.name]);

/** @param {Runner} runner @param {RunnerNumber} what */
export const runnerNumber = (runner, what) => toNumber(runner.columns[rivalColumns[what]]);

/** @param {Runner} runner @param {string} name */
export function setRunnerName(runner, name) {
  runner.columns[rivalColumns.name] = bytesOf(cleanName(name));
}

/** @param {Runner} runner @param {RunnerNumber} what @param {number} value */
export function setRunnerNumber(runner, what, value) {
  runner.columns[rivalColumns[what]] = bytesOf(String(value));
}

/** @param {number} grade @param {number} adjust */
const baseSpeedOf = (grade, adjust) => (Math.imul(24, grade) + adjust) | 0;
/** @param {Runner} runner */
const runnerBaseSpeed = (runner) =>
  baseSpeedOf(runnerNumber(runner, "grade"), runnerNumber(runner, "adjust"));

/** @param {number} number the runner's place in the field, from 1 */
export function newRunner(number) {
  const runner = runnerFrom([]);
  setRunnerName(runner, "Runner " + number);
  setRunnerNumber(runner, "coat", (number - 1) % namedCoats);
  setRunnerNumber(runner, "silks", number - 1);
  setRunnerNumber(runner, "grade", 5);
  setRunnerNumber(runner, "adjust", 0);
  return runner;
}

/**
 * @param {Uint8Array | null} courseBytes null for a missing file
 * @param {Uint8Array | null} rivalBytes @returns {RaceData}
 */
export function readTables(courseBytes, rivalBytes) {
  // The records the race does not read are kept whole, whatever the line ends.
  const records = courseBytes ? splitRecords(courseBytes, true) : [];
  while (records.length <= courseRecord) {
    records.push(bytesOf(records.length === courseRecord ? defaultCourse : "(no course),"));
  }
  const named = courseBytes ? splitNamedRecords(courseBytes) : [];
  const course = named[courseRecord] || splitColumns(records[courseRecord]);
  while (course.length < courseColumnCount) {
    course.push(new Uint8Array(0));
  }
  const rivals = rivalBytes ? splitNamedRecords(rivalBytes) : [];
  return {
    records,
    course,
    runners: rivals.slice(0, maxRunners).map(runnerFrom),
    leftOut: Math.max(0, rivals.length - maxRunners),
  };
}

/** @param {RaceData} data */
export const courseName = (data) => textOf(data.course[courseColumns.name]);

/** @param {RaceData} data @param {CourseNumber} what */
export function courseNumber(data, what) {
  const column = data.course[courseColumns[what]];
  return what === "direction" || what === "style" ? toFlag(column) : toNumber(column);
}

/** @param {RaceData} data @param {string} name */
export function setCourseName(data, name) {
  data.course[courseColumns.name] = bytesOf(cleanName(name));
}

/** @param {RaceData} data @param {CourseNumber} what @param {number} value */
export function setCourseNumber(data, what, value) {
  data.course[courseColumns[what]] = bytesOf(String(value));
}

/** @param {Uint8Array[]} parts */
function concat(parts) {
  const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

const commaBytes = bytesOf(",");
const recordEnd = bytesOf(";\r\n");

/** @param {Uint8Array[]} columns */
const recordOf = (columns) => concat(columns.flatMap((column) => [column, commaBytes]));

/** @param {RaceData} data */
export function writeTables(data) {
  const courseParts = data.records.map((record, index) =>
    index === courseRecord ? recordOf(data.course) : record);
  return {
    course: concat(courseParts.flatMap((record) => [record, recordEnd])),
    rivals: concat(data.runners.flatMap((runner) => [recordOf(runner.columns), recordEnd])),
  };
}

/** @param {RaceData} a @param {RaceData} b */
export function sameTables(a, b) {
  const same = (/** @type {Uint8Array} */ x, /** @type {Uint8Array} */ y) =>
    x.length === y.length && x.every((byte, i) => byte === y[i]);
  const first = writeTables(a);
  const second = writeTables(b);
  return same(first.course, second.course) && same(first.rivals, second.rivals);
}

/** @param {RaceData} data @returns {RaceData} */
export function copyData(data) {
  return {
    records: data.records.slice(),
    course: data.course.slice(),
    runners: data.runners.map((runner) => ({ columns: runner.columns.slice() })),
    leftOut: data.leftOut,
  };
}

// The view side and the screen direction, as the view works them out.
/** @param {RaceData} data */
export function courseView(data) {
  const oddSide = courseNumber(data, "section") % 2 !== 0;
  const direction = courseNumber(data, "direction");
  return { oddSide, rightward: oddSide ? direction === 1 : direction === 0 };
}

// A horse covers about 5 × its base speed before it stops; the camera locks
// once the leader is 400 units out, and a runner 640 units (5 × 128) behind
// is off the screen. Above 500 a horse tires from its first stride, slowing
// by 1 a step, so it covers about base² / 100; from 600 on it still runs
// when the race ends.
export const tiresAtOnce = 500;
export const runsPastEnd = 600;
/** @param {number} speed */
export const coverage = (speed) =>
  speed <= 0 ? 0 : speed <= tiresAtOnce ? 5 * speed : Math.round((speed * speed) / 100);
export const cameraThreshold = 80;
export const spreadLimit = 128;

/** The advice on a field's base speeds. @param {number[]} speeds */
export function adviseSpeeds(speeds) {
  if (speeds.length === 0) {
    return { speeds, best: 0, worst: 0, cameraStill: false, dropsOff: false };
  }
  const best = Math.max(...speeds);
  const worst = Math.min(...speeds);
  return {
    speeds,
    best,
    worst,
    cameraStill: best <= cameraThreshold,
    dropsOff: best - worst >= spreadLimit,
  };
}

/** @param {Runner[]} runners */
export const advise = (runners) => adviseSpeeds(runners.map(runnerBaseSpeed));
