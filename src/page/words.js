// The page's own words in the viewer's language: English, Japanese or
// French. Each language's words are one module, words/<code>.js, fetched when
// the language is chosen, so that a visit fetches only its own.
//
// A text goes in by key. In the HTML an element names its key in data-words
// (its text), data-words-label (its aria-label) or data-words-title (its
// title), with any values in data-words-values as JSON. A script sets one
// with setWords or setLabel, which keep the key and the values on the
// element in the same way, so a change of language words the whole page
// again, without a reload, and nothing said stays in the old language.
//
// An entry is a text with {name} for a value, or, for a count, one text for
// each plural category of the language ({ one, other } in English and
// French; Japanese has only other), chosen by Intl.PluralRules for the value
// `count`; an entry with `ordinal: true` takes the ordinal categories (1st,
// 2nd, 3rd, 4th). A number given as a value is written the language's way
// (1,200 or 1 200); a value may itself be words, as { words: key, values }.

import { keep, kept } from "./dom.js";
import { keepLater } from "./offline.js";

/** The page's languages, in the program's order for its calls. */
export const languageCodes = ["en", "ja", "fr"];

/**
 * The language kept, else the first of the browser's that the page is in,
 * else English.
 * @param {readonly string[]} preferred as navigator.languages @param {string | null} chosen
 */
export function languageOf(preferred, chosen) {
  const codes = [chosen || "", ...preferred].map((tag) => tag.toLowerCase().split(/[-_]/)[0]);
  return codes.find((code) => languageCodes.includes(code)) || "en";
}

// Each language's module, loaded on demand.
/** @type {Record<string, () => Promise<{ default: Record<string, import("./types").WordsEntry> }>>} */
const modules = {
  en: () => import("./words/en.js"),
  ja: () => import("./words/ja.js"),
  fr: () => import("./words/fr.js"),
};

/** @typedef {import("./types").WordsEntry} Entry */
/** @typedef {import("./types").WordsValues} Values */

let code = "en";
/** @type {Record<string, Entry>} */
let table = {};
/** @type {((code: string) => void)[]} */
const listeners = [];
const keptLanguage = "gallop-language";

/** The language the page is in now. */
export const language = () => code;

/** The language this visitor wants: the one kept, else the browser's. */
export const wantedLanguage = () => languageOf(navigator.languages || [], kept(keptLanguage));

/**
 * Words the page in `next`: fetches its words, rewords every element that
 * names a key, sets <html lang> and tells those listening.
 * @param {string} next one of languageCodes
 */
export async function useLanguage(next) {
  const wanted = languageCodes.includes(next) ? next : "en";
  table = (await modules[wanted]()).default;
  keepLater([`words/${wanted}.js`]);
  code = wanted;
  document.documentElement.lang = wanted;
  fillWords(document);
  for (const listener of listeners) {
    listener(wanted);
  }
}

/** @param {(code: string) => void} listener called after each change of language */
export function onLanguage(listener) {
  listeners.push(listener);
}

/**
 * The language list `select`: shows the language now in use, and a choice
 * is kept and words the page.
 * @param {HTMLSelectElement} select
 */
export function offerLanguages(select) {
  select.value = code;
  select.addEventListener("change", () => {
    keep(keptLanguage, select.value);
    useLanguage(select.value);
  });
  onLanguage((now) => {
    select.value = now;
  });
}

/** @param {number} value */
export const formatNumber = (value) => new Intl.NumberFormat(code).format(value);

/**
 * The words of `key` in the language now in use, with `values` in place.
 * @param {string} key @param {Values} [values] @returns {string}
 */
export function word(key, values = {}) {
  let entry = table[key];
  if (entry === undefined) {
    console.error(`The page has no words "${key}" in ${code}.`);
    return key;
  }
  if (typeof entry !== "string") {
    const rules = new Intl.PluralRules(code, { type: entry.ordinal ? "ordinal" : "cardinal" });
    const category = /** @type {Exclude<keyof typeof entry, "ordinal">} */ (
      rules.select(Number(values.count)));
    entry = entry[category] ?? entry.other;
  }
  return entry.replace(/\{(\w+)\}/g, (whole, name) => {
    const value = values[name];
    if (value === undefined) {
      return whole;
    }
    if (typeof value === "number") {
      return formatNumber(value);
    }
    return typeof value === "string" ? value : word(value.words, value.values);
  });
}

/**
 * Puts the words of `key` into `node` as its text, and keeps the key and
 * the values on it so that a change of language words it again.
 * @template {HTMLElement} T
 * @param {T} node @param {string} key @param {Values} [values] @returns {T}
 */
export function setWords(node, key, values) {
  node.dataset.words = key;
  keepValues(node, values);
  node.textContent = word(key, values);
  return node;
}

/**
 * The same for `node`'s aria-label.
 * @template {HTMLElement} T
 * @param {T} node @param {string} key @param {Values} [values] @returns {T}
 */
export function setLabel(node, key, values) {
  node.dataset.wordsLabel = key;
  keepValues(node, values);
  node.setAttribute("aria-label", word(key, values));
  return node;
}

/** @param {HTMLElement} node @param {Values | undefined} values */
function keepValues(node, values) {
  if (values === undefined) {
    delete node.dataset.wordsValues;
  } else {
    node.dataset.wordsValues = JSON.stringify(values);
  }
}

/**
 * Words again every element below `root` that names a key.
 * @param {ParentNode} root
 */
export function fillWords(root) {
  for (const node of root.querySelectorAll("[data-words], [data-words-label], [data-words-title]")) {
    if (!(node instanceof HTMLElement)) {
      continue;
    }
    const { words, wordsLabel, wordsTitle, wordsValues } = node.dataset;
    const values = wordsValues === undefined ? undefined : JSON.parse(wordsValues);
    if (words !== undefined) {
      node.textContent = word(words, values);
    }
    if (wordsLabel !== undefined) {
      node.setAttribute("aria-label", word(wordsLabel, values));
    }
    if (wordsTitle !== undefined) {
      node.title = word(wordsTitle, values);
    }
  }
}
