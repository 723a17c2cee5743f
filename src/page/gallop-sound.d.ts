// The race's sound module as Emscripten builds it (gallop-sound.js, an ES
// module made with gallop-sound.wasm): the exports of sound.cpp and the
// runtime's methods it keeps.

export interface GallopSoundModule {
  FS: { mkdir(path: string): void; writeFile(path: string, data: Uint8Array): void };
  HEAPF32: Float32Array<ArrayBuffer>;

  _gallopSoundStart(): number;
  _gallopSoundNext(): number;
  _gallopSoundSamples(): number;
  _gallopSoundRate(): number;
  _gallopSoundFramesPerTick(): number;
}

export default function createGallopSound(): Promise<GallopSoundModule>;
