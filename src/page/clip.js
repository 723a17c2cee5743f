// Save as video: the race now in place made into a video file, off the
// clock, by a worker of its own (clip-worker.js), while the race on the
// canvas plays on; then offered to download or share, with the race's calls
// beside it as the WebVTT file of its subtitles. The worker and its muxer
// are fetched only when the button is first used.

import { language, languageCodes, onLanguage, setWords, word } from "./words.js";
import { byId, element } from "./dom.js";
import { keepVideoFiles } from "./offline.js";
import { dataFiles, readFiles, readPlaying } from "./racefiles.js";
import { courseName, sameTables } from "./tables.js";

/** @typedef {import("./types").ClipState} ClipState */
/** @typedef {[key: string, values?: import("./types").WordsValues]} Words */

const box = byId("clip", HTMLElement);
const save = byId("clip-save", HTMLButtonElement);
const progress = byId("clip-progress", HTMLProgressElement);
const cancel = byId("clip-cancel", HTMLButtonElement);
const share = byId("clip-share", HTMLButtonElement);
const download = byId("clip-download", HTMLAnchorElement);
const captions = byId("clip-captions", HTMLAnchorElement);
const status = byId("clip-status", HTMLElement);

/** @param {File | null} candidate */
const canShare = (candidate) => candidate !== null && typeof navigator.canShare === "function" &&
  navigator.canShare({ files: [candidate] });

/** @param {import("./program.js").Program} program @param {import("./types").RaceData} shipped */
export function offerVideos(program, shipped) {
  const paths = dataFiles.concat(program.sheetPaths);
  /** @type {Worker | null} */
  let worker = null;
  /** @type {File | null} */
  let file = null;
  // What the status says, made again when the language changes; null: nothing.
  /** @type {(() => Words) | null} */
  let said = null;
  // Why the video failed, in the words the worker or the browser gave.
  let failure = "";

  /** @param {(() => Words) | null} words */
  function say(words) {
    said = words;
    if (words === null) {
      status.replaceChildren();
      return;
    }
    const [key, values] = words();
    status.replaceChildren(setWords(element("span"), key, values),
      ...(key === "clip.failed" ? [" ", element("span", { lang: "en", text: failure })] : []));
  }
  onLanguage(() => say(said));

  /** @param {ClipState} state @param {(() => Words) | null} words */
  function show(state, words) {
    box.dataset.state = state;
    const making = state === "making";
    // While it works, Cancel stands in the button's place.
    save.hidden = making;
    save.disabled = state === "unsupported";
    progress.hidden = !making;
    cancel.hidden = !making;
    download.hidden = state !== "ready";
    captions.hidden = state !== "ready";
    share.hidden = state !== "ready" || !canShare(file);
    say(words);
  }

  /**
   * Shows what came of it; the focus, if it was on Cancel, goes on to `next`.
   * @param {ClipState} state @param {() => Words} words @param {HTMLElement} next
   */
  function shown(state, words, next) {
    const focused = document.activeElement === cancel;
    show(state, words);
    if (focused) {
      next.focus();
    }
  }

  // "shipped-race" while the data files write as the shipped ones do, else
  // the course's name in lower case, words joined by '-'.
  function raceName() {
    const playing = readPlaying(program);
    if (sameTables(playing, shipped)) {
      return "shipped-race";
    }
    const words = courseName(playing).normalize("NFKC").toLowerCase().match(/[\p{L}\p{N}]+/gu);
    return words === null ? "race" : words.join("-");
  }

  function stop() {
    if (worker !== null) {
      worker.terminate();
      worker = null;
    }
  }

  function forget() {
    for (const link of [download, captions]) {
      if (link.href !== "") {
        URL.revokeObjectURL(link.href);
        link.removeAttribute("href");
      }
    }
    file = null;
  }

  /** @param {import("./types").Made} made @param {string} name */
  function finished(made, name) {
    stop();
    file = new File([made.bytes], `gallop-${name}.${made.extension}`, { type: made.type });
    download.href = URL.createObjectURL(file);
    download.download = file.name;
    // The calls beside the clip, the file its subtitles were made from.
    captions.href = URL.createObjectURL(new Blob([made.captions], { type: "text/vtt" }));
    captions.download = `gallop-${name}.vtt`;
    box.dataset.codec = made.codec;
    box.dataset.frames = String(made.frames);
    box.dataset.ms = String(made.ms);
    box.dataset.sound = String(made.sound);
    const { name: fileName, size } = file;
    // Where the browser encodes no Opus, the video is made silent, and says so.
    shown("ready", () => {
      const tenths = new Intl.NumberFormat(language(),
        { minimumFractionDigits: 1, maximumFractionDigits: 1 });
      return [made.sound ? "clip.made" : "clip.madeSilent", { file: fileName,
        size: tenths.format(size / 1000000), seconds: tenths.format(made.ms / 1000) }];
    }, download);
    keepVideoFiles();
  }

  /** @param {string} why in the worker's or the browser's own words, English */
  function failed(why) {
    stop();
    failure = why;
    shown("failed", () => ["clip.failed"], save);
  }

  function start() {
    stop();
    forget();
    const name = raceName();
    const files = readFiles(program, paths);
    progress.value = 0;
    show("making", () => ["clip.making"]);
    cancel.focus();
    const made = new Worker("clip-worker.js", { type: "module" });
    worker = made;
    made.onmessage = (/** @type {MessageEvent<import("./types").Answer>} */ event) => {
      const answer = event.data;
      if ("progress" in answer) {
        progress.value = answer.progress;
      } else if ("done" in answer) {
        finished(answer, name);
      } else if ("unsupported" in answer) {
        stop();
        shown("unsupported", () => ["clip.unsupported"], save);
      } else {
        failed(answer.failed);
      }
    };
    made.onerror = (event) => {
      event.preventDefault();
      failed(event.message || "the worker stopped");
    };
    made.postMessage({ files, sound: typeof AudioEncoder === "function",
      language: languageCodes.indexOf(language()), trackName: word("clip.track") },
      files.map(([, bytes]) => bytes.buffer));
  }

  save.addEventListener("click", start);
  cancel.addEventListener("click", () => {
    stop();
    shown("idle", () => ["clip.cancelled"], save);
  });
  share.addEventListener("click", () => {
    if (file !== null) {
      navigator.share({ files: [file], title: "GALLOP" }).catch(() => {
        // Dismissed, or the browser would not: Download is still there.
      });
    }
  });

  if (typeof VideoEncoder === "function" && typeof Worker === "function") {
    show("idle", null);
  } else {
    show("unsupported", () => ["clip.unsupported"]);
  }
}
