// The group path's emission: outline columns, side quads and removals in the
// first mesh edit; interior points and faces in the second.
#include <algorithm>
#include <cassert>

#include "analysis/selection_index.h"
#include "analysis/vector_math.h"
#include "construction/fan_columns.h"
#include "construction/emission_steps.h"
#include "construction/group_bevel.h"
#include "construction/profile_geometry.h"
#include "host_link/host_access.h"
#include "host_link/id_set.h"
#include "settings/bevel_settings.h"

namespace edgewright {

namespace {

// Whether the start vertices of sides a and b (records ea and eb) stand in
// one column: one position and one fan number.
inline bool sameColumn(AnalysisRun &analysis, const EdgeRecord &ea, int32_t a, const EdgeRecord &eb,
                       int32_t b) {
  return samePosition(ea.start.position, eb.start.position) &&
         vertexNumberAt(analysis, a) == vertexNumberAt(analysis, b);
}

// The interior source points that an unselected polygon uses too, found by
// one scan of the layer's polygons.
struct SharedPointScan {
  const IdSet *interior;
  const IdSet *beveled;
  IdSet usedElsewhere;
};

// Any polygon that is not beveled counts: an unselected one, or a selected
// one that was left out of the run.
EDError noteSharedPoints(void *data, const EDPolygonInfo *info) {
  auto *scan = static_cast<SharedPointScan *>(data);
  if (scan->beveled->contains(info->pol)) return EDERR_NONE;
  for (int k = 0; k < info->numPnts; ++k)
    if (scan->interior->contains(info->points[k])) scan->usedElsewhere.insert(info->points[k]);
  return EDERR_NONE;
}

// Only vertices the computation found inside a group lose their source
// point; an outline or pinch-point source point is still used by the bevel.
// A point that a polygon the run does not bevel also stands on stays, since
// removing it would take that polygon with it. When the layer holds no
// polygon besides the beveled ones there is none such to look for. The
// vertices of more than one step, the only ones with side quads and the
// only ones the rescan checks, are listed too: both come from the lists the
// computation made (which go with this), or else from one pass over the
// vertices. Returns whether it removed the source point of every interior
// vertex.
bool removeInteriorSourcePoints(AnalysisRun &analysis, EmissionState &emission,
                                GroupVertexLists &lists) {
  MeshEditOp *edit = currentEdit();
  FirstEditPoints &first = emission.firstEditPointIds;
  first.multiStepVertices.clear();
  first.multiStepListed = true;
  emission.noStepVertices = false;
  const bool othersInLayer = edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_ALL) !=
                             static_cast<int>(analysis.selectedPolygons.size());
  // Visits the source point of every interior vertex in list order.
  auto forEachInteriorSource = [&analysis, &emission, &first, &lists](auto visit) {
    if (lists.listed) {
      first.multiStepVertices.swap(lists.multiStepVertices);
      for (LWPntID source : lists.interiorSources) visit(source);
      lists.clear();
      return;
    }
    uint32_t v = 0;
    for (const PolygonRecord &polygon : analysis.selectedPolygons) {
      for (const EdgeRecord &edge : polygon.edges) {
        if (vertexClassAt(analysis, static_cast<int32_t>(v)) == VertexClass::kInterior)
          visit(edge.start.pointIds[0]);
        const int steps = stepCountOf(edge.start);
        if (steps > 1) first.multiStepVertices.push_back(v);
        if (steps == 0) emission.noStepVertices = true;
        ++v;
      }
    }
  };
  if (!othersInLayer) {
    // Most sources are shared by several vertices: one removed already
    // needs no call.
    forEachInteriorSource([&emission, &first](LWPntID source) {
      if (!first.removed.contains(source)) removeFirstEditPoint(emission, source);
    });
    return true;
  }
  // The interior source points in the order of their first vertex.
  std::vector<LWPntID> order;
  IdSet interior;
  forEachInteriorSource([&order, &interior](LWPntID source) {
    if (interior.insert(source)) order.push_back(source);
  });
  if (order.empty()) return false;
  IdSet beveled;
  for (const PolygonRecord &polygon : analysis.selectedPolygons) beveled.insert(polygon.polygonId);
  SharedPointScan scan{&interior, &beveled, {}};
  edit->polyScan(edit->state, &noteSharedPoints, &scan, OPLYR_PRIMARY);
  for (LWPntID source : order)
    if (!scan.usedElsewhere.contains(source)) removeFirstEditPoint(emission, source);
  return false;
}

// The place of step k of vertex (i, j) before the shift: its position with
// the step's shift along the vertex's shift direction taken off ("Outer"
// steps by its difference to the last step). The group draws its variation
// once, so the shifts are those the computation used.
Vector3 stepPlace(AnalysisRun &analysis, const ConstructionRun &run, int i, int j, int k) {
  const VertexRecord &vertex = vertexAt(analysis, i, j);
  const int last = runParameters.pointCount - 1;
  if (runParameters.edges == 1 && k == last) return vertex.position;
  const StepVariation &variation = run.variation;
  const double shift =
      stepShift(variation, k) - (runParameters.edges == 1 ? stepShift(variation, last) : 0.0);
  return subtract(vertex.stepPositions.at(k),
                  scale(keptShiftDirectionOf(analysis, run.keptShifts, i, j), shift));
}

// Adds the point of step k of vertex (i, j) in the first edit.
LWPntID addColumnPoint(AnalysisRun &analysis, EmissionState &emission, int i, int j, int k) {
  const LWPntID id = addStepPoint(emission, vertexAt(analysis, i, j).stepPositions.at(k));
  if (reportsOrigins())
    reportPointOrigin(id, analysis.selectedPolygons[i],
                      stepPlace(analysis, *emission.run, i, j, k));
  return id;
}

// Creates the points of the outline column of vertex (i, j). The source
// point is step 0 with "Inner" and the last step with "Outer"; a closed
// fan's column needs only the last step, which its faces use.
void createColumn(AnalysisRun &analysis, EmissionState &emission, int i, int j) {
  VertexRecord *vertex = &vertexAt(analysis, i, j);
  const int last = runParameters.pointCount - 1;
  const bool outer = runParameters.edges == 1;
  if (outer) vertex->pointIds[last] = vertex->pointIds[0];
  if (fanClosedOf(analysis, i, j)) {
    if (!outer) vertex->pointIds[last] = addColumnPoint(analysis, emission, i, j, last);
    return;
  }
  for (int k = outer ? 0 : 1; k < (outer ? last : last + 1); ++k)
    vertex->pointIds[k] = addColumnPoint(analysis, emission, i, j, k);
}

// Every later vertex of the same column takes the emitter's steps (from 1
// with "Inner": step 0 stays its own source point).
void shareColumn(AnalysisRun &analysis, EmissionState &emission, int i, int j) {
  const EdgeRecord &emitter = edgeAt(analysis, i, j);
  const int from = runParameters.edges == 1 ? 0 : 1;
  const SelectionIndex &index = analysis.selectionIndex;
  const int32_t self = sideNumber(analysis, i, j);
  for (int32_t g :
       emission.fanColumns.sidesOf(analysis, index.startId[self], vertexNumberAt(analysis, self))) {
    // Sides count up through the polygons: one before polygon i's first is
    // in an earlier polygon.
    if (g < index.firstEdge[i] || g == self) continue;
    EdgeRecord &edge = sideAt(analysis, g);
    if (!sameColumn(analysis, edge, g, emitter, self)) continue;
    const int count = std::min(stepCountOf(edge.start), stepCountOf(emitter.start));
    for (int step = from; step < count; ++step) {
      edge.start.stepPositions.at(step) = emitter.start.stepPositions.at(step);
      edge.start.pointIds[step] = emitter.start.pointIds[step];
    }
  }
}

// The first side in list order at the position of side self with the fan
// number of self's vertex.
int32_t firstOfColumn(AnalysisRun &analysis, EmissionState &emission, int32_t self) {
  const int32_t g = emission.fanColumns.firstOf(analysis, analysis.selectionIndex.startId[self],
                                                vertexNumberAt(analysis, self));
  return g < 0 ? self : g;
}

// A vertex of a column that exists takes the IDs of the column's first vertex.
void joinColumn(AnalysisRun &analysis, EmissionState &emission, int i, int j) {
  EdgeRecord &edge = edgeAt(analysis, i, j);
  const int32_t self = sideNumber(analysis, i, j);
  if (analysis.selectionIndex.startId[self] < 0) return;
  const int32_t g = firstOfColumn(analysis, emission, self);
  if (g >= self) return;
  const EdgeRecord &first = sideAt(analysis, g);
  const int count =
      std::min(runParameters.pointCount, static_cast<int>(first.start.pointIds.size()));
  for (int step = 0; step < count; ++step) edge.start.pointIds[step] = first.start.pointIds[step];
}

// Every vertex of other than one step, in list order: those of more than
// one step are listed, so the walk visits them alone unless a vertex
// without steps is among the rest.
void emitOutlinePoints(AnalysisRun &analysis, EmissionState &emission) {
  auto emit = [&analysis, &emission](int i, int j) {
    if (!isAlreadyEmitted(analysis, emission, i, j)) {
      createColumn(analysis, emission, i, j);
      shareColumn(analysis, emission, i, j);
    } else {
      joinColumn(analysis, emission, i, j);
    }
  };
  if (!emission.noStepVertices) {
    for (uint32_t v : emission.firstEditPointIds.multiStepVertices) {
      const int32_t i = analysis.selectionIndex.polygonOf[v];
      emit(i, static_cast<int>(v) - analysis.selectionIndex.firstEdge[i]);
    }
    return;
  }
  for (int i = 0; i < polygonCount(analysis); ++i)
    for (int j = 0; j < edgeCountOf(analysis, i); ++j)
      if (stepCountOf(vertexAt(analysis, i, j)) != 1) emit(i, j);
}

// Interior points (and, with a one-point profile, every point) of the second
// edit: one new point per place, shared by the vertices there. Every vertex
// given its last point here is settled for the rescan. A vertex of one step
// that gets none is checked by the rescan when its turn comes: no later
// vertex gives it one, since the first vertex of its column in list order
// would be the one to. Then the vertices left open get theirs.
//
// The first vertex of a column hands its point to the later vertices of
// more steps at once. Where the computation gave every list its steps
// afresh, an interior vertex (of one step, at a position where all
// vertices are interior) instead takes the point of its position's first
// vertex at its own turn, from the point noted per position id, so that
// the walk reaches no side ahead of it nor any record behind it; its step
// is not read again, and since the rescan never checks it, it needs no
// settling either. interiorSourcesRemoved says that the first edit removed
// the source point of every interior vertex.
void emitSingleStepPoints(AnalysisRun &analysis, EmissionState &emission,
                          bool interiorSourcesRemoved) {
  const FirstEditPoints &first = emission.firstEditPointIds;
  const bool interiorTakesAtItsTurn = emission.run->stepsChecked && !analysis.vertexClasses.empty();
  const int32_t *startIds = analysis.selectionIndex.startId.data();
  std::vector<uint8_t> &emittedPositions = emission.emittedPositions;
  // Per position id, the point its first interior vertex got.
  LargeVector<LWPntID> pointOfId;
  if (interiorTakesAtItsTurn)
    pointOfId.assign(static_cast<size_t>(analysis.selectionIndex.positions.size()), 0);
  // The point of the first vertex of a column, (i, j) of side record edge.
  // A source point that is still there, at the very place, is the point: a
  // polygon that keeps it stays joined to the faces. One the first edit
  // removed is not.
  auto firstPointOf = [&analysis, &first](int i, const EdgeRecord &edge) {
    const Vector3 &place = edge.start.stepPositions.at(0);
    const LWPntID source = edge.sourcePoint;
    if (!first.removed.contains(source) && pointSitsAt(source, place)) return source;
    // An interior point only rises with the last step's shift.
    const LWPntID added = addPointAt(place);
    reportPointOrigin(added, analysis.selectedPolygons[i], edge.start.position);
    return added;
  };
  for (int i = 0; i < polygonCount(analysis); ++i) {
    const int32_t polygonStart = analysis.selectionIndex.firstEdge[i];
    const int32_t polygonEnd = analysis.selectionIndex.firstEdge[i + 1];
    for (int32_t self = polygonStart; self < polygonEnd; ++self) {
      const int j = self - polygonStart;
      const uint32_t v = static_cast<uint32_t>(self);
      const int32_t id = startIds[self];
      const bool interior =
          interiorTakesAtItsTurn && vertexClassAt(analysis, self) == VertexClass::kInterior;
      EdgeRecord &edge = edgeAt(analysis, i, j);
      // A source point the first edit removed needs no look (noteSourcePoint).
      if (!(interior && interiorSourcesRemoved) && edge.sourcePoint != 0 &&
          !first.removed.contains(edge.sourcePoint))
        noteSourcePoint(emission, edge.sourcePoint);
      if (interior && id >= 0) {
        // Its column is its position's, and nothing checks or hands on its
        // last step: the first vertex there gives the point, the others take
        // it.
        uint8_t &placed = emittedPositions[static_cast<size_t>(id)];
        if (placed == 0) {
          placed = 1;
          pointOfId[static_cast<size_t>(id)] = firstPointOf(i, edge);
        }
        edge.start.pointIds[0] = pointOfId[static_cast<size_t>(id)];
        continue;
      }
      if (stepCountOf(edge.start) != 1) continue;
      if (isAlreadyEmitted(analysis, emission, i, j)) {
        if (first.multiStepListed && !lastStepSettled(emission, v))
          checkLastStepOf(emission, v, &edge.start);
        continue;
      }
      edge.start.pointIds[0] = firstPointOf(i, edge);
      settleLastStepOf(emission, v);
      // The vertex itself is in its column: it has its point already.
      for (int32_t g : emission.fanColumns.sidesOf(analysis, id, vertexNumberAt(analysis, self))) {
        if (g == self || g < self - j) continue;  // itself, or in an earlier polygon
        EdgeRecord &taker = sideAt(analysis, g);
        if (!sameColumn(analysis, taker, g, edge, self) || stepCountOf(taker.start) == 0) continue;
        const int last = stepCountOf(taker.start) - 1;
        taker.start.stepPositions.at(last) = edge.start.stepPositions.at(0);
        taker.start.pointIds[last] = edge.start.pointIds[0];
        settleLastStepOf(emission, static_cast<uint32_t>(g));
      }
    }
  }
  settleOpenLastSteps(analysis, emission);
  noteAddedPolygonsOnlyWhenNeeded(emission);
}

}  // namespace

