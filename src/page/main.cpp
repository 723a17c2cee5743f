// The page's side of the web build: what the page's script calls. The script
// fetches the data files and the sheets into the in-memory file system,
// starts the race, and then, on a timer of frameIntervalMs, runs one frame
// pass (the update, then the paint) and puts the back buffer on the canvas.
// Keys and the mouse arrive as the window's messages do on the other builds.
// For the page's own panels around the canvas it also hands out the runners
// as they stood after the last tick, the finishing order, and the loaded sprite
// sheets, from which the page cuts its coat and silks swatches, and the
// race's calls, which the commentary makes after each update; and it checks
// the sheets a visitor gives against the layouts.

#include "bitmap/pixel_copy.h"
#include "platform/platform.h"
#include "platform/web/web_platform.h"
#include "race/commentary.h"
#include "race/records.h"
#include "shell/shell.h"
#include "view/view.h"
#include "view/viewmath.h"

#include "sheets/check.h"
#include "sheets/layout.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int clientWidth = 800;
constexpr int clientHeight = 600;

DrawContext backBuffer = nullptr;
std::vector<uint32_t> words;     // the back buffer read out, 0xRRGGBB
std::vector<uint8_t> canvasRgba; // the same as the canvas takes it: red, green, blue, alpha

// The runners as they stood after the race's last tick, taken when the pass
// of that tick ends; empty until then. The trace's line of the same tick
// holds the same records.
constexpr int32_t finishTick = 700;
std::vector<Runner> finish;

// One cell of a sheet read out for the page, red, green, blue, alpha, with
// the colour key see-through.
std::vector<uint8_t> sheetRgba;

// Item `index` of `items`, or null past the last.
template <typename Item> const Item* itemAt(const std::vector<Item>& items, int index) {
    return index >= 0 && static_cast<size_t>(index) < items.size()
               ? &items[static_cast<size_t>(index)]
               : nullptr;
}

// What the checker last found in the sheets, and one of its findings.
std::vector<ArtFinding> findings;

const ArtFinding* finding(int index) {
    return itemAt(findings, index);
}

// The fields of a runner's record that the page reads (gallopRunnerField,
// gallopFinishField); the page learns their numbers from gallopInterface.
enum RunnerField { fieldDistance, fieldBracket, fieldCoat, fieldSilks };

int runnerField(const Runner& runner, int field) {
    switch (field) {
    case fieldDistance:
        return runner.distance;
    case fieldBracket:
        return runner.bracket;
    case fieldCoat:
        return runner.coat;
    case fieldSilks:
        return runner.silks;
    default:
        return 0;
    }
}

// The race's calls so far: the commentary makes them after every update of
// the page's passes, seen or unseen, as it does after each of the
// recorder's, so the page has the recorder's calls at the recorder's ticks.
std::vector<Call> calls;
// The language of the calls the page reads, by Language.
size_t pageLanguage = 0;

void commentAfterUpdate() {
    commentOnTick(calls);
}

const Call* call(int index) {
    return itemAt(calls, index);
}

// The results of gallopPass.
constexpr int passShowsFrame = 1;
constexpr int passWithoutFrame = 0;
constexpr int passEndsRace = -1;

