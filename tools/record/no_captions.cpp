// The recorder without captions, for the Windows build, which carries no
// commentary: the command line refuses --captions, so nothing here is ever
// asked to write them.

#include "captions.h"

const bool captionsAvailable = false;

void startCaptions(Language) {}

void captionTick() {}

const std::vector<Call>& captionCalls() {
    static const std::vector<Call> none;
    return none;
}

bool writeCaptions(const std::string& /*path*/, std::string& error) {
    error = "this build of the recorder cannot write captions";
    return false;
}
