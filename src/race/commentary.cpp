// The race called as it runs. The commentary only reads the race records
// (and, once, the runners' names from the rival table); it never changes the
// race, so a build that speaks runs the same race as one that does not.
//
// Margins are told in lengths. A length is the length of a runner as drawn:
// the horse sprite is 140 pixels wide (kHorseWidth, the horse cell of the
// horse sheet), and the view draws one course unit of distance as one pixel
// (a runner's screen x moves one pixel per unit it is behind the camera).
// So one length is 140 course units.
#include "race/commentary.h"

#include "data/rivals.h"
#include "race/records.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

constexpr int32_t unitsPerLength = 140;
// Calls start at least 2 s apart: 67 ticks of 30 ms.
constexpr int32_t tickMs = 30;
constexpr int32_t spacingTicks = 67;
// A call stays up until the next one, or for 3 s at most.
constexpr int32_t holdTicks = 100;
// The program asks to close after tick 700; the result must come by then, so
// from this tick on nothing but the result is called.
constexpr int32_t lastTick = 700;
constexpr int32_t resultDueTick = lastTick - spacingTicks + 1;
// The gate opens after this tick's update.
constexpr int32_t gateTick = 101;

// Every word the commentary says, a table a language, each in its own
// racing's words. {0}, {1}... stand for the arguments, in whatever order
// the language puts them.
enum Phrase {
    atGate,
    atGateOne,
    atGateNone,
    theOff,
    brokeBest,
    brokeLevel,
    fieldLevel,
    leadsThree,
    leadsTwo,
    leadsThreeShort,
    leadsTwoShort,
    levelInFrontThree,
    levelInFrontThreeShort,
    levelInFrontTwo,
    drawingClear,
    drawingClearShort,
    closingOn,
    closingOnShort,
    tiringInFront,
    leadersTiring,
    pullingUp,
    pullingUpAlone,
    resultOf,
    noResult,
    placeFirst,
    placeSecond,
    placeThird,
    placedWithMargin,
    deadHeatFor,
    listTwo,
    listThree,
    listJoin,
    gateNumber,
    marginNose,
    marginShortHead,
    marginHead,
    marginNeck,
    marginQuarter,
    marginHalf,
    marginThreeQuarters,
    marginOneLength,
    marginLengths,
    marginLengthsAndFraction,
    marginDistance,
    fractionQuarter,
    fractionHalf,
    fractionThreeQuarters,
    phraseCount
};

const char* const englishPhrases[phraseCount] = {
    "They're at the gate: {0} runners.",
    "{0} stands alone at the gate.",
    "The gate stands empty.",
    "And they're off!",
    "{0} broke best.",
    "{0} and {1} broke level.",
    "The field is level.",
    "{0} leads by {1} from {2}, {3} back to {4}.",
    "{0} leads by {1} from {2}.",
    "{0} leads from {2} and {4}.",
    "{0} leads from {2}.",
    "{0} and {1} are level in front, {2} back to {3}.",
    "{0} and {1} are level in front, then {3}.",
    "{0} and {1} are level in front.",
    "{0} is drawing clear, {1} up.",
    "{0} is drawing clear.",
    "{0} is closing on {1}, {2} down.",
    "{0} is closing on {1}.",
    "{0} is tiring in front.",
    "The leaders are tiring.",
    "They're pulling up, {0} still in front.",
    "{0} is pulling up.",
    "Result: {0}.",
    "No result: nobody ran.",
    "1st {0}",
    "2nd {0}",
    "3rd {0}",
    "{0} ({1})",
    "a dead heat for {0} between {1}",
    "{0} and {1}",
    "{0}, {1} and {2}",
    ", ",
    "No. {0}",
    "a nose",
    "a short head",
    "a head",
    "a neck",
    "a quarter of a length",
    "half a length",
    "three parts of a length",
    "a length",
    "{0} lengths",
    "{0} {1} lengths",
    "a distance",
    "1/4",
    "1/2",
    "3/4",
};

