// The tote's arithmetic for a race night (win only), and the checking of what
// the organiser types in. Money is whole minor units (pence, cents, yen).
//
// Exactness: the inputs are bounded so that every amount fits a safe integer:
// at most 18 numbers with at most 100,000 tickets each and a stake of at most
// 1,000,000,000 minor units (1,000,000 major units with up to three decimals)
// make a pool of at most 1.8 × 10^15 < 2^53. The products that can pass 2^53
// on the way (the pool times the house's basis points, up to 1.8 × 10^19) are
// taken in BigInt, and so is the rest of the settling, to the same bounds.

/** The most numbers (runners) in one race. */
export const MAX_NUMBERS = 18;
/** The most tickets sold on one number. */
export const MAX_TICKETS = 100_000;
/** The largest stake in major units (pounds, euros, yen). */
export const MAX_STAKE_MAJOR = 1_000_000;
/** The largest stake in minor units settle takes: MAX_STAKE_MAJOR at three decimals. */
export const MAX_STAKE_MINOR = 1_000_000_000;

/**
 * @typedef {object} Race What was sold on one race.
 * @property {number[]} tickets tickets sold on each number; index 0 is number 1
 * @property {number} stake the price of one ticket, in minor units
 * @property {number} houseBasisPoints the house's share, 0 to 10000 (1% = 100)
 */
/**
 * @typedef {object} WinnerPayout
 * @property {number} number the winning number, from 1
 * @property {number} tickets the tickets sold on it
 * @property {number} part its share of the net pool (all of it, or an equal
 *   share in a dead heat), rounded down
 * @property {number} dividend what one ticket on it is paid: part ÷ tickets
 *   rounded down, 0 when no ticket was sold on it
 */
/**
 * @typedef {object} Settlement Money in minor units; pool === toFunds +
 *   sum(dividend × tickets), and house <= toFunds.
 * @property {number} pool all tickets sold times the stake
 * @property {number} house the house's share of the pool, rounded down
 * @property {number} net the pool less the house's share
 * @property {number} toFunds what the funds keep: the house's share, what
 *   rounding leaves, and any part no ticket claims
 * @property {boolean} noWinningTicket no ticket was sold on any winner (or
 *   there is no winner), so the whole pool goes to the funds
 * @property {WinnerPayout[]} winners in the order given
 */
/**
 * What a reader makes of a text: its value, or what is wrong with it as
 * words (a key of the night's words and its values), for the page to word
 * in its language.
 * @typedef {{ value: number } | { error: import("../types").WordsRef }} Reading
 */

/**
 * Settles one race. The house's share is rounded down to the coin; in a dead
 * heat the net pool is split equally between the tied numbers, each part
 * rounded down; each number's part is then shared by its tickets, rounded
 * down. Whatever is left, including the part of a tied number on which no
 * ticket was sold, goes to the funds. Throws a RangeError on input out of
 * its bounds (the readers below keep typed input within them).
 * @param {Race} race
 * @param {number[]} winners the winning numbers, from 1; several in a dead
 *   heat, none when nothing is paid
 * @returns {Settlement}
 */
export function settle({ tickets, stake, houseBasisPoints }, winners) {
  if (!Array.isArray(tickets) || tickets.length > MAX_NUMBERS) {
    throw new RangeError(`tickets must list at most ${MAX_NUMBERS} numbers`);
  }
  tickets.forEach((sold, i) => checkWhole(sold, MAX_TICKETS, `tickets on number ${i + 1}`));
  checkWhole(stake, MAX_STAKE_MINOR, "stake");
  checkWhole(houseBasisPoints, 10_000, "houseBasisPoints");
  winners.forEach((number, i) => {
    if (!Number.isInteger(number) || number < 1 || number > tickets.length ||
        winners.indexOf(number) !== i) {
      throw new RangeError(`winners must be distinct numbers from 1 to ${tickets.length}, not ${number}`);
    }
  });

  const pool = BigInt(tickets.reduce((sum, sold) => sum + sold, 0)) * BigInt(stake);
  const house = pool * BigInt(houseBasisPoints) / 10_000n;
  const net = pool - house;
  const part = winners.length > 0 ? net / BigInt(winners.length) : 0n;
  let paid = 0n;
  const payouts = winners.map((number) => {
    const sold = BigInt(tickets[number - 1]);
    const dividend = sold > 0n ? part / sold : 0n;
    paid += dividend * sold;
    return { number, tickets: Number(sold), part: Number(part), dividend: Number(dividend) };
  });
  return {
    pool: Number(pool),
    house: Number(house),
    net: Number(net),
    toFunds: Number(pool - paid),
    noWinningTicket: payouts.every((payout) => payout.tickets === 0),
    winners: payouts,
  };
}

/** @param {number} value @param {number} most @param {string} what */
function checkWhole(value, most, what) {
  if (!Number.isInteger(value) || value < 0 || value > most) {
    throw new RangeError(`${what} must be a whole number from 0 to ${most}, not ${value}`);
  }
}

/** @param {string} words @param {import("../types").WordsValues} [values] @returns {Reading} */
const wrong = (words, values) => ({ error: values === undefined ? { words } : { words, values } });

