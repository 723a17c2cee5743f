// The art checker: reads a folder's sprite sheets with the program's own BMP
// reader and says, in plain words, what would draw wrongly against the
// layouts. gallop-art --check DIR prints it; the page shows it under the
// canvas for sheets dropped on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Cells of one group that a finding names, as "rightward silks 5 to 24, 30
// to 49" or "closed stall" says them.
struct CellGroup {
    std::string name;       // the group's English words: "rightward silks", "coat 2 pose"
    std::string kind;       // the group's stable key (SheetCell::kind): "silks", "coatPose"
    int coat = -1;          // a coat pose group's coat
    bool rightward = false; // the rightward set's
    std::vector<std::pair<int, int>> runs; // the cells' numbers, first and last of each run;
                                           // none for a cell without a number
};

// One thing the checker found in a sheet. Its English sentence is `text`;
// for other languages it has a stable key and the values the sentence
// names, from which the page words it.
struct ArtFinding {
    std::string sheet;     // the file's name: "course.bmp", "horse.bmp", "uniform.bmp", "gate.bmp"
    bool blocking = false; // true when the sheet cannot be drawn as laid out
    std::string text;      // one plain sentence, without the sheet's name
    std::string kind;      // what it found, as a key: "sheet.cut", "sheet.fringe", ...
    std::vector<std::pair<std::string, int>> numbers; // the sentence's numbers, by name
    std::vector<CellGroup> cells;                     // the cells it names, if any
};

// Checks one sheet, given its file name and its bytes.
std::vector<ArtFinding> checkSheet(const std::string& sheet, const uint8_t* bytes, size_t size);

// Checks DIR/image/ sheet by sheet; a missing file is a blocking finding.
std::vector<ArtFinding> checkArtFolder(const std::string& directory);

// True when no finding blocks.
bool artIsUsable(const std::vector<ArtFinding>& findings);

// A colour at most this far from the colour key in each channel, but not the
// key itself, is the fringe that smoothing leaves around a shape.
constexpr int kFringeReach = 48;
bool nearKeyColour(uint32_t rgb);
