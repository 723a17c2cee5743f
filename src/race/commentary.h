// The race called as it runs: after each update the commentary reads the
// race records and may make a call, a line of plain text that belongs to a
// tick and stays up for a while. Every build that speaks gets its words
// from here, so the same race gives the same calls, to the character and
// the tick. No system header here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Call {
    int32_t tick = 0;    // the tick after whose update the call is made
    int32_t ticks = 0;   // how long it stays up, in ticks
    std::string text;    // UTF-8 plain text; names stand as the data gives them
    bool result = false; // the race's result, its last call
};

// Forgets any race before: call once setupRace has seated the field.
void startCommentary();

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
