// The page's words in a pseudo-language, in Chromium: every English entry
// with its letters accented, its vowels doubled (about 40% longer) and
// ⟦brackets⟧ round it, served in place of the English words. A text still
// written into a script or the HTML shows up as plain English; a layout that
// breaks with longer words shows as a cut-off or overlapping control, or as
// a page that scrolls sideways. Checked at 320 and 1366 px wide, while the
// race runs and once it has ended. Also: a change of language words the
// page again without a reload while the race runs on, and <html lang> and
// the calls' caption and log follow it; Japanese and French fit a phone.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { browserSuite } from "./support/browser.mjs";
import { runDir, sourceDir, tempDir } from "./support/env.mjs";
import { setValue, shownTick, state, waitForState, waitForTick } from "./support/page.mjs";
import { firstWords, secondWords } from "../../src/page/night/names.js";

const accents = Object.fromEntries([..."aeiouycnsrtlzdgkhwABCDEFGHIJKLMNOPRSTUWYZ"].map((letter,
  i) => [letter, [..."áéíóúýçñšŕţļžđğķĥŵÅƁĆĐÉƑĜĤÍĴĶĹṀŃÓƤŔŠŤÚŴÝŽ"][i]]));
const pseudoText = (text) => "⟦" + text.split(/(\{\w+\})/).map((part, i) => (i % 2 === 1 ? part :
  part.replace(/[A-Za-z]/g, (letter) => {
    const accented = accents[letter] || letter;
    return /[aeiouAEIOU]/.test(letter) ? accented + accented : accented;
  }))).join("") + "⟧";

// A run directory whose English words are the pseudo-language's: the run
// directory's files linked, the words' folder a copy with en.js replaced.
async function pseudoRunDir() {
  const english = (await import(path.join(sourceDir, "src/page/words/en.js"))).default;
  const pseudo = Object.fromEntries(Object.entries(english).map(([key, entry]) =>
    [key, typeof entry === "string" ? pseudoText(entry) : Object.fromEntries(Object.entries(entry)
      .map(([form, text]) => [form, typeof text === "string" ? pseudoText(text) : text]))]));
  const dir = tempDir();
  for (const name of fs.readdirSync(runDir)) {
    if (name !== "words") {
      fs.symlinkSync(path.join(runDir, name), path.join(dir, name));
    }
  }
  fs.cpSync(path.join(runDir, "words"), path.join(dir, "words"), { recursive: true });
  fs.writeFileSync(path.join(dir, "words", "en.js"), `export default ${JSON.stringify(pseudo)};`);
  return dir;
}

const suite = browserSuite({ root: await pseudoRunDir() });
// The first column of each record of a data file: the runners' names, the
// courses' names.
const namesIn = (file) => fs.readFileSync(path.join(runDir, "deta", file), "latin1")
  .split(";").map((record) => record.trim().split(",")[0]).filter((name) => name !== "");
const names = [...namesIn("rival.txt"), ...namesIn("courseDeta.txt")];

// What the page shows that is plain English: each visible text (and
// aria-label, title and placeholder) outside the pseudo-language's brackets,
// without the runners' names and the system's own, that still has a word
// of Latin letters. The calls come from the program in their own language
// and are left out, as is what is marked lang="en" on purpose.
const plainEnglish = (page, allowed) => page.evaluate((allowed) => {
  const found = [];
  const plain = (text) => {
    let rest = text.replace(/⟦[^⟦⟧]*⟧/g, " ");
    for (const name of allowed) {
      rest = rest.split(name).join(" ");
    }
    return /[A-Za-z]{2,}/.test(rest);
  };
  const skipped = (node) => node.closest("#caption, #calls, #language, script, style, body [lang=en]");
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    const parent = node.parentElement;
    if (parent && !skipped(parent) && parent.checkVisibility({ visibilityProperty: true }) &&
        plain(node.textContent)) {
      found.push(node.textContent.trim());
    }
  }
  for (const element of document.querySelectorAll("[aria-label], [title], [placeholder]")) {
    if (skipped(element) || !element.checkVisibility({ visibilityProperty: true })) {
      continue;
    }
    for (const name of ["aria-label", "title", "placeholder"]) {
      const text = element.getAttribute(name);
      if (text !== null && plain(text)) {
        found.push(`${element.id || element.tagName} ${name}: ${text}`);
      }
    }
  }
  return found;
}, allowed);

