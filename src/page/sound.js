// The Sound button and the volume, both kept. No AudioContext before a
// gesture: a kept "on" waits for the first tap or key. The player
// (sound-player.js) and what it needs are fetched only then.

import { byId, keep, kept } from "./dom.js";

const button = byId("sound", HTMLButtonElement);
const volume = byId("volume", HTMLInputElement);

/** @returns {import("./types").Sound} */
export function createSound() {
  let on = kept("gallop-sound") === "on";
  /** @type {import("./types").SoundRace | null} */
  let race = null;
  /** @type {Promise<import("./types").SoundPlayer> | null} */
  let player = null;
  volume.value = kept("gallop-volume") || volume.value;
  const level = () => Number(volume.value) / 100;
  const play = () => player?.then((ready) => ready.play(on ? race : null), () => {});

  function engage() {
    if (player === null) {
      const context = new AudioContext({ sampleRate: 48000 });
      player = import("./sound-player.js").then((loaded) => loaded.createPlayer(context, level()));
    }
    play();
  }

  /** @param {Event} event */
  function gesture(event) {
    if (event.target !== button) {
      removeEventListener("click", gesture, true);
      removeEventListener("keydown", gesture, true);
      if (on) {
        engage();
      }
    }
  }
  addEventListener("click", gesture, true);
  addEventListener("keydown", gesture, true);

  const show = () => button.setAttribute("aria-pressed", String(on));
  button.addEventListener("click", () => {
    on = !on;
    keep("gallop-sound", on ? "on" : "off");
    show();
    if (on || player !== null) {
      engage();
    }
  });
  volume.addEventListener("input", () => {
    keep("gallop-volume", volume.value);
    player?.then((ready) => ready.volume(level()), () => {});
  });
  show();

  return {
    race(next) {
      race = next;
      play();
    },
    end() {
      race = null;
      play();
    },
  };
}