// The place of sheet `name` in the image set (artSheetNames), by which the
// page names a sheet; -1 for none.
int sheetIndex(const std::string& name) {
    const std::vector<std::string>& names = artSheetNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// Pixels 0xRRGGBB as the canvas takes them, red, green, blue, alpha, into
// `rgba` (already 4 bytes a pixel); with `keySeeThrough` the colour key gets
// alpha 0, as a keyed copy would skip it.
void toRgba(const std::vector<uint32_t>& pixels, std::vector<uint8_t>& rgba, bool keySeeThrough) {
    // A word a pixel, whose bytes in wasm's little-endian memory are red,
    // green, blue and alpha: a quarter of the stores of a byte at a time,
    // which matters on a slow phone at every frame.
    uint8_t* out = rgba.data();
    for (const uint32_t pixel : pixels) {
        const uint32_t alpha = keySeeThrough && pixel == pixelColourKey ? 0u : 0xff000000u;
        const uint32_t word =
            alpha | ((pixel & 0xffu) << 16) | (pixel & 0xff00u) | ((pixel >> 16) & 0xffu);
        std::memcpy(out, &word, sizeof word);
        out += sizeof word;
    }
}

// The loaded sheet `index` (in the order of the image set; the page reads
// only the horse and the uniform sheets), or null when there is no such sheet.
Sheet loadedSheet(int index) {
    if (images == nullptr) {
        return nullptr;
    }
    if (index == sheetIndex("horse.bmp")) {
        return images->horseSheet;
    }
    return index == sheetIndex("uniform.bmp") ? images->uniformSheet : nullptr;
}

// JSON for the page, of names and words of our own, none of which needs
// escaping: a string, a member, an object or an array of members or items.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string member(const std::string& name, const std::string& json) {
    return quoted(name) + ":" + json;
}

std::string member(const std::string& name, int value) {
    return member(name, std::to_string(value));
}

std::string joined(char open, const std::vector<std::string>& items, char close) {
    std::string text(1, open);
    for (const std::string& item : items) {
        text += (text.size() > 1 ? "," : "") + item;
    }
    return text + close;
}

std::string object(const std::vector<std::string>& members) {
    return joined('{', members, '}');
}

std::string list(const std::vector<std::string>& items) {
    return joined('[', items, ']');
}

// What the page needs to know of the program, as a JSON object: the
// picture's size, the race's last tick, the results of a pass, the numbers
// of a runner's fields, the Escape key, the sheets in the image set's order,
// and the cells of the horse and uniform sheets from which the page cuts its
// swatches. The page reads it once, so that each of these is written here
// alone.
std::string interfaceText() {
    std::vector<std::string> sheets;
    for (const std::string& name : artSheetNames()) {
        sheets.push_back(quoted(name));
    }
    return object({
        member("width", clientWidth),
        member("height", clientHeight),
        member("lastTick", finishTick),
        member("pass", object({member("showsFrame", passShowsFrame),
                               member("withoutFrame", passWithoutFrame),
                               member("endsRace", passEndsRace)})),
        member("runnerField",
               object({member("distance", fieldDistance), member("bracket", fieldBracket),
                       member("coat", fieldCoat), member("silks", fieldSilks)})),
        member("escapeKey", escapeKey),
        member("sheets", list(sheets)),
        member("coatCell", object({member("width", kHorseWidth), member("height", kHorseHeight),
                                   member("count", kCoatCount)})),
        member("silksCell", object({member("width", kSilksWidth), member("height", kSilksHeight),
                                    member("perColumn", kSilksPerColumn)})),
        member("bracketCell",
               object({member("x", kJockeyX), member("width", kJockeyWidth),
                       member("height", kJockeyHeight), member("count", kBracketCount)})),
    });
}

// One frame pass: the update, then the paint it asked for. With `draw` false
// the paint goes to no picture at all: it still does what a paint does to
// the race (the leader, the camera, the gate), so that a pass the page does
// not show leaves the race exactly where a shown one would.
int framePass(bool draw) {
    if (closeRequested()) {
        return passEndsRace;
    }
    framePassWork();
    if (tick == finishTick && race != nullptr) {
        finish.assign(runners, runners + activeRunnerCount());
    }
    if (closeRequested()) {
        updateProc = nullptr;
        drawProc = nullptr;
        return passEndsRace;
    }
    if (!takePaintRequest()) {
        return passWithoutFrame;
    }
    if (!draw) {
        onPaint(nullptr);
        return passWithoutFrame;
    }
    onPaint(backBuffer);
    if (!readPixels(backBuffer, words)) {
        return passWithoutFrame;
    }
    toRgba(words, canvasRgba, false);
    return passShowsFrame;
}

