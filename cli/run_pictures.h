// The pictures of one run of the program: what they need of the input before
// the command, and drawing and writing them after it.
#pragma once

#include <memory>

#include "host/host.h"
#include "cli/progress.h"
#include "cli/render_options.h"

namespace ewcli {

class RunPictures {
 public:
  RunPictures(const RenderOptions &options, const char *programName);
  ~RunPictures();
  RunPictures(const RunPictures &) = delete;
  RunPictures &operator=(const RunPictures &) = delete;

  // Before the command: keeps the input's selected polygons, which the
  // camera frames, and for --render-before the input to draw. Returns
  // kExitDone or the status to exit with (a message was printed).
  int takeInput(const ewhost::MeshObject &object);
  // After a run that did its work: draws every picture asked for with one
  // camera and writes each whole or not at all. A run that added no polygon
  // is drawn as it is, with a note. Returns kExitDone or kExitOutput (a
  // message was printed).
  int write(const ewhost::Host &host, ProgressLine *progress);
  // The time takeInput and write took together, in milliseconds.
  double milliseconds() const { return milliseconds_; }

 private:
  struct Input;
  const RenderOptions options_;
  const char *programName_;
  std::unique_ptr<Input> input_;
  double milliseconds_ = 0.0;
};

}  // namespace ewcli