// Margins as Japanese racing gives them: ハナ, アタマ, クビ, then lengths
// (馬身) in quarters and halves, and 大差 far behind; places as 1着.
const char* const japanesePhrases[phraseCount] = {
    "{0}頭がゲートに揃いました。",
    "ゲートには{0}の1頭だけ。",
    "ゲートは空です。",
    "スタートしました！",
    "{0}が好スタート。",
    "{0}と{1}が揃って好スタート。",
    "各馬揃ったスタート。",
    "先頭は{0}、{1}差で{2}、{3}差で{4}。",
    "先頭は{0}、{1}差で{2}。",
    "先頭は{0}、続いて{2}、{4}。",
    "先頭は{0}、続いて{2}。",
    "{0}と{1}が並んで先頭、{2}差で{3}。",
    "{0}と{1}が並んで先頭、続いて{3}。",
    "{0}と{1}が並んで先頭。",
    "{0}が抜け出した、リードは{1}。",
    "{0}が抜け出した。",
    "{0}が{1}に迫る、差は{2}。",
    "{0}が{1}に迫る。",
    "先頭の{0}、脚色が鈍った。",
    "先頭集団、脚色が鈍った。",
    "各馬スピードを緩めます、先頭は{0}。",
    "{0}、スピードを緩めます。",
    "結果：{0}。",
    "結果なし：走った馬がいません。",
    "1着{0}",
    "2着{0}",
    "3着{0}",
    "{0}（{1}）",
    "{0}同着（{1}）",
    "{0}と{1}",
    "{0}、{1}、{2}",
    "、",
    "{0}番",
    "ハナ",
    "ハナ",
    "アタマ",
    "クビ",
    "クビ",
    "1/2馬身",
    "3/4馬身",
    "1馬身",
    "{0}馬身",
    "{0} {1}馬身",
    "大差",
    "1/4",
    "1/2",
    "3/4",
};

// Margins as French racing gives them: nez, courte tête, tête, courte
// encolure, encolure, then lengths; places as 1er, 2e. A no-break space
// stands before ':' and '!'.
const char* const frenchPhrases[phraseCount] = {
    "Ils sont dans les stalles\u00a0: {0} partants.",
    "{0} est seul dans les stalles.",
    "Les stalles sont vides.",
    "Et c'est parti\u00a0!",
    "{0} s'élance le mieux.",
    "{0} et {1} s'élancent ensemble.",
    "Le peloton part groupé.",
    "{0} en tête avec {1} d'avance sur {2}, puis {4} à {3}.",
    "{0} en tête avec {1} d'avance sur {2}.",
    "{0} en tête devant {2} et {4}.",
    "{0} en tête devant {2}.",
    "{0} et {1} à égalité en tête, puis {3} à {2}.",
    "{0} et {1} à égalité en tête, puis {3}.",
    "{0} et {1} à égalité en tête.",
    "{0} se détache, avec {1} d'avance.",
    "{0} se détache.",
    "{0} revient sur {1}, à {2}.",
    "{0} revient sur {1}.",
    "{0} faiblit en tête.",
    "Les animateurs faiblissent.",
    "Ils ralentissent, {0} toujours en tête.",
    "{0} ralentit.",
    "Arrivée\u00a0: {0}.",
    "Pas d'arrivée\u00a0: personne n'a couru.",
    "1er {0}",
    "2e {0}",
    "3e {0}",
    "{0} ({1})",
    "dead-heat au {0} rang entre {1}",
    "{0} et {1}",
    "{0}, {1} et {2}",
    ", ",
    "n° {0}",
    "un nez",
    "une courte tête",
    "une tête",
    "une courte encolure",
    "une encolure",
    "une demi-longueur",
    "trois quarts de longueur",
    "une longueur",
    "{0} longueurs",
    "{0} longueurs {1}",
    "plus de 30 longueurs",
    "1/4",
    "1/2",
    "3/4",
};

