// The race's sound: three voices mixed into one stereo stream, then a soft
// limiter.
//  - The bell: four inharmonic partials, each a two-pole resonator, struck by
//    a clapper 25 times a second for a second from the tick the gate opens,
//    with a hammer's click on the first stroke.
//  - The hooves: the field as a whole, not runner by runner. Up to three
//    gallops, one for every six runners on the move, each beating the four
//    footfalls of a stride at a rate that follows the moving runners' mean
//    speed; every footfall is a short noise burst ringing two low resonators,
//    a thud and a clop. Their loudness follows the speed and the number
//    moving, and no footfall comes once every runner has stopped.
//  - The crowd: noise, partly shared between the two sides and partly each
//    side's own, twice high-passed and twice low-passed into the band of
//    voices, with a slow babble on its level. It murmurs in the gate, swells
//    through the race, roars once the leader pulls up and fades after the
//    race settles; its band brightens as it gets louder.
// Every sine and decay is a resonator or a product worked out with plain
// arithmetic here, and the noise is xorshift with fixed seeds, so the same
// race gives the same samples on any build.
#include "sound/synth.h"

#include "race/records.h"

#include <cstddef>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr float sampleTime = 1.0f / static_cast<float>(soundRate);

// e^x by halving the argument into a short series and squaring back.
double expOf(double x) {
    int halvings = 0;
    while ((x < -0.5 || x > 0.5) && halvings < 60) {
        x *= 0.5;
        ++halvings;
    }
    double term = 1.0;
    double sum = 1.0;
    for (int i = 1; i <= 14; ++i) {
        term *= x / i;
        sum += term;
    }
    for (int i = 0; i < halvings; ++i) {
        sum *= sum;
    }
    return sum;
}

// cos x for 0 <= x <= pi, by its series.
double cosOf(double x) {
    const double square = x * x;
    double term = 1.0;
    double sum = 1.0;
    for (int i = 1; i <= 16; ++i) {
        term *= -square / ((2 * i - 1) * (2 * i));
        sum += term;
    }
    return sum;
}

// The factor by which a level falls each sample to fall by e in `seconds`.
float decayPerSample(double seconds) {
    return static_cast<float>(expOf(-1.0 / (seconds * soundRate)));
}

// The share of the way a one-pole filter moves each sample at `hz`.
float onePole(double hz) {
    return static_cast<float>(1.0 - expOf(-2.0 * pi * hz / soundRate));
}

struct Noise {
    uint32_t state;
};

// Uniform in [-1, 1).
float nextNoise(Noise& noise) {
    uint32_t x = noise.state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    noise.state = x;
    return static_cast<float>(static_cast<int32_t>(x)) * (1.0f / 2147483648.0f);
}

// A decaying sine at `hz`, rung by its input: y = a1·y1 − a2·y2 + x, with
// the input scaled so that a single unit impulse peaks near 1.
struct Resonator {
    float a1 = 0;
    float a2 = 0;
    float scale = 0;
    float y1 = 0;
    float y2 = 0;
};

Resonator resonator(double hz, double decaySeconds) {
    const double w = 2.0 * pi * hz / soundRate;
    const double r = expOf(-1.0 / (decaySeconds * soundRate));
    Resonator out;
    out.a1 = static_cast<float>(2.0 * r * cosOf(w));
    out.a2 = static_cast<float>(r * r);
    // sin w from cos w: 1 − cos² w, whose root is taken by Newton's steps.
    const double c = cosOf(w);
    const double sineSquare = 1.0 - c * c;
    double sine = w;
    for (int i = 0; i < 8; ++i) {
        sine = 0.5 * (sine + sineSquare / sine);
    }
    out.scale = static_cast<float>(sine);
    return out;
}

float ring(Resonator& r, float input) {
    const float y = r.a1 * r.y1 - r.a2 * r.y2 + input * r.scale;
    r.y2 = r.y1;
    r.y1 = y;
    return y;
}

// A resonator left to ring out sinks into the subnormal numbers, where each
// step costs the processor many times a normal one, and may hover there for
// good: after the race that made the sound six times dearer. Once it is far
// below hearing it is stopped. The mix loses nothing: where the crowd is
// heard such a level vanishes in its rounding, and where the babble silences
// the crowd for a moment a sample is an exact 0 instead of a subnormal.
void quieten(Resonator& r) {
    constexpr float inaudible = 1e-20f;
    if (r.y1 < inaudible && r.y1 > -inaudible && r.y2 < inaudible && r.y2 > -inaudible) {
        r.y1 = 0;
        r.y2 = 0;
    }
}

