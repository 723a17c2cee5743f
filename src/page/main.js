// The page around the race: fetches the data files and the sprite sheets into
// the program's file system, starts the race and keeps its clock, with the
// race's calls over the picture. When the result is called the winner's
// board comes onto the picture. At the end the last frame stays, the
// finishing order shows and a button runs the race again. The visitor's own
// files, the editor's Run and a race link restart it.

import { addressLink, setLink, showNotice, takeLink } from "./address.js";
import { createBoard } from "./board.js";
import { createCaptions } from "./captions.js";
import { offerVideos } from "./clip.js";
import { clock, raceClock } from "./clock.js";
import { byId } from "./dom.js";
import { createEditor } from "./editor.js";
import { linkOf } from "./link.js";
import { keepOffline } from "./offline.js";
import { finishingOrder } from "./order.js";
import { listenForFiles, takeOwnFiles } from "./ownfiles.js";
import { loadProgram } from "./program.js";
import { dataFiles, fetchInto, putRace, readFiles, readPlaying } from "./racefiles.js";
import { createRaceDay } from "./raceday.js";
import { describeResult, hideResult, showResult } from "./result.js";
import { createScreen } from "./screen.js";
import { createSpeech } from "./speech.js";
import { createSound } from "./sound.js";
import { swatchesOf } from "./swatches.js";
import { copyData, runnerName } from "./tables.js";
import { offerLanguages, onLanguage, useLanguage, wantedLanguage } from "./words.js";

const message = byId("message", HTMLElement);
const again = byId("again", HTMLButtonElement);
const stop = byId("stop", HTMLButtonElement);

// Resolves in a task of its own, so that the page answers in between.
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

/** @param {"loading" | "running" | "ended" | "error"} state */
function setState(state) {
  document.body.dataset.state = state;
}

// The program's own message, which it words in Japanese.
/** @param {string} text */
function showMessage(text) {
  message.textContent = text;
  message.lang = "ja";
  message.hidden = false;
}

// The race's one button: End the race while it runs, Run the race again
// once it has ended; both keep one place, so nothing moves.
/** @param {HTMLButtonElement | null} button */
function showRaceButton(button) {
  stop.hidden = button !== stop;
  again.hidden = button !== again;
  stop.disabled = button !== stop;
}

// The page's words come while the program loads.
const worded = useLanguage(wantedLanguage());
const screen = createScreen();
const sound = createSound();
listenForFiles();
const program = await loadProgram(showMessage);
await worded;
offerLanguages(byId("language", HTMLSelectElement));
const fetched = await fetchInto(program, dataFiles.concat(program.sheetPaths));
const shipped = readPlaying(program);
/** @type {Map<string, Uint8Array>} */
const shippedSheets = new Map(program.sheetPaths.flatMap((path) => {
  const bytes = fetched.get(path);
  return bytes === undefined ? [] : [[path, bytes]];
}));

// The swatches of the sheets now loaded; anew whenever the sheets change.
/** @type {import("./types").Swatches | null} */
let swatches = null;
// The names of the runners now playing (column 0 of the rival table, which
// the race itself never reads).
/** @type {string[]} */
let playingNames = [];

const captions = createCaptions(createSpeech());
captions.use(program);
const board = createBoard();
// How many of the race's calls the board has looked at.
let callsSeen = 0;
const raceDay = createRaceDay({
  place: (index) => program.silksPlace(index),
  silksWidth: program.silksCell.width,
});
const raceTime = raceClock(program, {
  beforePass: () => screen.fitIfRatioChanged(),
  show() {
    screen.show(program);
    raceDay.follow(program.tick());
    captions.follow(program);
    followResult();
  },
  countdown: (start, now) => raceDay.countdown(start, now),
  gateOpened() {
    raceDay.closeCard();
    describeResult("running");
  },
  ended: endRace,
});
const editor = createEditor({
  play,
  setLink,
  shipped: () => copyData(shipped),
});

// The newest call, if it is the result.
function resultCall() {
  const count = program.callCount();
  const newest = count > 0 ? program.call(count - 1) : null;
  return newest !== null && newest.result ? newest : null;
}

// The order on the board, whose line of where the pick came is made again
// in the language the page changes to.
/** @type {import("./types").Placed[]} */
let boardOrder = [];

