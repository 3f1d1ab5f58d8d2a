// The ID ranges of a run's new side and face polygons, from its edit journal.
#include "host/render/polygon_roles.h"

namespace ewhost::render {

NewPolygonRanges newPolygonRanges(const EditJournal &journal) {
  NewPolygonRanges ranges;
  bool sidesFound = false;
  for (const EditRecord &edit : journal.edits) {
    if (edit.end != EditRecord::End::kApplied) continue;
    if (!sidesFound) {
      ranges.firstSide = edit.firstNewPolygon;
      sidesFound = true;
    } else {
      ranges.firstFace = edit.firstNewPolygon;
      break;
    }
  }
  return ranges;
}

}  // namespace ewhost::render
