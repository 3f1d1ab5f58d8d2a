// The texture coordinates, normals and names that new polygons take over
// from their source faces: one pass over the new polygons.
#include "cli/inherited_corners.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cli/mean_value.h"

namespace ewcli {

using ewhost::formats::ObjFace;
using ewhost::formats::ObjMesh;
using ewhost::formats::ObjPosition;
using ewhost::formats::ObjTexcoord;

bool inputHasCornerData(const ObjMesh &input) {
  return !input.cornerTexcoords.empty() || !input.cornerNormals.empty();
}

bool inputHasInheritedData(const ObjMesh &input) {
  return inputHasCornerData(input) || input.groupSets.size() > 1 || input.objectNames.size() > 1 ||
         (input.objectNames.size() == 1 && input.objectNames[0] != input.objectName);
}

namespace {

// Whether every corner of the face has an index in the corner array.
bool everyCorner(const std::vector<int> &corners, const ObjFace &face) {
  if (corners.empty()) return false;
  for (int c = 0; c < face.cornerCount; ++c)
    if (corners[face.firstCorner + static_cast<size_t>(c)] < 0) return false;
  return true;
}

// The values of one point made for one source face, so that the polygons of
// that source on the point share them.
struct MadeForPoint {
  int32_t sourceFace = -1;
  int texcoord = -1;
  int normal = -1;
};

// One source face, ready to interpolate in.
struct SourceFace {
  int32_t index = -1;
  std::vector<ObjPosition> corners;
  PolygonPlane plane;
  bool flat = false;  // the plane is known
  bool texcoords = false, normals = false;
  // The one unit normal every corner shares (a flat-shaded face), or -1.
  int sharedNormal = -1;
};

// The index of a new normal in the input's list: a value made a moment ago
// (side polygons of a regular mesh repeat a few directions) is found again
// in a small table by its bits, anything else is appended.
class NewNormals {
 public:
  explicit NewNormals(std::vector<ObjPosition> *normals) : normals_(normals) {}
  int add(const ObjPosition &n) {
    uint64_t bits[3];
    std::memcpy(bits, n.data(), sizeof bits);
    const uint64_t mixed = (bits[0] * 0x9E3779B97F4A7C15ULL) ^ (bits[1] * 0xC2B2AE3D27D4EB4FULL) ^
                           (bits[2] * 0x165667B19E3779F9ULL);
    Slot &slot = slots_[(mixed >> 52) & (kSlots - 1)];
    if (slot.index >= 0 && slot.value == n) return slot.index;
    normals_->push_back(n);
    slot = Slot{n, static_cast<int>(normals_->size() - 1)};
    return slot.index;
  }

