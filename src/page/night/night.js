// A race night: the organiser's programme (kept in the browser, saved to a
// file, shared as a link, printed), then the show on one big screen, driven
// by the host: each race's card, its off, the race with its sound and calls,
// the winner's board with the owners and the tote's dividend, and at the end
// the night's results. A race's form is drawn at its off from the browser's
// cryptographic source, and nothing of it exists before; once run, the
// race's two data files are kept, so that any build replays it.

import { createBoard } from "../board.js";
import { createCaptions } from "../captions.js";
import { raceClock } from "../clock.js";
import { byId, element, keep, kept, saveFile } from "../dom.js";
import { keepLater, keepOffline } from "../offline.js";
import { finishingOrder, ordinal } from "../order.js";
import { loadProgram } from "../program.js";
import { dataFiles, fetchInto, putRace, readFiles, readPlaying } from "../racefiles.js";
import { createScreen } from "../screen.js";
import { createSound } from "../sound.js";
import { createSpeech } from "../speech.js";
import { swatchImage, swatchesOf } from "../swatches.js";
import { bytesOf, coatName, coatWords, maxRunners, textOf, writeTables } from "../tables.js";
import {
  language, offerLanguages, onLanguage, setLabel, setWords, useLanguage, wantedLanguage, word,
} from "../words.js";
import { cryptoWords, drawForm } from "./draw.js";
import {
  ProgrammeError, addRunner, courseOf, courseTitle, defaultFieldSize, defaultNightTitle,
  defaultRaceTitle, defaultRaces, drawProgramme, isProgrammeLink, programmeLink, removeRunner,
  programmeText, raceData, readProgramme, readProgrammeLink,
} from "./programme.js";
import { currencyDigits, formatMoney, readMoney, readPercent, readTickets, settle } from "./tote.js";

/** @typedef {import("./programme.js").Programme} Programme */
/** @typedef {import("./programme.js").NightRace} NightRace */
/** @typedef {import("../types").Placed} Placed */
/** @typedef {import("../types").WordsRef} WordsRef */
/** @typedef {import("../types").WordsValues} Values */
/**
 * A race that has been run: its two data files as drawn, and its finishing
 * order (gate, name and place of each runner).
 * @typedef {{ course: string, rivals: string,
 *   order: { gate: number, name: string, place: number }[] }} RunRace
 */

const programmeKey = "gallop-night";
const resultsKey = "gallop-night-results";

const message = byId("night-message", HTMLElement);
const status = byId("night-status", HTMLElement);
const racesBox = byId("night-races", HTMLElement);
const show = byId("show", HTMLElement);
const card = byId("show-card", HTMLElement);
const stage = byId("stage", HTMLElement);
const go = byId("show-go", HTMLButtonElement);
const showStatus = byId("show-status", HTMLElement);
const sheet = byId("sheet", HTMLElement);
const printed = byId("printed", HTMLElement);

/** @param {string} text as the program words it, or "" to take the message down */
function showMessage(text) {
  delete message.dataset.words;
  message.textContent = text;
  message.hidden = text === "";
}

/** @param {unknown} error a ProgrammeError is worded in the page's language */
function showError(error) {
  if (error instanceof ProgrammeError) {
    setWords(message, error.words, error.values);
    message.hidden = false;
  } else {
    showMessage(String(error));
  }
}

/**
 * A text as the page shows it: words worded now, or the organiser's own.
 * @param {string | WordsRef} text
 */
const shown = (text) => (typeof text === "string" ? text : word(text.words, text.values));

const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

// ---- The program, the shipped files and the sheets ------------------------

// The page's words come while the program loads; one language list is the
// whole page's, the calls' as well.
const wordsLoaded = useLanguage(wantedLanguage());
const program = await loadProgram(showMessage);
await wordsLoaded;
offerLanguages(byId("language", HTMLSelectElement));
await fetchInto(program, dataFiles.concat(program.sheetPaths));
const shipped = readPlaying(program);
for (let index = 0; index < program.sheetPaths.length; ++index) {
  await nextTask();
  program.decodeSheetAhead(index);
}
// The sheets are read when a race starts: the shipped race is started once,
// unseen, for the swatches of the programme and the cards.
program.start();
const swatches = swatchesOf(program);
// Every record of the shipped course table is a course to draw.
const courses = shipped.records.map((record) =>
  courseOf(textOf(record).split(",").slice(0, -1).map(bytesOf)));

