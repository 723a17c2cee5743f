// The race maker: the field and the course of the race now playing, advice
// on the speeds, and the buttons that run the edited race, download its
// files, share it as a link or a calendar file, and go back to the shipped
// race.

import { calendarOf } from "./calendar.js";
import { byId, element, saveFile } from "./dom.js";
import { linkOf } from "./link.js";
import { createPicker } from "./picker.js";
import { swatchImage } from "./swatches.js";
import {
  advise, cameraThreshold, cleanName, coatWords, copyData, courseName, courseNumber,
  courseNumbers, courseView, coverage, limits, maxNameLength, maxRunners, newRunner, runnerName,
  runnerNumber, runsPastEnd, setCourseName, setCourseNumber, setRunnerName, setRunnerNumber,
  spreadLimit, tiresAtOnce, writeTables,
} from "./tables.js";
import { language, onLanguage, setLabel, setWords, word } from "./words.js";

/** @typedef {import("./types").RaceData} RaceData */
/** @typedef {import("./types").Runner} Runner */
/** @typedef {import("./types").Limited} Limited */
/** @typedef {import("./types").Kind} Kind */
/** @typedef {import("./types").WordsRef} WordsRef */
/** @typedef {import("./types").WordsValues} WordsValues */

// How far ahead the start time field suggests a race day.
const suggestedLeadMs = 5 * 60000;
// How long the editor may wait for the browser to be idle, and how long it
// waits where the browser cannot say so.
const fillTimeoutMs = 2000;
const fillFallbackMs = 300;

// A runner's name, or words saying it has none.
/** @param {Runner} runner @returns {string | WordsRef} */
const nameOrNone = (runner) => runnerName(runner) || { words: "runner.noName" };

/** @param {HTMLElement} node no longer says anything, now or in another language */
function unsay(node) {
  delete node.dataset.words;
  delete node.dataset.wordsValues;
  node.textContent = "";
}

/**
 * Does `work` on each item in tasks of a few milliseconds each, for as long
 * as `wanted` says so, and then `done`.
 * @template T
 * @param {T[]} items @param {() => boolean} wanted @param {(item: T) => void} work
 * @param {() => void} done
 */
function inShortTasks(items, wanted, work, done) {
  const shortTaskMs = 4;
  /** @param {number} first */
  const next = (first) => {
    const begun = performance.now();
    for (let index = first; wanted(); ++index) {
      if (index === items.length) {
        done();
        return;
      }
      if (performance.now() - begun > shortTaskMs) {
        setTimeout(() => next(index), 0);
        return;
      }
      work(items[index]);
    }
  };
  next(0);
}

/** @param {string} text @param {Limited} what */
function wholeNumber(text, what) {
  if (!/^\s*-?\d+\s*$/.test(text)) {
    return null;
  }
  const value = Number(text);
  const [low, high] = limits[what];
  return value >= low && value <= high ? value : null;
}

/**
 * @param {HTMLInputElement | HTMLSelectElement} input @param {Limited} what @param {boolean} valid
 */
function markInvalid(input, what, valid) {
  const note = document.getElementById(input.getAttribute("aria-errormessage") ?? "");
  input.setAttribute("aria-invalid", valid ? "false" : "true");
  if (note !== null) {
    const [low, high] = limits[what];
    if (valid) {
      unsay(note);
    } else {
      setWords(note, "editor.wholeNumber", { low: String(low), high: String(high) });
    }
    note.hidden = valid;
  }
}

// A name field cleaned of what a column cannot hold, as it is typed.
/** @param {HTMLInputElement} input */
function cleanNameIn(input) {
  const clean = cleanName(input.value);
  if (clean !== input.value) {
    input.value = clean;
  }
  return clean;
}

// A few minutes ahead, on the minute, as the time field takes it: the
// visitor's own time.
function suggestedStart() {
  const at = new Date(Math.ceil((Date.now() + suggestedLeadMs) / 60000) * 60000);
  const two = (/** @type {number} */ n) => String(n).padStart(2, "0");
  return `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())}T` +
    `${two(at.getHours())}:${two(at.getMinutes())}:00`;
}

