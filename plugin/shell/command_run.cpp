// The command run: the order of everything one "Edgewright" command does.
#include "shell/command_run.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "analysis/analysis_run.h"
#include "analysis/outline.h"
#include "analysis/polygon_records.h"
#include "construction/emission_steps.h"
#include "construction/group_bevel.h"
#include "construction/profile_geometry.h"
#include "construction/solo_bevel.h"
#include "construction/travel_clamp.h"
#include "host_link/entry_guard.h"
#include "host_link/host_access.h"
#include "panel/main_panel.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "shell/arguments.h"
#include "shell/run_scope.h"

namespace edgewright {

namespace {

// What the code of the argument parser makes the run do.
struct CodeAction {
  bool analyse;  // check and analyse the selection
  bool store;    // store the last-used record
  bool bevel;    // build the bevel (code 0: when the panel is confirmed)
};
constexpr CodeAction kCodeActions[] = {
    /* 0 panel    */ {true, false, true},
    /* 1 run      */ {true, true, true},
    /* 2 store    */ {false, true, false},
    /* 3 prefs    */ {true, false, false},
    /* 4 no store */ {true, false, true},
};

void collectSceneSurfaces(AnalysisRun &analysis) {
  auto *surfaces =
      static_cast<LWSurfaceFuncs *>(currentRun.global(LWSURFACEFUNCS_GLOBAL, GFUSE_TRANSIENT));
  if (surfaces == nullptr) return;
  for (LWSurfaceID s = surfaces->first(); s != nullptr; s = surfaces->next(s)) {
    const char *name = surfaces->name(s);
    if (name == nullptr) continue;
    bool known = false;
    for (const char *held : analysis.sceneSurfaceNames)
      known = known || std::strcmp(held, name) == 0;
    if (!known) analysis.sceneSurfaceNames.push_back(name);
  }
}

bool isSceneSurface(AnalysisRun &analysis, const std::string &name) {
  for (const char *held : analysis.sceneSurfaceNames)
    if (name == held) return true;
  return false;
}

// "1 selected polygon", "3 selected polygons".
std::string polygonCountText(int count) {
  return std::to_string(count) + (count == 1 ? " selected polygon" : " selected polygons");
}

// Why the polygons left out of the run were: "2 selected polygons each have
// fewer than three distinct points or no area; 1 selected polygon has a
// coordinate too large for its area to be computed" as a sentence of its own
// (sentence), else "2 selected polygons with ... and 1 selected polygon
// with ...". Told apart, since moving a mesh nearer the origin makes the
// second kind usable.
std::string leftOutText(AnalysisRun &analysis, bool sentence) {
  const int tooLarge = analysis.leftOutTooLargeCount;
  const int noShape = analysis.leftOutPolygonCount - tooLarge;
  std::string text;
  if (noShape > 0) {
    text = polygonCountText(noShape) +
           (sentence ? (noShape == 1 ? " has" : " each have") : " with") +
           " fewer than three distinct points or no area";
  }
  if (tooLarge > 0) {
    if (!text.empty()) text += sentence ? "; " : " and ";
    text += polygonCountText(tooLarge) +
            (sentence ? (tooLarge == 1 ? " has" : " each have") : " with") +
            " a coordinate too large for its area to be computed";
  }
  return text;
}

// Creates the run's face and bevel surfaces on the current object when the
// scene lacks them.
void createMissingSurfaces(AnalysisRun &analysis) {
  auto *surfaces =
      static_cast<LWSurfaceFuncs *>(currentRun.global(LWSURFACEFUNCS_GLOBAL, GFUSE_TRANSIENT));
  auto *state = static_cast<LWStateQueryFuncs *>(
      currentRun.global(LWSTATEQUERYFUNCS_GLOBAL, GFUSE_TRANSIENT));
  if (surfaces == nullptr) return;
  for (const std::string *name : {&runParameters.faceSurface, &runParameters.bevelSurface}) {
    if (name->empty() || isSceneSurface(analysis, *name)) continue;
    const char *object = state != nullptr ? state->object() : nullptr;
    surfaces->create(object != nullptr ? object : "Unnamed", name->c_str());
  }
}

// The body of activate, inside the run's scope; may throw.
int runCommand(GlobalFunc global, LWModCommand *command) {
  RunScope scope(global, command);
  if (command == nullptr || global == nullptr) return 0;
  AnalysisRun &analysis = scope.run().analysis;
  // A host that serves a seed makes every run with variation reproducible.
  if (const auto *seed =
          static_cast<const uint64_t *>(currentRun.global(EWRANDOMSEED_GLOBAL, GFUSE_TRANSIENT)))
    seedStepVariation(*seed);
  // A host that keeps data of its own on the mesh is told where every new
  // point and polygon comes from.
  currentRun.origins = static_cast<const EWElementOriginFuncs *>(
      currentRun.global(EWELEMENTORIGINS_GLOBAL, GFUSE_TRANSIENT));

  // The cell first, so that an edit the host opened is always in it.
  currentRun.editCell = new MeshEditCell{};
  MeshEditOp *edit = currentRun.editCell->edit = command->editBegin(0, 0, OPSEL_DIRECT);
  if (edit == nullptr) return 0;  // no mesh to work on: touch nothing

  const char *argument = command->argument != nullptr ? command->argument : "";
  std::string text(argument);
  const bool argumentMode = !text.empty();

  int code = 1;
  if (argumentMode) {
    setupFileLocations(&bevelSettings);
    code = parseArguments(&text[0], &bevelSettings);
    if (code < 0 || code > 4) code = 3;
  }
  const CodeAction action = kCodeActions[code];

  if (!argumentMode || action.analyse) {
    if (edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_SELECT) == 0) {
      showError(kWarningTitle, "Please, select at least one polygon in the primary layer.");
      closeCurrentEdit(0);
      return 0;
    }
    collectSceneSurfaces(analysis);
    // The form the settings hold now; the panel may still change it, which
    // changes what the run costs, never what it gives.
    scanSelectedPolygons(analysis, bevelSettings.soloBevel == 0);
    if (analysis.shapelessPolygonsScanned != 0) leaveOutShapelessPolygons(analysis);
  }

