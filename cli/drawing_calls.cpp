// The table of the program's panel and picture calls.
#include "cli/drawing_calls.h"

#include "host/panels/panels.h"
#include "cli/run_pictures.h"

namespace ewcli {

namespace {

// Fills one constant table with the functions that open panel sessions and that make, feed, write
// and delete pictures, and hands out its address. Methods, new and delete are wrapped in plain
// functions, because the table holds plain function pointers. A make call returns a raw pointer
// that the caller owns and gives back to the matching delete call.
ewhost::panels::PanelSession *makePanelSession(const ewhost::panels::PanelChoice &choice,
                                               std::string *error) {
  return ewhost::panels::makePanelSession(choice, error).release();
}

void deletePanelSession(ewhost::panels::PanelSession *session) { delete session; }

RunPictures *makePictures(const RenderOptions &options, const char *programName) {
  return new RunPictures(options, programName);
}

void deletePictures(RunPictures *pictures) { delete pictures; }

int takeInput(RunPictures &pictures, const ewhost::MeshObject &object) {
  return pictures.takeInput(object);
}

int writePictures(RunPictures &pictures, const ewhost::Host &host, ProgressLine *progress) {
  return pictures.write(host, progress);
}

double picturesMilliseconds(const RunPictures &pictures) { return pictures.milliseconds(); }

// Filled by position, so the entries must stand in the order of the fields of DrawingCalls.
const DrawingCalls kCalls = {
    ewhost::panels::checkScriptFile,
    makePanelSession,
    deletePanelSession,
    ewhost::panels::attachPanels,
    makePictures,
    deletePictures,
    takeInput,
    writePictures,
    picturesMilliseconds,
};

}  // namespace

#ifdef _WIN32
#define EW_DRAWING_EXPORT
#else
#define EW_DRAWING_EXPORT __attribute__((visibility("default")))
#endif

// C linkage keeps the name unmangled, which the dlsym lookup by "ew_drawing_calls" depends on.
extern "C" EW_DRAWING_EXPORT const DrawingCalls *ew_drawing_calls() { return &kCalls; }

}  // namespace ewcli
