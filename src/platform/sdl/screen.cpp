// The program's window and how its back buffer reaches the screen.
//
// Where no graphics hardware draws, a renderer would only run the GPU's work
// in software (Mesa's llvmpipe, softpipe or swrast), which costs a fair share
// of a core and a hundred megabytes for what is one copy of the back buffer
// per frame. So the back buffer is shown through the window's own surface
// (shared memory on X11); when that surface has the back buffer's size and
// layout, the frame is drawn straight into it and nothing is copied at all.
// A window of a larger scale has the X server scale the back buffer, which
// lies in memory shared with it (server_scaling.cpp). Where that cannot be
// had, and in full screen from a window of scale 1, each pixel is written as
// a block of whole-number size in the middle of the surface, and only the
// blocks of pixels that changed since the last frame are written again.
// A renderer is used only where the display has more pixels than the window
// has points and real hardware scales the back buffer up to whole-number
// blocks.

#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/server_scaling.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

struct PlatformScreen {
    SDL_Window* window = nullptr;
    // With a hardware renderer: a streaming texture of the back buffer's size and layout.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // At a larger scale: the X server's scaling, with the back buffer in its shared memory.
    ServerScaling* server = nullptr;
    DrawContext backBuffer = nullptr;
    // Without one: whether the back buffer is the window surface itself, and
    // otherwise the window surface it was last copied to.
    bool drawsOnSurface = false;
    SDL_Surface* shownOn = nullptr;
    // The frame last written to that surface, pixel for pixel, and where its
    // blocks stand there: the place of the picture and the size of a block.
    std::vector<Uint32> shown;
    SDL_Rect place{};
    int blockSize = 1;
};

namespace {

// True when the renderer is drawn by graphics hardware: not SDL's own
// software renderer, and not OpenGL done in software by Mesa.
bool drawnByHardware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
        std::strcmp(info.name, "software") == 0) {
        return false;
    }
    if (std::strncmp(info.name, "opengl", 6) != 0) {
        return true;
    }
    // The renderer's GL context is current here.
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned glRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name =
        getString == nullptr ? nullptr : reinterpret_cast<const char*>(getString(glRenderer));
    if (name == nullptr) {
        return false;
    }
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (std::strstr(name, software) != nullptr) {
            return false;
        }
    }
    return true;
}

