// The headless picture of a panel: controls drawn simply into the panel's
// picture, and pictures written as PNG files.
#pragma once

#include <cstdio>
#include <string>

#include "host/panels/panel_model.h"

namespace ewhost::panels {

// Draws every control but the GL areas over the panel's picture: boxes with
// their label and value in the built-in font.
void paintControls(Panel &panel);

// Writes the picture as an 8-bit RGB PNG; false with a reason on failure.
bool writePng(const Image &image, const std::string &path, std::string *error);
// The same onto an open stream (not flushed); *error names no file.
bool writePngTo(const Image &image, std::FILE *file, std::string *error);
// Reads an 8-bit RGB or RGBA PNG (alpha dropped); false with a reason.
bool readPng(const std::string &path, Image *image, std::string *error);

}  // namespace ewhost::panels
