// The race night's tote: settling a pool to the coin, and reading typed input.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  MAX_NUMBERS, MAX_STAKE_MINOR, MAX_TICKETS, currencyDigits, formatMoney, readMoney,
  readPercent, readTickets, settle,
} from "../../../src/page/night/tote.js";
import { wordsIn } from "../support/words.mjs";

// A reading with what is wrong worded, as the page shows it, in `code`.
async function wordedIn(code) {
  const { word } = await wordsIn(code);
  return (reading) => ("error" in reading ?
    { error: word(reading.error.words, reading.error.values) } : reading);
}
const english = await wordedIn("en");

/** What holds for any settlement: every coin of the pool is paid or kept. */
function assertSound(result, label) {
  const paid = result.winners.reduce((sum, w) => sum + w.dividend * w.tickets, 0);
  assert.equal(result.pool, result.toFunds + paid, label);
  assert.ok(result.house <= result.toFunds, label);
  assert.equal(result.net, result.pool - result.house, label);
  assert.ok(result.winners.reduce((sum, w) => sum + w.part, 0) <= result.net, label);
  for (const w of result.winners) {
    assert.ok(w.dividend >= 0 && w.dividend * w.tickets <= w.part, label);
  }
  for (const value of [result.pool, result.house, result.net, result.toFunds, paid]) {
    assert.ok(Number.isSafeInteger(value) && value >= 0, label);
  }
}

const full = Array(MAX_NUMBERS).fill(MAX_TICKETS);
const nearlyFull = [MAX_TICKETS - 1, ...Array(MAX_NUMBERS - 2).fill(MAX_TICKETS), MAX_TICKETS - 3];

test("a race settles to the coin, dead heats and rounding included", () => {
  // [label, tickets, stake, house basis points, winners,
  //  pool, house, toFunds, noWinningTicket, [number, part, dividend] for each winner]
  for (const [label, tickets, stake, bp, winners, pool, house, toFunds, none, paid] of [
    ["plain win", [10, 5, 0, 20], 200, 2000, [2], 7000, 1400, 1400, false, [[2, 5600, 1120]]],
    ["dead heat of two", [10, 5, 7, 20], 100, 1000, [1, 3],
      4200, 420, 420, false, [[1, 1890, 189], [3, 1890, 270]]],
    ["dead heat of two, rounded twice", [10, 5, 7, 20], 100, 1250, [3, 1],
      4200, 525, 536, false, [[3, 1837, 262], [1, 1837, 183]]],
    ["dead heat of three", [3, 2, 3, 1], 100, 1500, [1, 2, 3],
      900, 135, 136, false, [[1, 255, 85], [2, 255, 127], [3, 255, 85]]],
    ["dead heat of three, one tied number unsold", [4, 0, 6, 2], 50, 0, [1, 2, 4],
      600, 0, 200, false, [[1, 200, 50], [2, 200, 0], [4, 200, 100]]],
    ["no ticket on the winner", [5, 0, 3], 100, 1000, [2], 800, 80, 800, true, [[2, 720, 0]]],
    ["no ticket on any tied winner", [5, 0, 0], 100, 1000, [2, 3],
      500, 50, 500, true, [[2, 225, 0], [3, 225, 0]]],
    ["nothing sold", [0, 0, 0], 200, 1000, [1], 0, 0, 0, true, [[1, 0, 0]]],
    ["no winner", [2, 3], 100, 1000, [], 500, 50, 500, true, []],
    ["a pool that does not divide", [7, 3], 100, 1000, [1], 1000, 100, 104, false, [[1, 900, 128]]],
    ["a house share that does not divide", [1, 2], 33, 1250, [2], 99, 12, 13, false, [[2, 87, 43]]],
    ["no house", [3, 1], 250, 0, [1], 1000, 0, 1, false, [[1, 1000, 333]]],
    ["all to the house", [3, 1], 250, 10000, [1], 1000, 1000, 1000, false, [[1, 0, 0]]],
    ["free tickets", [3, 1], 0, 1000, [1], 0, 0, 0, false, [[1, 0, 0]]],
    ["the largest pool", full, MAX_STAKE_MINOR, 9999, [18],
      1_800_000_000_000_000, 1_799_820_000_000_000, 1_799_820_000_000_000, false,
      [[18, 180_000_000_000, 1_800_000]]],
    // 23.76% of this pool taken in floating point comes out one coin too many.
    ["a dead heat where pool × basis points passes 2^53", nearlyFull, MAX_STAKE_MINOR - 1, 2376,
      [1, 18], 1_799_995_998_200_004, 427_679_049_172_320, 427_679_049_325_159, false,
      [[1, 686_158_474_513_842, 6_861_653_361], [18, 686_158_474_513_842, 6_861_790_598]]],
  ]) {
    const result = settle({ tickets, stake, houseBasisPoints: bp }, winners);
    assert.deepEqual(result, {
      pool, house, net: pool - house, toFunds, noWinningTicket: none,
      winners: paid.map(([number, part, dividend]) =>
        ({ number, tickets: tickets[number - 1], part, dividend })),
    }, label);
    assertSound(result, label);
  }
});