// The bell's partials over its fundamental, and each one's level and decay.
struct Partial {
    double ratio;
    float level;
    double decay;
};
constexpr double bellHz = 1320.0;
constexpr Partial bellPartials[] = {
    {1.0, 1.0f, 1.2}, {2.76, 0.8f, 0.7}, {5.40, 0.35f, 0.35}, {8.93, 0.18f, 0.2}};
constexpr int bellStrokeFrames = soundRate / 25;
constexpr int bellStrokes = 25;
constexpr int clickFrames = 48; // the hammer's click, 1 ms

// A stride's four footfalls, as shares of the stride: the two hind feet,
// then the two fore feet, then the moment with no foot down.
constexpr float footfalls[] = {0.0f, 0.11f, 0.29f, 0.41f};
// The gallops that stand for the field, each a little off the others' rate
// and placed apart across the stereo image.
constexpr int gallopCount = 3;
constexpr float gallopDetune[gallopCount] = {1.0f, 1.037f, 0.971f};
constexpr float gallopPhase[gallopCount] = {0.0f, 0.37f, 0.71f};
constexpr float gallopLeft[gallopCount] = {0.75f, 0.95f, 0.45f};
constexpr float gallopRight[gallopCount] = {0.75f, 0.45f, 0.95f};
constexpr int runnersPerGallop = 6;
constexpr int burstFrames = 96; // the excitation of one footfall, 2 ms
// The speed at which the field sounds flat out.
constexpr float fullSpeed = 180.0f;

// The crowd's level at each stage of the race, 0 to 1.
constexpr float murmurLevel = 0.22f;
constexpr float offLevel = 0.42f;
constexpr float swellLevel = 0.78f;
constexpr int swellTicks = 300;
constexpr float roarLevel = 1.0f;
constexpr int roarTicks = 40; // the least the roar lasts before it fades
constexpr float fadedLevel = 0.05f;

// Gains of the voices into the mix, and the limiter's knee and ceiling.
constexpr float bellGain = 0.12f;
constexpr float clickGain = 0.2f;
constexpr float hoofGain = 0.035f;
constexpr float crowdGain = 2.35f;
constexpr float knee = 0.5f;
constexpr float ceiling = 0.79f;

struct Synth {
    bool started = false;
    int32_t ticks = 0; // ticks sounded so far
    bool gateWasOpen = false;

    // Bell.
    Resonator bell[4];
    int32_t bellFrame = -1; // frames since the gate opened, −1 before
    Noise clickNoise{0x6d2b79f5u};

    // Hooves.
    Resonator thud[2];
    Resonator clop[2];
    float gallop[gallopCount] = {};
    int32_t burstLeft[gallopCount] = {};
    float burstLevel[gallopCount] = {};
    float strideHz = 0;
    float hoofLevel = 0;
    int gallops = 0;
    Noise hoofNoise{0x9e3779b9u};

    // Crowd.
    Noise shared{0x85ebca6bu};
    Noise own[2] = {{0xc2b2ae35u}, {0x27d4eb2fu}};
    Noise babbleNoise{0x165667b1u};
    float highPass[2] = {}; // two one-pole high-passes: no rumble under the voices
    float highPassAgain[2] = {};
    float lowA[2] = {};
    float lowB[2] = {};
    float babble = 0;
    float crowd = murmurLevel;       // the level now, eased toward the target
    float crowdTarget = murmurLevel; // where this tick's state puts it
    float crowdLoudness = 0;
    float crowdEase = 0;
    float crowdCut = 0;
    float highCut = 0;
    float babbleCut = 0;

    // The race as the last tick left it.
    int32_t offTick = -1;
    int32_t leaderStopTick = -1;
    int32_t settleTick = -1;
    int32_t lastDistance[maxRunners] = {};
    int32_t lastLane[maxRunners] = {};
};

Synth synth;

