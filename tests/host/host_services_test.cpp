// Tests of the host's global services and of running a command in process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/host.h"

namespace ewhost {
namespace {

// Asks the current host for a service by name and casts the untyped result. The cast checks
// nothing, so Service must be the struct that belongs to the name, and the result is null when no
// host is current or the name is unknown.
template <class Service>
Service *lookUp(const char *name, int useCode = GFUSE_TRANSIENT) {
  return static_cast<Service *>(Host::globalFunc()(name, useCode));
}

TEST(HostServicesTest, NothingWithoutACurrentHostAndNullForUnknownNames) {
  // Holds only while no earlier test has left a host current. The functions themselves can be
  // fetched and called without a host; they answer null.
  EXPECT_EQ(Host::current(), nullptr);
  EXPECT_EQ(Host::globalFunc()(LWMESSAGEFUNCS_GLOBAL, GFUSE_TRANSIENT), nullptr);
  EXPECT_EQ(Host::editBeginFunc()(0, 0, OPSEL_DIRECT), nullptr);
  Host host;
  CurrentHostScope scope(host);
  EXPECT_EQ(Host::current(), &host);
  EXPECT_EQ(Host::globalFunc()("LWPanelServices", GFUSE_TRANSIENT), nullptr);
  EXPECT_EQ(Host::globalFunc()("info messages", GFUSE_TRANSIENT), nullptr);
  EXPECT_EQ(Host::globalFunc()(nullptr, GFUSE_TRANSIENT), nullptr);
}

TEST(HostServicesTest, MessagesAreRecordedInOrderWithTheirKind) {
  Host host;
  CurrentHostScope scope(host);
  auto *messages = lookUp<LWMessageFuncs>(LWMESSAGEFUNCS_GLOBAL, GFUSE_ACQUIRE);
  ASSERT_NE(messages, nullptr);
  messages->error("Edgewright Warning", "first");
  // A null second line is recorded as an empty string, as the check on messages()[1] shows.
  messages->info("Note", nullptr);
  messages->warning("Careful", "third");
  // A release hands nothing back but is counted, so the one acquire above is matched by one
  // release and no transient use.
  EXPECT_EQ(Host::globalFunc()(LWMESSAGEFUNCS_GLOBAL, GFUSE_RELEASE), nullptr);
  ASSERT_EQ(host.messages().size(), 3u);
  EXPECT_EQ(host.messages()[0].kind, HostMessage::Kind::kError);
  EXPECT_EQ(host.messages()[0].line1, "Edgewright Warning");
  EXPECT_EQ(host.messages()[0].line2, "first");
  EXPECT_EQ(host.messages()[1].kind, HostMessage::Kind::kInfo);
  EXPECT_EQ(host.messages()[1].line2, "");
  EXPECT_EQ(host.messages()[2].kind, HostMessage::Kind::kWarning);
  const ServiceUse use = host.serviceUse(LWMESSAGEFUNCS_GLOBAL);
  EXPECT_EQ(use.acquired, 1);
  EXPECT_EQ(use.released, 1);
  EXPECT_EQ(use.transient, 0);
}

// Follows first() and next() until null and copies the names, which gives the surfaces in the
// order the object lists them.
std::vector<std::string> walkSurfaces(LWSurfaceFuncs *surfaces) {
  std::vector<std::string> names;
  for (LWSurfaceID s = surfaces->first(); s != nullptr; s = surfaces->next(s))
    names.emplace_back(surfaces->name(s));
  return names;
}

TEST(HostServicesTest, SurfaceFunctionsWalkAndCreateOnTheCurrentObject) {
  Host host;
  CurrentHostScope scope(host);
  auto *surfaces = lookUp<LWSurfaceFuncs>(LWSURFACEFUNCS_GLOBAL);
  ASSERT_NE(surfaces, nullptr);
  EXPECT_EQ(surfaces->first(), nullptr);

  host.object().addSurface("Wood");
  host.object().addSurface("Metal");
  EXPECT_EQ(walkSurfaces(surfaces), (std::vector<std::string>{"Wood", "Metal"}));

  // An object without a name is "Unnamed" to create.
  EXPECT_EQ(surfaces->create("Box", "Glass"), nullptr);
  // The name check passes while the object is unnamed; once it is called "Box", the same "Unnamed"
  // is refused below.
  LWSurfaceID glass = surfaces->create("Unnamed", "Glass");
  ASSERT_NE(glass, nullptr);
  EXPECT_STREQ(surfaces->name(glass), "Glass");
  host.object().setName(std::string("Box"));
  EXPECT_EQ(surfaces->create("Unnamed", "Stone"), nullptr);
  EXPECT_EQ(surfaces->create("Box", "Glass"), glass) << "an existing surface is returned";
  EXPECT_NE(surfaces->create("Box", "Stone"), nullptr);
  EXPECT_EQ(surfaces->create(nullptr, "Sand"), nullptr);
  // "Glass" appears once although two create calls for it were accepted, and the refused "Stone"
  // and "Sand" requests added nothing.
  EXPECT_EQ(walkSurfaces(surfaces), (std::vector<std::string>{"Wood", "Metal", "Glass", "Stone"}));

  const std::vector<SurfaceCreateCall> &calls = host.surfaceCreates();
  ASSERT_EQ(calls.size(), 6u);
  // Refused calls are recorded too. In order: Box/Glass, Unnamed/Glass, Unnamed/Stone, Box/Glass,
  // Box/Stone and null/Sand, so index 3 is the call that returned the existing surface.
  const bool accepted[] = {false, true, false, true, true, false};
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].accepted, accepted[i]) << i;
  EXPECT_EQ(calls[3].objectName, "Box");
  EXPECT_EQ(calls[3].surfaceName, "Glass");

