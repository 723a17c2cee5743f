// The race's sound, the worker's side: plays its own copy of the race in
// the sound module (gallop-sound.wasm, sound.cpp) and makes each tick's
// samples a little ahead of the worklet that plays them (sound-worklet.js),
// so that the page's thread does no work for the sound.
//
// From the page: { worklet: MessagePort }, the channel to the worklet;
// { race, files: [[path, bytes], ...], lastTick }, a race to sound (race 0:
// none). From the worklet: { race, tick }, the tick it is playing; the
// worker then makes the ticks up to `ahead` past it, and when the worklet
// has jumped ahead (a visitor joining mid-race, a tab shown again) it runs
// the race on to that tick first, unheard. Every tick's samples go to the
// worklet as { race, tick, samples }.

import { loadSound } from "./sound-module.js";

// How far ahead of the tick playing the samples are made: 0.3 s.
const ahead = 10;

let race = 0;
let lastTick = 0;
// The tick whose samples the sound module holds (-1 before the race's
// first), and the last tick sent.
let current = -1;
let sent = -1;
/** @type {MessagePort | null} */
let worklet = null;

/**
 * @param {import("./sound-module.js").SoundModule} sound
 * @param {number} playing
 */
function makeUpTo(sound, playing) {
  if (worklet === null || race === 0) {
    return;
  }
  const until = Math.min(playing + ahead, lastTick);
  if (current < 0) {
    if (until < 0 || !sound.start()) {
      return;
    }
    current = 0;
  }
  for (;;) {
    if (current > sent && current >= playing) {
      const samples = sound.samples();
      worklet.postMessage({ race, tick: current, samples }, [samples.buffer]);
      sent = current;
    }
    if (current >= until) {
      return;
    }
    current = sound.next();
  }
}

/** @param {import("./sound-module.js").SoundModule} sound @param {any} said */
function hear(sound, said) {
  if (said.worklet) {
    worklet = said.worklet;
    said.worklet.onmessage = (/** @type {MessageEvent<{ race: number, tick: number }>} */ heard) => {
      if (heard.data.race === race) {
        makeUpTo(sound, heard.data.tick);
      }
    };
    return;
  }
  race = said.race;
  lastTick = said.lastTick || 0;
  current = -1;
  sent = -1;
  for (const [path, bytes] of said.files || []) {
    sound.writeFile(path, bytes);
  }
}

// What the page says is heard in order, once the module has loaded.
let loaded = loadSound();
self.onmessage = (/** @type {MessageEvent<any>} */ event) => {
  loaded = loaded.then((sound) => {
    hear(sound, event.data);
    return sound;
  });
};
