// Coats, silks and brackets' jockeys cut out of the loaded sheets as
// pictures, the colour key see-through, each cut down to what it draws. The
// cells are the ones the view reads for leftward travel.

import { element } from "./dom.js";
import { word } from "./words.js";

/** @typedef {import("./program.js").Program} Program */
/** @typedef {import("./types").Swatch} Swatch */

/**
 * Null when the cell lies outside the sheet or draws nothing. Only the cell
 * is read out of the program.
 * @param {Program} program @param {number} index @param {number} x @param {number} y
 * @param {number} width @param {number} height @returns {Swatch | null}
 */
function cut(program, index, x, y, width, height) {
  const pixels = program.sheetCell(index, x, y, width, height);
  if (pixels === null) {
    return null;
  }
  let left = width;
  let right = -1;
  let top = height;
  let bottom = -1;
  for (let row = 0; row < height; ++row) {
    for (let column = 0; column < width; ++column) {
      if (pixels[(row * width + column) * 4 + 3] !== 0) {
        left = Math.min(left, column);
        right = Math.max(right, column);
        top = Math.min(top, row);
        bottom = Math.max(bottom, row);
      }
    }
  }
  if (right < 0) {
    return null;
  }
  const canvas = document.createElement("canvas");
  canvas.width = right - left + 1;
  canvas.height = bottom - top + 1;
  const cell = new ImageData(canvas.width, canvas.height);
  for (let row = 0; row < canvas.height; ++row) {
    const from = ((top + row) * width + left) * 4;
    cell.data.set(pixels.subarray(from, from + canvas.width * 4), row * canvas.width * 4);
  }
  canvas.getContext("2d")?.putImageData(cell, 0, 0);
  return { url: canvas.toDataURL("image/png"), width: canvas.width, height: canvas.height };
}

/**
 * Each swatch is cut once, on first use, so that nothing is cut before it
 * is shown.
 * @param {Program} program @returns {import("./types").Swatches}
 */
export function swatchesOf(program) {
  const { coatCell, silksCell, bracketCell, horseSheet, uniformSheet } = program;
  const horses = program.sheetSize(horseSheet);
  const uniforms = program.sheetSize(uniformSheet);
  /** @type {Map<string, Swatch | null>} */
  const cache = new Map();
  /** @param {string} key @param {() => Swatch | null} make */
  const cached = (key, make) => {
    let swatch = cache.get(key);
    if (swatch === undefined) {
      swatch = make();
      cache.set(key, swatch);
    }
    return swatch;
  };
  const coatCount = horses === null ? 0 : Math.min(coatCell.count,
    Math.floor(horses.width / coatCell.width));
  const silksCount = uniforms === null ? 0 :
    Math.floor(uniforms.width / silksCell.width) * silksCell.perColumn;
  return {
    coatCount,
    silksCount,
    coat: (coat) => (coat >= 0 && coat < coatCount ? cached("coat" + coat, () =>
      cut(program, horseSheet, coatCell.width * coat, 0, coatCell.width, coatCell.height)) :
      null),
    silks: (silks) => (silks >= 0 && silks < silksCount ? cached("silks" + silks, () =>
      cut(program, uniformSheet, silksCell.width * Math.floor(silks / silksCell.perColumn),
        silksCell.height * (silks % silksCell.perColumn), silksCell.width, silksCell.height)) :
      null),
    bracket: (bracket) => (bracket >= 1 && bracket <= bracketCell.count ? cached(
      "bracket" + bracket, () => cut(program, horseSheet, bracketCell.x,
        bracketCell.height * (bracket - 1), bracketCell.width, bracketCell.height)) : null),
  };
}

/**
 * An <img>, or a plain mark when the sheet has no such cell, its title
 * naming it in the page's language (and again when the language changes).
 * @param {Swatch | null} swatch @param {string | import("./types").WordsRef} label
 * @param {number} scale
 */
export function swatchImage(swatch, label, scale) {
  if (swatch === null) {
    const values = { what: label };
    const mark = element("span", { className: "swatch missing", text: "?",
      title: word("swatch.missing", values) });
    mark.dataset.wordsTitle = "swatch.missing";
    mark.dataset.wordsValues = JSON.stringify(values);
    return mark;
  }
  return element("img", { className: "swatch", src: swatch.url, alt: "",
    width: String(Math.round(swatch.width * scale)),
    height: String(Math.round(swatch.height * scale)) });
}
