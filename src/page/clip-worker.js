// Save as video, the worker's side: plays the race once more, off the clock,
// in a program of its own (the race's state lives in the program, and the
// page's program is busy playing on the canvas), encodes every frame it
// draws with the browser's VideoEncoder and puts them into an MP4 or WebM
// file with mediabunny, the race's calls beside them as a WebVTT subtitle
// track.
//
// The page sends { files: [[path, bytes], ...], sound }, the data files and
// sheets now in its file system and whether the browser has an AudioEncoder,
// and gets back { progress } (0 to 1) while the worker works, then one of
//   { done: true, bytes, type, extension, codec, frames, ms, sound, captions }
//     (captions: the calls as a WebVTT file),
//   { unsupported: true } when the browser can encode none of the formats,
//   { failed: why }.
// Cancel ends the worker. The muxer (mediabunny.js, an ES module) and the
// race's sound module (sound-module.js) are loaded when a video is made.

import { loadProgram } from "./program.js";

/** @typedef {import("./types").Format} Format */
/** @typedef {import("./sound-module.js").SoundModule} SoundModule */

/** @param {import("./types").Answer} answer @param {Transferable[]} [transfer] */
const tell = (answer, transfer = []) => self.postMessage(answer, { transfer });

// The largest file made, and the bit rate asked of the encoder first
// (21 s × 1.3 Mbit/s ≈ 3.4 MB): above it the hardest frames gain little,
// and it leaves room for encoders that overshoot it (Firefox's by up to 7 %).
// Where a file still comes out too large, it is made again at a bit rate
// cut to fit.
const maxBytes = 4000000;
const firstBitrate = 1300000;
const tries = 3;

// The formats tried in turn, the first the browser can encode: MP4 with
// H.264 (High profile), then WebM with AV1, VP9 or VP8. H.264 comes in
// Annex B form, from which the muxer writes the decoder's record itself:
// some encoders describe their stream wrongly.
/** @type {Format[]} */
const formats = [
  { codec: "avc1.640028", track: "avc", container: "mp4", extra: { avc: { format: "annexb" } } },
  { codec: "av01.0.04M.08", track: "av1", container: "webm", extra: {} },
  { codec: "vp09.00.31.08", track: "vp9", container: "webm", extra: {} },
  { codec: "vp8", track: "vp8", container: "webm", extra: {} },
];

// The encoder's settings. The encoders are built for calls: Chromium's
// H.264 keeps up the quality of the race's hardest frames (the whole field
// and the course scrolling) only when told that the picture is drawn, not
// filmed ("detail": sharp edges, few colours), and the encoders may take
// their time ("quality"). One key frame, the first: every later one costs
// what the hard frames need.
/**
 * @param {Format} format @param {number} width @param {number} height @param {number} frameMs
 * @param {number} bitrate @returns {VideoEncoderConfig}
 */
function configOf(format, width, height, frameMs, bitrate) {
  return Object.assign({
    codec: format.codec,
    width,
    height,
    framerate: 1000 / frameMs,
    bitrate,
    bitrateMode: "variable",
    latencyMode: "quality",
    contentHint: "detail",
  }, format.extra);
}

/** @param {number} width @param {number} height @param {number} frameMs */
async function pickFormat(width, height, frameMs) {
  if (typeof VideoEncoder !== "function") {
    return null;
  }
  for (const format of formats) {
    try {
      const config = configOf(format, width, height, frameMs, firstBitrate);
      if ((await VideoEncoder.isConfigSupported(config)).supported) {
        return format;
      }
    } catch (error) {
      // Not this one.
    }
  }
  return null;
}

// The frames go to the encoder as the video holds them, 4:2:0 Y'CbCr with
// BT.709's matrix in the studio range, converted here: the encoders' own
// conversion from RGB costs up to 3 dB (Firefox) and tags the range
// differently from browser to browser.
/** @type {VideoColorSpaceInit} */
const videoColours = { matrix: "bt709", primaries: "bt709", transfer: "bt709", fullRange: false };

/**
 * The frame in `rgba` (red, green, blue, alpha) into `yuv`: the luma of
 * every pixel, then each chroma plane from the mean of 2 × 2 pixels.
 * @param {Uint8ClampedArray} rgba @param {number} width @param {number} height
 * @param {Uint8Array} yuv
 */
