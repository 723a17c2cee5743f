// The race's sound in real browsers: no AudioContext before a gesture, even
// with the sound kept on; after a press the worklet plays the synthesizer's
// own samples, those of the tick on the canvas, on a page that joined a
// race day mid-race too; the choice and the volume are kept across a
// reload, and the volume sets the level; a hidden tab is silent and picks
// up where the race is; the race's end stops the sound. Chromium runs it
// all, Firefox ESR the core.
import assert from "node:assert/strict";
import { describe } from "node:test";
import { browserSuite } from "./support/browser.mjs";
import { settle } from "./support/env.mjs";
import { setValue, shownTick, state, waitForState } from "./support/page.mjs";
import { assertHeard, contextCount, contextState, heardBlock, listen, makeReference,
  nativeStreamHash, waitForContextState } from "./support/sound.mjs";

// A page of the session with the listener in it, its race running.
async function soundPage(session, address = "index.html") {
  const page = await session.page();
  await page.evaluateOnNewDocument(listen);
  await page.goto(`${session.origin}/${address}`);
  await waitForState(page, "running");
  return page;
}

const pressed = (page) => page.$eval("#sound", (button) => button.getAttribute("aria-pressed"));

// Presses Sound and waits for the sound to play.
async function turnOn(page) {
  await page.click("#sound");
  await waitForContextState(page, "running");
}

describe("Chromium", () => {
  const suite = browserSuite();

  suite.test("no AudioContext before a gesture, also with the sound kept on; the first key " +
    "then makes one", async (session) => {
    const page = await soundPage(session);
    await settle(1000);
    assert.equal(await contextCount(page), 0, "no AudioContext before Sound is pressed");
    assert.equal(await pressed(page), "false");
    await page.evaluate(() => localStorage.setItem("gallop-sound", "on"));
    await page.reload();
    await waitForState(page, "running");
    await settle(1000);
    assert.equal(await pressed(page), "true", "the kept choice shows");
    assert.equal(await contextCount(page), 0, "a kept on waits for a gesture");
    await page.focus("#screen");
    await page.keyboard.press("KeyA");
    await waitForContextState(page, "running");
    assert.equal(await page.evaluate(() => window.soundTest.contexts[0].sampleRate), 48000);
    assert.equal(await state(page), "running", "a key other than Escape leaves the race be");
  });

  suite.test("after a press the worklet plays the synthesizer's samples of the tick on the " +
    "canvas, also on a race day joined mid-race", async (session, t) => {
    const at = new Date(Date.now() - 6000).toISOString();
    const page = await soundPage(session, `index.html#at=${at}`);
    assert.ok(await shownTick(page) > 150, "the page joined the race mid-race");
    assert.equal(await makeReference(page), nativeStreamHash(),
      "the sound module's stream is the native synthesizer's, bit for bit");
    await turnOn(page);
    const heard = await heardBlock(page);
    assertHeard(heard);
    t.diagnostic(`heard: the sound of tick ${(heard.frame / 1440).toFixed(1)} with the frame ` +
      `of tick ${heard.tick}`);
    assert.deepEqual(await page.evaluate(() => window.violations), [],
      "the worklet and the worker load under the page's policy");
  });

  suite.test("the choice and the volume are kept across a reload, and the volume sets the " +
    "level", async (session) => {
    const page = await soundPage(session);
    await turnOn(page);
    // Blocks heard once the new volume has surely reached the output: some
    // blocks after the change may already be made but not yet handed over.
    const from = 4 + await page.evaluate(() =>
      Math.min(window.soundTest.worklet.length, window.soundTest.out.length));
    await setValue(page, "#volume", 25);
    // The level over four blocks or more from block `from` on that have
    // sound in them (the race has quiet moments). The two recorders were
    // made together and hear the same frames block for block, but one may
    // have been given its latest block and the other not yet: only blocks
    // both have are compared.
    const { ratio } = await (await page.waitForFunction((start) => {
      const { worklet, out } = window.soundTest;
      const power = (block) => block.left.reduce((s, x) => s + x * x, 0);
      let heard = 0;
      let played = 0;
      let blocks = 0;
      for (let i = start; i < Math.min(worklet.length, out.length); ++i) {
        if (power(worklet[i]) > 1e-6) {
          heard += power(out[i]);
          played += power(worklet[i]);
          blocks += 1;
        }
      }
      return blocks >= 4 && { ratio: Math.sqrt(heard / played) };
    }, { timeout: 20000, polling: 100 }, from)).jsonValue();
    assert.ok(Math.abs(ratio - 0.25) < 0.02, `at a volume of 25 the level is ${ratio} of the sound's`);
    await page.reload();
    await waitForState(page, "running");
    assert.deepEqual([await pressed(page), await page.$eval("#volume", (input) => input.value),
      await contextCount(page)], ["true", "25", 0]);
  });

  suite.test("a hidden tab is silent and, shown again, plays where the race is; the race's " +
    "end stops the sound", async (session) => {
    const page = await soundPage(session);
    await makeReference(page);
    await turnOn(page);
    const setHidden = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, "visibilityState", { value: value ? "hidden" : "visible",
        configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await waitForContextState(page, "suspended");
    await settle(1500);
    const blocks = await page.evaluate(() => window.soundTest.worklet.length);
    await setHidden(false);
    await waitForContextState(page, "running");
    assertHeard(await heardBlock(page, blocks));
    await page.focus("#screen");
    await page.keyboard.press("Escape");
    await waitForState(page, "ended");
    await waitForContextState(page, "suspended");
  });
});

describe("Firefox", () => {
  const suite = browserSuite({ firefox: true });

  // A machine without a sound card leaves Firefox's context suspended (Chromium
  // plays into a stand-in device): the samples are then compared with the
  // native synthesizer's only, and the worklet's playing is not heard.
  suite.test("Firefox: no AudioContext before a press, one at 48 kHz after it; the sound " +
    "module's stream is the native synthesizer's", async (session, t) => {
    const page = await soundPage(session);
    await settle(500);
    assert.equal(await contextCount(page), 0);
    assert.equal(await makeReference(page), nativeStreamHash());
    await page.click("#sound");
    assert.equal(await pressed(page), "true");
    await page.waitForFunction(() => window.soundTest.contexts.length === 1, { timeout: 5000 });
    assert.equal(await page.evaluate(() => window.soundTest.contexts[0].sampleRate), 48000);
    await settle(1000);
    if ((await contextState(page)) === "running") {
      assertHeard(await heardBlock(page));
    } else {
      t.diagnostic("Firefox has no sound device here: its context stays suspended");
    }
  });
});
