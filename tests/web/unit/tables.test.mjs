// The data tables as the page reads and writes them: what the race does not
// read comes back byte for byte, and awkward files read as the program
// reads them.
import assert from "node:assert/strict";
import fs from "node:fs";
import { test } from "node:test";
import { wordsIn } from "../support/words.mjs";
import {
  advise, coatName, coatWords, courseName, courseNumber, newRunner, readTables, runnerName, runnerNumber,
  sameTables, setCourseNumber, setRunnerName, setRunnerNumber, toNumber, writeTables,
} from "../../../src/page/tables.js";

const deta = new URL("../../../deta/", import.meta.url);
const shippedCourse = fs.readFileSync(new URL("courseDeta.txt", deta));
const shippedRivals = fs.readFileSync(new URL("rival.txt", deta));
const bytes = (text) => new TextEncoder().encode(text);
const text = (data) => new TextDecoder().decode(data);

test("the shipped files are written back byte for byte", () => {
  const files = writeTables(readTables(shippedCourse, shippedRivals));
  assert.deepEqual(Buffer.from(files.course), shippedCourse);
  assert.deepEqual(Buffer.from(files.rivals), shippedRivals);
});

test("an edit changes only the column edited", () => {
  const data = readTables(shippedCourse, shippedRivals);
  setCourseNumber(data, "start", 1234);
  setRunnerNumber(data.runners[2], "grade", 9);
  setRunnerName(data.runners[2], "New, name;\nhere");
  const again = readTables(...Object.values(writeTables(data)));
  assert.equal(courseNumber(again, "start"), 1234);
  assert.equal(runnerNumber(again.runners[2], "grade"), 9);
  assert.equal(runnerName(again.runners[2]), "New namehere");
  assert.equal(again.runners.length, data.runners.length);
  assert.equal(again.records.length, data.records.length);
  assert.ok(!sameTables(again, readTables(shippedCourse, shippedRivals)));
  assert.ok(sameTables(again, data));
});

test("files written with LF or CR line ends read the same names and numbers", () => {
  const shipped = readTables(shippedCourse, shippedRivals);
  for (const end of ["\n", "\r"]) {
    const rewritten = (file) => bytes(text(file).replaceAll("\r\n", end));
    const data = readTables(rewritten(shippedCourse), rewritten(shippedRivals));
    assert.deepEqual(data.runners.map(runnerName), shipped.runners.map(runnerName));
    assert.equal(runnerName(data.runners[1]), "Silver Wake");
    assert.equal(courseName(data), courseName(shipped));
    // Written back with CR LF, they are the shipped files byte for byte.
    const files = writeTables(data);
    assert.deepEqual(Buffer.from(files.course), shippedCourse);
    assert.deepEqual(Buffer.from(files.rivals), shippedRivals);
  }
  // A name is read whole even where the race's reading loses a column.
  const shifted = readTables(null, bytes("A,,,,1,2,,3,,,,4,;\n,,,,,5,6,,7,,,,8,;\n"));
  assert.deepEqual(shifted.runners.map(runnerName), ["A", ""]);
  assert.equal(runnerNumber(shifted.runners[1], "coat"), 5);
});

test("numbers read as atoi reads them", () => {
  for (const [column, value] of [["42", 42], ["  -17x", -17], ["+8", 8], ["", 0], ["abc", 0],
    ["\t\n 5", 5], ["2147483648", -2147483648], ["--3", 0]]) {
    assert.equal(toNumber(bytes(column)), value, JSON.stringify(column));
  }
  assert.equal(toNumber(undefined), 0);
});

test("awkward files read as the program reads them", () => {
  // Missing files: a course record 5 of its own and no runners.
  const empty = readTables(null, null);
  assert.equal(empty.records.length, 6);
  assert.equal(courseName(empty), "Your course");
  assert.deepEqual(empty.runners, []);
  // A record's ';' skips the two bytes after it, whatever they are; a zero
  // byte ends the text; what follows a record's last ',' is no column.
  const rivals = readTables(null, bytes("A,,,,1,2,,3,,,,4,;XYB,,,,5,6,,7,,,,8,tail;\r\n\0C,;\r\n"));
  assert.deepEqual(rivals.runners.map(runnerName), ["A", "B"]);
  assert.deepEqual(["coat", "silks", "grade", "adjust"].map((what) =>
    runnerNumber(rivals.runners[1], what)), [5, 6, 7, 8]);
  assert.equal(rivals.runners[1].columns.length, 12);
  // Past eighteen runners, the rest are left out and counted.
  const many = readTables(null, bytes(Array.from({ length: 20 }, (_, i) => `R${i},;\r\n`).join("")));
  assert.equal(many.runners.length, 18);
  assert.equal(many.leftOut, 2);
  assert.match(text(writeTables(many).rivals), /^R0,,,,,,,,,,,,;\r\n/);
});

test("the advice finds the best and the worst and what they mean", () => {
  const field = [newRunner(1), newRunner(2)];
  setRunnerNumber(field[0], "grade", 3);
  setRunnerNumber(field[1], "grade", 10);
  setRunnerNumber(field[1], "adjust", -4);
  const advice = advise(field);
  assert.deepEqual(advice.speeds, [72, 236]);
  assert.equal(advice.best, 236);
  assert.equal(advice.worst, 72);
  assert.equal(advice.cameraStill, false);
  assert.equal(advice.dropsOff, true);
  assert.deepEqual(advise([]), { speeds: [], best: 0, worst: 0, cameraStill: false, dropsOff: false });
});

test("a coat is named in the page's language, by its number past the named ones", async () => {
  const words = await wordsIn("en");
  const cases = [[0, "bay", "鹿毛"], [5, "palomino", "月毛"], [6, "coat 6", "毛色 6"],
    [-1, "coat -1", "毛色 -1"]];
  for (const [coat, english] of cases) {
    assert.equal(coatName(coat), english);
  }
  await words.useLanguage("ja");
  for (const [coat, , japanese] of cases) {
    assert.equal(coatName(coat), japanese);
    // As a value in other words, the name is worded when they are.
    assert.equal(words.word("editor.said.picked", { gate: "2", chosen: coatWords(coat) }),
      `2番：${japanese}。`);
  }
  await words.useLanguage("en");
});
