// The travel limit of the step columns: the factor of every column, the
// scaling of its in-plane offsets, and the check that no face turns over.
#include "construction/travel_clamp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "analysis/parallel_ranges.h"
#include "analysis/selection_index.h"
#include "analysis/vector_math.h"
#include "construction/profile_geometry.h"
#include "construction/vertex_ref.h"
#include "host_link/large_pages.h"
#include "settings/bevel_settings.h"

namespace edgewright {

namespace {

constexpr uint32_t kNoOwner = UINT32_MAX;
// Rounds of the face check: each one can only take travel away, and one is
// enough unless taking it away from a face turns over a neighbour.
constexpr int kFaceRounds = 8;

// v without its part along the unit (or zero) vector n.
Vector3 inPlane(const Vector3 &v, const Vector3 &n) { return subtract(v, scale(n, v.dot(n))); }

// Every vertex of the selection in list order (vertex (i, j) is number
// first[i] + j), and the column each uses: the group path gives all vertices
// at one place (and one fan) the first one's points, the solo path gives
// each vertex its own.
struct Columns {
  AnalysisRun *analysis = nullptr;  // the run's, whose vertices these are
  std::vector<size_t> first;        // per polygon, and the total at the end
  LargeVector<int32_t> polygonOf;   // per vertex
  LargeVector<uint32_t> owner;      // per vertex: the vertex whose positions it uses
  LargeVector<double> factor;       // per vertex; what counts is its owner's

