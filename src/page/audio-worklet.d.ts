// What the sound's worklet (sound-worklet.js) uses of the audio thread's
// scope, which the DOM library the modules are checked with does not hold.
// Only the type checker reads this file.

declare class AudioWorkletProcessor {
  readonly port: MessagePort;
}

/** The audio frame that the quantum now being made starts on. */
declare const currentFrame: number;

declare function registerProcessor(name: string,
  processor: new () => AudioWorkletProcessor): void;
