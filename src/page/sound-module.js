// The race's sound module (gallop-sound.wasm, sound.cpp): the only caller of
// its exports, for the sound's worker and Save as video's. It plays a race
// of its own from the data files written into it, a tick at a time.

import createGallopSound from "./gallop-sound.js";

/** @typedef {Awaited<ReturnType<typeof loadSound>>} SoundModule */

export async function loadSound() {
  const module = await createGallopSound();
  module.FS.mkdir("deta");
  const framesPerTick = module._gallopSoundFramesPerTick();
  return {
    rate: module._gallopSoundRate(),
    framesPerTick,
    /** @param {string} path @param {Uint8Array} bytes */
    writeFile: (path, bytes) => module.FS.writeFile(path, bytes),
    /** The race from the data files in place, at tick 0; false when they cannot be used. */
    start: () => module._gallopSoundStart() !== 0,
    /** The next update; its tick. */
    next: () => module._gallopSoundNext(),
    /** The sound of the tick now made, left and right interleaved: a copy. */
    samples() {
      const at = module._gallopSoundSamples() / 4;
      return module.HEAPF32.slice(at, at + framesPerTick * 2);
    },
  };
}