  // No surface has this made-up ID. It accounts for the single diagnostic, so the three refused
  // creates above reported none.
  EXPECT_EQ(surfaces->name(reinterpret_cast<LWSurfaceID>(uintptr_t{99})), nullptr);
  EXPECT_EQ(host.diagnosticCount(), 1u);
}

TEST(HostServicesTest, StateQueryAndProductInfo) {
  Host host;
  CurrentHostScope scope(host);
  auto *state = lookUp<LWStateQueryFuncs>(LWSTATEQUERYFUNCS_GLOBAL);
  ASSERT_NE(state, nullptr);
  // An unnamed object gives null here, not the "Unnamed" that create accepts.
  EXPECT_EQ(state->object(), nullptr);
  host.object().setName(std::string("Box"));
  EXPECT_STREQ(state->object(), "Box");

  EXPECT_EQ(LWINF_GETBUILD(Host::globalFunc()(LWPRODUCTINFO_GLOBAL, GFUSE_TRANSIENT)), 416);
  // The build number travels inside the returned pointer value. Build 0 is the edge case: the
  // value must still differ from null, which would read as a missing service.
  for (int build : {0, 1234, 0xFFF}) {
    host.setBuildNumber(build);
    void *value = Host::globalFunc()(LWPRODUCTINFO_GLOBAL, GFUSE_TRANSIENT);
    EXPECT_NE(value, nullptr);
    EXPECT_EQ(LWINF_GETBUILD(value), build);
  }
}

// A command that checks what the host passes, adds a triangle on the first
// polygon's first points and returns 7.
int triangleCommand(int version, GlobalFunc global, void *local, void *serverData) {
  // The return value tells the test how far the command came: 1 when the host passed something
  // unexpected, 2 when the edit was refused, 7 when the triangle was added.
  auto *command = static_cast<LWModCommand *>(local);
  if (version != kCommandVersion || serverData != nullptr || global != Host::globalFunc() ||
      std::strcmp(command->argument, "grow 2") != 0)
    return 1;
  auto *messages = static_cast<LWMessageFuncs *>(global(LWMESSAGEFUNCS_GLOBAL, GFUSE_TRANSIENT));
  messages->info("argument", command->argument);
  MeshEditOp *edit = command->editBegin(0, 0, OPSEL_DIRECT);
  if (edit == nullptr) return 2;
  const double position[3] = {0, 0, 1};
  // Points 1 and 2 must already be in the object; the third corner is the provisional ID that this
  // edit has just handed out.
  const LWPntID ids[] = {1, 2, edit->addPoint(edit->state, position)};
  edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "Grown", 3, ids);
  // Selecting the new polygon also puts the host in polygon selection mode, which the test checks
  // after the run.
  edit->done(edit->state, EDERR_NONE, EDSELM_SELECTNEW);
  return 7;
}

// A command that leaves its edit open.
int forgetfulCommand(int, GlobalFunc, void *local, void *) {
  // Returning without done() leaves it to runCommand to close the edit.
  MeshEditOp *edit = static_cast<LWModCommand *>(local)->editBegin(0, 0, OPSEL_DIRECT);
  const double position[3] = {0, 0, 1};
  if (edit != nullptr) edit->addPoint(edit->state, position);
  return 0;
}

