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
  advise, cameraThreshold, cleanName, coatName, copyData, courseName, courseNumber,
  courseNumbers, courseView, coverage, limits, maxNameLength, maxRunners, newRunner, runnerName,
  runnerNumber, runsPastEnd, setCourseName, setCourseNumber, setRunnerName, setRunnerNumber,
  spreadLimit, tiresAtOnce, writeTables,
} from "./tables.js";

/** @typedef {import("./types").RaceData} RaceData */
/** @typedef {import("./types").Runner} Runner */
/** @typedef {import("./types").Limited} Limited */
/** @typedef {import("./types").Kind} Kind */

// How far ahead the start time field suggests a race day.
const suggestedLeadMs = 5 * 60000;
// How long the editor may wait for the browser to be idle, and how long it
// waits where the browser cannot say so.
const fillTimeoutMs = 2000;
const fillFallbackMs = 300;

/** @param {Runner} runner */
const nameOrNone = (runner) => runnerName(runner) || "no name";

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
    note.textContent = valid ? "" : `a whole number from ${low} to ${high}`;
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

  /** @param {string} text */
  function say(text) {
    status.textContent = text;
  }

  function explainCourse() {
    const view = courseView(data);
    const style = courseNumber(data, "style");
    const arrow = view.rightward ? "left to right →" : "← right to left";
    byId("explain-direction", HTMLElement).textContent =
      `The field runs ${arrow} across the screen (with this section).`;
    const options = byId("course-direction", HTMLSelectElement).options;
    options[0].textContent = `0 — ${view.oddSide ? "right to left" : "left to right"}`;
    options[1].textContent = `1 — ${view.oddSide ? "left to right" : "right to left"}`;
    let scenery;
    if (view.oddSide) {
      scenery = "no grandstand on this section; the far course lies beyond the rails";
    } else if (style === 1) {
      scenery = "the grandstand stands behind the course";
    } else {
      scenery = "no grandstand: the far course and its rail lie behind";
    }
    byId("explain-style", HTMLElement).textContent = `${style === 1 ? "Dirt" : "Turf"}; ${scenery}.`;
    byId("explain-section", HTMLElement).textContent = view.oddSide ?
      "Odd: both rails lie near the top of the picture; no front rail." :
      "Even: the inside rail is at the bottom, and a front rail runs across the runners.";
    explainStart();
  }

  function explainStart() {
    const start = courseNumber(data, "start");
    const best = advise(data.runners).best;
    byId("explain-start", HTMLElement).textContent = `Every runner starts ${start} units out and ` +
      (sealed ? "counts down." : `counts down; the leader covers about ${coverage(best)} of them.`);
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
    return swatchImage(swatch, kind === "coat" ? coatName(value) : "silks " + value,
      kind === "coat" ? 0.5 : 1.5);
  }

  /**
   * Its swatch comes later (showSwatches) unless `withSwatch`: cutting the
   * swatches of a whole field at once would hold the page up.
   * @param {Kind} kind @param {number} index @param {Runner} runner @param {boolean} withSwatch
   */
  function pickButton(kind, index, runner, withSwatch) {
    const value = runnerNumber(runner, kind);
    const text = kind === "coat" ? coatName(value) : "No. " + value;
    const what = kind === "coat" ? "Coat" : "Silks";
    const picture = withSwatch ? swatchPicture(kind, value) :
      element("span", { className: "swatch pending " + kind, "aria-hidden": "true" });
    return element("button", {
      type: "button",
      className: "pick " + kind,
      "aria-haspopup": "dialog",
      "aria-label": `${what} of gate ${index + 1}: ${text}. Change`,
      "data-kind": kind,
    }, [picture, element("span", { text })]);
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
   * @param {string} label @returns {[HTMLInputElement, HTMLSpanElement]}
   */
  function numberInput(what, index, runner, label) {
    const id = `${what}-${index}`;
    const input = element("input", {
      type: "number",
      id,
      className: what,
      inputmode: "numeric",
      step: "1",
      min: String(limits[what][0]),
      max: String(limits[what][1]),
      "aria-label": `${label} of gate ${index + 1}`,
      "aria-errormessage": id + "-error",
      "aria-describedby": `speed-${index}`,
    });
    input.value = String(runnerNumber(runner, what));
    const note = element("span", { id: id + "-error", className: "invalid-note", hidden: "" });
    return [input, note];
  }

  /** @param {Runner} runner @param {number} index */
  function row(runner, index) {
    const count = data.runners.length;
    const name = element("input", {
      type: "text",
      className: "name",
      maxlength: String(maxNameLength),
      autocomplete: "off",
      spellcheck: "false",
      "aria-label": `Name of gate ${index + 1}`,
    });
    name.value = runnerName(runner);
    const actions = [
      ["up", `Move gate ${index + 1} up`, "↑"],
      ["down", `Move gate ${index + 1} down`, "↓"],
      ["remove", `Remove gate ${index + 1}`, "✕"],
    ].map(([className, label, text]) =>
      element("button", { type: "button", className, "aria-label": label, text }));
    actions[0].disabled = index === 0;
    actions[1].disabled = index === count - 1;
    actions[2].disabled = count === 1;
    const grade = numberInput("grade", index, runner, "Speed grade");
    const adjust = numberInput("adjust", index, runner, "Speed adjustment");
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
    leftOut.textContent = data.leftOut === 0 ? "" :
      `The rival table held ${data.leftOut} more record${data.leftOut === 1 ? "" : "s"} after ` +
      `the first ${maxRunners}; they never run, and Run and Download leave them out.`;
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
      say(`${name} removed; ${runners.length} runner${runners.length === 1 ? "" : "s"} left.`);
      return;
    }
    const to = button.classList.contains("up") ? index - 1 : index + 1;
    [runners[index], runners[to]] = [runners[to], runners[index]];
    showField();
    focusRow(to, button.classList.contains("up") ? "up" : "down");
    say(`${name} moved to gate ${to + 1}.`);
  });

  addButton.addEventListener("click", () => {
    if (data.runners.length >= maxRunners) {
      return;
    }
    data.runners.push(newRunner(data.runners.length + 1));
    showField();
    focusRow(data.runners.length - 1, "name");
    say(`Runner added in gate ${data.runners.length}.`);
  });

  function showAdvice() {
    const advice = advise(data.runners);
    /** @type {[string, string][]} */
    const items = [];
    /** @type {string[]} */
    const bestNames = [];
    /** @type {string[]} */
    const worstNames = [];
    Array.from(tbody.rows).forEach((tr, index) => {
      const speed = advice.speeds[index];
      const runner = data.runners[index];
      const part = (/** @type {string} */ selector) =>
        /** @type {HTMLElement} */ (tr.querySelector(selector));
      part("output.base").textContent = String(speed);
      part(".covers").textContent = `covers about ${coverage(speed)}`;
      const warnings = [];
      if (speed <= 0) {
        warnings.push("base speed 0 or less: stays in the gate");
      } else if (speed >= runsPastEnd) {
        warnings.push(`${runsPastEnd} or more: still running when the race ends`);
      } else if (speed > tiresAtOnce) {
        warnings.push(`above ${tiresAtOnce}: tires from the first stride`);
      }
      if (speed === advice.best) {
        bestNames.push(nameOrNone(runner));
        if (advice.cameraStill) {
          warnings.push(`best is ${speed}, not above ${cameraThreshold}: the camera never locks`);
        }
        if (advice.dropsOff) {
          warnings.push(`best: ${advice.best - advice.worst} faster than the worst`);
        }
      }
      if (speed === advice.worst) {
        worstNames.push(nameOrNone(runner));
        if (advice.dropsOff) {
          warnings.push(`worst: ${advice.best - advice.worst} slower than the best, drops off the screen`);
        }
      }
      part(".warnings").replaceChildren(
        ...warnings.map((text) => element("span", { className: "row-warning", text: "⚠ " + text })));
      tr.classList.toggle("warned", warnings.length > 0);
    });
    if (data.runners.length > 0) {
      if (advice.cameraStill) {
        items.push(["warning", `The camera locks onto the leader only once it is 400 units out, ` +
          `so the best base speed must be above ${cameraThreshold}. Here it is ${advice.best} ` +
          `(${bestNames.join(", ")}): the leader covers only about ${coverage(advice.best)} ` +
          "units and the camera never moves."]);
      }
      if (advice.dropsOff) {
        items.push(["warning", `The best base speed (${advice.best}) and the worst ` +
          `(${advice.worst}) are ${advice.best - advice.worst} apart, ${spreadLimit} or more: ` +
          `${worstNames.join(", ")} ends about ` +
          `${coverage(advice.best) - coverage(advice.worst)} units behind ` +
          "the leader and drops off the screen."]);
      }
      items.push(["note", `Every horse covers about 5 × its base speed before it stops: ` +
        `the best about ${coverage(advice.best)} units, the worst about ` +
        `${coverage(advice.worst)}.`]);
    }
    adviceList.replaceChildren(...items.map(([kind, text]) =>
      element("li", { className: kind }, [(kind === "warning" ? "⚠ " : "") + text])));
    explainStart();
  }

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
    const heading = `${kind === "coat" ? "Coat" : "Silks"} for gate ${index + 1}, ` +
      nameOrNone(runner);
    picker.open(kind, heading, values, current, opener, (value) => {
      setRunnerNumber(data.runners[index], kind, value);
      const button = pickButton(kind, index, data.runners[index], true);
      pickButtonIn(tbody.rows[index], kind).replaceWith(button);
      say(`Gate ${index + 1}: ${kind === "coat" ? coatName(value) : "silks " + value}.`);
      return button;
    });
  }

  // The first field that cannot be used, after saying why; null when all can.
  function firstInvalid() {
    const invalid = document.querySelector('#editor [aria-invalid="true"]');
    if (invalid instanceof HTMLElement) {
      say("Some values cannot be used yet: correct the fields marked in red first.");
      invalid.focus();
    }
    return invalid;
  }

  byId("run", HTMLButtonElement).addEventListener("click", () => {
    if (firstInvalid() === null) {
      say("Your race is running.");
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
    say("courseDeta.txt and rival.txt saved: put them in the deta folder beside the program.");
  });

  // The shipped race as it stands is linked by its start time alone.
  /** @param {number | null} at */
  function linkOfRace(at = null) {
    const race = linkOf(data) === linkOf(host.shipped()) && at !== null ? null : data;
    return linkOf(race, at);
  }

  /** @param {string} said */
  async function copyLink(said) {
    let copied = false;
    try {
      await navigator.clipboard.writeText(shareLink.value);
      copied = true;
    } catch (error) {
      // No clipboard here: the link stays selected for the visitor to copy.
    }
    say(copied ? `Link copied: ${said}` : `Copy the link below: ${said}`);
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
      say("Choose a start time first.");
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
    copyLink("it opens this page with the race in the editor.");
  });

  byId("copy-link", HTMLButtonElement).addEventListener("click", async () => {
    shareLink.select();
    try {
      await navigator.clipboard.writeText(shareLink.value);
      say("Link copied.");
    } catch (error) {
      say("The browser would not copy it: the link is selected, copy it by hand.");
    }
  });

  byId("schedule", HTMLButtonElement).addEventListener("click", () => {
    const at = firstInvalid() === null ? chosenStart() : null;
    if (at !== null) {
      showLink(linkOfRace(at));
      copyLink(`everyone who opens it sees the gate open at ${new Date(at).toLocaleString()}.`);
    }
  });

  byId("calendar", HTMLButtonElement).addEventListener("click", () => {
    const at = firstInvalid() === null ? chosenStart() : null;
    if (at === null) {
      return;
    }
    showLink(linkOfRace(at));
    const title = (courseName(data) || "GALLOP") + ": the race";
    const name = "gallop-race-" + new Date(at).toISOString().slice(0, 16).replace(/[-:]/g, "") +
      ".ics";
    saveFile(name, calendarOf(location.href, at, title), "text/calendar");
    say(`${name} saved: it puts the race in a calendar, with its link.`);
  });

  byId("shipped", HTMLButtonElement).addEventListener("click", () => {
    show(host.shipped());
    host.setLink("");
    say("Back to the shipped race, which is running.");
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
