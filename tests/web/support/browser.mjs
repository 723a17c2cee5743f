// The browsers the page's tests drive, and the frame on a page's canvas.
//
// browserSuite() gives a test file its static server and its browser, started
// before the first test and closed after the last whatever happens. Its
// test() runs each test on pages of its own: every page opens in a browser
// profile of the test's own (no pick, offline cache or download folder is
// shared with another test), is closed when the test ends, and a script error
// on any of them fails the test.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import puppeteer from "puppeteer-core";
import { runDir, tempDir } from "./env.mjs";
import { startServer } from "./server.mjs";

const width = 800;
const height = 600;

// The system's headless Chromium, or with `firefox` Firefox ESR through
// WebDriver BiDi, on a fresh profile, with a 1000 × 800 window.
export function launchBrowser(firefox = false) {
  const window = { width: 1000, height: 800, deviceScaleFactor: 1 };
  if (firefox) {
    return puppeteer.launch({
      browser: "firefox",
      executablePath: process.env.GALLOP_FIREFOX || "/usr/bin/firefox-esr",
      headless: true,
      userDataDir: tempDir("firefox-profile"),
      defaultViewport: window,
      // What the page saves goes to a folder of the run's own (the tests
      // read it in the page).
      extraPrefsFirefox: { "browser.download.folderList": 2,
        "browser.download.dir": tempDir("firefox-downloads"),
        "browser.download.useDownloadDir": true },
    });
  }
  return puppeteer.launch({
    executablePath: process.env.GALLOP_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: tempDir("chromium-profile"),
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    defaultViewport: window,
  });
}

// Installed in every page before its own scripts: a list of the policy
// violations it raises, and with a time `now` (ms since 1970) a clock that
// reads `now` until the test moves it with window.setTestClock(ms).
function prepare(now) {
  window.violations = [];
  document.addEventListener("securitypolicyviolation", (event) =>
    window.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
  if (now !== null) {
    let clock = now;
    performance.now = () => clock - performance.timeOrigin;
    window.setTestClock = (to) => {
      clock = to;
    };
  }
}

// The pages of one test.
class Session {
  constructor(suite) {
    this.suite = suite;
    this.contexts = [];
    this.errors = [];
    this.main = null;
  }

  get origin() {
    return this.suite.origin;
  }

  // A browser profile of the test's own, in memory (another visitor's).
  async profile() {
    const context = await this.suite.browser.createBrowserContext();
    this.contexts.push(context);
    return context;
  }

  // A new page in `profile` (by default the test's first profile), on a
  // screen of `viewport`, with the clock at `clock` when it is given; it is
  // loaded from `address` (a path on the suite's server, or a whole URL) when
  // that is given.
  async page({ address = null, viewport = null, clock = null, profile = null } = {}) {
    if (profile === null && this.main === null) {
      this.main = await this.profile();
    }
    const page = await (profile || this.main).newPage();
    page.on("pageerror", (error) => this.errors.push(error.message));
    if (viewport !== null) {
      await page.setViewport(viewport);
    }
    await page.evaluateOnNewDocument(prepare, clock);
    if (address !== null) {
      await page.goto(/^\w+:/.test(address) ? address : `${this.origin}/${address}`);
    }
    return page;
  }

  async close() {
    for (const context of this.contexts.reverse()) {
      await context.close().catch(() => {});
    }
  }
}

// The server (of `root`, by default the run directory) and the browser
// (Chromium, or Firefox ESR with `firefox`) of a test file; its test(name,
// body, options) calls body(session, t) with a Session.
export function browserSuite({ firefox = false, root = runDir } = {}) {
  const suite = { browser: null, origin: null, server: null };
  before(async () => {
    suite.server = await startServer(typeof root === "function" ? root() : root);
    suite.origin = suite.server.origin;
    suite.browser = await launchBrowser(firefox);
  });
  after(async () => {
    if (suite.browser !== null) {
      await suite.browser.close();
    }
    if (suite.server !== null) {
      suite.server.close();
    }
  });
  suite.test = (name, body, options = {}) => test(name, { timeout: 240000, ...options },
    async (t) => {
      const session = new Session(suite);
      try {
        await body(session, t);
      } finally {
        await session.close();
      }
      assert.deepEqual(session.errors, [], "no script error on the test's pages");
    });
  return suite;
}

// The frame on the canvas and the tick it shows, read in one go so that no
// pass can come between them.
export async function canvasFrame(page) {
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const rgba = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let rgb = "";
    for (let i = 0; i < rgba.length; i += 4) {
      rgb += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    return { tick: Number(canvas.dataset.tick || 0), rgb: btoa(rgb) };
  });
  return { tick: shown.tick, rgb: Buffer.from(shown.rgb, "base64") };
}

// How many pixels of two 800 × 600 RGB frames differ; -1 when either is not
// such a frame.
export function differingPixels(a, b) {
  if (a.length !== width * height * 3 || b.length !== a.length) {
    return -1;
  }
  let count = 0;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      count += 1;
    }
  }
  return count;
}

// Sums the page's layout shifts that no input caused, from its first
// paint on: call before the page loads, and read with layoutShift().
export const watchLayoutShift = (page) => page.evaluateOnNewDocument(() => {
  window.layoutShifts = { total: 0, sources: [] };
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (!entry.hadRecentInput) {
        window.layoutShifts.total += entry.value;
        for (const source of entry.sources || []) {
          const node = source.node;
          const name = node instanceof Element ? `${node.tagName.toLowerCase()}` +
            `${node.id ? "#" + node.id : ""}${node.className ? "." + node.className : ""}` :
            node ? node.nodeName : "?";
          window.layoutShifts.sources.push(`${entry.value.toFixed(4)} ${name} ` +
            `${JSON.stringify(source.previousRect)} -> ${JSON.stringify(source.currentRect)}`);
        }
      }
    }
  }).observe({ type: "layout-shift", buffered: true });
});

// The layout shift so far, { total, sources }, of a page watched with
// watchLayoutShift().
export const layoutShift = (page) => page.evaluate(() => window.layoutShifts);
