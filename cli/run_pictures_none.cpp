// The program's pictures in a build without them: the options are refused
// when parsed, so nothing is ever drawn.
#include "cli/run_pictures.h"

#include "cli/program.h"

namespace ewcli {

struct RunPictures::Input {};

RunPictures::RunPictures(const RenderOptions &options, const char *programName)
    : options_(options), programName_(programName) {}

RunPictures::~RunPictures() = default;

int RunPictures::takeInput(const ewhost::MeshObject &) { return kExitDone; }

int RunPictures::write(const ewhost::Host &, ProgressLine *) { return kExitDone; }

}  // namespace ewcli
