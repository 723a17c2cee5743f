// The page's one list of files (src/page/page_files.cmake), from which the
// build copies them and the service worker keeps them for use offline: every
// module the page imports, from its entry module on, must be in it, or the
// page would break offline (or not be copied at all). What the page loads
// at once must be kept from the first visit; what only Save as video loads
// (its worker and what that imports) may be kept later.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

const pageDir = new URL("../../../src/page/", import.meta.url);
const read = (name) => fs.readFileSync(new URL(name, pageDir), "utf8");

// The lists of page_files.cmake, by name.
const lists = Object.fromEntries(Array.from(read("page_files.cmake")
  .replace(/#.*$/gm, "").matchAll(/set\((\w+)([^)]*)\)/g), ([, name, items]) =>
  [name, items.split(/\s+/).filter((item) => item !== "")]));
const kept = new Set([...lists.GALLOP_PAGE_SOURCES, ...lists.GALLOP_PAGE_BUILT,
  ...lists.GALLOP_PAGE_DATA]);
const keptLater = new Set([...lists.GALLOP_PAGE_LATER_SOURCES, ...lists.GALLOP_PAGE_LATER_BUILT]);
const sources = new Set([...lists.GALLOP_PAGE_SOURCES, ...lists.GALLOP_PAGE_LATER_SOURCES]);

// What a module loads, without what its comments name (types only): its
// static imports, and what it loads later (import(), a worker, a worklet).
function loads(name) {
  const code = read(name).replace(/\/\*[\s\S]*?\*\//g, "").replace(/\/\/.*$/gm, "");
  const found = (pattern) => Array.from(code.matchAll(pattern), (match) =>
    path.posix.normalize(path.posix.join(path.posix.dirname(name), match[1])));
  return {
    now: found(/\b(?:import|export)\b[^;"'`()]*?\bfrom\s*["']([^"']+)["']/g)
      .concat(found(/\bimport\s*["']([^"']+)["']/g)),
    later: found(/\bimport\(\s*["']([^"']+)["']\s*\)/g)
      .concat(found(/\bnew\s+Worker\(\s*["']([^"']+)["']/g))
      .concat(found(/\baddModule\(\s*["']([^"']+)["']/g)),
  };
}

// Every file reached from `entry`: those its static imports reach, and all
// of them, later ones included. Files the build makes are not followed.
function reached(entry) {
  const now = new Set();
  const all = new Set();
  const visit = (name, atOnce) => {
    if ((atOnce ? now : all).has(name)) {
      return;
    }
    all.add(name);
    if (atOnce) {
      now.add(name);
    }
    if (!fs.existsSync(new URL(name, pageDir)) || !name.endsWith(".js")) {
      return;
    }
    const { now: staticOnes, later } = loads(name);
    staticOnes.forEach((next) => visit(next, atOnce));
    later.forEach((next) => visit(next, false));
  };
  visit(entry, true);
  return { now, all };
}

test("the page loads one module, and its style sheet, all kept from the first visit", () => {
  const html = read("index.html");
  const scripts = Array.from(html.matchAll(/<script\b([^>]*)>/g), ([, attributes]) => attributes);
  assert.deepEqual(scripts, [' type="module" src="main.js"']);
  const local = Array.from(html.matchAll(/\b(?:src|href)="([^":#]+)"/g), ([, file]) => file);
  assert.ok(local.includes("styles.css"));
  for (const file of local) {
    // Another page of ours, such as the race night's, is kept once opened.
    const page = file.endsWith(".html");
    assert.ok(kept.has(file) || (page && keptLater.has(file)),
      `${file}, named in index.html, is not in the list`);
  }
});

test("the race night's page and everything it loads are in the list", () => {
  const html = read("night.html");
  const local = Array.from(html.matchAll(/\b(?:src|href)="([^":#]+)"/g), ([, file]) => file);
  assert.ok(local.includes("night/night.js") && local.includes("night/night.css"));
  // "./" is the race's own page.
  for (const file of [...local.filter((name) => name !== "./"), ...reached("night/night.js").all]) {
    assert.ok(kept.has(file) || keptLater.has(file), `${file}, which the night loads, is not in the list`);
  }
});

test("every module the page imports is in the list, the page's own kept at once", () => {
  const { now, all } = reached("main.js");
  assert.ok(all.has("gallop.js") && all.has("clip-worker.js") && all.has("mediabunny.js") &&
    all.has("sound-worklet.js") && all.has("gallop-sound.js"));
  for (const file of now) {
    assert.ok(kept.has(file), `${file}, which the page imports, is not kept at once`);
  }
  for (const file of all) {
    assert.ok(kept.has(file) || keptLater.has(file), `${file}, which the page loads, is not in the list`);
  }
});

test("the list's own files are in the page's folder, each once", () => {
  for (const file of sources) {
    assert.ok(fs.existsSync(new URL(file, pageDir)), `${file} is listed but not there`);
  }
  const every = [...kept, ...keptLater];
  assert.equal(new Set(every).size, Object.values(lists).flat().length, "a file is listed twice");
});