struct LanguageTable {
    const char* const* phrases;
    size_t maxCharacters; // a call's length at the most, in characters
};

// In the order of Language. Japanese characters are about twice as wide.
const LanguageTable languages[] = {
    {englishPhrases, 100},
    {japanesePhrases, 50},
    {frenchPhrases, 100},
};

Language spoken = Language::english;

const LanguageTable& table() {
    return languages[static_cast<size_t>(spoken)];
}

const char* phrase(Phrase which) {
    return table().phrases[which];
}

// A phrase with its {n} filled in.
std::string say(Phrase which, std::initializer_list<std::string_view> arguments = {}) {
    const std::string_view pattern = phrase(which);
    std::string text;
    for (size_t p = 0; p < pattern.size(); ++p) {
        if (pattern[p] == '{' && p + 2 < pattern.size() && pattern[p + 2] == '}' &&
            pattern[p + 1] >= '0' && pattern[p + 1] <= '9') {
            const size_t n = static_cast<size_t>(pattern[p + 1] - '0');
            if (n < arguments.size()) {
                text += arguments.begin()[n];
            }
            p += 2;
        } else {
            text += pattern[p];
        }
    }
    return text;
}

size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xc0u) != 0x80u ? 1 : 0;
    }
    return count;
}

// A name as the data give it, made fit for one line of text: bytes that are
// not UTF-8 become U+FFFD, control characters (C0, DEL and C1, line breaks
// such as U+0085 among them) become spaces, and spaces at either end go.
std::string cleanName(std::string_view raw) {
    std::string text;
    size_t p = 0;
    while (p < raw.size()) {
        const auto lead = static_cast<unsigned char>(raw[p]);
        size_t length = 0;
        uint32_t least = 0;
        if (lead < 0x80u) {
            text += lead < 0x20u || lead == 0x7fu ? ' ' : static_cast<char>(lead);
            ++p;
            continue;
        }
        if (lead >= 0xc2u && lead <= 0xdfu) {
            length = 2;
            least = 0x80;
        } else if (lead >= 0xe0u && lead <= 0xefu) {
            length = 3;
            least = 0x800;
        } else if (lead >= 0xf0u && lead <= 0xf4u) {
            length = 4;
            least = 0x10000;
        }
        uint32_t code = length == 2 ? lead & 0x1fu : length == 3 ? lead & 0x0fu : lead & 0x07u;
        bool valid = length != 0 && p + length <= raw.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(raw[p + k]);
            valid = (next & 0xc0u) == 0x80u;
            code = (code << 6) | (next & 0x3fu);
        }
        valid = valid && code >= least && code <= 0x10ffffu && (code < 0xd800u || code > 0xdfffu);
        if (valid && code <= 0x9fu) {
            text += ' '; // a C1 control character
            p += length;
        } else if (valid) {
            text.append(raw.substr(p, length));
            p += length;
        } else {
            text += "\xef\xbf\xbd";
            ++p;
        }
    }
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A gap of `units` course units, in the words of the course.
std::string margin(int32_t units) {
    // Under three tenths of a length: a nose, a short head, a head, a neck.
    const int32_t shortGaps[] = {unitsPerLength / 20, unitsPerLength / 10, unitsPerLength / 5,
                                 unitsPerLength * 3 / 10};
    for (int32_t k = 0; k < 4; ++k) {
        if (units < shortGaps[k]) {
            return phrase(static_cast<Phrase>(marginNose + k));
        }
    }
    if (units >= 30 * unitsPerLength) {
        return phrase(marginDistance);
    }
    // Quarters of a length, to the nearest (one at least here); whole
    // lengths beyond ten.
    int32_t quarters = (units * 4 + unitsPerLength / 2) / unitsPerLength;
    if (quarters > 40) {
        quarters = (quarters + 2) / 4 * 4;
    }
    if (quarters <= 4) {
        return phrase(static_cast<Phrase>(marginQuarter + quarters - 1));
    }
    const std::string number = std::to_string(quarters / 4);
    if (quarters % 4 == 0) {
        return say(marginLengths, {number});
    }
    return say(marginLengthsAndFraction,
               {number, phrase(static_cast<Phrase>(fractionQuarter + quarters % 4 - 1))});
}