test("settle refuses input out of its bounds", () => {
  const race = { tickets: [1, 2, 3], stake: 100, houseBasisPoints: 1000 };
  for (const [label, change, winners] of [
    ["too many numbers", { tickets: Array(MAX_NUMBERS + 1).fill(1) }, [1]],
    ["negative tickets", { tickets: [1, -2, 3] }, [1]],
    ["fractional tickets", { tickets: [1, 2.5, 3] }, [1]],
    ["too many tickets", { tickets: [1, MAX_TICKETS + 1, 3] }, [1]],
    ["tickets not a number", { tickets: [1, NaN, 3] }, [1]],
    ["stake too large", { stake: MAX_STAKE_MINOR + 1 }, [1]],
    ["fractional stake", { stake: 2.5 }, [1]],
    ["house over 100%", { houseBasisPoints: 10001 }, [1]],
    ["winner 0", {}, [0]],
    ["winner past the last number", {}, [4]],
    ["the same winner twice", {}, [2, 2]],
    ["fractional winner", {}, [1.5]],
  ]) {
    assert.throws(() => settle({ ...race, ...change }, winners), RangeError, label);
  }
});

test("any race settles soundly", () => {
  // A small seeded generator (mulberry32), so that a failure can be run again.
  let seed = 0x6a11;
  const random = () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  // Whole numbers from 0 to most, leaning to the ends where rounding bites.
  const whole = (most) => {
    const pick = random();
    return pick < 0.15 ? 0 : pick > 0.9 ? most - Math.floor(random() * 3) :
      Math.floor(random() ** 3 * (most + 1));
  };
  for (let i = 0; i < 4000; i++) {
    const tickets = Array.from({ length: 1 + Math.floor(random() * MAX_NUMBERS) },
      () => whole(MAX_TICKETS));
    const numbers = tickets.map((_, index) => index + 1).sort(() => random() - 0.5);
    const winners = numbers.slice(0, Math.min(numbers.length, Math.floor(random() * 4)));
    const race = { tickets, stake: whole(MAX_STAKE_MINOR), houseBasisPoints: whole(10000) };
    const label = JSON.stringify([race, winners]);
    const result = settle(race, winners);
    assertSound(result, label);
    assert.equal(result.noWinningTicket, winners.every((number) => tickets[number - 1] === 0), label);
  }
});

test("tickets are read as a whole number within the bounds", () => {
  for (const [text, value] of [["0", 0], ["12", 12], [" 7 ", 7], ["007", 7], ["100000", 100000]]) {
    assert.deepEqual(readTickets(text), { value }, text);
  }
  const whole = "Enter a whole number of tickets, 0 or more.";
  for (const [text, error] of [
    ["", whole], ["  ", whole], ["-3", whole], ["three", whole], ["3x", whole], ["1e3", whole],
    ["+3", whole], ["2.5", "Tickets are whole: enter a number with no decimal mark."],
    ["100001", "Enter at most 100,000 tickets."],
    ["99999999999999999999999", "Enter at most 100,000 tickets."],
  ]) {
    assert.deepEqual(english(readTickets(text)), { error }, text);
  }
});

