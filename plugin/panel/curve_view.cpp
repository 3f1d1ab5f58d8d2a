// The curve editor's view and its fit to the profile.
#include "panel/curve_view.h"

#include <algorithm>

#include "panel/main_panel.h"
#include "settings/bevel_settings.h"

namespace edgewright {

CurveView curveView;

void fitView() {
  const BevelSettings &settings = bevelSettings;
  if (settings.pointCount < 1) return;
  double minX = settings.insets[0], maxX = minX;
  double minY = settings.shifts[0], maxY = minY;
  for (int i = 1; i < settings.pointCount && i < kMaxProfilePoints; ++i) {
    minX = std::min(minX, settings.insets[i]);
    maxX = std::max(maxX, settings.insets[i]);
    minY = std::min(minY, settings.shifts[i]);
    maxY = std::max(maxY, settings.shifts[i]);
  }
  curveView.panX = (minX + maxX) / 2.0;
  curveView.panY = (minY + maxY) / 2.0;
  const double w = maxX - minX;
  const double h = maxY - minY;
  if (w > h) {
    curveView.zoom = 2.0 * areaWidth / (1.25 * w);
  } else if (h > 0.0) {
    curveView.zoom = 2.0 * areaHeight / (1.25 * h);
  }
}

}  // namespace edgewright
