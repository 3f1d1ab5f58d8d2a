// Preset files: writing, listing, finding, reading and removing records, each
// change made by replacing the file whole.
#include "settings/preset_library.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "settings/file_rewrite.h"
#include "settings/number_locale.h"
#include "settings/preferences.h"
#include "settings/text_lines.h"

namespace edgewright {

namespace {

// Separators of the first word when records are listed, found or removed;
// reading a record's fields separates by the space only.
constexpr const char *kListSeparators = " \n";

bool isNameLine(const char *line) {
  TextWord word;
  return firstWord(line, kListSeparators, &word) && wordIs(word, "NAME");
}

// The name a NAME line holds, or nullptr with none that a record can have: an
// empty one, or one longer than a field (which the cut line shows too).
const char *lineName(const char *line, LineRead read, size_t *length) {
  TextWord word;
  if (read != LineRead::kLine || !firstWord(line, kListSeparators, &word) ||
      !wordIs(word, "NAME")) {
    return nullptr;
  }
  *length = lengthToNewline(word.rest);
  if (*length == 0 || *length >= static_cast<size_t>(kTextFieldSize)) return nullptr;
  return word.rest;
}

bool nameLineMatches(const char *line, LineRead read, const char *name) {
  size_t length = 0;
  const char *held = lineName(line, read, &length);
  return held != nullptr && std::strlen(name) == length && std::memcmp(held, name, length) == 0;
}

// Copies the bytes of in from offset from up to offset to, the end of the
// file or its end marker, whichever comes first. *last receives the last byte
// copied. False on a read or write error.
bool copyBytes(std::FILE *in, FileRewrite *rewrite, long from, long to, int *last) {
  if (std::fseek(in, from, SEEK_SET) != 0) return false;
  char buffer[8192];
  long position = from;
  while (position < to) {
    const size_t wanted =
        static_cast<size_t>(std::min<long>(static_cast<long>(sizeof buffer), to - position));
    const size_t got = std::fread(buffer, 1, wanted, in);
    if (got == 0) break;
    const char *marker = static_cast<const char *>(std::memchr(buffer, kEndMarker, got));
    const size_t kept = marker != nullptr ? static_cast<size_t>(marker - buffer) : got;
    if (kept > 0) {
      if (!rewriteBytes(rewrite, buffer, kept)) return false;
      *last = static_cast<unsigned char>(buffer[kept - 1]);
    }
    if (marker != nullptr) break;
    position += static_cast<long>(got);
  }
  return std::ferror(in) == 0;
}

bool isStorableRecord(const BevelSettings &settings) {
  return settings.pointCount >= 1 && settings.pointCount <= kMaxProfilePoints &&
         fitsField(settings.faceSurface, kTextFieldSize) &&
         fitsField(settings.bevelSurface, kTextFieldSize);
}

// An empty surface keeps the source polygon's surface, as "<< SOURCE >>"
// does; it is written so, since an empty value would not read back.
const char *storedSurface(const char *surface) {
  return surface[0] != '\0' ? surface : kSourceSurface;
}

// Appends the formatted text to record.
void appendFormatted(std::string *record, const char *format, ...) {
  char line[256];
  va_list values;
  va_start(values, format);
  const int length = std::vsnprintf(line, sizeof line, format, values);
  va_end(values);
  if (length > 0)
    record->append(line, std::min<size_t>(static_cast<size_t>(length), sizeof line - 1));
}

bool writeRecord(FileRewrite *rewrite, const char *name, const BevelSettings &settings) {
  const std::string record = presetRecordText(name, settings, kLibraryDigits);
  return rewriteBytes(rewrite, record.data(), record.size());
}

void storeSurface(const char *value, char *field) {
  const size_t length = lengthToNewline(value);
  if (length == 0 || length >= static_cast<size_t>(kTextFieldSize)) return;
  std::memcpy(field, value, length);
  field[length] = '\0';
}

// Reads the next white-space separated word straight from the file, across
// line breaks and whatever the length of the lines, into word (at most
// kMaxLineLength characters). The character that ended it is left unread.
// False at the end of the file, an end marker or the read bound, or for a
// longer word.
bool readFileWord(std::FILE *file, std::string *word) {
  long left = bytesLeftToRead(file);
  word->clear();
  int c = left-- > 0 ? std::fgetc(file) : EOF;
  while (c != EOF && c != kEndMarker && std::isspace(c)) c = left-- > 0 ? std::fgetc(file) : EOF;
  while (c != EOF && c != kEndMarker && !std::isspace(c)) {
    if (word->size() == static_cast<size_t>(kMaxLineLength)) return false;
    word->push_back(static_cast<char>(c));
    c = left-- > 0 ? std::fgetc(file) : EOF;
  }
  if (c != EOF) std::ungetc(c, file);
  return !word->empty();
}

// Reads count pairs of numbers that follow the STEPS line straight from the
// file, as "%lG %lG" would, regardless of line breaks and line lengths. On
// return rest holds what the line the numbers ended in goes on with: the text
// after the last number, or the word that was not a number, then the rest of
// that line; the caller treats it as a line of its own. True when all the
// pairs were read; finite is cleared when one of them is not a finite number.
bool readProfilePairs(std::FILE *file, int count, double *insets, double *shifts, std::string *rest,
                      bool *finite) {
  std::string word;
  rest->clear();
  bool complete = false;
  for (int read = 0; read < 2 * count;) {
    char *end = nullptr;
    const double value = readFileWord(file, &word) ? std::strtod(word.c_str(), &end) : 0.0;
    if (end == nullptr || end == word.c_str()) {
      *rest = word;  // not a number: it belongs to the line after the profile
      break;
    }
    // A value that is not finite (nan, inf, or out of range) makes the
    // record unreadable.
    if (!std::isfinite(value)) *finite = false;
    double *target = read % 2 == 0 ? &insets[read / 2] : &shifts[read / 2];
    *target = value;
    ++read;
    complete = read == 2 * count;
    if (*end != '\0') {  // text right after the number: no further number here
      *rest = end;
      break;
    }
    if (complete) break;
  }
  char line[kLineBufferSize];
  if (readLine(file, line) != LineRead::kEnd) *rest += line;
  return complete;
}

// Reads a number of a record: 1 when read, 0 when the text holds none, -1
// when it is not finite, which makes the record unreadable.
int readRecordNumber(const char *text, double *value) {
  double read = 0.0;
  if (std::sscanf(text, "%lG", &read) != 1) return 0;
  if (!std::isfinite(read)) return -1;
  *value = read;
  return 1;
}

// Reads a choice of two (0 or 1); any other value keeps the field as it was.
void readChoice(const char *text, int *field) {
  int read = 0;
  if (readInt(text, &read) && (read == 0 || read == 1)) *field = read;
}

constexpr const char *kBadSteps =
    "its STEPS line is not a count of 1 to 255 followed by as many pairs of numbers";
constexpr const char *kNotFinite = "it holds a number that is not finite";

// The fields of one record read into record, as readPresetFields says.
// nullptr when the record can be used, otherwise why it cannot.
const char *readFields(BevelSettings *record, std::FILE *file) {
  char line[kLineBufferSize];
  LineRead read = LineRead::kEnd;
  std::string rest;      // the rest of the line the profile ended in
  bool pending = false;  // rest is the next line to treat
  for (;;) {
    if (pending) {
      read = rest.size() <= static_cast<size_t>(kMaxLineLength) + 1 ? LineRead::kLine
                                                                    : LineRead::kLongLine;
      copyToField(line, kLineBufferSize, rest.c_str());
      pending = false;
      if (rest.empty()) continue;  // the file ended with the profile
    } else {
      read = readLine(file, line);
    }
    if (read == LineRead::kEnd) return nullptr;
    // The space is the only separator: a word followed by the newline keeps
    // it, so a line of spaces and its newline goes on, and only a line
    // without any word (spaces at the end of the file) ends the record.
    TextWord word;
    if (!firstWord(line, " ", &word) || wordIs(word, "NAME")) return nullptr;
    const char *value = word.rest;
    // Of a line longer than the read buffer, only a value that lies whole
    // before the cut is read; a cut value would not be the one written.
    if (read == LineRead::kLongLine && !valueEndsBeforeCut(value)) {
      if (wordIs(word, "STEPS")) return kBadSteps;  // its pairs cannot be found
      continue;
    }
    if (wordIs(word, "S_VAR")) {
      if (readRecordNumber(value, &record->shiftVar) < 0) return kNotFinite;
    } else if (wordIs(word, "I_VAR")) {
      if (readRecordNumber(value, &record->insetVar) < 0) return kNotFinite;
    } else if (wordIs(word, "EDGES")) {
      readChoice(value, &record->edges);
    } else if (wordIs(word, "SELFACES")) {
      readInt(value, &record->selectFaces);
    } else if (wordIs(word, "SELBEVELS")) {
      readInt(value, &record->selectBevels);
    } else if (wordIs(word, "SOLOBEVEL")) {
      readChoice(value, &record->soloBevel);
    } else if (wordIs(word, "ESP")) {
      readInt(value, &record->esp);
    } else if (wordIs(word, "FACEPOLYSURF")) {
      if (read == LineRead::kLine) storeSurface(value, record->faceSurface);
    } else if (wordIs(word, "BEVELPOLYSURF")) {
      if (read == LineRead::kLine) storeSurface(value, record->bevelSurface);
    } else if (wordIs(word, "STEPS")) {
      int count = 0;
      if (!readInt(value, &count) || count < 1 || count > kMaxProfilePoints) return kBadSteps;
      bool finite = true;
      if (!readProfilePairs(file, count, record->insets, record->shifts, &rest, &finite)) {
        return kBadSteps;
      }
      if (!finite) return kNotFinite;
      record->pointCount = count;
      pending = true;
    }
  }
}

// Finds the first record of the name in in: the offsets of its NAME line
// and of the next NAME line (-1 when the record runs to the end). 1 when
// found, 0 when not, -1 on a read error, which would make the record seem to
// run to the end of the file.
int findRecord(std::FILE *in, const char *name, long *start, long *next) {
  *start = -1;
  *next = -1;
  long offset = 0;
  char line[kLineBufferSize];
  for (;;) {
    const long lineStart = offset;
    const LineRead read = readLine(in, line, &offset);
    if (read == LineRead::kEnd) break;
    if (*start < 0) {
      if (nameLineMatches(line, read, name)) *start = lineStart;
    } else if (isNameLine(line)) {
      *next = lineStart;
      break;
    }
  }
  if (std::ferror(in) != 0) return -1;
  return *start >= 0 ? 1 : 0;
}

// Rewrites file with a record of name at its end: the settings given; with
// replace, the first record of that
// name is left out. Everything else is copied byte for byte up to any end
// marker. nullptr when the file was replaced, otherwise what kept it from
// being replaced ("" for a file that is not there to use: the empty path of a
// run without a settings folder, whose reason was told already).
const char *writeWithRecord(const char *file, const char *name, const BevelSettings *settings,
                            bool replace) {
  if (file[0] == '\0') return "";
  if (name[0] == '\0' || !fitsField(name, kTextFieldSize)) {
    return "the name is empty, longer than 254 characters or not on one line";
  }
  // Held from the reading of the old content to the replacement, so that a
  // record another process stores meanwhile is not lost.
  const RewriteLock lock(file);
  InputFile in = openInput(file);
  if (in == nullptr && errno != ENOENT) return describeFileError(errno);  // cannot be read
  FileRewrite rewrite;
  if (!beginRewrite(&rewrite, file, kPresetsIntermediate, lock)) {
    return describeFileError(rewrite.error);
  }
  if (settings == nullptr) return "there are no settings to store";
  const BevelSettings *record = settings;
  if (!isStorableRecord(*record)) {
    abandonRewrite(&rewrite);
    return "the profile has no point or more than 255, or a surface name does not fit";
  }
  bool ok = true;
  if (in != nullptr) {
    long start = -1;
    long next = -1;
    const int found = replace ? findRecord(in.get(), name, &start, &next) : 0;
    int last = '\n';
    ok = found >= 0;
    if (found == 1) {
      ok = copyBytes(in.get(), &rewrite, 0, start, &last);
      if (next >= 0) ok = ok && copyBytes(in.get(), &rewrite, next, LONG_MAX, &last);
    } else {
      ok = ok && copyBytes(in.get(), &rewrite, 0, LONG_MAX, &last);
    }
    // The record must start a line of its own.
    if (ok && last != '\n') ok = rewriteBytes(&rewrite, "\n", 1);
    if (!ok && rewrite.error == 0) rewrite.error = EIO;  // the file did not read
  }
  in.reset();
  {
    const CNumberScope numbers;
    ok = ok && writeRecord(&rewrite, name, *record);
  }
  if (!ok) {
    abandonRewrite(&rewrite);
    return describeFileError(rewrite.error);
  }
  return commitRewrite(&rewrite) ? nullptr : describeFileError(rewrite.error);
}

// The removal of deletePreset, with the folder's lock held: nullptr when the
// record was removed, else why not ("" when there was nothing to remove, a
// file that is missing or lacks the name). *found tells whether the file was
// read and holds the record. The reason is returned rather than shown, so
// that no message waits on the user while the lock keeps other processes
// waiting.
const char *removeRecord(const char *file, const char *name, const RewriteLock &lock, bool *found) {
  *found = false;
  InputFile in = openInput(file);
  // A file that is not there holds no record to remove.
  if (in == nullptr) return errno != ENOENT && file[0] != '\0' ? describeFileError(errno) : "";
  long start = -1;
  long next = -1;
  const int record = findRecord(in.get(), name, &start, &next);
  if (record == 0) return "";
  *found = true;
  FileRewrite rewrite;
  bool ok = record == 1 && beginRewrite(&rewrite, file, kPresetsIntermediate, lock);
  if (record < 0) rewrite.error = EIO;
  int last = '\n';
  ok = ok && copyBytes(in.get(), &rewrite, 0, start, &last);
  if (next >= 0) ok = ok && copyBytes(in.get(), &rewrite, next, LONG_MAX, &last);
  if (!ok && rewrite.error == 0) rewrite.error = EIO;  // the file did not read
  in.reset();
  if (ok) {
    ok = commitRewrite(&rewrite);
  } else {
    abandonRewrite(&rewrite);
  }
  return ok ? nullptr : describeFileError(rewrite.error);
}

// Stores the record through writeWithRecord; a failure is shown as an error.
bool storeRecord(const char *who, const char *file, const char *name, const BevelSettings *settings,
                 bool replace) {
  const char *problem = writeWithRecord(file, name, settings, replace);
  if (problem == nullptr) return true;
  if (problem[0] != '\0') {
    showSettingsError("%s - Unable to store the preset \"%s\" in %s: %s", who, name, file, problem);
  }
  return false;
}

}  // namespace

int appendPreset(const char *file, const char *name, const BevelSettings *settings) {
  return storeRecord("appendPreset()", file, name, settings, false) ? 1 : 0;
}

int replacePreset(const char *file, const char *name, const BevelSettings *settings) {
  return storeRecord("replacePreset()", file, name, settings, true) ? 1 : 0;
}

void listPresets(const char *file, int *count, char (*names)[kTextFieldSize]) {
  *count = 0;
  if (InputFile in = openInput(file)) {
    char line[kLineBufferSize];
    LineRead read;
    while (*count < kMaxTableEntries && (read = readLine(in.get(), line)) != LineRead::kEnd) {
      TextWord word;
      if (!firstWord(line, kListSeparators, &word)) continue;
      size_t length = 0;
      const char *name = lineName(line, read, &length);
      if (name != nullptr) {
        std::memcpy(names[*count], name, length);
        names[*count][length] = '\0';
        ++*count;
      }
    }
    if (*count >= kMaxTableEntries) return;
  }
  copyToField(names[(*count)++], kTextFieldSize, kLastUsedName);
}

InputFile openPreset(const char *file, const char *name) {
  InputFile in = openInput(file);
  if (in == nullptr) return nullptr;
  char line[kLineBufferSize];
  LineRead read;
  while ((read = readLine(in.get(), line)) != LineRead::kEnd) {
    if (nameLineMatches(line, read, name)) return in;
  }
  return nullptr;
}

bool readPresetFields(BevelSettings *settings, std::FILE *file, const char **problem) {
  const CNumberScope numbers;
  // Read into a copy, so that a record that cannot be used changes nothing.
  // The record is large, so the copy lives on the heap.
  const auto record = std::make_unique<BevelSettings>(*settings);
  const char *found = readFields(record.get(), file);
  if (problem != nullptr) *problem = found;
  if (found != nullptr) return false;
  *settings = *record;
  return true;
}

int loadPreset(const char *file, const char *name, BevelSettings *settings) {
  InputFile in = openPreset(file, name);
  if (in == nullptr) return 0;
  const char *problem = nullptr;
  if (!readPresetFields(settings, in.get(), &problem)) {
    showSettingsError("loadPreset() - The preset \"%s\" in %s cannot be read: %s", name, file,
                      problem);
    return 0;
  }
  return 1;
}

int deletePreset(const char *file, const char *name) {
  const char *problem = nullptr;
  bool found = false;
  {
    // Held from the reading of the old content to the replacement.
    const RewriteLock lock(file);
    problem = removeRecord(file, name, lock, &found);
  }
  if (problem != nullptr && problem[0] != '\0') {
    showSettingsError("deletePreset() - Unable to remove the preset \"%s\" from %s: %s", name, file,
                      problem);
  }
  return problem == nullptr ? 1 : 0;
}

std::string presetRecordText(const char *name, const BevelSettings &settings, int digits) {
  std::string record = std::string("NAME ") + name + "\n";
  appendFormatted(&record, "S_VAR %.*G\n", digits, settings.shiftVar);
  appendFormatted(&record, "I_VAR %.*G\n", digits, settings.insetVar);
  appendFormatted(&record, "EDGES %d\n", settings.edges);
  appendFormatted(&record, "SELFACES %d\n", settings.selectFaces);
  appendFormatted(&record, "SELBEVELS %d\n", settings.selectBevels);
  appendFormatted(&record, "SOLOBEVEL %d\n", settings.soloBevel);
  record += std::string("FACEPOLYSURF ") + storedSurface(settings.faceSurface) + "\n";
  record += std::string("BEVELPOLYSURF ") + storedSurface(settings.bevelSurface) + "\n";
  appendFormatted(&record, "STEPS %d\n", settings.pointCount);
  for (int i = 0; i < settings.pointCount; ++i)
    appendFormatted(&record, "%.*G %.*G\n", digits, settings.insets[i], digits, settings.shifts[i]);
  appendFormatted(&record, "ESP %d\n", settings.esp);
  return record;
}

}  // namespace edgewright
