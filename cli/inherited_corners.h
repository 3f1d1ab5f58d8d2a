// What the command's new polygons take over from the input faces they come
// from: their groups and object, and at every corner texture coordinates and
// a normal.
#pragma once

#include <cstdint>
#include <vector>

#include "host/element_origins.h"
#include "host/mesh_object.h"
#include "host/formats/obj_mesh.h"

namespace ewcli {

struct InheritedCorners {
  // The polygons from this ID on are the run's new ones (0: none known).
  LWPolID firstNew = 0;
  // Per new polygon (its ID - firstNew): the input face it comes from, or -1.
  std::vector<int32_t> sourceFace;
  // Per new polygon, and one past the last: where its corners start in the
  // corner arrays. All three are empty when the input has neither texture
  // coordinates nor normals.
  std::vector<uint32_t> firstCorner;
  std::vector<int> cornerTexcoords;  // -1 where a corner has none
  std::vector<int> cornerNormals;

  // The input face a polygon comes from, or -1 (an input face, or a new
  // polygon nothing was told of).
  int32_t sourceOf(LWPolID id) const {
    if (firstNew == 0 || id < firstNew || id - firstNew >= sourceFace.size()) return -1;
    return sourceFace[id - firstNew];
  }
  // A new polygon's corner indices; empty when it has none.
  ewhost::formats::ObjIndexSpan texcoordsOf(LWPolID id) const { return span(cornerTexcoords, id); }
  ewhost::formats::ObjIndexSpan normalsOf(LWPolID id) const { return span(cornerNormals, id); }

 private:
  ewhost::formats::ObjIndexSpan span(const std::vector<int> &corners, LWPolID id) const {
    if (corners.empty() || sourceOf(id) < 0) return ewhost::formats::ObjIndexSpan{};
    const uint32_t first = firstCorner[id - firstNew];
    return ewhost::formats::ObjIndexSpan{corners.data() + first,
                                         static_cast<int>(firstCorner[id - firstNew + 1] - first)};
  }
};

// Whether the input holds anything a new polygon can take over: texture
// coordinates, normals, groups or more than one object.
bool inputHasInheritedData(const ewhost::formats::ObjMesh &input);

// Whether the input's faces carry texture coordinates or normals, which
// need the faces' corner positions kept through the run.
bool inputHasCornerData(const ewhost::formats::ObjMesh &input);

// Goes once through the live polygons after the input's faces (the run's new
// ones) that the origins give an input face as source. Each takes the
// source's groups and object. Where every corner of the source has texture
// coordinates, each corner of the new polygon gets the source's interpolated
// at the corner's place (the place the origins give its point, else the
// point's position) with mean value coordinates; where every corner of the
// source has a normal, a face gets the source's normals interpolated the
// same way, made unit, and a side polygon its own geometric normal at every
// corner. The new values are appended to the input's lists; a point's values
// in one source are made once. The input must still hold its positions and
// corner vertices (see keepWhatTheObjectLacks); without them the new
// polygons take the names alone.
InheritedCorners inheritFromSources(const ewhost::MeshObject &object,
                                    const ewhost::ElementOrigins &origins,
                                    ewhost::formats::ObjMesh *input);

}  // namespace ewcli
