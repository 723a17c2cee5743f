// The race's calls on the page, in the system's headless Chromium: every call
// of the recorder's --captions file shows on the caption layer and joins the
// polite log at its tick, and not a tick before, as plain text whatever the
// names hold, while every frame stays the recorder's; the caption can be
// hidden and the choice is kept; a page that joins a race under way logs
// only the call still up; the calls are spoken, where the browser has a
// voice and the visitor asks. Each page's clock is set by the test, so the
// race moves only when the test moves it.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { browserSuite, canvasFrame, differingPixels } from "./support/browser.mjs";
import { runDir, tempDir } from "./support/env.mjs";
import { moveClocks, openAt, pickDataFiles, shownTick } from "./support/page.mjs";
import { gateOrTick, raceDir, recorderCaptions, recorderFrame,
  vttCalls } from "./support/recorder.mjs";

const suite = browserSuite();

const tickMs = 30;
const start = Date.UTC(2026, 11, 24, 17, 0, 0);
const link = `index.html#at=${new Date(start).toISOString()}`;
// The clock at tick `tick` of a race that started at `from`.
const at = (from, tick) => from + tick * tickMs + 5;

let shippedCalls = null;
const shipped = () => (shippedCalls ??= vttCalls(recorderCaptions(runDir)));

// What the page shows of the calls: the log's entries ({ tick, text, markup }:
// whether an entry holds anything but text) and the caption (null when hidden;
// the call's box on it holds text alone).
const shown = (page) => page.evaluate(() => {
  const caption = document.getElementById("caption");
  return {
    log: [...document.getElementById("calls").children].map((entry) => ({
      tick: Number(entry.dataset.tick), text: entry.textContent,
      markup: entry.children.length > 0 })),
    caption: caption.hidden ? null : caption.textContent,
    captionMarkup: caption.childElementCount > 1 || caption.querySelector(":scope > * *") !== null,
  };
});

// Moves the clock of a race that started at `from` through `calls`: a tick
// before each call the log holds only the calls before it and the caption the
// call before (or none once it is down); at its tick the call is the log's
// newest entry and on the caption. With `frames`, the canvas then equals the
// recorder's frame of that tick, caption and all.
async function followCalls(page, from, calls, frames = false) {
  for (const [k, call] of calls.entries()) {
    const before = calls[k - 1];
    if (call.tick > 1) {
      await moveClocks([page], at(from, call.tick - 1), call.tick - 1);
      const early = await shown(page);
      assert.equal(early.log.length, k, `a tick before call ${k}: ${JSON.stringify(early)}`);
      assert.equal(early.caption, before.tick + before.ticks > call.tick - 1 ? before.text : null,
        `the caption a tick before call ${k}`);
    }
    await moveClocks([page], at(from, call.tick), call.tick);
    const now = await shown(page);
    const what = `at tick ${call.tick}: ${JSON.stringify(now)}`;
    assert.deepEqual(now.log.slice(0, k + 1).map(({ tick, text }) => ({ tick, text })),
      calls.slice(0, k + 1).map(({ tick, text }) => ({ tick, text })), what);
    assert.equal(now.caption, call.text, what);
    assert.ok(!now.captionMarkup && now.log.every((entry) => !entry.markup),
      `plain text only: ${what}`);
    if (frames) {
      const frame = await canvasFrame(page);
      assert.equal(frame.tick, call.tick);
      assert.equal(differingPixels(frame.rgb, recorderFrame(gateOrTick(call.tick))), 0,
        `with the caption up the canvas at tick ${call.tick} is the recorder's frame`);
    }
  }
  // The last call goes down when its time is up.
  const last = calls[calls.length - 1];
  await moveClocks([page], at(from, last.tick + last.ticks - 1), last.tick + last.ticks - 1);
  assert.equal((await shown(page)).caption, last.text);
  await moveClocks([page], at(from, last.tick + last.ticks), last.tick + last.ticks);
  assert.equal((await shown(page)).caption, null, "the last call goes down after its ticks");
}

suite.test("the shipped race: each of the recorder's calls shows on the caption and joins the " +
  "log at its tick, not before, and the frames stay the recorder's", async (session) => {
  const page = await openAt(session, start - 1000, link);
  await followCalls(page, start, shipped(), true);
});

// The shipped data files with every runner named with markup, quotes, emoji
// and other scripts; the race is the same race (it never reads the names).
// The three the calls name most (gates 6, 12 and 3) get the worst of them.
function markupField() {
  const folder = tempDir("markup");
  const names = { 6: 'Tom & "Jerry" <b>', 12: "🐎 Ünïcode ☆", 3: "<i>'Quo\"te'</i> &amp;" };
  const others = ["<script>x()</script>", "ظبي السباق", "競走馬 👑", "A&B <br>"];
  const rivals = fs.readFileSync(path.join(runDir, "deta", "rival.txt"), "utf8").split(";\r\n")
    .map((record, i) => (i < 18 ? (names[i + 1] || `${others[i % others.length]} ${i + 1}`) +
      record.slice(record.indexOf(",")) : record));
  fs.writeFileSync(path.join(folder, "rival.txt"), rivals.join(";\r\n"));
  fs.copyFileSync(path.join(runDir, "deta", "courseDeta.txt"),
    path.join(folder, "courseDeta.txt"));
  return folder;
}

