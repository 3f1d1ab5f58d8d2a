// A stand-in command module for figures of the whole program: its
// "Edgewright" command makes the host calls of a solo bevel of every selected
// quad with a two-point profile (four inset, raised points, four side quads
// and the source quad removed in a first edit; the face quads on the raised
// points, found again by a point scan, in a second), doing no geometry work of
// its own beyond that. Load it with `edgewright --module`; not a test.
#include <cstddef>
#include <vector>

#include "modeler_host.h"

namespace {

constexpr double kInset = 0.1;
constexpr double kRaise = 0.1;

struct Quad {
  LWPolID id;
  LWPntID points[4];
};

EDError collectQuad(void *data, const EDPolygonInfo *info) {
  if ((info->flags & EDDF_SELECT) && info->numPnts == 4) {
    Quad quad{info->pol, {}};
    for (int k = 0; k < 4; ++k) quad.points[k] = info->points[k];
    static_cast<std::vector<Quad> *>(data)->push_back(quad);
  }
  return EDERR_NONE;
}

// The raised points are the ones at the raised height, four per quad in order.
EDError collectRaised(void *data, const EDPointInfo *info) {
  if (info->position[2] == kRaise) static_cast<std::vector<LWPntID> *>(data)->push_back(info->pnt);
  return EDERR_NONE;
}

int activate(int, GlobalFunc, void *local, void *) {
  const LWModCommand *command = static_cast<LWModCommand *>(local);
  MeshEditOp *edit = command->editBegin(0, 0, OPSEL_DIRECT);
  if (edit == nullptr) return 1;
  std::vector<Quad> quads;
  quads.reserve(
      static_cast<std::size_t>(edit->polyCount(edit->state, OPLYR_PRIMARY, EDCOUNT_SELECT)));
  edit->polyScan(edit->state, &collectQuad, &quads, OPLYR_PRIMARY);
  for (const Quad &quad : quads) {
    double normal[3];
    edit->polyNormal(edit->state, quad.id, normal);
    double corners[4][3];
    double centre[3] = {0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      const EDPointInfo *info = edit->pointInfo(edit->state, quad.points[k]);
      for (int c = 0; c < 3; ++c) {
        corners[k][c] = info->position[c];
        centre[c] += info->position[c] / 4;
      }
    }
    LWPntID raised[4];
    for (int k = 0; k < 4; ++k) {
      double position[3];
      for (int c = 0; c < 3; ++c)
        position[c] = corners[k][c] + 2 * kInset * (centre[c] - corners[k][c]) + kRaise * normal[c];
      raised[k] = edit->addPoint(edit->state, position);
    }
    for (int k = 0; k < 4; ++k) {
      const LWPntID side[4] = {quad.points[k], quad.points[(k + 1) % 4], raised[(k + 1) % 4],
                               raised[k]};
      edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Bevel", 4, side);
    }
    edit->remPoly(edit->state, quad.id);
  }
  edit->done(edit->state, EDERR_NONE, EDSELM_CLEARCURRENT);

  edit = command->editBegin(0, 0, OPSEL_USER);
  if (edit == nullptr) return 1;
  std::vector<LWPntID> points;
  points.reserve(4 * quads.size());
  edit->pointScan(edit->state, &collectRaised, &points, OPLYR_PRIMARY);
  for (std::size_t i = 0; i + 4 <= points.size(); i += 4)
    edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Default", 4, &points[i]);
  edit->done(edit->state, EDERR_NONE, EDSELM_SELECTNEW);
  return 0;
}

int startup() { return 1; }
void shutdown() {}

const ServerTagInfo kNoTags[] = {{nullptr, 0}};
const ServerRecord kServers[] = {
    {LWMODCOMMAND_CLASS, "Edgewright", &activate, kNoTags},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) ModuleDescriptor _mod_descrip = {
    MOD_SYSSYNC, MOD_SYSVER, MOD_MACHINE, &startup, &shutdown, kServers,
};
}
