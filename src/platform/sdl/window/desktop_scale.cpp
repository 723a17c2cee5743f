// The desktop's scale, from the environment and the X server's resources.
//
// GTK and Qt programs on X11 are scaled by GDK_SCALE, and the desktop's
// settings for a high-density screen put Xft.dpi into the X server's
// resource database (96 is one pixel a point). libX11 reads that database;
// where the program runs on another video driver it is not asked.

#include "platform/sdl/window/desktop_scale.h"

#include <SDL.h>

#if GALLOP_HAS_X11
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#endif

#include <cstdlib>
#include <cstring>

namespace {

// A whole number of 1 or more spelt out alone; 0 for anything else.
int wholeNumber(const char* text) {
    if (text == nullptr || *text < '0' || *text > '9') {
        return 0;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 1 && value <= 1000 ? static_cast<int>(value) : 0;
}

// The Xft.dpi resource of the X server that SDL's window goes to; 0 without one.
double xftDpi() {
#if GALLOP_HAS_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return 0;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 0;
    }
    double dpi = 0;
    // The RESOURCE_MANAGER property of the root window, as read when the
    // connection was opened; null when no resources were loaded.
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) != 0 &&
                value.addr != nullptr) {
                dpi = std::strtod(value.addr, nullptr);
            }
            XrmDestroyDatabase(database);
        }
    }
    XCloseDisplay(display);
    return dpi;
#else
    return 0;
#endif
}

} // namespace

int desktopScale() {
    if (const int scale = wholeNumber(SDL_getenv("GDK_SCALE"))) {
        return scale;
    }
    const double dpi = xftDpi();
    return dpi >= 192 && dpi < 96000 ? static_cast<int>(dpi / 96) : 1;
}

int fittingScale(int wanted, int width, int height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    int scale = wanted;
    while (scale > 1 && (width * scale > usable.w || height * scale > usable.h)) {
        --scale;
    }
    return scale;
}
