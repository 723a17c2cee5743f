// The race maker in the system's headless Chromium: it opens on the data now
// playing and downloads it unchanged; an edit downloads to files in the data
// files' format that both recorders play alike, and Run plays that race on the
// canvas frame for frame to its finishing order; its advice warns next to the
// values that cause it.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { browserSuite, canvasFrame, differingPixels } from "./support/browser.mjs";
import { dataCases } from "./support/data.mjs";
import { runDir } from "./support/env.mjs";
import { download, editRace, editedRaceDir, pageOrder, pickDataFiles, racePage, row, setValue,
  textOf, waitForState, waitForTick } from "./support/page.mjs";
import { gateOrTick, raceDir, recorderFrame, trace, traceOrder } from "./support/recorder.mjs";

const suite = browserSuite();

for (const [label, folder] of dataCases) {
  suite.test(`${label}: the editor opens on the files playing, and they download unchanged ` +
    "for the race", async (session) => {
    const deta = folder();
    const page = await racePage(session);
    await pickDataFiles(page, deta);
    await page.waitForFunction(() => document.body.dataset.state === "running" &&
      Number(document.getElementById("screen").dataset.tick || 0) < 50, { timeout: 10000 });
    const saved = await download(page);
    assert.notEqual(saved, null, "Download saves courseDeta.txt and rival.txt");
    assert.ok(trace(raceDir(deta)).equals(trace(raceDir(saved))),
      "the downloaded files play to another whole-race trace");
  });
}

// Every line of a written table ends in ",;" and CR LF, and the text has no
// other line end.
function inFilesFormat(bytes) {
  const text = bytes.toString("latin1");
  return text.length > 0 && text.endsWith(",;\r\n") &&
    text.split("\r\n").slice(0, -1).every((line) => line.endsWith(",;") &&
      !/[\r\n]/.test(line) && line.split(";").length === 2);
}

suite.test("the editor's explanations follow the course: odd section, direction 1, turf",
  async (session) => {
    const page = await racePage(session);
    await editRace(page);
    assert.match(await textOf(page, "#explain-direction"), /left to right/);
    assert.match(await textOf(page, "#explain-style"), /^Turf/);
    assert.match(await textOf(page, "#explain-section"), /^Odd/);
  });

suite.test("Download saves the edit as courseDeta.txt and rival.txt in the files' format, " +
  "the course's other records and the field's unread columns kept", async (session) => {
  const page = await racePage(session);
  await editRace(page);
  const folder = await download(page);
  assert.notEqual(folder, null, "Download saves courseDeta.txt and rival.txt");
  const course = fs.readFileSync(path.join(folder, "courseDeta.txt"));
  const rivals = fs.readFileSync(path.join(folder, "rival.txt"));
  assert.ok(inFilesFormat(course) && inFilesFormat(rivals), "the files are in the files' " +
    "format: CR LF, every column ended by ',', every record by ';'");

  const shippedCourse = fs.readFileSync(path.join(runDir, "deta", "courseDeta.txt"), "latin1")
    .split("\r\n");
  const courseLines = course.toString("latin1").split("\r\n");
  assert.equal(courseLines[5], "Test Meadow,6,1,0,3,1400,1200,520,34,18,;", "record 5 is the edit");
  assert.deepEqual(courseLines.filter((line, i) => i !== 5),
    shippedCourse.filter((line, i) => i !== 5), "every record but 5 is kept as it was");

  const rivalLines = rivals.toString("utf8").split("\r\n").slice(0, -1);
  const detail = rivalLines.join("\n  ");
  assert.equal(rivalLines.length, 18, detail);
  assert.equal(rivalLines[0],
    "Nimble Quick Fox,colt 4,Morning Bell,R. Ashdown,0,0,57,9,T. Marsh,4.2,2-1-3,6,;",
    "a name without ',' or ';', the unread columns kept");
  assert.equal(rivalLines[1].split(",")[4], "5", detail);
  assert.equal(rivalLines[2].split(",")[5], "99", detail);
  assert.match(rivalLines[5], /^Maple Rumour,/, detail);
  assert.match(rivalLines[17], /^Runner 18,/, detail);
});

suite.test("the Linux recorder plays the downloaded files to the node recorder's whole-race " +
  "trace", async (session) => {
  const page = await racePage(session);
  await editRace(page);
  const dir = await editedRaceDir(page);
  assert.ok(trace(dir, "node").equals(trace(dir, "linux")), "the traces differ");
});

suite.test("after an edit Run plays the downloaded files' race on the canvas frame for frame " +
  "to the recorder's frame 700, and the result shows the trace's order, ties sharing a place",
async (session) => {
  const page = await racePage(session);
  await editRace(page);
  const dir = await editedRaceDir(page);
  await page.click("#run");
  await waitForState(page, "running", 10000);
  for (const wanted of [5, 300]) {
    await waitForTick(page, wanted);
    const shown = await canvasFrame(page);
    assert.equal(differingPixels(shown.rgb, recorderFrame(gateOrTick(shown.tick), dir)), 0,
      `pixels differ from the recorder's frame at tick ${shown.tick}`);
  }
  await waitForState(page, "ended", 60000);
  const last = await canvasFrame(page);
  assert.equal(last.tick, 700);
  assert.equal(differingPixels(last.rgb, recorderFrame(700, dir)), 0,
    "pixels differ from the recorder's frame 700");

  assert.ok(await page.$eval("#result", (r) => !r.hidden), "the finishing order shows");
  const order = await pageOrder(page);
  assert.deepEqual(order, traceOrder(trace(dir)), "the finishing order is the trace's at tick 700");
  const tied = order.filter(([, gate]) => gate === 4 || gate === 5);
  assert.ok(tied.length === 2 && tied[0][0] === tied[1][0] && tied[0][2] === tied[1][2],
    `runners that covered the same distance share a place: ${JSON.stringify(tied)}`);
  assert.ok(await page.$eval("#result tbody", (body) => {
    const first = body.querySelector('tr[data-gate="1"]');
    return first.querySelector(".name").textContent === "Nimble Quick Fox" &&
      first.querySelector(".bracket").textContent.trim() === "1" &&
      first.querySelectorAll("img.swatch").length === 3;
  }), "the result shows each runner's name, bracket, coat and silks");
});

