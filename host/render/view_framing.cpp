// Choosing a picture's camera, and projecting a point with it.
#include "host/render/view_framing.h"

#include <algorithm>
#include <cmath>

namespace ewhost::render {
namespace {

constexpr double kFovY = 30.0 * M_PI / 180.0;
constexpr double kAngleOffNormal = 50.0 * M_PI / 180.0;
// The direction the picture prefers to be seen from: front right, above
// (y is up, z towards the viewer).
constexpr Position kPreferredSide{0.55, 0.45, 1.0};
constexpr double kSelectionMargin = 1.4;  // room for the surroundings
constexpr double kWholeMargin = 1.05;

Position add(const Position &a, const Position &b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
Position sub(const Position &a, const Position &b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Position scaled(const Position &a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double dot(const Position &a, const Position &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Position cross(const Position &a, const Position &b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double length(const Position &a) { return std::sqrt(dot(a, a)); }
// The unit vector of a, or none (false) when a is too short to have a direction.
bool unit(const Position &a, Position *out) {
  const double l = length(a);
  if (!(l > 1e-12) || !std::isfinite(l)) return false;
  *out = scaled(a, 1.0 / l);
  return true;
}
// The part of v at right angles to the unit vector n.
Position across(const Position &v, const Position &n) { return sub(v, scaled(n, dot(v, n))); }

// The focus's average normal, or none (false) when its normals mostly
// cancel out (a closed shape) and give no side to look from.
bool averageNormal(const Focus &focus, Position *normal) {
  return focus.area > 0.0 && length(focus.normalSum) >= 0.05 * focus.area &&
         unit(focus.normalSum, normal);
}

// The unit direction from the target to the eye.
Position viewDirection(const Focus &focus) {
  Position preferred;
  unit(kPreferredSide, &preferred);
  Position normal;
  if (!averageNormal(focus, &normal)) return preferred;
  Position side;
  if (!unit(across(preferred, normal), &side) &&
      !unit(across(Position{1.0, 0.0, 0.0}, normal), &side))
    unit(across(Position{0.0, 1.0, 0.0}, normal), &side);
  Position direction;
  unit(add(scaled(normal, std::cos(kAngleOffNormal)), scaled(side, std::sin(kAngleOffNormal))),
       &direction);
  return direction;
}

// The picture's up: the world's y as the eye sees it, or else -z.
Position upFor(const Position &direction) {
  Position up;
  if (length(across(Position{0.0, 1.0, 0.0}, direction)) > 0.1 &&
      unit(across(Position{0.0, 1.0, 0.0}, direction), &up))
    return up;
  unit(across(Position{0.0, 0.0, -1.0}, direction), &up);
  return up;
}

void corners(const Box &box, Position out[8]) {
  for (int i = 0; i < 8; ++i)
    out[i] = Position{(i & 1) ? box.max[0] : box.min[0], (i & 2) ? box.max[1] : box.min[1],
                      (i & 4) ? box.max[2] : box.min[2]};
}

}  // namespace

View frameView(const Focus &focus, const Box &bounds, bool wholeMesh, int width, int height) {
  View view;
  view.width = std::max(width, 1);
  view.height = std::max(height, 1);
  view.fovY = kFovY;
  const bool framesFocus = !wholeMesh && !focus.box.empty();
  Box framed = framesFocus ? focus.box : bounds;
  if (framed.empty()) framed.add(Position{0.0, 0.0, 0.0});
  const Position direction = viewDirection(focus);
  view.up = upFor(direction);
  const Position right = cross(view.up, direction);
  view.target = framed.centre();

  // The distance at which every corner of the framed box is inside the
  // picture, the box seen about its centre.
  const double tanY = std::tan(0.5 * view.fovY);
  const double tanX = tanY * double(view.width) / double(view.height);
  Position boxCorners[8];
  corners(framed, boxCorners);
  double distance = 0.0;
  for (const Position &corner : boxCorners) {
    const Position offset = sub(corner, view.target);
    const double towardEye = dot(offset, direction);
    distance = std::max(distance, towardEye + std::fabs(dot(offset, right)) / tanX);
    distance = std::max(distance, towardEye + std::fabs(dot(offset, view.up)) / tanY);
  }
  if (!(distance > 0.0)) distance = 1.0;  // a single point
  distance *= framesFocus ? kSelectionMargin : kWholeMargin;
  view.eye = add(view.target, scaled(direction, distance));
  Position normal;
  if (!averageNormal(focus, &normal)) normal = direction;
  unit(add(add(normal, scaled(view.up, 0.55)), add(scaled(right, -0.35), scaled(direction, 0.3))),
       &view.keyLight);

  // Near and far around every drawn point.
  Box all = bounds;
  all.add(framed);
  corners(all, boxCorners);
  double nearest = distance, farthest = distance;
  for (const Position &corner : boxCorners) {
    const double depth = dot(sub(view.eye, corner), direction);
    nearest = std::min(nearest, depth);
    farthest = std::max(farthest, depth);
  }
  view.farPlane = farthest * 1.01 + 1e-9 * distance;
  view.nearPlane = std::max(nearest * 0.99, view.farPlane * 1e-4);
  return view;
}

bool projectToPixel(const View &view, const Position &point, double *column, double *row) {
  Position back;
  unit(sub(view.eye, view.target), &back);
  const Position right = cross(view.up, back);
  const Position offset = sub(point, view.eye);
  const double depth = -dot(offset, back);
  if (!(depth > 0.0)) return false;
  const double tanY = std::tan(0.5 * view.fovY);
  const double tanX = tanY * double(view.width) / double(view.height);
  const double x = dot(offset, right) / (depth * tanX);  // -1 to 1 across the picture
  const double y = dot(offset, view.up) / (depth * tanY);
  *column = 0.5 * (x + 1.0) * view.width;
  *row = 0.5 * (1.0 - y) * view.height;
  return true;
}

double pixelsPerUnitAtTarget(const View &view) {
  const double distance = length(sub(view.eye, view.target));
  return 0.5 * view.height / (std::tan(0.5 * view.fovY) * std::max(distance, 1e-300));
}

}  // namespace ewhost::render
