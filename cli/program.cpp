// One run of the edgewright program. Nothing is written unless the run did its
// work, and every file is written whole or not at all.
#include "cli/program.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

#include "host/formats/atomic_file.h"
#include "cli/bevel_options.h"
#include "cli/drawing_library.h"
#include "host/host.h"
#include "cli/mesh_transfer.h"
#include "host/formats/obj_reader.h"
#include "host/formats/obj_writer.h"
#include "host/panels/panel_choice.h"
#include "cli/progress.h"
#include "cli/selection_pattern.h"
#ifdef _WIN32
#include "cli/windows_user_folder.h"
#endif

namespace ewcli {

using ewhost::formats::followLinks;
using ewhost::formats::ObjMesh;
using ewhost::formats::PreparedFile;
using ewhost::formats::prepareObjFile;
using ewhost::formats::readObjFile;

namespace {

constexpr const char *kWarningTitle = "Edgewright Warning";
constexpr const char *kErrorTitle = "Edgewright Error";

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool prepareSelection(const std::string &path, const std::vector<size_t> &selectedFaces,
                      PreparedFile *file, std::string *error) {
  return file->prepare(
      path,
      [&](std::FILE *out, std::string *) {
        for (size_t face : selectedFaces) std::fprintf(out, "%zu\n", face + 1);
        return true;
      },
      error);
}

// Whether two paths name one file, links followed, whether it exists or not.
bool sameFile(const std::string &a, const std::string &b) {
  std::error_code ignoredA, ignoredB;
  const auto canonicalA = std::filesystem::weakly_canonical(followLinks(a), ignoredA);
  const auto canonicalB = std::filesystem::weakly_canonical(followLinks(b), ignoredB);
  return canonicalA == canonicalB;
}

const char *plural(size_t count, const char *one, const char *many) {
  return count == 1 ? one : many;
}

// Prints the names of the preset library (or of --preset-file), one per
// line. A library not made yet holds no presets; a file the user named must
// be there.
int listPresets(const BevelOptions &bevel, const char *name) {
  const std::string file = presetLibraryFor(bevel);
  std::vector<std::string> names;
  if (!presetNamesIn(file, &names)) {
    if (bevel.presetFile) {
      std::fprintf(stderr, "%s: cannot read the preset file %s\n", name, file.c_str());
      return kExitUsage;
    }
    std::fprintf(stderr, "%s: note: no preset library at %s\n", name, file.c_str());
    return kExitDone;
  }
  for (const std::string &preset : names) std::printf("%s\n", preset.c_str());
  return kExitDone;
}

}  // namespace

namespace {

// Prints "name: text" on stderr after what stdout holds so far; returns status.
int fail(const char *name, int status, const std::string &text) {
  std::fflush(stdout);  // keep the order of what was printed before
  std::fprintf(stderr, "%s: %s\n", name, text.c_str());
  return status;
}

// The command's argument text: as given, or made from the bevel options (an
// inline run's preset goes into privateFolder). Returns kExitDone or the
// status to exit with.
int argumentFor(const CommandLine &commandLine, const char *name, PrivateFolder *privateFolder,
                std::string *argument) {
  const BevelOptions &bevel = commandLine.bevel;
  *argument = commandLine.argumentText;
  if (!hasBevelOptions(bevel)) return kExitDone;
  if (bevel.presetName) {
    const std::string file = presetSearchFileFor(bevel);
    std::string problem;
    const PresetLookup found = lookUpPreset(file, *bevel.presetName, &problem);
    if (found == PresetLookup::kMissing)
      return fail(name, kExitUsage, "no preset named \"" + *bevel.presetName + "\" in " + file);
    if (found == PresetLookup::kFileUnreadable)
      return fail(name, kExitUsage, "cannot read the preset file " + file + ": " + problem);
    if (found == PresetLookup::kUnreadable)
      return fail(
          name, kExitUsage,
          "the preset \"" + *bevel.presetName + "\" in " + file + " cannot be read: " + problem);
  }
  std::string error;
  if (!bevelArgumentText(bevel, privateFolder, argument, &error))
    return fail(name, kExitOutput, error);
  return kExitDone;
}

// Reads the input file, selects on it and fills the host's object; *kept
// holds what the object lacks of the file (materials, texture data, names)
// for the output. Returns kExitDone or the status to exit with.
int readInput(const CommandLine &commandLine, const char *name, ewhost::Host *host, ObjMesh *kept,
              ProgressLine *progress) {
  std::string error;
  SelectionPattern polygonPattern;
  SelectionPattern pointPattern;
  if (!parsePolygonPattern(commandLine.polygonPattern, &polygonPattern, &error) ||
      !parsePointPattern(commandLine.pointPattern, &pointPattern, &error))
    return fail(name, kExitUsage, error);

  ObjMesh input;
  std::vector<std::string> notes;
  const bool read = readObjFile(commandLine.inputPath, &input, &error, &notes);
  progress->end();
  if (!read) return fail(name, kExitInput, error);
  for (const std::string &note : notes) std::fprintf(stderr, "%s: note: %s\n", name, note.c_str());
  if (!meshIsUsable(input, &error))
    return fail(name, kExitInput, commandLine.inputPath + ": " + error);
  std::vector<char> polygonsSelected;
  std::vector<char> pointsSelected;
  if (!selectPolygons(polygonPattern, input, &polygonsSelected, &error) ||
      !selectPoints(pointPattern, input, polygonsSelected, &pointsSelected, &error))
    return fail(name, kExitUsage, error);

  if (commandLine.hostBuildGiven) host->setBuildNumber(commandLine.hostBuild);
  const std::string objectName = hostObjectName(commandLine, input);
  if (!objectName.empty()) host->object().setName(objectName);
  progress->begin("reading");
  const bool loaded =
      loadIntoObject(&input, pointsSelected, polygonsSelected, &host->object(), &error);
  progress->end();
  if (!loaded) return fail(name, kExitInput, commandLine.inputPath + ": " + error);
  keepWhatTheObjectLacks(&input);  // the host holds the mesh now
  *kept = std::move(input);
  return kExitDone;
}

// Prints the command's messages, the host's diagnostics and the summary of
// the run. Returns the title of the first message that says the run failed,
// or "". A message shown while a panel was open is about one action inside
// the panel, which the user saw and went on from: only the run's own
// messages decide its outcome.
std::string reportRun(const ewhost::Host &host, const char *name) {
  std::string failureTitle;
  for (const ewhost::HostMessage &message : host.messages()) {
    std::printf("%s: %s\n", message.line1.c_str(), message.line2.c_str());
    if (failureTitle.empty() && !message.inPanel &&
        (message.line1 == kWarningTitle || message.line1 == kErrorTitle))
      failureTitle = message.line1;
  }
  for (const std::string &diagnostic : host.diagnostics())
    std::fprintf(stderr, "%s: host: %s\n", name, diagnostic.c_str());
  if (host.diagnosticCount() > host.diagnostics().size())
    std::fprintf(stderr, "%s: host: %zu more diagnostics\n", name,
                 host.diagnosticCount() - host.diagnostics().size());

  const ewhost::EditJournal &journal = host.journal();
  const ewhost::MeshObject &object = host.object();
  const size_t selectedPolygons = object.selectedPolygonCount();
  const size_t selectedPoints = object.selectedPointCount();
  std::printf(
      "points: %zu added, %zu removed; polygons: %zu added, %zu removed; selected: %zu %s, "
      "%zu %s\n",
      journal.addedPoints.size(), journal.removedPoints.size(), journal.addedPolygons.size(),
      journal.removedPolygons.size(), selectedPolygons,
      plural(selectedPolygons, "polygon", "polygons"), selectedPoints,
      plural(selectedPoints, "point", "points"));
  return failureTitle;
}

// Writes the outputs the command line asks for. Both are written first and
// put in place together, so that a failure leaves both as they were.
int writeOutputs(const CommandLine &commandLine, const char *name, const ewhost::Host &host,
                 ObjMesh *input, ProgressLine *progress) {
  if (commandLine.outputPath.empty() && commandLine.selectionOutPath.empty()) return kExitDone;
  std::string error;
  const ewhost::MeshObject &object = host.object();
  // The new polygons take over what their source faces have.
  const InheritedCorners inherited = inheritFromSources(object, host.elementOrigins(), input);
  const ObjectSource output(object, input, &inherited);
  if (!commandLine.outputPath.empty())
    for (const std::string &note : output.notes())
      std::fprintf(stderr, "%s: note: %s\n", name, note.c_str());
  PreparedFile objFile, selectionFile;
  progress->begin("writing");
  const bool prepared = (commandLine.outputPath.empty() ||
                         prepareObjFile(commandLine.outputPath, output, &objFile, &error)) &&
                        (commandLine.selectionOutPath.empty() ||
                         prepareSelection(commandLine.selectionOutPath, output.selectedFaces(),
                                          &selectionFile, &error));
  const bool written = prepared && objFile.commit(&error) && selectionFile.commit(&error);
  progress->end();
  if (!written) return fail(name, kExitOutput, error);
  return kExitDone;
}

// The outputs the command line names, for the check that no two are one file:
// "A and B name the same file: PATH", or "" when they are all apart.
std::string filesNamedTwice(const CommandLine &commandLine) {
  const std::pair<const char *, const std::string *> outputs[] = {
      {"-o", &commandLine.outputPath},
      {"--selection-out", &commandLine.selectionOutPath},
      {"--render", &commandLine.render.afterPath},
      {"--render-before", &commandLine.render.beforePath},
  };
  for (size_t i = 0; i < std::size(outputs); ++i)
    for (size_t j = i + 1; j < std::size(outputs); ++j)
      if (!outputs[i].second->empty() && !outputs[j].second->empty() &&
          sameFile(*outputs[i].second, *outputs[j].second))
        return std::string(outputs[i].first) + " and " + outputs[j].first +
               " name the same file: " + *outputs[i].second;
  return std::string();
}

// Whether the command runs as from a menu: no argument text, so it opens
// its panel.
bool isPanelRun(const CommandLine &commandLine) {
  return commandLine.argumentText.empty() && !hasBevelOptions(commandLine.bevel);
}

// The panel session and the pictures of a run, made and deleted by the
// drawing library.
struct SessionDeleter {
  const DrawingCalls *calls = nullptr;
  void operator()(ewhost::panels::PanelSession *session) const {
    calls->deletePanelSession(session);
  }
};
using PanelSessionPtr = std::unique_ptr<ewhost::panels::PanelSession, SessionDeleter>;
struct PicturesDeleter {
  const DrawingCalls *calls = nullptr;
  void operator()(RunPictures *pictures) const { calls->deletePictures(pictures); }
};
using PicturesPtr = std::unique_ptr<RunPictures, PicturesDeleter>;

// The calls of the library that made the object.
template <typename Pointer>
const DrawingCalls &callsOf(const Pointer &pointer) {
  return *pointer.get_deleter().calls;
}

// The drawing library's calls, or nullptr after a message.
const DrawingCalls *loadDrawing(const char *name) {
  std::string error;
  const DrawingCalls *calls = drawingCalls(&error);
  if (calls == nullptr) fail(name, kExitModule, error);
  return calls;
}

// The panels' front end of the run: headless with --panel-script, else a
// window when the command opens its panel and there is a display. An
// argument run without a script gets none, so a panel it asks for is
// cancelled at once. Returns kExitDone or the status to exit with.
int choosePanels(const CommandLine &commandLine, const char *name, PanelSessionPtr *session) {
  using ewhost::panels::PanelChoice;
  PanelChoice choice;
  if (!commandLine.panelScript.empty()) {
    choice.scriptFile = commandLine.panelScript;
    choice.snapshotPath = commandLine.panelSnapshot;
  } else if (!isPanelRun(commandLine)) {
    return kExitDone;
  } else {
    const char *display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
      return fail(name, kExitUsage,
                  "the command's panel needs --panel-script FILE or a display (DISPLAY); give "
                  "--args or bevel options to run it without the panel");
    choice.kind = PanelChoice::Kind::kWindowed;
  }
  const DrawingCalls *calls = loadDrawing(name);
  if (calls == nullptr) return kExitModule;
  std::string error;
  *session = PanelSessionPtr(calls->makePanelSession(choice, &error), SessionDeleter{calls});
  if (*session == nullptr) return fail(name, kExitUsage, error);
  return kExitDone;
}

// Prints what went wrong in the panels (a script line that cannot be played).
void reportPanels(ewhost::panels::PanelSession *session, const char *name) {
  if (session == nullptr) return;
  for (const std::string &diagnostic : session->diagnostics())
    std::fprintf(stderr, "%s: panel: %s\n", name, diagnostic.c_str());
}

// A panel run that ended without building: the command closes its only mesh
// edit unapplied by the bevel, so it opened no second one.
bool panelWasCancelled(const CommandLine &commandLine, const ewhost::Host &host) {
  return isPanelRun(commandLine) && host.journal().edits.size() <= 1 &&
         host.journal().addedPolygons.empty();
}

}  // namespace

#ifdef _WIN32
std::string defaultModulePath() { return programFolder() + "\\edgewright.dll"; }
#else
std::string programFolder() {
  std::vector<char> buffer(4096);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return "";
  const std::string self(buffer.data(), static_cast<size_t>(length));
  const size_t slash = self.rfind('/');
  return slash == std::string::npos ? std::string(".") : self.substr(0, slash);
}

// Without the program's folder the loader's own search finds the module.
std::string defaultModulePath() {
  const std::string folder = programFolder();
  return folder.empty() ? "edgewright.so" : folder + "/edgewright.so";
}
#endif

int runProgram(const CommandLine &commandLine, const std::string &programName) {
  const char *name = programName.c_str();
  const std::string sharedFile = filesNamedTwice(commandLine);
  if (!sharedFile.empty()) return fail(name, kExitUsage, sharedFile);
  const BevelOptions &bevel = commandLine.bevel;
  if (bevel.configDir) {
    // A mistyped folder would otherwise become a new, empty set of settings.
    std::error_code notFound;
    if (!std::filesystem::is_directory(*bevel.configDir, notFound))
      return fail(name, kExitUsage, "--config-dir: no folder " + *bevel.configDir);
    // The command finds its per-user folder through the environment.
    std::error_code ignored;
    const std::string dir = std::filesystem::absolute(*bevel.configDir, ignored).string();
#ifdef _WIN32
    std::string error;
    if (!useAppDataFolder(dir, &error)) return fail(name, kExitUsage, error);
#else
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
#endif
  }
  if (bevel.listPresets) return listPresets(bevel, name);

  std::string argument;
  PrivateFolder privateFolder;  // holds an inline run's preset until the program ends
  int status = argumentFor(commandLine, name, &privateFolder, &argument);
  if (status != kExitDone) return status;

  // The script is refused before the mesh is read.
  if (!commandLine.panelScript.empty()) {
    const DrawingCalls *calls = loadDrawing(name);
    if (calls == nullptr) return kExitModule;
    std::string error;
    if (!calls->checkScriptFile(commandLine.panelScript, &error))
      return fail(name, kExitUsage, error);
  }

  // Before the host, so that the host, which offers its services, ends first.
  PanelSessionPtr panels;

  ProgressLine progress(STDERR_FILENO, progressWanted(STDERR_FILENO, commandLine.quiet), name);
  // Only a run that draws pictures loads what draws them.
  PicturesPtr pictures;
  if (commandLine.render.wanted()) {
    const DrawingCalls *calls = loadDrawing(name);
    if (calls == nullptr) return kExitModule;
    pictures = PicturesPtr(calls->makePictures(commandLine.render, name), PicturesDeleter{calls});
  }

  const Clock::time_point readStart = Clock::now();
  ewhost::Host host;
  ObjMesh input;  // what the host's object lacks of the file, for the output
  progress.begin("reading");
  status = readInput(commandLine, name, &host, &input, &progress);
  if (status != kExitDone) return status;
  const double readMs = millisecondsSince(readStart);
  if (pictures != nullptr) status = callsOf(pictures).takeInput(*pictures, host.object());
  if (status != kExitDone) return status;

  std::string error;
  const std::string modulePath =
      commandLine.modulePath.empty() ? defaultModulePath() : commandLine.modulePath;
  std::unique_ptr<ewhost::LoadedModule> module = ewhost::LoadedModule::load(modulePath, &error);
  if (module == nullptr) return fail(name, kExitModule, error);
  status = choosePanels(commandLine, name, &panels);
  if (status != kExitDone) return status;
  if (panels != nullptr) callsOf(panels).attachPanels(host, *panels);
  if (commandLine.seedGiven) host.serveRandomSeed(commandLine.seed);
  // Only an input with data of its own on the faces needs to know where the
  // new polygons come from.
  if (inputHasInheritedData(input)) host.serveElementOrigins();

  const Clock::time_point runStart = Clock::now();
  // A panel run shows its panel instead.
  if (panels == nullptr) progress.begin("beveling");
  const int result = host.runCommand(*module, argument);
  progress.end();
  const double runMs = millisecondsSince(runStart);
  const std::string failureTitle = reportRun(host, name);
  reportPanels(panels.get(), name);

  // Writing, only for a run that did its work.
  const Clock::time_point writeStart = Clock::now();
  // A call the host refused is the command's fault, whatever it told.
  const size_t refused = host.diagnosticCount();
  const bool panelWanted = panels == nullptr && host.serviceUse(LWPANELFUNCS_GLOBAL).transient > 0;
  if (panels != nullptr && panels->snapshotFailed()) {
    status = fail(name, kExitOutput, "the panel's picture cannot be written; nothing written");
  } else if (panels != nullptr && panels->scriptFailed()) {
    status = fail(name, kExitUsage, "the panel script cannot be played; nothing written");
  } else if (!failureTitle.empty() || result != 0 || refused != 0) {
    const std::string why = result != 0 ? "the command returned " + std::to_string(result)
                            : !failureTitle.empty()
                                ? "the command ended with \"" + failureTitle + "\""
                                : "the host refused " + std::to_string(refused) + " " +
                                      plural(refused, "call", "calls") + " of the command";
    status = fail(name, kExitCommandFailed, why + "; nothing written");
  } else if (panelWanted) {
    // The argument text did not tell the command what to do: without a
    // panel to ask the user, writing the mesh unchanged would look like a
    // success.
    status = fail(name, kExitUsage,
                  "the argument text leads the command to its panel (the key l, a preset that is "
                  "not stored, or words without a preset key such as p), which an argument run "
                  "opens only with --panel-script FILE; nothing written");
  } else if (panelWasCancelled(commandLine, host)) {
    std::printf("the panel was cancelled; nothing written\n");
  } else {
    status = writeOutputs(commandLine, name, host, &input, &progress);
  }
  const double writeMs = status == kExitCommandFailed ? 0.0 : millisecondsSince(writeStart);
  // The pictures come after the mesh, which stays written when they fail.
  const bool drawsPictures = status == kExitDone && !panelWasCancelled(commandLine, host);
  if (drawsPictures && pictures != nullptr)
    status = callsOf(pictures).writePictures(*pictures, host, &progress);

  if (commandLine.timings) {
    std::printf("reading: %.3f ms\n", readMs);
    std::printf("command: %.3f ms\n", runMs);
    std::printf("writing: %.3f ms\n", writeMs);
    if (drawsPictures && commandLine.render.wanted())
      std::printf("rendering: %.3f ms\n", callsOf(pictures).picturesMilliseconds(*pictures));
  }
  std::fflush(stdout);
  return status;
}

}  // namespace ewcli