// A renderer with whole-number scaling of the back buffer, where the display
// is of high density and the renderer runs on hardware; otherwise none. It
// scales the back buffer to the largest whole number that fits the window,
// whatever the window's scale, and in full screen too.
void openHardwareRenderer(Screen screen, int width, int height, int scale) {
    int pixelWidth = width, pixelHeight = height;
    SDL_GetWindowSizeInPixels(screen->window, &pixelWidth, &pixelHeight);
    if (pixelWidth <= width * scale && pixelHeight <= height * scale) {
        return;
    }
    screen->renderer = SDL_CreateRenderer(screen->window, -1, SDL_RENDERER_ACCELERATED);
    if (screen->renderer != nullptr && drawnByHardware(screen->renderer)) {
        SDL_RenderSetLogicalSize(screen->renderer, width, height);
        SDL_RenderSetIntegerScale(screen->renderer, SDL_TRUE);
        screen->texture = SDL_CreateTexture(screen->renderer, SDL_PIXELFORMAT_RGB888,
                                            SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    if (screen->texture == nullptr && screen->renderer != nullptr) {
        SDL_DestroyRenderer(screen->renderer);
        screen->renderer = nullptr;
    }
}

// Copies the back buffer row by row into `pixels`, a bitmap of its own layout.
void copyRows(const SDL_Surface* source, void* pixels, int pitch) {
    const size_t rowBytes = static_cast<size_t>(source->w) * sizeof(Uint32);
    for (int y = 0; y < source->h; ++y) {
        std::memcpy(static_cast<Uint8*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                    static_cast<const Uint8*>(source->pixels) +
                        static_cast<ptrdiff_t>(y) * source->pitch,
                    rowBytes);
    }
}

// The renderer's logical size is the client size with whole-number scaling,
// so on a high-density display each pixel becomes a crisp block.
void presentWithRenderer(Screen screen, const SDL_Surface* source) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(screen->texture, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    copyRows(source, pixels, pitch);
    SDL_UnlockTexture(screen->texture);
    SDL_RenderClear(screen->renderer);
    SDL_RenderCopy(screen->renderer, screen->texture, nullptr, nullptr);
    SDL_RenderPresent(screen->renderer);
}

// Where the picture stands in blocks of `size` pixels in the middle of a
// window of `width` × `height` (at its top left when it is larger).
SDL_Rect centredPlace(const SDL_Surface* source, int width, int height, int size) {
    SDL_Rect place{0, 0, source->w * size, source->h * size};
    place.x = std::max(0, (width - place.w) / 2);
    place.y = std::max(0, (height - place.h) / 2);
    return place;
}

// Writes `count` pixels of one row as blocks of `size` × `size` pixels, the
// first block's top left at `to`, in `size` rows `pitch` bytes apart.
void writeBlocks(const Uint32* from, int count, int size, Uint8* to, int pitch) {
    auto* top = reinterpret_cast<Uint32*>(to);
    if (size == 2) {
        // The usual scale, both rows in one pass, spelt out so that the
        // compiler makes wide stores of it.
        auto* bottom = reinterpret_cast<Uint32*>(to + pitch);
        for (int i = 0; i < count; ++i) {
            top[2 * i] = top[2 * i + 1] = bottom[2 * i] = bottom[2 * i + 1] = from[i];
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::fill_n(top + static_cast<ptrdiff_t>(i) * size, size, from[i]);
    }
    const size_t rowBytes = static_cast<size_t>(count) * size * sizeof(Uint32);
    for (int row = 1; row < size; ++row) {
        std::memcpy(to + static_cast<ptrdiff_t>(row) * pitch, top, rowBytes);
    }
}

// The back buffer written into a window surface of its own layout as the
// blocks of `place`, `size` × `size` pixels each. Only the runs of pixels
// that differ from the frame last written there are written again: a frame
// of the race differs from the last in a tenth of its pixels (the runners
// and the scrolling stands), while writing every block of a window of four
// or more times the pixels would cost more than drawing the frame.
void writeChangedBlocks(Screen screen, const SDL_Surface* source, SDL_Surface* surface,
                        const SDL_Rect& place, int size) {
    constexpr int run = 16; // pixels compared and written at a time: one cache line
    const int width = source->w;
    const bool whole = screen->shown.empty();
    if (whole) {
        screen->shown.resize(static_cast<size_t>(width) * source->h);
    }
    for (int y = 0; y < source->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(source->pixels) + static_cast<ptrdiff_t>(y) * source->pitch);
        Uint32* shownRow = screen->shown.data() + static_cast<ptrdiff_t>(y) * width;
        const size_t rowBytes = static_cast<size_t>(width) * sizeof(Uint32);
        if (!whole && std::memcmp(row, shownRow, rowBytes) == 0) {
            continue;
        }
        Uint8* to = static_cast<Uint8*>(surface->pixels) +
                    static_cast<ptrdiff_t>(place.y + y * size) * surface->pitch +
                    static_cast<ptrdiff_t>(place.x) * sizeof(Uint32);
        for (int x = 0; x < width; x += run) {
            const int count = std::min(run, width - x);
            const size_t bytes = static_cast<size_t>(count) * sizeof(Uint32);
            if (!whole && std::memcmp(row + x, shownRow + x, bytes) == 0) {
                continue;
            }
            std::memcpy(shownRow + x, row + x, bytes);
            writeBlocks(row + x, count, size,
                        to + static_cast<ptrdiff_t>(x) * size * sizeof(Uint32), surface->pitch);
        }
    }
}

// The back buffer shown in the window surface as the largest blocks of
// whole pixels that fit, in the middle of the surface with black around it,
// then shown: one pixel for one at the window's own size, and larger blocks
// in a window of a larger scale or in full screen.
void presentOnSurface(Screen screen, SDL_Surface* source) {
    SDL_Surface* surface = SDL_GetWindowSurface(screen->window);
    if (surface == nullptr) {
        return;
    }
    const int size = std::max(1, std::min(surface->w / source->w, surface->h / source->h));
    SDL_Rect place = centredPlace(source, surface->w, surface->h, size);
    if (surface != screen->shownOn || surface->userdata != screen) {
        // A new surface (the first, or after a change of size) starts black
        // around the picture, and the whole picture is written into it. SDL
        // may make the new surface where the old one was, so a surface is
        // known as written by the mark it carries, not by its address alone.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        surface->userdata = screen;
        screen->shownOn = surface;
        screen->shown.clear();
    }
    screen->place = place;
    screen->blockSize = size;
    if (surface->format->format == source->format->format && surface->w >= place.w &&
        surface->h >= place.h && !SDL_MUSTLOCK(surface)) {
        // The usual case: the same layout, so whole runs of pixels (SDL's
        // blits go pixel by pixel, and scaled ones through fixed-point steps).
        writeChangedBlocks(screen, source, surface, place, size);
    } else if (size > 1) {
        SDL_BlitScaled(source, nullptr, surface, &place);
    } else {
        SDL_BlitSurface(source, nullptr, surface, &place);
    }
    SDL_UpdateWindowSurface(screen->window);
}

// The window surface is replaced when the window changes size. Its pixels
// stay in place until SDL_GetWindowSurface is asked for the new one, so the
// back buffer moves into memory of its own with every pixel it holds.
void moveBackBufferOffSurface(Screen screen) {
    DrawContext own =
        createBackBuffer(contextWidth(screen->backBuffer), contextHeight(screen->backBuffer));
    if (own == nullptr) {
        return;
    }
    copyOpaque(own, 0, 0, contextWidth(own), contextHeight(own), screen->backBuffer, 0, 0);
    deleteBackBuffer(screen->backBuffer);
    screen->backBuffer = own;
    screen->drawsOnSurface = false;
    screen->shownOn = nullptr;
}

} // namespace

Screen openScreen(int width, int height, int scale) {
    Screen screen = new PlatformScreen;
    screen->place = SDL_Rect{0, 0, width * scale, height * scale};
    screen->blockSize = scale;
    // A fixed client area: not resizable, so the window cannot be maximised.
    screen->window =
        SDL_CreateWindow("GALLOP", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width * scale,
                         height * scale, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (screen->window != nullptr) {
        openHardwareRenderer(screen, width, height, scale);
    }
    if (screen->window != nullptr && screen->renderer == nullptr && scale > 1) {
        screen->server = openServerScaling(screen->window, width, height);
        if (screen->server != nullptr) {
            screen->backBuffer = createBackBufferOn(serverScalingSurface(screen->server));
        }
    }
    if (screen->window != nullptr && screen->renderer == nullptr && screen->backBuffer == nullptr) {
        // The window surface as plain memory, never through a renderer of its own.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* surface = SDL_GetWindowSurface(screen->window);
        if (surface == nullptr) {
            closeScreen(screen);
            return nullptr;
        }
        if (surface->w == width && surface->h == height) {
            screen->backBuffer = createBackBufferOn(surface);
            screen->drawsOnSurface = screen->backBuffer != nullptr;
            screen->shownOn = surface;
        }
    }
    if (screen->window != nullptr && screen->backBuffer == nullptr) {
        screen->backBuffer = createBackBuffer(width, height);
    }
    if (screen->backBuffer == nullptr) {
        closeScreen(screen);
        return nullptr;
    }
    return screen;
}

void showScreen(Screen screen) {
    SDL_ShowWindow(screen->window);
}

void setScreenIcon(Screen screen, const uint32_t* pixels, int size) {
    // SDL copies the pixels into the window's properties (_NET_WM_ICON on X11).
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels), size, size, 32, size * static_cast<int>(sizeof(uint32_t)),
        SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(screen->window, icon);
        SDL_FreeSurface(icon);
    }
}