/** @param {import("./types").Placed[]} order */
function showBoard(order) {
  const call = resultCall();
  if (order.length === 0 || swatches === null || call === null) {
    return;
  }
  boardOrder = order;
  board.show(order, swatches, raceDay.pickOutcome(order));
  captions.logged(call);
}
onLanguage(() => {
  if (board.up && swatches !== null) {
    board.show(boardOrder, swatches, raceDay.pickOutcome(boardOrder));
  }
});

// With the result call the runners stand where they finish, and the board
// comes up with them as they stand.
function followResult() {
  const count = program.callCount();
  if (board.up || count === callsSeen) {
    return;
  }
  callsSeen = count;
  if (resultCall() !== null) {
    showBoard(finishingOrder(program.runners(), program.startDistance(), playingNames));
  }
}

/** @param {number} now */
function endRace(now) {
  raceDay.countdown(null, now);
  raceDay.closeCard();
  captions.end();
  const order = finishingOrder(program.finish(), program.startDistance(), playingNames);
  // Empty when the race did not reach its end.
  if (order.length > 0) {
    // Run, the race may show its form.
    editor.seal(false);
    if (swatches !== null) {
      raceDay.finished(order, showResult(order, swatches));
      showBoard(order);
    }
  }
  describeResult(order.length > 0 ? "ended" : "stopped");
  sound.end();
  setState("ended");
  showRaceButton(again);
  again.focus();
}

/** @param {number | null} at when a link set a time (ms since 1970 UTC); null: now */
function startRace(at = null) {
  raceTime.stop();
  message.hidden = true;
  showRaceButton(null);
  hideResult();
  describeResult("gate");
  screen.forgetTick();
  const playing = readPlaying(program);
  playingNames = playing.runners.map(runnerName);
  raceDay.clear();
  captions.clear();
  board.clear();
  // A race day keeps its form hidden until its race has been run.
  editor.seal(at !== null);
  callsSeen = 0;
  if (!program.start()) {
    sound.end();
    screen.blank();
    setState("error");
    return;
  }
  if (swatches === null) {
    swatches = swatchesOf(program);
    editor.useSwatches(swatches);
  }
  const ranBefore = raceTime.begin(at);
  // The sound plays its own copy of the race, from the same data files.
  sound.race({ start: raceTime.startTime(), lastTick: program.lastTick,
    files: readFiles(program, dataFiles) });
  raceDay.showCard(program.runners().map((runner, i) => ({
    gate: i + 1,
    name: playingNames[i] || "",
    bracket: runner.bracket,
    coat: runner.coat,
    silks: runner.silks,
  })), swatches, linkOf(playing, at));
  setState("running");
  showRaceButton(stop);
  screen.focus();
  raceTime.run();
  if (ranBefore && at !== null) {
    raceDay.ranBefore(at, clock());
  }
}

// The address keeps its race link only while the link still describes the
// race.
/** @param {import("./types").RaceData} data */
function play(data) {
  if (addressLink() !== linkOf(data)) {
    setLink("");
  }
  showNotice("");
  putRace(program, data);
  startRace();
}

function useLink() {
  const { race, at } = takeLink(shipped);
  if (race !== undefined) {
    putRace(program, race);
  }
  return at;
}

screen.listen(program, (event) => board.takesKey(event));
again.addEventListener("click", () => startRace());
// Escape by touch: the race ends as it does at the key.
stop.addEventListener("click", () => program.keyUp(true));
takeOwnFiles(program, shippedSheets, {
  dataChanged() {
    editor.show(readPlaying(program));
    setLink("");
    showNotice("");
  },
  sheetsChanged() {
    swatches = null;
  },
  restart: () => startRace(),
});
// Save as video makes its file from whatever is in place when it is used.
offerVideos(program, shipped);
window.addEventListener("hashchange", () => {
  const at = useLink();
  editor.show(readPlaying(program));
  startRace(at);
});

const at = useLink();
// The sheets are decoded one a task, the race starts in a task of its own,
// and the editor fills after it.
for (let index = 0; index < program.sheetPaths.length; ++index) {
  await nextTask();
  program.decodeSheetAhead(index);
}
await nextTask();
startRace(at);
editor.showWhenWanted(() => readPlaying(program));
keepOffline();