struct Commentary {
    bool started = false;
    std::vector<std::string> names; // cleaned; "" where the data give none
    int32_t lastCallTick = 0;
    bool anyCall = false;
    bool gateCalled = false;
    bool offCalled = false;
    bool breakCalled = false;
    bool orderCalled = false;
    bool clearCalled = false;
    bool tiringCalled = false;
    bool closingCalled = false;
    bool pullingUpCalled = false;
    bool resultCalled = false;
    int32_t widestGap = 0;          // the widest gap between first and second so far
    int32_t orderGap = 0;           // the gap between first and second at the order call
    int32_t lanes[maxRunners] = {}; // every runner's lane after the tick before
    bool lanesKept = false;         // lanes holds the tick before's
    bool settled = false;           // every runner stands and no lane changes
};

Commentary commentary;

// How a call names the runners and whether it gives margins: each call is
// tried with full names and margins first, then shorter, until it fits.
struct Wording {
    bool gateNumbers;
    bool margins;
};

std::string nameOf(int32_t index, const Wording& wording) {
    const size_t i = static_cast<size_t>(index);
    if (!wording.gateNumbers && i < commentary.names.size() && !commentary.names[i].empty()) {
        return commentary.names[i];
    }
    return say(gateNumber, {std::to_string(index + 1)});
}

// The runners from first to last: smaller distance first, gate order among
// equals.
std::vector<int32_t> runningOrder(int32_t count) {
    std::vector<int32_t> order(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        order[static_cast<size_t>(i)] = i;
    }
    // An insertion sort, stable: at most 18 runners.
    for (size_t k = 1; k < order.size(); ++k) {
        for (size_t j = k; j > 0 && runners[order[j]].distance < runners[order[j - 1]].distance;
             --j) {
            std::swap(order[j], order[j - 1]);
        }
    }
    return order;
}

int32_t gapBetween(int32_t ahead, int32_t behind) {
    const int64_t gap = static_cast<int64_t>(runners[behind].distance) - runners[ahead].distance;
    return static_cast<int32_t>(std::clamp<int64_t>(gap, 0, INT32_MAX));
}

// The result: the first three (fewer in a smaller field) in order, each
// with its margin to the one before, and dead heats where runners are level.
std::string resultText(const std::vector<int32_t>& order, const Wording& wording) {
    if (order.empty()) {
        return say(noResult);
    }
    const size_t named = std::min<size_t>(order.size(), 3);
    const Phrase places[] = {placeFirst, placeSecond, placeThird};
    std::string parts;
    size_t k = 0;
    while (k < named) {
        size_t end = k + 1;
        while (end < named && gapBetween(order[end - 1], order[end]) == 0) {
            ++end;
        }
        std::string part;
        if (end - k == 1) {
            part = say(places[k], {nameOf(order[k], wording)});
        } else {
            const std::string first = nameOf(order[k], wording);
            const std::string second = nameOf(order[k + 1], wording);
            const std::string listed =
                end - k == 2 ? say(listTwo, {first, second})
                             : say(listThree, {first, second, nameOf(order[k + 2], wording)});
            std::string place = say(places[k], {""});
            place.erase(place.find_last_not_of(' ') + 1);
            part = say(deadHeatFor, {place, listed});
        }
        if (k > 0 && wording.margins) {
            part = say(placedWithMargin, {part, margin(gapBetween(order[k - 1], order[k]))});
        }
        parts += (k > 0 ? say(listJoin) : std::string()) + part;
        k = end;
    }
    return say(resultOf, {parts});
}

