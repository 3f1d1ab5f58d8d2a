// Reading the defined dynamic symbols of an ELF shared object from its
// section table, so that the export test needs no outside tool.
#include "elf_symbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Reads the whole file into memory, checks its header and walks the section headers to the first
// dynamic symbol table. That table's link leads to its string table, from which the names of the
// defined symbols are appended to the caller's list. Structures are copied out through a
// bounds-checked read, and a failure returns false with its reason.
bool fail(std::string *error, const char *why) {
  *error = why;
  return false;
}

template <class T>
bool readAt(const std::vector<char> &file, size_t offset, T *value) {
  // Subtracting from the size, once the offset is known to fit, avoids a sum that could wrap
  // around.
  if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
  std::memcpy(value, file.data() + offset, sizeof(T));
  return true;
}

}  // namespace

bool readDefinedDynamicSymbols(const std::string &path, std::vector<std::string> *names,
                               std::string *error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(error, "cannot open the file");
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  Elf64_Ehdr header;
  if (!readAt(file, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64)
    return fail(error, "not a 64-bit ELF file");
  for (size_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr table;
    if (!readAt(file, header.e_shoff + i * header.e_shentsize, &table))
      return fail(error, "section table out of the file");
    if (table.sh_type != SHT_DYNSYM) continue;
    Elf64_Shdr strings;
    if (!readAt(file, header.e_shoff + table.sh_link * header.e_shentsize, &strings) ||
        strings.sh_offset > file.size() || file.size() - strings.sh_offset < strings.sh_size)
      return fail(error, "bad string table");
    // A zero entry size gives no symbols instead of a division by zero.
    const size_t count = table.sh_entsize != 0 ? table.sh_size / table.sh_entsize : 0;
    for (size_t k = 1; k < count; ++k) {  // entry 0 is the null symbol
      Elf64_Sym symbol;
      if (!readAt(file, table.sh_offset + k * table.sh_entsize, &symbol))
        return fail(error, "symbol table out of the file");
      if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= strings.sh_size) continue;
      const char *name = file.data() + strings.sh_offset + symbol.st_name;
      // The length is capped at the end of the string table, in case the name has no terminator.
      names->emplace_back(name, strnlen(name, strings.sh_size - symbol.st_name));
    }
    return true;
  }
  return fail(error, "no dynamic symbol table");
}
