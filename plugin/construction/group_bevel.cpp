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

Vector3 keptShiftDirectionOf(AnalysisRun &analysis, const KeptShifts &keptShifts, int i, int j) {
  const int32_t side = sideNumber(analysis, i, j);
  const VertexClass kind = vertexClassAt(analysis, side);
  if (kind == VertexClass::kPinchPoint) {
    const auto kept = keptShifts.pinchShifts.find(side);
    return kept != keptShifts.pinchShifts.end() ? kept->second : Vector3(0.0, 0.0, 0.0);
  }
  const int32_t id = analysis.selectionIndex.startId[side];
  const int32_t corner = id >= 0 ? analysis.selectionIndex.cornerOf[id] : -1;
  if (kind != VertexClass::kOutlineCorner || corner < 0 ||
      static_cast<size_t>(corner) >= keptShifts.cornerNormals.size())
    return Vector3(0.0, 0.0, 0.0);
  return scaleToFaceNormal(keptShifts.cornerNormals[static_cast<size_t>(corner)],
                           analysis.selectedPolygons[i].normal)
      .direction;
}

namespace {

constexpr double kSlideAngleLimit = 0.0001;

const Vector3 kZero(0.0, 0.0, 0.0);

const Vector3 &normalOf(AnalysisRun &analysis, int i) {
  return analysis.selectedPolygons[i].normal;
}

bool stepsAreFinite(const PositionList &steps) {
  for (int k = 0; k < steps.count(); ++k)
    if (!isFinitePosition(steps.at(k))) return false;
  return true;
}

// Gives vertex (i, j) fan number m. The column of numbers is taken at the
// first number other than 0, so a selection without pinch points has none.
void setVertexNumber(AnalysisRun &analysis, int i, int j, int32_t m) {
  LargeVector<int32_t> &numbers = analysis.vertexNumbers;
  if (numbers.empty()) {
    if (m == 0) return;
    numbers.assign(static_cast<size_t>(analysis.selectionIndex.firstEdge.back()), 0);
  }
  numbers[static_cast<size_t>(sideNumber(analysis, i, j))] = m;
}

// Sets fanClosed of vertex (i, j), taking the column at the first true.
void setFanClosed(AnalysisRun &analysis, int i, int j, bool closed) {
  LargeVector<int8_t> &column = analysis.closedFans;
  if (column.empty()) {
    if (!closed) return;
    column.assign(static_cast<size_t>(analysis.selectionIndex.firstEdge.back()), 0);
  }
  column[static_cast<size_t>(sideNumber(analysis, i, j))] = closed ? 1 : 0;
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
Vector3 cornerNormalAt(AnalysisRun &analysis, int32_t id) {
  std::vector<Vector3> normals;
  forEachPolygonAt(analysis, id, [&analysis, &normals](int other) {
    normals.push_back(normalOf(analysis, other));
  });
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

bool hasOneNormalAt(AnalysisRun &analysis, GroupComputation &group, int32_t id) {
  std::unordered_map<int32_t, bool> &oneNormalAt = group.oneNormalAt;
  const auto known = oneNormalAt.find(id);
  if (known != oneNormalAt.end()) return known->second;
  bool same = true;
  const Vector3 *first = nullptr;
  forEachPolygonAt(analysis, id, [&analysis, &same, &first](int other) {
    if (first == nullptr) first = &normalOf(analysis, other);
    same = same && samePosition(normalOf(analysis, other), *first);
  });
  oneNormalAt.emplace(id, same);
  return same;
}

void buildPinchPoint(AnalysisRun &analysis, GroupComputation &group, WalkMemory *walks, int i,
                     int j) {
  VertexRecord &vertex = vertexAt(analysis, i, j);
  const Vector3 &v = vertex.position;
  Vector3 n;
  if (hasOneNormalAt(analysis, group,
                     analysis.selectionIndex.startId[sideNumber(analysis, i, j)])) {
    // The fan's walks would meet that normal alone, so the sum of its
    // distinct normals is 0 + that normal: a flat fan of many polygons costs
    // no walk round it for every vertex there.
    n = normalize(add(kZero, normalOf(analysis, i)));
  } else {
    std::vector<Vector3> &around = group.aroundVertex;
    around.clear();
    fanNormals(analysis, i, j, &around, walks);
    around.push_back(normalOf(analysis, i));
    n = normalize(sumOfDistinct(around));
  }
  const Vector3 s = scaleToFaceNormal(n, normalOf(analysis, i)).direction;
  noteShiftDirection(group.run, sideNumber(analysis, i, j), s);

  bool previousReached = false, nextReached = false;
  const Vector3 p = previousOutlinePoint(analysis, i, j, &previousReached, walks);
  const Vector3 q = nextOutlinePoint(analysis, i, j, &nextReached, walks);
  // A vertex in a closed fan has no outline to be inset from: it only
  // follows the shift, and no side quad ever meets its column.
  const bool fanClosed = !previousReached || !nextReached;
  setFanClosed(analysis, i, j, fanClosed);
  Vector3 w = kZero;
  if (fanClosed) {
    w = kZero;
  } else if (isSelectedPoint(analysis, v, &group.selectedPoints)) {
    w = selectedPointSlide(analysis, v, p, q, kSlideAngleLimit, &group.selectedPoints);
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
  if (reportsOrigins()) keptShifts.pinchShifts[sideNumber(analysis, i, j)] = s;

  // A vertex after a zero-length side repeats the run's lead, an earlier
  // vertex of the same polygon: it is in the lead's fan and takes its column.
  const int lead = runLeadOf(analysis, i, j);
  if (lead != j) {
    const VertexRecord &leadVertex = vertexAt(analysis, i, lead);
    if (reportsOrigins())
      keptShifts.pinchShifts[sideNumber(analysis, i, j)] =
          keptShiftDirectionOf(analysis, keptShifts, i, lead);
    for (int k = 0; k < runParameters.pointCount; ++k)
      vertex.stepPositions.at(k) = leadVertex.stepPositions.at(k);
    setFanClosed(analysis, i, j, fanClosedOf(analysis, i, lead));
    setVertexNumber(analysis, i, j, vertexNumberOf(analysis, i, lead));
    return;
  }

  const int32_t fan = findSameFanVertex(analysis, i, j, p, walks, &keptShifts);
  setVertexNumber(analysis, i, j, fan != 0 ? fan : group.run.nextVertexNumber++);
}

void buildOutlineCorner(AnalysisRun &analysis, const GroupComputation &group, int i, int j) {
  VertexRecord &vertex = vertexAt(analysis, i, j);
  const Vector3 &v = vertex.position;
  const int32_t id = analysis.selectionIndex.startId[sideNumber(analysis, i, j)];
  assert(id >= 0 && analysis.selectionIndex.cornerOf[id] >= 0 &&
         "an outline corner is listed in outlineCorners");
  const size_t cornerNumber = static_cast<size_t>(analysis.selectionIndex.cornerOf[id]);
  const CornerRecord *corner = &analysis.outlineCorners[cornerNumber];
  const Vector3 n = cornerNumber < group.corners.size() ? group.corners[cornerNumber]
                                                        : cornerNormalAt(analysis, id);

  Vector3 w = kZero;
  if (isSelectedPoint(analysis, v, &group.selectedPoints)) {
    bool previousReached = false, nextReached = false;
    const Vector3 p = previousOutlinePoint(analysis, i, j, &previousReached);
    const Vector3 q = nextOutlinePoint(analysis, i, j, &nextReached);
    if (previousReached && nextReached)
      w = selectedPointSlide(analysis, v, p, q, kSlideAngleLimit, &group.selectedPoints);
  } else {
    const Vector3 ePrev = normalize(subtract(corner->previous, v));
    const Vector3 eNext = normalize(subtract(corner->next, v));
    w = outlineCornerInPlane(cornerDirection(n, ePrev, eNext), ePrev);
  }
  const Vector3 s = scaleToFaceNormal(n, normalOf(analysis, i)).direction;
  noteShiftDirection(group.run, sideNumber(analysis, i, j), s);
  appendSteps(group.run.variation, &vertex, w, s);
}

// Whether an outline edge that has a length starts or ends at position id. A corner
// that only a zero-length side put on the outline lies inside its group.
bool touchesOutlineSide(AnalysisRun &analysis, int32_t id) {
  const SelectionIndex &index = analysis.selectionIndex;
  auto hasLength = [&](int32_t g) { return index.startId[g] != index.endId[g]; };
  for (int32_t g : sidesStartingAt(analysis, id))
    if (hasLength(g) && isOutlineSide(analysis, g)) return true;
  for (int32_t g : sidesEndingAt(analysis, id))
    if (hasLength(g) && isOutlineSide(analysis, g)) return true;
  return false;
}

// What the group path makes of a vertex at position id: the same for every
// vertex there.
VertexClass classAt(AnalysisRun &analysis, int32_t id) {
  if (isPinchPointAt(analysis, id)) return VertexClass::kPinchPoint;
  if (id >= 0 && analysis.selectionIndex.cornerOf[id] >= 0 && touchesOutlineSide(analysis, id))
    return VertexClass::kOutlineCorner;
  return VertexClass::kInterior;
}

// The unit sum of the normals of the polygons touching position id, in list
// order, repeated normals included: the lift of an interior vertex there.
Vector3 interiorNormalAt(AnalysisRun &analysis, int32_t id) {
  Vector3 sum = kZero;
  forEachPolygonAt(analysis, id,
                   [&analysis, &sum](int other) { sum = add(sum, normalOf(analysis, other)); });
  return normalize(sum);
}

void buildInteriorVertex(AnalysisRun &analysis, const GroupComputation &group, int i, int j) {
  VertexRecord &vertex = vertexAt(analysis, i, j);
  const Vector3 &v = vertex.position;
  Vector3 lift = kZero;
  if (runParameters.edges != 1 && !isSelectedPoint(analysis, v, &group.selectedPoints)) {
    const int32_t id = analysis.selectionIndex.startId[sideNumber(analysis, i, j)];
    const Vector3 n = id >= 0 && static_cast<size_t>(id) < group.interior.size()
                          ? group.interior[static_cast<size_t>(id)]
                          : interiorNormalAt(analysis, id);
    const Vector3 s = scaleToFaceNormal(n, normalOf(analysis, i)).direction;
    noteShiftDirection(group.run, sideNumber(analysis, i, j), s);
    lift = scale(s, stepShift(group.run.variation, runParameters.pointCount - 1));
  }
  vertex.stepPositions.reserve(1);
  vertex.stepPositions.append(add(v, lift));
  vertex.pointIds.push_back(0);
}

// The step that every interior vertex at position id shows, where they
// share one (sharedById): the one the first of them in list order gives.
// Each other vertex there would give its own from its polygon's normal, and
// each such step is checked for finite numbers as if it were kept (a
// polygon of the normal just checked gives the same step). Returns whether
// all are finite; does nothing at a position of another class.
bool buildSharedInteriorStep(AnalysisRun &analysis, const GroupComputation &group, int32_t id,
                             Vector3 *sharedById, std::vector<int> *polygons) {
  const SideSpan starts = sidesStartingAt(analysis, id);
  if (starts.first == starts.last) return true;
  const int32_t first = *starts.first;
  if (vertexClassAt(analysis, first) != VertexClass::kInterior) return true;
  const Vector3 &v = sideAt(analysis, first).start.position;
  Vector3 &shared = sharedById[static_cast<size_t>(id)];
  if (runParameters.edges == 1 || isSelectedPoint(analysis, v, &group.selectedPoints)) {
    shared = add(v, kZero);
    return isFinitePosition(shared);
  }
  // The polygons touching the position, in list order, are those of the
  // sides starting there (a side ending there is followed by one starting
  // there): the first vertex's polygon first, whose step is the one kept.
  // Their normals sum as interiorNormalAt sums them.
  polygons->clear();
  Vector3 sum = kZero;
  int32_t last = -1;
  for (int32_t side : starts) {
    const int32_t polygon = analysis.selectionIndex.polygonOf[side];
    if (polygon == last) continue;
    last = polygon;
    polygons->push_back(polygon);
    sum = add(sum, normalOf(analysis, polygon));
  }
  const Vector3 n = normalize(sum);
  const double shift = stepShift(group.run.variation, runParameters.pointCount - 1);
  bool finite = true;
  const Vector3 *checked = nullptr;
  for (int other : *polygons) {
    const Vector3 &normal = normalOf(analysis, other);
    if (checked != nullptr && samePosition(normal, *checked)) continue;
    const Vector3 step = add(v, scale(scaleToFaceNormal(n, normal).direction, shift));
    if (checked == nullptr) shared = step;
    finite = finite && isFinitePosition(step);
    checked = &normal;
  }
  return finite;
}

// The class of every vertex, on several threads: once per position id, then
// per side (each part writes its own sides); returns the pinch-point
// vertices in list order.
std::vector<VertexRef> classifyVertices(AnalysisRun &analysis) {
  const SelectionIndex &index = analysis.selectionIndex;
  UnfilledLargeVector<VertexClass> classOfId(static_cast<size_t>(index.positions.size()));
  forEachRange(classOfId.size(), [&analysis, &classOfId](size_t begin, size_t end) {
    for (size_t id = begin; id < end; ++id)
      classOfId[id] = classAt(analysis, static_cast<int32_t>(id));
  });
  const size_t sides = static_cast<size_t>(index.firstEdge.back());
  analysis.vertexClasses.assign(sides, VertexClass::kUnclassified);
  const VertexClass noId = classAt(analysis, -1);
  const size_t parts = fixedPartsFor(sides);
  std::vector<std::vector<VertexRef>> pinched(parts);
  forEachPart(sides, parts, [&](size_t part, size_t begin, size_t end) {
    for (size_t g = begin; g < end; ++g) {
      const int32_t id = index.startId[g];
      const VertexClass kind = id >= 0 ? classOfId[static_cast<size_t>(id)] : noId;
      analysis.vertexClasses[g] = kind;
      if (kind != VertexClass::kPinchPoint) continue;
      const int32_t i = index.polygonOf[g];
      pinched[part].push_back(VertexRef{i, static_cast<int>(g) - index.firstEdge[i]});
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
// are finite numbers. Where the interior vertices share their step by
// position id (sharedById), it is built once per id.
bool buildInteriorVerticesAndCorners(AnalysisRun &analysis, GroupComputation &group, bool onThreads,
                                     Vector3 *sharedById) {
  // Each range of ids writes the entries of its own corners.
  std::vector<Vector3> &corners = group.corners;
  corners.resize(analysis.outlineCorners.size());
  forEachRange(analysis.selectionIndex.cornerOf.size(), [&analysis, &corners](size_t begin,
                                                                              size_t end) {
    for (size_t id = begin; id < end; ++id) {
      const int32_t corner = analysis.selectionIndex.cornerOf[id];
      if (corner >= 0)
        corners[static_cast<size_t>(corner)] = cornerNormalAt(analysis, static_cast<int32_t>(id));
    }
  });
  // Any range may clear it.
  std::atomic<bool> finite{true};
  if (sharedById != nullptr) {
    forEachRange(analysis.selectionIndex.positions.size(), [&analysis, &group, &finite, sharedById](
                                                               size_t begin, size_t end) {
      bool rangeFinite = true;
      std::vector<int> polygons;
      for (size_t id = begin; id < end; ++id)
        rangeFinite = buildSharedInteriorStep(analysis, group, static_cast<int32_t>(id), sharedById,
                                              &polygons) &&
                      rangeFinite;
      if (!rangeFinite) finite.store(false, std::memory_order_relaxed);
    });
  }
  LargeVector<Vector3> &interior = group.interior;
  if (runParameters.edges != 1 && sharedById == nullptr) {
    interior.resize(static_cast<size_t>(analysis.selectionIndex.positions.size()));
    forEachRange(interior.size(), [&analysis, &interior](size_t begin, size_t end) {
      for (size_t id = begin; id < end; ++id)
        interior[id] = interiorNormalAt(analysis, static_cast<int32_t>(id));
    });
  }
  // By side number, so that polygons whose vertices need nothing here are
  // not read at all.
  const SelectionIndex &index = analysis.selectionIndex;
  const auto build = [&analysis, &group, &finite, &index, sharedById](size_t begin, size_t end) {
    bool rangeFinite = true;
    for (size_t g = begin; g < end; ++g) {
      const VertexClass kind = analysis.vertexClasses[g];
      // An interior vertex whose step is shared is built already.
      if (kind != VertexClass::kOutlineCorner &&
          (kind != VertexClass::kInterior || (sharedById != nullptr && index.startId[g] >= 0)))
        continue;
      const int i = index.polygonOf[g];
      const int j = static_cast<int>(g) - index.firstEdge[i];
      if (kind == VertexClass::kOutlineCorner) {
        buildOutlineCorner(analysis, group, i, j);
      } else {
        buildInteriorVertex(analysis, group, i, j);
      }
      rangeFinite = rangeFinite && stepsAreFinite(vertexAt(analysis, i, j).stepPositions);
    }
    if (!rangeFinite) finite.store(false, std::memory_order_relaxed);
  };
  const size_t sides = analysis.vertexClasses.size();
  if (onThreads) {
    forEachRange(sides, build);
  } else {
    build(0, sides);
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
bool buildPinchPoints(AnalysisRun &analysis, GroupComputation &group,
                      const std::vector<VertexRef> &pinched) {
  // Many walks turn round the same points: they remember where they went.
  WalkMemory walks;
  for (const VertexRef &vertex : pinched)
    buildPinchPoint(analysis, group, &walks, vertex.polygon, vertex.edge);
  for (const VertexRef &vertex : pinched)
    if (!stepsAreFinite(vertexAt(analysis, vertex.polygon, vertex.edge).stepPositions))
      return false;
  return true;
}

}  // namespace

void buildGroupBevel(AnalysisRun &analysis, ConstructionRun &run) {
  if (!hasProfile()) {
    warnEmptyProfile();
    return;
  }
  ensureSelectionIndex(analysis);
  // No vertex has a class, a number or a closed fan until this finds them.
  LargeVector<VertexClass>().swap(analysis.vertexClasses);
  LargeVector<int32_t>().swap(analysis.vertexNumbers);
  LargeVector<int8_t>().swap(analysis.closedFans);
  if (runParameters.clamp) {
    run.shiftDirections.assign(analysis.selectionIndex.startId.size(), Vector3(0.0, 0.0, 0.0));
  } else {
    LargeVector<Vector3>().swap(run.shiftDirections);
  }
  GroupComputation group{run, {}, {}, {}, {}, {}};
  indexSelectedPoints(analysis, &group.selectedPoints);
  run.keptShifts.clear();
  drawStepVariation(&run.variation);
  findOutlineSides(analysis);
  findPinchPoints(analysis);
  const std::vector<VertexRef> pinched = classifyVertices(analysis);
  // The clamp rewrites each vertex's steps, so there every vertex keeps its own.
  Vector3 *sharedById = nullptr;
  const bool fresh =
      prepareStepStorage(analysis, 1, runParameters.pointCount,
                         runParameters.clamp ? nullptr : &sharedById, &run.vertexLists);
  const bool finite = buildInteriorVerticesAndCorners(analysis, group, fresh, sharedById);
  run.stepsFinite = buildPinchPoints(analysis, group, pinched) && finite;
  // Lists that held steps before may hold some this computation did not
  // write; every other step it checked.
  run.stepsChecked = fresh;
}

}  // namespace edgewright
