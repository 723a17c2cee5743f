// The result under the picture: the finishing order as a table once the
// race has ended, in the place where the race card stood.

import { byId, element } from "./dom.js";
import { deadHeat } from "./order.js";
import { swatchImage } from "./swatches.js";
import { coatWords } from "./tables.js";
import { setWords } from "./words.js";

const table = byId("result-table", HTMLTableElement);
const waiting = byId("result-waiting", HTMLElement);
const hint = byId("result-hint", HTMLElement);

/**
 * The panel's first line, true at each moment of a race: the words
 * result.hint.gate, .running, .ended or .stopped.
 * @param {"gate" | "running" | "ended" | "stopped"} moment
 */
export function describeResult(moment) {
  const key = `result.hint.${moment}`;
  if (hint.dataset.words !== key) {
    setWords(hint, key);
  }
}

/** @param {string} className @param {(Node | string)[]} children */
const cell = (className, ...children) => element("td", { className }, children);

export function hideResult() {
  table.hidden = true;
  waiting.hidden = false;
}

/**
 * Returns the rows, in the order's order.
 * @param {import("./types").Placed[]} order @param {import("./types").Swatches} swatches
 */
export function showResult(order, swatches) {
  const rows = order.map((runner) => {
    const tr = element("tr", { "data-place": String(runner.place),
      "data-gate": String(runner.gate), "data-covered": String(runner.covered) });
    tr.classList.toggle("winner", runner.place === 1);
    const place = cell("place", String(runner.place));
    if (deadHeat(order, runner)) {
      place.append(" ", setWords(element("span", { className: "tie" }), "board.deadHeat"));
    }
    const coat = coatWords(runner.coat);
    const coatWorded = setWords(element("span"), coat.words, coat.values);
    const bracket = element("span", { className: "bracket-mark" },
      [swatchImage(swatches.bracket(runner.bracket), "", 0.5), String(runner.bracket)]);
    tr.append(place, cell("gate", String(runner.gate)), cell("bracket", bracket),
      cell("name", runner.name),
      cell("coat", swatchImage(swatches.coat(runner.coat), coat, 0.4), " ", coatWorded),
      cell("silks", swatchImage(swatches.silks(runner.silks), "", 1), " " + runner.silks),
      cell("covered", String(runner.covered)));
    return tr;
  });
  table.tBodies[0].replaceChildren(...rows);
  table.hidden = false;
  waiting.hidden = true;
  return rows;
}
