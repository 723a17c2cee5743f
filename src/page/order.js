// The finishing order, by distance covered after the last tick; runners
// that covered the same distance share a place, a dead heat.

import { word } from "./words.js";

/** @typedef {import("./types").Placed} Placed */

/**
 * @param {import("./types").RunnerRecord[]} records in gate order @param {number} startDistance
 * @param {string[]} names @returns {Placed[]}
 */
export function finishingOrder(records, startDistance, names) {
  const order = records.map((record, i) => ({
    ...record,
    gate: i + 1,
    covered: startDistance - record.distance,
    name: names[i] || "",
    place: 0,
  }));
  order.sort((a, b) => a.distance - b.distance || a.gate - b.gate);
  order.forEach((runner, index) => {
    const previous = order[index - 1];
    runner.place = previous !== undefined && previous.distance === runner.distance ?
      previous.place : index + 1;
  });
  return order;
}

/** @param {Placed[]} order @param {Placed} runner */
export const deadHeat = (order, runner) =>
  order.some((other) => other !== runner && other.place === runner.place);

/**
 * A place in the page's language: "1st", "1er", "1着".
 * @param {number} n
 */
export const ordinal = (n) => word("place", { count: n });

/**
 * The same as words that follow a change of language.
 * @param {number} n @returns {import("./types").WordsRef}
 */
export const placeWords = (n) => ({ words: "place", values: { count: n } });
