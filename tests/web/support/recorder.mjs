// What the page's frames and results are held to: the node recorder's frames
// and whole-race traces (and the Linux recorder's traces), and run
// directories of the shipped sheets with other data files or sheets.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { linuxRecorder, runDir, tempDir } from "./env.mjs";

const nodeRecorder = path.join(runDir, "gallop-record.js");

// Every folder given here is left as it is once made, so what the recorder
// makes of it is kept for the rest of the test file.
const frames = new Map();
const traces = new Map();

// The node recorder's PNG frames at `ticks` of the race of run directory
// `dir`, in a new folder: frame-NNNN.png.
export function recorderFrames(dir, ticks) {
  const folder = tempDir("frames");
  execFileSync("node", [nodeRecorder, "--dir", dir, "--frames", folder, "--at", ticks.join(","),
    "--ticks", String(Math.max(...ticks))], { stdio: "ignore" });
  return folder;
}

export const framePng = (folder, tick) =>
  path.join(folder, `frame-${String(tick).padStart(4, "0")}.png`);

// The node recorder's frame at `tick` of the race of run directory `dir`, as
// RGB bytes.
export function recorderFrame(tick, dir = runDir) {
  const key = `${dir}\n${tick}`;
  if (!frames.has(key)) {
    const png = framePng(recorderFrames(dir, [tick]), tick);
    frames.set(key, execFileSync("convert", [png, "-depth", "8", "rgb:-"],
      { maxBuffer: 1 << 24 }));
  }
  return frames.get(key);
}

// The frame to hold a canvas at `tick` to: during the gate wait (ticks 1 to
// 100) every frame is frame 50's.
export const gateOrTick = (tick) => (tick <= 100 ? 50 : tick);

// The whole-race trace of run directory `dir`, one JSON line a tick, from
// the node recorder or (`recorder` "linux") the Linux one.
export function trace(dir, recorder = "node") {
  const key = `${dir}\n${recorder}`;
  if (!traces.has(key)) {
    const out = path.join(tempDir("trace"), "trace.jsonl");
    const command = recorder === "node" ? ["node", nodeRecorder] : [linuxRecorder];
    execFileSync(command[0], [...command.slice(1), "--dir", dir, "--trace", out],
      { stdio: "ignore" });
    traces.set(key, fs.readFileSync(out));
  }
  return traces.get(key);
}

// The Linux recorder's --captions file of run directory `dir`, as text, in
// language `lang` (en, ja or fr).
export function recorderCaptions(dir, lang = "en") {
  const out = path.join(tempDir("captions"), "calls.vtt");
  execFileSync(linuxRecorder, ["--dir", dir, "--captions", out, "--lang", lang], { stdio: "ignore" });
  return fs.readFileSync(out, "utf8");
}

// The cues of a WebVTT file (the recorder's, or ffmpeg's reading of a clip's
// subtitles, whose times may leave out the hours) as calls: [{ tick, ticks,
// text }] with the picture of tick k at (k - 1) × 30 ms and the text's markup
// escapes undone.
export function vttCalls(vtt) {
  const ms = (time) => time.split(":").reduce((sum, part) => sum * 60 + Number(part), 0) * 1000;
  return vtt.replace(/\r/g, "").trim().split(/\n\n+/).slice(1).map((cue) => {
    const [timing, ...lines] = cue.split("\n");
    const [start, end] = timing.split(" --> ").map((time) => Math.round(ms(time.trim())));
    return { tick: start / 30 + 1, ticks: (end - start) / 30, text: lines.join("\n")
      .replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&") };
  });
}

const traceLine = (traceBytes, tick) => JSON.parse(traceBytes.toString("utf8").split("\n")[tick]);

// The finishing order of a trace's line for tick 700: [place, gate, distance
// covered] for every runner, the furthest first; equal distances share a place.
export function traceOrder(traceBytes) {
  const line = traceLine(traceBytes, 700);
  const order = line.runners.map((runner, index) => ({ gate: index + 1,
    covered: line.race.startDistance - runner.distance }));
  order.sort((a, b) => b.covered - a.covered || a.gate - b.gate);
  let place = 0;
  return order.map((runner, index) => {
    if (index === 0 || order[index - 1].covered !== runner.covered) {
      place = index + 1;
    }
    return [place, runner.gate, runner.covered];
  });
}

// Where the race-day marker of runner `gate` points at `tick`: over the middle
// of its silks as the recorder draws them, just above the rider's cap.
export function markerPlace(traceBytes, tick, gate) {
  const { race, runners } = traceLine(traceBytes, tick);
  const odd = ((race.section + race.sectionShift) & 1) !== 0;
  const rightward = odd ? race.direction !== 0 : race.direction === 0;
  const runner = runners[gate - 1];
  const d = runner.distance - race.cameraDistance;
  const x = (rightward ? 556 - d : 206 + d) + 19;
  const y = Math.max(0, (odd ? runner.lane + 88 : 368 - runner.lane) - 14);
  return { x, y };
}

// A new run directory of the shipped sheets with the data files in `deta`.
export function raceDir(deta, label = "race") {
  const dir = tempDir(label);
  fs.mkdirSync(path.join(dir, "deta"));
  fs.cpSync(path.join(runDir, "image"), path.join(dir, "image"), { recursive: true });
  for (const file of ["courseDeta.txt", "rival.txt"]) {
    fs.copyFileSync(path.join(deta, file), path.join(dir, "deta", file));
  }
  return dir;
}

// A new run directory of the shipped data and sheets with the sheet files
// `sheets` in place of the shipped ones.
export function sheetsDir(sheets) {
  const dir = raceDir(path.join(runDir, "deta"), "sheets");
  for (const file of sheets) {
    fs.copyFileSync(file, path.join(dir, "image", path.basename(file)));
  }
  return dir;
}

// A copy in `folder` of the shipped sheet `name` with red and green swapped in
// every colour: the colour key (pure blue) and every pixel's distance to it
// stay as they were, and whatever has red unlike green changes colour. An
// 8-bit sheet (as shipped) has its palette swapped, a 24-bit one its pixels.
export function swappedSheet(name, folder) {
  const bytes = Buffer.from(fs.readFileSync(path.join(runDir, "image", name)));
  const swap = (at) => { [bytes[at + 1], bytes[at + 2]] = [bytes[at + 2], bytes[at + 1]]; };
  const bits = bytes.readUInt16LE(28);
  if (bits === 8) {
    const palette = 14 + bytes.readUInt32LE(14); // entries of blue, green, red, 0
    const count = bytes.readUInt32LE(46) || 256;
    for (let i = 0; i < count; ++i) {
      swap(palette + 4 * i);
    }
  } else if (bits === 24) {
    const offset = bytes.readUInt32LE(10);
    const sheetWidth = bytes.readInt32LE(18);
    const rowBytes = Math.ceil((sheetWidth * 3) / 4) * 4;
    for (let y = 0; y < Math.abs(bytes.readInt32LE(22)); ++y) {
      for (let x = 0; x < sheetWidth; ++x) {
        swap(offset + y * rowBytes + x * 3); // blue, green, red
      }
    }
  } else {
    throw new Error(`${name} is neither an 8-bit nor a 24-bit sheet`);
  }
  fs.mkdirSync(folder, { recursive: true });
  fs.writeFileSync(path.join(folder, name), bytes);
  return path.join(folder, name);
}
