// fuzz-commentary: arbitrary names in deta/rival.txt and arbitrary race
// records, changed tick after tick with `tick` moved anywhere (on by one,
// back, far past 700, below 1), go through startCommentary and commentOnTick
// after every change, and the calls through callsAsWebVtt. Each input is run
// twice and must give the same calls both times.
//
// Input: the rival file (written to the scratch run directory, where
// startCommentary reads the names), the separator line, then these bytes,
// little-endian, missing bytes 0 (with no separator, all is the rival file):
//   u8  flags: bit 0 no rival file, bit 1 no race record, bit 2 no runner
//       array
//   u8  runnerCount: below 0xc0 its value mod 19; 0xc0 to 0xdf 19 to 50;
//       from 0xe0 -32 to -1
//   i32 startDistance, u8 gateOpen, i32 tick
//   per runner the race seats (runnerCount held to 0..18): i32 distance,
//       i32 lane, f64 speed, i32 baseSpeed, i16 pace (units a glide tick)
//   then steps until the bytes run out, each:
//   u8  op: bits 0-1 how tick moves: 0 on by one; 1 by the i8 that follows;
//       2 to the i32 that follows; 3 a glide: on by one for 1 + the u8 that
//       follows ticks, every runner's distance less its pace each time;
//       bit 2 sets gateOpen to bit 3; bits 4-7 the number of edits (0..15)
//   per edit, made before tick moves: u8 runner (mod the runners seated),
//       u8 field (mod 8), then its value: 0 distance = i32, 1 lane = i32,
//       2 speed = f64, 3 baseSpeed = i32, 4 distance += i16, 5 lane += i8,
//       6 speed = i16, 7 pace = i16
// commentOnTick follows every move of tick (each tick of a glide), for at
// most 20000 ticks a run.
//
// Checked by the sanitizers: nothing read outside the records. By the
// target: the commentary never changes the records or tick; it makes at most
// one call a tick, and none outside ticks 1 to 700 or without a race;
// every call is valid UTF-8 of 1 to 100 characters (50 in Japanese) with no
// control character and no space in front, made at its tick, stays up 1 to
// 100 ticks and ends by tick 701 and by the next call, which comes at least
// 67 ticks later; in English, the first call, at the first tick it may
// speak, tells the gate, the second is the off and comes with the gate open;
// the result comes once, as the last call, and by tick 700 when ticks ran on
// by one from 1 to 700 and the off came by tick 633 (unless a name could
// pass for a result); the WebVTT file has one cue a call with the call's
// times and its text escaped, no raw '<' or '>' and no line break in a cue.
// Japanese and French calls come at the English ticks, for as long.

#include "fuzz_support.h"

#include "race/commentary.h"
#include "race/records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Enough ticks for a few whole races, few enough to keep a run quick.
constexpr int ticksPerRun = 20000;
constexpr int32_t lastTick = 700;

// The code points of `text`, or false when it is not valid UTF-8 (overlong
// forms, surrogates and values past U+10FFFF included).
bool decodeUtf8(const std::string& text, std::u32string& codes) {
    codes.clear();
    size_t p = 0;
    while (p < text.size()) {
        const auto lead = static_cast<unsigned char>(text[p]);
        size_t length;
        char32_t code;
        char32_t least;
        if (lead < 0x80u) {
            codes.push_back(lead);
            ++p;
            continue;
        } else if ((lead & 0xe0u) == 0xc0u) {
            length = 2, code = lead & 0x1fu, least = 0x80;
        } else if ((lead & 0xf0u) == 0xe0u) {
            length = 3, code = lead & 0x0fu, least = 0x800;
        } else if ((lead & 0xf8u) == 0xf0u) {
            length = 4, code = lead & 0x07u, least = 0x10000;
        } else {
            return false;
        }
        if (p + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[p + k]);
            if ((next & 0xc0u) != 0x80u) {
                return false;
            }
            code = (code << 6) | (next & 0x3fu);
        }
        if (code < least || code > 0x10ffffu || (code >= 0xd800u && code <= 0xdfffu)) {
            return false;
        }
        codes.push_back(code);
        p += length;
    }
    return true;
}