// ---- The advice ------------------------------------------------------------

const advice = (page) => page.$$eval("#advice-list li.warning", (items) =>
  items.map((item) => item.textContent));

// Gives gate 1 [grade, adjustment] `first` and every other gate `others`;
// returns the gates.
async function setSpeeds(page, first, others) {
  const count = await page.$$eval("#field tbody tr", (rows) => rows.length);
  const gates = Array.from({ length: count }, (_, i) => i + 1);
  for (const gate of gates) {
    const [grade, adjust] = gate === 1 ? first : others;
    await setValue(page, `${row(gate)} input.grade`, grade);
    await setValue(page, `${row(gate)} input.adjust`, adjust);
  }
  return gates;
}

suite.test("the shipped field draws no warning, also when taken back after a warned edit",
  async (session) => {
    const page = await racePage(session);
    assert.deepEqual(await advice(page), []);
    await setSpeeds(page, [3, 8], [2, 0]);
    assert.notDeepEqual(await advice(page), [], "the edit is warned");
    await page.click("#shipped");
    assert.deepEqual(await advice(page), [], "Back to the shipped race");
    assert.equal(await textOf(page, `${row(1)} .warnings`), "");
  });

// [what, [grade, adjustment] of gate 1, [grade, adjustment] of the others, a
//  word of the advice (null: no warning), the gates warned]
const warnings = [
  ["a best base speed of 80", [3, 8], [2, 0], "camera", [1]],
  ["a best base speed of 77", [3, 5], [2, 0], "camera", [1]],
  ["a spread of 128", [10, 0], [4, 16], "drops off", "all"],
  ["a best base speed of 81", [3, 9], [2, 0], null, []],
  ["a spread of 127", [10, 0], [4, 17], null, []],
  // Above 500 a horse tires at once; from 600 it still runs at the end.
  ["base speeds of 600 and 501", [25, 0], [20, 21], null, "all"],
];
for (const [what, first, others, word, warned] of warnings) {
  suite.test(`${what}: ${word === null ? "no warning in the advice" : "a plain warning in the " +
    "advice"}${warned.length === 0 ? ", and none beside the runners" : ", and one beside each " +
    "runner that causes it"}`, async (session) => {
    const page = await racePage(session);
    const gates = await setSpeeds(page, first, others);
    const items = await advice(page);
    if (word === null) {
      assert.deepEqual(items, [], "no warning in the advice");
    } else {
      assert.ok(items.some((text) => text.includes(word)), `advice ${JSON.stringify(items)}`);
    }
    const marked = [];
    for (const gate of gates) {
      if ((await textOf(page, `${row(gate)} .warnings`)).length > 0) {
        marked.push(gate);
      }
    }
    assert.deepEqual(marked, warned === "all" ? gates : warned, "the runners warned");
  });
}

suite.test("a warned field still runs", async (session) => {
  const page = await racePage(session);
  await setSpeeds(page, ...warnings[0].slice(1, 3));
  assert.ok((await advice(page)).length > 0, "the field is warned");
  await page.click("#run");
  await waitForState(page, "running", 10000);
  assert.match(await textOf(page, "#editor-status"), /running/);
});

// ---- Its words in another language -----------------------------------------

// What the editor says: its explanations, options, status, invalid note,
// advice and the first row's warnings and labels.
const editorWords = (page) => page.$eval("#editor", (editor) => [
  ...["#explain-direction", "#explain-style", "#explain-section", "#explain-start",
    "#course-direction", "#course-section-error", "#editor-status", "#advice-list",
    "#field tbody tr:first-child .warnings"].map((selector) =>
    editor.querySelector(selector).textContent),
  ...[...editor.querySelectorAll("#field tbody tr:first-child [aria-label]")].map((control) =>
    control.getAttribute("aria-label")),
]);

suite.test("the editor's words follow a change of language without a reload, and come back " +
  "as they were", async (session) => {
  const page = await racePage(session);
  await setSpeeds(page, ...warnings[0].slice(1, 3));
  await setValue(page, `${row(1)} input.name`, "");
  await setValue(page, "#course-section", "");
  await page.click(`${row(3)} button.remove`);
  const english = await editorWords(page);
  assert.ok(english.some((text) => text.includes("(no name)")), JSON.stringify(english));
  for (const [code, letters] of [["ja", /[\u3040-\u30ff\u4e00-\u9fff]/], ["fr", /[éèàçù’°\u202f]/]]) {
    await setValue(page, "#language", code);
    await page.waitForFunction((code) => document.documentElement.lang === code, {}, code);
    const worded = await editorWords(page);
    worded.forEach((text, i) => assert.ok(text !== english[i] && letters.test(text),
      `${code}: ${JSON.stringify(text)} for ${JSON.stringify(english[i])}`));
  }
  await setValue(page, "#language", "en");
  await page.waitForFunction(() => document.documentElement.lang === "en");
  assert.deepEqual(await editorWords(page), english);
});