/**
 * Reads a number of tickets: digits only, spaces around them allowed.
 * @param {string} text @returns {Reading}
 */
export function readTickets(text) {
  const read = readDecimal(text, 0, MAX_TICKETS);
  switch (read.kind) {
    case "value": return { value: read.value };
    case "decimals": return wrong("tote.tickets.decimals");
    case "large": return wrong("tote.tickets.large", { most: MAX_TICKETS });
    default: return wrong("tote.tickets.invalid");
  }
}

/**
 * Reads an amount of money in major units ("2", "2.5", "2.50" or "2,50") as
 * whole minor units, with no more decimals than the currency has. The most
 * is MAX_STAKE_MAJOR, or less for a currency of four decimals, so that the
 * value stays within what settle takes.
 * @param {string} text @param {number} fractionDigits the currency's, 0 to 4
 * @returns {Reading}
 */
export function readMoney(text, fractionDigits) {
  if (!Number.isInteger(fractionDigits) || fractionDigits < 0 || fractionDigits > 4) {
    throw new RangeError(`fractionDigits must be 0 to 4, not ${fractionDigits}`);
  }
  const scale = 10 ** fractionDigits;
  const most = Math.min(MAX_STAKE_MAJOR * scale, MAX_STAKE_MINOR);
  const read = readDecimal(text, fractionDigits, most);
  switch (read.kind) {
    case "value": return { value: read.value };
    case "negative": return wrong("tote.money.negative");
    case "decimals": return fractionDigits === 0 ? wrong("tote.money.noDecimals") :
      wrong("tote.money.decimals", { count: fractionDigits });
    case "large": return wrong("tote.money.large", { most: most / scale });
    default: return fractionDigits === 0 ? wrong("tote.money.whole") :
      wrong("tote.money.example", { example: (2.5).toFixed(fractionDigits) });
  }
}

/**
 * Reads a percentage from 0 to 100 with at most two decimals ("10", "12.5",
 * "12,5", "12.5 %") as basis points (12.5% is 1250).
 * @param {string} text @returns {Reading}
 */
export function readPercent(text) {
  const read = readDecimal(text.replace(/\s*%\s*$/, ""), 2, 10_000);
  switch (read.kind) {
    case "value": return { value: read.value };
    case "decimals": return wrong("tote.percent.decimals");
    case "large": return wrong("tote.percent.large");
    default: return wrong("tote.percent.invalid");
  }
}

/**
 * Reads a decimal number of digits with one optional decimal mark ("." or
 * ","), as a whole count of units of 10^-fractionDigits, from 0 to most.
 * "2.", ".5" and leading zeros are taken; signs, grouping and exponents are not.
 * @param {string} text @param {number} fractionDigits @param {number} most
 * @returns {{ kind: "value", value: number } | { kind: "empty" | "notNumber" |
 *   "negative" | "decimals" | "large" }}
 */
function readDecimal(text, fractionDigits, most) {
  const trimmed = String(text).trim();
  const match = /^([-\u2212]?)(\d*)(?:[.,](\d*))?$/.exec(trimmed);
  if (trimmed === "") return { kind: "empty" };
  if (match === null || match[2] + (match[3] || "") === "") return { kind: "notNumber" };
  const [, minus, whole, fraction = ""] = match;
  if (minus !== "") return { kind: "negative" };
  if (fraction.length > fractionDigits) return { kind: "decimals" };
  // In BigInt, so that any number of digits compares exactly with most.
  const units = BigInt(whole || "0") * 10n ** BigInt(fractionDigits) +
    BigInt(fraction.padEnd(fractionDigits, "0") || "0");
  if (units > BigInt(most)) return { kind: "large" };
  return { kind: "value", value: Number(units) };
}

/**
 * The number of decimals a currency's amounts have in that locale (2 for GBP,
 * EUR and USD, 0 for JPY, 3 for KWD).
 * @param {string} currency ISO 4217 code @param {string} [locale]
 */
export function currencyDigits(currency, locale) {
  return new Intl.NumberFormat(locale, { style: "currency", currency })
    .resolvedOptions().maximumFractionDigits ?? 2;
}

/**
 * An amount in whole minor units as the locale writes that currency. The
 * digits are laid out as an exact decimal string ("1234.56"), which
 * Intl.NumberFormat formats without passing through floating point.
 * @param {number} minor a safe integer @param {string} currency
 * @param {string} [locale] @returns {string}
 */
export function formatMoney(minor, currency, locale) {
  if (!Number.isSafeInteger(minor)) {
    throw new RangeError(`minor must be a whole number of minor units, not ${minor}`);
  }
  const digits = currencyDigits(currency, locale);
  const magnitude = String(Math.abs(minor)).padStart(digits + 1, "0");
  const cut = magnitude.length - digits;
  const decimal = (minor < 0 ? "-" : "") + magnitude.slice(0, cut) +
    (digits > 0 ? "." + magnitude.slice(cut) : "");
  // format takes a decimal string since ES2023; the ES2022 types the page is
  // checked against know only numbers.
  const format = /** @type {(value: string) => string} */ (/** @type {unknown} */ (
    new Intl.NumberFormat(locale, { style: "currency", currency }).format));
  return format(decimal);
}
