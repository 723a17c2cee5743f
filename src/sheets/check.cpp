// The art checker: each sheet decoded by the programs' own BMP reader and
// measured against its cells, and the file's encoding against what Windows draws.
#include "sheets/check.h"

#include "sheets/layout.h"

#include "bitmap/header.h"
#include "bitmap/reader.h"
#include "platform/platform.h"

#include <algorithm>
#include <utility>

namespace {

// Holds a reference, not a copy, so the decoded bitmap must outlive it; checkSheet keeps both as
// locals, with the bitmap declared first.
struct Picture {
    const DecodedBitmap& bitmap;
    // Row by row from the top left: in a bitmap 10 wide, x 3, y 2 is index 23. There is no range
    // test, so a caller must first ask holds or clip its loops to the bitmap's width and height.
    // The casts come before the product so that it is not worked out in int.
    uint32_t at(int x, int y) const {
        return bitmap.pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) +
                             static_cast<size_t>(x)];
    }
    // A cell that ends exactly at the edge fits: x 90 with width 10 in a picture 100 wide. Only
    // the right and bottom edges are tested, so the layout must not give negative corners.
    bool holds(const SheetCell& cell) const {
        return cell.x + cell.width <= bitmap.width && cell.y + cell.height <= bitmap.height;
    }
};

std::string size(int width, int height) {
    return std::to_string(width) + " × " + std::to_string(height);
}

