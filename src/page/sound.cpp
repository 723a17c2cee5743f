// The race's sound for the page: a small module of its own (gallop-sound.js
// and gallop-sound.wasm), the race and the synthesizer without any drawing,
// which the page fetches only once the visitor turns the sound on, and
// which Save as video uses for its sound track.
//
// It plays its own copy of the race from the data files the page's race
// plays, rather than being handed the page's runners each tick: the race
// depends only on its data files and the count of updates, so the copy is
// the same race tick for tick, and it can run ahead of the page or jump to
// any tick (a visitor who joins mid-race, a tab shown again) without the
// page's thread doing anything for the sound at all.

#include "race/records.h"
#include "race/setup.h"
#include "race/update.h"
#include "sound/synth.h"

#include <emscripten/emscripten.h>

#include <vector>

namespace {

// The sound of the tick made last: soundFramesPerTick frames, left and right
// interleaved.
std::vector<float> samples;

} // namespace

extern "C" {

// Sets the race up from the data files now under deta/ and makes the sound
// of tick 0, the field in the gate before the first update. Returns 1 when
// the race runs, 0 when a data file cannot be used.
EMSCRIPTEN_KEEPALIVE int gallopSoundStart() {
    tick = 0;
    runStep = 0;
    samples.clear();
    if (!setupRace()) {
        return 0;
    }
    startSound();
    soundForTick(samples);
    return 1;
}

// One update of the race and the sound of its tick. Returns the tick now
// in gallopSoundSamples; -1 without a race.
EMSCRIPTEN_KEEPALIVE int gallopSoundNext() {
    if (race == nullptr) {
        return -1;
    }
    updateRace();
    samples.clear();
    soundForTick(samples);
    return tick;
}

// The sound of the last tick made, as gallopSoundStart and gallopSoundNext
// left it.
EMSCRIPTEN_KEEPALIVE const float* gallopSoundSamples() {
    return samples.data();
}

EMSCRIPTEN_KEEPALIVE int gallopSoundRate() {
    return soundRate;
}

EMSCRIPTEN_KEEPALIVE int gallopSoundFramesPerTick() {
    return soundFramesPerTick;
}

} // extern "C"