  bool bevel = false;
  if (argumentMode) {
    copyToRunParameters(bevelSettings, &runParameters);
    if (code == 0) {
      fillSurfaceTable(analysis, &bevelSettings);
      if (runMainPanel() == 1) {
        copyToRunParameters(bevelSettings, &runParameters);
        bevel = true;
      }
    } else {
      // One replacement, so that a failure keeps the previous record.
      if (action.store) replacePreset(bevelSettings.lastUsedFile, kLastUsedName, &bevelSettings);
      bevel = action.bevel;
    }
  } else {
    setupFileLocations(&bevelSettings);
    resetSettings(&bevelSettings);
    fillSurfaceTable(analysis, &bevelSettings);
    loadPreset(bevelSettings.lastUsedFile, kLastUsedName, &bevelSettings);
    if (runMainPanel() == 1) {
      copyToRunParameters(bevelSettings, &runParameters);
      bevel = true;
    }
  }

  if (bevel) runBevel(analysis, scope.run().construction);

  closeCurrentEdit(finalSelectionMode(runParameters));
  return 0;
}

}  // namespace

void runBevel(AnalysisRun &analysis, ConstructionRun &run) {
  // Nothing is created, surfaces included, unless there is something to bevel.
  if (!hasProfile()) {
    warnEmptyProfile();
    return;
  }
  if (!profileMovesPoints()) {
    showError(kWarningTitle,
              "Every inset and shift of the profile is 0, so there is nothing to bevel.");
    return;
  }
  if (analysis.selectedPolygons.empty()) {
    // All left out for their shape, or none the scan could read at all (no
    // points, or points the modeler does not describe).
    const std::string text =
        analysis.leftOutPolygonCount == 0
            ? std::string(
                  "None of the selected polygons can be beveled: the modeler gives none "
                  "of them points that can be read.")
            : "None of the selected polygons can be beveled: " + leftOutText(analysis, true) + ".";
    showError(kWarningTitle, text.c_str());
    return;
  }
  if (runParameters.esp) scanSelectedPoints(analysis);
  if (runParameters.faceSurface == kSourceSurface) runParameters.faceSurface.clear();
  if (runParameters.bevelSurface == kSourceSurface) runParameters.bevelSurface.clear();
  const bool group = runParameters.soloBevel == 0;
  SoloSteps solo;
  if (group) {
    // Only the group form looks across polygons: the solo form needs no
    // share counts, outline corners or index over the sides.
    analyseSelection(analysis);
    buildGroupBevel(analysis, run);
  } else if (runParameters.clamp) {
    // The clamp rewrites the positions, so they are held for it.
    buildSoloBevel(analysis);
  } else {
    prepareSoloSteps(analysis, &solo);
  }
  // Positions that are not finite would reach the host as points it cannot
  // place: the run stops before anything is applied.
  const bool finite = !group             ? soloStepsAreFinite(analysis, solo)
                      : run.stepsChecked ? run.stepsFinite
                                         : stepPositionsAreFinite(analysis);
  if (!finite) {
    discardCurrentEdit();
    showError(kErrorTitle,
              "The bevel gives positions that are not finite numbers (a profile value or a "
              "coordinate too large, or not a number), so nothing was changed.");
    return;
  }
  if (runParameters.clamp) clampStepTravel(analysis, run);
  createMissingSurfaces(analysis);
  if (analysis.leftOutPolygonCount > 0) {
    const std::string text =
        leftOutText(analysis, false) +
        (analysis.leftOutPolygonCount == 1 ? " was left as it is" : " were left as they are") +
        "; the others were beveled.";
    showNote(text.c_str());
  }
  if (group) {
    emitGroupBevel(analysis, run);
  } else {
    emitSoloBevel(analysis, solo);
  }
}

void fillSurfaceTable(AnalysisRun &analysis, BevelSettings *settings) {
  int count = 0;
  for (const char *name : analysis.sceneSurfaceNames) {
    if (count == kMaxTableEntries) break;
    // A cut name would stand for a surface the scene does not have.
    if (std::strlen(name) >= static_cast<size_t>(kTextFieldSize)) continue;
    copyToField(settings->surfaceNames[count++], kTextFieldSize, name);
  }
  settings->surfaceNameCount = count;
}

int finalSelectionMode(const RunParameters &run) {
  if (run.selectFaces) return EDSELM_SELECTNEW;
  return run.selectBevels ? 0 : EDSELM_CLEARCURRENT;
}

int activate(int, GlobalFunc global, void *local, void *) {
  return guardedEntry(global, kActivateFailed,
                      [&] { return runCommand(global, static_cast<LWModCommand *>(local)); });
}

}  // namespace edgewright
