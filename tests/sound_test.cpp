// The race's sound: its length and timing, the bell at the gate, the
// hoofbeats and the crowd through the shipped race, the hooves of made-up
// fields, and the same samples on every run.

#include "race/records.h"
#include "race/setup.h"
#include "race/update.h"
#include "sound/synth.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The left channel of ticks [from, to) of a stream.
std::vector<float> leftOf(const std::vector<float>& stream, int from, int to) {
    std::vector<float> left;
    for (size_t i = static_cast<size_t>(from) * soundFramesPerTick;
         i < static_cast<size_t>(to) * soundFramesPerTick; ++i) {
        left.push_back(stream[2 * i]);
    }
    return left;
}

double decibels(double power) {
    return 10.0 * std::log10(power + 1e-30);
}

// The level of the hooves' band: below about 120 Hz, four poles deep.
double lowBand(const std::vector<float>& samples) {
    const double share = 1.0 - std::exp(-2.0 * M_PI * 120.0 / soundRate);
    double pole[4] = {};
    double power = 0;
    for (float x : samples) {
        double in = x;
        for (double& p : pole) {
            p += share * (in - p);
            in = p;
        }
        power += in * in;
    }
    return decibels(power / static_cast<double>(samples.size()));
}

// The level of the crowd's band: the first difference, which leaves the
// hooves' low thuds out.
double highBand(const std::vector<float>& samples) {
    double power = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const double d = samples[i] - samples[i - 1];
        power += d * d;
    }
    return decibels(power / static_cast<double>(samples.size()));
}

// The shipped race, set up in a scratch run directory and sounded for tick
// 0 and each of its 700 updates.
struct ShippedRace {
    std::vector<float> sound;
    int32_t gateTick = -1; // the first tick after whose update the gate is open
    int32_t stopTick = -1; // the first tick with every runner stopped
};

ShippedRace soundShippedRace() {
    ScratchDir dir;
    for (const char* file : {"deta/courseDeta.txt", "deta/rival.txt"}) {
        std::ifstream in(std::string(GALLOP_SOURCE_DIR) + "/" + file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        dir.write(file, bytes.str());
    }
    ShippedRace out;
    tick = 0;
    runStep = 0;
    EXPECT_TRUE(setupRace());
    startSound();
    soundForTick(out.sound);
    for (int32_t t = 1; t <= 700; ++t) {
        updateRace();
        soundForTick(out.sound);
        if (out.gateTick < 0 && race->gateOpen != 0) {
            out.gateTick = t;
        }
        bool moving = false;
        for (int32_t i = 0; i < activeRunnerCount(); ++i) {
            moving = moving || runners[i].speed != 0.0;
        }
        if (out.stopTick < 0 && out.gateTick > 0 && !moving) {
            out.stopTick = t;
        }
    }
    releaseRaceRecords();
    return out;
}

const ShippedRace& shippedRace() {
    static const ShippedRace race = soundShippedRace();
    return race;
}

TEST(Sound, TicksAreWholeSlicesOfTheStream) {
    const ShippedRace& shipped = shippedRace();
    ASSERT_EQ(shipped.sound.size(), 701u * soundFramesPerTick * 2);
    EXPECT_EQ(soundRate, 48000);
    EXPECT_EQ(soundFramesPerTick * 1000 / soundRate, 30);
    for (float x : shipped.sound) {
        ASSERT_TRUE(x >= -1.0f && x <= 1.0f) << x;
    }
}

// The 64-bit FNV-1a hash of the samples' bits.
uint64_t hashOf(const std::vector<float>& samples) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (float x : samples) {
        uint32_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((bits >> shift) & 0xffu)) * 0x100000001b3u;
        }
    }
    return hash;
}

// Twice in one run, and the same in every build, optimised or not, with
// either compiler: the sound is plain arithmetic on seeded noise.
TEST(Sound, SameRaceSameSamples) {
    const std::vector<float> again = soundShippedRace().sound;
    const std::vector<float>& first = shippedRace().sound;
    ASSERT_EQ(again.size(), first.size());
    EXPECT_EQ(std::memcmp(again.data(), first.data(), first.size() * sizeof(float)), 0);
    EXPECT_EQ(hashOf(first), 0x106cd59e9ed6d6b7u) << std::hex << hashOf(first);
}

TEST(Sound, BellStartsOnTheFrameOfTheGatesTick) {
    const ShippedRace& shipped = shippedRace();
    ASSERT_EQ(shipped.gateTick, 101);
    const std::vector<float> murmur = leftOf(shipped.sound, 1, shipped.gateTick);
    float murmurPeak = 0;
    for (float x : murmur) {
        murmurPeak = std::max(murmurPeak, std::fabs(x));
    }
    EXPECT_GT(murmurPeak, 0.005f) << "the crowd murmurs in the gate";
    const std::vector<float> around =
        leftOf(shipped.sound, shipped.gateTick - 1, shipped.gateTick + 1);
    size_t onset = 0;
    while (onset < around.size() && std::fabs(around[onset]) <= 4 * murmurPeak) {
        ++onset;
    }
    const size_t gateFrame = soundFramesPerTick; // the first frame of the gate's tick
    EXPECT_GE(onset, gateFrame);
    EXPECT_LE(onset, gateFrame + 24) << "half a millisecond at most";
}

