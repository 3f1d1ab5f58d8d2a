// A mesh as arrays ready to draw, and the bounds and focus a camera frames.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/id_runs.h"
#include "host/mesh_object.h"
#include "host/paged_array.h"
#include "host/render/polygon_roles.h"

namespace ewhost::render {

// An axis-aligned box; empty until a point is added.
struct Box {
  Position min{1.0, 1.0, 1.0};
  Position max{-1.0, -1.0, -1.0};

  bool empty() const { return min[0] > max[0]; }
  void add(const Position &p);
  void add(const Box &other);
  Position centre() const;
};

// The polygons a picture is about: their box and the sum of their normals,
// each as long as the polygon's area.
struct Focus {
  Box box;
  Position normalSum{0.0, 0.0, 0.0};
  double area = 0.0;
  size_t polygons = 0;

  void add(const Focus &other);
};

// The selected polygons of the object.
Focus selectedPolygonsFocus(const MeshObject &object);
// The polygons of the list that are live (a run's added polygons).
Focus listedPolygonsFocus(const MeshObject &object, const IdRuns &polygons);

// One corner of a drawn polygon: its position relative to the scene's
// origin, the polygon's colour and its unit normal scaled to the short range.
struct SceneVertex {
  float position[3];
  uint8_t colour[4];
  int16_t normal[3];
  int16_t unused;
};
static_assert(sizeof(SceneVertex) == 24, "a drawn corner takes 24 bytes");

// A fixed array of plain elements straight from the system, on huge pages
// where it has them, so that a large scene's memory is mapped in quickly.
// Its elements are not initialised.
template <class T>
class PlainArray {
 public:
  void allocate(size_t count) {
    data_ = count > 0 ? allocatePage<T>(count) : std::unique_ptr<T[], PageFree>();
    size_ = count;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T *data() { return data_.get(); }
  const T *data() const { return data_.get(); }
  T &operator[](size_t i) { return data_[i]; }
  const T &operator[](size_t i) const { return data_[i]; }

 private:
  std::unique_ptr<T[], PageFree> data_;
  size_t size_ = 0;
};

// The polygons of three points or more, each with corners of its own so
// that it is lit flat.
struct Scene {
  Position origin{0.0, 0.0, 0.0};      // subtracted from every position
  Box bounds;                          // every drawn corner, in the object's coordinates
  PlainArray<SceneVertex> vertices;    // polygon after polygon
  PlainArray<uint32_t> polygonStarts;  // each polygon's first vertex, and the end
  PlainArray<uint32_t> triangles;      // a fan over each polygon, three indices each
  double meanPolygonSize = 0.0;        // the mean of the polygons' square root of area
};

// The colours of the polygon roles (RGB).
const uint8_t *roleColour(PolygonRole role);

using RoleOf = std::function<PolygonRole(LWPolID)>;

// The live polygons of the object of three points or more, in creation
// order, coloured by role. The work is split over threads, so roleOf is
// called from several at once. False with *error when the mesh has more
// corners than the arrays can index.
bool buildScene(const MeshObject &object, const RoleOf &roleOf, Scene *scene, std::string *error);

}  // namespace ewhost::render