// Where runner `index` (gate order, in range) was drawn in the last paint.
RunnerPlace drawnPlace(int index) {
    bool odd = false;
    const bool rightward = viewTravelsRightward(&odd);
    return runnerPlace(runners[index], odd, rightward);
}

// A finding's kind, its numbers and the cells it names, as a JSON object,
// from which the page words it in its own language:
// {"kind":"sheet.cut","numbers":{"width":152,...},"cells":[{"kind":"silks",
// "coat":-1,"rightward":true,"runs":[[5,24],[30,49]]}]}.
std::string findingDetail(const ArtFinding& finding) {
    std::vector<std::string> numbers;
    for (const auto& [name, value] : finding.numbers) {
        numbers.push_back(member(name, value));
    }
    std::vector<std::string> cells;
    for (const CellGroup& group : finding.cells) {
        std::vector<std::string> runs;
        for (const auto& [first, last] : group.runs) {
            runs.push_back(list({std::to_string(first), std::to_string(last)}));
        }
        cells.push_back(object({member("kind", quoted(group.kind)), member("coat", group.coat),
                                member("rightward", group.rightward ? "true" : "false"),
                                member("runs", list(runs))}));
    }
    return object({member("kind", quoted(finding.kind)), member("numbers", object(numbers)),
                   member("cells", list(cells))});
}

} // namespace

