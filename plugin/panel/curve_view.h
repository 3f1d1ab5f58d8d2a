// The curve editor's view of the profile (zoom, pan, grid spacing), the
// mappings between area pixels and profile units, and the point operations.
#pragma once

#include "panel/editor_host.h"
#include "settings/bevel_settings.h"

namespace edgewright {

struct CurveView {
  double zoom = 100.0;    // one area pixel spans 2 / zoom profile units
  double panX = 0.0;      // inset at the centre of the area
  double panY = 0.0;      // shift at the centre of the area
  double gridStep = 1.0;  // minor grid spacing, set by every redraw
};

// The first host build whose panels place the area without the old frame.
constexpr int kFramelessHostBuild = 416;

struct AreaPixel {
  int x;
  int y;
};

struct ProfilePoint {
  double x;  // inset
  double y;  // shift
};

// The area pixel under a panel mouse position, for the area control placed
// at (controlX, controlY) in a host of the given build.
AreaPixel panelToArea(int mouseX, int mouseY, int controlX, int controlY, int hostBuild);
// Inside a width x height area, both edges included.
bool insideArea(AreaPixel pixel, int width, int height);
// The profile position shown at an area pixel.
ProfilePoint areaToProfile(const CurveView &view, double px, double py, int width, int height);
// A distance of pixels in profile units.
double pixelsToUnits(const CurveView &view, double pixels);

// Sets the zoom, held between 2g / 9,999,999 and 2g / 10^-8 (g the grid's
// minimum pixel spacing).
void setZoom(CurveView *view, double value, double minGridPix);

// The point nearest to (x, y) within 5 pixels, point 0 excepted (the lower
// index on ties), or -1.
int pickPoint(const BevelSettings &settings, const CurveView &view, double x, double y);

// Adds a point at (x, y) on the nearest segment (the perpendicular foot that
// falls on a segment, else the segment with the nearest midpoint) and returns
// its index. A full profile gets nothing: the host warns and the result is -1.
int insertPoint(BevelSettings *settings, double x, double y, EditorHost &host);
constexpr const char *kProfileFullMessage =
    "The profile already has 255 points, the most it can hold. Delete a point to add another.";

// Removes point k unless it is out of range or the profile has only two
// points; the selected point follows and never becomes point 0.
void deletePoint(BevelSettings *settings, int k, int *selectedPoint);

// Keeps the first and the last point only; the last becomes selected.
void clearCurve(BevelSettings *settings, int *selectedPoint);

// Every point of the profile as it was at a moment of a drag.
struct ProfileSnapshot {
  double insets[kMaxProfilePoints + 1];
  double shifts[kMaxProfilePoints + 1];
};
void snapshotProfile(const BevelSettings &settings, ProfileSnapshot *snapshot);

// The nearest multiple of a tenth of the grid step, halves away from zero.
double snapToStep(const CurveView &view, double value);

// Centres the view on the profile's bounding box so that its larger extent
// fills 80 % of the area. A profile without extent (every point at one place)
// is centred at the view's initial zoom, as is any fit whose zoom would not
// be a finite number.
void fitView(const BevelSettings &settings, CurveView *view, int width, int height);

}  // namespace edgewright
