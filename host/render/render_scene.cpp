// Building the arrays a picture draws from the host's object.
#include "host/render/render_scene.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "host/helper_threads.h"

namespace ewhost::render {
namespace {

constexpr uint8_t kUntouchedColour[3] = {172, 172, 172};
constexpr uint8_t kFaceColour[3] = {236, 146, 52};
constexpr uint8_t kSideColour[3] = {64, 142, 214};

// Newell's normal of a polygon (as long as twice its area), about its first
// corner so that large coordinates keep their precision.
Position newellNormal(const MeshObject &object, PointIdSpan points) {
  Position n{0.0, 0.0, 0.0};
  const Position &base = object.pointPosition(points[0]);
  for (int i = 0; i < points.size; ++i) {
    const Position &p = object.pointPosition(points[i]);
    const Position &q = object.pointPosition(points[(i + 1) % points.size]);
    const double ax = p[0] - base[0], ay = p[1] - base[1], az = p[2] - base[2];
    const double bx = q[0] - base[0], by = q[1] - base[1], bz = q[2] - base[2];
    n[0] += (ay - by) * (az + bz);
    n[1] += (az - bz) * (ax + bx);
    n[2] += (ax - bx) * (ay + by);
  }
  return n;
}

double length(const Position &v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void addToFocus(const MeshObject &object, PointIdSpan points, Focus *focus) {
  if (points.size < 3) return;
  const Position n = newellNormal(object, points);
  for (int k = 0; k < 3; ++k) focus->normalSum[k] += 0.5 * n[k];
  focus->area += 0.5 * length(n);
  for (LWPntID id : points) focus->box.add(object.pointPosition(id));
  ++focus->polygons;
}

int16_t normalComponent(double unit) {
  return static_cast<int16_t>(std::lround(std::clamp(unit, -1.0, 1.0) * 32767.0));
}

// A run of consecutive polygon IDs.
struct IdSpan {
  LWPolID first = 0;
  size_t count = 0;
};

// One thread's part of the scene: its polygons, what they need and where
// they go, and what it found.
struct Share {
  std::vector<IdSpan> spans;
  size_t vertices = 0, polygons = 0, triangleIndices = 0;  // counted
  size_t firstVertex = 0, firstPolygon = 0, firstTriangleIndex = 0;
  Box bounds;
  double sizeSum = 0.0;
  size_t sized = 0;  // polygons with an area
};

// Runs work(share) for every share, the first here and the others on threads.
template <class Work>
void forEachShare(std::vector<Share> &shares, Work &&work) {
  std::vector<std::thread> workers;
  for (size_t t = 1; t < shares.size(); ++t) startOrRun(&workers, [&, t] { work(shares[t]); });
  if (!shares.empty()) work(shares[0]);
  for (std::thread &worker : workers) worker.join();
}

// Polygons of fewer than three points are not drawn.
void countShare(const MeshObject &object, Share *share) {
  for (const IdSpan &span : share->spans)
    for (LWPolID id = span.first; id < span.first + span.count; ++id) {
      const int corners = object.livePolygonPoints(id).size;
      if (corners < 3) continue;
      share->vertices += size_t(corners);
      share->triangleIndices += 3 * size_t(corners - 2);
      ++share->polygons;
    }
}

// Writes the share's polygons: each its own corners with its normal and
// colour, and a fan of triangles over them. A polygon without an area gets
// no normal; its triangles cover no pixel.
void fillShare(const MeshObject &object, const RoleOf &roleOf, Scene *scene, Share *share) {
  const Position origin = scene->origin;
  SceneVertex *vertexOut = scene->vertices.data() + share->firstVertex;
  uint32_t *startOut = scene->polygonStarts.data() + share->firstPolygon;
  uint32_t *triangleOut = scene->triangles.data() + share->firstTriangleIndex;
  uint32_t next = static_cast<uint32_t>(share->firstVertex);
  for (const IdSpan &span : share->spans)
    for (LWPolID id = span.first; id < span.first + span.count; ++id) {
      const PointIdSpan points = object.livePolygonPoints(id);
      if (points.size < 3) continue;
      const Position n = newellNormal(object, points);
      const double twiceArea = length(n);
      SceneVertex vertex{};
      if (twiceArea > 0.0 && std::isfinite(twiceArea)) {
        for (int k = 0; k < 3; ++k) vertex.normal[k] = normalComponent(n[k] / twiceArea);
        share->sizeSum += std::sqrt(0.5 * twiceArea);
        ++share->sized;
      }
      const uint8_t *colour = roleColour(roleOf(id));
      vertex.colour[0] = colour[0];
      vertex.colour[1] = colour[1];
      vertex.colour[2] = colour[2];
      vertex.colour[3] = 255;
      *startOut++ = next;
      for (LWPntID point : points) {
        const Position &p = object.pointPosition(point);
        share->bounds.add(p);
        for (int k = 0; k < 3; ++k) vertex.position[k] = static_cast<float>(p[k] - origin[k]);
        *vertexOut++ = vertex;
      }
      for (uint32_t i = 1; i + 1 < uint32_t(points.size); ++i) {
        *triangleOut++ = next;
        *triangleOut++ = next + i;
        *triangleOut++ = next + i + 1;
      }
      next += uint32_t(points.size);
    }
}

}  // namespace

void Box::add(const Position &p) {
  if (empty()) {
    min = max = p;
    return;
  }
  for (int k = 0; k < 3; ++k) {
    min[k] = std::min(min[k], p[k]);
    max[k] = std::max(max[k], p[k]);
  }
}

void Box::add(const Box &other) {
  if (other.empty()) return;
  add(other.min);
  add(other.max);
}

Position Box::centre() const {
  if (empty()) return Position{0.0, 0.0, 0.0};
  return Position{0.5 * (min[0] + max[0]), 0.5 * (min[1] + max[1]), 0.5 * (min[2] + max[2])};
}

void Focus::add(const Focus &other) {
  box.add(other.box);
  for (int k = 0; k < 3; ++k) normalSum[k] += other.normalSum[k];
  area += other.area;
  polygons += other.polygons;
}

Focus selectedPolygonsFocus(const MeshObject &object) {
  Focus focus;
  object.forEachPolygon([&](const MeshPolygon &polygon) {
    if (polygon.selected) addToFocus(object, polygon.points, &focus);
  });
  return focus;
}

Focus listedPolygonsFocus(const MeshObject &object, const IdRuns &polygons) {
  Focus focus;
  for (LWPolID id : polygons)
    if (object.hasPolygon(id)) addToFocus(object, object.polygonPoints(id), &focus);
  return focus;
}

const uint8_t *roleColour(PolygonRole role) {
  switch (role) {
    case PolygonRole::kNewFace:
      return kFaceColour;
    case PolygonRole::kNewSide:
      return kSideColour;
    case PolygonRole::kUntouched:
      break;
  }
  return kUntouchedColour;
}

bool buildScene(const MeshObject &object, const RoleOf &roleOf, Scene *scene, std::string *error) {
  *scene = Scene{};
  object.forEachPointWhile([&](const MeshPoint &point) {
    scene->origin = point.position;
    return false;
  });

  // The live polygons as runs of IDs, cut into one share a thread.
  std::vector<IdSpan> runs;
  size_t polygons = 0;
  object.forEachPolygonRun([&](LWPolID first, size_t count) {
    runs.push_back(IdSpan{first, count});
    polygons += count;
  });
  const size_t threads = std::min(usableThreads(8), std::max<size_t>(1, polygons / 65536));
  std::vector<Share> shares(threads);
  size_t run = 0, offset = 0;  // where the next share starts
  for (size_t t = 0; t < threads; ++t) {
    size_t wanted = polygons / threads + (t < polygons % threads ? 1 : 0);
    while (wanted > 0) {
      const size_t take = std::min(wanted, runs[run].count - offset);
      shares[t].spans.push_back(IdSpan{runs[run].first + LWPolID(offset), take});
      wanted -= take;
      offset += take;
      if (offset == runs[run].count) {
        ++run;
        offset = 0;
      }
    }
  }

  // Each share counts its corners, then writes them where the shares before
  // it end, so that the arrays are in creation order whatever the threads.
  forEachShare(shares, [&](Share &share) { countShare(object, &share); });
  size_t vertices = 0, drawn = 0, triangles = 0;
  for (Share &share : shares) {
    share.firstVertex = vertices;
    share.firstPolygon = drawn;
    share.firstTriangleIndex = triangles;
    vertices += share.vertices;
    drawn += share.polygons;
    triangles += share.triangleIndices;
  }
  if (vertices >= UINT32_MAX) {
    *error = "the mesh has too many polygon corners to draw";
    return false;
  }
  scene->vertices.allocate(vertices);
  scene->polygonStarts.allocate(drawn + 1);
  scene->triangles.allocate(triangles);
  forEachShare(shares, [&](Share &share) { fillShare(object, roleOf, scene, &share); });
  scene->polygonStarts[drawn] = static_cast<uint32_t>(vertices);
  double sizeSum = 0.0;
  size_t sized = 0;
  for (const Share &share : shares) {
    scene->bounds.add(share.bounds);
    sizeSum += share.sizeSum;
    sized += share.sized;
  }
  scene->meanPolygonSize = sized > 0 ? sizeSum / double(sized) : 0.0;
  return true;
}

}  // namespace ewhost::render
