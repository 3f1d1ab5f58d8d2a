// Reading the plug-in's text files line by line, and the words of a line.
#pragma once

#include <cstddef>
#include <cstdio>

namespace edgewright {

// Longest line content that a read keeps (the newline not counted), and the
// buffer that holds it with its newline and terminator.
constexpr int kMaxLineLength = 299;
constexpr int kLineBufferSize = kMaxLineLength + 2;

// Bound on what is read of one file: reading stops once the first
// kMaxInputBytes bytes (16 MiB, room for thousands of full presets) are read.
// The line that runs over the bound is cut there, as a long line is, and is
// the last line read; a larger file reads as if it ended there.
constexpr long kMaxInputBytes = 16L * 1024 * 1024;

// Bytes that may still be read from file before kMaxInputBytes (0 when the
// position is unknown).
long bytesLeftToRead(std::FILE *file);

// The byte that may end a preset file left over from an interrupted rewrite;
// nothing from it on belongs to the file.
constexpr int kEndMarker = 0x1A;

enum class LineRead {
  kEnd,       // end of the file, a read error or the end marker: no line
  kLine,      // a whole line, with its newline unless the file ended first
  kLongLine,  // the first kMaxLineLength characters of a longer line, the
              // rest of which was skipped, or a line cut by kMaxInputBytes
};

// Reads the next line of file into line (kLineBufferSize bytes), keeping its
// newline; a carriage return just before the newline, the end of the file or
// an end marker is dropped so that files written with either line end read
// the same, also when the last line lost its newline. Stops before an end marker and
// leaves it unread. When offset is given, adds the bytes consumed to it.
LineRead readLine(std::FILE *file, char *line, long *offset = nullptr);

// One word of a text: its start and length, and where the text goes on after
// the separator that ended it (at the terminator when the text ended).
struct TextWord {
  const char *start;
  size_t length;
  const char *rest;
};

// Finds the first word of text after any leading separators (a run of
// characters none of which is in separators). False when there is none.
bool firstWord(const char *text, const char *separators, TextWord *word);

// True when the word is exactly key.
bool wordIs(const TextWord &word, const char *key);

// Number of characters of text before its newline or its end.
size_t lengthToNewline(const char *text);

// True when the first space-separated word of value (the rest of a line that
// was cut at kMaxLineLength characters) ends before the cut, so that it is the
// word that was written. False when there is no word.
bool valueEndsBeforeCut(const char *value);

// Reads a decimal int at the start of text (leading white space skipped) as
// "%d" does; false, leaving value alone, when there is none or it does not fit
// an int. When end is given it receives the position after the number.
bool readInt(const char *text, int *value, const char **end = nullptr);

// Reads a double at the start of text as "%lG" does; false, leaving value
// alone, when there is none or it is not finite (nan, inf, or too large for a
// double).
bool readDouble(const char *text, double *value);

// True when text is at most size - 1 characters on one line (no line break),
// so that it fits a field of size bytes and a line of a file.
bool fitsField(const char *text, int size);

}  // namespace edgewright
