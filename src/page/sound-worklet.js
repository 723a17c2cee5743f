// The race's sound, the audio thread's side: plays the samples the sound's
// worker makes (sound-worker.js), each tick's at its time. The stream's
// frame f is heard at the race's start + f / 48000 s, so the sound of tick
// k comes with the frame of tick k; the page tells it where the race's
// start falls on the audio clock. A tick whose samples have not come is
// silent; the worker hears which tick is playing and keeps a few ahead.
//
// From the page (the node's port): { worker: MessagePort }, the channel to
// the worker; { race, start, lastTick }, a race whose stream frame 0 falls
// on audio frame `start`; { race: 0 }, silence. From the worker:
// { race, tick, samples }, the sound of one tick, left and right
// interleaved. To the worker: { race, tick }, the tick now playing.

/** @typedef {{ race: number, tick: number, samples: Float32Array }} Tick */

// The synthesizer's frames a tick: 30 ms at 48 kHz, the audio clock's rate.
const framesPerTick = 1440;

class RaceSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.race = 0;
    this.start = 0;
    this.lastTick = 0;
    /** @type {Map<number, Float32Array>} */
    this.ticks = new Map();
    this.told = -1;
    /** @type {MessagePort | null} */
    this.worker = null;
    this.port.onmessage = (/** @type {MessageEvent<any>} */ event) => {
      const said = event.data;
      if (said.worker) {
        this.worker = said.worker;
        said.worker.onmessage = (/** @type {MessageEvent<Tick>} */ made) => {
          if (made.data.race === this.race) {
            this.ticks.set(made.data.tick, made.data.samples);
          }
        };
        return;
      }
      if (said.race !== this.race) {
        this.ticks.clear();
        this.told = -1;
      }
      this.race = said.race;
      this.start = said.start || 0;
      this.lastTick = said.lastTick || 0;
    };
  }

  /** @param {Float32Array[][]} inputs @param {Float32Array[][]} outputs */
  process(inputs, outputs) {
    const [left, right] = outputs[0];
    if (this.race === 0) {
      return true;
    }
    const first = currentFrame - this.start;
    for (let i = 0; i < left.length; ++i) {
      const frame = first + i;
      const tick = Math.floor(frame / framesPerTick);
      const samples = tick >= 0 && tick <= this.lastTick ? this.ticks.get(tick) : undefined;
      if (samples !== undefined) {
        const at = 2 * (frame - tick * framesPerTick);
        left[i] = samples[at];
        right[i] = samples[at + 1];
      }
    }
    const now = Math.floor(first / framesPerTick);
    if (now !== this.told && this.worker !== null) {
      this.told = now;
      this.worker.postMessage({ race: this.race, tick: now });
      for (const tick of this.ticks.keys()) {
        if (tick < now) {
          this.ticks.delete(tick);
        }
      }
    }
    return true;
  }
}

registerProcessor("race-sound", RaceSound);
