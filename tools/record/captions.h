// The race's commentary as captions: the calls gathered tick by tick while
// the recorder plays the race, then written as one WebVTT file. The Windows
// recorder is made without them (no_captions.cpp) and refuses --captions.
#pragma once

#include "race/commentary.h"

#include <string>
#include <vector>

// Whether this build writes captions.
extern const bool captionsAvailable;

// Forgets any calls before; call once the race is set up. The calls from
// then on are in `language`.
void startCaptions(Language language);

// Hears the race after each update.
void captionTick();

// The calls so far, in the order they were made.
const std::vector<Call>& captionCalls();

// Writes the calls so far to `path` as WebVTT. False, with a reason in
// `error`, when the file cannot be written.
bool writeCaptions(const std::string& path, std::string& error);
