// The race's calls on the page: a caption over the picture, a log that a
// screen reader reads out as it fills, and the calls spoken where the
// visitor asks for it. The words are the program's own: its commentary
// makes each call after an update, as it does for the recorder's captions,
// and nothing here makes a word. The caption lies on a layer over the
// canvas, so the frame itself is never drawn on.
//
// A call shows from the frame of its tick for as long as it stays up, or
// until the next call. A page that runs updates no one saw (a race joined
// under way, a tab shown again after a while) does not read out what it
// missed: of the calls those updates made, only the newest, and only while
// it is still up, is shown, logged and spoken.

import { byId, element, keep, kept } from "./dom.js";
import { language, languageCodes, onLanguage } from "./words.js";

/** @typedef {import("./types").Call} Call */
/** @typedef {import("./program.js").Program} Program */

const keptChoice = "gallop-captions";

/** @param {import("./types").Speech} speech @returns {import("./types").Captions} */
export function createCaptions(speech) {
  const caption = byId("caption", HTMLElement);
  const log = byId("calls", HTMLElement);
  const toggle = byId("captions", HTMLButtonElement);
  let on = kept(keptChoice) !== "off";
  // How many of the race's calls have been read, and the one on the caption.
  let read = 0;
  /** @type {Call | null} */
  let shown = null;

  /** @param {Call | null} call */
  function show(call) {
    shown = call;
    caption.replaceChildren(...(call === null ? [] : [element("span", { text: call.text })]));
    caption.hidden = !on || call === null;
  }

  function showChoice() {
    toggle.setAttribute("aria-pressed", String(on));
    show(shown);
  }

  toggle.addEventListener("click", () => {
    on = !on;
    keep(keptChoice, on ? "on" : "off");
    showChoice();
  });
  showChoice();
  /** @type {Program | null} */
  let race = null;
  // The calls in the page's language, the race under way's too: the call
  // up is shown again in it, the log keeps what was said.
  const useLanguage = () => {
    caption.lang = log.lang = language();
    speech.language(language());
    if (race !== null) {
      race.setLanguage(languageCodes.indexOf(language()));
      show(shown && read > 0 ? race.call(read - 1) : null);
    }
  };
  onLanguage(useLanguage);

  return {
    use(program) {
      race = program;
      useLanguage();
    },

    clear() {
      read = 0;
      show(null);
      log.replaceChildren();
      speech.stop();
    },

    follow(program) {
      const tick = program.tick();
      const count = program.callCount();
      if (count > read) {
        const newest = program.call(count - 1);
        read = count;
        if (tick < newest.tick + newest.ticks) {
          log.append(element("p", { "data-tick": String(newest.tick), text: newest.text }));
          speech.say(newest.text);
          show(newest);
          return;
        }
      }
      if (shown !== null && tick >= shown.tick + shown.ticks) {
        show(null);
      }
    },

    end() {
      show(null);
    },

    logged(call) {
      const tick = String(call.tick);
      if (!Array.from(log.children).some((line) => line instanceof HTMLElement &&
        line.dataset.tick === tick)) {
        log.append(element("p", { "data-tick": tick, text: call.text }));
      }
    },
  };
}
