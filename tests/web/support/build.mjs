// What a build keeps for use offline, read from its service worker (sw.js),
// and a new build made from a copy of one.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const entry = /\[\s*"([^"]+)",\s*"([0-9a-f]{32})"\s*\]/g;

// The lists of [path, digest] in sw.js by the names the worker gives them:
// `files` (kept on the first visit) and `later` (kept once the page uses them).
export function keptFiles(dir) {
  const sw = fs.readFileSync(path.join(dir, "sw.js"), "utf8");
  const lists = {};
  for (const [, name, body] of sw.matchAll(/const (\w+) = \[([\s\S]*?)\n\];/g)) {
    const found = [...body.matchAll(entry)].map(([, file]) => file);
    if (found.length > 0) {
      lists[name] = found;
    }
  }
  if (!lists.files) {
    throw new Error("sw.js lists no files to keep");
  }
  return { files: lists.files, later: lists.later || [] };
}

const sha256 = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");
// A file's digest in sw.js: the first 128 bits of its SHA-256.
const fileDigest = (bytes) => sha256(bytes).slice(0, 32);

// Makes the files now in run directory `dir` a new build: sw.js gets each
// kept file's digest and a build name of them all, as the build writes it.
export function rebuild(dir) {
  const file = path.join(dir, "sw.js");
  let all = "";
  const listed = fs.readFileSync(file, "utf8").replace(entry, (whole, name) => {
    const digest = fileDigest(fs.readFileSync(path.join(dir, name)));
    all += `${name} ${digest}\n`;
    return `["${name}", "${digest}"]`;
  });
  const named = listed.replace(/(const build = ")[0-9a-f]+(")/,
    (whole, before, after) => `${before}${sha256(all).slice(0, 16)}${after}`);
  if (named === listed) {
    throw new Error("sw.js names no build");
  }
  fs.writeFileSync(file, named);
}
