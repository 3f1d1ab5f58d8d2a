// Mean value coordinates of a point in the plane of a polygon, in the form
// with signed angles that holds for any polygon and any point of its plane.
#include "cli/mean_value.h"

#include <algorithm>
#include <cmath>

#include "host/mesh_object.h"

namespace ewcli {

using ewhost::formats::ObjPosition;

namespace {

double dot(const ObjPosition &a, const ObjPosition &b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

ObjPosition minus(const ObjPosition &a, const ObjPosition &b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

ObjPosition unit(const ObjPosition &a) {
  const double length = std::sqrt(dot(a, a));
  return {a[0] / length, a[1] / length, a[2] / length};
}

ObjPosition cross(const ObjPosition &a, const ObjPosition &b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Below this fraction of the polygon's size a place counts as on a corner or
// on a side's line: far below any texel, far above rounding.
constexpr double kOnFraction = 1e-12;

}  // namespace

bool polygonPlane(const ObjPosition *corners, int count, PolygonPlane *plane) {
  // The host's own normal, so that a polygon without area to the host has
  // no plane here either.
  if (!ewhost::newellNormal(corners, count, plane->normal.data())) return false;
  // u along the axis the normal leans on least, made perpendicular to it.
  const ObjPosition &m = plane->normal;
  const int least = std::fabs(m[0]) <= std::fabs(m[1]) && std::fabs(m[0]) <= std::fabs(m[2])
                        ? 0
                        : (std::fabs(m[1]) <= std::fabs(m[2]) ? 1 : 2);
  ObjPosition axis{0.0, 0.0, 0.0};
  axis[static_cast<size_t>(least)] = 1.0;
  plane->u = unit(cross(m, axis));
  plane->v = cross(m, plane->u);
  plane->origin = corners[0];
  return true;
}

int meanValueWeights(const ObjPosition *corners, int count, const PolygonPlane &plane,
                     const ObjPosition &x, std::vector<double> *weights) {
  weights->assign(static_cast<size_t>(count), 0.0);
  // The corners about x in the plane's own coordinates.
  std::vector<double> sx(static_cast<size_t>(count)), sy(static_cast<size_t>(count)),
      r(static_cast<size_t>(count));
  double size = 0.0;
  const ObjPosition at = minus(x, plane.origin);
  const double ax = dot(at, plane.u), ay = dot(at, plane.v);
  for (int i = 0; i < count; ++i) {
    const ObjPosition c = minus(corners[i], plane.origin);
    sx[i] = dot(c, plane.u) - ax;
    sy[i] = dot(c, plane.v) - ay;
    r[i] = std::sqrt(sx[i] * sx[i] + sy[i] * sy[i]);
    size = std::max(size, r[i]);
  }
  const double onCorner = kOnFraction * size;
  for (int i = 0; i < count; ++i) {
    if (r[i] <= onCorner) {
      (*weights)[static_cast<size_t>(i)] = 1.0;
      return i;
    }
  }
  // tan(alpha_i / 2) of the signed angle alpha_i that side i spans at x.
  std::vector<double> t(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int k = i + 1 == count ? 0 : i + 1;
    const double area = sx[i] * sy[k] - sy[i] * sx[k];   // r_i r_k sin(alpha)
    const double along = sx[i] * sx[k] + sy[i] * sy[k];  // r_i r_k cos(alpha)
    const double rr = r[i] * r[k];
    if (along < 0.0 && std::fabs(area) <= kOnFraction * rr) {
      // On side i: its two ends, by distance.
      (*weights)[static_cast<size_t>(i)] = r[k] / (r[i] + r[k]);
      (*weights)[static_cast<size_t>(k)] += r[i] / (r[i] + r[k]);
      return -1;
    }
    // sin / (1 + cos) where cos is not near -1, (1 - cos) / sin where it is:
    // neither subtracts nearly equal numbers.
    t[static_cast<size_t>(i)] = along >= 0.0 ? area / (rr + along) : (rr - along) / area;
  }
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    const double w =
        (t[static_cast<size_t>(i == 0 ? count - 1 : i - 1)] + t[static_cast<size_t>(i)]) / r[i];
    (*weights)[static_cast<size_t>(i)] = w;
    sum += w;
  }
  if (!(std::fabs(sum) > 0.0) || !std::isfinite(sum)) {
    // Only rounding can bring this about: the nearest corner stands in.
    const size_t nearest = static_cast<size_t>(std::min_element(r.begin(), r.end()) - r.begin());
    weights->assign(static_cast<size_t>(count), 0.0);
    (*weights)[nearest] = 1.0;
    return -1;
  }
  for (double &w : *weights) w /= sum;
  return -1;
}

}  // namespace ewcli
