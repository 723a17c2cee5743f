// The race clock's arithmetic: which tick is due at a given time, how long
// to wait for the next, and how a page that comes late joins the race, with
// a race of counted ticks in place of the program.
import assert from "node:assert/strict";
import { test } from "node:test";
import { catchUp, dueTick, endsAt, longestWaitMs, waitMs } from "../../../src/page/clock.js";

// A race as the program runs it: each pass runs one tick's update, and the
// pass after the last tick ends the race.
function countedRace(tick = 0, lastTick = 700) {
  const race = {
    lastTick,
    drawn: [],
    unseen: 0,
    tick: () => tick,
    frameIntervalMs: () => 30,
    gateOpen: () => tick > 0,
    pass() {
      tick += 1;
      if (tick > lastTick) {
        return "end";
      }
      race.drawn.push(tick);
      return "frame";
    },
    passUnseen() {
      tick += 1;
      race.unseen += 1;
      return tick > lastTick ? "end" : "none";
    },
  };
  return race;
}

test("the tick due is counted in whole intervals from the start", () => {
  for (const [now, due] of [[1000, 0], [1029, 0], [1030, 1], [1000 + 300 * 30 + 5, 300],
    [999, -1], [0, -34]]) {
    assert.equal(dueTick(1000, now, 30), due, `at ${now}`);
  }
  assert.equal(endsAt(1000, 700, 30), 1000 + 701 * 30);
});

test("the wait lasts until the next tick is due, and never long", () => {
  for (const [now, tick, wait] of [[1010, 0, 20], [1030, 1, 30], [1100, 1, 0], [0, 0, longestWaitMs],
    [1000 + 700 * 30, 700, 30]]) {
    assert.equal(waitMs(1000, now, tick, 30), wait, `at ${now}, tick ${tick}`);
  }
});

test("a pass draws only the tick due, the missed ones unseen", () => {
  for (const [what, from, due, drawn, tick, ended] of [
    ["before the start, the gate scene", 0, -5, [1], 1, false],
    ["the gate scene holds until tick 2 is due", 1, 1, [], 1, false],
    ["on time, the next tick", 1, 2, [2], 2, false],
    ["a page that joins mid-race", 0, 300, [300], 300, false],
    ["a pass that comes late", 120, 125, [125], 125, false],
    ["the last tick", 699, 700, [700], 700, false],
    ["past the last tick, the end", 700, 701, [], 701, true],
    ["a page that opens after the race", 0, 5000, [700], 701, true],
  ]) {
    const race = countedRace(from);
    const shown = [];
    const over = catchUp(race, due, () => shown.push(race.tick()));
    assert.deepEqual(race.drawn, drawn, what);
    assert.deepEqual(shown, drawn, what);
    assert.equal(race.tick(), tick, what);
    assert.equal(over, ended, what);
    assert.equal(race.unseen, tick - from - drawn.length, what);
  }
});

test("passes on time draw every tick once, in order", () => {
  const race = countedRace();
  const shown = [];
  let ended = false;
  for (let due = -3; !ended; ++due) {
    ended = catchUp(race, due, () => shown.push(race.tick()));
  }
  assert.deepEqual(shown, Array.from({ length: 700 }, (_, i) => i + 1));
  assert.equal(race.unseen, 1);
});
