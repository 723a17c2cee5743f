// The race link in the page's address, after '#', and the notice that says
// when a link cannot be read.

import { byId } from "./dom.js";
import { LinkError, readLink, withoutStartTime } from "./link.js";

/** @typedef {import("./types").RaceData} RaceData */

const notice = byId("notice", HTMLElement);

/** @param {string} text the notice, or "" for none */
export function showNotice(text) {
  notice.textContent = text;
  notice.hidden = text === "";
}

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
        showNotice(`The start time in this race link cannot be read: ${error.message}. ` +
          "The race plays now.");
        return { race: race ?? shipped, at: null };
      } catch (raceError) {
        error = raceError instanceof Error ? raceError : new Error(String(raceError));
      }
    }
    showNotice(`This race link cannot be read: ${error.message}. ` +
      "The shipped race plays instead.");
    return { race: shipped, at: null };
  }
}