// ---- The programme and what has been run ------------------------------------

/** @returns {Programme} */
const drawn = () => drawProgramme(cryptoWords, {
  races: Number(byId("night-race-count", HTMLInputElement).value) || defaultRaces,
  fieldSize: Number(byId("night-field-size", HTMLInputElement).value) || defaultFieldSize,
  courses,
  coats: swatches.coatCount || 6,
  silks: Math.max(swatches.silksCount, maxRunners),
  title: programme?.title,
  date: programme?.date,
  currency: programme?.currency,
});

/** @type {Programme | undefined} */
let programme;
/** @type {(RunRace | null)[]} */
let results = [];

function loadKept() {
  const hash = location.hash.slice(1);
  try {
    if (isProgrammeLink(hash)) {
      return readProgrammeLink(hash);
    }
    const text = kept(programmeKey);
    if (text !== null) {
      return readProgramme(text);
    }
  } catch (error) {
    showError(error);
  }
  return null;
}

function keepAll() {
  if (programme !== undefined) {
    keep(programmeKey, programmeText(programme));
    keep(resultsKey, JSON.stringify(results));
  }
}

/**
 * A new element whose text is the words of `key`.
 * @template {keyof HTMLElementTagNameMap} K
 * @param {K} tag @param {string} key @param {Values} [values]
 * @param {Record<string, string>} [attributes]
 */
const worded = (tag, key, values, attributes = {}) => setWords(element(tag, attributes), key, values);

// The titles a programme is drawn with are shown in the page's language;
// any other is the organiser's, shown as typed.
/** @param {Programme} night @returns {string | WordsRef} */
const nightTitle = (night) =>
  (night.title === defaultNightTitle ? { words: "night.defaultTitle" } : night.title);
/** @param {NightRace} race @param {number} index @returns {string | WordsRef} */
const raceTitle = (race, index) => (race.title === defaultRaceTitle(index) ?
  { words: "night.race", values: { number: index + 1 } } : race.title);
/** A race's heading: its number and its title. @param {NightRace} race @param {number} index */
const raceHeading = (race, index) =>
  /** @type {const} */ (["night.race.heading", { number: index + 1, title: raceTitle(race, index) }]);

/** @param {Programme} next @param {boolean} keepResults */
function useProgramme(next, keepResults = false) {
  programme = next;
  if (!keepResults) {
    results = next.races.map(() => null);
  }
  keepAll();
  fillSetup();
  fillSheet();
}

// ---- The organiser's page -----------------------------------------------------

const titleInput = byId("night-title", HTMLInputElement);
const dateInput = byId("night-date", HTMLInputElement);
const currencyInput = byId("night-currency", HTMLSelectElement);

/** @param {HTMLInputElement} input @param {WordsRef | null} error null when the value is good */
function markField(input, error) {
  input.setAttribute("aria-invalid", String(error !== null));
  const note = input.nextElementSibling;
  if (note instanceof HTMLElement && note.classList.contains("invalid-note")) {
    if (error === null) {
      note.replaceChildren();
    } else {
      setWords(note, error.words, error.values);
    }
    note.hidden = error === null;
  }
}

/**
 * An input whose text is read by `read` when it changes: a good value goes
 * to `use`, a bad one is said at the field and changes nothing.
 * @param {WordsRef} label @param {string} value
 * @param {(text: string) => import("./tote.js").Reading} read
 * @param {(value: number) => void} use
 */
