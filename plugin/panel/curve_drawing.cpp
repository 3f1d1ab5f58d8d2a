// The curve area's OpenGL 1.1 drawing: grid spacing and label, the grid, the
// clipped curve and the points, each in its display list.
#include "panel/curve_drawing.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace edgewright {
namespace {

struct GridDecade {
  double upTo;  // the largest s of this decade
  double base;
  char format[16];
  double labelFactor;  // the spacing in the label's unit
};

const GridDecade kDecades[] = {
    {5e-7, 1e-7, "Grid: %.1f um", 1e6},     {5e-6, 1e-6, "Grid: %.0f um", 1e6},
    {5e-5, 1e-5, "Grid: %.0f um", 1e6},     {5e-4, 1e-4, "Grid: %.0f um", 1e6},
    {0.005, 0.001, "Grid: %.0f mm", 1e3},   {0.05, 0.01, "Grid: %.0f mm", 1e3},
    {0.5, 0.1, "Grid: %.0f mm", 1e3},       {5.0, 1.0, "Grid: %.0f m", 1.0},
    {50.0, 10.0, "Grid: %.0f m", 1.0},      {500.0, 100.0, "Grid: %.0f m", 1.0},
    {5e3, 1e3, "Grid: %.0f km", 1e-3},      {5e4, 1e4, "Grid: %.0f km", 1e-3},
    {5e5, 1e5, "Grid: %.0f km", 1e-3},      {5e6, 1e6, "Grid: %.0f Mm", 1e-6},
    {HUGE_VAL, 1e7, "Grid: %.0f Mm", 1e-6},
};

struct Colour {
  double r, g, b;
};
constexpr Colour kMinorGrid = {0.4375, 0.4375, 0.4375};
constexpr Colour kMajorGrid = {0.0, 0.0, 0.0};
constexpr Colour kWhite = {1.0, 1.0, 1.0};
// Matches the clear colour in drawCurveArea, so the right lead line fades out into the background.
constexpr Colour kBackground = {0.5, 0.5, 0.5};
constexpr Colour kFirstPoint = {1.0, 0.0, 0.0};
constexpr Colour kLastPoint = {0.2, 0.2, 1.0};
constexpr Colour kSelectedPoint = {1.0, 1.0, 0.5};

void colour(const Colour &c) { glColor3d(c.r, c.g, c.b); }

// One family of grid lines t apart, horizontal then vertical. A family whose
// lines would lie far closer than a pixel (a zoom or grid preference far out
// of the usual range) is left out: it would fill the area solid, and its count
// would not be bounded.
void gridLines(const ViewRect &r, double t, int width, int height) {
  const double limit = 4.0 * (width + height) + 8.0;
  // Two lines more than the whole steps that fit, to cover a start below the view and the cut-off
  // fraction. Bottom 1.3, top 3.8 and t 0.5 give 7 lines, from 1.0 to 4.0; OpenGL clips the
  // surplus.
  const double rows = std::trunc((r.top - r.bottom) / t + 1.0) + 1.0;
  // The finite test must come before the cast to int below: a step of 0 gives an infinite count,
  // which an int cannot hold.
  if (std::isfinite(rows) && rows >= 0.0 && rows <= limit) {
    // Starts on a multiple of t, so the lines stay fixed to the profile while the view pans, and
    // each major line falls on a minor one.
    const double first = std::trunc(r.bottom / t) * t;
    for (int i = 0; i < int(rows); ++i) {
      glVertex2d(r.left, first + i * t);
      glVertex2d(r.right, first + i * t);
    }
  }
  const double columns = std::trunc((r.right - r.left) / t + 1.0) + 1.0;
  if (std::isfinite(columns) && columns >= 0.0 && columns <= limit) {
    const double first = std::trunc(r.left / t) * t;
    for (int i = 0; i < int(columns); ++i) {
      glVertex2d(first + i * t, r.top);
      glVertex2d(first + i * t, r.bottom);
    }
  }
}

// A line from a in colour ca to b in colour cb, clipped to the view. The
// clipped copy keeps the colours of the ends it was cut from, so the part
// in view shades over its whole length from ca to cb.
void shadedLine(const ViewRect &rect, ProfilePoint a, const Colour &ca, ProfilePoint b,
                const Colour &cb) {
  if (!clipLine(rect, &a, &b)) return;
  colour(ca);
  glVertex2d(a.x, a.y);
  colour(cb);
  glVertex2d(b.x, b.y);
}

ProfilePoint pointOf(const BevelSettings &s, int i) { return {s.insets[i], s.shifts[i]}; }

int outCode(const ViewRect &r, const ProfilePoint &p) {
  int code = 0;
  if (p.y > r.top)
    code |= 1;
  else if (p.y < r.bottom)
    code |= 2;
  if (p.x > r.right)
    code |= 4;
  else if (p.x < r.left)
    code |= 8;
  return code;
}

}  // namespace

GridChoice chooseGridStep(double zoom, double minGridPix) {
  const double s = 2.0 * minGridPix / zoom;
  const GridDecade *decade = &kDecades[0];
  while (!(s <= decade->upTo) && decade + 1 != std::end(kDecades)) ++decade;
  const double d = s / decade->base;
  GridChoice choice;
  choice.step = d < 1.0 ? decade->base : d < 2.0 ? 2.0 * decade->base : 5.0 * decade->base;
  std::snprintf(choice.label, sizeof choice.label, decade->format,
                choice.step * decade->labelFactor);
  return choice;
}

