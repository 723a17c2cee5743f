// The part of the muxer (mediabunny's ES module bundle, copied in as
// mediabunny.js) that Save as video uses.

export class BufferTarget {
  buffer: ArrayBuffer | null;
}

export class Mp4OutputFormat {
  constructor(options?: { fastStart?: false | "in-memory" | "fragmented" });
}

export class WebMOutputFormat {
  constructor();
}

export class EncodedPacket {
  static fromEncodedChunk(chunk: EncodedVideoChunk): EncodedPacket;
}

export class EncodedVideoPacketSource {
  constructor(codec: "avc" | "hevc" | "vp8" | "vp9" | "av1");
  add(packet: EncodedPacket, meta?: EncodedVideoChunkMetadata): Promise<void>;
}

export class Output {
  constructor(options: { format: Mp4OutputFormat | WebMOutputFormat, target: BufferTarget });
  target: BufferTarget;
  addVideoTrack(source: EncodedVideoPacketSource, metadata?: { frameRate?: number }): void;
  start(): Promise<void>;
  finalize(): Promise<void>;
}
