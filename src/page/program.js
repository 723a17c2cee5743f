// The program, gallop.wasm: the only caller of its exports. What the page
// needs to know of it (sizes, the last tick, the sheets' cells) it hands out
// itself, once. Nothing here touches the page, so that the video worker can
// load a program of its own.

import createGallop from "./gallop.js";

/** @typedef {import("./types").PassResult} PassResult */

export class Program {
  /** @param {import("./gallop.js").GallopModule} module */
  constructor(module) {
    /** @private */
    this.module = module;
    /** @type {import("./types").Interface} */
    const known = JSON.parse(module.UTF8ToString(module._gallopInterface()));
    /** @private */
    this.known = known;
    this.width = known.width;
    this.height = known.height;
    /** The tick of the race's last frame; the pass after it ends the race. */
    this.lastTick = known.lastTick;
    this.sheetPaths = known.sheets.map((name) => "image/" + name);
    // The sheets the page cuts swatches from, by their place in sheetPaths.
    this.horseSheet = known.sheets.indexOf("horse.bmp");
    this.uniformSheet = known.sheets.indexOf("uniform.bmp");
    this.coatCell = known.coatCell;
    this.silksCell = known.silksCell;
    this.bracketCell = known.bracketCell;
  }

  /** A race from the files now in place; false when a data file could not be used. */
  start() {
    return this.module._gallopStart() !== 0;
  }

  /** @private @param {number} result @returns {PassResult} */
  passResult(result) {
    const known = this.known.pass;
    return result === known.showsFrame ? "frame" : result === known.endsRace ? "end" : "none";
  }

  pass() {
    return this.passResult(this.module._gallopPass());
  }

  /** A frame pass that no one will see: never "frame". */
  passUnseen() {
    return this.passResult(this.module._gallopPassUnseen());
  }

  tick() {
    return this.module._gallopTick();
  }

  frameIntervalMs() {
    return this.module._gallopFrameIntervalMs();
  }

  gateOpen() {
    return this.module._gallopGateOpen() !== 0;
  }

  /** The last frame drawn, RGBA: a view of the program's memory, good until it next runs. */
  frame() {
    return new Uint8ClampedArray(this.module.HEAPU8.buffer, this.module._gallopPixels(),
      this.width * this.height * 4);
  }

  /**
   * @private @param {(index: number, field: number) => number} read @param {number} count
   * @returns {import("./types").RunnerRecord[]}
   */
  records(read, count) {
    const field = this.known.runnerField;
    return Array.from({ length: count }, (_, i) => ({
      distance: read(i, field.distance),
      bracket: read(i, field.bracket),
      coat: read(i, field.coat),
      silks: read(i, field.silks),
    }));
  }

  /** The runners of the race now set up, as they stand. */
  runners() {
    return this.records(this.module._gallopRunnerField, this.module._gallopRunnerCount());
  }

  /** The runners as they stood after the last tick; none before it. */
  finish() {
    return this.records(this.module._gallopFinishField, this.module._gallopFinishCount());
  }

  startDistance() {
    return this.module._gallopStartDistance();
  }

  /** @param {number} index */
  silksPlace(index) {
    return { x: this.module._gallopRunnerSilksX(index), y: this.module._gallopRunnerSilksY(index) };
  }

  /** How many calls the commentary has made in this race so far. */
  callCount() {
    return this.module._gallopCallCount();
  }

  /**
   * Call `index` of this race: the tick after whose update it was made, how
   * many ticks it stays up (fewer once the next call cuts it short), its
   * text, and whether it is the result.
   * @param {number} index @returns {import("./types").Call}
   */
  call(index) {
    const m = this.module;
    return { tick: m._gallopCallTick(index), ticks: m._gallopCallTicks(index),
      text: m.UTF8ToString(m._gallopCallText(index)), result: m._gallopCallIsResult(index) === 1 };
  }

  /**
   * The calls' language from now on, those made too: 0 English, 1 Japanese,
   * 2 French. @param {number} index
   */
  setLanguage(index) {
    this.module._gallopSetLanguage(index);
  }

  /** The calls so far as a WebVTT file: the recorder's --captions file. */
  callsWebVtt() {
    return this.module.UTF8ToString(this.module._gallopCallsWebVtt());
  }

  /** @param {boolean} escape Escape ends the race; any other key is only a key */
  keyUp(escape) {
    this.module._gallopKeyUp(escape ? this.known.escapeKey : 0);
  }

  /** @param {number} x @param {number} y */
  mouseMove(x, y) {
    this.module._gallopMouseMove(x, y);
  }

  /** @param {number} button as a DOM event numbers it */
  buttonUp(button) {
    this.module._gallopButtonUp(button);
  }

  /** @param {number} index of sheetPaths */
  decodeSheetAhead(index) {
    this.module._gallopDecodeSheetAhead(index);
  }

  /** @param {number} index */
  sheetSize(index) {
    const width = this.module._gallopSheetWidth(index);
    const height = this.module._gallopSheetHeight(index);
    return width > 0 && height > 0 ? { width, height } : null;
  }

  /**
   * A cell of a loaded sheet, RGBA with the colour key see-through, as
   * frame() is; null when the cell does not lie wholly inside the sheet.
   * @param {number} index @param {number} x @param {number} y @param {number} width
   * @param {number} height
   */
  sheetCell(index, x, y, width, height) {
    const at = this.module._gallopSheetCell(index, x, y, width, height);
    return at === 0 ? null :
      new Uint8ClampedArray(this.module.HEAPU8.buffer, at, width * height * 4);
  }

  /**
   * The checker's findings on the sheets now under image/, each with its
   * English sentence and the kind and values the page words it from.
   * @returns {import("./types").Finding[]}
   */
  checkSheets() {
    const m = this.module;
    return Array.from({ length: m._gallopCheckSheets() }, (_, i) => ({
      sheet: m.UTF8ToString(m._gallopFindingSheet(i)),
      blocking: m._gallopFindingBlocking(i) !== 0,
      text: m.UTF8ToString(m._gallopFindingText(i)),
      ...JSON.parse(m.UTF8ToString(m._gallopFindingDetail(i))),
    }));
  }

  /** @param {string} path @returns {Uint8Array | null} null when it is missing */
  readFile(path) {
    try {
      return this.module.FS.readFile(path);
    } catch (error) {
      return null;
    }
  }

  /** @param {string} path @param {Uint8Array} bytes */
  writeFile(path, bytes) {
    this.module.FS.writeFile(path, bytes);
  }

  /** @param {string} path */
  removeFile(path) {
    if (this.readFile(path) !== null) {
      this.module.FS.unlink(path);
    }
  }
}

/**
 * A program of its own, with the folders of the data files and the sheets
 * ready and empty.
 * @param {(text: string) => void} showDataFileError hears why a data file cannot be used
 */
export async function loadProgram(showDataFileError) {
  const module = await createGallop({ showDataFileError });
  module.FS.mkdir("deta");
  module.FS.mkdir("image");
  return new Program(module);
}
