// Keeping time: tick k is drawn at the start + k × the frame interval,
// whatever the device. A late pass runs the updates it missed unseen (the
// race stays the same race) and draws only the tick due, so a slow phone
// skips frames rather than playing in slow motion, and a page opened late
// or shown again joins the race where it is.

/** @typedef {import("./types").Race} Race */

/** Milliseconds since 1970 UTC, by this page's clock; steady within a visit. */
export const clock = () => performance.timeOrigin + performance.now();

// The longest wait between two passes, so that a countdown is redrawn each
// second and a wait is never longer than the clock asks for.
export const longestWaitMs = 250;

/**
 * Negative before the start, 0 during the first interval.
 * @param {number} start @param {number} now @param {number} interval
 */
export const dueTick = (start, now, interval) => Math.floor((now - start) / interval);

/**
 * Until the next tick is due, at most longestWaitMs.
 * @param {number} start @param {number} now @param {number} tick @param {number} interval
 */
export const waitMs = (start, now, tick, interval) =>
  Math.max(0, Math.min(start + (tick + 1) * interval - now, longestWaitMs));

/**
 * After the last tick's interval.
 * @param {number} start @param {number} lastTick @param {number} interval
 */
export const endsAt = (start, lastTick, interval) => start + (lastTick + 1) * interval;

/**
 * Brings `race` to the tick due: before the start the gate scene, the race's
 * first frame, is drawn; past the last tick one more pass ends the race.
 * Returns true once the race has ended.
 * @param {Race} race @param {number} due @param {() => void} show
 */
export function catchUp(race, due, show) {
  let result = race.tick() === 0 && due < 1 ? race.pass() : "none";
  if (result === "frame") {
    show();
  }
  const drawUpTo = Math.min(due, race.lastTick);
  while (result !== "end" && race.tick() < drawUpTo - 1) {
    result = race.passUnseen();
  }
  if (result !== "end" && race.tick() < drawUpTo) {
    result = race.pass();
    if (result === "frame") {
      show();
    }
  }
  if (result !== "end" && due > race.lastTick) {
    result = race.passUnseen();
  }
  return result === "end";
}

/**
 * Passes on a timer, each running every update due. A tab shown again, or
 * a page woken from sleep, joins the race at once rather than at its next
 * timer.
 * @param {Race} race @param {import("./types").ClockHost} host
 * @returns {import("./types").RaceClock}
 */
export function raceClock(race, host) {
  /** @type {ReturnType<typeof setTimeout> | null} */
  let timer = null;
  let start = 0;

  function stop() {
    if (timer !== null) {
      clearTimeout(timer);
      timer = null;
    }
  }

  function pass() {
    timer = null;
    host.beforePass();
    const interval = race.frameIntervalMs();
    const now = clock();
    const due = dueTick(start, now, interval);
    host.countdown(start, now);
    const ended = catchUp(race, due, host.show);
    if (!ended && race.gateOpen()) {
      host.gateOpened();
    }
    if (ended) {
      host.ended(now);
      return;
    }
    timer = setTimeout(pass, waitMs(start, now, race.tick(), interval));
  }

  function rejoin() {
    if (timer !== null && document.visibilityState === "visible") {
      stop();
      pass();
    }
  }
  document.addEventListener("visibilitychange", rejoin);
  document.addEventListener("resume", rejoin);
  window.addEventListener("pageshow", rejoin);

  return {
    stop,
    begin(at) {
      start = at === null ? clock() : at;
      // For measurements of the page's pace: when this race's tick 0 was
      // due, where that was after the page opened.
      performance.clearMarks("race start");
      if (start >= performance.timeOrigin) {
        performance.mark("race start", { startTime: start - performance.timeOrigin });
      }
      return at !== null && clock() >= endsAt(start, race.lastTick, race.frameIntervalMs());
    },
    run: pass,
    startTime: () => start,
  };
}
