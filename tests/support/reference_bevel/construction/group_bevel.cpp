// The group path's computation: the class, the step positions and the fan
// number of every vertex of the selection.
#include "support/reference_bevel/construction/group_bevel.h"

#include <cassert>

#include "support/reference_bevel/analysis/outline.h"
#include "analysis/vector_math.h"
#include "support/reference_bevel/construction/emission_steps.h"
#include "support/reference_bevel/construction/profile_geometry.h"
#include "settings/bevel_settings.h"

namespace edgewright::reference {

int32_t nextVertexNumber = 1;

namespace {

constexpr double kSlideAngleLimit = 0.0001;

const Vector3 kZero(0.0, 0.0, 0.0);

const Vector3 &normalOf(int i) { return selectedPolygons[i].normal; }

void appendSteps(VertexRecord *vertex, const Vector3 &w, const Vector3 &s) {
  for (int k = 0; k < runParameters.pointCount; ++k) {
    vertex->stepPositions.append(stepPosition(vertex->position, w, s, k));
    vertex->pointIds.push_back(0);
  }
}

// The sum of normalScratch, each value counted once.
Vector3 sumOfDistinctScratch() {
  Vector3 sum = kZero;
  for (size_t a = 0; a < normalScratch.size(); ++a) {
    bool repeated = false;
    for (size_t b = 0; b < a && !repeated; ++b)
      repeated = samePosition(normalScratch[a], normalScratch[b]);
    if (!repeated) sum = add(sum, normalScratch[a]);
  }
  return sum;
}

void buildPinchPoint(int i, int j) {
  EdgeRecord &edge = edgeAt(i, j);
  VertexRecord &vertex = edge.start;
  const Vector3 &v = vertex.position;
  normalScratch.clear();
  fanNormals(i, j);
  normalScratch.push_back(normalOf(i));
  const Vector3 n = normalize(sumOfDistinctScratch());
  const Vector3 s = scaleToFaceNormal(n, normalOf(i)).direction;

  bool previousReached = false, nextReached = false;
  const Vector3 p = previousOutlinePoint(i, j, &previousReached);
  const Vector3 q = nextOutlinePoint(i, j, &nextReached);
  // A vertex in a closed fan has no outline to be inset from: it only
  // follows the shift, and no side quad ever meets its column.
  edge.fanClosed = !previousReached || !nextReached;
  Vector3 w = kZero;
  if (edge.fanClosed) {
    w = kZero;
  } else if (reference::isSelectedPoint(v)) {
    w = reference::selectedPointSlide(v, p, q, kSlideAngleLimit);
  } else {
    const Vector3 ePrev = normalize(subtract(p, v));
    const Vector3 d = cornerDirection(n, ePrev, normalize(subtract(q, v)));
    // Without a neighbour at another position the vertex takes its plain
    // direction, as an outline corner does where the sine vanishes.
    w = samePosition(p, v) || samePosition(q, v) ? d : pinchPointInPlane(d, ePrev);
  }
  appendSteps(&vertex, w, s);

  // A vertex after a zero-length side repeats the run's lead, an earlier
  // vertex of the same polygon: it is in the lead's fan and takes its column.
  const int lead = runLeadOf(i, j);
  if (lead != j) {
    const EdgeRecord &leadEdge = edgeAt(i, lead);
    for (int k = 0; k < runParameters.pointCount; ++k)
      vertex.stepPositions.at(k) = leadEdge.start.stepPositions.at(k);
    edge.fanClosed = leadEdge.fanClosed;
    edge.vertexNumber = leadEdge.vertexNumber;
    edge.vertexClass = VertexClass::kPinchPoint;
    normalScratch.clear();
    return;
  }

  const int32_t fan = findSameFanVertex(i, j);
  if (fan != 0) {
    edge.vertexNumber = fan;
  } else {
    edge.vertexNumber = nextVertexNumber++;
  }
  edge.vertexClass = VertexClass::kPinchPoint;
  normalScratch.clear();
}

void buildOutlineCorner(int i, int j) {
  EdgeRecord &edge = edgeAt(i, j);
  VertexRecord &vertex = edge.start;
  const Vector3 &v = vertex.position;
  Vector3 sum = kZero;
  for (int other = 0; other < static_cast<int>(selectedPolygons.size()); ++other) {
    if (!touchesPoint(other, v)) continue;
    bool known = false;
    for (const Vector3 &seen : normalScratch) known = known || samePosition(seen, normalOf(other));
    if (known) continue;
    normalScratch.push_back(normalOf(other));
    sum = add(sum, normalOf(other));
  }
  const Vector3 n = normalize(sum);

  const CornerRecord *corner = nullptr;
  for (const CornerRecord &record : outlineCorners) {
    if (samePosition(record.corner, v)) {
      corner = &record;
      break;
    }
  }
  assert(corner != nullptr && "an outline corner is listed in outlineCorners");

  Vector3 w = kZero;
  if (reference::isSelectedPoint(v)) {
    bool previousReached = false, nextReached = false;
    const Vector3 p = previousOutlinePoint(i, j, &previousReached);
    const Vector3 q = nextOutlinePoint(i, j, &nextReached);
    if (previousReached && nextReached)
      w = reference::selectedPointSlide(v, p, q, kSlideAngleLimit);
  } else {
    const Vector3 ePrev = normalize(subtract(corner->previous, v));
    const Vector3 eNext = normalize(subtract(corner->next, v));
    w = outlineCornerInPlane(cornerDirection(n, ePrev, eNext), ePrev);
  }
  const Vector3 s = scaleToFaceNormal(n, normalOf(i)).direction;
  appendSteps(&vertex, w, s);
  edge.vertexNumber = 0;
  edge.vertexClass = VertexClass::kOutlineCorner;
  normalScratch.clear();
}

// Whether an outline edge that has a length starts or ends at p. A corner
// that only a zero-length side put on the outline lies inside its group.
bool touchesOutlineSide(const Vector3 &p) {
  for (int i = 0; i < static_cast<int>(selectedPolygons.size()); ++i) {
    for (int j = 0; j < edgeCountOf(i); ++j) {
      const EdgeRecord &e = edgeAt(i, j);
      if (!samePosition(e.start.position, p) && !samePosition(e.end.position, p)) continue;
      if (!isZeroLengthEdge(i, j) && isOutlineEdge(i, j)) return true;
    }
  }
  return false;
}

void buildInteriorVertex(int i, int j) {
  EdgeRecord &edge = edgeAt(i, j);
  VertexRecord &vertex = edge.start;
  const Vector3 &v = vertex.position;
  Vector3 lift = kZero;
  if (runParameters.edges != 1 && !reference::isSelectedPoint(v)) {
    Vector3 sum = kZero;
    for (int other = 0; other < static_cast<int>(selectedPolygons.size()); ++other)
      if (touchesPoint(other, v)) sum = add(sum, normalOf(other));
    const Vector3 s = scaleToFaceNormal(normalize(sum), normalOf(i)).direction;
    lift = scale(s, stepShift(runParameters.pointCount - 1));
  }
  vertex.stepPositions.append(add(v, lift));
  vertex.pointIds.push_back(0);
  edge.vertexNumber = 0;
  edge.vertexClass = VertexClass::kInterior;
}

}  // namespace

void buildGroupBevel() {
  if (!hasProfile()) {
    warnEmptyProfile();
    return;
  }
  drawStepVariation();
  for (int i = 0; i < static_cast<int>(selectedPolygons.size()); ++i) {
    for (int j = 0; j < edgeCountOf(i); ++j) {
      const Vector3 v = vertexAt(i, j).position;
      if (isPinchPoint(v)) {
        buildPinchPoint(i, j);
      } else if (isOutlineCorner(v) && touchesOutlineSide(v)) {
        buildOutlineCorner(i, j);
      } else {
        buildInteriorVertex(i, j);
      }
    }
  }
}

}  // namespace edgewright::reference
