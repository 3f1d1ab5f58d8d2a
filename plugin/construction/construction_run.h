// What one command run's construction carries from the computation of the
// bevel to the travel clamp and the emission. The command run makes one and
// hands it to each of them; nothing of it outlives the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "analysis/vector3.h"
#include "construction/profile_geometry.h"
#include "host_link/large_pages.h"
#include "modeler_host.h"

namespace edgewright {

// Kept from the computation only while the host is told where new points
// come from, so that the emission can take each step's shift off its
// position: the unit normal of every entry of outlineCorners, and the shift
// direction of every pinch-point vertex by side number.
struct KeptShifts {
  std::vector<Vector3> cornerNormals;
  std::unordered_map<int32_t, Vector3> pinchShifts;
  void clear() {
    std::vector<Vector3>().swap(cornerNormals);
    std::unordered_map<int32_t, Vector3>().swap(pinchShifts);
  }
};

// Lists the group path's computation makes in the pass that gives every
// vertex its step storage, for the first mesh edit: the first point ID of
// the interior vertices (their source points; a repeat of one listed
// before may be left out) and the number of every vertex of more than one
// step (every vertex of selectedPolygons counted in list order), both in
// list order. Made only where every list got its steps
// afresh (listed), when each vertex's step count follows from its class.
struct GroupVertexLists {
  bool listed = false;
  UnfilledLargeVector<LWPntID> interiorSources;
  std::vector<uint32_t> multiStepVertices;
  void clear() {
    listed = false;
    UnfilledLargeVector<LWPntID>().swap(interiorSources);
    std::vector<uint32_t>().swap(multiStepVertices);
  }
};

struct ConstructionRun {
  // The next fan number of a pinch point; fan numbers count up from 1.
  int32_t nextVertexNumber = 1;
  KeptShifts keptShifts;
  // The group path's step variation, drawn once by the computation; the
  // clamp and the emission take the steps' shifts with it.
  StepVariation variation;
  // The group path's shift direction of every vertex, by side number, while
  // a run that asks for the clamp is computed and clamped; empty otherwise.
  // The vertices of a polygon write their own entries, so the threads of
  // the computation may note them at once.
  LargeVector<Vector3> shiftDirections;
  // Whether the group path's computation looked at every step position it
  // left (stepsChecked), and whether all were finite numbers: then the
  // command needs no pass of its own over them.
  bool stepsChecked = false;
  bool stepsFinite = true;
  GroupVertexLists vertexLists;
};

inline void noteShiftDirection(ConstructionRun &run, int32_t side, const Vector3 &s) {
  if (side >= 0 && static_cast<size_t>(side) < run.shiftDirections.size())
    run.shiftDirections[static_cast<size_t>(side)] = s;
}

}  // namespace edgewright
