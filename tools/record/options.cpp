// The recorder's command line: parsing, and the usage text.
#include "options.h"

#include "captions.h"
#include "gif_movie.h"
#include "video_clip.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

// Builds the recorder's help text and turns argv into a RecordOptions. parseOptions looks each
// argument up in a table of names, and the position found there picks the case that stores the
// value; counts go through parseNumber and tick lists through parseTickList, which uses
// parseNumber for both ends of a range. The availability constants of the linked caption, GIF and
// video code decide both what the usage text lists and which options the parser refuses, so the
// two have to change together. Fields are stored as the arguments are met, so after a failure the
// options hold whatever came before the bad one.
std::string recordUsage() {
    std::string usage =
        "usage: gallop-record [--dir DIR] [--ticks N] [--trace FILE] [--frames DIR] "
        "[--at LIST] [--hashes FILE]";
    usage += captionsAvailable ? " [--captions FILE] [--lang en|ja|fr]" : "";
    usage += gifMovieAvailable ? " [--gif FILE]" : "";
    usage += videoClipAvailable ? " [--video FILE]" : "";
    usage += "\n       gallop-record --help | --version\n";
    usage += "  --dir DIR     run directory holding deta/ and image/ (default: current directory)\n"
             "  --ticks N     number of updates, 0 or more (default 700; the run stops after the\n"
             "                update that first asks the window to close)\n"
             "  --trace FILE  JSON Lines trace: line 0 after setup, line T after tick T\n"
             "  --frames DIR  write DIR/frame-TTTT.png, the 800x600 back buffer after draw T\n"
             "  --at LIST     ticks for --frames, e.g. 1,50,100-110 (default: every tick)\n"
             "  --hashes FILE one line per drawn frame: the tick and a hash of its pixels\n";
    if (captionsAvailable) {
        usage += "  --captions FILE  the race's commentary as WebVTT captions, each call\n"
                 "                from its tick's picture, (tick - 1) x 30 ms as in the\n"
                 "                clips, until the next (3 s at most)\n"
                 "  --lang LANG   the commentary's language, for --captions and the video's\n"
                 "                subtitles: en, ja or fr (default: from LC_ALL, LC_MESSAGES\n"
                 "                or LANG, else en)\n";
    }
    if (gifMovieAvailable) {
        usage +=
            "  --gif FILE    the whole recording as an animated GIF (3 cs per frame, looping)\n";
    }
    if (videoClipAvailable) {
        usage += "  --video FILE  the whole recording as a video clip, 30 ms per frame, with its\n"
                 "                sound and the commentary's captions: FILE.mp4 holds H.264\n"
                 "                and AAC, FILE.webm holds AV1 and Opus\n";
    }
    usage += "  --help        print this help and exit\n"
             "  --version     print the version and exit\n";
    // At most one of these notes is printed. A build with video but no GIF gets neither, and its
    // usage just leaves --gif out.
    if (!gifMovieAvailable && !videoClipAvailable) {
        usage += "This build writes no GIF (--gif) and no video clip (--video); the Linux\n"
                 "recorder does.\n";
    } else if (!videoClipAvailable) {
        usage += "This build writes no video clip (--video): it was made without FFmpeg's\n"
                 "libraries.\n";
    }
    return usage;
}

namespace {

// A whole decimal number from `min` to INT32_MAX, nothing else.
bool parseNumber(const std::string& text, int32_t min, int32_t& value) {
    // INT32_MAX, 2147483647, has ten digits, so ten characters are enough and can't overflow the
    // long long below. The limit counts leading zeros too: 00000000001 is refused although it
    // equals 1.
    if (text.empty() || text.size() > 10) {
        return false;
    }
    // strtoll alone would skip leading spaces, take a sign and stop quietly at trailing text; this
    // loop is what refuses "+5", " 5" and "5x".
    for (char ch : text) {
        if (ch < '0' || ch > '9') {
            return false;
        }
    }
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    // Ten digits can still be too large: 9999999999 gets this far and is refused here. The
    // caller's value is written only on success, so a refused number leaves it as it was.
    if (parsed < min || parsed > INT32_MAX) {
        return false;
    }
    value = static_cast<int32_t>(parsed);
    return true;
}

} // namespace