void readRace() {
    Synth& s = synth;
    const int32_t count = activeRunnerCount();
    const bool gateOpen = race != nullptr && race->gateOpen != 0;

    if (gateOpen && !s.gateWasOpen) {
        s.bellFrame = 0;
        s.offTick = s.ticks;
    }
    s.gateWasOpen = gateOpen;

    // The runners on the move, their mean speed, the leader and whether
    // anything changed since the last tick.
    int moving = 0;
    float speedSum = 0;
    int32_t leader = -1;
    bool changed = false;
    for (int32_t i = 0; i < count; ++i) {
        const Runner& r = runners[i];
        if (gateOpen && r.speed != 0.0) {
            ++moving;
            const float speed = static_cast<float>(r.speed < 0.0 ? -r.speed : r.speed);
            speedSum += speed < 4.0f * fullSpeed ? speed : 4.0f * fullSpeed;
        }
        if (leader < 0 || r.distance < runners[leader].distance) {
            leader = i;
        }
        changed = changed || r.distance != s.lastDistance[i] || r.lane != s.lastLane[i];
        s.lastDistance[i] = r.distance;
        s.lastLane[i] = r.lane;
    }

    float speedShare = 0;
    if (moving > 0) {
        speedShare = speedSum / static_cast<float>(moving) / fullSpeed;
        speedShare = speedShare < 1.3f ? speedShare : 1.3f;
    }
    // A canter at a walk's pace up to a full gallop: 1.4 to 2.4 strides a second.
    s.strideHz = 1.4f + 0.77f * speedShare;
    s.gallops = (moving + runnersPerGallop - 1) / runnersPerGallop;
    s.gallops = s.gallops < gallopCount ? s.gallops : gallopCount;
    float fieldShare = 0; // the square root of the share of the field moving
    if (moving > 0) {
        const float share = static_cast<float>(moving) / static_cast<float>(maxRunners);
        fieldShare = share;
        for (int i = 0; i < 6; ++i) {
            fieldShare = 0.5f * (fieldShare + share / fieldShare);
        }
    }
    s.hoofLevel = moving > 0 ? hoofGain * (0.25f + 0.75f * speedShare) * fieldShare : 0.0f;

    // The crowd's stage.
    if (gateOpen && leader >= 0 && s.leaderStopTick < 0 && runners[leader].speed == 0.0 &&
        runners[leader].distance != race->startDistance) {
        s.leaderStopTick = s.ticks;
    }
    if (gateOpen && s.settleTick < 0 && moving == 0 && !changed && s.ticks > s.offTick + 1) {
        s.settleTick = s.ticks;
    }
    float easeSeconds = 1.5;
    if (!gateOpen) {
        s.crowdTarget = murmurLevel;
    } else if (s.leaderStopTick < 0) {
        const int32_t since = s.ticks - s.offTick;
        const float share = since < swellTicks ? static_cast<float>(since) / swellTicks : 1.0f;
        s.crowdTarget = offLevel + (swellLevel - offLevel) * share;
        easeSeconds = 0.8;
    } else if (s.settleTick < 0 || s.ticks < s.leaderStopTick + roarTicks) {
        s.crowdTarget = roarLevel;
        easeSeconds = 0.35;
    } else {
        s.crowdTarget = fadedLevel;
        easeSeconds = 2.5;
    }
    s.crowdEase = 1.0f - decayPerSample(easeSeconds);
}

// The crowd's band for its level this tick: brighter as it grows louder.
void tuneCrowd() {
    Synth& s = synth;
    s.crowdCut = onePole(550.0 + 1300.0 * s.crowd);
    s.highCut = onePole(280.0);
    s.babbleCut = onePole(3.0);
}

float limit(float x) {
    const float size = x < 0 ? -x : x;
    if (size <= knee) {
        return x;
    }
    const float over = (size - knee) / (ceiling - knee);
    const float shaped = knee + (ceiling - knee) * over / (1.0f + over);
    return x < 0 ? -shaped : shaped;
}

void startSynth() {
    synth = Synth();
    Synth& s = synth;
    for (int i = 0; i < 4; ++i) {
        s.bell[i] = resonator(bellHz * bellPartials[i].ratio, bellPartials[i].decay);
    }
    for (int side = 0; side < 2; ++side) {
        s.thud[side] = resonator(95.0 + 6.0 * side, 0.05);
        s.clop[side] = resonator(270.0 - 15.0 * side, 0.018);
    }
    for (int g = 0; g < gallopCount; ++g) {
        s.gallop[g] = gallopPhase[g];
    }
    s.gateWasOpen = race != nullptr && race->gateOpen != 0;
    const int32_t count = activeRunnerCount();
    for (int32_t i = 0; i < count; ++i) {
        s.lastDistance[i] = runners[i].distance;
        s.lastLane[i] = runners[i].lane;
    }
    s.started = true;
}

} // namespace

void startSound() {
    startSynth();
}