void closeScreen(Screen screen) {
    if (screen == nullptr) {
        return;
    }
    deleteBackBuffer(screen->backBuffer);
    closeServerScaling(screen->server);
    if (screen->texture != nullptr) {
        SDL_DestroyTexture(screen->texture);
    }
    if (screen->renderer != nullptr) {
        SDL_DestroyRenderer(screen->renderer);
    }
    if (screen->window != nullptr) {
        SDL_DestroyWindow(screen->window);
    }
    delete screen;
}

SDL_Window* screenWindow(Screen screen) {
    return screen->window;
}

DrawContext screenBackBuffer(Screen screen) {
    return screen->backBuffer;
}

void toggleFullScreen(Screen screen) {
    const bool full = (SDL_GetWindowFlags(screen->window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(screen->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

SDL_Point pictureAt(Screen screen, int x, int y) {
    const int width = contextWidth(screen->backBuffer);
    const int height = contextHeight(screen->backBuffer);
    if (screen->renderer == nullptr) {
        // A point on the black around the picture goes to its nearest edge.
        x = (x - screen->place.x) / screen->blockSize;
        y = (y - screen->place.y) / screen->blockSize;
    }
    return SDL_Point{std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1)};
}

const char* screenPresenter(Screen screen) {
    return screen->renderer != nullptr ? "hardware renderer"
           : screen->server != nullptr ? "X server"
                                       : "window surface";
}

void presentScreen(Screen screen) {
    SDL_Surface* source = contextSurface(screen->backBuffer);
    if (source == nullptr) {
        return;
    }
    if (screen->renderer != nullptr) {
        presentWithRenderer(screen, source);
        return;
    }
    if (screen->server != nullptr) {
        int width = 0, height = 0;
        SDL_GetWindowSize(screen->window, &width, &height);
        screen->blockSize = std::max(1, std::min(width / source->w, height / source->h));
        screen->place = centredPlace(source, width, height, screen->blockSize);
        presentServerScaling(screen->server, screen->place, width, height);
        return;
    }
    if (screen->drawsOnSurface) {
        if (SDL_UpdateWindowSurface(screen->window) == 0) {
            return;
        }
        moveBackBufferOffSurface(screen);
        if (screen->drawsOnSurface) {
            return;
        }
        source = contextSurface(screen->backBuffer);
    }
    presentOnSurface(screen, source);
}
