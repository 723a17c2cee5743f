// The finishing order: by distance covered, ties sharing a place.
import assert from "node:assert/strict";
import { test } from "node:test";
import { deadHeat, finishingOrder, ordinal } from "../../../src/page/order.js";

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

test("places read as ordinals", () => {
  for (const [n, text] of [[1, "1st"], [2, "2nd"], [3, "3rd"], [4, "4th"], [11, "11th"],
    [12, "12th"], [13, "13th"], [18, "18th"], [21, "21st"], [102, "102nd"], [111, "111th"]]) {
    assert.equal(ordinal(n), text);
  }
});