bool isAlreadyEmitted(AnalysisRun &analysis, EmissionState &emission, int i, int j) {
  const int32_t side = sideNumber(analysis, i, j);
  const int32_t id = analysis.selectionIndex.startId[side];
  const int32_t m = vertexNumberAt(analysis, side);
  // Fan numbers count up from 1.
  std::vector<uint8_t> &emittedNumberSeen = emission.emittedNumberSeen;
  auto numberKnown = [&emittedNumberSeen](int32_t number) {
    return number >= 0 && static_cast<size_t>(number) < emittedNumberSeen.size() &&
           emittedNumberSeen[static_cast<size_t>(number)] != 0;
  };
  auto noteNumber = [&emission, &emittedNumberSeen](int32_t number) {
    emission.emittedNumbers.push_back(number);
    if (number < 0) return;
    if (static_cast<size_t>(number) >= emittedNumberSeen.size())
      emittedNumberSeen.resize(static_cast<size_t>(number) + 1, 0);
    emittedNumberSeen[static_cast<size_t>(number)] = 1;
  };
  // A position that equals nothing is never placed.
  std::vector<uint8_t> &emittedPositions = emission.emittedPositions;
  const bool placed = id >= 0 && emittedPositions[static_cast<size_t>(id)] != 0;
  if (placed) {
    if (m == 0 || numberKnown(m)) return true;
    noteNumber(m);
    return false;
  }
  if (m != 0) noteNumber(m);
  if (id >= 0) emittedPositions[static_cast<size_t>(id)] = 1;
  return false;
}

