// Moving a mesh between the OBJ model and the host's object.
#pragma once

#include <string>
#include <vector>

#include "mesh_object.h"
#include "obj_mesh.h"

// Fills an object that has never held a point or polygon with the mesh: its
// surfaces in table order, then the vertices as points and the faces as
// polygons, both in file order on the primary layer, selected where the flags
// (one per vertex, one per face) say so. Face i becomes polygon i + 1.
// Returns false with *error when the mesh holds no faces (there is nothing a
// command could work on) or the object refuses a face.
bool loadIntoObject(const ObjMesh &mesh, const std::vector<char> &pointsSelected,
                    const std::vector<char> &polygonsSelected, ewhost::MeshObject *object,
                    std::string *error);

// Frees what loadIntoObject put into the object (the positions and the
// faces' vertices) and keeps what the object cannot hold (material
// libraries, texture coordinates, normals, groups and objects) for writing.
void keepWhatTheObjectLacks(ObjMesh *input);

// The object as an OBJ mesh: its name, every live point in creation order,
// every live polygon in creation order (surface table in order of first use).
// *selectedFaces gets the 0-based face numbers of the selected polygons.
ObjMesh meshFromObject(const ewhost::MeshObject &object, std::vector<size_t> *selectedFaces);

// The same for an object loaded from *input (after keepWhatTheObjectLacks):
// the result keeps the input's material libraries, texture coordinates and
// normals (moved out of *input), and the polygons that are still faces of
// the input keep their texture coordinates, normals, groups and object. The
// input's leading object is the host's object, so its faces and the new
// polygons are written under the object's name. Appends a note to *notes
// when the new polygons lack what the input's faces had.
ObjMesh meshFromObject(const ewhost::MeshObject &object, ObjMesh *input,
                       std::vector<size_t> *selectedFaces, std::vector<std::string> *notes);