 private:
  static constexpr size_t kSlots = 4096;
  struct Slot {
    ObjPosition value{};
    int index = -1;
  };
  std::vector<ObjPosition> *normals_;
  std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
};

bool isUnit(const ObjPosition &n) {
  return std::fabs(n[0] * n[0] + n[1] * n[1] + n[2] * n[2] - 1.0) <= 1e-12;
}

}  // namespace

InheritedCorners inheritFromSources(const ewhost::MeshObject &object,
                                    const ewhost::ElementOrigins &origins, ObjMesh *input) {
  InheritedCorners result;
  const size_t inputFaces = input->faces.size();
  if (object.lastPolygonId() <= inputFaces || origins.empty()) return result;
  result.firstNew = static_cast<LWPolID>(inputFaces + 1);
  const size_t newCount = object.lastPolygonId() - inputFaces;
  result.sourceFace.assign(newCount, -1);
  const bool geometry = !input->positions.empty() && !input->cornerVertices.empty();
  const bool corners = geometry && inputHasCornerData(*input);
  if (corners) result.firstCorner.assign(newCount + 1, 0);

  std::vector<MadeForPoint> made;
  if (corners) made.resize(static_cast<size_t>(object.lastPointId()) + 1);
  SourceFace source;
  NewNormals newNormals(&input->normals);
  std::vector<double> weights;
  std::vector<ObjPosition> own;  // a side polygon's positions
  const auto place = [&](LWPntID point) -> const ObjPosition & {
    const ewhost::PointOrigin *origin = origins.point(point);
    return origin != nullptr ? origin->place : object.pointPosition(point);
  };

  for (size_t k = 0; k < newCount; ++k) {
    const LWPolID id = result.firstNew + static_cast<LWPolID>(k);
    if (corners) result.firstCorner[k] = static_cast<uint32_t>(result.cornerTexcoords.size());
    const ewhost::PolygonOrigin *origin = origins.polygon(id);
    if (origin == nullptr || origin->source == 0 || origin->source > inputFaces ||
        !object.hasPolygon(id))
      continue;
    const int32_t face = static_cast<int32_t>(origin->source - 1);
    result.sourceFace[k] = face;
    if (!corners) continue;

    const ObjFace &sourceFace = input->faces[static_cast<size_t>(face)];
    if (source.index != face) {
      source.index = face;
      source.corners.clear();
      for (int c = 0; c < sourceFace.cornerCount; ++c)
        source.corners.push_back(input->positions[static_cast<size_t>(
            input->cornerVertices[sourceFace.firstCorner + static_cast<size_t>(c)])]);
      source.flat = polygonPlane(source.corners.data(), sourceFace.cornerCount, &source.plane);
      source.texcoords = source.flat && everyCorner(input->cornerTexcoords, sourceFace);
      source.normals = source.flat && everyCorner(input->cornerNormals, sourceFace);
      source.sharedNormal = -1;
      if (source.normals) {
        const int *normals = input->cornerNormals.data() + sourceFace.firstCorner;
        source.sharedNormal =
            isUnit(input->normals[static_cast<size_t>(normals[0])]) ? normals[0] : -1;
        for (int c = 1; c < sourceFace.cornerCount && source.sharedNormal >= 0; ++c)
          if (normals[c] != normals[0]) source.sharedNormal = -1;
      }
    }
    const ewhost::PointIdSpan points = object.polygonPoints(id);
    // A side polygon's normal is its own, the same at every corner.
    int sideNormal = -1;
    if (source.normals && origin->kind == EWORIGIN_SIDE) {
      own.clear();
      for (LWPntID point : points) own.push_back(object.pointPosition(point));
      PolygonPlane plane;
      sideNormal = newNormals.add(
          polygonPlane(own.data(), points.size, &plane) ? plane.normal : source.plane.normal);
    }
    for (LWPntID point : points) {
      MadeForPoint &values = made[point];
      if (values.sourceFace != face) values = MadeForPoint{face, -1, -1};
      const bool texcoordNeeded = source.texcoords && values.texcoord < 0;
      // A face of a flat-shaded source shares the source's one normal.
      if (source.sharedNormal >= 0 && sideNormal < 0) values.normal = source.sharedNormal;
      const bool normalNeeded = source.normals && sideNormal < 0 && values.normal < 0;
      if (texcoordNeeded || normalNeeded) {
        const int on = meanValueWeights(source.corners.data(), sourceFace.cornerCount, source.plane,
                                        place(point), &weights);
        if (texcoordNeeded && on >= 0) {
          // A corner of the source keeps the source's own value there.
          values.texcoord =
              input->cornerTexcoords[sourceFace.firstCorner + static_cast<size_t>(on)];
        } else if (texcoordNeeded) {
          ObjTexcoord value;
          value.size = 1;
          for (int c = 0; c < sourceFace.cornerCount; ++c) {
            const ObjTexcoord &at = input->texcoords[static_cast<size_t>(
                input->cornerTexcoords[sourceFace.firstCorner + static_cast<size_t>(c)])];
            for (size_t d = 0; d < 3; ++d)
              value.values[d] += weights[static_cast<size_t>(c)] * at.values[d];
            value.size = std::max(value.size, at.size);
          }
          input->texcoords.push_back(value);
          values.texcoord = static_cast<int>(input->texcoords.size() - 1);
        }
        if (normalNeeded) {
          ObjPosition sum{0.0, 0.0, 0.0};
          for (int c = 0; c < sourceFace.cornerCount; ++c) {
            const ObjPosition &at = input->normals[static_cast<size_t>(
                input->cornerNormals[sourceFace.firstCorner + static_cast<size_t>(c)])];
            for (size_t d = 0; d < 3; ++d) sum[d] += weights[static_cast<size_t>(c)] * at[d];
          }
          const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
          // Normals that cancel out there leave the source's plane to stand in.
          values.normal =
              newNormals.add(length > 0.0 && std::isfinite(length)
                                 ? ObjPosition{sum[0] / length, sum[1] / length, sum[2] / length}
                                 : source.plane.normal);
        }
      }
      result.cornerTexcoords.push_back(values.texcoord);
      result.cornerNormals.push_back(sideNormal >= 0 ? sideNormal : values.normal);
    }
  }
  if (corners) result.firstCorner[newCount] = static_cast<uint32_t>(result.cornerTexcoords.size());
  return result;
}

}  // namespace ewcli
