// The polygon and point scans (not yet built: they record nothing).
#include "analysis/polygon_records.h"

std::vector<PolygonRecord> selectedPolygons;
std::vector<Vector3> selectedPointPositions;

int scanSelectedPolygons() { return 0; }

int scanSelectedPoints() { return 0; }

int removeRepeatedSegment(PolygonRecord *) { return 0; }