  size_t indexOf(int i, int j) const {
    return first[static_cast<size_t>(i)] + static_cast<size_t>(j);
  }
  VertexRef refOf(size_t r) const {
    const int32_t i = polygonOf[r];
    return VertexRef{i, static_cast<int>(r - first[static_cast<size_t>(i)])};
  }
  VertexRecord &record(size_t r) const {
    const VertexRef ref = refOf(r);
    return vertexAt(*analysis, ref.polygon, ref.edge);
  }
  VertexRecord &ownerOf(int i, int j) const { return record(owner[indexOf(i, j)]); }
  const Vector3 &ownerNormal(int i, int j) const {
    return analysis->selectedPolygons[static_cast<size_t>(polygonOf[owner[indexOf(i, j)]])].normal;
  }
};

void findColumns(AnalysisRun &analysis, Columns *columns, bool group) {
  columns->analysis = &analysis;
  const size_t polygons = analysis.selectedPolygons.size();
  columns->first.assign(polygons + 1, 0);
  for (size_t i = 0; i < polygons; ++i)
    columns->first[i + 1] = columns->first[i] + analysis.selectedPolygons[i].edges.size();
  const size_t vertices = columns->first[polygons];
  columns->polygonOf.resize(vertices);
  columns->owner.resize(vertices);
  columns->factor.assign(vertices, 1.0);
  // A vertex after a zero-length side takes the points of the run's lead
  // (always an earlier vertex of its polygon), so it takes its column too.
  forEachRange(polygons, [&analysis, columns](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const size_t base = columns->first[i];
      for (size_t r = base; r < columns->first[i + 1]; ++r) {
        columns->polygonOf[r] = static_cast<int32_t>(i);
        const int j = static_cast<int>(r - base);
        columns->owner[r] =
            static_cast<uint32_t>(base + runLeadOf(analysis, static_cast<int>(i), j));
      }
    }
  });
  if (!group) return;
  std::vector<uint32_t> firstAt(analysis.selectionIndex.positions.size(), kNoOwner);
  std::unordered_map<uint64_t, uint32_t> firstInFan;
  for (int i = 0; i < static_cast<int>(polygons); ++i) {
    for (int j = 0; j < edgeCountOf(analysis, i); ++j) {
      const int32_t id = analysis.selectionIndex.startId[sideNumber(analysis, i, j)];
      if (id < 0) continue;
      const uint32_t r = static_cast<uint32_t>(columns->indexOf(i, j));
      const int32_t fan = vertexNumberOf(analysis, i, j);
      uint32_t *slot = nullptr;
      if (fan == 0) {
        slot = &firstAt[static_cast<size_t>(id)];
      } else {
        const uint64_t key = static_cast<uint64_t>(id) << 32 | static_cast<uint32_t>(fan);
        slot = &firstInFan.emplace(key, kNoOwner).first->second;
      }
      if (*slot == kNoOwner) *slot = r;
      columns->owner[r] = *slot;
    }
  }
}

// Offset k of a column from its source point v, split along the unit (or
// zero) normal m of the column's polygon.
struct Offset {
  Vector3 along;   // kept as it is
  Vector3 across;  // scaled by the column's factor
};
Offset offsetOf(const VertexRecord &column, int k, const Vector3 &m) {
  const Vector3 o = subtract(column.stepPositions.at(k), column.position);
  const Vector3 along = scale(m, o.dot(m));
  return Offset{along, subtract(o, along)};
}

// The distance from p to the segment a-b, all three taken in the plane of
// the unit (or zero) normal n.
double distanceInPlane(const Vector3 &p, const Vector3 &a, const Vector3 &b, const Vector3 &n) {
  const Vector3 ab = inPlane(subtract(b, a), n);
  const Vector3 ap = inPlane(subtract(p, a), n);
  const double lengthSquared = ab.dot(ab);
  double t = lengthSquared > 0.0 ? ap.dot(ab) / lengthSquared : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return vectorLength(subtract(ap, scale(ab, t)));
}

// The largest factor f (at most 1) with |along + f across| <= limit for
// every step of vertex (i, j)'s column, the offsets taken in the plane of n.
double farSideFactor(const Columns &columns, int i, int j, const Vector3 &n, double limit) {
  const VertexRecord &column = columns.ownerOf(i, j);
  const Vector3 m = normalize(columns.ownerNormal(i, j));
  double factor = 1.0;
  for (int k = 0; k < column.stepPositions.count(); ++k) {
    const Offset o = offsetOf(column, k, m);
    const double fixed = vectorLength(inPlane(o.along, n));
    const double scaled = vectorLength(inPlane(o.across, n));
    if (fixed + scaled <= limit) continue;
    factor = std::min(factor, scaled > 0.0 ? std::max(0.0, (limit - fixed) / scaled) : 0.0);
  }
  return factor;
}

// How much vertex (i, j)'s steps take off a side with in-plane direction u
// (towards the far end when sign is 1, from it when -1): the largest
// shortening of the kept part and of the scaled part, each over all steps.
void shortening(const Columns &columns, int i, int j, const Vector3 &u, double sign, double *fixed,
                double *scaled) {
  const VertexRecord &column = columns.ownerOf(i, j);
  const Vector3 m = normalize(columns.ownerNormal(i, j));
  for (int k = 0; k < column.stepPositions.count(); ++k) {
    const Offset o = offsetOf(column, k, m);
    *fixed = std::max(*fixed, sign * o.along.dot(u));
    *scaled = std::max(*scaled, sign * o.across.dot(u));
  }
}

// The farthest any step of vertex (i, j)'s column reaches in the plane of
// n, its kept and its scaled part taken together.
double reachOf(const Columns &columns, int i, int j, const Vector3 &n) {
  const VertexRecord &column = columns.ownerOf(i, j);
  const Vector3 m = normalize(columns.ownerNormal(i, j));
  double reach = 0.0;
  for (int k = 0; k < column.stepPositions.count(); ++k) {
    const Offset o = offsetOf(column, k, m);
    reach = std::max(reach, vectorLength(inPlane(o.along, n)) + vectorLength(inPlane(o.across, n)));
  }
  return reach;
}

// The distance in the plane of n from vertex (i, j) to the nearest side of
// polygon i that does not meet its position; INFINITY when every side does.
double nearestFarSide(AnalysisRun &analysis, int i, int j, const Vector3 &n) {
  const Vector3 &v = vertexAt(analysis, i, j).position;
  double nearest = INFINITY;
  for (int e = 0; e < edgeCountOf(analysis, i); ++e) {
    const Vector3 &a = vertexAt(analysis, i, e).position;
    const Vector3 &b = vertexAt(analysis, i, nextEdgeIndex(analysis, i, e)).position;
    if (samePosition(a, v) || samePosition(b, v)) continue;
    nearest = std::min(nearest, distanceInPlane(v, a, b, n));
  }
  return nearest;
}

// Polygons of more sides than this have them bucketed, so that finding the
// sides near each vertex does not look at all of them.
constexpr int kDirectSearchSides = 64;

// The sides of polygon i in a grid of about as many cells as sides over the
// polygon's plane; each side is listed in every cell its box meets.
class SideGrid {
 public:
  SideGrid(AnalysisRun &analysis, int i, const Vector3 &n)
      : analysis_(analysis), polygon_(i), normal_(n) {
    const Vector3 helper = std::fabs(n.x) < 0.6 ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    axisU_ = normalize(cross(n, helper));
    axisV_ = cross(n, axisU_);
    const int count = edgeCountOf(analysis, i);
    for (int j = 0; j < count; ++j) {
      const Vector3 &p = vertexAt(analysis, i, j).position;
      const double u = p.dot(axisU_), v = p.dot(axisV_);
      lowU_ = std::min(lowU_, u), highU_ = std::max(highU_, u);
      lowV_ = std::min(lowV_, v), highV_ = std::max(highV_, v);
    }
    cells_ = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count))));
    // A polygon of no extent along an axis (or one too small to divide)
    // has a single row of cells of any size there.
    sizeU_ = (highU_ - lowU_) / cells_;
    sizeV_ = (highV_ - lowV_) / cells_;
    if (!(sizeU_ > 0.0) || !std::isfinite(sizeU_)) sizeU_ = 1.0;
    if (!(sizeV_ > 0.0) || !std::isfinite(sizeV_)) sizeV_ = 1.0;
    // Counted first, then listed, each cell's sides in one array.
    starts_.assign(static_cast<size_t>(cells_) * cells_ + 1, 0);
    forEachCellOfSides([this](size_t cell, int) { ++starts_[cell + 1]; });
    for (size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
    std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
    sides_.resize(starts_.back());
    forEachCellOfSides([this, &next](size_t cell, int e) { sides_[next[cell]++] = e; });
  }

  // nearestFarSide for vertex j, looking only at the sides in the cells
  // within radius of it, ring by ring outwards from its own cell until no
  // farther ring can hold a nearer side: INFINITY when none lies there.
  double nearestFarSide(int j, double radius) const {
    const Vector3 &v = vertexAt(analysis_, polygon_, j).position;
    int cu, cv, ignored;
    cellRange(v.dot(axisU_), v.dot(axisU_), lowU_, sizeU_, &cu, &ignored);
    cellRange(v.dot(axisV_), v.dot(axisV_), lowV_, sizeV_, &cv, &ignored);
    const double cellSize = std::min(sizeU_, sizeV_);
    double nearest = INFINITY;
    for (int ring = 0; ring <= cells_; ++ring) {
      for (int du = -ring; du <= ring; ++du) {
        for (int dv = -ring; dv <= ring; ++dv) {
          if (std::max(std::abs(du), std::abs(dv)) != ring) continue;
          const int u = cu + du, w = cv + dv;
          if (u < 0 || w < 0 || u >= cells_ || w >= cells_) continue;
          nearest = std::min(nearest, nearestInCell(static_cast<size_t>(w) * cells_ + u, v));
        }
      }
      // Every cell of the next ring lies at least ring cells away.
      const double beyond = ring * cellSize;
      if (nearest <= beyond || beyond > radius) break;
    }
    return nearest;
  }

 private:
  double nearestInCell(size_t cell, const Vector3 &v) const {
    double nearest = INFINITY;
    for (uint32_t k = starts_[cell]; k < starts_[cell + 1]; ++k) {
      const int e = sides_[k];
      const Vector3 &a = vertexAt(analysis_, polygon_, e).position;
      const Vector3 &b =
          vertexAt(analysis_, polygon_, nextEdgeIndex(analysis_, polygon_, e)).position;
      if (samePosition(a, v) || samePosition(b, v)) continue;
      nearest = std::min(nearest, distanceInPlane(v, a, b, normal_));
    }
    return nearest;
  }

  void cellRange(double from, double to, double low, double size, int *first, int *last) const {
    const auto cellOf = [&](double x) {
      const double c = std::floor((x - low) / size);
      if (!(c > 0.0)) return 0;  // below the grid, or not a number
      return c >= cells_ - 1 ? cells_ - 1 : static_cast<int>(c);
    };
    *first = cellOf(from);
    *last = cellOf(to);
  }

  template <class Visit>
  void forEachCellOfSides(Visit &&visit) const {
    for (int e = 0; e < edgeCountOf(analysis_, polygon_); ++e) {
      const Vector3 &a = vertexAt(analysis_, polygon_, e).position;
      const Vector3 &b =
          vertexAt(analysis_, polygon_, nextEdgeIndex(analysis_, polygon_, e)).position;
      int u0, u1, v0, v1;
      cellRange(std::min(a.dot(axisU_), b.dot(axisU_)), std::max(a.dot(axisU_), b.dot(axisU_)),
                lowU_, sizeU_, &u0, &u1);
      cellRange(std::min(a.dot(axisV_), b.dot(axisV_)), std::max(a.dot(axisV_), b.dot(axisV_)),
                lowV_, sizeV_, &v0, &v1);
      for (int cu = u0; cu <= u1; ++cu)
        for (int cv = v0; cv <= v1; ++cv) visit(static_cast<size_t>(cv) * cells_ + cu, e);
    }
  }

  AnalysisRun &analysis_;
  int polygon_;
  Vector3 normal_, axisU_, axisV_;
  double lowU_ = INFINITY, highU_ = -INFINITY, lowV_ = INFINITY, highV_ = -INFINITY;
  double sizeU_ = 1.0, sizeV_ = 1.0;
  int cells_ = 1;
  std::vector<uint32_t> starts_;
  std::vector<int> sides_;
};

