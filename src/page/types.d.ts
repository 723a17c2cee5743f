// The shapes the page's modules hand one another. Only the type checker
// reads this file (tsconfig.json); the modules name these types in their
// JSDoc comments, and the browser never loads it.

// ---- The data files (tables.js) -------------------------------------------

/** A runner of the editor: its columns as bytes, at least the twelve of a rival record. */
export interface Runner {
  columns: Uint8Array[];
}

/**
 * The race's data as the editor holds it: every course record (record 5
 * split into columns in `course`, the others kept whole), the runners, and
 * how many rival records came after the eighteenth.
 */
export interface RaceData {
  records: Uint8Array[];
  course: Uint8Array[];
  runners: Runner[];
  leftOut: number;
}

/** A runner's numbers the race reads. */
export type RunnerNumber = "coat" | "silks" | "grade" | "adjust";
/** The course columns the race reads as numbers. */
export type CourseNumber = "direction" | "style" | "section" | "start";
/** What has limits in the editor and in a link (tables.js, limits). */
export type Limited = RunnerNumber | CourseNumber;

// ---- The program (program.js) ---------------------------------------------

/** What a frame pass did: drew a new frame, drew none, or ended the race. */
export type PassResult = "frame" | "none" | "end";

/** What the program says of itself (gallopInterface), as JSON. */
export interface Interface {
  width: number;
  height: number;
  lastTick: number;
  pass: { showsFrame: number; withoutFrame: number; endsRace: number };
  runnerField: { distance: number; bracket: number; coat: number; silks: number };
  escapeKey: number;
  /** The sheets' file names, in the image set's order. */
  sheets: string[];
  coatCell: { width: number; height: number; count: number };
  silksCell: { width: number; height: number; perColumn: number };
  /** The jockey cells of the horse sheet, one a bracket, in a column at x. */
  bracketCell: { x: number; width: number; height: number; count: number };
}

/** One of the checker's findings on a sheet. */
export interface Finding {
  sheet: string;
  blocking: boolean;
  /** The program's English sentence, without the sheet's name. */
  text: string;
  /** What it found, a key of the page's words: "sheet.cut", "sheet.fringe", ... */
  kind: string;
  /** The sentence's numbers, by the names its words give them. */
  numbers: Record<string, number>;
  /** The cells it names, group by group. */
  cells: FindingCells[];
}

/** Cells of one group of a sheet that a finding names. */
export interface FindingCells {
  /** The group: "silks", "bracket", "coatPose", "turfBand", "closedStallMirrored", ... */
  kind: string;
  /** A coat pose group's coat; -1 for another group. */
  coat: number;
  /** In the rightward set, which mirrors the leftward one. */
  rightward: boolean;
  /** The cells' numbers, first and last of each run; none for a cell without a number. */
  runs: [number, number][];
}

/** A runner's record as the program hands it out, in gate order. */
export interface RunnerRecord {
  /** Still to run, counted down from the start distance. */
  distance: number;
  bracket: number;
  coat: number;
  silks: number;
}

/**
 * A runner of the finishing order (order.js): its record, its gate (from
 * 1), its name, the distance it covered and its place.
 */
export interface Placed extends RunnerRecord {
  gate: number;
  name: string;
  covered: number;
  place: number;
}

/**
 * One of the race's calls (the commentary's, in the program): the tick after
 * whose update it was made, how many ticks it stays up, its plain text.
 */
export interface Call {
  tick: number;
  ticks: number;
  text: string;
  /** The result: the race's last call. */
  result: boolean;
}

// ---- Keeping time (clock.js) ----------------------------------------------

/** A race as the clock drives it (a Program). */
export interface Race {
  tick(): number;
  pass(): PassResult;
  passUnseen(): PassResult;
  frameIntervalMs(): number;
  gateOpen(): boolean;
  lastTick: number;
}

/** What the race clock tells the page. */
export interface ClockHost {
  /** A pass begins. */
  beforePass(): void;
  /** A frame has been drawn. */
  show(): void;
  /** The time to `start`, or none (null). */
  countdown(start: number | null, now: number): void;
  /** The gate stands open. */
  gateOpened(): void;
  /** The race has asked to close. */
  ended(now: number): void;
}

