// Reading the defined dynamic symbols of an ELF shared object.
#pragma once

#include <string>
#include <vector>

// The names of the symbols that the file's .dynsym defines (undefined
// references left out), in table order. Returns false with a reason in
// *error when the file cannot be read or is no 64-bit ELF file.
bool readDefinedDynamicSymbols(const std::string &path, std::vector<std::string> *names,
                               std::string *error);