void soundForTick(std::vector<float>& samples) {
    Synth& s = synth;
    if (!s.started) {
        startSynth();
    }
    readRace();
    tuneCrowd();
    const size_t first = samples.size();
    samples.resize(first + 2 * static_cast<size_t>(soundFramesPerTick));
    float* out = samples.data() + first;

    const float strideStep = s.strideHz * sampleTime;
    for (int frame = 0; frame < soundFramesPerTick; ++frame) {
        float left = 0;
        float right = 0;

        // Bell.
        if (s.bellFrame >= 0) {
            float strike = 0;
            const int32_t stroke = s.bellFrame / bellStrokeFrames;
            if (stroke < bellStrokes && s.bellFrame % bellStrokeFrames == 0) {
                strike = stroke < 18 ? 1.0f : 1.0f - static_cast<float>(stroke - 17) / 8.0f;
            }
            float tone = 0;
            for (int i = 0; i < 4; ++i) {
                tone += bellPartials[i].level * ring(s.bell[i], strike);
            }
            float click = 0;
            if (s.bellFrame < clickFrames) {
                click = nextNoise(s.clickNoise) * static_cast<float>(clickFrames - s.bellFrame) /
                        clickFrames;
            }
            const float bell = bellGain * tone + clickGain * click;
            left += bell;
            right += bell;
            ++s.bellFrame;
            if (s.bellFrame > 4 * soundRate) {
                s.bellFrame = -1;
            }
        }

        // Hooves.
        float kickLeft = 0;
        float kickRight = 0;
        for (int g = 0; g < gallopCount; ++g) {
            if (g < s.gallops) {
                const float before = s.gallop[g];
                float after = before + strideStep * gallopDetune[g];
                const bool wrapped = after >= 1.0f;
                if (wrapped) {
                    after -= 1.0f;
                }
                for (float at : footfalls) {
                    const bool crossed =
                        wrapped ? (at >= before || at < after) : (at >= before && at < after);
                    if (crossed) {
                        s.burstLeft[g] = burstFrames;
                        s.burstLevel[g] = s.hoofLevel * (0.8f + 0.2f * nextNoise(s.hoofNoise));
                    }
                }
                s.gallop[g] = after;
            }
            if (s.burstLeft[g] > 0) {
                const float kick = s.burstLevel[g] * nextNoise(s.hoofNoise) *
                                   static_cast<float>(s.burstLeft[g]) / burstFrames;
                kickLeft += gallopLeft[g] * kick;
                kickRight += gallopRight[g] * kick;
                --s.burstLeft[g];
            }
        }
        left += 2.2f * ring(s.thud[0], kickLeft) + 1.2f * ring(s.clop[0], kickLeft);
        right += 2.2f * ring(s.thud[1], kickRight) + 1.2f * ring(s.clop[1], kickRight);

        // Crowd.
        s.crowd += s.crowdEase * (s.crowdTarget - s.crowd);
        if ((frame & 31) == 0) {
            // The level to the power 1.5, its root by Newton's steps, every
            // 32 frames.
            float root = s.crowd > 0.01f ? s.crowd : 0.01f;
            for (int i = 0; i < 5; ++i) {
                root = 0.5f * (root + s.crowd / root);
            }
            s.crowdLoudness = s.crowd * root;
        }
        s.babble += s.babbleCut * (nextNoise(s.babbleNoise) - s.babble);
        const float swing = 1.0f + 40.0f * s.babble * (1.2f - s.crowd);
        const float common = nextNoise(s.shared);
        float voices[2];
        for (int side = 0; side < 2; ++side) {
            const float raw = 0.55f * common + 0.45f * nextNoise(s.own[side]);
            s.highPass[side] += s.highCut * (raw - s.highPass[side]);
            const float higher = raw - s.highPass[side];
            s.highPassAgain[side] += s.highCut * (higher - s.highPassAgain[side]);
            const float band = higher - s.highPassAgain[side];
            s.lowA[side] += s.crowdCut * (band - s.lowA[side]);
            s.lowB[side] += s.crowdCut * (s.lowA[side] - s.lowB[side]);
            voices[side] = s.lowB[side];
        }
        const float crowdLevel = crowdGain * s.crowdLoudness * (swing > 0 ? swing : 0.0f);
        left += crowdLevel * voices[0];
        right += crowdLevel * voices[1];

        out[2 * frame] = limit(left);
        out[2 * frame + 1] = limit(right);
    }
    for (int side = 0; side < 2; ++side) {
        quieten(s.thud[side]);
        quieten(s.clop[side]);
    }
    ++s.ticks;
}