TEST(HostRunTest, RunsACommandInProcessAndClearsTheRecordsOfTheLastRun) {
  Host host;
  host.object().addPoint({0, 0, 0});
  host.object().addPoint({1, 0, 0});
  EXPECT_EQ(host.runCommand(&triangleCommand, "grow 2"), 7);
  // The host is current just for the length of the run.
  EXPECT_EQ(Host::current(), nullptr);
  EXPECT_EQ(host.object().polygonCount(), 1u);
  EXPECT_TRUE(host.polygonSelectionMode());
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.messages()[0].line2, "grow 2");
  EXPECT_EQ(host.journal().addedPoints.size(), 1u);

  EXPECT_EQ(host.runCommand(&forgetfulCommand, ""), 0);
  // The first run left a message and an added polygon; both records must be gone, while the object
  // keeps the mesh that run built.
  EXPECT_TRUE(host.messages().empty());
  EXPECT_TRUE(host.journal().addedPolygons.empty());
  ASSERT_EQ(host.journal().edits.size(), 1u);
  EXPECT_EQ(host.journal().edits[0].end, EditRecord::End::kDiscarded);
  EXPECT_FALSE(host.editOpen());
  // Two points from the set-up and one from the first run make 3; the forgotten edit would have
  // made it 4.
  EXPECT_EQ(host.object().pointCount(), 3u) << "the open edit's point is discarded";
  ASSERT_EQ(host.diagnosticCount(), 1u);
  EXPECT_NE(host.diagnostics()[0].find("mesh edit open"), std::string::npos);

  // Set before runCommand, so the switch has to survive the clearing of the last run's records.
  // The command then returns 2.
  host.refuseEditBegin(1);
  EXPECT_EQ(host.runCommand(&triangleCommand, "grow 2"), 2);
  EXPECT_EQ(host.journal().refusedBegins, 1);
}

// Two edits as the bevel makes them, telling the origins of what they add:
// a point and a side polygon in the first, a face in the second.
int toldCommand(int, GlobalFunc global, void *local, void *) {
  // Without the service the command returns before it opens an edit, so the first run in the test
  // leaves the mesh and its IDs as they were.
  const auto *origins =
      static_cast<const EWElementOriginFuncs *>(global(EWELEMENTORIGINS_GLOBAL, GFUSE_TRANSIENT));
  if (origins == nullptr) return 1;
  auto *command = static_cast<LWModCommand *>(local);
  const double place[3] = {0.5, 0.5, 0};
  const double position[3] = {0.5, 0.5, 1};
  MeshEditOp *edit = command->editBegin(0, 0, OPSEL_DIRECT);
  const LWPntID point = edit->addPoint(edit->state, position);
  // The origin is told under the provisional point ID while the edit is open; the test later finds
  // it under the permanent ID 4.
  origins->point(edit->state, point, 1, place);
  const LWPntID side[3] = {1, 2, point};
  origins->polygon(edit->state, edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "S", 3, side), 1,
                   EWORIGIN_SIDE);
  // Told of what is not new in this edit: refused.
  origins->point(edit->state, 1, 1, place);
  origins->polygon(edit->state, 1, 1, EWORIGIN_FACE);
  // Kept so that the call after done() can still name the ended edit.
  EDStateRef first = edit->state;
  edit->done(edit->state, EDERR_NONE, 0);
  origins->point(first, point, 1, place);  // the edit has ended
  edit = command->editBegin(0, 0, OPSEL_USER);
  const LWPntID face[3] = {1, 2, 3};
  origins->polygon(edit->state, edit->addPoly(edit->state, LWPOLTYPE_FACE, 0, "S", 3, face), 1,
                   EWORIGIN_FACE);
  edit->done(edit->state, EDERR_NONE, 0);
  return 0;
}

TEST(HostServicesTest, ElementOriginsAreKeptUnderThePermanentIdsOnlyWhenServed) {
  Host host;
  // Gives points 1 to 3 and polygon 1, the IDs that toldCommand uses as sources and corners.
  for (const Position &p : {Position{0, 0, 0}, Position{1, 0, 0}, Position{0, 1, 0}})
    host.object().addPoint(p);
  host.object().addPolygon({1, 2, 3}, "S");
  EXPECT_EQ(host.runCommand(&toldCommand, ""), 1) << "not served unless asked for";

  host.serveElementOrigins();
  ASSERT_EQ(host.runCommand(&toldCommand, ""), 0);
  const ElementOrigins &origins = host.elementOrigins();
  // The first edit's point is point 4 and its polygon polygon 2; the second
  // edit's polygon is polygon 3.
  ASSERT_NE(origins.point(4), nullptr);
  EXPECT_EQ(origins.point(4)->source, 1u);
  EXPECT_EQ(origins.point(4)->place, (Position{0.5, 0.5, 0}));
  ASSERT_NE(origins.polygon(2), nullptr);
  EXPECT_EQ(origins.polygon(2)->kind, EWORIGIN_SIDE);
  ASSERT_NE(origins.polygon(3), nullptr);
  EXPECT_EQ(origins.polygon(3)->kind, EWORIGIN_FACE);
  // Point 1 and polygon 1 existed before the edit, so what was told of them must not be kept.
  EXPECT_EQ(origins.point(1), nullptr);
  EXPECT_EQ(origins.polygon(1), nullptr);
  EXPECT_EQ(origins.point(5), nullptr);
  // One diagnostic for each refused call: the old point, the old polygon and the point told after
  // done().
  EXPECT_EQ(host.diagnosticCount(), 3u);

  // The next run starts afresh.
  EXPECT_EQ(host.runCommand(&forgetfulCommand, ""), 0);
  EXPECT_TRUE(host.elementOrigins().empty());
}

}  // namespace
}  // namespace ewhost
