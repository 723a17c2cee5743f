// Listening to the page's sound in the browser. listen() is installed in a
// page before its own scripts: it counts the AudioContexts the page makes
// and records, exactly as float samples, what the sound's worklet plays and
// what goes out after the volume (ScriptProcessorNodes beside the page's
// own nodes), with the tick the canvas showed as each block was heard.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { sourceDir } from "./env.mjs";

// The synthesizer's frames a tick.
export const framesPerTick = 1440;

// The 64-bit FNV-1a hash of the shipped race's whole stream (ticks 0 to
// 700) as the native builds' synthesizer makes it, in hex: the one its own
// test holds (tests/sound_test.cpp).
export const nativeStreamHash = () => /hashOf\(first\), 0x([0-9a-f]{16})u/
  .exec(fs.readFileSync(path.join(sourceDir, "tests", "sound_test.cpp"), "utf8"))[1];

export function listen() {
  const sound = { contexts: [], worklet: [], out: [] };
  window.soundTest = sound;
  const Made = window.AudioContext;
  window.AudioContext = class extends Made {
    constructor(...options) {
      super(...options);
      sound.contexts.push(this);
    }
  };
  const connect = AudioNode.prototype.connect;
  const record = (node, blocks) => {
    const recorder = node.context.createScriptProcessor(4096, 2, 2);
    recorder.onaudioprocess = (event) => blocks.push({
      tick: Number(document.getElementById("screen").dataset.tick || 0),
      left: event.inputBuffer.getChannelData(0).slice(),
      right: event.inputBuffer.getChannelData(1).slice(),
    });
    connect.call(node, recorder);
    connect.call(recorder, node.context.destination);
  };
  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    if (this instanceof AudioWorkletNode) {
      record(this, sound.worklet);
    } else if (target === this.context.destination) {
      record(this, sound.out);
    }
    return result;
  };
}

export const contextCount = (page) => page.evaluate(() => window.soundTest.contexts.length);
export const contextState = (page) => page.evaluate(() =>
  window.soundTest.contexts.map((context) => context.state).join(",") || "none");
export const waitForContextState = (page, wanted, timeout = 10000) => page.waitForFunction(
  (s) => window.soundTest.contexts.length === 1 && window.soundTest.contexts[0].state === s,
  { timeout, polling: 50 }, wanted);

// Makes the stream of the shipped race in the page with the sound's own
// module, ticks 0 to 700, keeps it as window.reference and gives its
// 64-bit FNV-1a hash in hex.
export const makeReference = (page) => page.evaluate(async () => {
  const { loadSound } = await import("./sound-module.js");
  const sound = await loadSound();
  for (const file of ["deta/courseDeta.txt", "deta/rival.txt"]) {
    sound.writeFile(file, new Uint8Array(await (await fetch(file)).arrayBuffer()));
  }
  const size = sound.framesPerTick * 2;
  const stream = new Float32Array(701 * size);
  sound.start();
  stream.set(sound.samples(), 0);
  for (let tick = 1; tick <= 700; ++tick) {
    sound.next();
    stream.set(sound.samples(), tick * size);
  }
  window.reference = stream;
  // FNV-1a on two 32-bit halves: the prime is 2^40 + 0x1b3.
  let low = 0x84222325;
  let high = 0xcbf29ce4;
  for (const byte of new Uint8Array(stream.buffer)) {
    low = (low ^ byte) >>> 0;
    const product = low * 0x1b3;
    high = (high * 0x1b3 + low * 0x100 + Math.floor(product / 4294967296)) % 4294967296;
    low = product % 4294967296;
  }
  return high.toString(16).padStart(8, "0") + low.toString(16).padStart(8, "0");
});

// Waits until the worklet has played three blocks with sound in them after
// block `after` (the first may still hold the silence of a tick whose
// samples had not come), and finds the last in window.reference: the frame
// of the stream it starts on (-1 when it is not there) and the canvas's
// tick when it was heard.
export async function heardBlock(page, after = 0) {
  await page.waitForFunction((from) => window.soundTest.worklet.slice(from)
    .filter((block) => block.left.some((x) => Math.abs(x) > 0.001)).length >= 3,
  { timeout: 15000 }, after);
  return page.evaluate((from) => {
    const blocks = window.soundTest.worklet;
    let index = blocks.length - 1;
    while (index > from && !blocks[index].left.some((x) => Math.abs(x) > 0.001)) {
      index -= 1;
    }
    const { left, right, tick } = blocks[index];
    const stream = window.reference;
    const frames = stream.length / 2;
    const same = (at) => left.every((x, i) => stream[2 * (at + i)] === x &&
      stream[2 * (at + i) + 1] === right[i]);
    for (let at = 0; at + left.length <= frames; ++at) {
      if (stream[2 * at] === left[0] && same(at)) {
        return { frame: at, tick, block: index };
      }
    }
    return { frame: -1, tick, block: index };
  }, after);
}

// The block heard is the synthesizer's, sample for sample, and its sound is
// that of about the tick the canvas showed then (the audio's latency and
// the recorder's block of 4096 frames put it a few ticks either way).
export function assertHeard(heard) {
  assert.ok(heard.frame >= 0, "the worklet plays the synthesizer's samples, exactly");
  const tick = heard.frame / framesPerTick;
  assert.ok(Math.abs(tick - heard.tick) <= 12,
    `the sound of tick ${tick.toFixed(1)} is heard with the frame of tick ${heard.tick}`);
}