function numberField(label, value, read, use) {
  const input = setLabel(element("input", { type: "text", inputmode: "decimal", value,
    autocomplete: "off" }), label.words, label.values);
  input.addEventListener("input", () => {
    const got = read(input.value);
    markField(input, "error" in got ? got.error : null);
    if ("value" in got) {
      use(got.value);
      keepAll();
    }
  });
  return element("span", { className: "field-box" }, [input,
    element("span", { className: "invalid-note", hidden: "" })]);
}

/**
 * A text input kept in the programme.
 * @param {WordsRef} label @param {string} value @param {number} length
 * @param {(value: string) => void} use
 */
function textField(label, value, length, use) {
  const input = setLabel(element("input", { type: "text", value, maxlength: String(length),
    autocomplete: "off" }), label.words, label.values);
  input.addEventListener("input", () => {
    use(input.value.replace(/[,;\u0000-\u001f\u007f]/g, ""));
    keepAll();
  });
  return input;
}

/** @param {number} minor */
const money = (minor) => formatMoney(minor, programme?.currency || "GBP", language());
const digits = () => currencyDigits(programme?.currency || "GBP", language());
/**
 * A number as the organiser would type it back in the page's language:
 * its decimal mark, no grouping (the readers take "." and ",").
 * @param {number} value @param {number} [decimals] exactly, else as few as it needs
 */
const typed = (value, decimals) => new Intl.NumberFormat(language(), { useGrouping: false,
  minimumFractionDigits: decimals, maximumFractionDigits: decimals ?? 20 }).format(value);

