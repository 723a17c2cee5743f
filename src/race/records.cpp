// The globals that hold the race's records, and their release.
#include "race/records.h"

#include <cstring>

RaceState* race = nullptr;
Runner* runners = nullptr;
int32_t tick = 0;
int32_t runStep = 0;

void releaseRaceRecords() {
    delete[] runners;
    runners = nullptr;
    delete race;
    race = nullptr;
}

bool recordsChanged(RecordsCopy& copy) {
    if (race == nullptr || runners == nullptr) {
        copy.taken = false;
        return true;
    }
    const int32_t count = activeRunnerCount();
    const size_t runnerBytes = static_cast<size_t>(count) * sizeof(Runner);
    // Compared and copied as bytes, padding too, so that a copy matches
    // the records it was taken from exactly.
    const bool same = copy.taken && copy.count == count &&
                      std::memcmp(&copy.state, race, sizeof(RaceState)) == 0 &&
                      std::memcmp(copy.runners, runners, runnerBytes) == 0;
    if (!same) {
        std::memcpy(&copy.state, race, sizeof(RaceState));
        std::memcpy(copy.runners, runners, runnerBytes);
        copy.count = count;
        copy.taken = true;
    }
    return !same;
}
