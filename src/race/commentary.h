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
    int32_t tick = 0;  // the tick after whose update the call is made
    int32_t ticks = 0; // how long it stays up, in ticks
    std::string text;  // UTF-8 plain text; names stand as the data gives them
};

// Forgets any race before: call once setupRace has seated the field.
void startCommentary();

// Reads the records after the update of `tick` and appends the call it
// makes, if any, to `calls`.
void commentOnTick(std::vector<Call>& calls);

// The time of tick `t` from the start, ticks of 30 ms, as M:SS.mmm.
std::string callTime(int32_t t);

// The calls as a WebVTT file: each cue from tick x 30 ms for its ticks, its
// text with &, < and > escaped.
std::string callsAsWebVtt(const std::vector<Call>& calls);