function toVideoColours(rgba, width, height, yuv) {
  for (let y = 0, out = 0, from = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x, from += 4) {
      yuv[out++] = 16.5 + (46.559 * rgba[from] + 156.629 * rgba[from + 1] +
        15.812 * rgba[from + 2]) / 255;
    }
  }
  const row = width * 4;
  const blue = width * height;
  const red = blue + blue / 4;
  for (let y = 0, out = 0; y < height / 2; ++y) {
    for (let x = 0; x < width / 2; ++x, ++out) {
      const p = y * 2 * row + x * 8;
      const r = rgba[p] + rgba[p + 4] + rgba[p + row] + rgba[p + row + 4];
      const g = rgba[p + 1] + rgba[p + 5] + rgba[p + row + 1] + rgba[p + row + 5];
      const b = rgba[p + 2] + rgba[p + 6] + rgba[p + row + 2] + rgba[p + row + 6];
      yuv[blue + out] = 128.5 + (-25.664 * r - 86.336 * g + 112 * b) / 1020;
      yuv[red + out] = 128.5 + (112 * r - 101.73 * g - 10.27 * b) / 1020;
    }
  }
}

// The subtitle track's language tag (ISO 639-2/B), by the calls' language.
const trackLanguages = ["eng", "jpn", "fre"];


// The clip's sound: the race's own, Opus at 48 kHz in stereo, where the
// browser's AudioEncoder makes it; elsewhere the clip is silent.
/** @type {AudioEncoderConfig} */
const soundConfig = { codec: "opus", sampleRate: 48000, numberOfChannels: 2, bitrate: 96000 };

/**
 * The sound module with the race's data files, or null where there is to be
 * no sound: the page asked for none, or the browser encodes no Opus.
 * @param {import("./types").Job} job
 */
async function soundOf(job) {
  try {
    if (!job.sound || typeof AudioEncoder !== "function" ||
        !(await AudioEncoder.isConfigSupported(soundConfig)).supported) {
      return null;
    }
    const { loadSound } = await import("./sound-module.js");
    const sound = await loadSound();
    for (const [path, bytes] of job.files) {
      if (path.startsWith("deta/")) {
        sound.writeFile(path, bytes);
      }
    }
    return sound;
  } catch (error) {
    return null;
  }
}

/**
 * The clip's sound track, the sound of tick k with the picture of tick k,
 * at (k − 1) × the frame interval, as the recorder's clips have it: tick 0,
 * the race before its first update, has no picture, so its sound stays out.
 * @param {SoundModule} sound
 * @param {typeof import("./mediabunny.js")} Mediabunny @param {import("./mediabunny.js").Output} output
 * @param {number} frameUs @param {(error: unknown) => void} fail
 */
function soundTrack(sound, Mediabunny, output, frameUs, fail) {
  const source = new Mediabunny.EncodedAudioPacketSource("opus");
  output.addAudioTrack(source);
  /** @type {Promise<void>} */
  let writing = Promise.resolve();
  const encoder = new AudioEncoder({
    output(chunk, meta) {
      const packet = Mediabunny.EncodedPacket.fromEncodedChunk(chunk);
      writing = writing.then(() => source.add(packet, meta)).catch(fail);
    },
    error: fail,
  });
  encoder.configure(soundConfig);
  sound.start();
  return {
    // The sound of the tick the race has just come to.
    next() {
      const tick = sound.next();
      const data = new AudioData({ format: "f32", sampleRate: sound.rate,
        numberOfFrames: sound.framesPerTick, numberOfChannels: 2,
        timestamp: (tick - 1) * frameUs, data: sound.samples() });
      encoder.encode(data);
      data.close();
    },
    async finish() {
      await encoder.flush().catch(fail);
      await writing;
      if (encoder.state !== "closed") {
        encoder.close();
      }
    },
  };
}

/**
 * Plays the race from its start and encodes it, with its sound unless
 * `sound` is null.
 * @param {import("./program.js").Program} program
 * @param {SoundModule | null} sound
 * @param {typeof import("./mediabunny.js")} Mediabunny @param {Format} format
 * @param {VideoEncoderConfig} config @param {(tick: number) => void} onTick
 * @param {import("./types").Job} job the calls' language, as the page's program has it, and the track's name
 */
