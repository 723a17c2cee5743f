// The race night in the system's headless Chromium: a programme drawn, then
// the show driven by the keyboard alone, from the first card to the night's
// results. No speed exists anywhere before a race's off; each race runs on
// the files kept for it, frame for frame as the recorder runs them, and the
// board shows the recorder's first three with their owners and the tote's
// dividend. Each page's clock is set by the test, so nothing waits for a race.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { browserSuite, canvasFrame, differingPixels } from "./support/browser.mjs";
import { tempDir } from "./support/env.mjs";
import { boardRows, moveClocks, setValue } from "./support/page.mjs";
import { raceDir, recorderFrame, trace, traceOrder } from "./support/recorder.mjs";

const suite = browserSuite();
const start = Date.UTC(2026, 11, 24, 19, 30, 0);
const projector = { width: 1920, height: 1080, deviceScaleFactor: 1 };
const tickMs = 30;

// Everything the page keeps, links to and holds in its fields, as one text,
// and the words it shows.
const everything = (page) => page.evaluate(() => [JSON.stringify({
  storage: Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)])),
  address: location.href,
  values: Array.from(document.querySelectorAll("input"), (input) => input.value),
}), document.body.innerText]);
async function assertNoSpeed(page, label) {
  const [kept, shown] = await everything(page);
  assert.doesNotMatch(kept, /grade|adjust|speed/i, `${label}: nothing kept or linked holds a speed`);
  assert.doesNotMatch(shown, /grade|adjust|base speed/i, `${label}: the page shows no speed`);
}

// The smallest text of the card, in CSS pixels, and whether any is cut off.
const cardText = (page) => page.evaluate(() => {
  const sizes = [];
  const outside = [];
  for (const node of document.querySelectorAll("#show-card *")) {
    if (Array.from(node.childNodes).some((child) => child.nodeType === 3 && child.textContent.trim())) {
      sizes.push(parseFloat(getComputedStyle(node).fontSize));
      const box = node.getBoundingClientRect();
      if (box.right > innerWidth + 0.5 || box.bottom > innerHeight + 0.5) {
        outside.push(node.textContent);
      }
    }
  }
  return { smallest: Math.min(...sizes), outside, text: document.getElementById("show-card").innerText };
});

