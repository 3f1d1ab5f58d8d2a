// One run of the edgewright program. Nothing is written unless the run did its
// work, and every file is written whole or not at all.
#include "program.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "atomic_file.h"
#include "bevel_options.h"
#include "host.h"
#include "mesh_transfer.h"
#include "obj_reader.h"
#include "obj_writer.h"
#include "selection_pattern.h"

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

// Prints the names of the preset library, one per line.
int listPresets(const BevelOptions &bevel, const char *name) {
  const std::string file = presetLibraryFor(bevel);
  std::vector<std::string> names;
  if (!presetNamesIn(file, &names)) {
    std::fprintf(stderr, "%s: note: no preset library at %s\n", name, file.c_str());
    return kExitDone;
  }
  for (const std::string &preset : names) std::printf("%s\n", preset.c_str());
  return kExitDone;
}

}  // namespace

std::string defaultModulePath() {
  std::vector<char> buffer(4096);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return "edgewright.so";
  const std::string self(buffer.data(), static_cast<size_t>(length));
  const size_t slash = self.rfind('/');
  return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/edgewright.so";
}

int runProgram(const CommandLine &commandLine, const std::string &programName) {
  const char *name = programName.c_str();
  auto fail = [&](int status, const std::string &text) {
    std::fflush(stdout);  // keep the order of what was printed before
    std::fprintf(stderr, "%s: %s\n", name, text.c_str());
    return status;
  };

  std::string error;
  if (!commandLine.outputPath.empty() && !commandLine.selectionOutPath.empty() &&
      sameFile(commandLine.outputPath, commandLine.selectionOutPath))
    return fail(kExitUsage, "-o and --selection-out name the same file: " +
                                commandLine.outputPath);
  const BevelOptions &bevel = commandLine.bevel;
  if (bevel.configDir) {
    // The command finds its per-user folder through the environment.
    std::error_code ignored;
    const std::string dir = std::filesystem::absolute(*bevel.configDir, ignored).string();
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  if (bevel.listPresets) return listPresets(bevel, name);

  // The argument text: as given, or made from the bevel options.
  std::string argument = commandLine.argumentText;
  PrivateFolder privateFolder;  // holds an inline run's preset until the program ends
  if (hasBevelOptions(bevel)) {
    if (bevel.presetName) {
      const std::string file = presetSearchFileFor(bevel);
      std::vector<std::string> names;
      bool found = false;
      if (presetNamesIn(file, &names))
        for (const std::string &stored : names) found = found || stored == *bevel.presetName;
      if (!found)
        return fail(kExitUsage, "no preset named \"" + *bevel.presetName + "\" in " + file);
    }
    if (!bevelArgumentText(bevel, &privateFolder, &argument, &error))
      return fail(kExitOutput, error);
  }

  SelectionPattern polygonPattern;
  SelectionPattern pointPattern;
  if (!parsePolygonPattern(commandLine.polygonPattern, &polygonPattern, &error) ||
      !parsePointPattern(commandLine.pointPattern, &pointPattern, &error))
    return fail(kExitUsage, error);

  // Reading: the file, the selection on it, and the host's object.
  const Clock::time_point readStart = Clock::now();
  ObjMesh input;
  std::vector<std::string> notes;
  if (!readObjFile(commandLine.inputPath, &input, &error, &notes)) return fail(kExitInput, error);
  for (const std::string &note : notes) std::fprintf(stderr, "%s: note: %s\n", name, note.c_str());
  if (!meshIsUsable(input, &error)) return fail(kExitInput, commandLine.inputPath + ": " + error);
  std::vector<char> polygonsSelected;
  std::vector<char> pointsSelected;
  if (!selectPolygons(polygonPattern, input, &polygonsSelected, &error) ||
      !selectPoints(pointPattern, input, polygonsSelected, &pointsSelected, &error))
    return fail(kExitUsage, error);

  ewhost::Host host;
  if (commandLine.hostBuildGiven) host.setBuildNumber(commandLine.hostBuild);
  const std::string objectName = hostObjectName(commandLine, input);
  if (!objectName.empty()) host.object().setName(objectName);
  if (!loadIntoObject(input, pointsSelected, polygonsSelected, &host.object(), &error))
    return fail(kExitInput, commandLine.inputPath + ": " + error);
  keepWhatTheObjectLacks(&input);  // the host holds the mesh now
  const double readMs = millisecondsSince(readStart);

  const std::string modulePath =
      commandLine.modulePath.empty() ? defaultModulePath() : commandLine.modulePath;
  std::unique_ptr<ewhost::LoadedModule> module = ewhost::LoadedModule::load(modulePath, &error);
  if (module == nullptr) return fail(kExitModule, error);

  const Clock::time_point runStart = Clock::now();
  const int result = host.runCommand(*module, argument);
  const double runMs = millisecondsSince(runStart);

  std::string failureTitle;  // of the first message that says the run failed
  for (const ewhost::HostMessage &message : host.messages()) {
    std::printf("%s: %s\n", message.line1.c_str(), message.line2.c_str());
    if (failureTitle.empty() && (message.line1 == kWarningTitle || message.line1 == kErrorTitle))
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

  // Writing, only for a run that did its work.
  double writeMs = 0.0;
  int status = kExitDone;
  if (!failureTitle.empty() || result != 0) {
    status =
        fail(kExitCommandFailed, (result != 0 ? "the command returned " + std::to_string(result)
                                              : "the command ended with \"" + failureTitle + "\"") +
                                     "; nothing written");
  } else if (!commandLine.outputPath.empty() || !commandLine.selectionOutPath.empty()) {
    // Both outputs are written first and put in place together, so that a
    // failure leaves both as they were.
    const Clock::time_point writeStart = Clock::now();
    const ObjectSource output(object, &input);
    const std::vector<size_t> &selectedFaces = output.selectedFaces();
    if (!commandLine.outputPath.empty())
      for (const std::string &note : output.notes())
        std::fprintf(stderr, "%s: note: %s\n", name, note.c_str());
    PreparedFile objFile, selectionFile;
    const bool prepared =
        (commandLine.outputPath.empty() ||
         prepareObjFile(commandLine.outputPath, output, &objFile, &error)) &&
        (commandLine.selectionOutPath.empty() ||
         prepareSelection(commandLine.selectionOutPath, selectedFaces, &selectionFile, &error));
    if (!prepared || !objFile.commit(&error) || !selectionFile.commit(&error))
      status = fail(kExitOutput, error);
    writeMs = millisecondsSince(writeStart);
  }

  if (commandLine.timings) {
    std::printf("reading: %.3f ms\n", readMs);
    std::printf("command: %.3f ms\n", runMs);
    std::printf("writing: %.3f ms\n", writeMs);
  }
  std::fflush(stdout);
  return status;
}