// Lowers the factors of polygon i's vertices (kept per vertex, gathered per
// column afterwards) to what its far sides and its sides allow.
void limitPolygon(AnalysisRun &analysis, const Columns &columns, int i,
                  LargeVector<double> *limits) {
  const Vector3 n = normalize(analysis.selectedPolygons[i].normal);
  const int count = edgeCountOf(analysis, i);
  std::unique_ptr<SideGrid> grid;
  if (count > kDirectSearchSides) grid = std::make_unique<SideGrid>(analysis, i, n);
  for (int j = 0; j < count; ++j) {
    // A far side matters only where it lies within twice the column's reach.
    const double reach = reachOf(columns, i, j, n);
    if (!(reach > 0.0)) continue;
    const double nearest =
        grid != nullptr ? grid->nearestFarSide(j, 2 * reach) : nearestFarSide(analysis, i, j, n);
    if (std::isfinite(nearest)) {
      double &limit = (*limits)[columns.indexOf(i, j)];
      limit = std::min(limit, farSideFactor(columns, i, j, n, nearest / 2));
    }
  }
  for (int j = 0; j < count; ++j) {
    const int next = nextEdgeIndex(analysis, i, j);
    const Vector3 u = inPlane(
        subtract(vertexAt(analysis, i, next).position, vertexAt(analysis, i, j).position), n);
    const double allowed = u.dot(u) / 2;
    if (!(allowed > 0.0)) continue;
    double fixed = 0.0, scaled = 0.0, fixedEnd = 0.0, scaledEnd = 0.0;
    shortening(columns, i, j, u, 1.0, &fixed, &scaled);
    shortening(columns, i, next, u, -1.0, &fixedEnd, &scaledEnd);
    fixed += fixedEnd;
    scaled += scaledEnd;
    if (fixed + scaled <= allowed) continue;
    const double factor = scaled > 0.0 ? std::max(0.0, (allowed - fixed) / scaled) : 0.0;
    double &start = (*limits)[columns.indexOf(i, j)];
    double &end = (*limits)[columns.indexOf(i, next)];
    start = std::min(start, factor);
    end = std::min(end, factor);
  }
}