VertexRef endVertex(AnalysisRun &analysis, EmissionState &emission, int i, int j) {
  const int32_t end = analysis.selectionIndex.endId[sideNumber(analysis, i, j)];
  const int32_t m = vertexNumberOf(analysis, i, nextEdgeIndex(analysis, i, j));
  const int32_t g = emission.fanColumns.firstOf(analysis, end, m);
  if (g < 0) return VertexRef{i, j};
  const int32_t polygon = analysis.selectionIndex.polygonOf[g];
  return VertexRef{polygon, g - analysis.selectionIndex.firstEdge[polygon]};
}

void addGroupSides(AnalysisRun &analysis, EmissionState &emission) {
  MeshEditOp *edit = currentEdit();
  LWPntID quad[4];
  auto addSideQuads = [&analysis, &emission, &quad](int i, int j, const std::string &surface) {
    const VertexRecord &s = vertexAt(analysis, i, j);
    // A vertex of one step has no side quads: its outline test is not needed.
    if (stepCountOf(s) < 2 || !isOutlineEdge(analysis, i, j)) return;
    const VertexRef endRef = endVertex(analysis, emission, i, j);
    const VertexRecord &e = vertexAt(analysis, endRef.polygon, endRef.edge);
    // IDs past a vertex's own column read as 0 and keep the quad out.
    for (int k = 1; k < stepCountOf(s); ++k) {
      quad[0] = pointIdAt(e, k - 1);
      quad[1] = pointIdAt(e, k);
      quad[2] = pointIdAt(s, k);
      quad[3] = pointIdAt(s, k - 1);
      addPolygonOn(emission, analysis.selectedPolygons[i], surface, quad, 4, EWORIGIN_SIDE);
    }
  };
  const FirstEditPoints &first = emission.firstEditPointIds;
  const std::vector<uint32_t> &listed = first.multiStepVertices;
  size_t next = 0;
  uint32_t polygonStart = 0;
  for (int i = 0; i < polygonCount(analysis); ++i) {
    const PolygonRecord &polygon = analysis.selectedPolygons[i];
    const std::string &surface = sideSurfaceOf(polygon);
    const uint32_t n = static_cast<uint32_t>(polygon.edges.size());
    if (first.multiStepListed) {
      for (; next < listed.size() && listed[next] - polygonStart < n; ++next)
        addSideQuads(i, static_cast<int>(listed[next] - polygonStart), surface);
    } else {
      for (uint32_t j = 0; j < n; ++j) addSideQuads(i, static_cast<int>(j), surface);
    }
    polygonStart += n;
    edit->remPoly(edit->state, polygon.polygonId);
  }
}