bool fieldIsLevel(const std::vector<int32_t>& order) {
    return order.size() < 2 || gapBetween(order.front(), order.back()) == 0;
}

// What a call says, before it is worded: a phrase with margins and one
// without (the same phrase where there is no margin to drop), and what fills
// its places.
struct Argument {
    enum Kind { none, runner, gap, number } kind = none;
    int32_t value = 0;
};

struct Plan {
    Phrase withMargins = phraseCount; // phraseCount: no call
    Phrase withoutMargins = phraseCount;
    Argument arguments[5] = {};
    bool result = false; // the result, worded by resultText
};

Plan plan(Phrase withMargins, Phrase withoutMargins, std::initializer_list<Argument> arguments) {
    Plan made;
    made.withMargins = withMargins;
    made.withoutMargins = withoutMargins;
    std::copy(arguments.begin(), arguments.end(), made.arguments);
    return made;
}

Plan plan(Phrase phrase, std::initializer_list<Argument> arguments = {}) {
    return plan(phrase, phrase, arguments);
}

Argument runnerAt(int32_t index) {
    return {Argument::runner, index};
}
Argument gapOf(int32_t units) {
    return {Argument::gap, units};
}

std::string worded(const Plan& made, const std::vector<int32_t>& order, const Wording& wording) {
    if (made.result) {
        return resultText(order, wording);
    }
    std::string texts[5];
    for (size_t k = 0; k < 5; ++k) {
        const Argument& argument = made.arguments[k];
        if (argument.kind == Argument::runner) {
            texts[k] = nameOf(argument.value, wording);
        } else if (argument.kind == Argument::gap) {
            texts[k] = margin(argument.value);
        } else if (argument.kind == Argument::number) {
            texts[k] = std::to_string(argument.value);
        }
    }
    return say(wording.margins ? made.withMargins : made.withoutMargins,
               {texts[0], texts[1], texts[2], texts[3], texts[4]});
}

// The call in the first wording that fits: full names with margins, then
// without margins, then gate numbers for names, which always fit.
std::string fitted(const Plan& made, const std::vector<int32_t>& order) {
    const Wording wordings[] = {{false, true}, {false, false}, {true, true}};
    for (const Wording& wording : wordings) {
        std::string text = worded(made, order, wording);
        if (characterCount(text) <= table().maxCharacters) {
            return text;
        }
    }
    return worded(made, order, {true, false});
}

// The order in front: the leader and the next two, with margins.
Plan orderPlan(const std::vector<int32_t>& order) {
    const Argument first = runnerAt(order[0]);
    const Argument second = runnerAt(order[1]);
    const int32_t gap = gapBetween(order[0], order[1]);
    if (order.size() == 2) {
        return gap == 0 ? plan(levelInFrontTwo, {first, second})
                        : plan(leadsTwo, leadsTwoShort, {first, gapOf(gap), second});
    }
    const Argument third = runnerAt(order[2]);
    const Argument behind = gapOf(gapBetween(order[1], order[2]));
    return gap == 0
               ? plan(levelInFrontThree, levelInFrontThreeShort, {first, second, behind, third})
               : plan(leadsThree, leadsThreeShort, {first, gapOf(gap), second, behind, third});
}

// No call this tick.
Plan silence() {
    Plan none;
    return none;
}

