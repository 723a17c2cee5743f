// Race day: the countdown to a link's start time, the race card on which a
// visitor backs a runner, the marker that follows it and what became of it.
// Nothing here draws into the canvas: the marker and the countdown lie on a
// layer over it.

import { byId, element, keep, kept } from "./dom.js";
import { deadHeat, placeWords } from "./order.js";
import { swatchImage } from "./swatches.js";
import { coatWords } from "./tables.js";
import { language, onLanguage, setWords, word } from "./words.js";

/** @typedef {import("./types").CardRunner} CardRunner */
/** @typedef {import("./types").Swatches} Swatches */

const storagePrefix = "gallop-pick:";
// Where the marker points: just above the rider's cap, over the middle of
// the silks' cell, which the cap sits 14 pixels above.
const capRise = 14;

/** @param {number} seconds as "4:32" or "1:04:32" */
function duration(seconds) {
  const h = Math.floor(seconds / 3600);
  const m = Math.floor((seconds % 3600) / 60);
  const s = seconds % 60;
  const two = (/** @type {number} */ n) => String(n).padStart(2, "0");
  return h > 0 ? `${h}:${two(m)}:${two(s)}` : `${m}:${two(s)}`;
}

/**
 * In the visitor's own time, written the page language's way: "17:00", or
 * "17:00 on Thu 24 Dec" when it is not today.
 * @param {number} at @param {number} now
 */
function localTime(at, now) {
  const start = new Date(at);
  const time = start.toLocaleTimeString(language(), start.getSeconds() === 0 ?
    { hour: "2-digit", minute: "2-digit" } :
    { hour: "2-digit", minute: "2-digit", second: "2-digit" });
  if (start.toDateString() === new Date(now).toDateString()) {
    return time;
  }
  return word("raceday.timeOnDay", { time, day: start.toLocaleDateString(language(),
    { weekday: "short", day: "numeric", month: "short" }) });
}

/** @typedef {[key: string, values: import("./types").WordsValues]} Words */

/**
 * Puts `words` into `node`, or leaves it empty (null).
 * @param {HTMLElement} node @param {Words | null} words
 */
function putWords(node, words) {
  if (words !== null) {
    setWords(node, ...words);
  } else {
    delete node.dataset.words;
    node.textContent = "";
  }
}

/** @param {{ name: string }} runner @returns {string | import("./types").WordsRef} */
const nameOf = (runner) => runner.name || { words: "runner.noName" };
/** @param {{ gate: number, name: string }} runner */
const runnerWords = (runner) => ({ words: "raceday.runner",
  values: { gate: String(runner.gate), name: nameOf(runner) } });