// Scales the in-plane offsets of an owner's column by factor.
void scaleColumn(AnalysisRun &analysis, const Columns &columns, size_t r, double factor) {
  const VertexRef ref = columns.refOf(r);
  VertexRecord &column = vertexAt(analysis, ref.polygon, ref.edge);
  const Vector3 m = normalize(analysis.selectedPolygons[ref.polygon].normal);
  for (int k = 0; k < column.stepPositions.count(); ++k) {
    const Offset o = offsetOf(column, k, m);
    column.stepPositions.at(k) = add(column.position, add(o.along, scale(o.across, factor)));
  }
}

// The shift of step k as the column's offsets hold it: with "Outer" the last
// step's is taken off every step; a column of one position (inside a group)
// holds the last step's shift, or none with "Outer".
double columnShift(const StepVariation &variation, const VertexRecord &column, int k) {
  const int last = runParameters.pointCount - 1;
  if (column.stepPositions.count() == 1)
    return runParameters.edges == 1 ? 0.0 : stepShift(variation, last);
  return runParameters.edges == 1 ? stepShift(variation, k) - stepShift(variation, last)
                                  : stepShift(variation, k);
}

// Cuts the sideways part of an owner's shift direction down to the length
// of its part along the polygon's normal, moving the steps by what that
// takes off; true when it moved them. A direction with almost nothing along
// the normal (the polygon stands edge-on to its neighbours' averaged normal)
// becomes the normal itself, so that the steps still rise with the shift.
bool cutShiftLean(AnalysisRun &analysis, const ConstructionRun &run, const Columns &columns,
                  size_t r) {
  const LargeVector<Vector3> &shiftDirections = run.shiftDirections;
  constexpr double kEdgeOn = 0.00001;
  const VertexRef ref = columns.refOf(r);
  const int32_t side = sideNumber(analysis, ref.polygon, ref.edge);
  if (side < 0 || static_cast<size_t>(side) >= shiftDirections.size()) return false;
  const Vector3 &s = shiftDirections[static_cast<size_t>(side)];
  const Vector3 m = normalize(analysis.selectedPolygons[ref.polygon].normal);
  const Vector3 lean = inPlane(s, m);
  const double leanLength = vectorLength(lean), along = s.dot(m);
  if (!(leanLength > std::fabs(along)) || !(leanLength > 0.0)) return false;
  const Vector3 cut = std::fabs(along) < kEdgeOn && m.dot(m) > 0.0
                          ? subtract(scale(m, along < 0.0 ? -1.0 : 1.0), s)
                          : scale(lean, std::fabs(along) / leanLength - 1.0);
  VertexRecord &column = vertexAt(analysis, ref.polygon, ref.edge);
  for (int k = 0; k < column.stepPositions.count(); ++k)
    column.stepPositions.at(k) =
        add(column.stepPositions.at(k), scale(cut, columnShift(run.variation, column, k)));
  return true;
}

