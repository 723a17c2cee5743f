// A race night's form, drawn at the off and not before: each runner's speed
// grade and adjustment, drawn on their own from one distribution for every
// runner, so that every number has the same chance and equal speeds (dead
// heats) can come up. A field that breaks the data files' advice (a best
// runner too slow for the camera to lock on, or a spread that leaves the
// last off the screen) is drawn again whole: nudging one runner would give
// that runner's number a chance of its own.

import { adviseSpeeds } from "../tables.js";

/** A source of random 32-bit words, as crypto.getRandomValues fills them. */
/** @typedef {() => number} Words */

/** The browser's cryptographic source, one word at a time. @type {Words} */
export function cryptoWords() {
  return crypto.getRandomValues(new Uint32Array(1))[0];
}

/**
 * A whole number from 0 to count - 1, each as likely as the others: words
 * past the last whole multiple of `count` are drawn again, so no number
 * gains from the remainder.
 * @param {Words} words @param {number} count 1 to 2^32
 */
export function below(words, count) {
  const span = 2 ** 32;
  const usable = span - (span % count);
  for (;;) {
    const word = words() >>> 0;
    if (word < usable) {
      return word % count;
    }
  }
}

/**
 * The shipped field's speeds lie in these: grades 4 to 8 and adjustments
 * of -12 to 12, base speeds (24 × grade + adjustment) of 84 to 204, whose
 * spread stays under the advice's 128.
 */
export const formRange = { grade: [4, 8], adjust: [-12, 12] };

/**
 * Draws `count` runners' grades and adjustments, in gate order.
 * @param {Words} words @param {number} count
 * @param {{ grade: number[], adjust: number[] }} [range]
 * @returns {{ grade: number, adjust: number }[]}
 */
export function drawForm(words, count, range = formRange) {
  /** @param {number[]} span */
  const within = ([low, high]) => low + below(words, high - low + 1);
  for (;;) {
    const form = Array.from({ length: count }, () =>
      ({ grade: within(range.grade), adjust: within(range.adjust) }));
    if (keepsAdvice(form)) {
      return form;
    }
  }
}

/**
 * Whether a field keeps the advice the race maker gives on base speeds
 * (24 × grade + adjustment): the best above the camera's threshold, the
 * spread under its limit.
 * @param {{ grade: number, adjust: number }[]} form
 */
export function keepsAdvice(form) {
  const advice = adviseSpeeds(form.map(({ grade, adjust }) => 24 * grade + adjust));
  return form.length > 0 && !advice.cameraStill && !advice.dropsOff;
}