/** @param {NightRace} race @param {number} index */
function raceSetup(race, index) {
  const number = { number: index + 1 };
  const courseSelect = setLabel(element("select", {}, courses.map((course, i) =>
    element("option", { value: String(i), text: courseTitle(course) }))), "night.race.course", number);
  const chosen = courses.findIndex((course) => course.join() === race.course.join());
  if (chosen < 0) {
    courseSelect.prepend(element("option", { value: "own", text: courseTitle(race.course) }));
  }
  courseSelect.value = chosen < 0 ? "own" : String(chosen);
  courseSelect.addEventListener("change", () => {
    race.course = courses[Number(courseSelect.value)].slice();
    keepAll();
  });
  const rows = race.runners.map((runner, gate) => {
    const runnerNumber = { number: gate + 1 };
    const coat = setLabel(element("select", {},
      Array.from({ length: swatches.coatCount || 6 }, (_, i) => {
        const { words, values } = coatWords(i);
        return setWords(element("option", { value: String(i) }), words, values);
      })), "night.runner.coat", runnerNumber);
    coat.value = String(runner.coat);
    coat.addEventListener("change", () => {
      runner.coat = Number(coat.value);
      keepAll();
    });
    const silks = setLabel(element("input", { type: "number", min: "0",
      max: String(swatches.silksCount - 1), step: "1", value: String(runner.silks) }),
    "night.runner.silks", runnerNumber);
    const silksPicture = element("span", { className: "silks-picture" },
      [swatchImage(swatches.silks(runner.silks), word("night.swatch.silks"), 1)]);
    silks.addEventListener("input", () => {
      const value = Number(silks.value);
      if (Number.isInteger(value) && value >= 0 && value < swatches.silksCount) {
        runner.silks = value;
        silksPicture.replaceChildren(swatchImage(swatches.silks(value), word("night.swatch.silks"), 1));
        keepAll();
      }
    });
    return element("tr", {}, [
      element("th", { scope: "row", text: String(gate + 1) }),
      element("td", {}, [textField({ words: "night.runner.name", values: runnerNumber }, runner.name,
        60, (value) => { runner.name = value; })]),
      element("td", {}, [coat]),
      element("td", {}, [silksPicture, silks]),
      element("td", {}, [textField({ words: "night.runner.owner", values: runnerNumber },
        runner.owner, 60, (value) => { runner.owner = value; })]),
      element("td", {}, [numberField({ words: "night.runner.tickets", values: runnerNumber },
        String(race.tote.tickets[gate]), readTickets, (value) => { race.tote.tickets[gate] = value; })]),
    ]);
  });
  const add = setWords(element("button", { type: "button" }), "night.race.addRunner");
  const remove = setWords(element("button", { type: "button" }), "night.race.removeRunner");
  add.disabled = race.runners.length >= maxRunners || results[index] !== null;
  remove.disabled = race.runners.length <= 1 || results[index] !== null;
  // The race's rows made again; the focus stays on the button used, or on
  // the other one once the used one can do no more.
  /** @param {boolean} changed @param {number} which 0 for add, 1 for remove */
  const refill = (changed, which) => {
    if (!changed) {
      return;
    }
    keepAll();
    const made = raceSetup(race, index);
    racesBox.children[index].replaceWith(made);
    const buttons = made.querySelectorAll(".field-size button");
    const wanted = buttons[which];
    const other = buttons[1 - which];
    if (wanted instanceof HTMLButtonElement && !wanted.disabled) {
      wanted.focus();
    } else if (other instanceof HTMLButtonElement) {
      other.focus();
    }
  };
  add.addEventListener("click", () => refill(addRunner(cryptoWords,
    /** @type {Programme} */ (programme), index,
    { coats: swatches.coatCount || 6, silks: Math.max(swatches.silksCount, maxRunners) }), 0));
  remove.addEventListener("click", () =>
    refill(removeRunner(/** @type {Programme} */ (programme), index), 1));
  return element("fieldset", { className: "night-race" }, [
    worded("legend", "night.race", number),
    element("div", { className: "night-grid" }, [
      worded("label", "night.race.title"),
      textField({ words: "night.race.titleOf", values: number }, shown(raceTitle(race, index)), 80,
        (value) => { race.title = value; }),
      worded("label", "night.race.time"),
      textField({ words: "night.race.timeOf", values: number }, race.time, 20,
        (value) => { race.time = value; }),
      worded("label", "night.race.courseLabel"), courseSelect,
      worded("label", "night.race.price"),
      numberField({ words: "night.race.priceOf", values: number },
        typed(race.tote.stake / 10 ** digits(), digits()), (text) => readMoney(text, digits()),
        (value) => { race.tote.stake = value; }),
      worded("label", "night.race.house"),
      numberField({ words: "night.race.houseOf", values: number },
        typed(race.tote.houseBasisPoints / 100), readPercent,
        (value) => { race.tote.houseBasisPoints = value; }),
    ]),
    element("div", { className: "table-box" }, [element("table", { className: "night-field" }, [
      element("thead", {}, [element("tr", {}, ["night.field.number", "night.field.name",
        "night.field.coat", "night.field.silks", "night.field.owner", "night.field.tickets"]
        .map((key) => worded("th", key, undefined, { scope: "col" })))]),
      element("tbody", {}, rows),
    ])]),
    element("div", { className: "actions field-size" }, [add, remove]),
  ]);
}

function fillSetup() {
  if (programme === undefined) {
    return;
  }
  titleInput.value = shown(nightTitle(programme));
  dateInput.value = programme.date;
  currencyInput.value = programme.currency;
  byId("night-race-count", HTMLInputElement).value = String(programme.races.length);
  byId("night-field-size", HTMLInputElement).value = String(programme.races[0].runners.length);
  racesBox.replaceChildren(...programme.races.map(raceSetup));
}

titleInput.addEventListener("input", () => {
  if (programme !== undefined) {
    programme.title = titleInput.value.replace(/[,;\u0000-\u001f\u007f]/g, "").slice(0, 80);
    keepAll();
  }
});
dateInput.addEventListener("change", () => {
  if (programme !== undefined) {
    programme.date = dateInput.value;
    keepAll();
  }
});
currencyInput.addEventListener("change", () => {
  if (programme !== undefined) {
    programme.currency = currencyInput.value;
    keepAll();
    fillSetup();
    fillSheet();
  }
});

byId("night-draw", HTMLButtonElement).addEventListener("click", () => {
  if (results.some((result) => result !== null) && !confirm(word("night.confirm.redraw"))) {
    return;
  }
  const next = drawn();
  useProgramme(next);
  setWords(status, "night.status.drawn", { count: next.races.length });
});

