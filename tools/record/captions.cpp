// The recorder's captions: the commentary's calls as a WebVTT file.

#include "captions.h"

#include "platform/platform.h"
#include "race/commentary.h"

#include <cerrno>
#include <cstring>
#include <vector>

// Gathers the commentary's calls in one list that startCaptions empties, captionTick adds to and
// writeCaptions turns into WebVTT text.
const bool captionsAvailable = true;

namespace {

std::vector<Call> calls;

} // namespace

void startCaptions(Language language) {
    calls.clear();
    startCommentary(language);
}

void captionTick() {
    commentOnTick(calls);
}

const std::vector<Call>& captionCalls() {
    return calls;
}

bool writeCaptions(const std::string& path, std::string& error) {
    const std::string text = callsAsWebVtt(calls);
    std::FILE* file = openFile(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed even after a short write, and a failed close counts as a failed write,
    // because buffered bytes may reach the disk only then.
    if (std::fclose(file) != 0 || !written) {
        error = "the file could not be written";
        return false;
    }
    return true;
}