suite.test("a night of drawn races, shown by the keyboard alone from the first card to the night's results", async (session) => {
  const page = await session.page({ clock: start, viewport: projector, address: "night.html" });
  await page.waitForFunction(() => document.body.dataset.ready === "true", { timeout: 30000 });
  // Two races of six runners, drawn; owners for the first race's runners and
  // tickets sold on each of its numbers.
  await setValue(page, "#night-race-count", "2");
  await setValue(page, "#night-field-size", "6");
  await page.focus("#night-draw");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.querySelectorAll(".night-race").length === 2);
  const firstRace = ".night-race:first-of-type tbody tr";
  for (let gate = 1; gate <= 6; ++gate) {
    await setValue(page, `${firstRace}:nth-child(${gate}) td:nth-child(5) input`, `Owner ${gate}`);
    await setValue(page, `${firstRace}:nth-child(${gate}) td:nth-child(6) input`, String(gate * 10));
  }
  // The second race with a runner fewer, by keyboard.
  await page.focus(".night-race:nth-of-type(2) .field-size button:last-child");
  await page.keyboard.press("Enter");
  assert.equal(await page.$$eval(".night-race:nth-of-type(2) tbody tr", (rows) => rows.length), 5);
  await assertNoSpeed(page, "the programme");
  // Bad input is said at its field and changes nothing.
  const storedTickets = () => page.evaluate(() =>
    JSON.parse(localStorage.getItem("gallop-night")).races[0].tote.tickets[0]);
  const tickets = `${firstRace}:nth-child(1) td:nth-child(6) input`;
  for (const bad of ["-3", "2.5", "lots", "1000000"]) {
    await setValue(page, tickets, bad);
    const field = await page.$eval(tickets, (input) => ({ invalid: input.getAttribute("aria-invalid"),
      note: input.nextElementSibling.hidden ? "" : input.nextElementSibling.textContent }));
    assert.equal(field.invalid, "true", bad);
    assert.match(field.note, /tickets/i, bad);
    assert.equal(await storedTickets(), 10, `${bad} changes nothing`);
  }
  await setValue(page, tickets, "10");
  assert.equal(await page.$eval(tickets, (input) => input.getAttribute("aria-invalid")), "false");

  await page.focus("#night-start");
  await page.keyboard.press("Enter");
  for (let race = 1; race <= 2; ++race) {
    const card = await cardText(page);
    assert.match(card.text, new RegExp(`Race ${race}: Race ${race}`));
    assert.ok(card.smallest >= 32, `race ${race}'s card: the smallest text is ${card.smallest} px`);
    assert.deepEqual(card.outside, [], `race ${race}'s card: nothing cut off`);
    if (race === 1) {
      assert.match(card.text, /Owner 3/);
    }
    assert.equal(await page.$$eval(".card-field li", (items) => items.length), race === 1 ? 6 : 5);
    await assertNoSpeed(page, `race ${race}'s card`);

    // The off; frames at ticks 150 and 400 are kept to set against the
    // recorder's on the race's own files.
    await page.keyboard.press("Space");
    await page.waitForFunction(() => document.body.dataset.state === "running");
    const raceStart = await page.evaluate(() => performance.now() + performance.timeOrigin);
    const shown = [];
    for (const tick of [150, 400]) {
      await moveClocks([page], raceStart + tick * tickMs + 5, tick);
      shown.push(await canvasFrame(page));
    }
    await moveClocks([page], raceStart + 702 * tickMs, 701);

    const kept = await page.evaluate((index) =>
      JSON.parse(localStorage.getItem("gallop-night-results"))[index], race - 1);
    const deta = tempDir("night-deta");
    fs.writeFileSync(path.join(deta, "courseDeta.txt"), kept.course);
    fs.writeFileSync(path.join(deta, "rival.txt"), kept.rivals);
    const dir = raceDir(deta, "night-race");
    for (const frame of shown) {
      assert.equal(differingPixels(frame.rgb, recorderFrame(frame.tick, dir)), 0,
        `race ${race}: the show's frame ${frame.tick} is the recorder's on the kept files`);
    }
    const order = traceOrder(trace(dir, "linux"));
    const rows = await boardRows(page);
    assert.deepEqual(rows.map(({ place, gate }) => [place, gate]),
      order.slice(0, 3).map(([place, gate]) => [place, gate]), `race ${race}: the board is the recorder's`);
    const board = await page.$eval("#board", (element) => element.innerText);
    if (race === 1) {
      assert.match(board, new RegExp(`Owner ${rows[0].gate}`), "the board names the winner's owner");
      assert.match(board, /pays £\d+\.\d\d/, "and the dividend");
    } else {
      assert.doesNotMatch(board, /pays/, "a race with nothing sold shows no dividend");
    }
    await page.keyboard.press("Space");
  }
  // After the last race, the night's results.
  await page.waitForFunction(() => !document.getElementById("sheet").hidden);
  const sheet = await page.$$eval("#sheet-table tbody tr", (rows) => rows.map((row) => row.innerText));
  assert.equal(sheet.length, 2);
  assert.match(sheet[0], /Race 1: Race 1/);
});

// Every word a visitor meets below `selector`: its text in view, the labels
// and titles, and the lists' choices.
const wordsInView = (page, selector) => page.$eval(selector, (root) => [root.innerText,
  ...Array.from(root.querySelectorAll("[aria-label]"), (node) => node.getAttribute("aria-label")),
  ...Array.from(root.querySelectorAll("[title]"), (node) => node.getAttribute("title")),
  ...Array.from(root.querySelectorAll("option"), (node) => node.textContent)].join("\n"));

