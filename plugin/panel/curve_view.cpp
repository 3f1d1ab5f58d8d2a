// The curve editor's view, its pixel mappings and the point operations.
#include "panel/curve_view.h"

#include <algorithm>
#include <cmath>

namespace edgewright {

namespace {

// Equals CurveView's default zoom, at which one pixel spans 0.02 units.
constexpr double kInitialZoom = 100.0;
constexpr double kPickRadiusPixels = 5.0;

double distance(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// Takes the bounds in either order, since a segment may run towards smaller values.
bool between(double value, double a, double b) {
  return value >= std::min(a, b) && value <= std::max(a, b);
}

// The segment i (from point i to i + 1) whose perpendicular foot from (x, y)
// falls on it and lies nearest, the first on ties; -1 when none does.
int nearestFootSegment(const BevelSettings &s, double x, double y) {
  int best = -1;
  double bestDistance = 0.0;
  for (int i = 0; i + 1 < s.pointCount; ++i) {
    const double xi = s.insets[i], yi = s.shifts[i];
    const double dx = s.insets[i + 1] - xi, dy = s.shifts[i + 1] - yi;
    bool valid;
    double d;
    // A vertical segment has no slope, so its foot is simply (xi, y). Two points at the same place
    // also come here and count only when y matches theirs exactly.
    if (dx == 0.0) {
      valid = between(y, yi, s.shifts[i + 1]);
      d = std::fabs(x - xi);
    } else {
      const double m = dy / dx;
      // The foot solves the segment's line together with its perpendicular through (x, y). For a
      // segment from (0, 0) to (2, 2) and the position (2, 0), m is 1, fx is (2 + 0 + 0) / 2 = 1
      // and fy is 1.
      const double fx = (x + m * m * xi + m * (y - yi)) / (m * m + 1.0);
      const double fy = yi + m * (fx - xi);
      // Checking x alone is enough, because on a line that isn't vertical x fixes y.
      valid = between(fx, xi, s.insets[i + 1]);
      d = distance(x, y, fx, fy);
    }
    if (valid && (best < 0 || d < bestDistance)) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// The segment whose midpoint lies nearest to (x, y), the first on ties.
int nearestMidpointSegment(const BevelSettings &s, double x, double y) {
  int best = 0;
  double bestDistance = 0.0;
  for (int i = 0; i + 1 < s.pointCount; ++i) {
    const double mx = (s.insets[i] + s.insets[i + 1]) / 2.0;
    const double my = (s.shifts[i] + s.shifts[i + 1]) / 2.0;
    const double d = distance(x, y, mx, my);
    if (i == 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

AreaPixel panelToArea(int mouseX, int mouseY, int controlX, int controlY, int hostBuild) {
  const bool framed = hostBuild < kFramelessHostBuild;
  // With the control at (100, 200), the mouse at (112, 206) gives pixel (0, 0) in build 415 and
  // (12, 2) from build 416 on.
  return {mouseX - controlX - (framed ? 12 : 0), mouseY - controlY - (framed ? 6 : 4)};
}

bool insideArea(AreaPixel pixel, int width, int height) {
  return pixel.x >= 0 && pixel.x <= width && pixel.y >= 0 && pixel.y <= height;
}

ProfilePoint areaToProfile(const CurveView &view, double px, double py, int width, int height) {
  // Doubling the pixel measures from the centre without halving an odd size, and y is turned over
  // because pixels count downwards. At zoom 100 and width 200, px 150 gives (300 - 200) / 100, one
  // unit right of panX.
  const double k = view.zoom > 0.0 ? 1.0 / view.zoom : 1.0;
  return {k * (2.0 * px - width) + view.panX, k * (height - 2.0 * py) + view.panY};
}

double pixelsToUnits(const CurveView &view, double pixels) { return pixels * 2.0 / view.zoom; }

void setZoom(CurveView *view, double value, double minGridPix) {
  const double smallest = 2.0 * minGridPix / 1e7;
  const double largest = 2.0 * minGridPix / 1e-8;
  // The stored value lies just above this threshold, so setting it again leaves it unchanged.
  if (value <= smallest) {
    view->zoom = 2.0 * minGridPix / 9999999.0;
  } else if (value >= largest) {
    view->zoom = largest;
  } else {
    view->zoom = value;
  }
}

int pickPoint(const BevelSettings &settings, const CurveView &view, double x, double y) {
  const double radius = pixelsToUnits(view, kPickRadiusPixels);
  int best = -1;
  // Starting at the radius makes it the limit, and the strict comparison leaves out a point
  // exactly 5 pixels away, which is 0.1 units at zoom 100.
  double bestDistance = radius;
  for (int i = 1; i < settings.pointCount; ++i) {
    const double d = distance(x, y, settings.insets[i], settings.shifts[i]);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int insertPoint(BevelSettings *settings, double x, double y, EditorHost &host) {
  // The shift below writes to index pointCount, so a free slot has to exist first.
  if (settings->pointCount >= kMaxProfilePoints) {
    host.warn(kProfileFullMessage);
    return -1;
  }
  if (settings->pointCount < 2) return -1;
  int segment = nearestFootSegment(*settings, x, y);
  // No foot falls on a segment when the position lies beyond an end of the profile or on the outer
  // side of a corner.
  if (segment < 0) segment = nearestMidpointSegment(*settings, x, y);
  // Runs from the end down so that each point is copied before it is overwritten. With 4 points
  // and segment 1, point 3 moves to 4 and 2 to 3, leaving slot 2 for the new one.
  for (int j = settings->pointCount; j > segment + 1; --j) {
    settings->insets[j] = settings->insets[j - 1];
    settings->shifts[j] = settings->shifts[j - 1];
  }
  settings->insets[segment + 1] = x;
  settings->shifts[segment + 1] = y;
  ++settings->pointCount;
  return segment + 1;
}

void deletePoint(BevelSettings *settings, int k, int *selectedPoint) {
  if (k < 1 || k >= settings->pointCount || settings->pointCount <= 2) return;
  for (int j = k; j + 1 < settings->pointCount; ++j) {
    settings->insets[j] = settings->insets[j + 1];
    settings->shifts[j] = settings->shifts[j + 1];
  }
  --settings->pointCount;
  // Selection 3 becomes 2 when point 2 goes and still means the same point; a deleted selection
  // passes to the point before it, or to point 1 when that would be point 0.
  if (*selectedPoint >= k) --*selectedPoint;
  if (*selectedPoint == 0) *selectedPoint = 1;
}

void clearCurve(BevelSettings *settings, int *selectedPoint) {
  if (settings->pointCount <= 2) return;
  const int last = settings->pointCount - 1;
  // The last point is copied down before the count shrinks, as it would otherwise fall outside the
  // profile.
  settings->insets[1] = settings->insets[last];
  settings->shifts[1] = settings->shifts[last];
  settings->pointCount = 2;
  *selectedPoint = 1;
}

void snapshotProfile(const BevelSettings &settings, ProfileSnapshot *snapshot) {
  // The whole arrays are copied, whatever pointCount is, so no snapshot entry is left unset.
  std::copy(settings.insets, settings.insets + kMaxProfilePoints, snapshot->insets);
  std::copy(settings.shifts, settings.shifts + kMaxProfilePoints, snapshot->shifts);
  snapshot->insets[kMaxProfilePoints] = 0.0;
  snapshot->shifts[kMaxProfilePoints] = 0.0;
}

double snapToStep(const CurveView &view, double value) {
  // With a grid step of 1 the unit is 0.1, so 0.234 becomes 0.2. The step must not be zero, as the
  // value is divided by it.
  const double unit = view.gridStep * 0.1;
  return unit * std::round(value / unit);
}

void fitView(const BevelSettings &settings, CurveView *view, int width, int height) {
  const int n = std::clamp(settings.pointCount, 1, kMaxProfilePoints);
  double minX = settings.insets[0], maxX = minX;
  double minY = settings.shifts[0], maxY = minY;
  for (int i = 1; i < n; ++i) {
    minX = std::min(minX, settings.insets[i]);
    maxX = std::max(maxX, settings.insets[i]);
    minY = std::min(minY, settings.shifts[i]);
    maxY = std::max(maxY, settings.shifts[i]);
  }
  view->panX = (minX + maxX) / 2.0;
  view->panY = (minY + maxY) / 2.0;
  const double w = maxX - minX, h = maxY - minY;
  // The area spans 2 * width / zoom units, set here to 1.25 times the extent. For width 200 and w
  // = 4 the zoom is 400 / 5 = 80, which shows 5 units.
  const double zoom = w > h ? 2.0 * width / (1.25 * w) : 2.0 * height / (1.25 * h);
  // Without any extent the division gives infinity or NaN, which this test catches.
  view->zoom = std::isfinite(zoom) && zoom > 0.0 ? zoom : kInitialZoom;
}

}  // namespace edgewright
