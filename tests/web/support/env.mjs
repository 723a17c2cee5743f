// Where the page's tests find what they test, and where they write.
//
//   GALLOP_WEB_RUN_DIR        the web build's run directory (index.html, the
//                             page's scripts, gallop-record.js, deta/, image/);
//                             default build/web/run of the source tree
//   GALLOP_REFERENCE_RUN_DIR  holds the Linux recorder, gallop-record;
//                             default build/dev/run of the source tree
//   GALLOP_WEB_SCRATCH        a folder for the tests' files; default the
//                             system's temporary folder
//
// Each test file writes below a folder of its own in the scratch folder,
// removed when it ends; each test takes fresh folders from tempDir().
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
export const runDir = path.resolve(process.env.GALLOP_WEB_RUN_DIR ||
  path.join(sourceDir, "build", "web", "run"));
export const referenceRunDir = path.resolve(process.env.GALLOP_REFERENCE_RUN_DIR ||
  path.join(sourceDir, "build", "dev", "run"));
export const linuxRecorder = path.join(referenceRunDir, "gallop-record");
export const variantsDir = path.join(sourceDir, "tests", "variants");

const scratchBase = path.resolve(process.env.GALLOP_WEB_SCRATCH || os.tmpdir());
fs.mkdirSync(scratchBase, { recursive: true });
const scratch = fs.mkdtempSync(path.join(scratchBase, "gallop-web-"));
process.on("exit", () => fs.rmSync(scratch, { recursive: true, force: true }));

// A new empty folder whose name starts with `label`.
export function tempDir(label = "tmp") {
  return fs.mkdtempSync(path.join(scratch, `${label.replace(/[^\w.-]/g, "_")}-`));
}

export const settle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