// The call this tick calls for.
Plan nextCall(int32_t count, const std::vector<int32_t>& order) {
    Commentary& c = commentary;
    if (!c.gateCalled) {
        c.gateCalled = true;
        if (count < 2) {
            return count == 0 ? plan(atGateNone) : plan(atGateOne, {runnerAt(0)});
        }
        return plan(atGate, {{Argument::number, count}});
    }
    if (!c.offCalled) {
        if (!race->gateOpen) {
            return silence();
        }
        c.offCalled = true;
        return plan(theOff);
    }
    if (c.resultCalled) {
        return silence();
    }
    if (c.settled || tick >= resultDueTick) {
        c.resultCalled = true;
        Plan result;
        result.result = true;
        return result;
    }
    if (count == 0) {
        return silence();
    }
    const int32_t leader = order[0];
    const int32_t second = count > 1 ? order[1] : -1;
    const int32_t gap = second >= 0 ? gapBetween(leader, second) : 0;
    c.widestGap = std::max(c.widestGap, gap);
    if (!c.breakCalled) {
        c.breakCalled = true;
        if (count > 1 && fieldIsLevel(order)) {
            return plan(fieldLevel);
        }
        if (second >= 0 && gap == 0) {
            return plan(brokeLevel, {runnerAt(leader), runnerAt(second)});
        }
        return plan(brokeBest, {runnerAt(leader)});
    }
    if (!c.orderCalled && count > 1) {
        c.orderCalled = true;
        c.widestGap = gap;
        c.orderGap = gap;
        return fieldIsLevel(order) ? plan(fieldLevel) : orderPlan(order);
    }
    const Runner& front = runners[leader];
    // The runners pulling up: the first runner that has run and now stands.
    bool someoneStopped = false;
    for (int32_t i = 0; i < count; ++i) {
        someoneStopped = someoneStopped ||
                         (runners[i].speed == 0.0 && runners[i].distance != race->startDistance);
    }
    if (!c.pullingUpCalled && someoneStopped) {
        c.pullingUpCalled = c.closingCalled = c.tiringCalled = c.clearCalled = true;
        return plan(count == 1 ? pullingUpAlone : pullingUp, {runnerAt(leader)});
    }
    // A chaser closing: once the leader tires, the second gains a quarter of
    // a length on the widest gap.
    if (!c.closingCalled && c.tiringCalled && second >= 0 && gap > 0 &&
        runners[second].speed > front.speed && gap <= c.widestGap - unitsPerLength / 4) {
        c.closingCalled = c.clearCalled = true;
        return plan(closingOn, closingOnShort, {runnerAt(second), runnerAt(leader), gapOf(gap)});
    }
    if (!c.tiringCalled && front.speed > 0.0 && front.speed < front.baseSpeed) {
        c.tiringCalled = true;
        c.widestGap = gap;
        return second >= 0 && gap == 0 ? plan(leadersTiring)
                                       : plan(tiringInFront, {runnerAt(leader)});
    }
    // Drawing clear: half as far again in front as at the order call, and a
    // head at least, still going away.
    if (!c.clearCalled && second >= 0 && gap >= unitsPerLength / 5 &&
        2 * static_cast<int64_t>(gap) >= 3 * static_cast<int64_t>(c.orderGap) &&
        front.speed > runners[second].speed) {
        c.clearCalled = true;
        return plan(drawingClear, drawingClearShort, {runnerAt(leader), gapOf(gap)});
    }
    return silence();
}

// `value` in at least `digits` decimal digits.
std::string padded(int64_t value, size_t digits) {
    std::string text = std::to_string(value);
    if (text.size() < digits) {
        text.insert(0, digits - text.size(), '0');
    }
    return text;
}

// A time from the start: HH:MM:SS.mmm, or M:SS.mmm with the hours counted
// into the minutes.
std::string clockTime(int64_t ms, bool hours) {
    const int64_t minutes = ms / 60000;
    std::string text = hours ? padded(minutes / 60, 2) : std::to_string(minutes);
    if (hours) {
        text += ':';
        text += padded(minutes % 60, 2);
    }
    text += ':';
    text += padded(ms / 1000 % 60, 2);
    text += '.';
    text += padded(ms % 1000, 3);
    return text;
}

} // namespace

bool languageNamed(std::string_view name, Language& language) {
    const struct {
        const char* name;
        Language language;
    } names[] = {{"en", Language::english}, {"ja", Language::japanese}, {"fr", Language::french}};
    for (const auto& known : names) {
        if (name == known.name) {
            language = known.language;
            return true;
        }
    }
    return false;
}

