// The winner's board: with the result call, the first three and where the
// pick came, on a layer over the canvas (the frame under it is the race's
// own) until the race runs again. A button or Escape sets it aside; another
// button brings it back. Screen readers hear the result once, from the
// calls' log: the board's own words are hidden from them.

import { byId, element } from "./dom.js";
import { deadHeat } from "./order.js";
import { swatchImage } from "./swatches.js";
import { setWords } from "./words.js";

/** @typedef {import("./types").Placed} Placed */
/** @typedef {import("./types").Swatches} Swatches */

/** @returns {import("./types").Board} */
export function createBoard() {
  const board = byId("board", HTMLElement);
  const places = byId("board-places", HTMLElement);
  const pickLine = byId("board-pick", HTMLElement);
  const hide = byId("board-hide", HTMLButtonElement);
  const bring = byId("board-show", HTMLButtonElement);
  let up = false;
  let aside = false;

  function showAside() {
    board.hidden = !up || aside;
    bring.hidden = !up || !aside;
    document.body.dataset.board = up && !aside ? "up" : "";
  }

  // The focus goes to the button that undoes it.
  /** @param {boolean} toAside */
  function setAside(toAside) {
    aside = toAside;
    showAside();
    (aside ? bring : hide).focus({ preventScroll: true });
  }

  hide.addEventListener("click", () => setAside(true));
  bring.addEventListener("click", () => setAside(false));

  /**
   * @param {Placed} runner @param {Placed[]} order @param {Swatches} swatches
   * @param {string} owner
   */
  function row(runner, order, swatches, owner) {
    const tie = deadHeat(order, runner);
    return element("li", { "data-place": String(runner.place), "data-gate": String(runner.gate) }, [
      element("span", { className: "board-place" }, [setWords(element("span"), "place",
        { count: runner.place }),
        ...(tie ? [setWords(element("span", { className: "tie" }), "board.deadHeat")] : [])]),
      element("span", { className: "board-gate", text: String(runner.gate) }),
      swatchImage(swatches.silks(runner.silks), "", 0.8),
      element("span", { className: "board-name" }, [runner.name ||
        setWords(element("span"), "runner.noName"),
        ...(owner ? [element("span", { className: "board-owner", text: owner })] : [])]),
    ]);
  }

  return {
    clear() {
      up = false;
      aside = false;
      places.replaceChildren();
      pickLine.textContent = "";
      showAside();
    },

    show(order, swatches, pick, owners = []) {
      places.replaceChildren(...order.slice(0, 3).map((runner) =>
        row(runner, order, swatches, owners[runner.gate - 1] || "")));
      pickLine.textContent = pick;
      pickLine.hidden = pick === "";
      if (!up) {
        up = true;
        showAside();
      }
    },

    get up() {
      return up;
    },

    takesKey(event) {
      if (event.key !== "Escape" || !up || aside) {
        return false;
      }
      setAside(true);
      return true;
    },
  };
}
