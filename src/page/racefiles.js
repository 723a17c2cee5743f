// The race's files in the program's file system: the two data files, whose
// race is the one now playing, and the sheets.

import { readTables, writeTables } from "./tables.js";

/** @typedef {import("./program.js").Program} Program */

export const courseFile = "deta/courseDeta.txt";
export const rivalFile = "deta/rival.txt";
export const dataFiles = [courseFile, rivalFile];

/** @param {Program} program */
export const readPlaying = (program) =>
  readTables(program.readFile(courseFile), program.readFile(rivalFile));

/**
 * The files at `paths` that are in place, with their bytes.
 * @param {Program} program @param {string[]} paths @returns {[string, Uint8Array][]}
 */
export const readFiles = (program, paths) => paths.flatMap((path) => {
  const bytes = program.readFile(path);
  return bytes === null ? [] : [[path, bytes]];
});

/** @param {Program} program @param {import("./types").RaceData} data */
export function putRace(program, data) {
  const files = writeTables(data);
  program.writeFile(courseFile, files.course);
  program.writeFile(rivalFile, files.rivals);
}

/**
 * Resolves to the bytes of the files that came. A missing, unreachable or
 * refused file stays missing for the program, which reports it.
 * @param {Program} program @param {string[]} paths
 */
export async function fetchInto(program, paths) {
  /** @type {Map<string, Uint8Array>} */
  const fetched = new Map();
  await Promise.all(paths.map(async (path) => {
    try {
      const response = await fetch(path, { cache: "no-cache" });
      if (response.ok) {
        const bytes = new Uint8Array(await response.arrayBuffer());
        program.writeFile(path, bytes);
        fetched.set(path, bytes);
      }
    } catch (error) {
      // Missing for the program, which reports it.
    }
  }));
  return fetched;
}
