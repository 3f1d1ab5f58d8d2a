// What a polygon is after a command run: untouched, a new face or a new side.
#pragma once

#include <cstdint>

#include "host/edit_journal.h"

namespace ewhost::render {

enum class PolygonRole : uint8_t { kUntouched, kNewFace, kNewSide };

// The ID ranges of the polygons a run added: the command adds its side
// polygons in its first applied mesh edit and its faces in the later ones.
struct NewPolygonRanges {
  uint32_t firstSide = UINT32_MAX;  // IDs from here are new
  uint32_t firstFace = UINT32_MAX;  // IDs from here are new faces
};

// The ranges of the run the journal records (none when no edit was applied).
NewPolygonRanges newPolygonRanges(const EditJournal &journal);

// The role of a live polygon. This is the one place that tells faces from
// sides, so that another source of that knowledge can take its place.
inline PolygonRole polygonRole(uint32_t polygonId, const NewPolygonRanges &ranges) {
  if (polygonId < ranges.firstSide) return PolygonRole::kUntouched;
  return polygonId < ranges.firstFace ? PolygonRole::kNewSide : PolygonRole::kNewFace;
}

}  // namespace ewhost::render
