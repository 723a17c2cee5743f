// The race link in the page's address, after '#', and the notice that says
// when a link cannot be read.

import { byId } from "./dom.js";
import { LinkError, readLink, withoutStartTime } from "./link.js";
import { setWords } from "./words.js";

/** @typedef {import("./types").RaceData} RaceData */

const notice = byId("notice", HTMLElement);

/**
 * The notice: the page's words `key` with `values`, or none ("").
 * @param {string} key @param {import("./types").WordsValues} [values]
 */
export function showNotice(key, values) {
  notice.hidden = key === "";
  if (key !== "") {
    setWords(notice, key, values);
  }
}

/** @param {Error} error @returns {string | import("./types").WordsRef} */
const reasonOf = (error) => (error instanceof LinkError ? error.reason : error.message);

/** @param {string} link "" for none */
export function setLink(link) {
  const address = location.pathname + location.search + (link === "" ? "" : "#" + link);
  history.replaceState(null, "", address);
}

export const addressLink = () => location.hash.slice(1);

/**
 * The race of the address's link and its start time (null: now); without a
 * link, the race now in place (race undefined). An unreadable link says why,
 * and the shipped race plays; a link whose start time alone cannot be read
 * plays its race now.
 * @param {RaceData} shipped @returns {{ race?: RaceData, at: number | null }}
 */
export function takeLink(shipped) {
  const hash = addressLink();
  if (hash === "") {
    return { at: null };
  }
  try {
    const { race, at } = readLink(hash, shipped);
    showNotice("");
    return { race: race ?? shipped, at };
  } catch (caught) {
    let error = caught instanceof Error ? caught : new Error(String(caught));
    if (error instanceof LinkError && error.part === "at") {
      try {
        const raceOnly = withoutStartTime(hash);
        const race = raceOnly === "" ? null : readLink(raceOnly, shipped).race;
        showNotice("address.badTime", { reason: reasonOf(error) });
        return { race: race ?? shipped, at: null };
      } catch (raceError) {
        error = raceError instanceof Error ? raceError : new Error(String(raceError));
      }
    }
    showNotice("address.badLink", { reason: reasonOf(error) });
    return { race: shipped, at: null };
  }
}
