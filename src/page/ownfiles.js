// The visitor's own data files and sheets, picked or dropped on the page,
// take the place of the shipped ones and restart the race; the checker's
// findings on the sheets show, in the page's language, and a button puts
// the shipped sheets back.

import { byId, element } from "./dom.js";
import { dataFiles } from "./racefiles.js";
import { setWords } from "./words.js";

/**
 * Takes the visitor's files from now on.
 * @param {import("./program.js").Program} program
 * @param {Map<string, Uint8Array>} shippedSheets the shipped sheets as fetched, by path
 * @param {import("./types").OwnFilesHost} host
 */
export function takeOwnFiles(program, shippedSheets, host) {
  const dropHint = byId("drop-hint", HTMLElement);
  const panel = byId("sheets", HTMLElement);
  const findingsList = byId("sheet-findings", HTMLElement);
  const sheetFiles = program.sheetPaths;
  /** @type {Set<string>} the visitor's sheets now in place, by name */
  const ownSheets = new Set();

  // A sheet with a blocking finding is still used, as the program uses
  // whatever file it finds: it draws what it can of it, or nothing.
  function showFindings() {
    const found = ownSheets.size === 0 ? [] : program.checkSheets();
    const items = [];
    for (const path of sheetFiles) {
      const sheet = path.slice("image/".length);
      if (!ownSheets.has(sheet)) {
        continue;
      }
      const own = found.filter((finding) => finding.sheet === sheet);
      if (own.length === 0) {
        const fine = element("li", { className: "fine", "data-sheet": sheet });
        items.push(setWords(fine, "sheets.fine", { sheet }));
      }
      for (const finding of own) {
        const { key, values } = findingWords(finding);
        const sentence = setWords(element("span"), key, values);
        items.push(element("li", { className: finding.blocking ? "blocking" : "note",
          "data-sheet": sheet }, finding.blocking ?
          [setWords(element("strong", { className: "mark" }), "sheets.blocking"), " ", sentence] :
          [sentence]));
      }
    }
    findingsList.replaceChildren(...items);
    panel.hidden = ownSheets.size === 0;
  }

  // Back to the sheets the page came with; a sheet the server did not have
  // stays missing.
  function useShippedSheets() {
    for (const path of sheetFiles) {
      const bytes = shippedSheets.get(path);
      if (bytes !== undefined) {
        program.writeFile(path, bytes);
      } else {
        program.removeFile(path);
      }
    }
    ownSheets.clear();
    showFindings();
    host.sheetsChanged();
    host.restart();
  }

  /** @param {File[]} files taken by name; any other is left out */
  async function useOwnFiles(files) {
    let dataTaken = 0;
    let sheetsTaken = 0;
    for (const file of files) {
      const path = dataFiles.concat(sheetFiles)
        .find((candidate) => candidate.endsWith("/" + file.name));
      if (path === undefined) {
        continue;
      }
      program.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      if (sheetFiles.includes(path)) {
        ownSheets.add(file.name);
        sheetsTaken += 1;
      } else {
        dataTaken += 1;
      }
    }
    if (dataTaken + sheetsTaken === 0) {
      setWords(dropHint, "files.onlyNamed");
      return;
    }
    if (dataTaken > 0) {
      host.dataChanged();
    }
    if (sheetsTaken > 0) {
      showFindings();
      host.sheetsChanged();
    }
    host.restart();
  }

  byId("shipped-sheets", HTMLButtonElement).addEventListener("click", useShippedSheets);
  take = useOwnFiles;
}

/** @typedef {import("./types").WordsValues} WordsValues */
/** @typedef {import("./types").WordsRef} WordsRef */

/**
 * The words of one of the checker's findings: the key of its kind, and its
 * values, the sheet's name first. Sizes, places and counts stay as the
 * program writes them (1000, not 1,000), as the English sentence has them;
 * the cells it names are words of their own, so that they change language
 * with the sentence.
 * @param {import("./types").Finding} finding
 * @returns {{ key: string, values: WordsValues }}
 */
export function findingWords({ sheet, kind, numbers, cells }) {
  /** @type {WordsValues} */
  const values = { sheet };
  for (const [name, number] of Object.entries(numbers)) {
    values[name] = String(number);
  }
  // The fringe counts its cells beside its pixels, a count with plurals of its own.
  if (numbers.cellCount !== undefined) {
    values.cellCount = { words: "sheet.cellCount", values: { count: String(numbers.cellCount) } };
  }
  if (cells.length > 0) {
    values.cells = cells.map(groupWords)
      .reduce((list, next) => ({ words: "sheet.cells.more", values: { list, next } }));
  }
  return { key: kind, values };
}

/**
 * One group of cells: "rightward silks 5 to 24, 30 to 49", "coat 2 pose 3",
 * "closed stall, mirrored".
 * @param {import("./types").FindingCells} group @returns {WordsRef}
 */
function groupWords({ kind, coat, rightward, runs }) {
  /** @type {WordsValues} */
  const values = coat >= 0 ? { coat: String(coat) } : {};
  if (runs.length > 0) {
    values.numbers = runs.map(([first, last]) => /** @type {string | WordsRef} */ (first === last ?
      String(first) :
      { words: "sheet.cells.run", values: { first: String(first), last: String(last) } }))
      .reduce((list, next) => ({ words: "sheet.cells.moreNumbers", values: { list, next } }));
  }
  const group = { words: `sheet.cell.${kind}`, values };
  return rightward ? { words: "sheet.cell.rightward", values: { cell: group } } : group;
}

/** @type {((files: File[]) => void) | null} null until the program is there */
let take = null;

// From the page's start: a file dropped before the program is there is not
// taken, nor opened by the browser in the page's place.
export function listenForFiles() {
  const picker = byId("files", HTMLInputElement);
  picker.addEventListener("change", () => {
    if (take !== null && picker.files !== null && picker.files.length > 0) {
      take(Array.from(picker.files));
    }
    picker.value = "";
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dragging");
    const files = event.dataTransfer?.files;
    if (take !== null && files !== undefined && files.length > 0) {
      take(Array.from(files));
    }
  });
}
