// The page's words: every language has every key, with the same values in
// it and a text for each of its plural categories; the HTML's own English is
// the English table's; and word() puts values, numbers, plurals and words in
// words the language's way.
import assert from "node:assert/strict";
import fs from "node:fs";
import { test } from "node:test";
import { tables, wordsIn } from "../support/words.mjs";

const all = await tables();
const english = all.en;
const valuesOf = (text) => [...text.matchAll(/\{(\w+)\}/g)].map(([, name]) => name).sort();
const textsOf = (entry) => (typeof entry === "string" ? [entry] :
  Object.entries(entry).filter(([form]) => form !== "ordinal").map(([, text]) => text));

test("every language has every key, with the same values, and each plural has its forms", () => {
  for (const [code, table] of Object.entries(all)) {
    assert.deepEqual(Object.keys(table).sort(), Object.keys(english).sort(),
      `${code} has the keys English has`);
    for (const [key, entry] of Object.entries(table)) {
      const wanted = new Set(textsOf(english[key]).flatMap(valuesOf));
      for (const text of textsOf(entry)) {
        assert.equal(typeof text, "string", `${code} ${key}`);
        assert.ok(text.trim() !== "", `${code} ${key} says something`);
        // A plural's form may leave its count out ("un seul partant").
        const given = new Set(valuesOf(text));
        assert.ok([...given].every((name) => wanted.has(name)), `${code} ${key}: ${text}`);
        if (typeof entry === "string") {
          assert.deepEqual(given, wanted, `${code} ${key}: ${text}`);
        }
      }
      if (typeof entry !== "string") {
        assert.equal(typeof english[key], "object", `${code} ${key} is a plural in English too`);
        assert.equal(Boolean(entry.ordinal), Boolean(english[key].ordinal), `${code} ${key}`);
        const rules = new Intl.PluralRules(code, { type: entry.ordinal ? "ordinal" : "cardinal" });
        for (const category of rules.resolvedOptions().pluralCategories) {
          assert.ok(category in entry || category === "many", `${code} ${key} has "${category}"`);
        }
      }
    }
  }
});

test("the HTML names only keys there are, and its English is the English table's", () => {
  for (const name of ["index.html", "night.html"]) {
    const html = fs.readFileSync(new URL(`../../../src/page/${name}`, import.meta.url), "utf8");
    for (const [, attribute, key] of html.matchAll(/data-words(-label|-title)?="([^"]+)"/g)) {
      assert.ok(key in english, `${name} names ${key}`);
      assert.equal(typeof english[key], "string", `${name} ${key} is not a plural`);
      // The text in the HTML, up to the element's end, must be the table's.
      if (attribute === undefined) {
        const element = html.slice(html.indexOf(`data-words="${key}"`));
        const text = element.slice(element.indexOf(">") + 1, element.indexOf("</"))
          .replace(/\s+/g, " ").trim();
        assert.equal(text, english[key].replace(/\s+/g, " ").trim(), `${name} ${key}`);
      }
    }
  }
});

test("words take their values, numbers, plurals and words the language's way", async () => {
  const cases = [
    ["en", "place", { count: 1 }, "1st"], ["en", "place", { count: 22 }, "22nd"],
    ["en", "place", { count: 13 }, "13th"], ["fr", "place", { count: 1 }, "1er"],
    ["fr", "place", { count: 2 }, "2e"], ["ja", "place", { count: 3 }, "3着"],
    ["en", "coat.other", { coat: "9" }, "coat 9"], ["ja", "coat.0", {}, "鹿毛"],
  ];
  for (const [code, key, values, text] of cases) {
    const { word } = await wordsIn(code);
    assert.equal(word(key, values), text, `${code} ${key}`);
  }
  const { formatNumber, word } = await wordsIn("fr");
  assert.equal(formatNumber(1200), "1\u202f200");
  assert.equal(word("coat.other", { coat: { words: "coat.1" } }), "robe alezan");
});

test("every key the scripts name is in the tables", () => {
  const dir = new URL("../../../src/page/", import.meta.url);
  const scripts = fs.readdirSync(dir, { recursive: true })
    .filter((name) => name.endsWith(".js") && !name.startsWith("words"));
  // A key is named by word(), setWords() or setLabel(), as words: in a
  // value, or as any string of a table's own dotted kind ("night.race",
  // "tote.badMoney"), wherever a script keeps it; not a file's name.
  const kinds = new Set(Object.keys(english).filter((key) => key.includes("."))
    .map((key) => key.split(".")[0]));
  const named = /\bword\(\s*"([^"]+)"|\bset(?:Words|Label)\([^;]*?,\s*"([^"]+)"|\bwords:\s*"([^"]+)"|"(\w+\.[\w.]+)"/g;
  const missing = scripts.flatMap((name) => {
    const code = fs.readFileSync(new URL(name, dir), "utf8");
    return [...code.matchAll(named)].map((match) => match[1] ?? match[2] ?? match[3] ??
      (kinds.has(match[4].split(".")[0]) && !/\.(html|js|json|css|bmp|txt)$/.test(match[4]) ?
        match[4] : null))
      .filter((key) => key !== null && !(key in english)).map((key) => `${name}: ${key}`);
  });
  assert.deepEqual(missing, []);
});