Language languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    // The first of them that is set and not empty says, as for any program.
    const char* locale = lcAll;
    for (const char* next : {lcMessages, lang}) {
        if (locale == nullptr || *locale == '\0') {
            locale = next;
        }
    }
    const std::string_view name = locale == nullptr ? "" : locale;
    Language language = Language::english;
    languageNamed(name.substr(0, std::min(name.find_first_of("_.@"), name.size())), language);
    return language;
}

const char* languageTag(Language language) {
    const char* const tags[] = {"eng", "jpn", "fre"};
    return tags[static_cast<size_t>(language)];
}

void startCommentary(Language language) {
    spoken = language;
    commentary = Commentary();
    commentary.started = true;
    commentary.names = loadRivalNames(activeRunnerCount());
    for (std::string& name : commentary.names) {
        name = cleanName(name);
    }
}

void commentOnTick(std::vector<Call>& calls) {
    Commentary& c = commentary;
    if (!c.started || race == nullptr || tick < 1 || tick > lastTick) {
        return;
    }
    // Settled: after a movement step every runner stands and no lane has
    // changed since the tick before. This is watched on every tick, call or
    // no call.
    const int32_t count = activeRunnerCount();
    bool still = race->gateOpen && tick > gateTick && c.lanesKept;
    for (int32_t i = 0; i < count && still; ++i) {
        still = runners[i].speed == 0.0 && runners[i].lane == c.lanes[i];
    }
    c.settled = c.settled || still;
    for (int32_t i = 0; i < count; ++i) {
        c.lanes[i] = runners[i].lane;
    }
    c.lanesKept = true;
    if (c.anyCall && tick - c.lastCallTick < spacingTicks) {
        return;
    }
    const std::vector<int32_t> order = runningOrder(count);
    const Plan made = nextCall(count, order);
    if (made.withMargins == phraseCount && !made.result) {
        return;
    }
    // Worded in every language; the one chosen is the call's text.
    const Language chosen = spoken;
    std::array<std::string, languageCount> texts;
    for (size_t language = 0; language < languageCount; ++language) {
        spoken = static_cast<Language>(language);
        texts[language] = fitted(made, order);
    }
    spoken = chosen;
    if (c.anyCall && !calls.empty()) {
        Call& previous = calls.back();
        previous.ticks = std::min(previous.ticks, tick - previous.tick);
    }
    Call call;
    call.tick = tick;
    call.ticks = std::min(holdTicks, lastTick + 1 - tick);
    call.text = texts[static_cast<size_t>(chosen)];
    call.texts = std::move(texts);
    call.result = made.result;
    calls.push_back(call);
    c.anyCall = true;
    c.lastCallTick = tick;
}

int64_t callStartMs(int32_t tick) {
    return std::max<int64_t>(0, static_cast<int64_t>(tick) - 1) * tickMs;
}

std::string callTime(int32_t tick) {
    return clockTime(callStartMs(tick), false);
}

std::string callsAsWebVtt(const std::vector<Call>& calls) {
    std::string file = "WEBVTT\n";
    for (const Call& call : calls) {
        const int64_t start = callStartMs(call.tick);
        const int64_t end = start + static_cast<int64_t>(std::max(call.ticks, 1)) * tickMs;
        file += '\n';
        file += clockTime(start, true);
        file += " --> ";
        file += clockTime(end, true);
        file += '\n';
        // Cue text is markup: the three characters that could start a tag, an
        // entity or the timing arrow are escaped, and no line break may end
        // the cue early.
        for (char byte : call.text) {
            switch (byte) {
            case '&':
                file += "&amp;";
                break;
            case '<':
                file += "&lt;";
                break;
            case '>':
                file += "&gt;";
                break;
            case '\n':
            case '\r':
                file += ' ';
                break;
            default:
                file += byte;
            }
        }
        file += "\n";
    }
    return file;
}
