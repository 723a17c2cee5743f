// The page's words in node, for the unit tests of modules that word what
// they make: words.js wants a document to word and a navigator to ask.
const page = "../../../src/page/";

/** Loads `code`'s words into words.js and returns the module. */
export async function wordsIn(code = "en") {
  globalThis.document ??= { documentElement: {}, querySelectorAll: () => [] };
  globalThis.navigator ??= {};
  const words = await import(page + "words.js");
  await words.useLanguage(code);
  return words;
}

/** Each language's table, by code, as the page's modules hold them. */
export async function tables() {
  const { languageCodes } = await import(page + "words.js");
  return Object.fromEntries(await Promise.all(languageCodes.map(async (code) =>
    [code, (await import(`${page}words/${code}.js`)).default])));
}
