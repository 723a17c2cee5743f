// Speak the calls: the browser's own speech (speechSynthesis) says each call
// as the page logs it. Off at every visit: a browser lets a page speak only
// once the visitor has used it, and ticking the box is such a use. Where
// the browser has no voice, the box is disabled and says so; voices may
// come a while after the page loads, and the box follows them. The note's
// room is kept whether it shows or not, so nothing moves when voices come.

import { byId } from "./dom.js";

// A voice of the calls' language, the browser's default among them first;
// none where the browser has no voice of it.
/**
 * @param {SpeechSynthesisVoice[]} voices @param {string} code
 * @returns {SpeechSynthesisVoice | null}
 */
function pickVoice(voices, code) {
  const speaking = voices.filter((voice) => voice.lang.toLowerCase().split(/[-_]/)[0] === code);
  return speaking.find((voice) => voice.default) || speaking[0] || null;
}

/** @returns {import("./types").Speech} */
export function createSpeech() {
  const box = byId("speak", HTMLInputElement);
  const note = byId("speak-note", HTMLElement);
  const speech = typeof speechSynthesis === "object" ? speechSynthesis : null;
  /** @type {SpeechSynthesisVoice | null} */
  let voice = null;
  // Whether anything has been said since the last stop.
  let said = false;
  let code = "en";

  function findVoice() {
    voice = speech === null ? null : pickVoice(speech.getVoices(), code);
    box.disabled = voice === null;
    box.checked = box.checked && voice !== null;
    note.classList.toggle("unneeded", voice !== null);
  }

  function stop() {
    if (speech !== null && said) {
      speech.cancel();
      said = false;
    }
  }

  findVoice();
  if (speech !== null) {
    speech.addEventListener("voiceschanged", findVoice);
  }
  box.addEventListener("change", () => {
    if (!box.checked) {
      stop();
    }
  });

  return {
    say(text) {
      if (speech === null || voice === null || !box.checked) {
        return;
      }
      // A call still being said when the next one comes is cut short, so the
      // words keep up with the race.
      speech.cancel();
      const utterance = new SpeechSynthesisUtterance(text);
      utterance.voice = voice;
      utterance.lang = voice.lang;
      speech.speak(utterance);
      said = true;
    },
    stop,
    language(next) {
      code = next;
      stop();
      findVoice();
    },
  };
}
