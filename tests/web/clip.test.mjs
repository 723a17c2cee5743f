// Save as video in real browsers: the system's headless Chromium and, through
// WebDriver BiDi, Firefox ESR press the button and take the file the page
// offers. ffprobe and ffmpeg (Debian's) read the file back: 700 frames of
// 800×600, 30 ms each, 21.0 s in all, at most 4 MB, and frames sampled across
// the race close to the recorder's PNG of the same tick (luma PSNR), with the
// race's sound as Opus, the gate's bell with the gate's picture. Also:
// the race on the canvas plays on, unchanged, while the file is made; Cancel
// stops it; a race of the user's own files is saved as that race, named after
// its course; a page kept offline never runs another build's worker; after
// one use the offline cache keeps what making a video needs, and a video is
// made with the network off. The race's calls are in the file as a WebVTT
// subtitle track, cue for cue the recorder's captions, and the .vtt offered
// beside it is the recorder's --captions file byte for byte. A browser
// without WebCodecs' VideoEncoder says
// that it cannot make videos instead, and one without AudioEncoder makes the
// video silent and says so. Each browser's figures are reported as
// a diagnostic of its first test.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { describe } from "node:test";
import { browserSuite, canvasFrame } from "./support/browser.mjs";
import { keptFiles } from "./support/build.mjs";
import { runDir, settle, tempDir, variantsDir } from "./support/env.mjs";
import { pickDataFiles, shownTick } from "./support/page.mjs";
import { framePng, raceDir, recorderCaptions, recorderFrames,
  vttCalls } from "./support/recorder.mjs";
import { startServer } from "./support/server.mjs";

const width = 800;
const height = 600;
const ticks = 700;
const frameSeconds = 0.03;
const maxBytes = 4000000;
const minPsnr = 29;
// Ticks sampled across the race: the gate wait, the gate opening, the field
// and the course scrolling at full speed (the hardest frames), the finish.
const sampled = [1, 50, 100, 101, 110, 130, 150, 165, 200, 300, 400, 500, 600, 650, 700];
// How long one video may take to make in a loaded test run (the browsers'
// encoders need about 3 to 30 s on the development machine).
const makingTimeout = 240000;
const testTimeout = 600000;

// The recorder's PNGs of the shipped race at the sampled ticks, made once.
let shippedFrames = null;
const shippedReferences = () => (shippedFrames ??= recorderFrames(runDir, sampled));

// A race of the user's own files: a shipped variant's data with the shipped
// sheets, its course's name and its recorder frames.
function ownRace() {
  const dir = raceDir(path.join(variantsDir, "odd-left-style0-short", "deta"), "own-race");
  const course = fs.readFileSync(path.join(dir, "deta", "courseDeta.txt"), "latin1")
    .split("\r\n")[5].split(",")[0];
  const at = [50, 150, 400, 700];
  return { dir, name: course.toLowerCase().split(" ").join("-"), at,
    frames: recorderFrames(dir, at) };
}

function pngRgb(file) {
  return execFileSync("ffmpeg", ["-v", "error", "-i", file, "-f", "rawvideo", "-pix_fmt", "rgb24",
    "-"], { maxBuffer: 1 << 24 });
}

const clipState = (page) => page.$eval("#clip", (box) => box.dataset.state);
const waitForClip = (page, states, timeout) => page.waitForFunction((wanted) =>
  wanted.includes(document.getElementById("clip").dataset.state), { timeout }, states);

// A page of the session loaded from `address` (a whole URL, or a path on the
// session's server) with its race running and Save as video ready to use.
async function clipPage(session, address = "index.html") {
  const page = await session.page();
  await openClipPage(page, /^\w+:/.test(address) ? address : `${session.origin}/${address}`);
  return page;
}

async function openClipPage(page, address) {
  await page.goto(address);
  await page.waitForFunction(() => document.body.dataset.state === "running", { timeout: 30000 });
  await waitForClip(page, ["idle", "unsupported"], 10000);
}

const hasEncoder = (page) => page.evaluate(() => typeof VideoEncoder === "function");

// The file the page offers for download: its name and bytes.
async function offeredFile(page) {
  const offered = await page.$eval("#clip-download", async (link) => {
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return { name: link.download, data: btoa(text) };
  });
  const file = path.join(tempDir("video"), offered.name);
  fs.writeFileSync(file, Buffer.from(offered.data, "base64"));
  return { name: offered.name, file, bytes: fs.statSync(file).size };
}

function probe(file) {
  const json = execFileSync("ffprobe", ["-v", "error", "-select_streams", "v:0", "-show_entries",
    "stream=codec_name,width,height,color_space,color_range:format=format_name,duration:" +
    "packet=pts_time", "-of", "json", file], { maxBuffer: 1 << 26 });
  return JSON.parse(json);
}

