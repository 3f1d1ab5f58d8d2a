// Reading OBJ files into the plain ObjMesh model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/formats/obj_mesh.h"

namespace ewhost::formats {

// The largest OBJ file that is read; a larger one is refused before any of
// it is read.
constexpr uint64_t kMaxObjFileBytes = uint64_t{4} << 30;
constexpr const char *kMaxObjFileText = "4 GiB";

// Reads the OBJ file at path into *mesh, replacing what it held. Faces keep
// their polygons (nothing is triangulated), shared vertices stay shared,
// negative indices are resolved, and `mtllib` lines, `vt` and `vn` lines and
// each corner's indices into them, and `usemtl`, `g` and `o` names are kept;
// faces before any `usemtl` get kDefaultSurfaceName. Numbers are read
// correctly rounded, so a file written by writeObjFile reads back bit for
// bit. Returns true on success. On failure returns false, leaves *mesh empty
// and puts a one-line text ("PATH:LINE: what is wrong" where a line is known)
// in *error. Only a regular file of at most kMaxObjFileBytes is read: a
// device, a FIFO, a folder or a larger file is refused at once. Lines that
// are skipped (`l` lines, `p` points, any other kind) and values that are
// dropped are described in *notes when notes is not null.
bool readObjFile(const std::string &path, ObjMesh *mesh, std::string *error,
                 std::vector<std::string> *notes = nullptr);

// The same for OBJ text held in memory; sourceName stands for the file in
// error texts.
bool readObjText(const std::string &text, const std::string &sourceName, ObjMesh *mesh,
                 std::string *error, std::vector<std::string> *notes = nullptr);

// readObjText split into that many parts, which as many threads as can run
// take in turn (a large text is split anyway); the result is the same for
// every split.
bool readObjTextInParts(const std::string &text, const std::string &sourceName, ObjMesh *mesh,
                        std::string *error, std::vector<std::string> *notes, size_t parts);

}  // namespace ewhost::formats