// Ticks are inserted only after the whole text has parsed, so a refused list leaves the set empty,
// not half filled.
bool parseTickList(const std::string& text, std::set<int32_t>& ticks) {
    ticks.clear();
    if (text.empty()) {
        return false;
    }
    // Every item first, as a range; then the ranges are merged, so that the
    // work and the set stay small however many and however wide they are.
    std::vector<std::pair<int32_t, int32_t>> ranges;
    size_t start = 0;
    while (true) {
        // With no comma left, the item is the rest of the text. A doubled or trailing comma, as in
        // "1,,2" or "1,", gives an empty item, which parseNumber refuses.
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Only the first dash splits the item: "1-2-3" leaves "2-3" as the upper end, which fails
        // the digit check, and "-5" leaves an empty lower end.
        const size_t dash = item.find('-');
        int32_t first = 0;
        int32_t last = 0;
        if (dash == std::string::npos) {
            if (!parseNumber(item, 1, first)) {
                return false;
            }
            last = first;
        } else if (!parseNumber(item.substr(0, dash), 1, first) ||
                   !parseNumber(item.substr(dash + 1), 1, last) || last < first) {
            return false;
        }
        // 9990-20000 is kept as 9990-10000, while 10001 is dropped without an error. The cap also
        // keeps last + 1 below from overflowing.
        if (first <= maxListedTick) {
            ranges.emplace_back(first, std::min(last, maxListedTick));
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // Sorting by first tick lets one pass merge overlaps. "5-8,1-3,2-6" becomes 1-3, 2-6, 5-8,
    // which insert 1 to 3, then 4 to 6, then 7 and 8.
    std::sort(ranges.begin(), ranges.end());
    int32_t next = 1; // the lowest tick not yet in the set
    for (const auto& [first, last] : ranges) {
        for (int32_t t = std::max(first, next); t <= last; ++t) {
            // Ticks arrive in rising order, so the end of the set is the right hint and spares a
            // search for each insert.
            ticks.insert(ticks.end(), t);
        }
        // The maximum matters when a range lies inside an earlier one: after 1-10, the range 2-3
        // must leave next at 11.
        next = std::max(next, last + 1);
    }
    return true;
}

bool parseOptions(int argc, char** argv, RecordOptions& options, std::string& error) {
    // The positions here are the case numbers of the switch below, so reordering the names would
    // store values in the wrong fields. A new option needs a name at the end and a case with its
    // index.
    static const char* const names[] = {"--dir", "--ticks",  "--trace", "--frames",   "--at",
                                        "--gif", "--hashes", "--video", "--captions", "--lang"};
    constexpr int nameCount = sizeof names / sizeof names[0];
    bool seen[nameCount] = {};
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Nothing after this argument is looked at, so "--help --bogus" succeeds while "--bogus
        // --help" fails on its first word.
        if (name == "--help" || name == "--version") {
            options.help = name == "--help";
            options.version = name == "--version";
            return true;
        }
        int which = -1;
        for (int k = 0; k < nameCount; ++k) {
            if (name == names[k]) {
                which = k;
            }
        }
        if (which < 0) {
            error = "unknown argument '" + name + "'";
            return false;
        }
        if (seen[which]) {
            error = name + " given twice";
            return false;
        }
        seen[which] = true;
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--trace --help" names a
        // trace file "--help". Advancing i keeps it from being read as an option.
        const std::string value = argv[++i];
        if (value.empty()) {
            error = name + " needs a value";
            return false;
        }
        switch (which) {
        case 0:
            options.dir = value;
            break;
        case 1:
            if (!parseNumber(value, 0, options.ticks)) {
                error = "--ticks needs a whole number, 0 or more: '" + value + "'";
                return false;
            }
            break;
        case 2:
            options.trace = value;
            break;
        case 3:
            options.frames = value;
            break;
        case 4:
            if (!parseTickList(value, options.at)) {
                error =
                    "--at needs ticks (1 or more) and ranges a-b, comma-separated: '" + value + "'";
                return false;
            }
            // The set alone can't show that a list was given: "--at 20000" is accepted but leaves
            // it empty, and that must not mean every tick.
            options.atGiven = true;
            break;
        case 5:
            if (!gifMovieAvailable) {
                error = "--gif: this build of the recorder cannot write GIF files";
                return false;
            }
            options.gif = value;
            break;
        case 6:
            options.hashes = value;
            break;
        case 7:
            if (!videoClipAvailable) {
                error = "--video: this build of the recorder cannot write video files";
                return false;
            }
            options.video = value;
            break;
        case 8:
            if (!captionsAvailable) {
                error = "--captions: this build of the recorder carries no commentary";
                return false;
            }
            options.captions = value;
            break;
        case 9:
            // The language is refused along with the captions, even in a build that could write
            // video.
            if (!captionsAvailable) {
                error = "--lang: this build of the recorder carries no commentary";
                return false;
            }
            if (!languageNamed(value, options.language)) {
                error = "--lang needs en, ja or fr: '" + value + "'";
                return false;
            }
            break;
        default:
            break;
        }
    }
    return true;
}
