// The command run from its entry to the final close, in process and through
// the real module.
#include "shell/command_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/outline.h"
#include "analysis/point_id_list.h"
#include "analysis/polygon_records.h"
#include "analysis/position_list.h"
#include "analysis/record_pool.h"
#include "host/host.h"
#include "settings/bevel_settings.h"
#include "settings/preset_library.h"
#include "shell/module_lifecycle.h"
#include "support/plugin_test_fixture.h"

using namespace edgewright;

namespace {

using ewhost::Host;

// A unit quad in the primary layer, selected or not.
void addQuad(Host &host, bool selected) {
  auto &object = host.object();
  // The corners run counter-clockwise seen from +z, around the square from (0, 0) to (1, 1).
  const LWPntID a = object.addPoint({0, 0, 0}), b = object.addPoint({1, 0, 0}),
                c = object.addPoint({1, 1, 0}), d = object.addPoint({0, 1, 0});
  const LWPolID quad = object.addPolygon({a, b, c, d}, "Default");
  object.setPolygonSelected(quad, selected);
}

// The journal is checked, not the number of edits: an edit that was opened and closed without
// adding or removing anything still passes.
void expectUnchanged(const Host &host) {
  EXPECT_TRUE(host.journal().addedPoints.empty());
  EXPECT_TRUE(host.journal().addedPolygons.empty());
  EXPECT_TRUE(host.journal().removedPoints.empty());
  EXPECT_TRUE(host.journal().removedPolygons.empty());
}

using CommandRunTest = PluginTest;

// The real command, from the loaded module or from the core library linked
// into this program, with no argument text (the panel) or with one.
class EmptySelectionTest : public PluginTest,
                           public testing::WithParamInterface<std::tuple<bool, const char *>> {
 protected:
  int run(Host &host) {
    const std::string argument = std::get<1>(GetParam());
    if (!std::get<0>(GetParam())) return host.runCommand(&activate, argument);
    std::string error;
    std::unique_ptr<ewhost::LoadedModule> module =
        ewhost::LoadedModule::load(EW_MODULE_DIR "/" EW_MODULE_NAME, &error);
    EXPECT_NE(module, nullptr) << error;
    return module != nullptr ? host.runCommand(*module, argument) : -1;
  }
};

// Layer 1 holds an unselected quad, layer 2 a selected one: the primary
// layer has no selection, so the command refuses and changes nothing.
TEST_P(EmptySelectionTest, WarnsClosesItsEditAndChangesNothing) {
  Host host;
  ewhost::MeshObject &object = host.object();
  for (int layer : {1, 2}) {
    std::vector<LWPntID> ids;
    for (const ewhost::Position &p : {ewhost::Position{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
      ids.push_back(object.addPoint(p, layer));
    const LWPolID quad = object.addPolygon(ids, "Default", LWPOLTYPE_FACE, layer);
    object.setPolygonSelected(quad, layer == 2);
  }
  EXPECT_EQ(run(host), 0);
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.messages()[0].kind, ewhost::HostMessage::Kind::kError);
  EXPECT_EQ(host.messages()[0].line1, "Edgewright Warning");
  EXPECT_EQ(host.messages()[0].line2, "Please, select at least one polygon in the primary layer.");
  EXPECT_EQ(host.serviceUse(LWMESSAGEFUNCS_GLOBAL).acquired, 1);
  EXPECT_EQ(host.serviceUse(LWMESSAGEFUNCS_GLOBAL).released, 1);
  ASSERT_EQ(host.journal().edits.size(), 1u);
  EXPECT_EQ(host.journal().edits[0].end, ewhost::EditRecord::End::kApplied);
  EXPECT_EQ(host.journal().edits[0].doneSelm, 0);
  EXPECT_EQ(host.journal().edits[0].selMode, OPSEL_DIRECT);
  expectUnchanged(host);
  EXPECT_EQ(host.diagnosticCount(), 0u);
  EXPECT_EQ(object.pointCount(), 8u);
  EXPECT_EQ(object.polygonCount(), 2u);
  EXPECT_EQ(object.selectedPolygonCount(2), 1u);
}

INSTANTIATE_TEST_SUITE_P(ModuleAndInProcessWithAndWithoutArgument, EmptySelectionTest,
                         testing::Combine(testing::Bool(), testing::Values("", "any text")),
                         [](const testing::TestParamInfo<EmptySelectionTest::ParamType> &row) {
                           return std::string(std::get<0>(row.param) ? "Module" : "InProcess") +
                                  (*std::get<1>(row.param) != '\0' ? "WithArgument"
                                                                   : "WithoutArgument");
                         });

// With its first edit refused, the command returns 0 without a message, and it has not asked for
// the surface service either.
TEST_F(CommandRunTest, NoMeshEditEndsTheRunAtOnce) {
  Host host;
  addQuad(host, true);
  host.refuseEditBegin(1);
  EXPECT_EQ(host.runCommand(&activate, ""), 0);
  EXPECT_TRUE(host.messages().empty());
  EXPECT_TRUE(host.journal().edits.empty());
  EXPECT_EQ(host.journal().refusedBegins, 1);
  EXPECT_EQ(host.serviceUse(LWSURFACEFUNCS_GLOBAL).transient, 0);
  expectUnchanged(host);
}

// A cancelled panel builds nothing and closes with the mode of the run
// parameters that the previous confirmed run left.
TEST_F(CommandRunTest, FinalCloseFollowsTheSelectionFlags) {
  struct Case {
    int selectFaces, selectBevels, mode;
  };
  // Faces win over bevels: selectFaces gives 8 whatever selectBevels is. Without faces,
  // selectBevels gives 0, and neither flag gives 1.
  const Case cases[] = {{0, 0, 1}, {1, 0, 8}, {0, 1, 0}, {1, 1, 8}};
  for (const Case &c : cases) {
    Host host;
    addQuad(host, true);
    runParameters.selectFaces = c.selectFaces;
    runParameters.selectBevels = c.selectBevels;
    // Checking the function by itself first tells a wrong mapping from a run that closes with some
    // other mode.
    EXPECT_EQ(finalSelectionMode(runParameters), c.mode);
    host.runCommand(&activate, "");
    ASSERT_EQ(host.journal().edits.size(), 1u);
    EXPECT_EQ(host.journal().edits[0].doneSelm, c.mode)
        << "faces " << c.selectFaces << " bevels " << c.selectBevels;
    expectUnchanged(host);
  }
}

TEST_F(CommandRunTest, EveryRunEndsWithEmptyLists) {
  Host host;
  addQuad(host, true);
  host.object().addSurface("Metal");
  for (int run = 0; run < 2; ++run) {
    host.runCommand(&activate, "");
    // The run's records went with its run object.
    EXPECT_EQ(record_pool_state::status.holders, 0);
    EXPECT_FALSE(host.editOpen());
  }
  // The panel was offered the scene's surfaces of the last run alone.
  ASSERT_EQ(bevelSettings.surfaceNameCount, 2);
  EXPECT_STREQ(bevelSettings.surfaceNames[0], "Default");
  EXPECT_STREQ(bevelSettings.surfaceNames[1], "Metal");
}

// A host whose surface list repeats names and holds more names, and longer
// ones, than the panel's table.
Host *wrappedHost = nullptr;
// A surface ID is the address of an element here, so the vector must not grow or change while a
// run is using it.
std::vector<std::string> fakeSurfaces;

LWSurfaceID fakeFirst() { return fakeSurfaces.empty() ? nullptr : &fakeSurfaces[0]; }
// Steps to the next element of the contiguous storage; null after the last one ends the walk.
LWSurfaceID fakeNext(LWSurfaceID s) {
  auto *name = static_cast<std::string *>(s);
  return name + 1 == fakeSurfaces.data() + fakeSurfaces.size() ? nullptr : name + 1;
}
const char *fakeName(LWSurfaceID s) { return static_cast<std::string *>(s)->c_str(); }
LWSurfaceID fakeCreate(const char *, const char *) { return nullptr; }
// The initialisers go by position: create, first, next, name.
LWSurfaceFuncs fakeSurfaceFuncs = {&fakeCreate, &fakeFirst, &fakeNext, &fakeName};

// Replaces the surface service alone and passes every other request to wrappedHost, which must
// therefore be set before the command starts.
void *fakeGlobal(const char *name, int use) {
  if (std::string(name) == LWSURFACEFUNCS_GLOBAL) return &fakeSurfaceFuncs;
  return wrappedHost->lookUpService(name, use);
}

TEST_F(CommandRunTest, SurfaceTableHoldsEachNameOnceAndNeverOverflows) {
  // Covers a repeat, a name of 254 characters, which still fits, and one of 255, which does not.
  fakeSurfaces = {"Metal", "Glass", "Metal", std::string(254, 'k'), std::string(255, 'x')};
  for (int i = 0; i < 300; ++i) fakeSurfaces.push_back("S" + std::to_string(i));
  Host host;
  addQuad(host, true);
  wrappedHost = &host;
  // The command is called directly so that it gets fakeGlobal; the scope makes this host the
  // current one for the calls that carry no host.
  ewhost::CurrentHostScope scope(host);
  LWModCommand command{nullptr, "", Host::editBeginFunc()};
  activate(1, &fakeGlobal, &command, nullptr);

  // Metal, Glass and the 254-character name take three places, which leaves 252 for S0 to S251;
  // the other 48 names find no room.
  ASSERT_EQ(bevelSettings.surfaceNameCount, 255);
  EXPECT_STREQ(bevelSettings.surfaceNames[0], "Metal");
  EXPECT_STREQ(bevelSettings.surfaceNames[1], "Glass");
  EXPECT_EQ(std::string(bevelSettings.surfaceNames[2]), std::string(254, 'k'));
  // The name too long for a field is left out rather than cut to another name.
  EXPECT_STREQ(bevelSettings.surfaceNames[3], "S0");
  EXPECT_STREQ(bevelSettings.surfaceNames[254], "S251");
  EXPECT_FALSE(host.editOpen());
}

// The argument codes as the run acts on them: which runs check the
// selection, which store the last-used record, which bevel.
TEST_F(CommandRunTest, ArgumentCodesDecideCheckStoreAndBevel) {
  const std::string library = configDir_ + "/library.cfg";
  static BevelSettings wide;
  resetSettings(&wide);
  wide.insets[1] = 0.25;
  wide.selectBevels = 1;
  ASSERT_EQ(appendPreset(library.c_str(), "Wide", &wide), 1);

  struct Case {
    const char *name;
    std::string argument;
    bool selected;
    bool warned;   // the empty selection was refused
    bool stored;   // the last-used record now holds "Wide"
    bool beveled;  // the mesh changed
  };
  const std::string pf = "-pf " + library;
  const Case cases[] = {
      {"code 1 bevels and stores", "p Wide" + pf, true, false, true, true},
      {"code 4 bevels without storing", "p Wide-ns" + pf, true, false, false, true},
      {"code 2 skips the selection check", "lo Wide" + pf, false, false, true, false},
      {"code 3 still refuses an empty selection", "pfs " + library, false, true, false, false},
      {"code 0 with a cancelled panel", "p Missing" + pf, true, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(configDir_ + "/Quillbrook/EWLastUsed.cfg");
    Host host;
    addQuad(host, c.selected);
    host.runCommand(&activate, c.argument);
    const bool warned =
        !host.messages().empty() && host.messages()[0].line1 == "Edgewright Warning";
    EXPECT_EQ(warned, c.warned);
    static BevelSettings lastUsed;
    resetSettings(&lastUsed);
    const bool stored = loadPreset((configDir_ + "/Quillbrook/EWLastUsed.cfg").c_str(),
                                   "<< LAST USED >>", &lastUsed) == 1 &&
                        lastUsed.insets[1] == 0.25;
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(!host.journal().addedPolygons.empty(), c.beveled);
    EXPECT_FALSE(host.editOpen());
  }
}

// A run gives back the pool's memory as it ends, all at once when the pool
// had no holder as it began; lists made before the run keep their memory,
// their values and their shares through it.
TEST_F(CommandRunTest, ListsMadeBeforeARunKeepTheirMemoryThroughIt) {
  const std::string library = configDir_ + "/library.cfg";
  static BevelSettings plain;
  resetSettings(&plain);
  ASSERT_EQ(appendPreset(library.c_str(), "Plain", &plain), 1);
  for (bool madeBefore : {false, true}) {
    SCOPED_TRACE(madeBefore ? "lists made before the run" : "no list before the run");
    PositionList steps;
    PointIdList ids;
    if (madeBefore) {
      for (int k = 0; k < 3; ++k) steps.append(Vector3(k, 2 * k, 3 * k));
      for (LWPntID id = 1; id <= 9; ++id) ids.push_back(id);
    }
    Host host;
    addQuad(host, true);
    host.runCommand(&activate, "p Plain-ns-pf " + library);
    EXPECT_FALSE(host.journal().addedPolygons.empty());
    EXPECT_EQ(record_pool_state::status.holders, madeBefore ? 2 : 0);
    if (!madeBefore) continue;
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(samePosition(steps.at(k), Vector3(k, 2 * k, 3 * k)));
    ASSERT_EQ(ids.size(), 9u);
    EXPECT_EQ(ids[8], 9u);
  }
  EXPECT_EQ(record_pool_state::status.holders, 0);
}

TEST(ModuleRunTest, RealModuleRefusesAnEmptySelection) {
  const char *bin = std::getenv("EW_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  std::string error;
  auto module = ewhost::LoadedModule::load(std::string(bin) + "/" EW_MODULE_NAME, &error);
  ASSERT_NE(module, nullptr) << error;
  Host host;
  addQuad(host, false);
  EXPECT_EQ(host.runCommand(*module, ""), 0);
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.messages()[0].line1, "Edgewright Warning");
  ASSERT_EQ(host.journal().edits.size(), 1u);
  EXPECT_EQ(host.journal().edits[0].doneSelm, 0);
  expectUnchanged(host);
}

}  // namespace