// Whether the face that polygon i's vertices carry on their last steps
// turns against the polygon's own normal.
bool faceTurnsOver(AnalysisRun &analysis, const Columns &columns, int i) {
  const Vector3 &normal = analysis.selectedPolygons[i].normal;
  const int count = edgeCountOf(analysis, i);
  const auto faceCorner = [&columns, i](int j) {
    const VertexRecord &column = columns.ownerOf(i, j);
    return column.stepPositions.at(column.stepPositions.count() - 1);
  };
  // Taken from the first corner, so that a face far from the origin keeps
  // its digits.
  const Vector3 origin = faceCorner(0);
  Vector3 sum(0.0, 0.0, 0.0);
  for (int j = 0; j < count; ++j)
    sum = add(sum, cross(subtract(faceCorner(j), origin),
                         subtract(faceCorner(nextEdgeIndex(analysis, i, j)), origin)));
  return normal.dot(normal) > 0.0 && sum.dot(normal) <= 0.0;
}

}  // namespace

void clampStepTravel(AnalysisRun &analysis, ConstructionRun &run) {
  struct ForgetShiftDirections {
    LargeVector<Vector3> &directions;
    ~ForgetShiftDirections() { LargeVector<Vector3>().swap(directions); }
  } forget{run.shiftDirections};
  const LargeVector<Vector3> &shiftDirections = run.shiftDirections;
  if (analysis.selectedPolygons.empty() || runParameters.pointCount < 1) return;
  Columns columns;
  findColumns(analysis, &columns, runParameters.soloBevel == 0);
  const size_t vertices = columns.owner.size();
  if (vertices > UINT32_MAX) return;
  for (const PolygonRecord &polygon : analysis.selectedPolygons)
    for (const EdgeRecord &edge : polygon.edges)
      if (edge.start.stepPositions.count() == 0) return;
  const size_t polygons = analysis.selectedPolygons.size();
  // Each range of polygons writes only its own vertices' entries; a column's
  // owner is the first vertex that uses it, so an owner's entry is written
  // only where its number is r itself.
  const auto eachOwner = [&columns, vertices](auto &&work) {
    forEachRange(vertices, [&](size_t begin, size_t end) {
      for (size_t r = begin; r < end; ++r)
        if (columns.owner[r] == r) work(r);
    });
  };

  LargeVector<char> changed(vertices, 0);
  if (!shiftDirections.empty())
    eachOwner([&](size_t r) { changed[r] = cutShiftLean(analysis, run, columns, r) ? 1 : 0; });

  // Per vertex, then gathered into its owner, which comes first.
  LargeVector<double> &limits = columns.factor;
  forEachRange(
      polygons,
      [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
          limitPolygon(analysis, columns, static_cast<int>(i), &limits);
      },
      2048);
  for (size_t r = 0; r < vertices; ++r) {
    const size_t o = columns.owner[r];
    if (o != r) limits[o] = std::min(limits[o], limits[r]);
  }
  eachOwner([&](size_t r) {
    if (!(columns.factor[r] < 1.0)) return;
    scaleColumn(analysis, columns, r, columns.factor[r]);
    changed[r] = 1;
  });

  LargeVector<char> turned(polygons, 0);
  for (int round = 0; round < kFaceRounds; ++round) {
    forEachRange(
        polygons,
        [&](size_t begin, size_t end) {
          for (size_t i = begin; i < end; ++i)
            turned[i] = faceTurnsOver(analysis, columns, static_cast<int>(i)) ? 1 : 0;
        },
        2048);
    bool more = false;
    for (size_t i = 0; i < polygons; ++i) {
      if (!turned[i]) continue;
      for (size_t v = columns.first[i]; v < columns.first[i + 1]; ++v) {
        const size_t r = columns.owner[v];
        if (columns.factor[r] == 0.0) continue;
        columns.factor[r] = 0.0;
        scaleColumn(analysis, columns, r, 0.0);
        changed[r] = 1;
        more = true;
      }
    }
    if (!more) break;
  }

  // The vertices that use another's column take its positions, as the
  // emission would.
  forEachRange(vertices, [&](size_t begin, size_t end) {
    for (size_t r = begin; r < end; ++r) {
      const size_t o = columns.owner[r];
      if (o == r || !changed[o]) continue;
      const PositionList &source = columns.record(o).stepPositions;
      PositionList &target = columns.record(r).stepPositions;
      const int steps = std::min(source.count(), target.count());
      for (int k = 0; k < steps; ++k) target.at(k) = source.at(k);
    }
  });
}

}  // namespace edgewright
