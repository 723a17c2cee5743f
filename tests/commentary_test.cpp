// The race called as it runs: whole races of several fields, each call
// checked against the race records of its tick.

#include "support.h"

#include "race/commentary.h"
#include "race/records.h"
#include "race/setup.h"
#include "race/update.h"
#include "sheets/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The length the commentary measures in is the horse sprite's drawn width.
static_assert(kHorseWidth == 140);

struct Rival {
    std::string name; // column 0 as the file holds it
    int32_t speedGrade;
    int32_t speedAdjust;
};

struct Field {
    const char* label;
    std::vector<Rival> rivals; // empty: the shipped deta/
    // The runners' names as the calls must show them, by gate; empty: the
    // names as the file holds them.
    std::vector<std::string> shown;
    const char* resultHas; // text the result call must hold
};

std::string rivalRow(const Rival& rival, int32_t i) {
    return rival.name + ",colt 4,Sire,Trainer," + std::to_string(i % 6) + "," + std::to_string(i) +
           ",55," + std::to_string(rival.speedGrade) + ",Jockey,3.0,1-2-3," +
           std::to_string(rival.speedAdjust) + ",;\r\n";
}

std::vector<Rival> evenField(int count, int32_t grade, int32_t adjust) {
    std::vector<Rival> field;
    for (int i = 0; i < count; ++i) {
        field.push_back({"Runner " + std::to_string(i + 1), grade, adjust});
    }
    return field;
}

std::vector<Rival> deadHeatField() {
    std::vector<Rival> field = evenField(18, 6, 0);
    field[3] = {"Twin Star", 7, 2};
    field[8] = {"Twin Moon", 7, 2};
    return field;
}

std::vector<Rival> editedField() {
    // As the race maker saves a field: eight runners, names typed in.
    return {{"Ünïcödé Flyer", 6, 4},   {"東京の星", 7, -3},
            {"Ночной Экспресс", 6, 9}, {"نجمة الصحراء", 5, 12},
            {"Ὠκύπους", 6, -1},        {"Plain Jane", 5, 5},
            {"Ça Va Vite", 6, 2},      {"Κεραυνός και Αστραπή", 7, -8}};
}

std::vector<Rival> markupField() {
    std::vector<Rival> field = evenField(6, 5, 0);
    field[0] = {"<b>Bold & Co</b>", 7, 0};
    field[1] = {"Arrow --> Home", 6, 8};
    field[2] = {"Say \"Q\" 'S' 🐎🏇", 6, 4};
    field[3] = {"Line\nBreak", 6, 0};
    field[4] = {std::string(60, 'W') + " " + std::string(50, 'x'), 5, 20};
    return field;
}

std::vector<Rival> controlField() {
    // Control characters in names, C1 ones (U+0085 and U+009B, as a file
    // converted from another code page may hold them) and DEL among them.
    return {{"Next\xc2\x85Line", 7, 0}, {"\xc2\x9b[31mRed\x7f", 6, 0}};
}

const Field fields[] = {
    {"shipped", {}, {}, "Result: 1st Thunder Orchard, 2nd Sunday Parade"},
    {"deadHeatAtTheTop",
     deadHeatField(),
     {},
     "a dead heat for 1st between Twin Star and Twin Moon"},
    {"aRunnerAlone", {{"Lone Ranger", 6, 0}}, {}, "Result: 1st Lone Ranger."},
    {"neverMove",
     evenField(5, 0, 0),
     {},
     "a dead heat for 1st between Runner 1, Runner 2 and Runner 3"},
    {"raceMaker", editedField(), {}, "Result: 1st "},
    {"markupAndEmoji",
     markupField(),
     {"<b>Bold & Co</b>", "Arrow --> Home", "Say \"Q\" 'S' 🐎🏇", "Line Break",
      std::string(60, 'W') + " " + std::string(50, 'x'), "Runner 6"},
     "Result: 1st <b>Bold & Co</b>"},
    {"controlCharacters",
     controlField(),
     {"Next Line", "[31mRed"},
     "Result: 1st Next Line, 2nd [31mRed"},
};

// Whether `text` (UTF-8) holds a C0 or C1 control character or DEL.
bool hasControlCharacter(const std::string& text) {
    for (size_t p = 0; p < text.size(); ++p) {
        const auto byte = static_cast<unsigned char>(text[p]);
        const bool c1 = byte == 0xc2u && p + 1 < text.size() &&
                        static_cast<unsigned char>(text[p + 1]) <= 0x9fu;
        if (byte < 0x20u || byte == 0x7fu || c1) {
            return true;
        }
    }
    return false;
}

size_t characters(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0u) != 0x80u;
    }));
}

