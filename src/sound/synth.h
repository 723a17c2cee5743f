// The race's sound, made in code: a bell when the gate opens, hoofbeats that
// follow the runners on the move and their speeds, and a crowd that murmurs
// before the off, swells through the race, roars at the finish and fades
// once the race has settled. It reads the race records after each update
// and gives that tick's sound: 48 kHz stereo, exactly 1440 frames a tick,
// so the sound of tick k starts at frame 1440 × k. Its noise comes from a
// seeded generator, so the same race gives the same samples. No system
// header here.
#pragma once

#include <cstdint>
#include <vector>

constexpr int soundRate = 48000;
constexpr int soundFramesPerTick = 1440;

// Forgets any race before: call once setupRace has seated the field.
void startSound();

// Appends the sound of the tick just updated to `samples`: 1440 frames,
// left and right interleaved, in [-1, 1]. Call it once right after
// startSound, for tick 0, the race as setup left it, and then once after
// every update: the k-th call after startSound gives tick k, whose sound
// starts at frame 1440 × k of the stream. The bell starts on the first frame
// of the tick after whose update the gate is open. It reads the race records
// only, never the fields the draw keeps (the leader's and the camera's
// distances and the gate's visibility).
void soundForTick(std::vector<float>& samples);