/** The clock of the race now playing (raceClock). */
export interface RaceClock {
  stop(): void;
  /**
   * Sets the race just started going: at `at` (milliseconds since 1970
   * UTC) when a link set a time, else now. Returns whether that race had
   * already ended when the page opened it.
   */
  begin(at: number | null): boolean;
  /** The first pass of the race begun. */
  run(): void;
  /** When tick 0 of the race begun is due (ms since 1970 UTC, by the page's clock). */
  startTime(): number;
}

// ---- The visitor's own files (ownfiles.js) --------------------------------

/** What the page does when the files change. */
export interface OwnFilesHost {
  /** The data files are the visitor's now. */
  dataChanged(): void;
  /** The sheets have changed. */
  sheetsChanged(): void;
  /** The race starts again on the files now in place. */
  restart(): void;
}

// ---- Swatches (swatches.js) and the picker (picker.js) ---------------------

/** A cell cut out of a sheet, as a data URL of its drawn pixels. */
export interface Swatch {
  url: string;
  width: number;
  height: number;
}

/**
 * The swatches of the sheets now loaded, and how many coats and silks they
 * hold; null where the sheet has no such cell.
 */
export interface Swatches {
  coatCount: number;
  silksCount: number;
  coat(coat: number): Swatch | null;
  silks(silks: number): Swatch | null;
  bracket(bracket: number): Swatch | null;
}

/** What the picker shows: every coat, or every silks. */
export type Kind = "coat" | "silks";

/**
 * What is being picked: `choose` takes the value picked and gives the
 * control the focus goes back to.
 */
export interface Picking {
  choose(value: number): HTMLElement;
  opener: HTMLElement;
}

export interface Picker {
  /**
   * Opens the picker on `values`, `current` chosen; `choose` hears the value
   * picked, and the focus goes back to `opener`, or to the control `choose`
   * gives.
   */
  open(kind: Kind, heading: string, values: number[], current: number, opener: HTMLElement,
    choose: (value: number) => HTMLElement): void;
}

// ---- The race maker (editor.js) ---------------------------------------------

/** What the editor asks of the page. */
export interface EditorHost {
  /** Plays a race now. */
  play(data: RaceData): void;
  /** The shipped race, a copy of its own. */
  shipped(): RaceData;
  /** Says what the race link in the address now is ("" for none). */
  setLink(link: string): void;
}

export interface Editor {
  /**
   * Fills the editor with a race (readTables): its rows at once, or
   * `gradually`, in short tasks.
   */
  show(race: RaceData, gradually?: boolean): void;
  /** Fills it with read() once it is wanted, unless it has been filled by then. */
  showWhenWanted(read: () => RaceData): void;
  /**
   * The swatches of the loaded sheets, put into the rows a row a task; the
   * editor section is aria-busy until the rows and swatches are in.
   */
  useSwatches(found: Swatches): void;
  /**
   * Hides the form (speeds, base speeds, what each covers, the advice on
   * them) while a race day's race is still to be run, or shows it again.
   */
  seal(on: boolean): void;
}

// ---- Race day (raceday.js) --------------------------------------------------

/** A runner of the race card. */
export interface CardRunner {
  gate: number;
  name: string;
  bracket: number;
  coat: number;
  silks: number;
}

/** Where the runners were drawn last. */
export interface RaceDayHost {
  /** The top left of runner `index`'s silks' cell (gate order), in canvas pixels. */
  place(index: number): { x: number; y: number };
  /** The width of a silks' cell. */
  silksWidth: number;
}

export interface RaceDay {
  /** A race is starting: no card, no marker. */
  clear(): void;
  /**
   * The card of the race of `link`, picks open; the pick kept for that
   * link is taken again.
   */
  showCard(field: CardRunner[], swatches: Swatches, link: string): void;
  /** The gate has opened: the pick stays as it is. */
  closeCard(): void;
  /** A frame of `tick` has been drawn: the marker follows the pick. */
  follow(tick: number): void;
  /** The countdown to `start`, or none once it has come (start null: none). */
  countdown(start: number | null, now: number): void;
  /** The finishing order and its table rows, with what became of the pick. */
  finished(order: Placed[], rows: HTMLTableRowElement[]): void;
  /** Where the pick came in `order`, as a sentence; "" without a pick. */
  pickOutcome(order: Placed[]): string;
  /** The race set for `at` had ended before the page opened it. */
  ranBefore(at: number, now: number): void;
}

// ---- The race's calls (captions.js, speech.js) ------------------------------

