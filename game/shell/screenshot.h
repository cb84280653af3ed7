// Screenshots of the screen surface as numbered BMP files.
#pragma once

#include <string>

struct SDL_Surface;

// Writes the surface as "<folder>/qz_shot<n>.bmp" with the first n from 1 up
// whose file does not exist yet; an existing file is never overwritten.
// Returns n, or 0 when nothing could be written.
int SaveScreenshot(SDL_Surface* surface, const std::string& folder);