// What breaks the layout: a page wider than the window, a control whose
// text is cut off, and controls that overlap.
const brokenLayout = (page) => page.evaluate(() => {
  const found = [];
  if (document.documentElement.scrollWidth > window.innerWidth) {
    found.push(`the page is ${document.documentElement.scrollWidth} px wide`);
  }
  const controls = [...document.querySelectorAll("button, select, input, a, label, legend, h1, h2, h3, th")]
    .filter((element) => element.checkVisibility({ visibilityProperty: true }) &&
      !element.closest("#language"));
  const scrolls = (element) => element.closest(".table-box");
  for (const element of controls) {
    const box = element.getBoundingClientRect();
    const name = `${element.tagName} ${element.id || element.textContent.trim().slice(0, 30)}`;
    if (!element.matches("input") && element.scrollWidth > element.clientWidth + 1 &&
        getComputedStyle(element).overflowX !== "visible") {
      found.push(`${name} is cut off`);
    }
    if (!scrolls(element) && (box.left < -1 || box.right > window.innerWidth + 1)) {
      found.push(`${name} reaches past the window (${box.left}..${box.right})`);
    }
  }
  const leaves = controls.filter((element) => element.matches("button, select, input, a") &&
    !element.closest(".table-box"));
  for (let i = 0; i < leaves.length; ++i) {
    for (let j = i + 1; j < leaves.length; ++j) {
      const [a, b] = [leaves[i].getBoundingClientRect(), leaves[j].getBoundingClientRect()];
      const overlap = Math.min(a.right, b.right) - Math.max(a.left, b.left) > 1 &&
        Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 1;
      if (overlap && !leaves[i].contains(leaves[j]) && !leaves[j].contains(leaves[i])) {
        found.push(`${leaves[i].id || leaves[i].outerHTML.slice(0, 80)} ${JSON.stringify(a)} overlaps ${leaves[j].id || leaves[j].tagName} ${JSON.stringify(b)}`);
      }
    }
  }
  return found;
});

const allowed = [...names, "GALLOP", "gallop", "courseDeta.txt", "rival.txt", "course.bmp",
  "horse.bmp", "uniform.bmp", "gate.bmp", ".txt", ".bmp", ".vtt", ".ics", "MIT"];

for (const width of [320, 1366]) {
  suite.test(`at ${width} px the pseudo-language leaves no English in view and breaks no layout`,
    async (session) => {
      const page = await session.page({ viewport: { width, height: 900 } });
      await page.goto(`${session.origin}/index.html`);
      await waitForState(page, "running");
      await page.waitForFunction(() => document.documentElement.lang === "en");
      assert.deepEqual(await plainEnglish(page, allowed), [], "while the race runs");
      assert.deepEqual(await brokenLayout(page), [], "while the race runs");
      await page.click("#stop");
      await waitForState(page, "ended");
      await page.click("#share");
      assert.deepEqual(await plainEnglish(page, allowed), [], "once the race has ended");
      assert.deepEqual(await brokenLayout(page), [], "once the race has ended");
    });
}

for (const width of [320, 1366]) {
  suite.test(`at ${width} px the race night's programme is all in the pseudo-language, and whole`,
    async (session) => {
      const page = await session.page({ viewport: { width, height: 900 } });
      await page.goto(`${session.origin}/night.html`);
      await page.waitForFunction(() => document.body.dataset.ready === "true", { timeout: 30000 });
      await setValue(page, "#night-race-count", "2");
      await page.click("#night-draw");
      await page.waitForFunction(() => document.querySelectorAll(".night-race").length === 2);
      // The drawn horses' names are made of the night's two word lists.
      const nightAllowed = [...allowed, ...firstWords, ...secondWords, "race-night.json"];
      assert.deepEqual(await plainEnglish(page, nightAllowed), []);
      assert.deepEqual(await brokenLayout(page), []);
    });
}

suite.test("in Japanese and in French the race page and the night's programme fit 320 px",
  async (session) => {
    for (const code of ["ja", "fr"]) {
      const page = await session.page({ viewport: { width: 320, height: 900 } });
      await page.evaluateOnNewDocument((chosen) => localStorage.setItem("gallop-language", chosen),
        code);
      await page.goto(`${session.origin}/index.html`);
      await waitForState(page, "running");
      await page.waitForFunction((wanted) => document.documentElement.lang === wanted, {}, code);
      assert.deepEqual(await brokenLayout(page), [], `${code}, the race page`);
      await page.goto(`${session.origin}/night.html`);
      await page.waitForFunction(() => document.body.dataset.ready === "true", { timeout: 30000 });
      await page.click("#night-draw");
      await page.waitForFunction(() => document.querySelectorAll(".night-race").length > 0);
      assert.deepEqual(await brokenLayout(page), [], `${code}, the night's programme`);
    }
  });

suite.test("a change of language words the page again at once, the race runs on, and the " +
  "page, the caption and the log carry its lang", async (session) => {
  const page = await session.page();
  await page.goto(`${session.origin}/index.html`);
  await waitForTick(page, 120);
  const before = await shownTick(page);
  await page.select("#language", "ja");
  await page.waitForFunction(() => document.documentElement.lang === "ja");
  const seen = await page.evaluate(() => ({
    run: document.getElementById("run").textContent,
    caption: document.getElementById("caption").lang,
    log: document.getElementById("calls").lang,
    kept: localStorage.getItem("gallop-language"),
  }));
  assert.match(seen.run, /[\u3040-\u30ff\u4e00-\u9fff]/, "Run is in Japanese");
  assert.deepEqual([seen.caption, seen.log, seen.kept], ["ja", "ja", "ja"]);
  assert.equal(await state(page), "running");
  await waitForTick(page, before + 30);
  await page.reload();
  await page.waitForFunction(() => document.documentElement.lang === "ja");
});