class Commentary : public ::testing::TestWithParam<Field> {};

// Writes the field's data files into `dir`: the shipped ones, or the test
// course with its rivals.
void writeField(ScratchDir& dir, const Field& field) {
    if (field.rivals.empty()) {
        for (const char* file : {"deta/courseDeta.txt", "deta/rival.txt"}) {
            std::ifstream in(std::string(GALLOP_SOURCE_DIR) + "/" + file, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            dir.write(file, bytes.str());
        }
        return;
    }
    dir.write("deta/courseDeta.txt", courseFile(courseLine("Test Park", 0, 0, 3, 1000)));
    std::string rivals;
    for (size_t i = 0; i < field.rivals.size(); ++i) {
        rivals += rivalRow(field.rivals[i], static_cast<int32_t>(i));
    }
    dir.write("deta/rival.txt", rivals);
}

TEST_P(Commentary, CallsTheRaceFromItsRecords) {
    const Field& field = GetParam();
    ScratchDir dir;
    writeField(dir, field);
    std::vector<std::string> names = field.shown;
    if (names.empty()) {
        for (const Rival& rival : field.rivals) {
            names.push_back(rival.name);
        }
    }
    tick = 0;
    runStep = 0;
    ASSERT_TRUE(setupRace());
    const int32_t count = activeRunnerCount();
    if (names.empty()) {
        std::ifstream in("deta/rival.txt", std::ios::binary);
        std::string line;
        while (static_cast<int32_t>(names.size()) < count && std::getline(in, line)) {
            names.push_back(line.substr(0, line.find(',')));
        }
    }
    startCommentary();

    std::vector<Call> calls;
    std::vector<int32_t> lanes(static_cast<size_t>(count));
    int32_t settledTick = 0;
    std::vector<int32_t> finalOrder;
    for (int32_t t = 1; t <= 700; ++t) {
        const size_t before = calls.size();
        std::vector<int32_t> previousLanes = lanes;
        updateRace();
        bool still = t > 101;
        for (int32_t i = 0; i < count; ++i) {
            still = still && runners[i].speed == 0.0 && runners[i].lane == previousLanes[size_t(i)];
            lanes[size_t(i)] = runners[i].lane;
        }
        if (still && settledTick == 0) {
            settledTick = t;
        }
        commentOnTick(calls);
        ASSERT_LE(calls.size(), before + 1);
        if (calls.size() > before && calls.back().text.rfind("Result: ", 0) == 0) {
            // The first three at the result's tick, in order, gate order among equals.
            finalOrder.resize(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i) {
                finalOrder[size_t(i)] = i;
            }
            std::stable_sort(finalOrder.begin(), finalOrder.end(), [](int32_t a, int32_t b) {
                return runners[a].distance < runners[b].distance;
            });
        }
    }

    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].tick, 1);
    EXPECT_EQ(calls[1].tick, 101); // the gate opens after tick 101's update
    EXPECT_EQ(calls[1].text, "And they're off!");
    int results = 0;
    for (size_t k = 0; k < calls.size(); ++k) {
        const Call& call = calls[k];
        SCOPED_TRACE(call.text);
        EXPECT_LE(characters(call.text), 100u);
        EXPECT_GE(call.ticks, 1);
        EXPECT_EQ(call.text.find('\n'), std::string::npos);
        EXPECT_FALSE(hasControlCharacter(call.text));
        if (k + 1 < calls.size()) {
            EXPECT_GE((calls[k + 1].tick - call.tick) * 30, 2000);
            EXPECT_LE(call.tick + call.ticks, calls[k + 1].tick);
        }
        results += call.text.rfind("Result: ", 0) == 0 ? 1 : 0;
        // The result is marked as such, and only the result.
        EXPECT_EQ(call.result, call.text.rfind("Result: ", 0) == 0);
    }
    EXPECT_EQ(results, 1);
    const Call& result = calls.back();
    ASSERT_EQ(result.text.rfind("Result: ", 0), 0u);
    EXPECT_NE(result.text.find(field.resultHas), std::string::npos) << result.text;
    if (settledTick != 0) {
        EXPECT_GE(result.tick, settledTick);
        EXPECT_LT(result.tick, settledTick + 67 * 2);
    }
    EXPECT_LE(result.tick + result.ticks, 701);
    // The first three by name (or, where names would not fit, by gate), in order.
    size_t from = 0;
    for (size_t k = 0; k < finalOrder.size() && k < 3; ++k) {
        const int32_t gate = finalOrder[k];
        size_t at = result.text.find(names[size_t(gate)], from);
        if (at == std::string::npos) {
            at = result.text.find("No. " + std::to_string(gate + 1), from);
        }
        ASSERT_NE(at, std::string::npos) << "runner " << gate + 1 << " in " << result.text;
        from = at + 1;
    }

    // WebVTT: one cue a call, the text escaped, nothing that ends a cue early.
    const std::string vtt = callsAsWebVtt(calls);
    EXPECT_EQ(vtt.rfind("WEBVTT\n\n", 0), 0u);
    std::istringstream lines(vtt);
    std::string line;
    size_t timings = 0;
    while (std::getline(lines, line)) {
        const size_t arrow = line.find("-->");
        if (arrow != std::string::npos) {
            EXPECT_EQ(arrow, 13u) << line;
            ++timings;
        } else {
            EXPECT_EQ(line.find('<'), std::string::npos) << line;
            EXPECT_EQ(line.find('>'), std::string::npos) << line;
        }
    }
    EXPECT_EQ(timings, calls.size());
    releaseRaceRecords();
}

