// The finishing order: by distance covered, ties sharing a place.
import assert from "node:assert/strict";
import { test } from "node:test";
import { deadHeat, finishingOrder, ordinal } from "../../../src/page/order.js";
import { wordsIn } from "../support/words.mjs";

const record = (distance) => ({ distance, bracket: 1, coat: 2, silks: 3 });

test("runners are placed by distance covered, ties sharing a place", () => {
  for (const [distances, gates, places] of [
    [[30, 10, 20], [2, 3, 1], [1, 2, 3]],
    [[10, 10, 20], [1, 2, 3], [1, 1, 3]],
    [[5, 5, 5], [1, 2, 3], [1, 1, 1]],
    [[20, 10, 10, 0], [4, 2, 3, 1], [1, 2, 2, 4]],
  ]) {
    const order = finishingOrder(distances.map(record), 1000, ["a", "b"]);
    assert.deepEqual(order.map((runner) => runner.gate), gates, String(distances));
    assert.deepEqual(order.map((runner) => runner.place), places, String(distances));
    assert.deepEqual(order.map((runner) => runner.covered),
      gates.map((gate) => 1000 - distances[gate - 1]));
  }
});

test("names go with their gates, and a dead heat is told apart", () => {
  const order = finishingOrder([record(10), record(5), record(10)], 100, ["One", "Two"]);
  assert.deepEqual(order.map((runner) => [runner.gate, runner.name]),
    [[2, "Two"], [1, "One"], [3, ""]]);
  assert.deepEqual(order.map((runner) => deadHeat(order, runner)), [false, true, true]);
  assert.deepEqual(finishingOrder([], 100, []), []);
});

test("places read as ordinals in the page's language", async () => {
  for (const [code, n, text] of [["en", 1, "1st"], ["en", 2, "2nd"], ["en", 3, "3rd"],
    ["en", 4, "4th"], ["en", 11, "11th"], ["en", 12, "12th"], ["en", 13, "13th"],
    ["en", 18, "18th"], ["en", 21, "21st"], ["en", 102, "102nd"], ["en", 111, "111th"],
    ["fr", 1, "1er"], ["fr", 2, "2e"], ["fr", 11, "11e"], ["ja", 1, "1着"], ["ja", 18, "18着"]]) {
    await wordsIn(code);
    assert.equal(ordinal(n), text, `${code} ${n}`);
  }
  await wordsIn("en");
});