byId("night-save", HTMLButtonElement).addEventListener("click", () => {
  if (programme !== undefined) {
    saveFile("race-night.json", programmeText(programme), "application/json");
  }
});
const loadInput = byId("night-load", HTMLInputElement);
loadInput.addEventListener("change", async () => {
  const file = loadInput.files?.[0];
  loadInput.value = "";
  if (file === undefined) {
    return;
  }
  try {
    useProgramme(readProgramme(await file.text()));
    showMessage("");
    setWords(status, "night.status.loaded", { file: file.name });
  } catch (error) {
    showError(error);
  }
});
byId("night-share", HTMLButtonElement).addEventListener("click", () => {
  if (programme === undefined) {
    return;
  }
  const link = byId("night-link", HTMLInputElement);
  link.value = location.href.split("#")[0] + "#" + programmeLink(programme);
  byId("night-share-box", HTMLElement).hidden = false;
  link.select();
});

// ---- The printed programme ----------------------------------------------------

/** A race's time and course, as the card and the programme give them. @param {NightRace} race */
const where = (race) => [race.time, courseTitle(race.course)].filter((part) => part).join(" · ");

/**
 * The night's date as the page's language writes it, when it is a date as
 * the date field gives it; any other text as it is.
 * @param {string} date
 */
function dateText(date) {
  const day = new Date(date + "T00:00:00Z");
  return /^\d{4}-\d{2}-\d{2}$/.test(date) && !Number.isNaN(day.getTime()) ?
    new Intl.DateTimeFormat(language(), { dateStyle: "long", timeZone: "UTC" }).format(day) : date;
}

/** @param {NightRace} race @param {number} index */
function printedRace(race, index) {
  return element("section", { className: "printed-race" }, [
    worded("h2", ...raceHeading(race, index)),
    element("p", { text: where(race) }),
    element("table", {}, [
      element("thead", {}, [element("tr", {}, ["night.field.number", "night.field.silks",
        "night.field.coat", "night.field.horse", "night.field.owner"]
        .map((key) => worded("th", key, undefined, { scope: "col" })))]),
      element("tbody", {}, race.runners.map((runner, gate) => {
        const coat = coatWords(runner.coat);
        return element("tr", {}, [
          element("td", { className: "printed-number", text: String(gate + 1) }),
          element("td", {}, [swatchImage(swatches.silks(runner.silks), word("night.swatch.silks"), 1)]),
          element("td", {}, [swatchImage(swatches.coat(runner.coat), coatName(runner.coat), 1), " ",
            worded("span", coat.words, coat.values)]),
          element("td", { text: runner.name }),
          element("td", { text: runner.owner }),
        ]);
      })),
    ]),
  ]);
}

/** @param {"programme" | "sheet"} what */
function print(what) {
  if (what === "programme" && programme !== undefined) {
    printed.replaceChildren(
      element("section", { className: "printed-cover" }, [
        element("h1", { text: shown(nightTitle(programme)) }),
        element("p", { text: dateText(programme.date) }),
        worded("p", "night.print.races", { count: programme.races.length }),
      ]),
      ...programme.races.map(printedRace));
  }
  document.body.dataset.print = what;
  window.print();
}
addEventListener("afterprint", () => {
  delete document.body.dataset.print;
});
byId("night-print", HTMLButtonElement).addEventListener("click", () => print("programme"));
byId("sheet-print", HTMLButtonElement).addEventListener("click", () => print("sheet"));

// ---- The results ----------------------------------------------------------------

/** @param {number} index @param {RunRace} result */
function settled(index, result) {
  const race = /** @type {Programme} */ (programme).races[index];
  const winners = result.order.filter((runner) => runner.place === 1).map((runner) => runner.gate);
  const sold = race.tote.tickets.some((count) => count > 0);
  return { sold, winners, settlement: settle(race.tote, winners) };
}

/**
 * The tote's line for the board and the sheet: what a winning ticket pays,
 * on each number in a dead heat; "" where nothing was sold.
 * @param {number} index @param {RunRace} result
 */
