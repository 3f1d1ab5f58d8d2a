// Moving a mesh between the OBJ model and the host's object; both directions
// are one pass over the elements.
#include "cli/mesh_transfer.h"

#include <algorithm>
#include <cassert>

namespace ewcli {

using ewhost::formats::ObjFace;
using ewhost::formats::ObjFaceNames;
using ewhost::formats::ObjFaceView;
using ewhost::formats::ObjIndexSpan;
using ewhost::formats::ObjMesh;
using ewhost::formats::ObjPosition;
using ewhost::formats::ObjTexcoord;

// Moves a mesh into the host's object and reads it back out. Loading fills an empty object so that
// vertex i becomes point i + 1 and face i becomes polygon i + 1. The way back relies on that
// numbering: a polygon ID up to the input's face count is an input face, a higher one is new.
// ObjectSource joins the object with the input's names and corner data and with what new polygons
// inherited, and meshFromObject walks it to build a separate mesh.
std::string hostObjectName(const CommandLine &commandLine, const ObjMesh &input) {
  if (commandLine.objectNaming == CommandLine::ObjectNaming::kFromFileName &&
      !input.objectName.empty())
    return input.objectName;
  return objectNameFor(commandLine);
}

// Only faces count: a file with vertices but no polygon is refused too.
bool meshIsUsable(const ObjMesh &mesh, std::string *error) {
  if (!mesh.faces.empty()) return true;
  *error = "the file holds no polygons, so there is nothing to work on";
  return false;
}

// Needs an empty object and one selection entry per vertex and per face. When a face is refused,
// the surfaces and points are already in the object and the input may have lost its positions, so
// the load cannot simply be repeated with the same two.
bool loadIntoObject(ObjMesh *input, const std::vector<char> &pointsSelected,
                    const std::vector<char> &polygonsSelected, ewhost::MeshObject *object,
                    std::string *error) {
  const ObjMesh &mesh = *input;
  assert(object->lastPointId() == 0 && object->lastPolygonId() == 0);
  assert(pointsSelected.size() == mesh.positions.size());
  assert(polygonsSelected.size() == mesh.faces.size());
  if (!meshIsUsable(mesh, error)) return false;

  // Translates the input's surface numbers into the indices the host gives the same names.
  std::vector<int> surfaceIndices;
  surfaceIndices.reserve(mesh.surfaceNames.size());
  for (const std::string &name : mesh.surfaceNames)
    surfaceIndices.push_back(object->addSurface(name));

  // The positions move into the object as they are, unless the faces'
  // texture coordinates or normals need them for the new polygons; room is
  // made for the rest.
  const int layer = object->primaryLayer();
  // Taken before the move below: mesh is the same object as *input, so its positions may be gone
  // afterwards.
  const size_t pointCount = mesh.positions.size();
  const LWPntID firstPoint =
      inputHasCornerData(mesh)
          ? object->addPoints(mesh.positions.data(), mesh.positions.size(), layer)
          : object->addPoints(std::move(input->positions), layer);
  // All later steps take vertex i for point i + 1, which holds only if the IDs start at 1. The
  // cast to void keeps builds without asserts from warning of an unused variable.
  assert(pointCount == 0 || firstPoint == 1);
  (void)firstPoint;
  object->reserveMore(0, mesh.faces.size(), mesh.cornerVertices.size());
  for (size_t i = 0; i < pointCount; ++i)
    if (pointsSelected[i]) object->setPointSelected(static_cast<LWPntID>(i + 1), true);

  // Point i + 1 is vertex i.
  const size_t added =
      object->addPolygons(mesh.faces.size(), 1, LWPOLTYPE_FACE, layer, [&](size_t i) {
        const ObjFace &face = mesh.faces[i];
        // The corners are handed over as the input's zero-based vertex numbers, straight from its
        // array.
        return ewhost::MeshObject::BatchPolygon{mesh.cornerVertices.data() + face.firstCorner,
                                                face.cornerCount,
                                                surfaceIndices[static_cast<size_t>(face.surface)]};
      });
  // The count is read as the faces taken before the refusal: 4 added out of 10 reports face 5.
  if (added < mesh.faces.size()) {
    *error = "the host refused face " + std::to_string(added + 1);
    return false;
  }
  for (size_t i = 0; i < mesh.faces.size(); ++i)
    if (polygonsSelected[i]) object->setPolygonSelected(static_cast<LWPolID>(i + 1), true);
  return true;
}

// Call this after loadIntoObject, which still reads both arrays. Swapping with an empty vector
// gives the memory back, which clear() need not do. The faces themselves stay, because their
// number marks where new polygons begin.
void keepWhatTheObjectLacks(ObjMesh *input) {
  if (inputHasCornerData(*input)) return;  // the source faces' corners are wanted
  std::vector<ObjPosition>().swap(input->positions);
  std::vector<int>().swap(input->cornerVertices);
}

namespace {

// These stand in for null arguments, so the methods need no null checks. Without an input there
// are no input faces, and every polygon counts as new.
const ObjMesh kNoInput;
const InheritedCorners kNothingInherited;

}  // namespace

// Lists the live points and polygons, puts new polygons behind their source faces where groups or
// objects matter, and notes what new polygons have to go without.
ObjectSource::ObjectSource(const ewhost::MeshObject &object, const ObjMesh *input,
                           const InheritedCorners *inherited)
    : object_(object),
      input_(input != nullptr ? *input : kNoInput),
      inherited_(inherited != nullptr ? *inherited : kNothingInherited) {
  if (object.name().has_value()) objectName_ = *object.name();
  // The input's leading object, and faces before any `o`, are the host's object.
  for (size_t i = 0; i < input_.objectNames.size(); ++i)
    if (input_.objectNames[i] == input_.objectName) leadingObject_ = static_cast<int>(i);

  // An object that lost no point has its points in one run, found without a scan.
  points_.reserve(object.pointCount());
  // IDs start at 1, so a count equal to the last ID means no gaps. With 8 points and point 3
  // deleted, 7 differs from 8 and the points are scanned.
  if (object.pointCount() == object.lastPointId()) {
    points_.appendRun(1, object.pointCount());
  } else {
    object.forEachPoint([&](const ewhost::MeshPoint &point) { points_.push_back(point.id); });
  }
  points_.finish(object.lastPointId());

  // Polygons after the input's faces are new.
  size_t newPolygons = 0;
  const size_t inputFaces = input_.faces.size();
  polygons_.reserve(object.polygonCount());
  object.forEachPolygonRun([&](LWPolID first, size_t count) {
    polygons_.appendRun(first, count);
    const size_t last = first + count - 1;
    // Counts only the part of the run past the input's faces. With 6 input faces, a run of 4 from
    // polygon 5 ends at 8 and adds 8 - max(4, 6) = 2, polygons 7 and 8.
    if (last > inputFaces) newPolygons += last - std::max<size_t>(first - 1, inputFaces);
  });
  polygons_.finish(object.lastPolygonId());
  const bool withTexcoords = !input_.cornerTexcoords.empty();
  const bool withNormals = !input_.cornerNormals.empty();
  const bool withGroups = input_.groupSets.size() > 1;
  // The leading object is left out of the count because the host object's name already covers it:
  // "box" alone loses nothing, "box" and "lid" do.
  const bool withObjects = input_.objectNames.size() > (leadingObject_ >= 0 ? 1u : 0u);
  // A new polygon that knows its source face takes what that face has.
  size_t lackingPolygons = newPolygons;
  if (inherited_.firstNew != 0 && newPolygons > 0) {
    // inheritFromSources gives a source only to polygons alive when it ran, so the object must not
    // have lost polygons since, or this would subtract too many.
    for (size_t k = 0; k < inherited_.sourceFace.size(); ++k)
      if (inherited_.sourceFace[k] >= 0) --lackingPolygons;
    // Without groups or further objects order_ stays empty.
    if (withGroups || withObjects) placeNewPolygonsAtTheirSources();
  }
  if (lackingPolygons > 0 && (withTexcoords || withNormals || withGroups || withObjects)) {
    std::string lacking;
    const auto add = [&](bool lacks, const char *what) {
      if (lacks) lacking += std::string(lacking.empty() ? "" : ", ") + what;
    };
    add(withTexcoords, "texture coordinates");
    add(withNormals, "normals");
    add(withGroups, "group");
    add(withObjects, "object");
    // For 3 such polygons and an input with normals and groups this reads "the 3 new polygon(s)
    // carry no normals, group of the input".
    notes_.push_back("the " + std::to_string(lackingPolygons) + " new polygon(s) carry no " +
                     lacking + " of the input");
  }
}

// A counting sort by source face: count, turn the counts into starts, then fill, all in time
// linear in polygons and faces.
void ObjectSource::placeNewPolygonsAtTheirSources() {
  // Each input face is followed by the new polygons that come from it, in
  // the order they were made; the others stay at the end.
  const size_t inputFaces = input_.faces.size();
  std::vector<uint32_t> start(inputFaces + 2, 0);
  std::vector<LWPolID> placed;
  for (size_t i = 0; i < polygons_.size(); ++i) {
    const int32_t source = inherited_.sourceOf(polygons_[i]);
    if (source >= 0) ++start[static_cast<size_t>(source) + 1];
  }
  // The counts were stored one place up, so the running sum leaves face f's share at start[f] to
  // start[f + 1]. With 3 faces and sources 0, 2, 0, {0, 2, 0, 1, 0} becomes {0, 2, 2, 3, 0}.
  for (size_t f = 0; f < inputFaces; ++f) start[f + 1] += start[f];
  placed.resize(start[inputFaces]);
  // A copy to advance while filling; start itself is still needed for the merge below.
  std::vector<uint32_t> next(start.begin(), start.end() - 1);
  for (size_t i = 0; i < polygons_.size(); ++i) {
    const LWPolID id = polygons_[i];
    const int32_t source = inherited_.sourceOf(id);
    if (source >= 0) placed[next[static_cast<size_t>(source)]++] = id;
  }
  order_.reserve(polygons_.size());
  size_t i = 0;
  for (size_t f = 0; f < inputFaces; ++f) {
    // Relies on polygons_ rising by ID. If input face 2 was deleted, the next entry is not 2 and
    // is left waiting, but the new polygons made from face 2 still take its place.
    if (i < polygons_.size() && polygons_[i] == f + 1) order_.push_back(polygons_[i++]);
    order_.insert(order_.end(), placed.begin() + start[f], placed.begin() + start[f + 1]);
  }
  // Only new polygons are left here. Those with a source were placed above, so skipping them keeps
  // each from appearing twice.
  for (; i < polygons_.size(); ++i)
    if (inherited_.sourceOf(polygons_[i]) < 0) order_.push_back(polygons_[i]);
}

// Worked out at the first call and kept, so later changes of the selection do not show. The
// entries are places in the output order, not polygon IDs.
const std::vector<size_t> &ObjectSource::selectedFaces() const {
  if (!selectedFaces_) {
    selectedFaces_.emplace();
    if (object_.selectedPolygonCount() > 0)
      for (size_t i = 0; i < faceCount(); ++i)
        if (object_.polygonSelected(polygonAt(i))) selectedFaces_->push_back(i);
  }
  return *selectedFaces_;
}

const std::vector<std::string> &ObjectSource::materialLibraries() const {
  return input_.materialLibraries;
}

// Vertex i is the i-th live point, which is not point i + 1 once an earlier point was deleted.
const ObjPosition &ObjectSource::vertex(size_t i) const {
  return object_.pointPosition(points_[i]);
}

const std::vector<ObjTexcoord> &ObjectSource::texcoords() const { return input_.texcoords; }

const std::vector<ObjPosition> &ObjectSource::normals() const { return input_.normals; }

ObjFaceNames ObjectSource::faceNames(size_t i) const { return namesOf(polygonAt(i)); }

// The names are pointers into the object, the input and this source, and are valid only as long as
// those are. A polygon without a source face gets no groups.
ObjFaceNames ObjectSource::namesOf(LWPolID id) const {
  ObjFaceNames names;
  names.surface = &object_.surfaceName(object_.polygonSurface(id));
  names.object = objectName_.empty() ? nullptr : &objectName_;
  // Polygon i + 1 that is still live is face i of the input, untouched; a
  // new polygon goes with the face it comes from.
  const int32_t source =
      id <= input_.faces.size() ? static_cast<int32_t>(id - 1) : inherited_.sourceOf(id);
  if (source >= 0) {
    const ObjFace &face = input_.faces[static_cast<size_t>(source)];
    names.groups = &input_.groupSets[static_cast<size_t>(face.groupSet)];
    // A face of the leading object, or of none, goes out under the host object's name, which can
    // differ from the one in the input.
    if (face.object >= 0 && face.object != leadingObject_)
      names.object = &input_.objectNames[static_cast<size_t>(face.object)];
  }
  return names;
}

// The view's vertices lie in *scratch, so the next call with the same scratch overwrites them.
ObjFaceView ObjectSource::face(size_t i, std::vector<int> *scratch) const {
  const LWPolID id = polygonAt(i);
  const ewhost::PointIdSpan points = object_.polygonPoints(id);
  scratch->resize(static_cast<size_t>(points.size));
  int *vertices = scratch->data();
  for (int k = 0; k < points.size; ++k) {
    // Turns point IDs into gapless vertex numbers: with points 1, 2 and 4 alive, point 4 is vertex
    // 2.
    vertices[k] = points_.placeOf(points.data[k]);
    assert(vertices[k] >= 0 && "a live polygon uses live points");
  }
  ObjFaceView view;
  view.vertices = ObjIndexSpan{vertices, points.size};
  view.names = namesOf(id);
  if (id <= input_.faces.size()) {
    const ObjFace &face = input_.faces[id - 1];
    // The input's corner indices fit only while a live input face keeps its corners as loaded;
    // this checks their number, not their order.
    assert(face.cornerCount == points.size);
    view.texcoords = input_.texcoordsOf(face);
    view.normals = input_.normalsOf(face);
  } else {
    // Empty if the polygon has no source or nothing was inherited at corners; otherwise one index
    // per corner, -1 where a corner has none.
    view.texcoords = inherited_.texcoordsOf(id);
    view.normals = inherited_.normalsOf(id);
    assert(view.texcoords.size == 0 || view.texcoords.size == points.size);
  }
  return view;
}

namespace {

// Gives every name the index of its first use in a table.
template <class Name>
int indexIn(const Name &name, std::vector<Name> *table) {
  // A linear search, so the cost per face grows with the number of different names.
  for (size_t i = 0; i < table->size(); ++i)
    if ((*table)[i] == name) return static_cast<int>(i);
  table->push_back(name);
  return static_cast<int>(table->size() - 1);
}

}  // namespace

// selectedFaces must not be null; input, notes and inherited may be.
ObjMesh meshFromObject(const ewhost::MeshObject &object, std::vector<size_t> *selectedFaces,
                       const ObjMesh *input, std::vector<std::string> *notes,
                       const InheritedCorners *inherited) {
  const ObjectSource source(object, input, inherited);
  ObjMesh mesh;
  mesh.materialLibraries = source.materialLibraries();
  mesh.objectName = source.objectName();
  mesh.positions.reserve(source.vertexCount());
  for (size_t i = 0; i < source.vertexCount(); ++i) mesh.positions.push_back(source.vertex(i));
  // Copied whole, because the corner indices of the faces refer to places in these lists,
  // including the values appended for new polygons.
  mesh.texcoords = source.texcoords();
  mesh.normals = source.normals();
  std::vector<int> scratch;
  for (size_t i = 0; i < source.faceCount(); ++i) {
    const ObjFaceView view = source.face(i, &scratch);
    ObjFace &face = mesh.addFace(view.vertices.data, view.vertices.size,
                                 view.texcoords.size > 0 ? view.texcoords.data : nullptr,
                                 view.normals.size > 0 ? view.normals.data : nullptr);
    const ObjFaceNames &names = view.names;
    // The name tables are built afresh from the faces written, so a name that no live polygon uses
    // drops out and the indices can differ from the input's.
    face.surface = indexIn(*names.surface, &mesh.surfaceNames);
    if (names.groups != nullptr && !names.groups->empty())
      face.groupSet = indexIn(*names.groups, &mesh.groupSets);
    if (names.object != nullptr) face.object = indexIn(*names.object, &mesh.objectNames);
  }
  *selectedFaces = source.selectedFaces();
  if (notes != nullptr) *notes = source.notes();
  return mesh;
}

}  // namespace ewcli