// "1 pixel", "2 pixels".
std::string counted(int count, const std::string& thing) {
    // Only a count of 1 is singular; 0 takes the plural too.
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::string at(int x, int y) {
    return "x " + std::to_string(x) + ", y " + std::to_string(y);
}

// A finding, not yet blocking, whose sheet the caller gives.
ArtFinding found(const char* kind, std::string text,
                 std::vector<std::pair<std::string, int>> numbers = {},
                 std::vector<CellGroup> cells = {}) {
    return {.sheet = {},
            .text = std::move(text),
            .kind = kind,
            .numbers = std::move(numbers),
            .cells = std::move(cells)};
}

// Takes the finding by value so that it can wrap a call of found or refusal directly. The flag set
// here is the one that artIsUsable looks for.
ArtFinding blocks(ArtFinding finding) {
    finding.blocking = true;
    return finding;
}

// The cells `which` of `layout`, group by group, with runs of numbers in one
// group joined.
std::vector<CellGroup> groupCells(const std::vector<SheetCell>& layout,
                                  const std::vector<int>& which) {
    // The indices must come in layout order, as the callers here collect them: only the cell just
    // before is remembered, so a group that came back after another one would be listed twice.
    std::vector<CellGroup> groups;
    // Points into `layout`, which does not change during the call, so it stays valid from one
    // round to the next.
    const SheetCell* previous = nullptr;
    for (int index : which) {
        const SheetCell& cell = layout[static_cast<size_t>(index)];
        // A negative number marks a cell without one. Such a cell opens an entry of its own even
        // when the cell before it has the same group name.
        const bool sameGroup =
            previous != nullptr && cell.number >= 0 && previous->group == cell.group;
        if (!sameGroup) {
            groups.push_back({cell.group, cell.kind, cell.coat, cell.rightward, {}});
        }
        std::vector<std::pair<int, int>>& runs = groups.back().runs;
        // Numbers 5, 6, 7, 30 in one group become the runs 5 to 7 and 30 to 30: 6 and 7 each move
        // the end of the open run, and 30 does not follow 7, so it starts another.
        if (sameGroup && cell.number == previous->number + 1) {
            runs.back().second = cell.number;
        } else if (cell.number >= 0) {
            runs.push_back({cell.number, cell.number});
        }
        previous = &cell;
    }
    return groups;
}

// "rightward silks 5 to 24, 30 to 49; bracket 3".
std::string cellsText(const std::vector<CellGroup>& groups) {
    std::string text;
    for (const CellGroup& group : groups) {
        text += (text.empty() ? "" : "; ") + group.name;
        // The first run follows the group's name after a space, later ones after a comma. A run of
        // one cell prints just its number, and a group without runs prints its name alone.
        const char* between = " ";
        for (const auto& [first, last] : group.runs) {
            text += between + std::to_string(first);
            if (last > first) {
                text += " to " + std::to_string(last);
            }
            between = ", ";
        }
    }
    return text;
}

// Encodings that our reader takes but a Windows loader does not draw alike.
void checkEncoding(const uint8_t* bytes, size_t byteCount, std::vector<ArtFinding>& warnings) {
    BitmapHeader header;
    // With no header to judge there is nothing to warn of; a file that cannot be decoded is
    // explained by refusal instead. The tests below are independent, so one sheet can collect
    // several warnings, and none of them blocks.
    if (!readBitmapHeader(bytes, byteCount, header)) {
        return;
    }
    if (header.topDown) {
        warnings.push_back(found("sheet.topDown",
                                 "stores its rows top down (its height is negative): the Windows "
                                 "program under Wine draws such a sheet black or not at all; save "
                                 "it bottom up, the usual way"));
    }
    if (header.compression == bitmapAlphaBitFields) {
        warnings.push_back(found("sheet.alphaBitFields",
                                 "stores its pixels with alpha bit fields (compression 6): the "
                                 "Windows program under Wine draws nothing from such a sheet; save "
                                 "it as a plain 24-bit BMP"));
    }
    int widths[3];
    // A width of 0 is a channel that is absent and does not count as narrow. Widths 5, 6, 5 pass;
    // 3, 3, 2 give the warning.
    if (bitmapChannelWidths(bytes, byteCount, widths) &&
        std::any_of(widths, widths + 3, [](int width) { return width > 0 && width < 4; })) {
        warnings.push_back(found("sheet.narrowChannel",
                                 "has a colour channel of fewer than 4 bits: the Windows program "
                                 "under Wine widens such a channel to other colours (its "
                                 "brightest value stays below 255), so the key colour does not "
                                 "match there; save it with 24 bits"));
    }
}

// Why a file that the reader refuses cannot be read, in the artist's words.
ArtFinding refusal(const uint8_t* bytes, size_t byteCount) {
    // The length is tested first so that the two signature bytes are read only when they exist.
    // The order of the tests matters: the compression can be judged only once the headers have
    // been read, and the last answer is for what no earlier test has named.
    if (byteCount < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        return found("sheet.notBmp", "is not a BMP file");
    }
    BitmapHeader header;
    if (!readBitmapHeader(bytes, byteCount, header)) {
        const int side = static_cast<int>(maxBitmapSide);
        return found("sheet.damaged",
                     "cannot be read: its headers are damaged, its rows are missing or it is "
                     "larger than " +
                         std::to_string(side) + " pixels a side",
                     {{"side", side}});
    }
    if (header.compression == bitmapJpeg || header.compression == bitmapPng) {
        return found("sheet.embedded",
                     "holds a JPEG or PNG picture inside the BMP, which the program does not "
                     "read; save it as a plain 24-bit BMP");
    }
    if ((header.compression == bitmapRle8 || header.compression == bitmapRle4) && header.topDown) {
        return found("sheet.rleTopDown",
                     "is run-length encoded and marked top down, which the BMP format does not "
                     "allow; save it as a plain 24-bit BMP");
    }
    return found("sheet.unknownEncoding",
                 "cannot be read: its depth and compression do not go together or are unknown; "
                 "save it as a plain 24-bit BMP");
}

// Makes one blocking finding for the whole sheet, however many cells are cut. The needed size is
// the furthest right and bottom edge over all the cells, those that fit included, so a picture of
// that size holds the full layout. A cell at x 90 with width 20 asks for 110, and is cut in a
// picture 100 wide.
void cutCells(const Picture& picture, const std::vector<SheetCell>& layout,
              std::vector<ArtFinding>& findings) {
    std::vector<int> cut;
    int needWidth = 0;
    int needHeight = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
        const SheetCell& cell = layout[i];
        needWidth = std::max(needWidth, cell.x + cell.width);
        needHeight = std::max(needHeight, cell.y + cell.height);
        if (!picture.holds(cell)) {
            cut.push_back(static_cast<int>(i));
        }
    }
    if (cut.empty()) {
        return;
    }
    const int width = picture.bitmap.width;
    const int height = picture.bitmap.height;
    std::vector<CellGroup> cells = groupCells(layout, cut);
    findings.push_back(blocks(
        found("sheet.cut",
              "is " + size(width, height) + ", but its cells need " + size(needWidth, needHeight) +
                  "; these cells reach past its edge and are drawn cut short or not at all: " +
                  cellsText(cells),
              {{"width", width},
               {"height", height},
               {"needWidth", needWidth},
               {"needHeight", needHeight}},
              cells)));
}