/** The calls spoken (speechSynthesis), where the visitor asks for it. */
export interface Speech {
  /** Says a call, cutting short one still being said; nothing while speech is off. */
  say(text: string): void;
  /** The calls' language ("en", "ja", "fr") from now on: a voice of its own, or none. */
  language(code: string): void;
  /** Stops whatever is being said. */
  stop(): void;
}

/** The caption over the canvas and the log of the calls. */
export interface Captions {
  /** The program whose calls these are, read in the language picked from now on. */
  use(program: import("./program.js").Program): void;
  /** A race is starting: no caption, an empty log, nothing being said. */
  clear(): void;
  /** A frame has been drawn: the calls made since, and the caption of its tick. */
  follow(program: import("./program.js").Program): void;
  /** The race has ended: the caption goes, the log stays. */
  end(): void;
  /** `call` is in the log, where it was not yet (a call the page did not see made). */
  logged(call: Call): void;
}

/** The winner's board over the picture (board.js). */
export interface Board {
  /** A race is starting: no board. */
  clear(): void;
  /**
   * The board with the first three of `order` and where the pick came (or
   * ""), or another line under them; with their owners, by gate, if given.
   */
  show(order: Placed[], swatches: Swatches, pick: string, owners?: string[]): void;
  /** Whether the board is on the picture, or set aside. */
  readonly up: boolean;
  /** Whether the board takes a released key (Escape sets it aside). */
  takesKey(event: KeyboardEvent): boolean;
}

// ---- Save as video (clip.js, clip-worker.js) --------------------------------

/** What Save as video shows, also on its box for the tests. */
export type ClipState = "idle" | "making" | "ready" | "failed" | "unsupported";

/**
 * A format the worker may make: the encoder's codec, the muxer's track and
 * container, and what the encoder's settings need besides.
 */
export interface Format {
  codec: string;
  track: "avc" | "av1" | "vp9" | "vp8";
  container: "mp4" | "webm";
  extra: Partial<VideoEncoderConfig>;
}

/** The video made. */
export interface Made {
  done: true;
  bytes: ArrayBuffer;
  type: string;
  extension: string;
  codec: string;
  frames: number;
  ms: number;
  /** Whether the video has the race's sound. */
  sound: boolean;
  /** The race's calls as a WebVTT file, as the video's subtitles have them. */
  captions: string;
}

/**
 * What the worker tells the page: how far it has got (0 to 1) while it
 * works, then the video, or that the browser can encode none of the
 * formats, or why it failed.
 */
export type Answer = { progress: number } | Made | { unsupported: true } | { failed: string };

/**
 * What the page sends the worker: the data files and sheets in its file
 * system, whether the browser has an AudioEncoder for the sound, the
 * calls' language, and the subtitle track's name in it (the worker itself
 * has no words).
 */
export interface Job {
  files: [string, Uint8Array][];
  sound: boolean;
  /** The calls' language: 0 English, 1 Japanese, 2 French. */
  language: number;
  trackName: string;
}

// ---- The race's sound (sound.js, sound-player.js) ---------------------------

/**
 * A race to sound: when its tick 0 is due (the page's clock, ms since
 * 1970 UTC), its last tick, and the data files it plays.
 */
export interface SoundRace {
  start: number;
  lastTick: number;
  files: [string, Uint8Array][];
}

/** The sound once it is on: the race it plays (null: silence) and the volume (0 to 1). */
export interface SoundPlayer {
  play(race: SoundRace | null): void;
  volume(level: number): void;
}

/** What the page tells the sound: a race has started, or the race has ended. */
export interface Sound {
  race(race: SoundRace): void;
  end(): void;
}

// ---- The page's words (words.js) ------------------------------------------

/** Words for a count: one text per plural category (Intl.PluralRules). */
export interface PluralWords {
  ordinal?: boolean;
  zero?: string;
  one?: string;
  two?: string;
  few?: string;
  many?: string;
  other: string;
}
/** An entry of a language's words: a text with {name} for each value, or a plural. */
export type WordsEntry = string | PluralWords;
/** Words inside words: a key and its values, worded in the language at the time. */
export interface WordsRef {
  words: string;
  values?: WordsValues;
}
/** The values put into words: a string as it stands, a number written the language's way. */
export type WordsValues = Record<string, string | number | WordsRef>;
