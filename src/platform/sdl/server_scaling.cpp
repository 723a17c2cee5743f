// The window's picture in blocks of whole pixels, scaled by the X server.
//
// A window of a larger scale has four or more times the back buffer's
// pixels. Written by the program, those blocks cost it more than the draw
// itself, mostly in memory traffic. Here the back buffer lies in memory it
// shares with the X server (MIT-SHM): each frame the server copies it into
// a pixmap of the back buffer's size and scales that into the window with
// the RENDER extension, nearest pixel, which a desktop's X server mostly
// does on the graphics hardware. The program's part is four requests a frame.

#include "platform/sdl/server_scaling.h"

#if GALLOP_HAS_X11

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

struct ServerScaling {
    Display* display = nullptr;
    Window window = 0;
    XShmSegmentInfo segment{};
    bool attached = false;
    XImage* image = nullptr;
    Pixmap pixmap = 0;
    GC gc = nullptr;
    Picture from = 0; // the pixmap, read through a transform to whole blocks
    Picture to = 0;   // the window
    int blockSize = 0;
    SDL_Surface* surface = nullptr;
};

namespace {

// Set by the error handler below while the shared memory is attached: a
// server that cannot reach the program's memory (one on another machine)
// answers with an error rather than ending the program.
bool attachFailed = false;

int noteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// The server's pixels for `visual` at depth 24 are 32 bits of 0x00RRGGBB,
// the back buffer's layout.
bool layoutMatches(const XImage* image) {
    return image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
           image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff;
}

bool attachSegment(ServerScaling* scaling, int width, int height, Visual* visual) {
    scaling->image =
        XShmCreateImage(scaling->display, visual, 24, ZPixmap, nullptr, &scaling->segment,
                        static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (scaling->image == nullptr || !layoutMatches(scaling->image)) {
        return false;
    }
    const size_t bytes = static_cast<size_t>(scaling->image->bytes_per_line) * height;
    scaling->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (scaling->segment.shmid < 0) {
        return false;
    }
    scaling->segment.shmaddr = static_cast<char*>(shmat(scaling->segment.shmid, nullptr, 0));
    // The segment goes away once both sides have let go of it.
    if (scaling->segment.shmaddr == reinterpret_cast<char*>(-1)) {
        scaling->segment.shmaddr = nullptr;
        shmctl(scaling->segment.shmid, IPC_RMID, nullptr);
        return false;
    }
    scaling->image->data = scaling->segment.shmaddr;
    scaling->segment.readOnly = True;
    XSync(scaling->display, False);
    attachFailed = false;
    auto* previous = XSetErrorHandler(noteAttachError);
    XShmAttach(scaling->display, &scaling->segment);
    XSync(scaling->display, False);
    XSetErrorHandler(previous);
    shmctl(scaling->segment.shmid, IPC_RMID, nullptr);
    scaling->attached = !attachFailed;
    return scaling->attached;
}

bool openPictures(ServerScaling* scaling, int width, int height, Visual* visual) {
    XRenderPictFormat* windowFormat = XRenderFindVisualFormat(scaling->display, visual);
    XRenderPictFormat* pixmapFormat =
        XRenderFindStandardFormat(scaling->display, PictStandardRGB24);
    if (windowFormat == nullptr || pixmapFormat == nullptr) {
        return false;
    }
    scaling->pixmap = XCreatePixmap(scaling->display, scaling->window, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 24);
    scaling->gc = XCreateGC(scaling->display, scaling->pixmap, 0, nullptr);
    scaling->from =
        XRenderCreatePicture(scaling->display, scaling->pixmap, pixmapFormat, 0, nullptr);
    scaling->to = XRenderCreatePicture(scaling->display, scaling->window, windowFormat, 0, nullptr);
    XRenderSetPictureFilter(scaling->display, scaling->from, FilterNearest, nullptr, 0);
    return true;
}

} // namespace

ServerScaling* openServerScaling(SDL_Window* window, int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    Display* display = info.info.x11.display;
    int event = 0, error = 0;
    if (!XShmQueryExtension(display) || !XRenderQueryExtension(display, &event, &error)) {
        return nullptr;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0 ||
        attributes.depth != 24) {
        return nullptr;
    }
    auto* scaling = new ServerScaling;
    scaling->display = display;
    scaling->window = info.info.x11.window;
    if (!attachSegment(scaling, width, height, attributes.visual) ||
        !openPictures(scaling, width, height, attributes.visual)) {
        closeServerScaling(scaling);
        return nullptr;
    }
    scaling->surface =
        SDL_CreateRGBSurfaceWithFormatFrom(scaling->image->data, width, height, 32,
                                           scaling->image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
    if (scaling->surface == nullptr) {
        closeServerScaling(scaling);
        return nullptr;
    }
    std::memset(scaling->image->data, 0,
                static_cast<size_t>(scaling->image->bytes_per_line) * height);
    return scaling;
}

SDL_Surface* serverScalingSurface(ServerScaling* scaling) {
    return scaling->surface;
}

void presentServerScaling(ServerScaling* scaling, const SDL_Rect& place, int windowWidth,
                          int windowHeight) {
    Display* display = scaling->display;
    const int size = place.w / scaling->surface->w;
    if (size != scaling->blockSize) {
        // Each point of the window reads the pixel 1/size of its way in: the
        // middle of every block falls well inside its pixel.
        XTransform transform{};
        transform.matrix[0][0] = transform.matrix[1][1] = XDoubleToFixed(1.0 / size);
        transform.matrix[2][2] = XDoubleToFixed(1.0);
        XRenderSetPictureTransform(display, scaling->from, &transform);
        scaling->blockSize = size;
    }
    XShmPutImage(display, scaling->pixmap, scaling->gc, scaling->image, 0, 0, 0, 0,
                 static_cast<unsigned>(scaling->surface->w),
                 static_cast<unsigned>(scaling->surface->h), False);
    // Black around the picture: above, below, left and right of it.
    const auto length = [](int value) { return static_cast<unsigned short>(std::max(0, value)); };
    const XRenderColor black{0, 0, 0, 0xffff};
    const short right = static_cast<short>(place.x + place.w);
    const short bottom = static_cast<short>(place.y + place.h);
    const short top = static_cast<short>(place.y);
    const XRectangle around[] = {{0, 0, length(windowWidth), length(place.y)},
                                 {0, bottom, length(windowWidth), length(windowHeight - bottom)},
                                 {0, top, length(place.x), length(place.h)},
                                 {right, top, length(windowWidth - right), length(place.h)}};
    XRenderFillRectangles(display, PictOpSrc, scaling->to, &black, around, 4);
    XRenderComposite(display, PictOpSrc, scaling->from, None, scaling->to, 0, 0, 0, 0, place.x,
                     place.y, static_cast<unsigned>(place.w), static_cast<unsigned>(place.h));
    // The server has read the shared memory before the next draw changes it.
    XSync(display, False);
}

void closeServerScaling(ServerScaling* scaling) {
    if (scaling == nullptr) {
        return;
    }
    if (scaling->surface != nullptr) {
        SDL_FreeSurface(scaling->surface);
    }
    Display* display = scaling->display;
    if (scaling->to != 0) {
        XRenderFreePicture(display, scaling->to);
    }
    if (scaling->from != 0) {
        XRenderFreePicture(display, scaling->from);
    }
    if (scaling->gc != nullptr) {
        XFreeGC(display, scaling->gc);
    }
    if (scaling->pixmap != 0) {
        XFreePixmap(display, scaling->pixmap);
    }
    if (scaling->attached) {
        XShmDetach(display, &scaling->segment);
    }
    if (scaling->image != nullptr) {
        scaling->image->data = nullptr;
        XDestroyImage(scaling->image);
    }
    if (scaling->segment.shmaddr != nullptr) {
        shmdt(scaling->segment.shmaddr);
    }
    XSync(display, False);
    delete scaling;
}

#else

// Without libX11's RENDER and MIT-SHM the window scales in the program.
ServerScaling* openServerScaling(SDL_Window*, int, int) {
    return nullptr;
}
SDL_Surface* serverScalingSurface(ServerScaling*) {
    return nullptr;
}
void presentServerScaling(ServerScaling*, const SDL_Rect&, int, int) {}
void closeServerScaling(ServerScaling*) {}

#endif
