// The program as Emscripten builds it (gallop.js, an ES module made with
// gallop.wasm): the module it creates, with the exports the page calls
// (main.cpp) and the runtime's methods it keeps.

export interface GallopFileSystem {
  mkdir(path: string): void;
  readFile(path: string): Uint8Array;
  writeFile(path: string, data: Uint8Array): void;
  unlink(path: string): void;
}

export interface GallopModule {
  FS: GallopFileSystem;
  HEAPU8: Uint8Array<ArrayBuffer>;
  UTF8ToString(pointer: number): string;

  _gallopInterface(): number;
  _gallopStart(): number;
  _gallopPass(): number;
  _gallopPassUnseen(): number;
  _gallopGateOpen(): number;
  _gallopRunnerSilksX(index: number): number;
  _gallopRunnerSilksY(index: number): number;
  _gallopPixels(): number;
  _gallopTick(): number;
  _gallopFrameIntervalMs(): number;
  _gallopFinishCount(): number;
  _gallopFinishField(index: number, field: number): number;
  _gallopRunnerCount(): number;
  _gallopRunnerField(index: number, field: number): number;
  _gallopStartDistance(): number;
  _gallopSheetWidth(index: number): number;
  _gallopSheetHeight(index: number): number;
  _gallopSheetCell(index: number, x: number, y: number, width: number, height: number): number;
  _gallopCheckSheets(): number;
  _gallopFindingSheet(index: number): number;
  _gallopFindingBlocking(index: number): number;
  _gallopFindingText(index: number): number;
  _gallopFindingDetail(index: number): number;
  _gallopDecodeSheetAhead(index: number): void;
  _gallopCallCount(): number;
  _gallopCallTick(index: number): number;
  _gallopCallTicks(index: number): number;
  _gallopCallText(index: number): number;
  _gallopSetLanguage(language: number): void;
  _gallopCallIsResult(index: number): number;
  _gallopCallsWebVtt(): number;
  _gallopKeyUp(key: number): void;
  _gallopMouseMove(x: number, y: number): void;
  _gallopButtonUp(button: number): void;
}

export interface GallopOptions {
  // Shows why a data file cannot be used.
  showDataFileError(text: string): void;
}

export default function createGallop(options?: GallopOptions): Promise<GallopModule>;