// Compares a cell with its twin only when both lie wholly inside the picture: the pixel reads are
// not range tested, and cutCells has already reported a cell that sticks out.
void brokenMirrors(const Picture& picture, const std::vector<SheetCell>& layout,
                   std::vector<ArtFinding>& warnings) {
    std::vector<int> broken;
    for (size_t i = 0; i < layout.size(); ++i) {
        const SheetCell& cell = layout[i];
        if (cell.mirrorOf < 0 || !picture.holds(cell) ||
            !picture.holds(layout[static_cast<size_t>(cell.mirrorOf)])) {
            continue;
        }
        const SheetCell& twin = layout[static_cast<size_t>(cell.mirrorOf)];
        bool same = true;
        // One differing pixel settles the cell, so both loops stop there. Their bounds come from
        // the cell alone, so the layout must pair it with a twin of the same size.
        for (int y = 0; y < cell.height && same; ++y) {
            for (int x = 0; x < cell.width && same; ++x) {
                // Column x from the left is matched with column x from the twin's right edge: for
                // a twin 40 wide, x 0 meets its column 39 and x 39 its column 0. The rows are not
                // flipped.
                same = picture.at(cell.x + x, cell.y + y) ==
                       picture.at(twin.x + twin.width - 1 - x, twin.y + y);
            }
        }
        if (!same) {
            broken.push_back(static_cast<int>(i));
        }
    }
    if (broken.empty()) {
        return;
    }
    std::vector<CellGroup> cells = groupCells(layout, broken);
    warnings.push_back(found("sheet.mirror",
                             "has cells that are not the left-right mirror image of their twins, "
                             "so sprites look different in each direction: " +
                                 cellsText(cells),
                             {}, cells));
}

// Looks at the see-through cells only; the opaque ones are left to checkStrips. All near misses go
// into one warning, which gives the totals and the place of the first.
void fringe(const Picture& picture, const std::vector<SheetCell>& layout,
            std::vector<ArtFinding>& warnings) {
    int count = 0;
    int cells = 0;
    int firstX = 0;
    int firstY = 0;
    int firstCell = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
        const SheetCell& cell = layout[i];
        if (!cell.keyed) {
            continue;
        }
        // Clipped to the picture, so that the part of a cut cell that exists is still looked at.
        // For a cell that starts beyond the edge the limit is not above its start, and the loop
        // does not run.
        const int right = std::min(cell.x + cell.width, picture.bitmap.width);
        const int bottom = std::min(cell.y + cell.height, picture.bitmap.height);
        int inCell = 0;
        for (int y = cell.y; y < bottom; ++y) {
            for (int x = cell.x; x < right; ++x) {
                if (nearKeyColour(picture.at(x, y))) {
                    // First in layout order, and within a cell row by row from the top.
                    if (count == 0) {
                        firstX = x;
                        firstY = y;
                        firstCell = static_cast<int>(i);
                    }
                    ++count;
                    ++inCell;
                }
            }
        }
        // Adds 1 for a cell with at least one such pixel. Cells with 3, 0 and 2 give a count of 5
        // in 2 cells.
        cells += inCell > 0;
    }
    if (count == 0) {
        return;
    }
    std::vector<CellGroup> first = groupCells(layout, {firstCell});
    warnings.push_back(
        found("sheet.fringe",
              "has " + counted(count, "pixel") + " in " + counted(cells, "cell") + " within " +
                  std::to_string(kFringeReach) +
                  " steps of the key colour but not on it (the fringe that smoothing leaves, which "
                  "shows as a blue halo); the first is at " +
                  at(firstX, firstY) + ", in " + cellsText(first),
              {{"count", count},
               {"cellCount", cells},
               {"reach", kFringeReach},
               {"x", firstX},
               {"y", firstY}},
              first));
}

