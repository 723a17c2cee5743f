// The race called as it runs: after each update the commentary reads the
// race records and may make a call, a line of plain text that belongs to a
// tick and stays up for a while. Every build that speaks gets its words
// from here, so the same race gives the same calls, to the character and
// the tick. No system header here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The languages the commentary calls a race in: each calls the same events
// at the same ticks, in its own racing's words.
enum class Language { english, japanese, french };
constexpr std::size_t languageCount = 3;

struct Call {
    int32_t tick = 0;    // the tick after whose update the call is made
    int32_t ticks = 0;   // how long it stays up, in ticks
    std::string text;    // UTF-8 plain text; names stand as the data gives them
    bool result = false; // the race's result, its last call
    // The same call in every language, by Language: a page may change
    // language in the middle of a race and show what was called so far.
    std::array<std::string, languageCount> texts;
};

// The language of a name as --lang takes it ("en", "ja", "fr"); false for
// any other.
bool languageNamed(std::string_view name, Language& language);

// The language of a locale as the system gives it, from LC_ALL, LC_MESSAGES
// and LANG (each null or empty when unset), the first that is set deciding:
// "ja_JP.UTF-8" is Japanese, "fr_CA" French; English for any other.
Language languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// A language's three-letter code (ISO 639-2/B), as a video's subtitle track
// is tagged with: "eng", "jpn", "fre".
const char* languageTag(Language language);

// Forgets any race before: call once setupRace has seated the field. The
// calls from then on are in `language` (their `text`), and in every
// language (their `texts`).
void startCommentary(Language language = Language::english);

// Reads the records after the update of `tick` and appends the call it
// makes, if any, to `calls`.
void commentOnTick(std::vector<Call>& calls);

// When a call made after the update of `tick` shows, in milliseconds from
// the first picture: the picture of tick k shows at (k - 1) x 30 ms, in the
// window, on the page and in every clip, and its call and its sound with it.
int64_t callStartMs(int32_t tick);

// The same time as M:SS.mmm.
std::string callTime(int32_t tick);

// The calls as a WebVTT file: each cue from callStartMs for its ticks, its
// text with &, < and > escaped.
std::string callsAsWebVtt(const std::vector<Call>& calls);