// Luma PSNR in dB of each of `at` (ticks) in the video against the
// recorder's PNGs in `frames`: the reference frames go to Y'CbCr with the
// matrix and range the stream says it uses, and ffmpeg's psnr filter
// compares the decoded frame n with tick n + 1.
function lumaPsnr(file, stream, frames, at) {
  const matrix = stream.color_space === "bt709" ? "bt709" : "bt601";
  const range = stream.color_range === "pc" ? "pc" : "tv";
  const stats = path.join(tempDir("psnr"), "psnr.log");
  const picked = at.map((tick) => `eq(n\\,${tick - 1})`).join("+");
  execFileSync("ffmpeg", ["-v", "error", "-i", file, "-pattern_type", "glob", "-i",
    path.join(frames, "frame-*.png"), "-lavfi",
    `[0:v]select='${picked}',settb=1/1000,setpts=N*30[clip];` +
    `[1:v]settb=1/1000,setpts=N*30,scale=out_color_matrix=${matrix}:out_range=${range},` +
    `format=yuv420p[reference];[clip][reference]psnr=stats_file=${stats}`, "-f", "null", "-"],
  { stdio: "ignore" });
  return fs.readFileSync(stats, "utf8").trim().split("\n")
    .map((line) => Number(/psnr_y:([\d.inf]+)/.exec(line)[1].replace("inf", "Infinity")));
}

// Sampled frames of the video at least minPsnr from the recorder's; returns
// the worst.
function assertClose(offered, stream, frames, at) {
  const psnr = lumaPsnr(offered.file, stream, frames, at);
  const worst = Math.min(...psnr);
  assert.equal(psnr.length, at.length, "frames compared");
  assert.ok(worst >= minPsnr, `${at.length} frames sampled at ticks ${at[0]} to ` +
    `${at[at.length - 1]} are at least ${minPsnr} dB luma PSNR from the recorder's: ` +
    at.map((tick, i) => `${tick}: ${psnr[i]}`).join(", "));
  return worst;
}

// The file's name, size, format and frames, and its sampled frames against
// the recorder's. Returns its figures.
function checkFile(offered, expected, frames, at) {
  assert.equal(offered.name, expected.name, "the file's name");
  assert.ok(offered.bytes > 0 && offered.bytes <= maxBytes,
    `the file is ${offered.bytes} bytes, at most 4 MB`);
  const info = probe(offered.file);
  const stream = info.streams[0] || {};
  const times = info.packets.map((packet) => Number(packet.pts_time)).sort((a, b) => a - b);
  const duration = Number(info.format.duration);
  const what = `${info.format.format_name} ${stream.codec_name}, ${times.length} frames of ` +
    `${stream.width}×${stream.height}, ${duration} s in all; first times ` +
    `${times.slice(0, 4).join(", ")}`;
  assert.ok(info.format.format_name.split(",").includes(expected.container), what);
  assert.equal(stream.codec_name, expected.codec, what);
  assert.ok(stream.width === width && stream.height === height, what);
  assert.equal(times.length, ticks, what);
  assert.ok(times.every((time, i) => Math.abs(time - i * frameSeconds) < 0.0005),
    `one frame every 30 ms: ${what}`);
  // A sound track may outlast the picture by the tail of its last Opus
  // packet (checkSound).
  const longer = soundTracks(offered.file).length > 0 ? 0.05 : 0.001;
  assert.ok(duration > ticks * frameSeconds - 0.001 && duration < ticks * frameSeconds + longer,
    what);
  const worst = assertClose(offered, stream, frames, at);
  return { container: expected.container, codec: stream.codec_name, bytes: offered.bytes, worst };
}

// The file's sound tracks, as ffprobe reads them.
const soundTracks = (file) => JSON.parse(execFileSync("ffprobe", ["-v", "error",
  "-select_streams", "a", "-show_entries", "stream=codec_name,sample_rate,channels,duration",
  "-of", "json", file])).streams;