// Opaque strips: the scroll steps must not show a seam, and pure blue there
// is drawn blue.
void checkStrips(const Picture& picture, const std::vector<SheetCell>& layout,
                 std::vector<ArtFinding>& warnings) {
    // Takes just the cells that fringe skips. Each strip is reported by itself, and may get both
    // warnings.
    for (size_t i = 0; i < layout.size(); ++i) {
        const SheetCell& cell = layout[i];
        if (cell.keyed) {
            continue;
        }
        const int right = std::min(cell.x + cell.width, picture.bitmap.width);
        const int bottom = std::min(cell.y + cell.height, picture.bitmap.height);
        int differing = 0;
        int blue = 0;
        int firstX = 0;
        int firstY = 0;
        for (int y = cell.y; y < bottom; ++y) {
            for (int x = cell.x; x < right; ++x) {
                blue += picture.at(x, y) == kKeyRgb;
                // Compares a pixel with the one a period further on. Columns whose partner would
                // fall outside the clipped strip are left out, which also keeps the read inside
                // the picture: 800 wide with a period of 100 compares columns 0 to 699. Matching
                // neighbours are enough to make all the repeats alike. One stray pixel at column
                // 250 counts twice, at 150 against 250 and at 250 against 350, and the first place
                // given is 150.
                if (x + cell.period < right && picture.at(x, y) != picture.at(x + cell.period, y)) {
                    if (differing == 0) {
                        firstX = x;
                        firstY = y;
                    }
                    ++differing;
                }
            }
        }
        const std::vector<CellGroup> strip = groupCells(layout, {static_cast<int>(i)});
        if (differing > 0) {
            warnings.push_back(found(
                "sheet.seam",
                "has a " + cell.name() + " that does not repeat every " +
                    std::to_string(cell.period) +
                    " pixels, so it jumps as it scrolls: " + counted(differing, "pixel") +
                    (differing == 1 ? " differs, " : " differ, the first ") + "at " +
                    at(firstX, firstY) + " and " + std::to_string(cell.period) + " columns further",
                {{"period", cell.period}, {"count", differing}, {"x", firstX}, {"y", firstY}},
                strip));
        }
        if (blue > 0) {
            warnings.push_back(found("sheet.keyInStrip",
                                     "has " + counted(blue, "pixel") +
                                         " of the key colour in its " + cell.name() +
                                         ", where they are drawn blue: only rails, runners and "
                                         "stalls are see-through",
                                     {{"count", blue}}, strip));
        }
    }
}

} // namespace

// The top byte of `rgb` plays no part. The key colour itself is ruled out first, since it would
// pass the three limits. Each channel is held to the reach separately: were the reach 40, red and
// green could be at most 40 and blue at least 215.
bool nearKeyColour(uint32_t rgb) {
    const int red = static_cast<int>(rgb >> 16 & 0xFF);
    const int green = static_cast<int>(rgb >> 8 & 0xFF);
    const int blue = static_cast<int>(rgb & 0xFF);
    return (rgb & 0xFFFFFF) != kKeyRgb && red <= kFringeReach && green <= kFringeReach &&
           blue >= 255 - kFringeReach;
}

// An unknown name or an undecodable file gives one blocking finding and ends the check, as there
// are no cells or no pixels to measure. Otherwise the checks run in turn on the same bitmap and
// append to one list, the cut cells first. An empty list means that none of them found anything.
std::vector<ArtFinding> checkSheet(const std::string& sheet, const uint8_t* bytes, size_t size) {
    std::vector<ArtFinding> findings;
    const std::vector<SheetCell> layout = sheetLayout(sheet);
    DecodedBitmap bitmap;
    if (layout.empty()) {
        findings.push_back(
            blocks(found("sheet.notASheet", "is not one of the sheets: course.bmp, horse.bmp, "
                                            "uniform.bmp and gate.bmp")));
    } else if (!decodeBitmap(bytes, size, bitmap)) {
        findings.push_back(blocks(refusal(bytes, size)));
    } else {
        const Picture picture{bitmap};
        cutCells(picture, layout, findings);
        checkEncoding(bytes, size, findings);
        brokenMirrors(picture, layout, findings);
        fringe(picture, layout, findings);
        checkStrips(picture, layout, findings);
    }
    // The helpers leave the sheet's name blank, so it is filled in here for all of them at once.
    for (ArtFinding& finding : findings) {
        finding.sheet = sheet;
    }
    return findings;
}

// Goes on after a bad sheet, so that one run reports on all of them, in the order of
// artSheetNames.
std::vector<ArtFinding> checkArtFolder(const std::string& directory) {
    std::vector<ArtFinding> findings;
    for (const std::string& sheet : artSheetNames()) {
        std::string path = directory + "/image/" + sheet;
        std::vector<char> bytes;
        if (!readWholeFile(path.c_str(), bytes)) {
            // This finding does not pass through checkSheet, so the sheet's name has to be set by
            // hand.
            ArtFinding missing = blocks(found("sheet.missing", "is missing or cannot be opened"));
            missing.sheet = sheet;
            findings.push_back(missing);
            continue;
        }
        // From here to the end of the loop body this name hides the function found, which the
        // branch above still calls.
        std::vector<ArtFinding> found =
            checkSheet(sheet, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        findings.insert(findings.end(), found.begin(), found.end());
    }
    return findings;
}

// Warnings alone leave the art usable, and so does an empty list. What blocks is a sheet that is
// missing, unknown, refused by the reader or too small for its cells.
bool artIsUsable(const std::vector<ArtFinding>& findings) {
    for (const ArtFinding& finding : findings) {
        if (finding.blocking) {
            return false;
        }
    }
    return true;
}