async function encodeRace(program, sound, Mediabunny, format, config, onTick, job) {
  const width = config.width;
  const height = config.height;
  const frameUs = program.frameIntervalMs() * 1000;
  if (!program.start()) {
    throw new Error("The race cannot start on these data files.");
  }
  const output = new Mediabunny.Output({
    format: format.container === "mp4" ?
      new Mediabunny.Mp4OutputFormat({ fastStart: "in-memory" }) : new Mediabunny.WebMOutputFormat(),
    target: new Mediabunny.BufferTarget(),
  });
  const source = new Mediabunny.EncodedVideoPacketSource(format.track);
  output.addVideoTrack(source, { frameRate: 1000000 / frameUs });

  /** @type {unknown} */
  let failure = null;
  /** @param {unknown} error */
  const fail = (error) => {
    failure = failure || error;
  };
  const audio = sound === null ? null : soundTrack(sound, Mediabunny, output, frameUs, fail);
  const subtitles = new Mediabunny.TextSubtitleSource("webvtt");
  output.addSubtitleTrack(subtitles,
    { languageCode: trackLanguages[job.language] || "eng", name: job.trackName });
  await output.start();
  /** @type {Promise<void>} */
  let writing = Promise.resolve();
  // Wakes the loop below when it waits for the encoder, which may fail then.
  /** @type {(value?: unknown) => void} */
  let wake = () => {};
  const encoder = new VideoEncoder({
    output(chunk, meta) {
      const packet = Mediabunny.EncodedPacket.fromEncodedChunk(chunk);
      writing = writing.then(() => source.add(packet, meta)).catch((error) => {
        failure = failure || error;
      });
    },
    error(error) {
      failure = failure || error;
      wake();
    },
  });
  encoder.configure(config);

  // A frame goes to the encoder once the next one is drawn: a tick that
  // draws nothing shows the frame before it one tick longer.
  const yuv = new Uint8Array((width * height * 3) / 2);
  /** @type {{ timestamp: number, duration: number } | null} */
  let pending = null;
  let frames = 0;
  /** @param {{ timestamp: number, duration: number }} shown */
  const send = (shown) => {
    const frame = new VideoFrame(yuv, { format: "I420", codedWidth: width, codedHeight: height,
      timestamp: shown.timestamp, duration: shown.duration, colorSpace: videoColours });
    encoder.encode(frame, { keyFrame: frames === 0 });
    frame.close();
    frames += 1;
  };
  for (;;) {
    const result = program.pass();
    if (result === "end" || failure !== null) {
      break;
    }
    const tick = program.tick();
    if (result === "frame") {
      if (pending !== null) {
        send(pending);
      }
      toVideoColours(program.frame(), width, height, yuv);
      pending = { timestamp: (tick - 1) * frameUs, duration: frameUs };
    } else if (pending !== null) {
      pending.duration += frameUs;
    }
    audio?.next();
    onTick(tick);
    // The encoder works beside this loop; it is not let fall far behind.
    while (encoder.encodeQueueSize > 2 && failure === null) {
      await new Promise((resolve) => {
        wake = resolve;
        encoder.addEventListener("dequeue", resolve, { once: true });
      });
    }
  }
  if (pending !== null && failure === null) {
    send(pending);
  }
  await encoder.flush().catch((error) => {
    failure = failure || error;
  });
  await writing;
  if (encoder.state !== "closed") {
    encoder.close();
  }
  await audio?.finish();
  if (failure !== null) {
    throw failure;
  }
  // The subtitles: the race's calls, whole once the race has ended, as the
  // WebVTT file the page offers beside the clip.
  const captions = program.callsWebVtt();
  if (program.callCount() > 0) {
    await subtitles.add(captions);
  }
  await output.finalize();
  const bytes = output.target.buffer;
  if (bytes === null) {
    throw new Error("The muxer wrote no file.");
  }
  return { bytes, frames, captions };
}

/** @param {import("./types").Job} job */
async function make(job) {
  const files = job.files;
  const started = performance.now();
  // Fetched while the program loads; needed only once a format is found.
  const muxer = import("./mediabunny.js");
  muxer.catch(() => {});
  const program = await loadProgram(() => {});
  program.setLanguage(job.language);
  for (const [path, bytes] of files) {
    program.writeFile(path, bytes);
  }
  const { width, height, lastTick } = program;
  const frameMs = program.frameIntervalMs();
  const format = await pickFormat(width, height, frameMs);
  if (format === null) {
    tell({ unsupported: true });
    return;
  }
  const Mediabunny = await muxer;
  const sound = await soundOf(job);
  let bitrate = firstBitrate;
  for (let attempt = 1; ; ++attempt) {
    const config = configOf(format, width, height, frameMs, bitrate);
    let lastShown = 0;
    const made = await encodeRace(program, sound, Mediabunny, format, config, (tick) => {
      if (tick - lastShown >= 7 || tick >= lastTick) {
        lastShown = tick;
        tell({ progress: Math.min(1, tick / lastTick) });
      }
    }, job);
    if (made.bytes.byteLength <= maxBytes || attempt === tries) {
      tell({ done: true, bytes: made.bytes, frames: made.frames, codec: format.codec,
        type: format.container === "mp4" ? "video/mp4" : "video/webm",
        extension: format.container, ms: Math.round(performance.now() - started),
        captions: made.captions,
        sound: sound !== null },
      [made.bytes]);
      return;
    }
    bitrate = Math.floor((bitrate * maxBytes * 0.9) / made.bytes.byteLength);
  }
}

self.onmessage = (/** @type {MessageEvent<import("./types").Job>} */ event) => {
  make(event.data).catch((error) =>
    tell({ failed: String((error && error.message) || error) }));
};
