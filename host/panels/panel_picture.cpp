// Drawing the controls of a headless panel and reading and writing PNG files.
#include "host/panels/panel_picture.h"

#ifndef _WIN32
#include <png.h>
#endif

#include <algorithm>
#include <cstdio>
#include <memory>

#include "host/panels/bitmap_font.h"

namespace ewhost::panels {
namespace {

// The palette follows state: a chosen item, a selected list line or a toggle that is on gets
// kPressed with kWhite text, and its other state a light fill with kBlack text. kInfoField sets an
// info field apart from the editable ones and also fills the scroll bar's track.
constexpr uint8_t kBlack[3] = {0, 0, 0};
constexpr uint8_t kWhite[3] = {255, 255, 255};
constexpr uint8_t kField[3] = {255, 255, 255};
constexpr uint8_t kInfoField[3] = {224, 224, 224};
constexpr uint8_t kButton[3] = {214, 214, 214};
constexpr uint8_t kPressed[3] = {80, 96, 140};
constexpr uint8_t kBorder[3] = {64, 64, 64};
constexpr int kScrollBarWidth = 10;

// Fills the whole rectangle with the border colour and then the inside over it, which leaves a
// frame one pixel wide. The frame counts in w and h: a 10 x 20 box keeps an inside of 8 x 18.
void box(Image &image, int x, int y, int w, int h, const uint8_t fill[3]) {
  image.fillRect(x, y, w, h, kBorder[0], kBorder[1], kBorder[2]);
  image.fillRect(x + 1, y + 1, w - 2, h - 2, fill[0], fill[1], fill[2]);
}

// Text vertically centred in a row of height h starting at y.
void rowText(Image &image, int x, int y, int h, const std::string &text, const uint8_t rgb[3],
             int clipRight) {
  drawText(image, x, y + (h - kGlyphHeight) / 2, text, rgb, clipRight);
}

// An index of -1, or one past the items as they are now, gives an empty text, so a pop-up without
// a valid choice is drawn as an empty box.
std::string itemText(const std::vector<std::string> &items, int index) {
  return index >= 0 && index < int(items.size()) ? items[size_t(index)] : "";
}

void paintControl(Image &image, const Control &c) {
  // Single-row parts take the top 20 pixels at most, however tall the control is; list boxes and
  // buttons use c.height itself.
  const int h = std::min(c.height, kRowHeight);
  const int hot = c.hotX();
  const int inputWidth = c.width - c.labelWidth;
  const bool labelBeside = c.labelWidth > 0;
  if (labelBeside) rowText(image, c.x, c.y, h, c.label, kBlack, hot);
  switch (c.type) {
    case ControlType::kInfo:
    case ControlType::kEdit:
    case ControlType::kFile:
    case ControlType::kFloat: {
      box(image, hot, c.y, inputWidth, h, c.type == ControlType::kInfo ? kInfoField : kField);
      char number[64];
      // Six significant digits are shown, so 0.1234567 reads 0.123457; c.number itself keeps its
      // full precision.
      std::snprintf(number, sizeof number, "%g", c.number);
      rowText(image, hot + 4, c.y, h, c.type == ControlType::kFloat ? number : c.text, kBlack,
              hot + inputWidth - 2);
      break;
    }
    case ControlType::kChoice: {
      int itemX = hot;
      int itemY = c.y;
      int i = 0;
      for (const std::string &item : c.items()) {
        // Twelve pixels of padding on each side of the text. The box is two pixels narrower than
        // the step to the next item, which leaves a gap: a text of 30 pixels steps by 54 and gets
        // a box of 52.
        const int itemWidth = textWidthOf(item) + 24;
        const bool chosen = i == c.index;
        box(image, itemX, itemY, itemWidth - 2, h, chosen ? kPressed : kButton);
        rowText(image, itemX + 12, itemY, h, item, chosen ? kWhite : kBlack, itemX + itemWidth);
        if (c.desc.choice.vertical)
          itemY += kRowHeight;
        else
          itemX += itemWidth;
        ++i;
      }
      break;
    }
    case ControlType::kPopup:
      box(image, hot, c.y, inputWidth, h, kButton);
      // The text ends ten pixels before the right edge because the mark starts at nine; its rows
      // are 5, 3 and 1 pixels wide.
      rowText(image, hot + 4, c.y, h, itemText(c.items(), c.index), kBlack, hot + inputWidth - 10);
      // A small downward mark at the right end.
      for (int row = 0; row < 3; ++row)
        image.fillRect(hot + inputWidth - 9 + row, c.y + h / 2 - 1 + row, 5 - 2 * row, 1, 0, 0, 0);
      break;
    case ControlType::kListBox: {
      box(image, hot, c.y, inputWidth, c.height, kField);
      const std::vector<std::string> items = c.items();
      // Two pixels stay free above and below, and only whole lines count: a height of 100 gives 96
      // / 14 = 6 lines.
      const int lines = (c.height - 4) / kListLineHeight;
      // With 6 lines and 20 items, index 9 makes first 9 - 6 + 1 = 4, so items 4 to 9 show with
      // the selected one at the bottom. Index -1 and an empty list both give 0.
      const int count = int(items.size());
      // The selected line stays in view.
      const int first = std::max(0, std::min(c.index, count - 1) - lines + 1);
      // More items than lines: a scroll bar at the right shows which part
      // is in view.
      const bool scrolls = count > lines && lines > 0;
      // The highlight and the text both end here, so neither runs under the scroll bar.
      const int textRight = hot + inputWidth - (scrolls ? kScrollBarWidth + 2 : 2);
      for (int line = 0; line < lines && first + line < count; ++line) {
        const int ly = c.y + 2 + line * kListLineHeight;
        const bool selected = first + line == c.index;
        if (selected)
          image.fillRect(hot + 1, ly, textRight - hot - 1, kListLineHeight, kPressed[0],
                         kPressed[1], kPressed[2]);
        rowText(image, hot + 4, ly, kListLineHeight, items[size_t(first + line)],
                selected ? kWhite : kBlack, textRight);
      }
      if (scrolls) {
        const int trackX = hot + inputWidth - 1 - kScrollBarWidth, trackY = c.y + 1;
        const int trackH = c.height - 2;
        box(image, trackX, trackY, kScrollBarWidth, trackH, kInfoField);
        // The thumb takes the share of the track that the visible lines have of all items, but at
        // least 6 pixels: a track of 98 with 6 of 20 items in view gives 29.
        const int thumbH = std::max(6, trackH * lines / count);
        // Places the thumb by how far the list is scrolled: with first at 4 of at most 14, 69 * 4
        // / 14 puts it 19 pixels down, and at 14 it touches the bottom.
        const int thumbY = trackY + (trackH - thumbH) * first / std::max(count - lines, 1);
        box(image, trackX, thumbY, kScrollBarWidth, thumbH, kButton);
      }
      break;
    }
    case ControlType::kText: {
      int ly = c.y;
      // The array ends with a null pointer, and a null array draws nothing. Each line takes a full
      // row, whatever the control's height.
      for (const char **line = c.desc.stat.lines; line != nullptr && *line != nullptr; ++line) {
        rowText(image, hot, ly, kRowHeight, *line, kBlack, c.x + c.width + 1);
        ly += kRowHeight;
      }
      break;
    }
    case ControlType::kButton:
    case ControlType::kBoolButton: {
      const bool on = c.type == ControlType::kBoolButton && c.index != 0;
      box(image, c.x, c.y, c.width, c.height, on ? kPressed : kButton);
      const int textWidth = textWidthOf(c.label);
      // Centres the label but starts it at least 2 pixels in, so a label wider than the button
      // keeps its beginning and loses its end.
      rowText(image, c.x + std::max(2, (c.width - textWidth) / 2), c.y, c.height, c.label,
              on ? kWhite : kBlack, c.x + c.width - 1);
      break;
    }
    case ControlType::kOpenGL:
      break;
  }
}

}  // namespace

void paintControls(Panel &panel) {
  // Draws in the order of the vector, so a later control covers an earlier one it overlaps. The
  // picture must already have its background and size, which repaintPanel sees to.
  for (const auto &control : panel.controls) paintControl(panel.picture, *control);
}

#ifdef _WIN32
// The Windows build carries no PNG library.
bool writePng(const Image &, const std::string &path, std::string *error) {
  *error = "cannot write " + path + ": this build writes no PNG pictures";
  return false;
}

bool readPng(const std::string &path, Image *, std::string *error) {
  *error = "cannot read " + path + ": this build reads no PNG pictures";
  return false;
}
#else
bool writePngTo(const Image &image, std::FILE *file, std::string *error) {
  if (image.width <= 0 || image.height <= 0) {
    *error = "the picture is empty";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so a failure in any call below ends in
  // this branch. The jump runs no destructors, so keep C++ objects that own something out of the
  // code below. A null png leaves info null, and setjmp is then not reached.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *error = "cannot write the PNG data";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.pixel(0, y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool writePng(const Image &image, const std::string &path, std::string *error) {
  // Checked before the file is opened, because mode "wb" would already have emptied an existing
  // file.
  if (image.width <= 0 || image.height <= 0) {
    *error = "the picture is empty";
    return false;
  }
  std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) {
    *error = "cannot open " + path + " for writing";
    return false;
  }
  if (!writePngTo(image, file.get(), error)) {
    *error += " of " + path;
    return false;
  }
  // writePngTo leaves data in the stream's buffer, so a full disk may show only here; the result
  // of the fclose in the deleter is not looked at.
  if (std::fflush(file.get()) != 0) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool readPng(const std::string &path, Image *image, std::string *error) {
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&reader, path.c_str())) {
    *error = "cannot read " + path + ": " + reader.message;
    return false;
  }
  reader.format = PNG_FORMAT_RGB;
  // The pixels start black, and libpng blends transparent ones onto them, as no background colour
  // is passed below.
  Image result(int(reader.width), int(reader.height), 0, 0, 0);
  // A row stride of 0 means tightly packed rows, the layout of Image::rgb. The caller's image is
  // replaced only after this succeeds.
  if (!png_image_finish_read(&reader, nullptr, result.rgb.data(), 0, nullptr)) {
    *error = "cannot decode " + path + ": " + reader.message;
    png_image_free(&reader);
    return false;
  }
  *image = std::move(result);
  return true;
}

#endif

}  // namespace ewhost::panels
