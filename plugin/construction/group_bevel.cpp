// The group path's computation: the class, the step positions and the fan
// number of every vertex of the selection.
#include "construction/group_bevel.h"

#include <atomic>
#include <cassert>
#include <unordered_map>
#include <vector>

#include "analysis/outline.h"
#include "analysis/parallel_ranges.h"
#include "analysis/position_keys.h"
#include "analysis/selection_index.h"
#include "analysis/vector_math.h"
#include "construction/emission_steps.h"
#include "construction/profile_geometry.h"
#include "construction/step_storage.h"
#include "settings/bevel_settings.h"

namespace edgewright {

Vector3 keptShiftDirectionOf(const KeptShifts &keptShifts, int i, int j) {
  const int32_t side = sideNumber(i, j);
  const VertexClass kind = vertexClassAt(side);
  if (kind == VertexClass::kPinchPoint) {
    const auto kept = keptShifts.pinchShifts.find(side);
    return kept != keptShifts.pinchShifts.end() ? kept->second : Vector3(0.0, 0.0, 0.0);
  }
  const int32_t id = currentAnalysis->selectionIndex.startId[side];
  const int32_t corner = id >= 0 ? currentAnalysis->selectionIndex.cornerOf[id] : -1;
  if (kind != VertexClass::kOutlineCorner || corner < 0 ||
      static_cast<size_t>(corner) >= keptShifts.cornerNormals.size())
    return Vector3(0.0, 0.0, 0.0);
  return scaleToFaceNormal(keptShifts.cornerNormals[static_cast<size_t>(corner)],
                           currentAnalysis->selectedPolygons[i].normal)
      .direction;
}

namespace {

constexpr double kSlideAngleLimit = 0.0001;

const Vector3 kZero(0.0, 0.0, 0.0);

const Vector3 &normalOf(int i) { return currentAnalysis->selectedPolygons[i].normal; }

bool stepsAreFinite(const PositionList &steps) {
  for (int k = 0; k < steps.count(); ++k)
    if (!isFinitePosition(steps.at(k))) return false;
  return true;
}

// Gives vertex (i, j) fan number m. The column of numbers is taken at the
// first number other than 0, so a selection without pinch points has none.
void setVertexNumber(int i, int j, int32_t m) {
  LargeVector<int32_t> &numbers = currentAnalysis->vertexNumbers;
  if (numbers.empty()) {
    if (m == 0) return;
    numbers.assign(static_cast<size_t>(currentAnalysis->selectionIndex.firstEdge.back()), 0);
  }
  numbers[static_cast<size_t>(sideNumber(i, j))] = m;
}

// Sets fanClosed of vertex (i, j), taking the column at the first true.
void setFanClosed(int i, int j, bool closed) {
  LargeVector<int8_t> &column = currentAnalysis->closedFans;
  if (column.empty()) {
    if (!closed) return;
    column.assign(static_cast<size_t>(currentAnalysis->selectionIndex.firstEdge.back()), 0);
  }
  column[static_cast<size_t>(sideNumber(i, j))] = closed ? 1 : 0;
}

void appendSteps(const StepVariation &variation, VertexRecord *vertex, const Vector3 &w,
                 const Vector3 &s) {
  vertex->pointIds.reserve(vertex->pointIds.size() + runParameters.pointCount);
  vertex->stepPositions.reserve(runParameters.pointCount);
  for (int k = 0; k < runParameters.pointCount; ++k) {
    vertex->stepPositions.append(stepPosition(variation, vertex->position, w, s, k));
    vertex->pointIds.push_back(0);
  }
}

// The sum of the normals in their order, each value counted once (a value
// that is not a number equals nothing, so each such one counts). A long list
// (a fan of many polygons) tells its repeats by a table.
Vector3 sumOfDistinct(const std::vector<Vector3> &normals) {
  constexpr size_t kShortList = 16;
  Vector3 sum = kZero;
  if (normals.size() > kShortList) {
    PositionKeys seen;
    seen.reserve(normals.size());
    for (size_t k = 0; k < normals.size(); ++k) {
      const Vector3 &normal = normals[k];
      // Round a flat fan most normals repeat the one before.
      if (k > 0 && samePosition(normal, normals[k - 1])) continue;
      const int32_t before = seen.size();
      const int32_t key = seen.add(normal);
      if (key == PositionKeys::kNone || seen.size() != before) sum = add(sum, normal);
    }
    return sum;
  }
  for (size_t a = 0; a < normals.size(); ++a) {
    bool repeated = false;
    for (size_t b = 0; b < a && !repeated; ++b) repeated = samePosition(normals[a], normals[b]);
    if (!repeated) sum = add(sum, normals[a]);
  }
  return sum;
}

// The unit sum of the normals of the polygons touching outline corner
// position id, in list order, each normal counted once: the same for every
// vertex there.
Vector3 cornerNormalAt(int32_t id) {
  std::vector<Vector3> normals;
  forEachPolygonAt(id, [&normals](int other) { normals.push_back(normalOf(other)); });
  return normalize(sumOfDistinct(normals));
}

// One computation: its run, and the normals it finds once and reads for
// many vertices.
struct GroupComputation {
  ConstructionRun &run;
  SelectedPointIndex selectedPoints;
  // cornerNormalAt per entry of outlineCorners while the corners are built.
  std::vector<Vector3> corners;
  // interiorNormalAt for every position id while the interior vertices are
  // built: all vertices at one position share it, so it is found once.
  LargeVector<Vector3> interior;
  // Per pinch position id met so far, whether every polygon touching it has
  // one and the same normal (compared with ==; one that is not a number
  // differs from all).
  std::unordered_map<int32_t, bool> oneNormalAt;
  // The normals gathered around one pinch-point vertex.
  std::vector<Vector3> aroundVertex;
};

bool hasOneNormalAt(GroupComputation &group, int32_t id) {
  std::unordered_map<int32_t, bool> &oneNormalAt = group.oneNormalAt;
  const auto known = oneNormalAt.find(id);
  if (known != oneNormalAt.end()) return known->second;
  bool same = true;
  const Vector3 *first = nullptr;
  forEachPolygonAt(id, [&same, &first](int other) {
    if (first == nullptr) first = &normalOf(other);
    same = same && samePosition(normalOf(other), *first);
  });
  oneNormalAt.emplace(id, same);
  return same;
}

void buildPinchPoint(GroupComputation &group, WalkMemory *walks, int i, int j) {
  VertexRecord &vertex = vertexAt(i, j);
  const Vector3 &v = vertex.position;
  Vector3 n;
  if (hasOneNormalAt(group, currentAnalysis->selectionIndex.startId[sideNumber(i, j)])) {
    // The fan's walks would meet that normal alone, so the sum of its
    // distinct normals is 0 + that normal: a flat fan of many polygons costs
    // no walk round it for every vertex there.
    n = normalize(add(kZero, normalOf(i)));
  } else {
    std::vector<Vector3> &around = group.aroundVertex;
    around.clear();
    fanNormals(i, j, &around, walks);
    around.push_back(normalOf(i));
    n = normalize(sumOfDistinct(around));
  }
  const Vector3 s = scaleToFaceNormal(n, normalOf(i)).direction;
  noteShiftDirection(group.run, sideNumber(i, j), s);

  bool previousReached = false, nextReached = false;
  const Vector3 p = previousOutlinePoint(i, j, &previousReached, walks);
  const Vector3 q = nextOutlinePoint(i, j, &nextReached, walks);
  // A vertex in a closed fan has no outline to be inset from: it only
  // follows the shift, and no side quad ever meets its column.
  const bool fanClosed = !previousReached || !nextReached;
  setFanClosed(i, j, fanClosed);
  Vector3 w = kZero;
  if (fanClosed) {
    w = kZero;
  } else if (isSelectedPoint(v, &group.selectedPoints)) {
    w = selectedPointSlide(v, p, q, kSlideAngleLimit, &group.selectedPoints);
  } else {
    const Vector3 ePrev = normalize(subtract(p, v));
    const Vector3 d = cornerDirection(n, ePrev, normalize(subtract(q, v)));
    // Without a neighbour at another position the vertex takes its plain
    // direction, as an outline corner does where the sine vanishes.
    w = samePosition(p, v) || samePosition(q, v) ? d : pinchPointInPlane(d, ePrev);
  }
  appendSteps(group.run.variation, &vertex, w, s);
  // Pinch points are built on one thread, one after the other.
  KeptShifts &keptShifts = group.run.keptShifts;
  if (reportsOrigins()) keptShifts.pinchShifts[sideNumber(i, j)] = s;

  // A vertex after a zero-length side repeats the run's lead, an earlier
  // vertex of the same polygon: it is in the lead's fan and takes its column.
  const int lead = runLeadOf(i, j);
  if (lead != j) {
    const VertexRecord &leadVertex = vertexAt(i, lead);
    if (reportsOrigins())
      keptShifts.pinchShifts[sideNumber(i, j)] = keptShiftDirectionOf(keptShifts, i, lead);
    for (int k = 0; k < runParameters.pointCount; ++k)
      vertex.stepPositions.at(k) = leadVertex.stepPositions.at(k);
    setFanClosed(i, j, fanClosedOf(i, lead));
    setVertexNumber(i, j, vertexNumberOf(i, lead));
    return;
  }

  const int32_t fan = findSameFanVertex(i, j, p, walks, &keptShifts);
  setVertexNumber(i, j, fan != 0 ? fan : group.run.nextVertexNumber++);
}

void buildOutlineCorner(const GroupComputation &group, int i, int j) {
  VertexRecord &vertex = vertexAt(i, j);
  const Vector3 &v = vertex.position;
  const int32_t id = currentAnalysis->selectionIndex.startId[sideNumber(i, j)];
  assert(id >= 0 && currentAnalysis->selectionIndex.cornerOf[id] >= 0 &&
         "an outline corner is listed in currentAnalysis->outlineCorners");
  const size_t cornerNumber = static_cast<size_t>(currentAnalysis->selectionIndex.cornerOf[id]);
  const CornerRecord *corner = &currentAnalysis->outlineCorners[cornerNumber];
  const Vector3 n =
      cornerNumber < group.corners.size() ? group.corners[cornerNumber] : cornerNormalAt(id);

  Vector3 w = kZero;
  if (isSelectedPoint(v, &group.selectedPoints)) {
    bool previousReached = false, nextReached = false;
    const Vector3 p = previousOutlinePoint(i, j, &previousReached);
    const Vector3 q = nextOutlinePoint(i, j, &nextReached);
    if (previousReached && nextReached)
      w = selectedPointSlide(v, p, q, kSlideAngleLimit, &group.selectedPoints);
  } else {
    const Vector3 ePrev = normalize(subtract(corner->previous, v));
    const Vector3 eNext = normalize(subtract(corner->next, v));
    w = outlineCornerInPlane(cornerDirection(n, ePrev, eNext), ePrev);
  }
  const Vector3 s = scaleToFaceNormal(n, normalOf(i)).direction;
  noteShiftDirection(group.run, sideNumber(i, j), s);
  appendSteps(group.run.variation, &vertex, w, s);
}

// Whether an outline edge that has a length starts or ends at position id. A corner
// that only a zero-length side put on the outline lies inside its group.
bool touchesOutlineSide(int32_t id) {
  const SelectionIndex &index = currentAnalysis->selectionIndex;
  auto hasLength = [&](int32_t g) { return index.startId[g] != index.endId[g]; };
  for (int32_t g : sidesStartingAt(id))
    if (hasLength(g) && isOutlineSide(g)) return true;
  for (int32_t g : sidesEndingAt(id))
    if (hasLength(g) && isOutlineSide(g)) return true;
  return false;
}

// What the group path makes of vertex j of polygon i.
VertexClass classOf(int i, int j) {
  // The id of the vertex's position v.
  const int32_t v = currentAnalysis->selectionIndex.startId[sideNumber(i, j)];
  if (isPinchPointAt(v)) return VertexClass::kPinchPoint;
  if (v >= 0 && currentAnalysis->selectionIndex.cornerOf[v] >= 0 && touchesOutlineSide(v))
    return VertexClass::kOutlineCorner;
  return VertexClass::kInterior;
}

// The unit sum of the normals of the polygons touching position id, in list
// order, repeated normals included: the lift of an interior vertex there.
Vector3 interiorNormalAt(int32_t id) {
  Vector3 sum = kZero;
  forEachPolygonAt(id, [&sum](int other) { sum = add(sum, normalOf(other)); });
  return normalize(sum);
}

void buildInteriorVertex(const GroupComputation &group, int i, int j) {
  VertexRecord &vertex = vertexAt(i, j);
  const Vector3 &v = vertex.position;
  Vector3 lift = kZero;
  if (runParameters.edges != 1 && !isSelectedPoint(v, &group.selectedPoints)) {
    const int32_t id = currentAnalysis->selectionIndex.startId[sideNumber(i, j)];
    const Vector3 n = id >= 0 && static_cast<size_t>(id) < group.interior.size()
                          ? group.interior[static_cast<size_t>(id)]
                          : interiorNormalAt(id);
    const Vector3 s = scaleToFaceNormal(n, normalOf(i)).direction;
    noteShiftDirection(group.run, sideNumber(i, j), s);
    lift = scale(s, stepShift(group.run.variation, runParameters.pointCount - 1));
  }
  vertex.stepPositions.reserve(1);
  vertex.stepPositions.append(add(v, lift));
  vertex.pointIds.push_back(0);
}

// The class of every vertex, on several threads (each part writes its own
// polygons' vertices); returns the pinch-point vertices in list order.
std::vector<VertexRef> classifyVertices() {
  currentAnalysis->vertexClasses.assign(
      static_cast<size_t>(currentAnalysis->selectionIndex.firstEdge.back()),
      VertexClass::kUnclassified);
  const size_t parts = fixedPartsFor(currentAnalysis->selectedPolygons.size());
  std::vector<std::vector<VertexRef>> pinched(parts);
  forEachPart(currentAnalysis->selectedPolygons.size(), parts,
              [&pinched](size_t part, size_t begin, size_t end) {
                for (int i = static_cast<int>(begin); i < static_cast<int>(end); ++i) {
                  for (int j = 0; j < edgeCountOf(i); ++j) {
                    const VertexClass kind = classOf(i, j);
                    currentAnalysis->vertexClasses[static_cast<size_t>(sideNumber(i, j))] = kind;
                    if (kind == VertexClass::kPinchPoint) pinched[part].push_back(VertexRef{i, j});
                  }
                }
              });
  std::vector<VertexRef> all;
  for (const std::vector<VertexRef> &some : pinched)
    all.insert(all.end(), some.begin(), some.end());
  return all;
}

// Interior vertices and outline corners depend on nothing but the selection:
// they are built on several threads when their storage is all taken. Each
// vertex's steps are checked while they are at hand; returns whether all
// are finite numbers.
bool buildInteriorVerticesAndCorners(GroupComputation &group, bool onThreads) {
  // Each range of ids writes the entries of its own corners.
  std::vector<Vector3> &corners = group.corners;
  corners.resize(currentAnalysis->outlineCorners.size());
  forEachRange(
      currentAnalysis->selectionIndex.cornerOf.size(), [&corners](size_t begin, size_t end) {
        for (size_t id = begin; id < end; ++id) {
          const int32_t corner = currentAnalysis->selectionIndex.cornerOf[id];
          if (corner >= 0)
            corners[static_cast<size_t>(corner)] = cornerNormalAt(static_cast<int32_t>(id));
        }
      });
  LargeVector<Vector3> &interior = group.interior;
  if (runParameters.edges != 1) {
    interior.resize(static_cast<size_t>(currentAnalysis->selectionIndex.positions.size()));
    forEachRange(interior.size(), [&interior](size_t begin, size_t end) {
      for (size_t id = begin; id < end; ++id)
        interior[id] = interiorNormalAt(static_cast<int32_t>(id));
    });
  }
  // Any range may clear it.
  std::atomic<bool> finite{true};
  const auto build = [&group, &finite](size_t begin, size_t end) {
    bool rangeFinite = true;
    for (int i = static_cast<int>(begin); i < static_cast<int>(end); ++i) {
      for (int j = 0; j < edgeCountOf(i); ++j) {
        const VertexClass kind = vertexClassOf(i, j);
        if (kind == VertexClass::kOutlineCorner) {
          buildOutlineCorner(group, i, j);
        } else if (kind == VertexClass::kInterior) {
          buildInteriorVertex(group, i, j);
        } else {
          continue;
        }
        rangeFinite = rangeFinite && stepsAreFinite(vertexAt(i, j).stepPositions);
      }
    }
    if (!rangeFinite) finite.store(false, std::memory_order_relaxed);
  };
  if (onThreads) {
    forEachRange(currentAnalysis->selectedPolygons.size(), build);
  } else {
    build(0, currentAnalysis->selectedPolygons.size());
  }
  LargeVector<Vector3>().swap(interior);
  // The emission takes the shift off the steps with them.
  if (reportsOrigins()) group.run.keptShifts.cornerNormals.swap(corners);
  std::vector<Vector3>().swap(corners);
  return finite.load();
}

// Pinch points in list order on this thread, since their fan numbers count
// up from vertex to vertex. A vertex may take another's steps after its
// own are built, so they are checked when all are done; returns whether
// all are finite numbers.
bool buildPinchPoints(GroupComputation &group, const std::vector<VertexRef> &pinched) {
  // Many walks turn round the same points: they remember where they went.
  WalkMemory walks;
  for (const VertexRef &vertex : pinched)
    buildPinchPoint(group, &walks, vertex.polygon, vertex.edge);
  for (const VertexRef &vertex : pinched)
    if (!stepsAreFinite(vertexAt(vertex.polygon, vertex.edge).stepPositions)) return false;
  return true;
}

}  // namespace

void buildGroupBevel(ConstructionRun &run) {
  if (!hasProfile()) {
    warnEmptyProfile();
    return;
  }
  ensureSelectionIndex();
  // No vertex has a class, a number or a closed fan until this finds them.
  LargeVector<VertexClass>().swap(currentAnalysis->vertexClasses);
  LargeVector<int32_t>().swap(currentAnalysis->vertexNumbers);
  LargeVector<int8_t>().swap(currentAnalysis->closedFans);
  if (runParameters.clamp) {
    run.shiftDirections.assign(currentAnalysis->selectionIndex.startId.size(),
                               Vector3(0.0, 0.0, 0.0));
  } else {
    LargeVector<Vector3>().swap(run.shiftDirections);
  }
  GroupComputation group{run, {}, {}, {}, {}, {}};
  indexSelectedPoints(&group.selectedPoints);
  run.keptShifts.clear();
  drawStepVariation(&run.variation);
  findOutlineSides();
  findPinchPoints();
  const std::vector<VertexRef> pinched = classifyVertices();
  const bool fresh = prepareStepStorage(1, runParameters.pointCount);
  const bool finite = buildInteriorVerticesAndCorners(group, fresh);
  run.stepsFinite = buildPinchPoints(group, pinched) && finite;
  // Lists that held steps before may hold some this computation did not
  // write; every other step it checked.
  run.stepsChecked = fresh;
}

}  // namespace edgewright