function dividendLine(index, result) {
  const { sold, settlement } = settled(index, result);
  if (!sold) {
    return "";
  }
  if (settlement.noWinningTicket) {
    return word("night.dividend.none", { amount: money(settlement.toFunds) });
  }
  const paid = settlement.winners.filter((winner) => winner.tickets > 0);
  if (settlement.winners.length === 1) {
    return word("night.dividend.one", { amount: money(paid[0].dividend) });
  }
  return word("night.dividend.deadHeat", { payouts: new Intl.ListFormat(language(),
    { type: "unit", style: "long" }).format(paid.map((winner) => word("night.dividend.payout",
    { number: String(winner.number), amount: money(winner.dividend) }))) });
}

/** @param {string[]} parts as the page's language lists them: "A and B" */
const together = (parts) => new Intl.ListFormat(language(), { type: "conjunction" }).format(parts);

/** @param {RunRace} result @param {number} place */
const placed = (result, place) => together(result.order.filter((runner) => runner.place === place)
  .map((runner) => runner.gate + " " + runner.name));

function fillSheet() {
  const body = byId("sheet-table", HTMLTableElement).tBodies[0];
  const run = results.flatMap((result, index) => (result === null ? [] : [[index, result]]));
  sheet.hidden = run.length === 0 || programme === undefined;
  body.replaceChildren(...run.map(([index, result]) => {
    const race = /** @type {Programme} */ (programme).races[/** @type {number} */ (index)];
    const done = /** @type {RunRace} */ (result);
    const owners = done.order.filter((runner) => runner.place === 1)
      .map((runner) => race.runners[runner.gate - 1]?.owner || "").filter((owner) => owner);
    const files = ["courseDeta.txt", "rival.txt"].map((name) => {
      const button = element("button", { type: "button", text: name });
      button.addEventListener("click", () => saveFile("race-" + (Number(index) + 1) + "-" + name,
        name === "rival.txt" ? done.rivals : done.course, "text/plain"));
      return button;
    });
    return element("tr", {}, [
      worded("th", ...raceHeading(race, Number(index)), { scope: "row" }),
      ...[1, 2, 3].map((place) => element("td", { text: placed(done, place) })),
      element("td", { text: together(owners) }),
      element("td", { text: dividendLine(Number(index), done) }),
      element("td", {}, files),
    ]);
  }));
}

byId("sheet-download", HTMLButtonElement).addEventListener("click", () => {
  if (programme === undefined) {
    return;
  }
  const title = shown(nightTitle(programme));
  const lines = [programme.date ? word("night.results.titleAndDate",
    { title, date: dateText(programme.date) }) : title, ""];
  results.forEach((result, index) => {
    if (result === null) {
      return;
    }
    const race = /** @type {Programme} */ (programme).races[index];
    lines.push(word(...raceHeading(race, index)));
    for (const place of [1, 2, 3]) {
      lines.push("  " + word("night.results.place", { place: ordinal(place),
        runners: placed(result, place) }));
    }
    const line = dividendLine(index, result);
    lines.push(...(line ? ["  " + line] : []), "");
  });
  saveFile("race-night-results.txt", lines.join("\r\n"), "text/plain");
});

// ---- The show ---------------------------------------------------------------------

const screen = createScreen(true);
const sound = createSound();
const captions = createCaptions(createSpeech());
captions.use(program);
const board = createBoard();
/** @type {"card" | "race" | "result"} */
let mode = "card";
let current = 0;
/** @type {string[]} */
let names = [];
/** @type {import("../types").RaceData | null} */
let running = null;
/** @type {Placed[]} the finishing order the board shows, if any */
let boardOrder = [];

const raceTime = raceClock(program, {
  beforePass: () => screen.fitIfRatioChanged(),
  show() {
    screen.show(program);
    captions.follow(program);
  },
  countdown() {},
  gateOpened() {},
  ended: endRace,
});