suite.test("a field named with markup, quotes, emoji and other scripts: the caption and the log " +
  "hold the recorder's calls as plain text at their ticks", async (session) => {
  const deta = markupField();
  const calls = vttCalls(recorderCaptions(raceDir(deta, "markup-race")));
  assert.ok(calls.some((call) => ["<", "&", '"', "🐎"].every((c) => call.text.includes(c))),
    `the calls name runners with markup and emoji: ${JSON.stringify(calls)}`);
  // The clock stands still from the start, so the race of the files starts at it.
  const page = await session.page({ clock: start });
  await page.goto(`${session.origin}/index.html`);
  await page.waitForFunction(() => document.getElementById("calls").childElementCount === 1);
  await page.$eval("#calls p", (entry) => entry.classList.add("before"));
  await pickDataFiles(page, deta);
  await page.waitForFunction(() => document.querySelector("#calls p:not(.before)") !== null);
  await followCalls(page, start, calls);
});

// A page of the race day whose browser prefers `languages` (navigator.languages).
async function pageIn(session, languages, profile = null) {
  const page = await session.page({ clock: start - 1000, profile });
  await page.evaluateOnNewDocument((preferred) => {
    Object.defineProperty(navigator, "languages", { get: () => preferred });
  }, languages);
  await page.goto(`${session.origin}/${link}`);
  await page.waitForFunction(() => document.body.dataset.state === "running", { polling: 50 });
  return page;
}

// Picks the page's language in its list, and waits for the page to be in it.
async function pickLanguage(page, code) {
  await page.select("#language", code);
  await page.waitForFunction((wanted) => document.documentElement.lang === wanted, {}, code);
}

const callsLang = (page) => page.$eval("#calls", (log) =>
  [log.lang, document.getElementById("caption").lang, document.getElementById("language").value]);

for (const [lang, languages] of [["ja", ["ja-JP", "en-US"]], ["fr", ["de-DE", "fr-CA"]]]) {
  suite.test(`a browser that prefers ${languages.join(", ")} gets the calls in ${lang}, the recorder's ` +
    `--lang ${lang} calls at their ticks, the caption and the log marked ${lang}`, async (session) => {
    const page = await pageIn(session, languages);
    assert.deepEqual(await callsLang(page), [lang, lang, lang]);
    await followCalls(page, start, vttCalls(recorderCaptions(runDir, lang)));
  });
}

suite.test("the language picked mid-race words the call up and every call after in it, the " +
  "race running on; the choice is kept for the next visit", async (session) => {
  const english = shipped();
  const french = vttCalls(recorderCaptions(runDir, "fr"));
  const page = await pageIn(session, ["en-GB"]);
  const k = Math.floor(english.length / 2);
  await moveClocks([page], at(start, english[k].tick), english[k].tick);
  assert.equal((await shown(page)).caption, english[k].text);
  await pickLanguage(page, "fr");
  const now = await shown(page);
  assert.equal(now.caption, french[k].text, "the call up is said again in French");
  assert.equal(now.log.at(-1).text, english[k].text, "the log keeps what was said");
  assert.deepEqual(await callsLang(page), ["fr", "fr", "fr"]);
  const next = french[k + 1];
  await moveClocks([page], at(start, next.tick), next.tick);
  assert.equal((await shown(page)).caption, next.text);
  assert.equal((await shownTick(page)), next.tick, "the race runs on");
  const again = await pageIn(session, ["en-GB"]);
  assert.deepEqual(await callsLang(again), ["fr", "fr", "fr"], "kept for the next visit");
});

suite.test("with captions off the caption stays hidden while the log goes on; the choice is " +
  "kept for the next visit", async (session) => {
  const page = await openAt(session, start - 1000, link);
  const gateCall = shipped()[0].text;
  assert.equal(await page.$eval("#captions", (b) => b.getAttribute("aria-pressed")), "true");
  assert.equal((await shown(page)).caption, gateCall);
  await page.click("#captions");
  assert.equal(await page.$eval("#captions", (b) => b.getAttribute("aria-pressed")), "false");
  await moveClocks([page], at(start, 101), 101);
  const off = await shown(page);
  assert.equal(off.caption, null);
  assert.deepEqual(off.log.map((entry) => entry.tick), [1, 101]);
  const again = await openAt(session, start - 1000, link);
  assert.equal(await again.$eval("#captions", (b) => b.getAttribute("aria-pressed")), "false",
    "the choice is kept");
  assert.equal((await shown(again)).caption, null);
  await again.click("#captions");
  assert.equal((await shown(again)).caption, gateCall);
});

