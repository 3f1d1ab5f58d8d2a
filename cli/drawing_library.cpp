// Loading the library of the program's panels and pictures on demand.
#include "cli/drawing_library.h"

#ifndef _WIN32
#include <dlfcn.h>

#include "cli/program.h"
#endif

namespace ewcli {

#ifdef _WIN32

const DrawingCalls *drawingCalls(std::string *) { return ew_drawing_calls(); }

#else

const DrawingCalls *drawingCalls(std::string *error) {
  // Loaded once and never unloaded: the host keeps calls of it to the end.
  static const DrawingCalls *calls = nullptr;
  if (calls != nullptr) return calls;
  const std::string folder = programFolder();
  const std::string path = (folder.empty() ? "" : folder + "/") + "edgewright_drawing.so";
  void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  const char *why = library == nullptr ? dlerror() : nullptr;
  const auto table =
      library == nullptr
          ? nullptr
          : reinterpret_cast<const DrawingCalls *(*)()>(dlsym(library, "ew_drawing_calls"));
  if (table == nullptr) {
    *error = "cannot load the panels and pictures library " + path + ": " +
             (why != nullptr ? why : "it has no table of calls");
    return nullptr;
  }
  calls = table();
  return calls;
}

#endif

}  // namespace ewcli
