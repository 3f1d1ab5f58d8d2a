// Parsing and checking the picture options.
#include "cli/render_options.h"

#include <cerrno>
#include <cstdlib>

namespace ewcli {

namespace {

constexpr long kMinSide = 16;
constexpr long kMaxSide = 8192;

// A whole number of kMinSide to kMaxSide from the whole text; false otherwise.
bool parseSide(const std::string &text, int *side) {
  // strtol() would skip leading spaces and take a sign, so " 640" and "+640" are refused here.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char *end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  // A character left at end refuses "640px", and errno catches a number too big for a long.
  if (*end != '\0' || errno != 0 || value < kMinSide || value > kMaxSide) return false;
  *side = static_cast<int>(value);
  return true;
}

}  // namespace

bool picturesBuiltIn() {
#if EW_RENDER
  return true;
#else
  return false;
#endif
}

bool parseRenderPath(const char *option, const std::string &value, std::string *path,
                     std::string *error) {
  if (value.empty()) {
    *error = std::string(option) + " needs a file name";
    return false;
  }
  *path = value;
  return true;
}

bool parseRenderSize(const std::string &value, RenderOptions *options, std::string *error) {
  // The first x splits the text: "1280x960" gives 1280 and 960, while "640x480x2" leaves "480x2",
  // which parseSide() refuses.
  const size_t x = value.find_first_of("xX");
  int width = 0, height = 0;
  // The test for a missing x must come first: npos + 1 wraps to 0, so "640" would otherwise pass
  // as 640 by 640.
  if (x == std::string::npos || !parseSide(value.substr(0, x), &width) ||
      !parseSide(value.substr(x + 1), &height)) {
    *error = "--render-size needs WIDTHxHEIGHT, each from " + std::to_string(kMinSide) + " to " +
             std::to_string(kMaxSide) + " pixels, such as 1280x960, not '" + value + "'";
    return false;
  }
  // The options change only after both sides are parsed, so a bad value leaves them as they were.
  options->width = width;
  options->height = height;
  // Lets checkRenderOptions() tell a size that was given from the defaults, even when the numbers
  // are equal.
  options->sizeGiven = true;
  return true;
}

bool parseRenderView(const std::string &value, RenderOptions *options, std::string *error) {
  if (value != "all" && value != "selection") {
    *error = "--render-view needs all or selection, not '" + value + "'";
    return false;
  }
  options->wholeMesh = value == "all";
  options->viewGiven = true;
  return true;
}

bool checkRenderOptions(const RenderOptions &options, std::string *error) {
  if (options.wanted() && !picturesBuiltIn()) {
    *error = "this edgewright was built without pictures (--render, --render-before)";
    return false;
  }
  // When both options are given without a picture, the message names --render-size.
  if ((options.sizeGiven || options.viewGiven) && !options.wanted()) {
    *error = std::string(options.sizeGiven ? "--render-size" : "--render-view") +
             " needs --render or --render-before";
    return false;
  }
  return true;
}

}  // namespace ewcli
