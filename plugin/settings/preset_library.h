// The preset library and last-used files: records of the bevel settings
// stored under a name. The table of names that the panel shows is the
// panel's to fill (listPresets) after it changed a file.
#pragma once

#include <cstdio>
#include <string>

#include "settings/bevel_settings.h"
#include "settings/input_file.h"

namespace edgewright {

// Every store below shows "Edgewright Error" with the reason when it fails,
// except on an empty path (no settings folder, which was told already). Each
// holds the folder's RewriteLock from the reading of the old content to the
// replacement, so that what other processes store in the file meanwhile is
// kept.

// Significant digits of the numbers of a record in the preset library.
constexpr int kLibraryDigits = 10;

// The text of one record of a preset file, as the library stores it: NAME,
// the fields, the profile and ESP, one per line, the numbers with digits
// significant digits (17 keep every double exactly). Call it with the C
// locale in force for the numbers (CNumberScope).
std::string presetRecordText(const char *name, const BevelSettings &settings, int digits);

// Adds a record of that name to the file, creating the file when it is
// missing: the settings given (none refuses). The file
// is replaced whole, so a failure leaves it as it was; an end marker left in
// it is dropped. Refuses, returning 0 and writing nothing, an empty name, a
// name or surface name that is longer than 254 characters or not on one
// line, and a pointCount outside 1 to 255. 1 on success.
int appendPreset(const char *file, const char *name, const BevelSettings *settings);

// Replaces the first record of that name in the file with the settings
// given (or, with none, as appendPreset does), moving it to the end of the
// file, or appends it when the file lacks the name. One replacement of the
// file does both, so the old record stays until the new one is on disk. The
// same refusals and result as appendPreset.
int replacePreset(const char *file, const char *name, const BevelSettings *settings);

// Fills names (kMaxTableEntries entries) and count with the names of the
// file's records in file order, then "<< LAST USED >>". A file that cannot be
// opened lists "<< LAST USED >>" alone; with 255 or more records the table
// holds the first 255 names and no "<< LAST USED >>". Records whose name is
// empty or longer than 254 characters are not listed.
void listPresets(const char *file, int *count, char (*names)[kTextFieldSize]);

// The file open just after the first NAME line that holds exactly that name,
// or an empty owner (the file closed) when it has none.
InputFile openPreset(const char *file, const char *name);

// Reads the fields of one record from the current position of file up to the
// next NAME line, a line of spaces or the end. Fields the record lacks keep
// their values, and EDGES or SOLOBEVEL values other than 0 and 1 are kept
// out. A record that cannot be used changes nothing and gives false, with the
// reason in problem when given: a STEPS line that is not a count of 1 to 255
// followed by as many pairs of numbers, or a number that is not finite (nan,
// inf, or beyond a double).
bool readPresetFields(BevelSettings *settings, std::FILE *file, const char **problem = nullptr);

// Reads the first record of that name into the settings; 1 when found and
// read, 0 when the file lacks the name or the record cannot be used (then
// with an error message that names the preset; the settings are unchanged).
int loadPreset(const char *file, const char *name, BevelSettings *settings);

// Removes the first record of that name from the file, keeping every other
// byte up to any end marker. The file is replaced whole, so a failure leaves it as it
// was. Returns 1 when the record was removed, 0 when the file cannot be read,
// lacks the name or cannot be replaced; a file that is missing or lacks the
// name is no failure and shows nothing.
int deletePreset(const char *file, const char *name);

}  // namespace edgewright
