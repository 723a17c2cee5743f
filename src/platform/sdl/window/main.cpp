// The windowed program on SDL2: the main window, its back buffer, the event
// loop that turns window events into the shell's handlers, and the paint that
// shows the back buffer.

#include "platform/platform.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window/desktop_scale.h"
#include "platform/sdl/window/icon.h"
#include "race/commentary.h"
#include "race/records.h"
#include "shell/shell.h"
#include "sound/synth.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int clientWidth = 800;
constexpr int clientHeight = 600;
// The largest block a pixel of the window can be made with --scale.
constexpr int largestScale = 4;

const char* const usageLine =
    "usage: gallop [--commentary] [--lang en|ja|fr] [--mute] [--scale N] | --help | --version\n";

// The picture is drawn again only when the race has moved. The frame thread
// counts the updates that changed the race's records (the picture is drawn
// from them alone); a paint asked for by the race when none has since the
// last draw would show the same picture again, and is skipped. Through the
// wait in the gate, a hundred ticks, the window then draws one picture.
std::atomic<uint32_t> raceMoves{0};
uint32_t movesDrawn = 0; // on the main thread, with drawnOnce
bool drawnOnce = false;

// For tests that match a screenshot to the race's moment: with
// GALLOP_SHOWN_LOG naming a file, each picture shown is noted there once it
// has gone to the window, as the race's tick before its draw and after it,
// "FIRST LAST" a line; the picture is that of a tick between the two. A test
// learns from it which pictures can be on the screen, however slowly the
// machine runs. Nothing is noted otherwise.
std::FILE* const shownLog = [] {
    const char* path = SDL_getenv("GALLOP_SHOWN_LOG");
    return path == nullptr || *path == '\0' ? nullptr : std::fopen(path, "w");
}();

int32_t tickNow() {
    lockScene();
    const int32_t now = tick;
    unlockScene();
    return now;
}

// The scene's draw into the back buffer, then the whole back buffer to the
// window: always when the window must be drawn again (`whole`), and at the
// race's request when it has moved.
void paint(Screen screen, bool whole) {
    const uint32_t moves = raceMoves.load(std::memory_order_acquire);
    if (!whole && drawnOnce && moves == movesDrawn) {
        return;
    }
    const int32_t first = shownLog != nullptr ? tickNow() : 0;
    onPaint(screenBackBuffer(screen));
    const int32_t last = shownLog != nullptr ? tickNow() : 0;
    presentScreen(screen);
    if (shownLog != nullptr) {
        std::fprintf(shownLog, "%d %d\n", first, last);
        std::fflush(shownLog);
    }
    movesDrawn = moves;
    drawnOnce = true;
}

// Runs until the window is asked to close: by the race, by Escape, by the
// window manager or by an interrupt.
void runEventLoop(Screen screen) {
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        if (event.type == closeRequestEventType() || event.type == SDL_QUIT) {
            return;
        }
        if (event.type == paintRequestEventType()) {
            paintRequestTaken();
            paint(screen, false);
            continue;
        }
        switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                return;
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                paint(screen, true);
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            paint(screen, true);
            break;
        case SDL_KEYDOWN:
            // F11 or Alt+Enter: full screen and back. The race never hears of it.
            if (event.key.repeat == 0 &&
                (event.key.keysym.sym == SDLK_F11 ||
                 ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
                  (event.key.keysym.mod & KMOD_ALT) != 0))) {
                toggleFullScreen(screen);
            }
            break;
        case SDL_KEYUP:
            onKeyUp(event.key.keysym.sym == SDLK_ESCAPE ? escapeKey : 0);
            break;
        case SDL_MOUSEMOTION: {
            // The shell keeps the cursor in the picture's pixels, whatever their size.
            const SDL_Point at = pictureAt(screen, event.motion.x, event.motion.y);
            onMouseMove(at.x, at.y);
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                onLeftButtonUp();
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                onRightButtonUp();
            }
            break;
        default:
            break;
        }
    }
}

// SDL falls back to drawing off screen when no display takes the window: the
// race would then run where no one sees it and end as if it had been shown.
// Unless SDL_VIDEODRIVER names the drivers to use, only drivers that show a
// window are tried, so that a display that cannot be reached is reported.
void useOnlyVisibleVideoDrivers() {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
        return;
    }
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name != "offscreen" && name != "dummy" && name != "evdev") {
            drivers += (drivers.empty() ? "" : ",") + name;
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// What follows the race after each update, on the frame thread: whether it
// moved; with --commentary, the race's calls on standard output, one line
// each as it is made, its time from the start and its text; with a sound
// device open, the tick's sound, handed to the device as the tick's picture
// is asked for. The records are read under the scene lock (the sound is made
// as they are read, some 35 µs a tick, before this tick's paint is asked
// for), and the lines are written and the sound handed over after it is
// released, so a slow reader of the output never holds up a paint.
bool commentaryWanted = false;
Language commentaryLanguage = Language::english;
bool soundPlayed = false;
bool raceFollowed = false;
std::vector<Call> calls;
std::vector<float> tickSound;
RecordsCopy recordsSeen;

void followRace() {
    lockScene();
    if (recordsChanged(recordsSeen)) {
        raceMoves.fetch_add(1, std::memory_order_release);
    }
    if (!raceFollowed) {
        // The first update has run, so the race is seated.
        if (commentaryWanted) {
            startCommentary(commentaryLanguage);
        }
        if (soundPlayed) {
            // Tick 0, the race before its first update, has no picture: its
            // sound is made, as the recorder makes it, and never heard.
            startSound();
            soundForTick(tickSound);
        }
        raceFollowed = true;
    }
    const size_t before = calls.size();
    if (commentaryWanted) {
        commentOnTick(calls);
    }
    std::vector<Call> made(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end());
    tickSound.clear();
    if (soundPlayed) {
        soundForTick(tickSound);
    }
    unlockScene();
    for (const Call& call : made) {
        std::printf("%s %s\n", callTime(call.tick).c_str(), call.text.c_str());
        std::fflush(stdout);
    }
    playSoundFrames(tickSound.data(), static_cast<int>(tickSound.size() / 2));
}

bool hasArgument(int argc, char* argv[], const char* wanted) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == wanted) {
            return true;
        }
    }
    return false;
}

