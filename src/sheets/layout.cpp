// The cells of the four sprite sheets, built from the layout constants: what
// the art checker measures a sheet against and the templates outline.
#include "sheets/layout.h"

namespace {

// Equal to kSilksPerColumn times kSilksColumns, 25 · 4, so the leftward set fills rows 0 to 499
// and stops just where the rightward set begins. A larger count would open a fifth column, past
// the sheet's 152 pixels.
constexpr int kSilksCount = 100; // the data files use silks 0 to 99

// Adds the rightward twin of every cell so far, 500 rows lower.
void addRightwardSet(std::vector<SheetCell>& cells) {
    // Fixed before the loop, because each push_back grows the vector and a live size() would never
    // be reached.
    const size_t leftward = cells.size();
    for (size_t i = 0; i < leftward; ++i) {
        // A copy, not a reference: push_back may move the vector's storage.
        SheetCell twin = cells[i];
        twin.group = "rightward " + twin.group;
        twin.rightward = true;
        twin.y += kMirrorRow;
        // Twins are appended in order, so cell i keeps its index and its twin lands at leftward +
        // i. With the horse sheet's 38 leftward cells, cell 3 has its twin at 41.
        twin.mirrorOf = static_cast<int>(i);
        cells.push_back(twin);
    }
}

std::vector<SheetCell> horseLayout() {
    std::vector<SheetCell> cells;
    for (int coat = 0; coat < kCoatCount; ++coat) {
        for (int pose = 0; pose < kPoseCount; ++pose) {
            // The coat goes into the group and the pose into the number, so name() gives "coat 2
            // pose 3" for the cell at x 280, y 300.
            cells.push_back({.group = "coat " + std::to_string(coat) + " pose",
                             .number = pose,
                             .x = kHorseWidth * coat,
                             .y = kHorseHeight * pose,
                             .width = kHorseWidth,
                             .height = kHorseHeight,
                             .kind = "coatPose",
                             .coat = coat});
        }
    }
    // Brackets count from 1 but rows from 0: bracket 8 starts at y 420 and ends at 479, clear of
    // the rightward set.
    for (int bracket = 1; bracket <= kBracketCount; ++bracket) {
        cells.push_back({.group = "bracket",
                         .number = bracket,
                         .x = kJockeyX,
                         .y = kJockeyHeight * (bracket - 1),
                         .width = kJockeyWidth,
                         .height = kJockeyHeight,
                         .kind = "bracket"});
    }
    // Must come after both loops, since it mirrors only the cells already in the list.
    addRightwardSet(cells);
    return cells;
}

std::vector<SheetCell> uniformLayout() {
    std::vector<SheetCell> cells;
    for (int silks = 0; silks < kSilksCount; ++silks) {
        // Cells run down a column before moving right: silks 57 has column 57 / 25 = 2 and row 57
        // % 25 = 7, so x 76, y 140.
        cells.push_back({.group = "silks",
                         .number = silks,
                         .x = kSilksWidth * (silks / kSilksPerColumn),
                         .y = kSilksHeight * (silks % kSilksPerColumn),
                         .width = kSilksWidth,
                         .height = kSilksHeight,
                         .kind = "silks"});
    }
    addRightwardSet(cells);
    return cells;
}

std::vector<SheetCell> gateLayout() {
    std::vector<SheetCell> cells;
    const char* names[] = {"closed stall", "open stall", "closed stall, mirrored",
                           "open stall, mirrored"};
    // Matched to names by index, so both arrays must keep the same order.
    const char* kinds[] = {"closedStall", "openStall", "closedStallMirrored", "openStallMirrored"};
    for (int i = 0; i < 4; ++i) {
        // Stalls 2 and 3 mirror 0 and 1. The number stays -1, so the name is the group alone.
        cells.push_back({.group = names[i],
                         .x = kStallWidth * i,
                         .width = kStallWidth,
                         .height = kStallHeight,
                         .mirrorOf = i >= 2 ? i - 2 : -1,
                         .kind = kinds[i]});
    }
    return cells;
}

// The course strips are read 800 pixels wide from a few offsets: bands from
// x 0 to 60, rails from 0 to 24, the backdrop from 0 to 36. Each cell spans
// every column that any read reaches.
std::vector<SheetCell> courseLayout() {
    struct Strip {
        const char* name;
        const char* kind;
        int y, width, height;
        bool keyed;
        int period;
    };
    // Each width is 800 plus the strip's largest offset: 860 for the bands, 824 for the rails, 836
    // for the backdrop. A period of 0 marks a strip with no repeat to keep.
    const Strip strips[] = {
        {"turf band", "turfBand", 0, kCourseSheetWidth, kBandHeight, false, kBandPeriod},
        {"dirt band", "dirtBand", kBandHeight, kCourseSheetWidth, kBandHeight, false, kBandPeriod},
        {"turf rail", "turfRail", kRailTop, 824, kRailHeight, true, 0},
        {"dirt rail", "dirtRail", kRailTop + kRailHeight, 824, kRailHeight, true, 0},
        {"backdrop", "backdrop", kBackdropTop, 836, kBackdropHeight, false, kBackdropPeriod},
    };
    std::vector<SheetCell> cells;
    for (const Strip& strip : strips) {
        cells.push_back({.group = strip.name,
                         .y = strip.y,
                         .width = strip.width,
                         .height = strip.height,
                         .keyed = strip.keyed,
                         .period = strip.period,
                         .kind = strip.kind});
    }
    return cells;
}

} // namespace

std::string SheetCell::name() const {
    // Zero is a real number here, as in "silks 0"; only a negative one is left out.
    return number < 0 ? group : group + " " + std::to_string(number);
}

const std::vector<std::string>& artSheetNames() {
    static const std::vector<std::string> names = {"course.bmp", "horse.bmp", "uniform.bmp",
                                                   "gate.bmp"};
    return names;
}

// The match is exact, so a path or another letter case gives an empty list. mirrorOf indexes the
// returned vector, so reordering or filtering it breaks those links.
std::vector<SheetCell> sheetLayout(const std::string& sheet) {
    if (sheet == "course.bmp") {
        return courseLayout();
    }
    if (sheet == "horse.bmp") {
        return horseLayout();
    }
    if (sheet == "uniform.bmp") {
        return uniformLayout();
    }
    if (sheet == "gate.bmp") {
        return gateLayout();
    }
    return {};
}
