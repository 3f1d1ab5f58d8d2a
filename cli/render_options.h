// The program's picture options (--render, --render-before, --render-size,
// --render-view) and their parsers.
#pragma once

#include <string>

namespace ewcli {

struct RenderOptions {
  std::string afterPath;   // --render: the result; empty: no picture
  std::string beforePath;  // --render-before: the input, seen the same way
  int width = 1280;        // --render-size WxH
  int height = 960;
  bool sizeGiven = false;
  bool wholeMesh = false;  // --render-view all; else the beveled polygons
  bool viewGiven = false;

  bool wanted() const { return !afterPath.empty() || !beforePath.empty(); }
};

// Whether this program was built with pictures.
bool picturesBuiltIn();

// Each stores a value of its option or gives false with a one-line *error.
bool parseRenderPath(const char *option, const std::string &value, std::string *path,
                     std::string *error);
// WxH, each side a whole number from 16 to 8192.
bool parseRenderSize(const std::string &value, RenderOptions *options, std::string *error);
// all or selection.
bool parseRenderView(const std::string &value, RenderOptions *options, std::string *error);

// The checks of the options together: --render-size and --render-view need
// a picture, and a build without pictures refuses them. False with *error.
bool checkRenderOptions(const RenderOptions &options, std::string *error);

}  // namespace ewcli