INSTANTIATE_TEST_SUITE_P(Fields, Commentary, ::testing::ValuesIn(fields),
                         [](const ::testing::TestParamInfo<Field>& info) {
                             return std::string(info.param.label);
                         });

// The shipped field as written on Linux, with bare LF line ends: the race
// reads its numbers as from the CR LF file, and the names come out whole.
TEST(CommentaryLineEnds, AFieldWrittenWithLfCallsTheSameRaceByTheWholeNames) {
    struct Run {
        std::vector<std::string> calls;
        std::vector<int32_t> distances;
    };
    auto runWith = [](bool lf) {
        ScratchDir dir;
        for (const char* file : {"deta/courseDeta.txt", "deta/rival.txt"}) {
            std::ifstream in(std::string(GALLOP_SOURCE_DIR) + "/" + file, std::ios::binary);
            std::stringstream read;
            read << in.rdbuf();
            std::string bytes = read.str();
            if (lf) {
                bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
            }
            dir.write(file, bytes);
        }
        tick = 0;
        runStep = 0;
        Run run;
        EXPECT_TRUE(setupRace());
        startCommentary();
        std::vector<Call> calls;
        for (int32_t t = 1; t <= 700; ++t) {
            updateRace();
            commentOnTick(calls);
        }
        for (const Call& call : calls) {
            run.calls.push_back(std::to_string(call.tick) + " " + call.text);
        }
        for (int32_t i = 0; i < activeRunnerCount(); ++i) {
            run.distances.push_back(runners[i].distance);
        }
        releaseRaceRecords();
        return run;
    };
    const Run crlf = runWith(false);
    const Run lf = runWith(true);
    EXPECT_EQ(lf.distances, crlf.distances);
    EXPECT_EQ(lf.calls, crlf.calls);
    ASSERT_FALSE(lf.calls.empty());
    EXPECT_NE(lf.calls.back().find("1st Thunder Orchard, 2nd Sunday Parade"), std::string::npos)
        << lf.calls.back();
}

// The calls of a whole race of `field`, in `language`.
std::vector<Call> callsIn(const Field& field, Language language) {
    ScratchDir dir;
    writeField(dir, field);
    tick = 0;
    runStep = 0;
    std::vector<Call> calls;
    if (!setupRace()) {
        ADD_FAILURE() << field.label << ": the race does not set up";
        return calls;
    }
    startCommentary(language);
    for (int32_t t = 1; t <= 700; ++t) {
        updateRace();
        commentOnTick(calls);
    }
    releaseRaceRecords();
    return calls;
}

// Whether `text` is valid UTF-8 throughout.
bool validUtf8(const std::string& text) {
    size_t p = 0;
    while (p < text.size()) {
        const auto lead = static_cast<unsigned char>(text[p]);
        const size_t length = lead < 0x80u                     ? 1
                              : lead >= 0xc2u && lead <= 0xdfu ? 2
                              : lead >= 0xe0u && lead <= 0xefu ? 3
                              : lead >= 0xf0u && lead <= 0xf4u ? 4
                                                               : 0;
        if (length == 0 || p + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[p + k]) & 0xc0u) != 0x80u) {
                return false;
            }
        }
        p += length;
    }
    return true;
}

const struct {
    Language language;
    const char* code;
    size_t limit; // characters a call may have at the most
} spoken[] = {
    {Language::english, "en", 100}, {Language::japanese, "ja", 50}, {Language::french, "fr", 100}};