bool isControl(char32_t code) {
    return code < 0x20u || (code >= 0x7fu && code <= 0x9fu);
}

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isResult(const std::string& text) {
    return startsWith(text, "Result: ") || text == "No result: nobody ran.";
}

std::string clock(int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld",
                  static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return text;
}

// One cue a call, in order: a blank line, the call's times, its text with
// &, < and > escaped on one line; nothing else.
void checkWebVtt(const std::vector<Call>& calls) {
    const std::string file = callsAsWebVtt(calls);
    std::string expected = "WEBVTT\n";
    for (const Call& call : calls) {
        const int64_t start = int64_t{call.tick - 1} * 30;
        expected += "\n" + clock(start) + " --> " + clock(start + int64_t{call.ticks} * 30) + "\n";
        for (char byte : call.text) {
            switch (byte) {
            case '&':
                expected += "&amp;";
                break;
            case '<':
                expected += "&lt;";
                break;
            case '>':
                expected += "&gt;";
                break;
            default:
                expected += byte;
            }
        }
        expected += "\n";
    }
    FUZZ_CHECK(file == expected);
    // Line by line: a timing line, then one line of cue text with no
    // markup and no arrow.
    size_t p = std::strlen("WEBVTT\n");
    for (size_t k = 0; k < calls.size(); ++k) {
        FUZZ_CHECK(file[p] == '\n');
        const size_t timingEnd = file.find('\n', p + 1);
        FUZZ_CHECK(timingEnd - (p + 1) == 29 && file.compare(p + 13, 5, " --> ") == 0);
        const size_t textEnd = file.find('\n', timingEnd + 1);
        FUZZ_CHECK(textEnd != std::string::npos && textEnd > timingEnd + 1);
        const std::string_view cue(file.data() + timingEnd + 1, textEnd - timingEnd - 1);
        FUZZ_CHECK(cue.find_first_of("<>\r") == std::string_view::npos);
        p = textEnd + 1;
    }
    FUZZ_CHECK(p == file.size());
}

struct Setup {
    bool rivalFile;
    bool raceRecord;
    bool runnerArray;
    bool namesMayPassForResult;
};