function showCard() {
  if (programme === undefined) {
    return;
  }
  mode = "card";
  const race = programme.races[current];
  const result = results[current];
  stage.hidden = true;
  card.hidden = false;
  document.body.dataset.show = "card";
  card.replaceChildren(
    element("p", { className: "card-night", text: shown(nightTitle(programme)) }),
    worded("h2", ...raceHeading(race, current)),
    element("p", { className: "card-where", text: where(race) }),
    element("ol", { className: "card-field" }, race.runners.map((runner, gate) =>
      element("li", {}, [
        element("span", { className: "card-number", text: String(gate + 1) }),
        swatchImage(swatches.silks(runner.silks), word("night.swatch.silks"), 2),
        swatchImage(swatches.coat(runner.coat), coatName(runner.coat), 1),
        element("span", { className: "card-name" }, [runner.name,
          ...(runner.owner ? [element("span", { className: "card-owner", text: runner.owner })] : [])]),
      ]))),
  );
  setWords(go, result === null ? "night.show.off" : "night.show.next");
  if (result === null) {
    setWords(showStatus, "night.show.ready", { number: current + 1, count: programme.races.length });
  } else {
    setWords(showStatus, "night.show.run", { number: current + 1 });
  }
}

function off() {
  if (programme === undefined || results[current] !== null) {
    return;
  }
  const race = programme.races[current];
  // The form exists from here on, and nowhere before.
  running = raceData(shipped, race, drawForm(cryptoWords, race.runners.length));
  putRace(program, running);
  names = race.runners.map((runner) => runner.name);
  captions.clear();
  board.clear();
  boardOrder = [];
  screen.forgetTick();
  if (!program.start()) {
    setWords(showStatus, "night.show.notStarted");
    return;
  }
  mode = "race";
  document.body.dataset.state = "running";
  card.hidden = true;
  stage.hidden = false;
  document.body.dataset.show = "race";
  screen.fit();
  raceTime.begin(null);
  sound.race({ start: raceTime.startTime(), lastTick: program.lastTick,
    files: readFiles(program, dataFiles) });
  setWords(showStatus, "night.show.running", { number: current + 1 });
  setWords(go, "night.show.next");
  go.disabled = true;
  raceTime.run();
}

/** @param {number} now */
function endRace(now) {
  void now;
  captions.end();
  sound.end();
  if (programme === undefined || running === null) {
    return;
  }
  const order = finishingOrder(program.finish(), program.startDistance(), names);
  const files = writeTables(running);
  running = null;
  /** @type {RunRace} */
  const result = {
    course: textOf(files.course),
    rivals: textOf(files.rivals),
    order: order.map(({ gate, name, place }) => ({ gate, name, place })),
  };
  results[current] = result;
  keepAll();
  fillSheet();
  boardOrder = order;
  showBoard();
  mode = "result";
  document.body.dataset.state = "ended";
  go.disabled = false;
  const last = current + 1 === programme.races.length;
  setWords(go, last ? "night.show.results" : "night.show.nextRace");
  setWords(showStatus, last ? "night.show.runLast" : "night.show.runNext", { number: current + 1 });
  go.focus({ preventScroll: true });
}

// The board of the race just run, its dividend line in the page's language.
function showBoard() {
  if (programme !== undefined && boardOrder.length > 0) {
    const result = /** @type {RunRace} */ (results[current]);
    board.show(boardOrder, swatches, dividendLine(current, result),
      programme.races[current].runners.map((runner) => runner.owner));
  }
}

function forward() {
  if (programme === undefined || mode === "race") {
    return;
  }
  if (mode === "card" && results[current] === null) {
    off();
  } else if (current + 1 < programme.races.length) {
    current += 1;
    showCard();
  } else {
    leaveShow();
  }
}

/** @param {number} step */
function moveCard(step) {
  if (programme === undefined || mode === "race") {
    return;
  }
  current = Math.min(Math.max(current + step, 0), programme.races.length - 1);
  showCard();
}

