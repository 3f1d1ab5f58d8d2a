// Moving a mesh between the OBJ model and the host's object.
#pragma once

#include <string>
#include <vector>

#include "mesh_object.h"
#include "obj_mesh.h"

// Fills an object that has no points or polygons with the mesh: its surfaces
// in table order, then the vertices as points and the faces as polygons, both
// in file order on the primary layer, selected where the flags (one per
// vertex, one per face) say so. Returns false with *error when the object
// refuses a face.
bool loadIntoObject(const ObjMesh &mesh, const std::vector<char> &pointsSelected,
                    const std::vector<char> &polygonsSelected, ewhost::MeshObject *object,
                    std::string *error);

// The object as an OBJ mesh: its name, every live point in creation order,
// every live polygon in creation order (surface table in order of first use).
// *selectedFaces gets the 0-based face numbers of the selected polygons.
ObjMesh meshFromObject(const ewhost::MeshObject &object, std::vector<size_t> *selectedFaces);
