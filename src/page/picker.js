// The swatch picker: a dialog of every coat or silks the sheets hold, as
// radios. A click picks at once; arrow keys only move the choice, and Enter
// or Choose picks it.

import { byId, element } from "./dom.js";
import { coatWords } from "./tables.js";
import { setLabel, setWords } from "./words.js";

/** @typedef {import("./types").Kind} Kind */

/**
 * @param {(kind: Kind, value: number) => HTMLElement} picture of a choice
 * @returns {import("./types").Picker}
 */
export function createPicker(picture) {
  const dialog = byId("picker", HTMLDialogElement);
  const title = byId("picker-title", HTMLElement);
  const choices = byId("picker-choices", HTMLElement);
  /** @type {import("./types").Picking | null} */
  let picking = null;

  /**
   * Its radio is one of the picker's own group, so that it takes no choice
   * away from other radios on the page (the race card's).
   * @param {Kind} kind @param {number} value @param {boolean} checked
   */
  function choice(kind, value, checked) {
    const number = String(value);
    const input = element("input", { type: "radio", name: "picker-choice", value: number });
    const text = element("span", { className: "choice-text", text: number });
    if (kind === "coat") {
      setLabel(input, "picker.coat", { coat: coatWords(value), value: number });
      setWords(text, "picker.coatChoice", { coat: coatWords(value), value: number });
    } else {
      setLabel(input, "picker.silks", { silks: number });
    }
    input.checked = checked;
    return element("label", { className: "choice " + kind }, [input,
      element("span", { className: "look" }, [picture(kind, value), text])]);
  }

  choices.addEventListener("click", (event) => {
    if (event.target instanceof HTMLInputElement && event.detail > 0) {
      dialog.close("choose");
    }
  });
  choices.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      dialog.close("choose");
    }
  });
  byId("picker-cancel", HTMLButtonElement).addEventListener("click", () => dialog.close("cancel"));
  byId("picker-choose", HTMLButtonElement).addEventListener("click", () => dialog.close("choose"));
  dialog.addEventListener("close", () => {
    const picked = choices.querySelector("input:checked");
    if (dialog.returnValue === "choose" && picking !== null && picked instanceof HTMLInputElement) {
      picking.opener = picking.choose(Number(picked.value));
    }
    if (picking !== null) {
      picking.opener.focus();
      picking = null;
    }
    choices.replaceChildren();
  });

  return {
    open(kind, heading, values, current, opener, choose) {
      picking = { choose, opener };
      title.textContent = heading;
      choices.className = "choices " + kind;
      choices.replaceChildren(...values.map((value) => choice(kind, value, value === current)));
      dialog.returnValue = "";
      dialog.showModal();
      const checked = choices.querySelector("input:checked");
      if (checked instanceof HTMLElement) {
        checked.focus();
      }
    },
  };
}
