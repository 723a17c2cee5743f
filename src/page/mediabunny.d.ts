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
  static fromEncodedChunk(chunk: EncodedVideoChunk | EncodedAudioChunk): EncodedPacket;
}

export class EncodedVideoPacketSource {
  constructor(codec: "avc" | "hevc" | "vp8" | "vp9" | "av1");
  add(packet: EncodedPacket, meta?: EncodedVideoChunkMetadata): Promise<void>;
}

export class EncodedAudioPacketSource {
  constructor(codec: "opus");
  add(packet: EncodedPacket, meta?: EncodedAudioChunkMetadata): Promise<void>;
}

export class TextSubtitleSource {
  constructor(codec: "webvtt");
  add(text: string): Promise<void>;
}

export class Output {
  constructor(options: { format: Mp4OutputFormat | WebMOutputFormat, target: BufferTarget });
  target: BufferTarget;
  addVideoTrack(source: EncodedVideoPacketSource, metadata?: { frameRate?: number }): void;
  addAudioTrack(source: EncodedAudioPacketSource): void;
  addSubtitleTrack(source: TextSubtitleSource,
    metadata?: { languageCode?: string, name?: string }): void;
  start(): Promise<void>;
  finalize(): Promise<void>;
}
