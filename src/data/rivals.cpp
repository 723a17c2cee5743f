// Reads deta/rival.txt into the rival table, and frees it.
#include "data/rivals.h"

#include "data/table.h"
#include "platform/platform.h"

RivalEntry* rivals = nullptr;
int32_t rivalCount = 0;

bool loadRivals() {
    TextTable table;
    if (!readTable("deta/rival.txt", table)) {
        return false;
    }

    // The old table goes only once the file has been read, so a failed read leaves it in place;
    // pointers into it are dead from here on.
    freeRivals();
    // Sized by every ';', the ones skipped after a record included, so it may exceed rivalCount:
    // "a,;;;b,;" makes 4 rows and 2 records. The () zeroes rows and columns that get no value.
    rivals = new RivalEntry[static_cast<size_t>(table.semicolonCount)]();
    rivalCount = static_cast<int32_t>(table.records.size());

    for (size_t r = 0; r < table.records.size(); ++r) {
        RivalEntry& row = rivals[r];
        forEachColumn(table.records[r], [&row](int32_t column, std::string_view text) {
            switch (column) {
            case 4:
                row.coat = toNumber(text);
                break;
            case 5:
                row.silks = toNumber(text);
                break;
            case 7:
                row.speedGrade = toNumber(text);
                break;
            case 11:
                row.speedAdjust = toNumber(text);
                break;
            default:
                break; // name and descriptive columns
            }
        });
    }
    return true;
}

// delete[] of null does nothing, so this may be called with no table or twice.
void freeRivals() {
    delete[] rivals;
    rivals = nullptr;
    rivalCount = 0;
}

std::vector<std::string> loadRivalNames(int32_t count) {
    // A count of 0 or less gives no names, and the file is then not opened.
    std::vector<std::string> names(static_cast<size_t>(count > 0 ? count : 0));
    std::vector<char> bytes;
    if (names.empty() || !readWholeFile("deta/rival.txt", bytes)) {
        return names;
    }
    const TextTable table =
        splitRecords(std::string_view(bytes.data(), bytes.size()), LineEnds::anyKind);
    for (size_t r = 0; r < names.size() && r < table.records.size(); ++r) {
        forEachColumn(table.records[r], [&](int32_t column, std::string_view text) {
            if (column == 0) {
                names[r] = std::string(text);
            }
        });
    }
    return names;
}