// Every language calls the same events at the same ticks, each call within
// its language's length, as valid UTF-8 with no control character; only the
// last call is the result.
TEST_P(Commentary, EveryLanguageCallsTheSameTicksWithinItsLength) {
    const Field& field = GetParam();
    const std::vector<Call> english = callsIn(field, Language::english);
    for (const auto& language : spoken) {
        SCOPED_TRACE(language.code);
        const std::vector<Call> calls = callsIn(field, language.language);
        ASSERT_EQ(calls.size(), english.size());
        for (size_t k = 0; k < calls.size(); ++k) {
            SCOPED_TRACE(calls[k].text);
            EXPECT_EQ(calls[k].tick, english[k].tick);
            EXPECT_EQ(calls[k].ticks, english[k].ticks);
            EXPECT_EQ(calls[k].result, k + 1 == calls.size());
            EXPECT_LE(characters(calls[k].text), language.limit);
            EXPECT_TRUE(validUtf8(calls[k].text));
            EXPECT_FALSE(hasControlCharacter(calls[k].text));
            // Each call carries itself in every language, as each language
            // words it: a page may switch languages in mid-race.
            EXPECT_EQ(english[k].texts[static_cast<size_t>(language.language)], calls[k].text);
            EXPECT_EQ(calls[k].texts, english[k].texts);
        }
    }
}

// The calls of the shipped race and of the edge races in each language,
// against the golden files in tests/commentary/, which a racing fan of each
// language has read. GALLOP_UPDATE_GOLDEN=1 writes them anew.
TEST(CommentaryGolden, TheCallsInEachLanguageAreTheGoldenOnes) {
    const char* const labels[] = {"shipped", "aRunnerAlone", "deadHeatAtTheTop", "neverMove"};
    for (const auto& language : spoken) {
        std::string text;
        for (const char* label : labels) {
            const Field* field =
                std::find_if(std::begin(fields), std::end(fields),
                             [&](const Field& f) { return std::string_view(f.label) == label; });
            text += std::string("# ") + label + "\n";
            for (const Call& call : callsIn(*field, language.language)) {
                text += std::to_string(call.tick) + " " + call.text + "\n";
            }
        }
        const std::string path =
            std::string(GALLOP_SOURCE_DIR) + "/tests/commentary/calls-" + language.code + ".txt";
        if (std::getenv("GALLOP_UPDATE_GOLDEN") != nullptr) {
            std::ofstream(path, std::ios::binary) << text;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(text, golden.str()) << path;
    }
}

TEST(CommentaryLanguage, NamesAndLocalesChooseTheLanguage) {
    Language language = Language::french;
    EXPECT_TRUE(languageNamed("ja", language));
    EXPECT_EQ(language, Language::japanese);
    for (const char* wrong : {"", "JA", "jp", "en_GB", "de"}) {
        EXPECT_FALSE(languageNamed(wrong, language)) << wrong;
    }
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        Language expected;
    } locales[] = {
        {nullptr, nullptr, nullptr, Language::english},
        {nullptr, nullptr, "ja_JP.UTF-8", Language::japanese},
        {"", "", "fr_CA.UTF-8", Language::french},
        {nullptr, "fr_FR@euro", "ja_JP.UTF-8", Language::french},
        {"C.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::english},
        {"ja", nullptr, nullptr, Language::japanese},
        {nullptr, nullptr, "de_DE.UTF-8", Language::english},
        {nullptr, nullptr, "jav_ID", Language::english},
    };
    for (const auto& locale : locales) {
        EXPECT_EQ(languageOfLocale(locale.all, locale.messages, locale.lang), locale.expected)
            << (locale.all ? locale.all : "-") << " " << (locale.messages ? locale.messages : "-")
            << " " << (locale.lang ? locale.lang : "-");
    }
    EXPECT_STREQ(languageTag(Language::english), "eng");
    EXPECT_STREQ(languageTag(Language::japanese), "jpn");
    EXPECT_STREQ(languageTag(Language::french), "fre");
}

TEST(CommentaryWebVtt, EscapesMarkupAndTimesCuesFromTheirPictures) {
    const std::vector<Call> calls = {{1, 100, "They're at the gate: 2 runners.", false, {}},
                                     {2001, 67, "A & B <i>level</i> --> home", false, {}},
                                     {120000, 5, "🐎 last", true, {}}};
    EXPECT_EQ(callsAsWebVtt(calls), "WEBVTT\n"
                                    "\n00:00:00.000 --> 00:00:03.000\n"
                                    "They're at the gate: 2 runners.\n"
                                    "\n00:01:00.000 --> 00:01:02.010\n"
                                    "A &amp; B &lt;i&gt;level&lt;/i&gt; --&gt; home\n"
                                    "\n00:59:59.970 --> 01:00:00.120\n"
                                    "🐎 last\n");
    EXPECT_EQ(callTime(101), "0:03.000");
}

} // namespace
