// Opening the plug-in's input files.
#include "settings/input_file.h"

namespace edgewright {

InputFile openInput(const char *path) { return InputFile(std::fopen(path, "rb")); }

}  // namespace edgewright
