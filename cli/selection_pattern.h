// The selection patterns of --select-polygons and --select-points: parsing them,
// and resolving them against a mesh.
#pragma once

#include <string>
#include <vector>

#include "host/formats/obj_mesh.h"

namespace ewcli {

// A 1-based, inclusive range of face or vertex numbers.
struct NumberRange {
  long long first = 0;
  long long last = 0;
};

struct SelectionPattern {
  enum class Kind {
    kAll,
    kNone,
    kPolygonPoints,  // points only: the points of the selected polygons
    kSurface,        // polygons only: on the surface `name`
    kGroup,          // polygons only: in the `g` group `name`
    kObject,         // polygons only: under the `o` name `name`
    kNumbers,        // the numbers in `ranges`
  };
  Kind kind = Kind::kNone;
  std::string name;
  std::vector<NumberRange> ranges;
};

// Parse a polygon pattern (all, none, surface:NAME, group:NAME, object:NAME or
// numbers such as 1,4,7-9) or a point pattern (none, all, polygons or numbers).
// Numbers are 1-based; spaces around them are allowed, an empty item, a 0, a
// sign or a range that runs backwards is not. Return true with *pattern filled,
// or false with a one-line *error.
bool parsePolygonPattern(const std::string &text, SelectionPattern *pattern, std::string *error);
bool parsePointPattern(const std::string &text, SelectionPattern *pattern, std::string *error);

// Resolve a polygon pattern against the mesh: one flag per face. A number beyond
// the faces, or a surface, group or object name that no face has, is an
// error (false with *error).
bool selectPolygons(const SelectionPattern &pattern, const ewhost::formats::ObjMesh &mesh,
                    std::vector<char> *selected, std::string *error);

// Resolve a point pattern: one flag per vertex; polygonsSelected are the face
// flags that "polygons" takes the points of. A number beyond the vertices is
// an error.
bool selectPoints(const SelectionPattern &pattern, const ewhost::formats::ObjMesh &mesh,
                  const std::vector<char> &polygonsSelected, std::vector<char> *selected,
                  std::string *error);

}  // namespace ewcli
