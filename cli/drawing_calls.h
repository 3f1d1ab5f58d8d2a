// The program's panels and pictures as one table of calls, kept apart from the
// rest of the program because they bring the window system, OSMesa and PNG.
#pragma once

#include <string>

#include "host/host.h"
#include "host/panels/panel_choice.h"
#include "cli/progress.h"
#include "cli/render_options.h"

namespace ewcli {

class RunPictures;

struct DrawingCalls {
  // The panels (panels.h, panel_choice.h).
  bool (*checkScriptFile)(const std::string &path, std::string *error);
  ewhost::panels::PanelSession *(*makePanelSession)(const ewhost::panels::PanelChoice &choice,
                                                    std::string *error);
  void (*deletePanelSession)(ewhost::panels::PanelSession *session);
  void (*attachPanels)(ewhost::Host &host, ewhost::panels::PanelSession &session);
  // The pictures of a run (run_pictures.h).
  RunPictures *(*makePictures)(const RenderOptions &options, const char *programName);
  void (*deletePictures)(RunPictures *pictures);
  int (*takeInput)(RunPictures &pictures, const ewhost::MeshObject &object);
  int (*writePictures)(RunPictures &pictures, const ewhost::Host &host, ProgressLine *progress);
  double (*picturesMilliseconds)(const RunPictures &pictures);
};

// The table. On Linux it is the one export of the library
// edgewright_drawing.so beside the program, which a run loads only when it
// opens a panel or draws a picture (drawing_library.h); the Windows program,
// which has neither windows nor pictures, links it in.
extern "C" const DrawingCalls *ew_drawing_calls();

}  // namespace ewcli
