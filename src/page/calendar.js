// The calendar file of a race day: one event, the race at its start time,
// with its link to watch it, in the page's language at the time it is made.

import { language, word } from "./words.js";

const encoder = new TextEncoder();

// A 32-bit FNV-1a hash: one race's calendar event keeps one identity,
// whoever saves it again.
/** @param {Uint8Array} bytes */
function fnv1a(bytes) {
  let hash = 0x811c9dc5;
  for (const byte of bytes) {
    hash = Math.imul(hash ^ byte, 0x01000193);
  }
  return (hash >>> 0).toString(16).padStart(8, "0");
}

/** @param {number} ms */
const stamp = (ms) => new Date(ms).toISOString().replace(/[-:]/g, "").replace(/\.\d{3}/, "");

// Text values escape '\', ';', ',' and line ends; lines are folded at 75
// bytes, a continuation starting with a space.
/** @param {string} text */
const escape = (text) => text.replace(/[\\;,]/g, (c) => "\\" + c).replace(/\r?\n/g, "\\n");

/** @param {string} line */
function fold(line) {
  const out = [];
  let current = "";
  let size = 0;
  for (const character of line) {
    const bytes = encoder.encode(character).length;
    if (size + bytes > 75) {
      out.push(current);
      current = " ";
      size = 1;
    }
    current += character;
    size += bytes;
  }
  out.push(current);
  return out.join("\r\n");
}

/**
 * An iCalendar file with one event: the race at `at`, lasting its 21
 * seconds, rounded up to a minute.
 * @param {string} url @param {number} at @param {string} title
 */
export function calendarOf(url, at, title) {
  const lines = [
    "BEGIN:VCALENDAR",
    "VERSION:2.0",
    "PRODID:-//gallop//race day//EN",
    "CALSCALE:GREGORIAN",
    "METHOD:PUBLISH",
    "BEGIN:VEVENT",
    "UID:" + stamp(at) + "-" + fnv1a(encoder.encode(url)) + "@gallop",
    "DTSTAMP:" + stamp(Date.now()),
    "DTSTART:" + stamp(at),
    "DTEND:" + stamp(at + 60000),
    "SUMMARY:" + escape(title),
    "DESCRIPTION;LANGUAGE=" + language() + ":" + escape(word("calendar.description", { url })),
    "URL:" + url,
    "END:VEVENT",
    "END:VCALENDAR",
  ];
  return lines.map(fold).join("\r\n") + "\r\n";
}
