// The recording as a video clip through FFmpeg's libraries: an .mp4 file
// holds H.264 in yuv420p and AAC sound with its index at the front, so that
// it plays while it downloads; a .webm file holds AV1 and Opus sound. Every
// frame lasts 30 ms, and the sound is 48 kHz stereo, 1440 frames of it to a
// picture, from the same moment as the first picture, and a subtitle track
// of captions. The clip is
// written under a temporary name beside the file and takes the file's name
// only once it is whole: a failed or unfinished run leaves nothing behind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// False in a build without FFmpeg's libraries: --video is then a usage error.
extern const bool videoClipAvailable;

struct VideoClipState;

class VideoClip {
  public:
    VideoClip() = default;
    // An open clip that was never closed is removed.
    ~VideoClip();
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    // The container and codec follow the path's extension (.mp4 or .webm,
    // in any case); any other extension is refused. The subtitle track is
    // tagged with `captionLanguage`, an ISO 639-2 code such as "eng".
    bool open(const std::string& path, int width, int height, const char* captionLanguage,
              std::string& error);
    // Adds one frame of width × height pixels, 0xRRGGBB row by row.
    bool addFrame(const std::vector<uint32_t>& rgb, std::string& error);
    // Adds sound, 48 kHz stereo, left and right interleaved, in [-1, 1]:
    // 1440 frames of it for each picture. At close, silence makes up any
    // sound the pictures outlast.
    bool addSound(const std::vector<float>& interleaved, std::string& error);
    // Adds a caption to the subtitle track (mov_text in .mp4, WebVTT in
    // .webm): plain UTF-8 text shown from `startMs` for `lengthMs`. Captions
    // come in the order of their start.
    bool addCaption(int64_t startMs, int64_t lengthMs, const std::string& text, std::string& error);
    // Encodes what the encoder still holds, finishes the file and gives it
    // its name; `progress` hears the count of encoded frames as it grows.
    bool close(std::string& error, const std::function<void(int)>& progress = {});
    int frameCount() const { return frames_; }
    // Frames the encoder has handed back so far (it keeps some to look ahead).
    int encodedCount() const { return encoded_; }

  private:
    VideoClipState* state_ = nullptr;
    int frames_ = 0;
    int encoded_ = 0;
    bool drain(std::string& error, bool flushing, const std::function<void(int)>& progress);
    bool drainPicture(std::string& error, bool flushing, const std::function<void(int)>& progress);
    bool drainSound(std::string& error, bool flushing);
    bool encodeSound(std::string& error, bool last);
};