suite.test("a page that joins the race under way logs only the call still up, and after a " +
  "jump only the newest call if it is still up", async (session) => {
  const calls = shipped();
  const page = await openAt(session, at(start, 400), link);
  assert.equal(await shownTick(page), 400);
  const upAt = (tick) => calls.filter((call) => call.tick <= tick).pop();
  assert.deepEqual((await shown(page)).log.map((entry) => entry.tick), [upAt(400).tick]);
  // A tab hidden from tick 400 to 560 (the calls of 436 and 503 made unseen;
  // that of 503 still up) and then from 560 to 650 (no call made, and the
  // one of 503 down at 603).
  await moveClocks([page], at(start, 560), 560);
  const back = await shown(page);
  assert.deepEqual(back.log.map((entry) => entry.tick), [upAt(400).tick, 503]);
  assert.equal(back.caption, calls.find((call) => call.tick === 503).text);
  await moveClocks([page], at(start, 650), 650);
  assert.deepEqual(await shown(page), { ...back, caption: null });
});

// A speechSynthesis of the test's own, in place of the browser's: its voices
// come only when the test calls window.testSpeech.addVoices(), and it notes
// what it is asked to say and every cancel.
function fakeSpeech(voices) {
  const spoken = [];
  let now = [];
  const speech = new EventTarget();
  speech.getVoices = () => now;
  speech.speak = (utterance) => spoken.push({ text: utterance.text,
    voice: utterance.voice && utterance.voice.name, lang: utterance.lang });
  speech.cancel = () => spoken.push("cancel");
  Object.defineProperty(window, "speechSynthesis", { value: speech, configurable: true });
  window.SpeechSynthesisUtterance = class {
    constructor(text) {
      this.text = text;
    }
  };
  window.testSpeech = {
    spoken,
    addVoices() {
      now = voices;
      speech.dispatchEvent(new Event("voiceschanged"));
    },
  };
}

async function speechPage(session, voices) {
  const page = await session.page({ clock: start - 1000 });
  await page.evaluateOnNewDocument(fakeSpeech, voices);
  await page.goto(`${session.origin}/${link}`);
  await page.waitForFunction(() => document.body.dataset.state === "running");
  return page;
}

const speakBox = (page) => page.evaluate(() => ({
  disabled: document.getElementById("speak").disabled,
  checked: document.getElementById("speak").checked,
  note: document.getElementById("speak-note").checkVisibility({ visibilityProperty: true }) ?
    document.getElementById("speak-note").textContent : "",
  spoken: window.testSpeech.spoken,
}));
const noVoice = "No voice for this language in this browser.";

suite.test("Speak the calls: off at first, enabled once voices come; ticked, it says each call " +
  "as it is logged, in an English voice; unticked, it stops", async (session) => {
  const page = await speechPage(session, [
    { name: "Deutsch", lang: "de-DE", default: true, voiceURI: "de", localService: true },
    { name: "English (test)", lang: "en-GB", default: false, voiceURI: "en", localService: true },
  ]);
  assert.deepEqual(await speakBox(page), { disabled: true, checked: false, note: noVoice,
    spoken: [] }, "before any voice has come");
  await page.evaluate(() => window.testSpeech.addVoices());
  assert.deepEqual(await speakBox(page), { disabled: false, checked: false, note: "", spoken: [] });
  await moveClocks([page], at(start, 101), 101);
  assert.deepEqual((await speakBox(page)).spoken, [], "nothing is said while the box is off");
  await page.click("#speak");
  const calls = shipped();
  await moveClocks([page], at(start, 168), 168);
  assert.deepEqual((await speakBox(page)).spoken, ["cancel",
    { text: calls[2].text, voice: "English (test)", lang: "en-GB" }]);
  await page.click("#speak");
  await moveClocks([page], at(start, 235), 235);
  assert.deepEqual((await speakBox(page)).spoken.slice(2), ["cancel"],
    "unticked: what is being said stops, and nothing more is said");
});

suite.test("Speak the calls: where the browser has no voice of the calls' language, the box " +
  "is disabled and says so; a language it has a voice for speaks in that voice", async (session) => {
    const page = await speechPage(session, [
      { name: "日本語 (test)", lang: "ja-JP", default: false, voiceURI: "ja", localService: true },
    ]);
    await page.evaluate(() => window.testSpeech.addVoices());
    await moveClocks([page], at(start, 101), 101);
    assert.deepEqual(await speakBox(page), { disabled: true, checked: false, note: noVoice,
      spoken: [] });
    await pickLanguage(page, "ja");
    assert.equal((await speakBox(page)).disabled, false, "a Japanese voice for Japanese calls");
    await page.click("#speak");
    const calls = vttCalls(recorderCaptions(runDir, "ja"));
    await moveClocks([page], at(start, 168), 168);
    assert.deepEqual((await speakBox(page)).spoken.at(-1),
      { text: calls[2].text, voice: "日本語 (test)", lang: "ja-JP" });
    await pickLanguage(page, "fr");
    // The page is in French now, and says so in French.
    assert.deepEqual(await speakBox(page), { disabled: true, checked: false,
      note: "Ce navigateur n’a pas de voix pour cette langue.",
      spoken: (await speakBox(page)).spoken });
    const name = await page.evaluate(() => document.getElementById("speak").labels[0]
      .textContent.replace(/\s+/g, " ").trim());
    assert.equal(name, "Commentaires à voix haute");
  });