void addGroupFaces(AnalysisRun &analysis, EmissionState &emission) {
  std::vector<LWPntID> &face = emission.facePoints;
  for (const PolygonRecord &polygon : analysis.selectedPolygons) {
    face.clear();
    for (const EdgeRecord &edge : polygon.edges)
      face.push_back(pointIdAt(edge.start, stepCountOf(edge.start) - 1));
    addPolygonOn(emission, polygon, faceSurfaceOf(polygon), face.data(), face.size(),
                 EWORIGIN_FACE);
  }
}

void emitGroupBevel(AnalysisRun &analysis, ConstructionRun &run) {
  if (!hasProfile()) return;
  assert(currentEdit() != nullptr && "the emission writes into the open mesh edit");
  EmissionState emission;
  emission.run = &run;
  ensureSelectionIndex(analysis);
  emission.emittedPositions.assign(static_cast<size_t>(analysis.selectionIndex.positions.size()),
                                   0);
  emission.fanColumns.reset(run.nextVertexNumber);
  const bool interiorSourcesRemoved =
      removeInteriorSourcePoints(analysis, emission, run.vertexLists);
  emitOutlinePoints(analysis, emission);
  addGroupSides(analysis, emission);
  if (switchToSecondEdit(emission)) {
    rescanLastStepPoints(analysis, emission);
    emitSingleStepPoints(analysis, emission, interiorSourcesRemoved);
    // The faces and the removals search nothing across polygons: the index
    // goes before the mesh grows by the faces.
    clearSelectionIndex(analysis);
    addGroupFaces(analysis, emission);
    removeAbandonedPoints(emission);
  }
  run.keptShifts.clear();
}

}  // namespace edgewright