function enterShow() {
  if (programme === undefined) {
    return;
  }
  // The first race not yet run.
  const next = results.findIndex((result) => result === null);
  current = next < 0 ? programme.races.length - 1 : next;
  document.body.dataset.mode = "show";
  placeLanguage(true);
  show.hidden = false;
  byId("setup", HTMLElement).hidden = true;
  showCard();
  go.focus({ preventScroll: true });
}

function leaveShow() {
  if (mode === "race") {
    return;
  }
  if (document.fullscreenElement !== null) {
    document.exitFullscreen().catch(() => {});
  }
  board.clear();
  boardOrder = [];
  document.body.dataset.mode = "setup";
  placeLanguage(false);
  delete document.body.dataset.show;
  show.hidden = true;
  byId("setup", HTMLElement).hidden = false;
  fillSheet();
  (sheet.hidden ? byId("night-start", HTMLButtonElement) : sheet).focus?.({ preventScroll: true });
}

// The page's one language list sits in the programme's header, and among
// the host's buttons while the show is on.
const languageBox = byId("language-box", HTMLElement);
const languageHome = /** @type {HTMLElement} */ (languageBox.parentElement);
/** @param {boolean} inShow */
function placeLanguage(inShow) {
  if (inShow) {
    byId("captions", HTMLButtonElement).after(languageBox);
  } else {
    languageHome.append(languageBox);
  }
}

function toggleFullScreen() {
  if (document.fullscreenElement !== null) {
    document.exitFullscreen().catch(() => {});
  } else {
    show.requestFullscreen().catch(() => {
      setWords(showStatus, "night.show.noFullScreen");
    });
  }
}

byId("night-start", HTMLButtonElement).addEventListener("click", enterShow);
go.addEventListener("click", forward);
byId("show-previous", HTMLButtonElement).addEventListener("click", () => moveCard(-1));
byId("show-next", HTMLButtonElement).addEventListener("click", () => moveCard(1));
byId("show-full", HTMLButtonElement).addEventListener("click", toggleFullScreen);
byId("show-leave", HTMLButtonElement).addEventListener("click", leaveShow);

// The host's keys: Space or Enter the off, then the next race; the arrows
// the cards; F full screen; M the sound. A button in focus takes Space and
// Enter itself.
document.addEventListener("keydown", (event) => {
  if (show.hidden || event.altKey || event.ctrlKey || event.metaKey) {
    return;
  }
  const onControl = event.target instanceof HTMLElement &&
    event.target.closest("button, input, select, a") !== null;
  if ((event.key === " " || event.key === "Enter") && !onControl) {
    event.preventDefault();
    forward();
  } else if (event.key === "ArrowLeft" || event.key === "ArrowRight") {
    if (!(event.target instanceof HTMLInputElement)) {
      event.preventDefault();
      moveCard(event.key === "ArrowLeft" ? -1 : 1);
    }
  } else if ((event.key === "f" || event.key === "F") && !(event.target instanceof HTMLInputElement)) {
    toggleFullScreen();
  } else if ((event.key === "m" || event.key === "M") && !(event.target instanceof HTMLInputElement)) {
    byId("sound", HTMLButtonElement).click();
  }
});

// ---- Opening the night ------------------------------------------------------------

// What the scripts wrote follows a change of language: the programme's
// fields (their drawn titles and typed numbers), the results, the card and
// the board are made again.
onLanguage(() => {
  fillSetup();
  fillSheet();
  if (!show.hidden && mode === "card") {
    showCard();
  } else if (mode === "result") {
    showBoard();
  }
});

const opened = loadKept();
if (opened !== null) {
  let keptResults = [];
  try {
    keptResults = JSON.parse(kept(resultsKey) || "[]");
  } catch (error) {
    keptResults = [];
  }
  results = Array.isArray(keptResults) && keptResults.length === opened.races.length &&
    !isProgrammeLink(location.hash.slice(1)) ? keptResults : opened.races.map(() => null);
  useProgramme(opened, true);
} else {
  useProgramme(drawn());
}
document.body.dataset.ready = "true";
// A hall may have no network: once the night has opened, everything it may
// use (the sound's files among them) is kept.
keepOffline();
keepLater();
