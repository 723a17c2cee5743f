// The window's sound device: SDL audio at 48 kHz, stereo, 32-bit float,
// fed a tick at a time by the frame thread while SDL's audio thread plays it.
#pragma once

// Opens the default output device and starts it playing; silence until the
// first frames arrive. False when SDL's audio cannot start or no device
// opens: the program then plays silently, and playSoundFrames does nothing.
bool openSoundOutput();

// Hands `frames` stereo frames (left and right interleaved) to the device,
// to be heard right after those handed before. One thread only, the frame
// thread; it never waits for the audio thread.
void playSoundFrames(const float* samples, int frames);

// Stops the device and forgets what it had not played yet. Call it once
// playSoundFrames can no longer be called.
void closeSoundOutput();