extern "C" {

// What the page needs to know of the program (interfaceText), as JSON text.
EMSCRIPTEN_KEEPALIVE const char* gallopInterface() {
    static const std::string text = interfaceText();
    return text.c_str();
}

// Starts a race from the files now under deta/ and image/: a fresh black
// back buffer and the counters at 0, as when the program starts. Returns 1
// when the race runs, 0 when a data file could not be used (the message has
// then been shown).
EMSCRIPTEN_KEEPALIVE int gallopStart() {
    deleteBackBuffer(backBuffer);
    backBuffer = createBackBuffer(clientWidth, clientHeight);
    canvasRgba.assign(static_cast<size_t>(clientWidth) * clientHeight * 4, 0);
    tick = 0;
    runStep = 0;
    finish.clear();
    calls.clear();
    clearCloseRequest();
    takePaintRequest();
    startSceneWithoutThread();
    if (updateProc.load() == nullptr || closeRequested()) {
        updateProc = nullptr;
        drawProc = nullptr;
        return 0;
    }
    // The race is seated: the commentary follows it from its first update.
    startCommentary();
    afterUpdateProc = commentAfterUpdate;
    return 1;
}

// One frame pass, drawn. Returns passShowsFrame when gallopPixels holds a
// new frame, passWithoutFrame when nothing was drawn, and passEndsRace once
// the race has asked to close; the last frame shown then stays, as the
// window would have closed before painting again.
EMSCRIPTEN_KEEPALIVE int gallopPass() {
    return framePass(true);
}

// One frame pass that no one will see: the same update and the same paint,
// into no picture. The page runs the passes it is late for this way, and
// draws only the one the clock has come to. Returns as gallopPass, never
// passShowsFrame.
EMSCRIPTEN_KEEPALIVE int gallopPassUnseen() {
    return framePass(false);
}

// 1 once the gate has opened: from then on the runners race.
EMSCRIPTEN_KEEPALIVE int gallopGateOpen() {
    return race != nullptr && race->gateOpen != 0 ? 1 : 0;
}

// Where runner `index` (gate order) was drawn in the last paint, in canvas
// pixels: the left and the top of its silks' cell, over which the page
// marks a visitor's pick. Positions far off the picture are held to ±2^24,
// as the copies hold them. 0 without such a runner.
EMSCRIPTEN_KEEPALIVE int gallopRunnerSilksX(int index) {
    return index < 0 || index >= activeRunnerCount() ? 0
                                                     : viewmath::coord(drawnPlace(index).silksX);
}

EMSCRIPTEN_KEEPALIVE int gallopRunnerSilksY(int index) {
    return index < 0 || index >= activeRunnerCount() ? 0
                                                     : viewmath::coord(drawnPlace(index).silksY);
}

// The last frame drawn, clientWidth × clientHeight in the canvas's byte order.
EMSCRIPTEN_KEEPALIVE const uint8_t* gallopPixels() {
    return canvasRgba.data();
}

EMSCRIPTEN_KEEPALIVE int gallopTick() {
    return tick;
}

EMSCRIPTEN_KEEPALIVE int gallopFrameIntervalMs() {
    return frameIntervalMs;
}

// The finishing order's records: how many runners stood at the end of the
// last tick (0 before it), and, for runner `index` in gate order, one of its
// fields (RunnerField).
EMSCRIPTEN_KEEPALIVE int gallopFinishCount() {
    return static_cast<int>(finish.size());
}

EMSCRIPTEN_KEEPALIVE int gallopFinishField(int index, int field) {
    if (index < 0 || static_cast<size_t>(index) >= finish.size()) {
        return 0;
    }
    return runnerField(finish[static_cast<size_t>(index)], field);
}

// The runners of the race now set up, as they stand: how many, and one
// field of runner `index` in gate order, as gallopFinishField. The page's
// race card shows them before the gate opens.
EMSCRIPTEN_KEEPALIVE int gallopRunnerCount() {
    return activeRunnerCount();
}

EMSCRIPTEN_KEEPALIVE int gallopRunnerField(int index, int field) {
    if (index < 0 || index >= activeRunnerCount()) {
        return 0;
    }
    return runnerField(runners[index], field);
}

// The start distance of the race now set up, from which the runners count
// down; 0 when no race is set up.
EMSCRIPTEN_KEEPALIVE int gallopStartDistance() {
    return race == nullptr ? 0 : race->startDistance;
}

// The size of loaded sheet `index` in pixels; 0 when it is not loaded.
EMSCRIPTEN_KEEPALIVE int gallopSheetWidth(int index) {
    DrawContext sheet = openSheet(backBuffer, loadedSheet(index));
    const int width = contextWidth(sheet);
    closeSheet(sheet);
    return width;
}

EMSCRIPTEN_KEEPALIVE int gallopSheetHeight(int index) {
    DrawContext sheet = openSheet(backBuffer, loadedSheet(index));
    const int height = contextHeight(sheet);
    closeSheet(sheet);
    return height;
}

// Reads out one cell of loaded sheet `index`, `width` × `height` pixels at
// `x`, `y`, as red, green, blue, alpha, the colour key see-through; only the
// cell is read, not the whole sheet. Returns the pixels, or null when the
// sheet is not loaded or the cell does not lie wholly inside it.
EMSCRIPTEN_KEEPALIVE const uint8_t* gallopSheetCell(int index, int x, int y, int width,
                                                    int height) {
    sheetRgba.clear();
    Sheet loaded = loadedSheet(index);
    DrawContext sheet = openSheet(backBuffer, loaded);
    const bool inside = loaded != nullptr && x >= 0 && y >= 0 && width > 0 && height > 0 &&
                        x <= contextWidth(sheet) - width && y <= contextHeight(sheet) - height;
    DrawContext cell = inside ? createBackBuffer(width, height) : nullptr;
    if (cell != nullptr) {
        copyOpaque(cell, 0, 0, width, height, sheet, x, y);
    }
    closeSheet(sheet);
    const bool read = cell != nullptr && readPixels(cell, words);
    deleteBackBuffer(cell);
    if (!read) {
        return nullptr;
    }
    sheetRgba.resize(words.size() * 4);
    toRgba(words, sheetRgba, true);
    return sheetRgba.data();
}

// Checks the four sheets now under image/ against the layouts, as
// gallop-art --check does a folder. Returns how many findings there are; 0
// when every sheet draws as laid out. A missing sheet is a blocking finding.
EMSCRIPTEN_KEEPALIVE int gallopCheckSheets() {
    findings = checkArtFolder(".");
    return static_cast<int>(findings.size());
}

// Finding `index` of the last check: the sheet's file name, whether it keeps
// the sheet from being drawn as laid out, and its plain sentence (without the
// sheet's name).
EMSCRIPTEN_KEEPALIVE const char* gallopFindingSheet(int index) {
    return finding(index) == nullptr ? "" : finding(index)->sheet.c_str();
}

EMSCRIPTEN_KEEPALIVE int gallopFindingBlocking(int index) {
    return finding(index) != nullptr && finding(index)->blocking ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* gallopFindingText(int index) {
    return finding(index) == nullptr ? "" : finding(index)->text.c_str();
}

// Finding `index`'s kind and values (findingDetail), good until the next call.
EMSCRIPTEN_KEEPALIVE const char* gallopFindingDetail(int index) {
    static std::string detail;
    detail = finding(index) == nullptr ? "{}" : findingDetail(*finding(index));
    return detail.c_str();
}

// Decodes sheet `index` (in the order of the image set) from the file now
// under image/, ahead of gallopStart, which then takes it ready-made if the
// file is still the same. The page calls it for one sheet a task, so that no
// one task decodes all four.
EMSCRIPTEN_KEEPALIVE void gallopDecodeSheetAhead(int index) {
    const std::vector<std::string>& names = artSheetNames();
    if (index >= 0 && static_cast<size_t>(index) < names.size()) {
        decodeSheetAhead(("image/" + names[static_cast<size_t>(index)]).c_str());
    }
}

// The calls made so far in this race, and call `index`'s tick (the update
// after which it was made), how many ticks it stays up and its text (UTF-8);
// 0 and "" past the last. The newest call's ticks shrink when the next call
// comes before they are up.
EMSCRIPTEN_KEEPALIVE int gallopCallCount() {
    return static_cast<int>(calls.size());
}

EMSCRIPTEN_KEEPALIVE int gallopCallTick(int index) {
    return call(index) == nullptr ? 0 : call(index)->tick;
}

EMSCRIPTEN_KEEPALIVE int gallopCallTicks(int index) {
    return call(index) == nullptr ? 0 : call(index)->ticks;
}

EMSCRIPTEN_KEEPALIVE const char* gallopCallText(int index) {
    return call(index) == nullptr ? "" : call(index)->texts[pageLanguage].c_str();
}

// The language the page reads the calls in from now on, those made so far
// too: 0 English, 1 Japanese, 2 French (any other is English). The race's
// commentary words each call in every language, so a change of language
// leaves the race as it is.
EMSCRIPTEN_KEEPALIVE void gallopSetLanguage(int language) {
    pageLanguage = language >= 0 && static_cast<size_t>(language) < languageCount
                       ? static_cast<size_t>(language)
                       : 0;
}

// Whether call `index` is the result: from it on the runners stand where
// they finish.
EMSCRIPTEN_KEEPALIVE int gallopCallIsResult(int index) {
    return call(index) != nullptr && call(index)->result ? 1 : 0;
}

// The calls so far as a WebVTT file, the recorder's --captions file, in
// the page's language.
EMSCRIPTEN_KEEPALIVE const char* gallopCallsWebVtt() {
    static std::string file;
    std::vector<Call> worded = calls;
    for (Call& each : worded) {
        each.text = each.texts[pageLanguage];
    }
    file = callsAsWebVtt(worded);
    return file.c_str();
}

// A key released: Escape ends the race as it closes the window.
EMSCRIPTEN_KEEPALIVE void gallopKeyUp(int key) {
    onKeyUp(key);
}

EMSCRIPTEN_KEEPALIVE void gallopMouseMove(int x, int y) {
    onMouseMove(x, y);
}

EMSCRIPTEN_KEEPALIVE void gallopButtonUp(int button) {
    if (button == 0) {
        onLeftButtonUp();
    } else if (button == 2) {
        onRightButtonUp();
    }
}

} // extern "C"