// Seats the race the bytes give and runs their steps, the commentary
// speaking `language`. Returns the calls. The words are checked in English.
std::vector<Call> runOnce(ByteSource in, const Setup& setup, Language language) {
    const bool english = language == Language::english;
    releaseRaceRecords();
    in.take<uint8_t>(); // the flags, read by the caller
    const uint8_t countCode = in.take<uint8_t>();
    const int32_t runnerCount = countCode < 0xc0   ? countCode % 19
                                : countCode < 0xe0 ? 19 + (countCode - 0xc0)
                                                   : countCode - 0x100;
    const int32_t startDistance = in.take<int32_t>();
    const uint8_t gateOpen = in.take<uint8_t>();
    tick = in.take<int32_t>();
    const int32_t seated = std::clamp(runnerCount, int32_t{0}, maxRunners);
    int16_t paces[maxRunners] = {};
    if (setup.raceRecord) {
        race = new RaceState();
        race->runnerCount = runnerCount;
        race->startDistance = startDistance;
        race->gateOpen = gateOpen;
    }
    if (setup.runnerArray) {
        // Exactly the runners seated, so that the sanitizer sees any step past them.
        runners = new Runner[static_cast<size_t>(seated)]();
    }
    for (int32_t i = 0; i < seated; ++i) {
        Runner taken{};
        taken.distance = in.take<int32_t>();
        taken.lane = in.take<int32_t>();
        taken.speed = in.take<double>();
        taken.baseSpeed = in.take<int32_t>();
        paces[i] = in.take<int16_t>();
        if (runners != nullptr) {
            runners[i] = taken;
        }
    }
    const int32_t count = activeRunnerCount();

    {
        CurrentDirectory scratch;
        startCommentary(language);
    }
    const bool speaks = race != nullptr;

    std::vector<Call> calls;
    int ticksRun = 0;
    bool byOne = true; // every tick so far one on from the one before, from 1
    int32_t lastSeen = 0;
    int32_t offTick = 0;
    int results = 0;
    RaceState raceBefore{};
    std::vector<Runner> runnersBefore(static_cast<size_t>(count));

    auto comment = [&] {
        if (race != nullptr) {
            std::memcpy(&raceBefore, race, sizeof(RaceState));
        }
        if (count > 0) {
            std::memcpy(runnersBefore.data(), runners, sizeof(Runner) * size_t(count));
        }
        const int32_t tickBefore = tick;
        const size_t before = calls.size();
        commentOnTick(calls);
        ++ticksRun;

        FUZZ_CHECK(tick == tickBefore);
        FUZZ_CHECK(race == nullptr || std::memcmp(&raceBefore, race, sizeof(RaceState)) == 0);
        FUZZ_CHECK(count == 0 ||
                   std::memcmp(runnersBefore.data(), runners, sizeof(Runner) * size_t(count)) == 0);
        byOne = byOne && tick == lastSeen + 1;
        lastSeen = tick;
        const bool inRange = tick >= 1 && tick <= lastTick;
        FUZZ_CHECK(calls.size() <= before + 1);
        if (!speaks || !inRange) {
            FUZZ_CHECK(calls.size() == before);
        }
        if (calls.size() == before) {
            // The first tick the commentary may speak, it tells the gate.
            FUZZ_CHECK(!(speaks && inRange && before == 0));
            return;
        }
        const Call& call = calls.back();
        FUZZ_CHECK(call.tick == tick);
        FUZZ_CHECK(call.ticks >= 1 && call.ticks <= 100 && call.tick + call.ticks <= lastTick + 1);
        std::u32string codes;
        FUZZ_CHECK(decodeUtf8(call.text, codes));
        FUZZ_CHECK(!codes.empty() &&
                   codes.size() <= (language == Language::japanese ? 50u : 100u) &&
                   codes[0] != ' ');
        for (char32_t code : codes) {
            FUZZ_CHECK(!isControl(code));
        }
        if (before > 0) {
            const Call& previous = calls[before - 1];
            FUZZ_CHECK(call.tick - previous.tick >= 67);
            FUZZ_CHECK(previous.ticks >= 1 && previous.tick + previous.ticks <= call.tick);
        }
        if (!english) {
            return;
        }
        if (before == 0) {
            if (count == 0) {
                FUZZ_CHECK(call.text == "The gate stands empty.");
            } else if (count == 1) {
                FUZZ_CHECK(endsWith(call.text, " stands alone at the gate."));
            } else {
                FUZZ_CHECK(call.text ==
                           "They're at the gate: " + std::to_string(count) + " runners.");
            }
        } else if (before == 1) {
            FUZZ_CHECK(call.text == "And they're off!" && race->gateOpen != 0);
            offTick = call.tick;
        } else if (!setup.namesMayPassForResult) {
            FUZZ_CHECK(results == 0);
            if (isResult(call.text)) {
                ++results;
                if (count == 0) {
                    FUZZ_CHECK(call.text == "No result: nobody ran.");
                } else {
                    FUZZ_CHECK((startsWith(call.text, "Result: 1st ") ||
                                startsWith(call.text, "Result: a dead heat for 1st between ")) &&
                               endsWith(call.text, "."));
                }
            }
        }
    };

    while (in.size > 0 && ticksRun < ticksPerRun) {
        const uint8_t op = in.take<uint8_t>();
        if ((op & 4) != 0 && race != nullptr) {
            race->gateOpen = (op & 8) != 0 ? 1 : 0;
        }
        for (int edit = 0; edit < op >> 4; ++edit) {
            const uint8_t index = in.take<uint8_t>();
            const uint8_t field = in.take<uint8_t>() % 8;
            Runner unseated{};
            Runner& runner = count > 0 ? runners[index % count] : unseated;
            switch (field) {
            case 0:
                runner.distance = in.take<int32_t>();
                break;
            case 1:
                runner.lane = in.take<int32_t>();
                break;
            case 2:
                runner.speed = in.take<double>();
                break;
            case 3:
                runner.baseSpeed = in.take<int32_t>();
                break;
            case 4:
                runner.distance = wrapAdd(runner.distance, in.take<int16_t>());
                break;
            case 5:
                runner.lane = wrapAdd(runner.lane, in.take<int8_t>());
                break;
            case 6:
                runner.speed = in.take<int16_t>();
                break;
            default:
                if (count > 0) {
                    paces[index % count] = in.take<int16_t>();
                } else {
                    in.take<int16_t>();
                }
                break;
            }
        }
        switch (op & 3) {
        case 0:
            tick = wrapAdd(tick, 1);
            comment();
            break;
        case 1:
            tick = wrapAdd(tick, in.take<int8_t>());
            comment();
            break;
        case 2:
            tick = in.take<int32_t>();
            comment();
            break;
        default:
            for (int n = 1 + in.take<uint8_t>(); n > 0 && ticksRun < ticksPerRun; --n) {
                for (int32_t i = 0; i < count; ++i) {
                    runners[i].distance = wrapSub(runners[i].distance, paces[i]);
                }
                tick = wrapAdd(tick, 1);
                comment();
            }
            break;
        }
    }

    if (english && speaks && !setup.namesMayPassForResult) {
        // Nothing after the result; and it comes by tick 700 when ticks ran
        // as in a race and the off came in time.
        FUZZ_CHECK(results == 0 || isResult(calls.back().text));
        if (byOne && lastSeen >= lastTick && offTick != 0 && offTick <= lastTick - 67) {
            FUZZ_CHECK(results == 1 && calls.back().tick <= lastTick);
        }
    }
    checkWebVtt(calls);
    releaseRaceRecords();
    return calls;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts = splitParts(data, size, 2);
    const std::string_view rivalFile = parts[0];
    ByteSource records{nullptr, 0};
    if (parts.size() == 2) {
        records = {reinterpret_cast<const uint8_t*>(parts[1].data()), parts[1].size()};
    }
    const uint8_t flags = ByteSource(records).take<uint8_t>();
    Setup setup{};
    setup.rivalFile = (flags & 1) == 0;
    setup.raceRecord = (flags & 2) == 0;
    setup.runnerArray = (flags & 4) == 0;
    // A runner named "Result: 1st X" breaks best in a call that reads as a
    // result; the result's own checks hold where no name can do that.
    setup.namesMayPassForResult =
        setup.rivalFile && (rivalFile.find("esult") != std::string_view::npos);
    putScratchFile("deta/rival.txt", rivalFile, setup.rivalFile);

    const std::vector<Call> first = runOnce(records, setup, Language::english);
    // The commentary forgets the race before: the same race gives the same calls.
    const std::vector<Call> second = runOnce(records, setup, Language::english);
    FUZZ_CHECK(first.size() == second.size());
    for (size_t k = 0; k < first.size(); ++k) {
        FUZZ_CHECK(first[k].tick == second[k].tick && first[k].ticks == second[k].ticks &&
                   first[k].text == second[k].text && first[k].result == second[k].result);
    }
    // Every language calls at the same ticks, for as long, the result as the result.
    for (Language language : {Language::japanese, Language::french}) {
        const std::vector<Call> spoken = runOnce(records, setup, language);
        FUZZ_CHECK(spoken.size() == first.size());
        for (size_t k = 0; k < first.size(); ++k) {
            FUZZ_CHECK(spoken[k].tick == first[k].tick && spoken[k].ticks == first[k].ticks &&
                       spoken[k].result == first[k].result);
        }
    }
    tick = 0;
    return 0;
}