// The clip's sound track where the page says it has one: Opus, 48 kHz,
// stereo, as long as the picture, and the bell of the gate's tick 101 heard
// with its picture, at (101 − 1) × 30 ms; where the page says the browser
// encodes no Opus, no sound track and a message. Returns the figures.
async function checkSound(page, offered) {
  const said = await page.$eval("#clip", (box) => ({ sound: box.dataset.sound,
    text: document.getElementById("clip-status").textContent }));
  const streams = soundTracks(offered.file);
  if (said.sound !== "true") {
    assert.deepEqual(streams, [], "a clip made without sound has no sound track");
    assert.match(said.text, /Without sound: this browser cannot encode it\./);
    return "no sound";
  }
  assert.equal(streams.length, 1, "one sound track");
  const [stream] = streams;
  const duration = Number(stream.duration);
  assert.deepEqual([stream.codec_name, Number(stream.sample_rate), stream.channels],
    ["opus", 48000, 2]);
  assert.ok(Math.abs(duration - ticks * frameSeconds) <= 0.05,
    `the sound lasts ${duration} s, as long as the picture`);
  const samples = execFileSync("ffmpeg", ["-v", "error", "-i", offered.file, "-map", "0:a",
    "-ac", "1", "-f", "f32le", "-"], { maxBuffer: 1 << 24 });
  const sound = new Float32Array(samples.buffer, samples.byteOffset, samples.length / 4);
  const peak = (from, to) => {
    let most = 0;
    for (let i = Math.round(from * 48000); i < Math.round(to * 48000); ++i) {
      most = Math.max(most, Math.abs(sound[i]));
    }
    return most;
  };
  const before = peak(2.5, 2.95);
  let bell = 2.95;
  while (bell < 3.1 && peak(bell, bell + 0.001) < 2 * before) {
    bell += 0.001;
  }
  assert.ok(Math.abs(bell - 3.0) <= 0.01, `the gate's bell is heard at ${bell.toFixed(3)} s, ` +
    "with the picture of tick 101 at 3.000 s");
  return `opus ${duration} s, bell at ${bell.toFixed(3)} s`;
}

// What the browser should make: MP4 with H.264 where its VideoEncoder can,
// else WebM with AV1, VP9 or VP8, the first it can.
async function expectedFormat(page) {
  const codec = await page.evaluate(async () => {
    for (const [codec, name] of [["avc1.640028", "h264"], ["av01.0.04M.08", "av1"],
      ["vp09.00.31.08", "vp9"], ["vp8", "vp8"]]) {
      try {
        if ((await VideoEncoder.isConfigSupported({ codec, width: 800, height: 600,
          bitrate: 1400000 })).supported) {
          return name;
        }
      } catch (error) {
        // Not this one.
      }
    }
    return null;
  });
  return codec === "h264" ? { container: "mp4", extension: "mp4", codec } :
    { container: "matroska", extension: "webm", codec };
}

// Presses Save as video and waits for the file. With `liveDir`, while it is
// being made, the race on the canvas plays on, equal to the recorder's frame
// of its tick of run directory `liveDir`.
async function makeVideo(page, liveDir = null) {
  await page.click("#clip-save");
  await waitForClip(page, ["making"], 5000);
  await page.waitForFunction(() => document.getElementById("clip-progress").value > 0,
    { timeout: makingTimeout });
  if (liveDir !== null) {
    const before = await shownTick(page);
    await settle(1500);
    const shown = await canvasFrame(page);
    const stillMaking = (await clipState(page)) === "making";
    const tick = Math.max(1, shown.tick);
    const same = shown.rgb.equals(pngRgb(framePng(recorderFrames(liveDir, [tick]), tick)));
    assert.ok(shown.tick > before || shown.tick === ticks, `while the video is made the race ` +
      `plays on: ticks ${before} to ${shown.tick}; still making: ${stillMaking}`);
    assert.ok(same, `while the video is made the canvas at tick ${shown.tick} equals the ` +
      `recorder's frame; still making: ${stillMaking}`);
  }
  await waitForClip(page, ["ready", "failed"], makingTimeout);
  assert.equal(await clipState(page), "ready",
    `the video is made (${await page.$eval("#clip-status", (s) => s.textContent)})`);
  return page.$eval("#clip", (box) => ({ ms: Number(box.dataset.ms), codec: box.dataset.codec }));
}

