// The steps both bevel paths share when they write into the mesh.
#include "construction/emission_steps.h"

#include <algorithm>
#include <cassert>

#include "shell/host_access.h"

namespace {

EDError refreshLastStep(void *, const EDPointInfo *info) {
  const Vector3 position(info->position);
  for (PolygonRecord &polygon : selectedPolygons) {
    for (EdgeRecord &edge : polygon.edges) {
      VertexRecord &vertex = edge.start;
      const int c = vertex.stepPositions.count();
      if (c == 0 || !samePosition(vertex.stepPositions.at(c - 1), position)) continue;
      if (static_cast<int>(vertex.pointIds.size()) < c) vertex.pointIds.resize(c, 0);
      vertex.pointIds[c - 1] = info->pnt;
    }
  }
  return 0;
}

}  // namespace

bool hasProfile() { return runParameters.pointCount >= 1; }

void warnEmptyProfile() {
  showError(kWarningTitle, "The profile has no points, so there is nothing to bevel.");
}

int firstSelectionMode(const RunParameters &run) {
  if (run.selectFaces) return run.selectBevels ? EDSELM_SELECTNEW : 0;
  return run.selectBevels ? EDSELM_CLEARCURRENT | EDSELM_SELECTNEW : EDSELM_CLEARCURRENT;
}

bool switchToSecondEdit() {
  closeCurrentEdit(firstSelectionMode(runParameters));
  if (openNextEdit(OPSEL_USER)) return true;
  showError(kErrorTitle,
            "The modeler opened no second mesh edit, so the face polygons were not added.");
  return false;
}

void rescanLastStepPoints() {
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "the rescan needs an open mesh edit");
  if (edit == nullptr) return;
  edit->pointScan(edit->state, refreshLastStep, currentEditCell, OPLYR_PRIMARY);
}

const std::string &sideSurfaceOf(const PolygonRecord &polygon) {
  return runParameters.bevelSurface.empty() ? polygon.surfaceName : runParameters.bevelSurface;
}

const std::string &faceSurfaceOf(const PolygonRecord &polygon) {
  return runParameters.faceSurface.empty() ? polygon.surfaceName : runParameters.faceSurface;
}

bool addPolygonOn(const PolygonRecord &source, const std::string &surface,
                  const std::vector<LWPntID> &points) {
  if (points.empty() || std::find(points.begin(), points.end(), 0u) != points.end()) return false;
  MeshEditOp *edit = currentEdit();
  assert(edit != nullptr && "polygons are added in an open mesh edit");
  edit->addPoly(edit->state, source.polygonType, 0, surface.c_str(),
                static_cast<int>(points.size()), points.data());
  return true;
}