test("money is read in minor units, with the currency's decimals", () => {
  for (const [text, digits, value] of [
    ["2", 2, 200], ["2.5", 2, 250], ["2.50", 2, 250], ["2,50", 2, 250], [" 0.05 ", 2, 5],
    [".5", 2, 50], ["2.", 2, 200], ["0", 2, 0], ["1000000", 2, 100_000_000],
    ["1000000.000", 3, 1_000_000_000], ["500", 0, 500], ["1000000", 0, 1_000_000],
    ["100000", 4, 1_000_000_000],
  ]) {
    assert.deepEqual(readMoney(text, digits), { value }, `${text} at ${digits}`);
  }
  for (const [text, digits, error] of [
    ["", 2, "Enter an amount such as 2 or 2.50."],
    ["two", 2, "Enter an amount such as 2 or 2.50."],
    ["£2", 2, "Enter an amount such as 2 or 2.50."],
    ["1,000.50", 2, "Enter an amount such as 2 or 2.50."],
    [".", 2, "Enter an amount such as 2 or 2.50."],
    ["abc", 0, "Enter an amount in whole units, such as 500."],
    ["-2", 2, "The amount cannot be negative."],
    ["\u22122.50", 2, "The amount cannot be negative."],
    ["2.505", 2, "Enter at most 2 decimals for this currency."],
    ["2.5", 0, "This currency has no decimals: enter a whole amount."],
    ["1000000.01", 2, "Enter an amount of at most 1,000,000."],
    ["1000001", 0, "Enter an amount of at most 1,000,000."],
    ["100000.0001", 4, "Enter an amount of at most 100,000."],
  ]) {
    assert.deepEqual(english(readMoney(text, digits)), { error }, `${text} at ${digits}`);
  }
});

test("a percentage is read as basis points from 0 to 100", () => {
  for (const [text, value] of [["0", 0], ["10", 1000], ["12.5", 1250], ["12,75", 1275],
    ["0.01", 1], ["100", 10000], ["100.00", 10000], ["15 %", 1500], ["15%", 1500]]) {
    assert.deepEqual(readPercent(text), { value }, text);
  }
  const range = "Enter a percentage from 0 to 100, such as 10 or 12.5.";
  for (const [text, error] of [["", range], ["ten", range], ["-5", range],
    ["12.345", "Enter the percentage with at most 2 decimals."],
    ["100.01", "Enter a percentage of at most 100."], ["250", "Enter a percentage of at most 100."]]) {
    assert.deepEqual(english(readPercent(text)), { error }, text);
  }
});

test("what is wrong is said in the page's language, its numbers written its way", async () => {
  for (const [code, reading, error] of [
    ["fr", readTickets("100001"), "Saisissez au plus 100\u202f000 tickets."],
    ["fr", readMoney("2.5055", 3), "Saisissez au plus 3 décimales pour cette devise."],
    ["fr", readMoney("2.55", 1), "Saisissez au plus 1 décimale pour cette devise."],
    ["ja", readMoney("1000001", 0), "金額は1,000,000までで入力してください。"],
    ["ja", readPercent("12.345"), "パーセントは小数点以下2桁までで入力してください。"],
  ]) {
    assert.deepEqual((await wordedIn(code))(reading), { error }, `${code}: ${error}`);
  }
});

test("money is written as the locale writes its currency", () => {
  assert.deepEqual([["GBP", "en-GB"], ["EUR", "fr-FR"], ["JPY", "ja-JP"], ["KWD", "en"]]
    .map(([currency, locale]) => currencyDigits(currency, locale)), [2, 2, 0, 3]);
  for (const [minor, currency, locale, amount] of [
    [123456, "GBP", "en-GB", 1234.56], [5, "GBP", "en-GB", 0.05], [-250, "GBP", "en-GB", -2.5],
    [0, "GBP", "en-GB", 0], [123456, "EUR", "fr-FR", 1234.56], [7, "EUR", "fr-FR", 0.07],
    [1234567, "JPY", "ja-JP", 1234567], [1_800_000_000_000_000, "EUR", "fr-FR", 18_000_000_000_000n],
    [1_800_000_000_000_000, "JPY", "ja-JP", 1_800_000_000_000_000n],
  ]) {
    const expected = new Intl.NumberFormat(locale, { style: "currency", currency }).format(amount);
    assert.equal(formatMoney(minor, currency, locale), expected, `${minor} ${currency}`);
  }
  // Past 2^53 / 100 a floating-point amount could not hold every penny.
  assert.equal(formatMoney(1_799_995_998_200_003, "GBP", "en-GB"), "£17,999,959,982,000.03");
});