suite.test("a browser that prefers Japanese gets the night in Japanese: no English but the names, " +
  "its money the language's way, and French once chosen", async (session) => {
  const page = await session.page({ clock: start, viewport: projector });
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, "languages", { get: () => ["ja-JP", "en-US"] });
  });
  await page.goto(`${session.origin}/night.html`);
  await page.waitForFunction(() => document.body.dataset.ready === "true", { timeout: 30000 });
  await setValue(page, "#night-currency", "JPY");
  await setValue(page, "#night-race-count", "1");
  await setValue(page, "#night-field-size", "4");
  await page.click("#night-draw");
  await page.waitForFunction(() => document.querySelectorAll(".night-race tbody tr").length === 4);
  for (let gate = 1; gate <= 4; ++gate) {
    await setValue(page, `.night-race tbody tr:nth-child(${gate}) td:nth-child(6) input`, String(gate));
  }
  await setValue(page, ".night-race tbody tr:nth-child(1) td:nth-child(6) input", "2.5");
  // The names are the data's: the horses', the courses', the page's own and
  // the languages' in their own words; nothing else is in Latin letters.
  const names = await page.evaluate(() => [
    ...Array.from(document.querySelectorAll(".night-race tbody td:nth-child(2) input"),
      (input) => input.value),
    ...Array.from(document.querySelectorAll(".night-race .night-grid select option"),
      (option) => option.textContent),
    "GALLOP", "English", "Français"]);
  const english = (text) => names.reduce((left, name) => left.split(name).join(""), text)
    .match(/[A-Za-z\u00c0-\u024f]+/g) || [];
  const setup = await wordsInView(page, "#setup") + "\n" + await page.title();
  assert.deepEqual(english(setup), [], "the programme");
  assert.match(setup, /競馬ナイト[\s\S]*プログラム[\s\S]*第1レース[\s\S]*馬名[\s\S]*勝負服/);
  assert.match(setup, /枚数は整数です。/, "a wrong number of tickets is said in Japanese");
  await setValue(page, ".night-race tbody tr:nth-child(1) td:nth-child(6) input", "1");

  await page.click("#night-start");
  const card = await wordsInView(page, "#show-card");
  assert.deepEqual(english(card), [], "the card");
  assert.match(card, /第1レース　第1レース/);
  await page.keyboard.press("Space");
  await page.waitForFunction(() => document.body.dataset.state === "running");
  const raceStart = await page.evaluate(() => performance.now() + performance.timeOrigin);
  await moveClocks([page], raceStart + 702 * tickMs, 701);
  const board = await page.$eval("#board-pick", (line) => line.innerText);
  assert.match(board, /^(単勝の払戻金は1枚につき￥[\d,]+です。|同着。.*￥[\d,]+.*)$/,
    "the dividend, in yen as Japanese writes it");
  await page.keyboard.press("Space");
  await page.waitForFunction(() => !document.getElementById("sheet").hidden);
  const sheet = await wordsInView(page, "#sheet");
  assert.deepEqual(english(sheet.replace(/courseDeta\.txt|rival\.txt/g, "")), [], "the results");

  // Another language chosen words again what is on screen, money too.
  await setValue(page, "#language", "fr");
  await page.waitForFunction(() => document.documentElement.lang === "fr");
  const french = await wordsInView(page, "#sheet");
  assert.match(french, /Les résultats de la soirée/);
  assert.match(french, /Course 1\u202f: Course 1/);
  assert.match(french, /rapporte [\d\u202f]+\u00a0JPY/);
});

// The text of each page of a PDF.
function pdfPages(file) {
  const count = Number(execFileSync("pdfinfo", [file]).toString().match(/^Pages:\s+(\d+)/m)[1]);
  return Array.from({ length: count }, (_, i) => execFileSync("pdftotext",
    ["-layout", "-f", String(i + 1), "-l", String(i + 1), file, "-"]).toString());
}

suite.test("the printed programme: a cover, then each race on a page of its own with every runner and owner, on A4 and on US Letter", async (session) => {
  const page = await session.page({ address: "night.html" });
  await page.waitForFunction(() => document.body.dataset.ready === "true", { timeout: 30000 });
  await setValue(page, "#night-race-count", "3");
  await setValue(page, "#night-field-size", "18");
  await page.click("#night-draw");
  await page.waitForFunction(() => document.querySelectorAll(".night-race").length === 3);
  await setValue(page, "#night-title", "Harvest Race Night");
  for (let gate = 1; gate <= 18; ++gate) {
    await setValue(page, `.night-race:nth-of-type(2) tbody tr:nth-child(${gate}) td:nth-child(5) input`,
      `The ${gate} Syndicate`);
  }
  const races = await page.$$eval(".night-race", (fieldsets) => fieldsets.map((fieldset) =>
    Array.from(fieldset.querySelectorAll("tbody tr"), (row) => ({
      name: row.querySelector("td:nth-child(2) input").value,
      owner: row.querySelector("td:nth-child(5) input").value,
    }))));
  // The print dialog is the browser's; the test prints to PDF instead.
  await page.evaluate(() => { window.print = () => {}; });
  for (const format of ["A4", "Letter"]) {
    await page.click("#night-print");
    const file = path.join(tempDir("programme"), `programme-${format}.pdf`);
    fs.writeFileSync(file, await page.pdf({ format }));
    const pages = pdfPages(file);
    assert.equal(pages.length, 1 + races.length, `${format}: a cover and a page a race`);
    assert.match(pages[0], /Harvest Race Night/);
    races.forEach((field, index) => {
      const text = pages[index + 1];
      assert.match(text, new RegExp(`Race ${index + 1}: Race ${index + 1}`), `${format}: race ${index + 1}`);
      for (const { name, owner } of field) {
        // A runner's row whole on its race's page: its name and its owner.
        const line = text.split("\n").find((row) => row.includes(name));
        assert.ok(line !== undefined, `${format}: ${name} on race ${index + 1}'s page`);
        assert.ok(owner === "" || line.includes(owner), `${format}: ${name}'s owner on its row`);
      }
    });
  }
});