// Pixel rows count downwards, so row 0 gives the top, the larger shift. A 400 x 200 area at zoom
// 100 without pan shows -4 to 4 across and -2 to 2 upwards.
ViewRect visibleRect(const CurveView &view, int width, int height) {
  const ProfilePoint topLeft = areaToProfile(view, 0, 0, width, height);
  const ProfilePoint bottomRight = areaToProfile(view, width, height, width, height);
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool clipLine(const ViewRect &rect, ProfilePoint *a, ProfilePoint *b) {
  int codeA = outCode(rect, *a), codeB = outCode(rect, *b);
  // Each cut clears the bit it was made for, so four cuts an end suffice.
  for (int cuts = 0; cuts <= 8; ++cuts) {
    if ((codeA | codeB) == 0) return true;
    // Both ends lie beyond the same side, so nothing can be visible. Past this test the two ends
    // differ on the side being cut, which keeps the divisors below from being zero.
    if ((codeA & codeB) != 0) return false;
    // The first end is brought inside before the second. In a view from -1 to 1, a line from (0,
    // 0) to (4, 2) has its second end cut to (2, 1) at the top, then to (1, 0.5) at the right.
    const int out = codeA != 0 ? codeA : codeB;
    ProfilePoint cut;
    if (out & 1) {
      cut = {a->x + (b->x - a->x) * (rect.top - a->y) / (b->y - a->y), rect.top};
    } else if (out & 2) {
      cut = {a->x + (b->x - a->x) * (rect.bottom - a->y) / (b->y - a->y), rect.bottom};
    } else if (out & 4) {
      cut = {rect.right, a->y + (b->y - a->y) * (rect.right - a->x) / (b->x - a->x)};
    } else {
      cut = {rect.left, a->y + (b->y - a->y) * (rect.left - a->x) / (b->x - a->x)};
    }
    if (out == codeA) {
      *a = cut;
      codeA = outCode(rect, *a);
    } else {
      *b = cut;
      codeB = outCode(rect, *b);
    }
  }
  return false;
}

bool drawCurveArea(const BevelSettings &settings, CurveView *view, int selectedPoint, int width,
                   int height, int dimmed, char label[kGridLabelSize]) {
  if (dimmed != 0) return false;
  glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClear(GL_COLOR_BUFFER_BIT);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glScaled(view->zoom / width, view->zoom / height, 1.0);
  glTranslated(-view->panX, -view->panY, 0.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  const int n = settings.pointCount < kMaxProfilePoints ? settings.pointCount : kMaxProfilePoints;
  const int last = n - 1;

  glNewList(kGridList, GL_COMPILE);
  const GridChoice grid = chooseGridStep(view->zoom, settings.minGridPix);
  view->gridStep = grid.step;
  std::snprintf(label, kGridLabelSize, "%s", grid.label);
  const ViewRect rect = visibleRect(*view, width, height);
  glBegin(GL_LINES);
  colour(kMinorGrid);
  gridLines(rect, grid.step, width, height);
  colour(kMajorGrid);
  gridLines(rect, 10.0 * grid.step, width, height);
  glEnd();
  glEndList();

  glNewList(kPointsList, GL_COMPILE);
  if (n > 0) {
    glBegin(GL_POINTS);
    colour(kFirstPoint);
    glVertex2d(settings.insets[0], settings.shifts[0]);
    colour(kWhite);
    for (int i = 1; i < last; ++i)
      if (i != selectedPoint) glVertex2d(settings.insets[i], settings.shifts[i]);
    if (last > 0) {
      colour(kLastPoint);
      glVertex2d(settings.insets[last], settings.shifts[last]);
    }
    glEnd();
  }
  glEndList();

  glNewList(kSelectedPointList, GL_COMPILE);
  if (selectedPoint >= 0 && selectedPoint < n) {
    glBegin(GL_POINTS);
    colour(kSelectedPoint);
    glVertex2d(settings.insets[selectedPoint], settings.shifts[selectedPoint]);
    glEnd();
  }
  glEndList();

  glNewList(kLeadLinesList, GL_COMPILE);
  if (n > 0) {
    glBegin(GL_LINES);
    shadedLine(rect, {rect.left, settings.shifts[0]}, kMajorGrid, pointOf(settings, 0), kWhite);
    shadedLine(rect, pointOf(settings, last), kWhite, {rect.right, settings.shifts[last]},
               kBackground);
    glEnd();
  }
  glEndList();

  glNewList(kSegmentsList, GL_COMPILE);
  glBegin(GL_LINES);
  colour(kWhite);
  for (int i = 0; i + 1 < n; ++i) {
    ProfilePoint a = pointOf(settings, i), b = pointOf(settings, i + 1);
    if (!clipLine(rect, &a, &b)) continue;
    glVertex2d(a.x, a.y);
    glVertex2d(b.x, b.y);
  }
  glEnd();
  glEndList();

  glCallList(kGridList);
  glCallList(kLeadLinesList);
  glEnable(GL_LINE_SMOOTH);
  glCallList(kSegmentsList);
  glDisable(GL_LINE_SMOOTH);
  glPointSize(3.0f);
  glCallList(kPointsList);
  glPointSize(5.0f);
  glCallList(kSelectedPointList);
  glFlush();
  return true;
}

}  // namespace edgewright
