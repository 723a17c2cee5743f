// The finishing order, by distance covered after the last tick; runners
// that covered the same distance share a place, a dead heat.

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

/** @param {number} n 1 for "1st", 11 for "11th", 21 for "21st" */
export function ordinal(n) {
  const tens = n % 100;
  const suffix = tens >= 11 && tens <= 13 ? "th" : ["th", "st", "nd", "rd"][n % 10] || "th";
  return n + suffix;
}