/** @param {import("./types").EditorHost} host @returns {import("./types").Editor} */
export function createEditor(host) {
  /** @type {RaceData} */
  let data = { records: [], course: [], runners: [], leftOut: 0 };
  let filled = false;
  // A race day's form stays hidden until its race has been run (seal).
  let sealed = false;
  /** @type {import("./types").Swatches | null} */
  let swatches = null;

  const section = byId("editor", HTMLElement);
  const status = byId("editor-status", HTMLElement);
  const tbody = byId("field", HTMLTableElement).tBodies[0];
  const addButton = byId("add-runner", HTMLButtonElement);
  const adviceList = byId("advice-list", HTMLElement);
  const leftOut = byId("left-out", HTMLElement);
  const shareBox = byId("share-box", HTMLElement);
  const shareLink = byId("share-link", HTMLInputElement);
  const startAt = byId("start-at", HTMLInputElement);
  const picker = createPicker(swatchPicture);

  const nameInput = byId("course-name", HTMLInputElement);
  /** @type {Record<import("./types").CourseNumber, HTMLInputElement | HTMLSelectElement>} */
  const courseInputs = {
    direction: byId("course-direction", HTMLSelectElement),
    style: byId("course-style", HTMLSelectElement),
    section: byId("course-section", HTMLInputElement),
    start: byId("course-start", HTMLInputElement),
  };

  /** @param {string} key @param {WordsValues} [values] */
  function say(key, values) {
    setWords(status, key, values);
  }

  function explainCourse() {
    const view = courseView(data);
    const style = courseNumber(data, "style");
    setWords(byId("explain-direction", HTMLElement),
      view.rightward ? "editor.explain.rightward" : "editor.explain.leftward");
    const options = byId("course-direction", HTMLSelectElement).options;
    setWords(options[0], view.oddSide ? "editor.direction.leftward" : "editor.direction.rightward",
      { value: "0" });
    setWords(options[1], view.oddSide ? "editor.direction.rightward" : "editor.direction.leftward",
      { value: "1" });
    let scenery;
    if (view.oddSide) {
      scenery = "editor.scenery.oddSide";
    } else if (style === 1) {
      scenery = "editor.scenery.grandstand";
    } else {
      scenery = "editor.scenery.farCourse";
    }
    setWords(byId("explain-style", HTMLElement), "editor.explain.style", {
      surface: { words: style === 1 ? "editor.surface.dirt" : "editor.surface.turf" },
      scenery: { words: scenery },
    });
    setWords(byId("explain-section", HTMLElement),
      view.oddSide ? "editor.explain.odd" : "editor.explain.even");
    explainStart();
  }

  function explainStart() {
    const start = String(courseNumber(data, "start"));
    const covered = String(coverage(advise(data.runners).best));
    setWords(byId("explain-start", HTMLElement),
      sealed ? "editor.explain.startSealed" : "editor.explain.start", { start, covered });
  }

  function showCourse() {
    nameInput.value = courseName(data);
    for (const what of courseNumbers) {
      const input = courseInputs[what];
      input.value = String(courseNumber(data, what));
      if (what === "section" || what === "start") {
        markInvalid(input, what, wholeNumber(input.value, what) !== null);
      }
    }
    explainCourse();
  }

  nameInput.addEventListener("input", () => setCourseName(data, cleanNameIn(nameInput)));
  for (const what of courseNumbers) {
    const input = courseInputs[what];
    const isSelect = input instanceof HTMLSelectElement;
    input.addEventListener(isSelect ? "change" : "input", () => {
      const value = wholeNumber(input.value, what);
      if (!isSelect) {
        markInvalid(input, what, value !== null);
      }
      if (value !== null) {
        setCourseNumber(data, what, value);
      }
      explainCourse();
      showAdvice();
    });
  }

  /** @param {Kind} kind @param {number} value */
  function swatchPicture(kind, value) {
    const swatch = swatches === null ? null : swatches[kind](value);
    return swatchImage(swatch, choiceWords(kind, value), kind === "coat" ? 0.5 : 1.5);
  }

  /** A coat's name, or "silks 5". @param {Kind} kind @param {number} value @returns {WordsRef} */
  const choiceWords = (kind, value) => (kind === "coat" ? coatWords(value) :
    { words: "editor.silks", values: { silks: String(value) } });

  /**
   * Its swatch comes later (showSwatches) unless `withSwatch`: cutting the
   * swatches of a whole field at once would hold the page up.
   * @param {Kind} kind @param {number} index @param {Runner} runner @param {boolean} withSwatch
   */
  function pickButton(kind, index, runner, withSwatch) {
    const value = runnerNumber(runner, kind);
    const chosen = kind === "coat" ? coatWords(value) :
      { words: "editor.silksNumber", values: { silks: String(value) } };
    const picture = withSwatch ? swatchPicture(kind, value) :
      element("span", { className: "swatch pending " + kind, "aria-hidden": "true" });
    const button = element("button", {
      type: "button",
      className: "pick " + kind,
      "aria-haspopup": "dialog",
      "data-kind": kind,
    }, [picture, setWords(element("span"), chosen.words, chosen.values)]);
    return setLabel(button, kind === "coat" ? "editor.pick.coat" : "editor.pick.silks",
      { gate: String(index + 1), chosen });
  }

  /** @param {HTMLTableRowElement} tr @param {Kind} kind */
  const pickButtonIn = (tr, kind) =>
    /** @type {HTMLButtonElement} */ (tr.querySelector("button.pick." + kind));

  // In short tasks, so that the race goes on drawing in between; the editor
  // is busy until the last is in. A new field or new swatches start over.
  // Without swatches (no race could start on the files) every slot shows
  // its missing mark.
  let swatchRound = 0;
  function showSwatches() {
    const round = ++swatchRound;
    section.setAttribute("aria-busy", "true");
    /** @type {{ tr: HTMLTableRowElement, kind: Kind, value: number }[]} */
    const pictures = [];
    Array.from(tbody.rows).forEach((tr, index) => {
      for (const kind of /** @type {Kind[]} */ (["coat", "silks"])) {
        pictures.push({ tr, kind, value: runnerNumber(data.runners[index], kind) });
      }
    });
    inShortTasks(pictures, () => round === swatchRound,
      ({ tr, kind, value }) => pickButtonIn(tr, kind).firstElementChild
        ?.replaceWith(swatchPicture(kind, value)),
      () => section.removeAttribute("aria-busy"));
  }

  /**
   * @param {"grade" | "adjust"} what @param {number} index @param {Runner} runner
   * @returns {[HTMLInputElement, HTMLSpanElement]}
   */
  function numberInput(what, index, runner) {
    const id = `${what}-${index}`;
    const input = element("input", {
      type: "number",
      id,
      className: what,
      inputmode: "numeric",
      step: "1",
      min: String(limits[what][0]),
      max: String(limits[what][1]),
      "aria-errormessage": id + "-error",
      "aria-describedby": `speed-${index}`,
    });
    setLabel(input, what === "grade" ? "editor.gate.grade" : "editor.gate.adjust",
      { gate: String(index + 1) });
    input.value = String(runnerNumber(runner, what));
    const note = element("span", { id: id + "-error", className: "invalid-note", hidden: "" });
    return [input, note];
  }

  /** @param {Runner} runner @param {number} index */
  function row(runner, index) {
    const count = data.runners.length;
    const gate = { gate: String(index + 1) };
    const name = setLabel(element("input", {
      type: "text",
      className: "name",
      maxlength: String(maxNameLength),
      autocomplete: "off",
      spellcheck: "false",
    }), "editor.gate.name", gate);
    name.value = runnerName(runner);
    const actions = [
      ["up", "editor.gate.up", "↑"],
      ["down", "editor.gate.down", "↓"],
      ["remove", "editor.gate.remove", "✕"],
    ].map(([className, key, text]) =>
      setLabel(element("button", { type: "button", className, text }), key, gate));
    actions[0].disabled = index === 0;
    actions[1].disabled = index === count - 1;
    actions[2].disabled = count === 1;
    const grade = numberInput("grade", index, runner);
    const adjust = numberInput("adjust", index, runner);
    const tr = element("tr", { "data-index": String(index) }, [
      element("th", { scope: "row", className: "gate", text: String(index + 1) }),
      element("td", {}, [name]),
      element("td", {}, [pickButton("coat", index, runner, false)]),
      element("td", {}, [pickButton("silks", index, runner, false)]),
      element("td", {}, grade),
      element("td", {}, adjust),
      element("td", { className: "speed", id: `speed-${index}` }, [
        element("output", { className: "base" }),
        element("span", { className: "covers" }),
        element("span", { className: "warnings" }),
      ]),
      element("td", { className: "row-actions" }, actions),
    ]);
    for (const [what, [input]] of /** @type {const} */ ([["grade", grade], ["adjust", adjust]])) {
      markInvalid(input, what, wholeNumber(input.value, what) !== null);
    }
    return tr;
  }

  // Gradually: in short tasks, while the race goes on drawing; the editor is
  // busy until they are all in.
  let fieldRound = 0;
  let fieldComing = false;
  function showField(gradually = false) {
    const round = ++fieldRound;
    fieldComing = gradually;
    if (!gradually) {
      tbody.replaceChildren(...data.runners.map(row));
      showFieldAround();
      return;
    }
    section.setAttribute("aria-busy", "true");
    tbody.replaceChildren();
    inShortTasks(data.runners.map((runner, index) => ({ runner, index })),
      () => round === fieldRound, ({ runner, index }) => tbody.append(row(runner, index)),
      showFieldAround);
  }

  function showFieldAround() {
    fieldComing = false;
    addButton.disabled = data.runners.length >= maxRunners;
    leftOut.hidden = data.leftOut === 0;
    if (data.leftOut === 0) {
      unsay(leftOut);
    } else {
      setWords(leftOut, "editor.leftOut", { count: data.leftOut, first: String(maxRunners) });
    }
    showAdvice();
    showSwatches();
  }

  /**
   * The last row when there are fewer; its name when that control is
   * disabled, and the add button when no row is left.
   * @param {number} index @param {string} className
   */
  function focusRow(index, className) {
    const tr = tbody.rows[Math.min(index, tbody.rows.length - 1)];
    if (tr === undefined) {
      addButton.focus();
      return;
    }
    const control = /** @type {HTMLButtonElement | HTMLInputElement} */ (
      tr.querySelector("." + className));
    (control.disabled ? /** @type {HTMLElement} */ (tr.querySelector("input.name")) : control)
      .focus();
  }

  /** @param {Element} target */
  const rowIndex = (target) => Number(target.closest("tr")?.dataset.index);

  tbody.addEventListener("input", (event) => {
    const input = event.target;
    if (!(input instanceof HTMLInputElement)) {
      return;
    }
    const runner = data.runners[rowIndex(input)];
    if (input.classList.contains("name")) {
      setRunnerName(runner, cleanNameIn(input));
      return;
    }
    const what = input.classList.contains("grade") ? "grade" : "adjust";
    const value = wholeNumber(input.value, what);
    markInvalid(input, what, value !== null);
    if (value !== null) {
      setRunnerNumber(runner, what, value);
      showAdvice();
    }
  });

  tbody.addEventListener("click", (event) => {
    const button = event.target instanceof Element ? event.target.closest("button") : null;
    if (button === null || button.disabled) {
      return;
    }
    const index = rowIndex(button);
    const runners = data.runners;
    const kind = button.dataset.kind;
    if (button.classList.contains("pick") && (kind === "coat" || kind === "silks")) {
      openPicker(index, kind, button);
      return;
    }
    const name = nameOrNone(runners[index]);
    if (button.classList.contains("remove")) {
      runners.splice(index, 1);
      showField();
      focusRow(index, "remove");
      say("editor.said.removed", { name, count: runners.length });
      return;
    }
    const to = button.classList.contains("up") ? index - 1 : index + 1;
    [runners[index], runners[to]] = [runners[to], runners[index]];
    showField();
    focusRow(to, button.classList.contains("up") ? "up" : "down");
    say("editor.said.moved", { name, gate: String(to + 1) });
  });

  addButton.addEventListener("click", () => {
    if (data.runners.length >= maxRunners) {
      return;
    }
    data.runners.push(newRunner(data.runners.length + 1));
    showField();
    focusRow(data.runners.length - 1, "name");
    say("editor.said.added", { gate: String(data.runners.length) });
  });

  // The names are joined in the language of the time, so a change of
  // language shows the advice again.
  function showAdvice() {
    const advice = advise(data.runners);
    const best = String(advice.best);
    const worst = String(advice.worst);
    const gap = String(advice.best - advice.worst);
    /** @type {[string, string, WordsValues][]} */
    const items = [];
    /** @type {(string | WordsRef)[]} */
    const bestNames = [];
    /** @type {(string | WordsRef)[]} */
    const worstNames = [];
    Array.from(tbody.rows).forEach((tr, index) => {
      const speed = advice.speeds[index];
      const runner = data.runners[index];
      const part = (/** @type {string} */ selector) =>
        /** @type {HTMLElement} */ (tr.querySelector(selector));
      part("output.base").textContent = String(speed);
      setWords(part(".covers"), "editor.speed.covers", { distance: String(coverage(speed)) });
      /** @type {WordsRef[]} */
      const warnings = [];
      if (speed <= 0) {
        warnings.push({ words: "editor.warn.stays" });
      } else if (speed >= runsPastEnd) {
        warnings.push({ words: "editor.warn.runsPastEnd", values: { limit: String(runsPastEnd) } });
      } else if (speed > tiresAtOnce) {
        warnings.push({ words: "editor.warn.tires", values: { limit: String(tiresAtOnce) } });
      }
      if (speed === advice.best) {
        bestNames.push(nameOrNone(runner));
        if (advice.cameraStill) {
          warnings.push({ words: "editor.warn.cameraStill",
            values: { speed: String(speed), threshold: String(cameraThreshold) } });
        }
        if (advice.dropsOff) {
          warnings.push({ words: "editor.warn.best", values: { gap } });
        }
      }
      if (speed === advice.worst) {
        worstNames.push(nameOrNone(runner));
        if (advice.dropsOff) {
          warnings.push({ words: "editor.warn.worst", values: { gap } });
        }
      }
      part(".warnings").replaceChildren(...warnings.map((warning) => setWords(
        element("span", { className: "row-warning" }), "editor.warning", { warning })));
      tr.classList.toggle("warned", warnings.length > 0);
    });
    /** @param {(string | WordsRef)[]} names */
    const list = (names) => names.map((name) =>
      typeof name === "string" ? name : word(name.words)).join(word("editor.nameSeparator"));
    if (data.runners.length > 0) {
      if (advice.cameraStill) {
        items.push(["warning", "editor.advice.cameraStill", { threshold: String(cameraThreshold),
          best, names: list(bestNames), covered: String(coverage(advice.best)) }]);
      }
      if (advice.dropsOff) {
        items.push(["warning", "editor.advice.dropsOff", { best, worst, gap,
          limit: String(spreadLimit), names: list(worstNames),
          behind: String(coverage(advice.best) - coverage(advice.worst)) }]);
      }
      items.push(["note", "editor.advice.note",
        { best: String(coverage(advice.best)), worst: String(coverage(advice.worst)) }]);
    }
    adviceList.replaceChildren(...items.map(([kind, key, values]) =>
      kind === "warning" ?
        setWords(element("li", { className: kind }), "editor.warning",
          { warning: { words: key, values } }) :
        setWords(element("li", { className: kind }), key, values)));
    explainStart();
  }
  onLanguage(() => {
    if (filled) {
      showAdvice();
    }
  });

  /** @param {number} index @param {Kind} kind @param {HTMLElement} opener */
  function openPicker(index, kind, opener) {
    const runner = data.runners[index];
    const current = runnerNumber(runner, kind);
    const count = swatches === null ? 0 : kind === "coat" ? swatches.coatCount :
      swatches.silksCount;
    const values = Array.from({ length: count }, (_, value) => value);
    if (!values.includes(current)) {
      values.unshift(current);
    }
    // The picker is modal: the language cannot change while it is open.
    const heading = word(kind === "coat" ? "editor.picker.coat" : "editor.picker.silks",
      { gate: String(index + 1), name: nameOrNone(runner) });
    picker.open(kind, heading, values, current, opener, (value) => {
      setRunnerNumber(data.runners[index], kind, value);
      const button = pickButton(kind, index, data.runners[index], true);
      pickButtonIn(tbody.rows[index], kind).replaceWith(button);
      say("editor.said.picked", { gate: String(index + 1), chosen: choiceWords(kind, value) });
      return button;
    });
  }

  // The first field that cannot be used, after saying why; null when all can.
  function firstInvalid() {
    const invalid = document.querySelector('#editor [aria-invalid="true"]');
    if (invalid instanceof HTMLElement) {
      say("editor.said.invalid");
      invalid.focus();
    }
    return invalid;
  }

  byId("run", HTMLButtonElement).addEventListener("click", () => {
    if (firstInvalid() === null) {
      say("editor.said.running");
      host.play(copyData(data));
    }
  });

  byId("download", HTMLButtonElement).addEventListener("click", () => {
    if (firstInvalid() !== null) {
      return;
    }
    const files = writeTables(data);
    saveFile("courseDeta.txt", files.course);
    saveFile("rival.txt", files.rivals);
    say("editor.said.downloaded");
  });

  // The shipped race as it stands is linked by its start time alone.
  /** @param {number | null} at */
  function linkOfRace(at = null) {
    const race = linkOf(data) === linkOf(host.shipped()) && at !== null ? null : data;
    return linkOf(race, at);
  }

  /** @param {WordsRef} said what the link does */
  async function copyLink(said) {
    let copied = false;
    try {
      await navigator.clipboard.writeText(shareLink.value);
      copied = true;
    } catch (error) {
      // No clipboard here: the link stays selected for the visitor to copy.
    }
    say(copied ? "editor.said.linkCopied" : "editor.said.copyBelow", { said });
  }

  /** @param {string} link */
  function showLink(link) {
    host.setLink(link);
    shareLink.value = location.href;
    shareBox.hidden = false;
    shareLink.focus();
    shareLink.select();
  }

  // The start time in the field, in milliseconds since 1970 UTC; null after
  // saying why when there is none.
  function chosenStart() {
    const at = startAt.value === "" ? NaN : new Date(startAt.value).getTime();
    if (!Number.isFinite(at)) {
      say("editor.said.chooseStart");
      startAt.focus();
      return null;
    }
    return at;
  }

  byId("share", HTMLButtonElement).addEventListener("click", () => {
    if (firstInvalid() !== null) {
      return;
    }
    showLink(linkOf(data));
    if (startAt.value === "") {
      startAt.value = suggestedStart();
    }
    copyLink({ words: "editor.link.opens" });
  });

  byId("copy-link", HTMLButtonElement).addEventListener("click", async () => {
    shareLink.select();
    try {
      await navigator.clipboard.writeText(shareLink.value);
      say("editor.said.copied");
    } catch (error) {
      say("editor.said.notCopied");
    }
  });

  byId("schedule", HTMLButtonElement).addEventListener("click", () => {
    const at = firstInvalid() === null ? chosenStart() : null;
    if (at !== null) {
      showLink(linkOfRace(at));
      copyLink({ words: "editor.link.raceDay",
        values: { at: new Date(at).toLocaleString(language()) } });
    }
  });

  byId("calendar", HTMLButtonElement).addEventListener("click", () => {
    const at = firstInvalid() === null ? chosenStart() : null;
    if (at === null) {
      return;
    }
    showLink(linkOfRace(at));
    const title = word("editor.calendarTitle", { course: courseName(data) || "GALLOP" });
    const name = "gallop-race-" + new Date(at).toISOString().slice(0, 16).replace(/[-:]/g, "") +
      ".ics";
    saveFile(name, calendarOf(location.href, at, title), "text/calendar");
    say("editor.said.calendar", { file: name });
  });

  byId("shipped", HTMLButtonElement).addEventListener("click", () => {
    show(host.shipped());
    host.setLink("");
    say("editor.said.shipped");
    host.play(copyData(data));
  });

  /** @param {RaceData} race @param {boolean} gradually */
  function show(race, gradually = false) {
    filled = true;
    data = copyData(race);
    shareBox.hidden = true;
    showCourse();
    showField(gradually);
  }

  // Filled once the browser has time to spare, or at once when the editor
  // comes into view or is used, so that filling it does not hold up the
  // race's start.
  /** @param {() => RaceData} read */
  function showWhenWanted(read) {
    /** @type {IntersectionObserver | null} */
    let observer = null;
    const fill = () => {
      if (observer !== null) {
        observer.disconnect();
        observer = null;
      }
      section.removeEventListener("pointerdown", fill, true);
      section.removeEventListener("focusin", fill, true);
      if (!filled) {
        show(read(), true);
      }
    };
    section.addEventListener("pointerdown", fill, true);
    section.addEventListener("focusin", fill, true);
    if ("IntersectionObserver" in window) {
      observer = new IntersectionObserver((entries) => {
        if (entries.some((entry) => entry.isIntersecting)) {
          fill();
        }
      });
      observer.observe(section);
    }
    if ("requestIdleCallback" in window) {
      requestIdleCallback(fill, { timeout: fillTimeoutMs });
    } else {
      setTimeout(fill, fillFallbackMs);
    }
  }

  return {
    show,
    showWhenWanted,
    seal(on) {
      sealed = on;
      section.classList.toggle("sealed", on);
      byId("sealed-note", HTMLElement).hidden = !on;
      if (filled) {
        explainStart();
      }
    },
    useSwatches(found) {
      swatches = found;
      if (filled && !fieldComing) {
        showSwatches();
      }
    },
  };
}