/** @param {import("./types").RaceDayHost} host @returns {import("./types").RaceDay} */
export function createRaceDay(host) {
  const canvas = byId("screen", HTMLCanvasElement);
  const marker = byId("marker", HTMLElement);
  const markerNumber = /** @type {HTMLElement} */ (marker.querySelector(".number"));
  const banner = byId("countdown", HTMLElement);
  const card = byId("race-card", HTMLFieldSetElement);
  const cardRows = byId("race-card-runners", HTMLElement);
  const cardNote = byId("race-card-note", HTMLElement);
  const pickLine = byId("pick-line", HTMLElement);
  const silksMiddle = host.silksWidth / 2;
  /** @type {CardRunner[]} */
  let runners = [];
  let storageKey = "";
  /** @type {number | null} */
  let pick = null;
  let open = false;
  /** @type {number | null} */
  let shownTick = null;

  function sayPick() {
    const runner = runners.find((r) => r.gate === pick);
    putWords(pickLine, runner !== undefined ?
      [open ? "raceday.pick.open" : "raceday.pick.closed", { runner: runnerWords(runner) }] :
      open ? ["raceday.pick.none", {}] : null);
  }

  /** @param {number} gate */
  function choose(gate) {
    pick = gate;
    keep(storageKey, String(gate));
    sayPick();
    if (shownTick !== null) {
      follow(shownTick);
    }
  }

  /**
   * Its radio is one of the card's own group, so that no other radios on
   * the page (the editor's picker) take its choice away.
   * @param {CardRunner} runner @param {Swatches} swatches
   */
  function cardRow(runner, swatches) {
    const radio = element("input", { type: "radio", name: "race-card-pick",
      value: String(runner.gate) });
    radio.checked = runner.gate === pick;
    radio.addEventListener("change", () => {
      if (radio.checked) {
        choose(runner.gate);
      }
    });
    return element("label", { className: "card-runner", "data-gate": String(runner.gate) }, [
      radio,
      element("span", { className: "card-gate", text: String(runner.gate) }),
      element("span", { className: "card-looks" }, [
        swatchImage(swatches.bracket(runner.bracket), "", 0.5),
        swatchImage(swatches.coat(runner.coat), "", 0.4),
        swatchImage(swatches.silks(runner.silks), "", 1),
      ]),
      runner.name ? element("span", { className: "card-name", text: runner.name }) :
        setWords(element("span", { className: "card-name" }), "runner.noName"),
      setWords(element("span", { className: "card-words" }), "raceday.card.looks",
        { bracket: String(runner.bracket), coat: coatWords(runner.coat),
          silks: String(runner.silks) }),
    ]);
  }

  /**
   * Where the pick came; null without a pick.
   * @param {import("./types").Placed[]} order @returns {Words | null}
   */
  function outcomeWords(order) {
    const runner = order.find((r) => r.gate === pick);
    return runner === undefined ? null :
      [deadHeat(order, runner) ? "raceday.outcome.joint" : "raceday.outcome",
        { runner: runnerWords(runner), place: placeWords(runner.place), count: order.length }];
  }

  // The banner's words, made again when the language changes: the times in
  // it are written the language's way.
  /** @type {(() => Words) | null} */
  let bannerWords = null;
  /** @param {(() => Words) | null} words */
  function showBanner(words) {
    bannerWords = words;
    banner.hidden = words === null;
    if (words !== null) {
      setWords(banner, ...words());
    }
  }
  onLanguage(() => showBanner(bannerWords));

  /** @param {number} tick */
  function follow(tick) {
    shownTick = tick;
    const runner = runners.find((r) => r.gate === pick);
    if (runner === undefined) {
      marker.hidden = true;
      return;
    }
    const place = host.place(runner.gate - 1);
    const scale = canvas.clientWidth / canvas.width;
    const x = place.x + silksMiddle;
    const y = Math.max(0, place.y - capRise);
    // Off the picture, the marker waits at the edge the runner went out by.
    const edge = x < 0 ? "left" : x >= canvas.width ? "right" : "";
    const shownX = Math.min(Math.max(x, 0), canvas.width);
    marker.dataset.edge = edge;
    marker.dataset.x = String(x);
    marker.dataset.y = String(y);
    marker.dataset.tick = String(tick);
    markerNumber.textContent = String(runner.gate);
    marker.style.transform = `translate(${canvas.offsetLeft + shownX * scale}px, ` +
      `${canvas.offsetTop + y * scale}px)`;
    marker.hidden = false;
  }

  return {
    clear() {
      open = false;
      runners = [];
      pick = null;
      shownTick = null;
      marker.hidden = true;
      card.hidden = true;
      cardRows.replaceChildren();
      putWords(pickLine, null);
      showBanner(null);
    },

    showCard(field, swatches, link) {
      runners = field;
      storageKey = storagePrefix + link;
      const backed = Number(kept(storageKey));
      pick = runners.some((runner) => runner.gate === backed) ? backed : null;
      open = true;
      cardRows.replaceChildren(...runners.map((runner) => cardRow(runner, swatches)));
      card.disabled = false;
      setWords(cardNote, "raceday.card.open");
      card.hidden = runners.length === 0;
      sayPick();
    },

    closeCard() {
      if (!open) {
        return;
      }
      open = false;
      card.disabled = true;
      setWords(cardNote, "raceday.card.closed");
      sayPick();
    },

    follow,

    countdown(start, now) {
      if (start === null || now >= start) {
        showBanner(null);
        return;
      }
      const seconds = Math.ceil((start - now) / 1000);
      showBanner(() => ["raceday.countdown",
        { left: duration(seconds), at: localTime(start, now) }]);
    },

    finished(order, rows) {
      // The finishing order takes the card's place, in the box the card
      // scrolled in: from the top, or with the pick's row in the middle.
      card.hidden = true;
      const box = card.parentElement;
      const mine = order.findIndex((runner) => runner.gate === pick);
      putWords(pickLine, outcomeWords(order));
      if (mine < 0) {
        if (box !== null) {
          box.scrollTop = 0;
        }
        return;
      }
      if (box !== null) {
        box.scrollTop = Math.max(0, rows[mine].offsetTop - box.clientHeight / 2);
      }
      rows[mine].classList.add("picked");
      rows[mine].setAttribute("aria-current", "true");
    },

    pickOutcome(order) {
      const words = outcomeWords(order);
      return words === null ? "" : word(...words);
    },

    ranBefore(at, now) {
      showBanner(() => ["raceday.ranBefore", { at: localTime(at, now) }]);
    },
  };
}
