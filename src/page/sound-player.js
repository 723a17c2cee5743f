// The race's sound, the page's side once the visitor has turned it on: an
// AudioContext at the synthesizer's 48 kHz, the worklet that plays the
// samples (sound-worklet.js) through a gain for the volume, and the worker
// that makes them (sound-worker.js) from its own copy of the race. The page
// only says which race plays and where its start falls on the audio clock;
// samples go from the worker to the worklet without passing through here.
// A hidden tab is silent (the context is suspended) and, shown again, goes
// on where the race is by then.

import { clock } from "./clock.js";
import { keepLater } from "./offline.js";

/** The files the sound needs, kept offline once it has played. */
const soundFiles = ["sound-player.js", "sound-worker.js", "sound-worklet.js", "sound-module.js",
  "gallop-sound.js", "gallop-sound.wasm"];

// The audio clock drifts from the page's; past this it is set again.
const driftSeconds = 0.01;

/**
 * @param {AudioContext} context made in the visitor's gesture
 * @param {number} level the volume, 0 to 1
 * @returns {Promise<import("./types").SoundPlayer>}
 */
export async function createPlayer(context, level) {
  await context.audioWorklet.addModule("sound-worklet.js");
  const node = new AudioWorkletNode(context, "race-sound",
    { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
  const gain = new GainNode(context, { gain: level });
  node.connect(gain).connect(context.destination);
  const worker = new Worker("sound-worker.js", { type: "module" });
  const channel = new MessageChannel();
  worker.postMessage({ worklet: channel.port1 }, [channel.port1]);
  node.port.postMessage({ worker: channel.port2 }, [channel.port2]);
  keepLater(soundFiles);

  /** @type {import("./types").SoundRace | null} */
  let playing = null;
  let race = 0;
  // The audio frame on which the race's stream starts, as last told.
  let start = 0;
  /** @type {ReturnType<typeof setInterval> | null} */
  let timer = null;

  // Where the race's start falls on the audio clock: the frame rendered now
  // is heard after the context's latency.
  function startFrame() {
    const latency = (context.outputLatency || 0) + context.baseLatency;
    const raceStart = playing === null ? 0 : playing.start;
    return Math.round((context.currentTime + latency + (raceStart - clock()) / 1000) *
      context.sampleRate);
  }

  function tell() {
    if (playing !== null && context.state === "running") {
      start = startFrame();
      node.port.postMessage({ race, start, lastTick: playing.lastTick });
    }
  }

  // Follows the page's clock while the race plays.
  function follow() {
    if (playing !== null && context.state === "running" &&
        Math.abs(startFrame() - start) > driftSeconds * context.sampleRate) {
      tell();
    }
  }

  async function wake() {
    if (playing !== null && document.visibilityState === "visible") {
      await context.resume();
      tell();
    } else {
      await context.suspend();
    }
  }
  document.addEventListener("visibilitychange", () => {
    wake().catch(() => {});
  });

  return {
    play(next) {
      playing = next;
      race += 1;
      if (timer !== null) {
        clearInterval(timer);
        timer = null;
      }
      // Silent until the worklet hears where the new race starts.
      node.port.postMessage({ race: 0 });
      if (next !== null) {
        worker.postMessage({ race, files: next.files, lastTick: next.lastTick });
        timer = setInterval(follow, 1000);
      }
      wake().catch(() => {});
    },
    volume(level) {
      gain.gain.value = level;
    },
  };
}
