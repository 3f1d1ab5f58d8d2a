// Taking the step lists' storage for a whole selection at once.
#include "construction/step_storage.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/parallel_ranges.h"
#include "analysis/polygon_records.h"
#include "analysis/record_pool.h"
#include "analysis/selection_index.h"

namespace edgewright {

namespace {

// What the lists of one selection are given: the steps of a vertex by its
// class, and whether interior vertices share their step by position id.
struct StepCounts {
  AnalysisRun &analysis;
  int interiorSteps;
  int otherSteps;
  bool shareInterior;
  bool listVertices;

  // The steps of the start vertex of side g. Only where the counts differ
  // does the class tell, and the side number matter: the group path asks so,
  // with its index built.
  int stepsOf(int32_t g) const {
    if (interiorSteps == otherSteps) return otherSteps;
    return vertexClassAt(analysis, g) == VertexClass::kInterior ? interiorSteps : otherSteps;
  }
  // Whether the start vertex of side g shows its position id's shared step.
  bool sharesStep(int32_t g) const {
    return shareInterior && vertexClassAt(analysis, g) == VertexClass::kInterior &&
           analysis.selectionIndex.startId[static_cast<size_t>(g)] >= 0;
  }
  // The entries side g's vertex takes of the block of its own.
  int ownEntriesOf(int32_t g) const { return sharesStep(g) ? 0 : stepsOf(g); }
  // The number of the first side of polygon i where the side number is
  // read, else 0.
  int32_t firstSideOf(size_t i) const {
    if (interiorSteps == otherSteps && !shareInterior && !listVertices) return 0;
    return analysis.selectionIndex.firstEdge[i];
  }
};

// One vertex after the other, through the shared pool: for lists that hold
// storage already, and for point ID lists that outgrow their inline room.
bool prepareOneByOne(const StepCounts &counts) {
  bool fresh = true;
  int32_t g = 0;
  for (PolygonRecord &polygon : counts.analysis.selectedPolygons) {
    for (EdgeRecord &edge : polygon.edges) {
      const int steps = counts.stepsOf(g++);
      fresh = fresh && edge.start.stepPositions.count() == 0;
      edge.start.stepPositions.prepare(steps);
      edge.start.pointIds.reserve(edge.start.pointIds.size() + steps);
    }
  }
  return fresh;
}

}  // namespace

bool prepareStepStorage(AnalysisRun &analysis, int interiorSteps, int otherSteps,
                        Vector3 **sharedById, GroupVertexLists *lists) {
  if (sharedById != nullptr) *sharedById = nullptr;
  if (lists != nullptr) lists->clear();
  const size_t polygons = analysis.selectedPolygons.size();
  const size_t positions = analysis.selectionIndex.positions.size();
  StepCounts counts{analysis, interiorSteps, otherSteps,
                    sharedById != nullptr && interiorSteps == 1 && positions != 0,
                    lists != nullptr};
  // Both passes below see the same parts of the list.
  const size_t parts = fixedPartsFor(polygons);
  // Per part: the entries its own blocks need (at part + 1, summed below
  // into where its entries start), its vertices, whether a step list holds
  // storage and whether a point ID list outgrows its inline room; for the
  // lists, its interior vertices and its vertices of more than one step
  // (at part + 1 likewise).
  std::vector<size_t> entries(parts + 1, 0), vertices(parts, 0);
  std::vector<size_t> interiors(parts, 0), multiSteps(parts + 1, 0);
  std::vector<char> holdsStorage(parts, 0), idsOutgrow(parts, 0), sharing(parts, 0);
  forEachPart(polygons, parts, [&](size_t part, size_t begin, size_t end) {
    int32_t g = counts.firstSideOf(begin);
    for (size_t i = begin; i < end; ++i) {
      for (const EdgeRecord &edge : analysis.selectedPolygons[i].edges) {
        const size_t steps = static_cast<size_t>(counts.stepsOf(g));
        if (edge.start.stepPositions.hasAnyStorage()) holdsStorage[part] = 1;
        if (edge.start.pointIds.size() + steps > PointIdList::kInline) idsOutgrow[part] = 1;
        entries[part + 1] += static_cast<size_t>(counts.ownEntriesOf(g));
        if (counts.sharesStep(g)) sharing[part] = 1;
        if (counts.listVertices) {
          if (vertexClassAt(analysis, g) == VertexClass::kInterior) ++interiors[part];
          if (steps > 1) ++multiSteps[part + 1];
        }
        ++g;
      }
      vertices[part] += analysis.selectedPolygons[i].edges.size();
    }
  });
  for (size_t part = 0; part < parts; ++part) {
    entries[part + 1] += entries[part];
    multiSteps[part + 1] += multiSteps[part];
  }
  auto any = [](const std::vector<char> &flags) {
    return std::find(flags.begin(), flags.end(), 1) != flags.end();
  };
  if (any(holdsStorage)) return prepareOneByOne(counts);
  size_t listCount = 0;
  for (size_t count : vertices) listCount += count;
  if (lists != nullptr) {
    lists->listed = true;
    lists->multiStepVertices.resize(multiSteps[parts]);
  }
  if (listCount == 0) return true;
  auto *block = static_cast<Vector3 *>(allocateFromRecordPool(sizeof(Vector3) * entries[parts]));
  Vector3 *byId = nullptr;
  // A selection without interior vertices needs no shared steps.
  if (any(sharing)) {
    byId = static_cast<Vector3 *>(allocateFromRecordPool(sizeof(Vector3) * positions));
    *sharedById = byId;
  }
  // Point ID lists past their inline room take theirs from the pool, one
  // after the other, before the threads below append to them.
  if (any(idsOutgrow)) {
    int32_t g = 0;
    for (PolygonRecord &polygon : analysis.selectedPolygons)
      for (EdgeRecord &edge : polygon.edges)
        edge.start.pointIds.reserve(edge.start.pointIds.size() +
                                    static_cast<size_t>(counts.stepsOf(g++)));
  }
  // The interior sources each part lists: fewer than it has interior
  // vertices, since a source it met a little before is left out (only its
  // first vertex counts for the removals).
  std::vector<std::vector<LWPntID>> sourcesOf(lists != nullptr ? parts : 0);
  for (size_t part = 0; part < sourcesOf.size(); ++part) sourcesOf[part].reserve(interiors[part]);
  // Every list holds a share of the pool from here on: nothing below may
  // fail before each has its storage, which it gives back when it goes.
  retainRecordPool(listCount);
  const int32_t *startIds = analysis.selectionIndex.startId.data();
  forEachPart(polygons, parts, [&](size_t part, size_t begin, size_t end) {
    Vector3 *next = block + entries[part];
    std::vector<LWPntID> *sources = lists != nullptr ? &sourcesOf[part] : nullptr;
    // The latest source listed per slot (by its low bits); each slot starts
    // with a value no source of the slot has.
    constexpr LWPntID kSlots = 4096;
    LWPntID recent[kSlots];
    for (LWPntID slot = 0; slot < kSlots; ++slot) recent[slot] = slot + 1;
    uint32_t *nextMultiStep =
        lists != nullptr ? lists->multiStepVertices.data() + multiSteps[part] : nullptr;
    int32_t g = counts.firstSideOf(begin);
    for (size_t i = begin; i < end; ++i) {
      for (EdgeRecord &edge : analysis.selectedPolygons[i].edges) {
        if (counts.listVertices) {
          if (vertexClassAt(analysis, g) == VertexClass::kInterior) {
            const LWPntID source = edge.start.pointIds[0];
            LWPntID &seen = recent[source & (kSlots - 1)];
            if (seen != source) sources->push_back(seen = source);
          }
          if (counts.stepsOf(g) > 1) *nextMultiStep++ = static_cast<uint32_t>(g);
        }
        if (counts.sharesStep(g)) {
          edge.start.stepPositions.shareWith(1, byId + startIds[g]);
          edge.start.pointIds.push_back(0);
        } else {
          const int steps = counts.stepsOf(g);
          edge.start.stepPositions.prepareWith(steps, next);
          next += steps;
        }
        ++g;
      }
    }
  });
  if (lists != nullptr) {
    size_t listed = 0;
    for (const std::vector<LWPntID> &sources : sourcesOf) listed += sources.size();
    lists->interiorSources.reserve(listed);
    for (const std::vector<LWPntID> &sources : sourcesOf)
      lists->interiorSources.insert(lists->interiorSources.end(), sources.begin(), sources.end());
  }
  return true;
}

}  // namespace edgewright