TEST(Sound, HoovesWhileTheFieldRunsOnly) {
    const ShippedRace& shipped = shippedRace();
    ASSERT_GT(shipped.stopTick, 200);
    const double before = lowBand(leftOf(shipped.sound, 1, 100));
    const double running = lowBand(leftOf(shipped.sound, 150, shipped.stopTick - 50));
    const double after = lowBand(leftOf(shipped.sound, shipped.stopTick + 30, 701));
    EXPECT_GT(running, before + 20) << running << " dB running, " << before << " dB before";
    EXPECT_GT(running, after + 20) << running << " dB running, " << after << " dB after";
}

TEST(Sound, CrowdMurmursSwellsRoarsAndFades) {
    const ShippedRace& shipped = shippedRace();
    const int32_t stop = shipped.stopTick;
    const double murmur = highBand(leftOf(shipped.sound, 20, 100));
    const double early = highBand(leftOf(shipped.sound, 140, 170));
    const double late = highBand(leftOf(shipped.sound, stop - 60, stop - 30));
    const double roar = highBand(leftOf(shipped.sound, stop, stop + 30));
    const double faded = highBand(leftOf(shipped.sound, 670, 701));
    EXPECT_GT(early, murmur + 6);
    EXPECT_GT(late, early + 1);
    EXPECT_GT(roar, late + 1);
    EXPECT_LT(faded, roar - 20);
    EXPECT_LT(faded, murmur);
}

// A made-up field of `count` runners, `moving` of them at `speed`, the gate
// open since before the sound starts; `ticks` ticks of its sound.
std::vector<float> soundOfField(int count, int moving, double speed, int ticks) {
    releaseRaceRecords();
    race = new RaceState();
    race->runnerCount = count;
    race->startDistance = 1000;
    race->gateOpen = race->running = race->gaitRunning = race->strideRunning = 1;
    runners = new Runner[maxRunners]();
    for (int i = 0; i < count; ++i) {
        runners[i].distance = 1000;
        runners[i].lane = 15 * i;
        runners[i].baseSpeed = 150;
        runners[i].speed = i < moving ? speed : 0.0;
    }
    std::vector<float> sound;
    startSound();
    for (int t = 0; t <= ticks; ++t) {
        soundForTick(sound);
    }
    releaseRaceRecords();
    return leftOf(sound, 10, ticks + 1);
}

// The stride's period in seconds: the strongest repeat, 0.3 to 0.9 s, of the
// low band's envelope.
double stridePeriod(const std::vector<float>& samples) {
    const int step = soundRate / 1000;
    std::vector<double> envelope;
    const double share = 1.0 - std::exp(-2.0 * M_PI * 150.0 / soundRate);
    double a = 0, b = 0, sum = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        a += share * (samples[i] - a);
        b += share * (a - b);
        sum += std::fabs(b);
        if ((i + 1) % step == 0) {
            envelope.push_back(sum);
            sum = 0;
        }
    }
    double mean = 0;
    for (double e : envelope) {
        mean += e / static_cast<double>(envelope.size());
    }
    int best = 0;
    double bestScore = -1e300;
    for (int lag = 300; lag <= 900; ++lag) {
        double score = 0;
        for (size_t i = 0; i + lag < envelope.size(); ++i) {
            score += (envelope[i] - mean) * (envelope[i + lag] - mean);
        }
        score /= static_cast<double>(envelope.size() - lag);
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best / 1000.0;
}

TEST(Sound, HoovesFollowTheFieldOnTheMove) {
    struct Case {
        int count;
        int moving;
        double speed;
        double levelAbove; // dB above the field standing still, at least
    };
    const double still = lowBand(soundOfField(18, 0, 0.0, 120));
    const Case cases[] = {{18, 18, 180.0, 30}, {18, 18, 60.0, 25}, {18, 3, 60.0, 15}};
    double last = 1e300;
    for (const Case& c : cases) {
        const double level = lowBand(soundOfField(c.count, c.moving, c.speed, 120));
        EXPECT_GT(level, still + c.levelAbove) << c.moving << " at " << c.speed;
        EXPECT_LT(level, last) << "fewer or slower runners, quieter hooves";
        last = level;
    }
    // One gallop's stride: shorter at a gallop than at a canter.
    const double fast = stridePeriod(soundOfField(6, 6, 180.0, 200));
    const double slow = stridePeriod(soundOfField(6, 6, 30.0, 200));
    EXPECT_NEAR(fast, 1.0 / 2.17, 0.03);
    EXPECT_NEAR(slow, 1.0 / 1.53, 0.04);
}

TEST(Sound, SilentWithoutARace) {
    releaseRaceRecords();
    std::vector<float> sound;
    startSound();
    soundForTick(sound);
    soundForTick(sound);
    ASSERT_EQ(sound.size(), 2u * 2 * soundFramesPerTick);
    float peak = 0;
    for (float x : sound) {
        peak = std::max(peak, std::fabs(x));
    }
    EXPECT_LT(peak, 0.2f) << "at most the crowd";
}

} // namespace
