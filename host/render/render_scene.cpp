// Building the arrays a picture draws from the host's object.
#include "render_scene.h"

#include <algorithm>
#include <cmath>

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
  const Position origin = scene->origin;
  scene->vertices.reserve(object.polygonCount() * 4);
  scene->polygonStarts.reserve(object.polygonCount() + 1);
  scene->triangles.reserve(object.polygonCount() * 6);
  double sizeSum = 0.0;
  bool tooLarge = false;
  object.forEachPolygonWhile([&](const MeshPolygon &polygon) {
    const PointIdSpan points = polygon.points;
    if (points.size < 3) return true;
    const Position n = newellNormal(object, points);
    const double twiceArea = length(n);
    if (!(twiceArea > 0.0) || !std::isfinite(twiceArea)) return true;  // nothing to see
    if (scene->vertices.size() + size_t(points.size) > UINT32_MAX) {
      tooLarge = true;
      return false;
    }
    sizeSum += std::sqrt(0.5 * twiceArea);
    const uint8_t *colour = roleColour(roleOf(polygon.id));
    SceneVertex vertex{};
    for (int k = 0; k < 3; ++k) vertex.normal[k] = normalComponent(n[k] / twiceArea);
    vertex.colour[0] = colour[0];
    vertex.colour[1] = colour[1];
    vertex.colour[2] = colour[2];
    vertex.colour[3] = 255;
    const uint32_t first = static_cast<uint32_t>(scene->vertices.size());
    scene->polygonStarts.push_back(first);
    for (LWPntID id : points) {
      const Position &p = object.pointPosition(id);
      scene->bounds.add(p);
      for (int k = 0; k < 3; ++k) vertex.position[k] = static_cast<float>(p[k] - origin[k]);
      scene->vertices.push_back(vertex);
    }
    for (uint32_t i = 1; i + 1 < uint32_t(points.size); ++i) {
      scene->triangles.push_back(first);
      scene->triangles.push_back(first + i);
      scene->triangles.push_back(first + i + 1);
    }
    return true;
  });
  if (tooLarge) {
    *error = "the mesh has too many polygon corners to draw";
    *scene = Scene{};
    return false;
  }
  scene->polygonStarts.push_back(static_cast<uint32_t>(scene->vertices.size()));
  const size_t drawn = scene->polygonStarts.size() - 1;
  scene->meanPolygonSize = drawn > 0 ? sizeSum / double(drawn) : 0.0;
  return true;
}

}  // namespace ewhost::render
