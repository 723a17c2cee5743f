// How large the desktop wants the window: the scale it asks of programs, and
// the largest scale at which the window still fits the display.
#pragma once

// The scale the desktop asks of windows: GDK_SCALE when it holds a whole
// number of 1 or more, otherwise the X server's Xft.dpi resource in whole
// steps of 96 dots per inch where it is 192 or more; 1 when it asks for none
// or cannot be asked (no X server, as on Wayland). Call it once SDL's video
// is initialised.
int desktopScale();

// The largest scale from 1 to `wanted` at which a client area of `width` ×
// `height` pixels a scale fits the usable area of the first display (the
// screen less the panels); 1 when none larger does or the area is unknown.
int fittingScale(int wanted, int width, int height);