// --help and --version are answered on standard output, with no window;
// any other argument is ignored, as the program takes none.
bool answerInformationRequest(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            std::fputs(usageLine, stdout);
            std::fputs("Plays the horse race in an 800x600 window, with the data files deta/\n"
                       "and the sprite sheets image/ of the current directory. The window\n"
                       "closes itself after 700 ticks (about 21 seconds), or at once on Escape.\n"
                       "F11 or Alt+Enter toggles full screen. Other arguments are ignored.\n"
                       "  --commentary  print the race's calls on standard output as they\n"
                       "                are made, one a line: the time from the start\n"
                       "                (M:SS.mmm, 30 ms a tick) and the text\n"
                       "  --lang LANG   the language of the calls: en, ja or fr (default:\n"
                       "                from LC_ALL, LC_MESSAGES or LANG, else en)\n"
                       "  --mute        play no sound (the race is heard through the default\n"
                       "                sound device, or not at all when there is none)\n"
                       "  --scale N     show each pixel as an N x N block, N from 1 to 4\n"
                       "                (default: the desktop's scale, from GDK_SCALE or\n"
                       "                Xft.dpi, where the window fits the screen; else 1)\n"
                       "  --help        print this help and exit\n"
                       "  --version     print the version and exit\n",
                       stdout);
            return true;
        }
        if (argument == "--version") {
            std::printf("gallop %s\n", GALLOP_VERSION);
            return true;
        }
    }
    return false;
}

// Hands `take` the value after each `name` among the arguments, in order
// (empty when nothing follows it), until it refuses one; false then.
template <typename Take> bool takeValues(int argc, char* argv[], const char* name, Take take) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == name && !take(std::string(i + 1 < argc ? argv[++i] : ""))) {
            return false;
        }
    }
    return true;
}

// --scale N: the window's scale asked for, 0 when none is, and -1 when N is
// not a whole number from 1 to largestScale.
int scaleArgument(int argc, char* argv[]) {
    int scale = 0;
    const bool good = takeValues(argc, argv, "--scale", [&scale](const std::string& value) {
        if (value.size() != 1 || value[0] < '1' || value[0] > '0' + largestScale) {
            return false;
        }
        scale = value[0] - '0';
        return true;
    });
    return good ? scale : -1;
}

// --lang LANG: the language of the calls, that of the user's locale unless
// it names one; false, with the value refused in `refused`, when it names
// none that the commentary speaks.
bool languageArgument(int argc, char* argv[], Language& language, std::string& refused) {
    language =
        languageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    return takeValues(argc, argv, "--lang", [&](const std::string& value) {
        refused = value;
        return languageNamed(value, language);
    });
}

} // namespace

int main(int argc, char* argv[]) {
    if (isMessageBoxProcess()) {
        return showMessageBoxProcess();
    }
    if (answerInformationRequest(argc, argv)) {
        return 0;
    }
    const int scaleAsked = scaleArgument(argc, argv);
    if (scaleAsked < 0) {
        std::fprintf(stderr, "gallop: --scale takes a whole number from 1 to %d\n%s", largestScale,
                     usageLine);
        return 2;
    }
    std::string refusedLanguage;
    if (!languageArgument(argc, argv, commentaryLanguage, refusedLanguage)) {
        std::fprintf(stderr, "gallop: --lang needs en, ja or fr: '%s'\n%s", refusedLanguage.c_str(),
                     usageLine);
        return 2;
    }
    useOnlyVisibleVideoDrivers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "gallop: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    // Without --scale, the desktop's scale where the window fits the screen.
    const int scale = scaleAsked != 0 ? scaleAsked
                                      : fittingScale(std::min(desktopScale(), largestScale),
                                                     clientWidth, clientHeight);
    Screen screen = openScreen(clientWidth, clientHeight, scale);
    if (screen == nullptr) {
        std::fprintf(stderr, "gallop: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    setScreenIcon(screen, windowIconPixels, windowIconSize);
    setPlatformWindow(screenWindow(screen));
    // Without a sound device, or with --mute, which leaves the device
    // alone, the race plays silently.
    commentaryWanted = hasArgument(argc, argv, "--commentary");
    soundPlayed = !hasArgument(argc, argv, "--mute") && openSoundOutput();
    afterUpdateProc = followRace;
    // Starts the frame thread and then the race, before any event is handled.
    // The window appears only once the race is set up: when a data file
    // cannot be used, the message box shows alone and the program ends.
    onCreate();
    if (closeRequestCount() == 0) {
        showScreen(screen);
    }
    runEventLoop(screen);
    // The frame thread ends before the window and the back buffer it paints
    // into go away.
    onDestroy();
    closeSoundOutput();
    setPlatformWindow(nullptr);
    closeScreen(screen);
    SDL_Quit();
    // Ended by a signal while the message box was up: the shell's way of
    // saying so.
    const int signal = messageBoxInterruption();
    return signal != 0 ? 128 + signal : 0;
}
