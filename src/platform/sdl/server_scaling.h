// A window's picture in blocks of whole pixels that the X server scales
// (MIT-SHM and RENDER), so that a window of a larger scale costs the program
// no more than one of the back buffer's own size.
#pragma once

#include <SDL.h>

struct ServerScaling;

// The X server's scaling for `window`, with a surface of `width` × `height`
// pixels (SDL_PIXELFORMAT_RGB888, all black) in memory the server shares;
// null where it cannot be had: another video driver than X11, a server
// without those extensions or on another machine, or another pixel layout.
ServerScaling* openServerScaling(SDL_Window* window, int width, int height);
// The shared surface: draw the picture there. The scaling keeps ownership.
SDL_Surface* serverScalingSurface(ServerScaling* scaling);
// Shows the surface in the window, each pixel a block of place.w / width
// pixels a side with its top left at (place.x, place.y), and black around
// it in a window of `windowWidth` × `windowHeight`. Returns once the server
// has read the surface, so it may be drawn again.
void presentServerScaling(ServerScaling* scaling, const SDL_Rect& place, int windowWidth,
                          int windowHeight);
// Lets go of the server's resources; call it before the window is destroyed.
void closeServerScaling(ServerScaling* scaling);
