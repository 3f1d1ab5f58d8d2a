// The program's pictures, drawn off-screen with the host's renderer.
#include "cli/run_pictures.h"

#include <chrono>
#include <cstdio>

#include "host/formats/atomic_file.h"
#include "host/panels/panel_picture.h"
#include "host/render/polygon_roles.h"
#include "cli/program.h"
#include "host/render/render_scene.h"
#include "host/render/scene_drawing.h"
#include "host/render/view_framing.h"

namespace ewcli {

using ewhost::formats::PreparedFile;

namespace render = ewhost::render;

// Filled by takeInput() and used by write(). It is defined here so that the header needs none of
// the render types.
struct RunPictures::Input {
  render::Focus selection;  // the input's selected polygons
  render::Scene before;     // the input, with --render-before
};

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

int fail(const char *name, const std::string &text) {
  // Flushing stdout first keeps the messages already printed ahead of the error when both streams
  // go to the same place.
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", name, text.c_str());
  return kExitOutput;
}

// Hands prepare() a callback that encodes the picture as PNG into the stream it is given. The file
// still needs commit(), which write() calls once all pictures are prepared.
bool preparePicture(const std::string &path, const ewhost::panels::Image &picture,
                    PreparedFile *file, std::string *error) {
  return file->prepare(
      path,
      [&](std::FILE *out, std::string *problem) {
        return ewhost::panels::writePngTo(picture, out, problem);
      },
      error);
}

}  // namespace

RunPictures::RunPictures(const RenderOptions &options, const char *programName)
    : options_(options), programName_(programName), input_(std::make_unique<Input>()) {}

// Defaulted here and not in the header because unique_ptr can only delete Input where the type is
// complete.
RunPictures::~RunPictures() = default;

int RunPictures::takeInput(const ewhost::MeshObject &object) {
  if (!options_.wanted()) return kExitDone;
  const auto start = std::chrono::steady_clock::now();
  // Taken before the command edits the mesh, since write() frames its pictures around the input's
  // selection.
  input_->selection = render::selectedPolygonsFocus(object);
  std::string error;
  // Without --render-before the scene is not built and this counts as success. Each polygon gets
  // the untouched role, as nothing has been added yet.
  const bool built =
      options_.beforePath.empty() ||
      render::buildScene(
          object, [](LWPolID) { return render::PolygonRole::kUntouched; }, &input_->before, &error);
  // Added before the result is tested, so a failed build counts in the time too.
  milliseconds_ += millisecondsSince(start);
  if (!built) return fail(programName_, options_.beforePath + ": " + error);
  return kExitDone;
}

int RunPictures::write(const ewhost::Host &host, ProgressLine *progress) {
  if (!options_.wanted()) return kExitDone;
  const auto start = std::chrono::steady_clock::now();
  const ewhost::MeshObject &object = host.object();
  const ewhost::EditJournal &journal = host.journal();
  progress->begin("rendering");

  std::string error;
  // The journal tells which polygons the run made; polygonRole() uses these ranges to give each
  // polygon of the result its role by its ID.
  const render::NewPolygonRanges ranges = render::newPolygonRanges(journal);
  render::Scene after;
  if (!options_.afterPath.empty() &&
      !render::buildScene(
          object, [&](LWPolID id) { return render::polygonRole(id, ranges); }, &after, &error)) {
    // The line is cleared before fail() prints, or the message would land on it. A new return
    // while the phase lasts needs the same call.
    progress->end();
    return fail(programName_, options_.afterPath + ": " + error);
  }

  // One camera for both pictures: the input's selection and what the run
  // added, seen from above their normals.
  render::Focus focus = input_->selection;
  focus.add(render::listedPolygonsFocus(object, journal.addedPolygons));
  // A picture that was not asked for leaves its scene as constructed, so its bounds are added here
  // without a special case.
  render::Box bounds = after.bounds;
  bounds.add(input_->before.bounds);
  const render::View view =
      render::frameView(focus, bounds, options_.wholeMesh, options_.width, options_.height);

  // With two pictures each takes half of the progress: half of the result drawn shows 25%, half of
  // the input 75%.
  const bool both = !options_.afterPath.empty() && !options_.beforePath.empty();
  ewhost::panels::Image afterPicture, beforePicture;
  bool drawn = true;
  if (!options_.afterPath.empty()) {
    drawn = render::drawSceneInto(after, view, &afterPicture, &error, [&](double share) {
      progress->setFraction(both ? 0.5 * share : share);
    });
    // The scene is dropped as soon as it is drawn, so that its memory is not held while the next
    // picture is made.
    after = render::Scene{};
  }
  if (drawn && !options_.beforePath.empty()) {
    drawn = render::drawSceneInto(input_->before, view, &beforePicture, &error, [&](double share) {
      progress->setFraction(both ? 0.5 + 0.5 * share : share);
    });
    // This empties the scene that takeInput() kept, so write() can draw the input only once.
    input_->before = render::Scene{};
  }
  progress->end();
  if (!drawn) return fail(programName_, error);

  PreparedFile afterFile, beforeFile;
  // Both files are prepared before either is committed, so a picture that fails to prepare stops
  // the chain before any commit. A picture not asked for skips prepare() but still goes through
  // commit(), which therefore has to succeed on an unprepared file.
  const bool written = (options_.afterPath.empty() ||
                        preparePicture(options_.afterPath, afterPicture, &afterFile, &error)) &&
                       (options_.beforePath.empty() ||
                        preparePicture(options_.beforePath, beforePicture, &beforeFile, &error)) &&
                       afterFile.commit(&error) && beforeFile.commit(&error);
  milliseconds_ += millisecondsSince(start);
  if (!written) return fail(programName_, error);
  // Removed polygons count as work too, so the note appears only when the journal lists neither
  // kind, and only for the --render picture.
  if (!options_.afterPath.empty() && journal.addedPolygons.empty() &&
      journal.removedPolygons.empty())
    std::fprintf(stderr, "%s: note: nothing was beveled; %s shows the mesh as it was\n",
                 programName_, options_.afterPath.c_str());
  return kExitDone;
}

}  // namespace ewcli