// The video's subtitle track as ffprobe reads it: { tag, language, calls }.
// This FFmpeg reads WebVTT in WebM as subtitles, each packet a cue's text,
// but WebVTT in MP4 (a 'wvtt' track, WebVTT's standard MP4 form) only as data:
// there a sample is boxes, a 'vttc' holding the cue's text in a 'payl', and
// a cue lasts until the next sample, or the track's end.
function subtitleTrack(file) {
  const probed = (args) => JSON.parse(execFileSync("ffprobe", ["-v", "error", ...args, "-of",
    "json", file], { maxBuffer: 1 << 24 }));
  const tracks = probed(["-show_entries",
    "stream=index,codec_name,codec_tag_string,duration:stream_tags=language"]).streams
    .filter((stream) => stream.codec_tag_string === "wvtt" || stream.codec_name === "webvtt");
  assert.equal(tracks.length, 1, "one WebVTT subtitle track");
  const [track] = tracks;
  const packets = probed(["-select_streams", String(track.index), "-show_entries",
    "packet=pts_time,duration_time,data", "-show_data"]).packets;
  const texts = packets.map((packet) => {
    const bytes = Buffer.from(packet.data.split("\n").map((line) => line.slice(10, 50))
      .join("").replace(/ /g, ""), "hex");
    if (track.codec_tag_string !== "wvtt") {
      return bytes.toString("utf8");
    }
    const box = (at, end, type) => {
      for (; at + 8 <= end; at += bytes.readUInt32BE(at)) {
        if (bytes.toString("latin1", at + 4, at + 8) === type) {
          return [at + 8, at + bytes.readUInt32BE(at)];
        }
      }
      return null;
    };
    const cue = box(0, bytes.length, "vttc");
    const payload = cue && box(cue[0], cue[1], "payl");
    return payload === null ? "" : bytes.toString("utf8", payload[0], payload[1]);
  });
  const ms = (seconds) => Math.round(Number(seconds) * 1000);
  const calls = packets.map((packet, k) => {
    const start = ms(packet.pts_time);
    const end = packet.duration_time !== undefined ? start + ms(packet.duration_time) :
      ms(k + 1 < packets.length ? packets[k + 1].pts_time : track.duration);
    return { tick: start / 30 + 1, ticks: (end - start) / 30, text: texts[k]
      .replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&") };
  }).filter((call) => call.text !== "");
  return { tag: track.codec_tag_string, language: track.tags.language, calls };
}

// The race's calls: the .vtt offered beside the video is the recorder's
// --captions file of run directory `dir` in language `lang`, byte for byte,
// and the video's subtitle track, tagged with that language, holds the same
// cues.
async function checkCaptions(page, offered, name, dir = runDir, lang = "en") {
  const expected = recorderCaptions(dir, lang);
  const vtt = await page.$eval("#clip-captions", async (link) => ({ name: link.download,
    hidden: link.hidden, text: await (await fetch(link.href)).text() }));
  assert.deepEqual(vtt, { name, hidden: false, text: expected });
  const track = subtitleTrack(offered.file);
  assert.equal(track.language, { en: "eng", ja: "jpn", fr: "fre" }[lang]);
  assert.deepEqual(track.calls, vttCalls(expected), `the subtitle track's cues (${track.tag})`);
}

// Where the browser has no VideoEncoder, the button is disabled and says so.
async function assertNoEncoder(page) {
  const shown = await page.$eval("#clip", (box) => ({ state: box.dataset.state,
    disabled: document.getElementById("clip-save").disabled,
    text: document.getElementById("clip-status").textContent }));
  assert.deepEqual(shown, { state: "unsupported", disabled: true,
    text: "This browser cannot make videos." });
}

// The tests of Save as video in one browser. A browser without VideoEncoder
// is held to saying so instead.
function browserTests(label, firefox) {
  describe(label, () => {
    const suite = browserSuite({ firefox });
    const options = { timeout: testTimeout };

    suite.test(`${label}: Save as video makes the shipped race's video while the race plays on; ` +
      "it reads back as 700 frames, 30 ms each, close to the recorder's", async (session, t) => {
      const page = await clipPage(session);
      if (!(await hasEncoder(page))) {
        await assertNoEncoder(page);
        return;
      }
      const format = await expectedFormat(page);
      const made = await makeVideo(page, runDir);
      const offered = await offeredFile(page);
      const figures = checkFile(offered,
        { ...format, name: `gallop-shipped-race.${format.extension}` }, shippedReferences(),
        sampled);
      const sound = await checkSound(page, offered);
      await checkCaptions(page, offered, "gallop-shipped-race.vtt");
      const share = await page.$eval("#clip-share", (button) => !button.hidden);
      t.diagnostic(`figures: ${label}: ${figures.codec} in ${figures.container}, ` +
        `${figures.bytes} bytes, worst sampled luma PSNR ${figures.worst.toFixed(2)} dB, ` +
        `${sound}, made in ${(made.ms / 1000).toFixed(1)} s, share offered: ${share}`);
    }, options);

    suite.test(`${label}: Cancel stops the video at once: no bar, no file, Save as video again, ` +
      "and the race plays on", async (session) => {
      const page = await clipPage(session);
      if (!(await hasEncoder(page))) {
        await assertNoEncoder(page);
        return;
      }
      await page.click("#clip-save");
      await page.waitForFunction(() => document.getElementById("clip-progress").value > 0,
        { timeout: makingTimeout });
      const before = await shownTick(page);
      await page.click("#clip-cancel");
      const after = await page.$eval("#clip", (box) => ({ state: box.dataset.state,
        bar: !document.getElementById("clip-progress").hidden,
        download: !document.getElementById("clip-download").hidden,
        save: !document.getElementById("clip-save").disabled }));
      await settle(1500);
      const later = await clipState(page);
      const tick = await shownTick(page);
      assert.deepEqual({ ...after, later }, { state: "idle", bar: false, download: false,
        save: true, later: "idle" });
      assert.ok(tick > before || tick === ticks, `the race plays on: ticks ${before} to ${tick}`);
    }, options);

    suite.test(`${label}: a race of the user's own data files is saved as that race, named after ` +
      "its course, with that race's calls in the language picked, Japanese", async (session) => {
      const own = ownRace();
      const page = await clipPage(session);
      if (!(await hasEncoder(page))) {
        await assertNoEncoder(page);
        return;
      }
      const format = await expectedFormat(page);
      await pickDataFiles(page, path.join(own.dir, "deta"));
      await page.waitForFunction(() => document.body.dataset.state === "running",
        { timeout: 10000 });
      await page.select("#language", "ja");
      await page.waitForFunction(() => document.documentElement.lang === "ja");
      await makeVideo(page);
      const offered = await offeredFile(page);
      checkFile(offered, { ...format, name: `gallop-${own.name}.` + format.extension },
        own.frames, own.at);
      await checkCaptions(page, offered, `gallop-${own.name}.vtt`, own.dir, "ja");
    }, options);
  });
}

browserTests("Chromium", false);
browserTests("Firefox", true);

// ---- Offline and without WebCodecs, in Chromium ------------------------------

describe("Chromium, offline and without WebCodecs", () => {
  const suite = browserSuite();
  const options = { timeout: testTimeout };
  // What the offline cache keeps once Save as video is used.
  const keptLater = () => keptFiles(runDir).later;

  // A copy of the build on a server of the test's own, and a page from it
  // under its service worker.
  async function keptOffline(session, t) {
    const site = tempDir("site");
    fs.cpSync(runDir, site, { recursive: true });
    const server = await startServer(site);
    t.after(() => server.close());
    const page = await clipPage(session, `${server.origin}/index.html`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await openClipPage(page, `${server.origin}/index.html`);
    return { site, server, page };
  }

  suite.test("while the server has another build's files for making videos, the page kept " +
    "offline does not run them", async (session, t) => {
    const later = keptLater();
    assert.ok(later.length > 0, "the service worker keeps files for making videos");
    const { site, page } = await keptOffline(session, t);
    for (const file of later) {
      fs.appendFileSync(path.join(site, file), "\n// another build\n");
    }
    await page.click("#clip-save");
    await waitForClip(page, ["failed", "ready"], makingTimeout);
    assert.equal(await clipState(page), "failed");
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null),
      "the page is under its service worker");
  }, options);

  suite.test("after one use the offline cache keeps what making a video needs, and with the " +
    "network off a reloaded page makes the video", async (session, t) => {
    const later = keptLater();
    const { server, page } = await keptOffline(session, t);
    await makeVideo(page);
    const missing = await page.waitForFunction(async (files) => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      const absent = [];
      for (const file of files) {
        if ((await cache.match(file)) === undefined) {
          absent.push(file);
        }
      }
      return absent.length === 0;
    }, { timeout: 10000, polling: 200 }, later).then(() => [], () => later);
    assert.deepEqual(missing, [], `the cache keeps ${later.join(", ")}`);

    server.close();
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.state === "running",
      { timeout: 30000 });
    await waitForClip(page, ["idle"], 10000);
    await makeVideo(page);
    const offered = await offeredFile(page);
    assertClose(offered, probe(offered.file).streams[0], shippedReferences(), sampled);
  }, options);

  suite.test("without AudioEncoder the video is still made, silent, and the page says so",
    async (session) => {
      const page = await session.page();
      await page.evaluateOnNewDocument(() => {
        delete window.AudioEncoder;
      });
      await openClipPage(page, `${session.origin}/index.html`);
      await makeVideo(page);
      assert.equal(await checkSound(page, await offeredFile(page)), "no sound");
    }, options);

  suite.test("as a browser of before WebCodecs, without VideoEncoder the button says that this " +
    "browser cannot make videos", async (session) => {
    const page = await session.page();
    await page.evaluateOnNewDocument(() => {
      delete window.VideoEncoder;
    });
    await openClipPage(page, `${session.origin}/index.html`);
    await assertNoEncoder(page);
  });
});
