// The command's guarded entry and its run scope: an allocation failure at any
// point of a bevel is told and leaves no half bevel, and no handle of a run is
// left behind on any way out of it.
#include "host_link/entry_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/outline.h"
#include "analysis/polygon_records.h"
#include "host/host.h"
#include "host_link/host_access.h"
#include "settings/bevel_settings.h"
#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "shell/command_run.h"
#include "support/allocation_fault.h"
#include "support/bevel_run.h"
#include "support/plugin_test_fixture.h"

using namespace edgewright;

namespace {

using ewhost::EditRecord;
using ewhost::Host;

void expectNoHandleLeft() {
  EXPECT_EQ(currentRun.editCell, nullptr);
  EXPECT_EQ(currentRun.command, nullptr);
  EXPECT_EQ(currentRun.global, nullptr);
}

void expectMeshUnchanged(const Host &host) {
  EXPECT_TRUE(host.journal().addedPoints.empty());
  EXPECT_TRUE(host.journal().addedPolygons.empty());
  EXPECT_TRUE(host.journal().removedPoints.empty());
  EXPECT_TRUE(host.journal().removedPolygons.empty());
}

// The command run as the host runs it, except that the host's editBegin and
// done, which apply a whole edit, run with the fault switch paused: their
// allocations are the host's, and only the command's may fail.
Host *shimHost = nullptr;
MeshEditOp shimOps[4];
int shimEdits = 0;
void (*hostDone)(EDStateRef, EDError, int) = nullptr;

void shimDone(EDStateRef state, EDError error, int selm) {
  testfault::Paused paused;
  hostDone(state, error, selm);
}

MeshEditOp *shimEditBegin(int pntBuf, int polBuf, int selMode) {
  testfault::Paused paused;
  MeshEditOp *op = shimHost->editBegin(pntBuf, polBuf, selMode);
  if (op == nullptr || shimEdits == 4) return op;
  hostDone = op->done;
  MeshEditOp *shim = &shimOps[shimEdits++];
  *shim = *op;
  shim->done = &shimDone;
  return shim;
}

int runShimmed(Host &host, const char *argument) {
  {
    testfault::Paused paused;
    host.clearRunRecords();
  }
  ewhost::CurrentHostScope current(host);
  shimHost = &host;
  shimEdits = 0;
  LWModCommand command{&host, argument, &shimEditBegin};
  return activate(ewhost::kCommandVersion, Host::globalFunc(), &command, nullptr);
}

class EntryGuardTest : public PluginTest {
 protected:
  // Stores a preset "Edge": the default profile in the given form.
  void storePreset(int soloBevel) {
    static BevelSettings settings;
    std::memset(&settings, 0, sizeof settings);
    resetSettings(&settings);
    settings.soloBevel = soloBevel;
    char folder[kSettingsFolderSize];
    ASSERT_EQ(userSettingsFolder(folder, kSettingsFolderSize), 1);
    const std::string presets = std::string(folder) + kPresetsFileName;
    std::remove(presets.c_str());
    ASSERT_EQ(appendPreset(presets.c_str(), "Edge", &settings), 1);
  }
};

TEST_F(EntryGuardTest, AnAllocationFailureIsToldAndLeavesNoHalfBevel) {
  for (int soloBevel : {0, 1}) {
    storePreset(soloBevel);
    size_t total = 0;
    {
      Host host;
      testsel::load(host, testsel::plate(3));
      testfault::failAllocation(0);
      ASSERT_EQ(runShimmed(host, "p Edge-ns"), 0);
      total = testfault::allocationsSinceArmed();
    }
    ASSERT_GT(total, 20u);  // enough places to fail at
    int untouched = 0;
    for (size_t nth = 1; nth <= total; nth += std::max<size_t>(1, total / 97)) {
      SCOPED_TRACE("solo " + std::to_string(soloBevel) + ", allocation " + std::to_string(nth));
      Host host;
      testsel::load(host, testsel::plate(3));
      testfault::failAllocation(nth);
      const int result = runShimmed(host, "p Edge-ns");
      const bool fired = testfault::allocationsSinceArmed() >= nth;
      testfault::failAllocation(0);
      expectNoHandleLeft();
      EXPECT_FALSE(host.editOpen());
      if (!fired) continue;  // the first run made allocations of its own
      ASSERT_EQ(result, kActivateFailed);
      ASSERT_FALSE(host.messages().empty());
      EXPECT_EQ(host.messages().back().kind, ewhost::HostMessage::Kind::kError);
      EXPECT_EQ(host.messages().back().line1, "Edgewright Error");
      EXPECT_EQ(host.messages().back().line2, kOutOfMemoryMessage);
      // No edit is left open; only the one edit the bevel applies before it
      // opens the next may have changed the mesh.
      const auto &edits = host.journal().edits;
      for (const EditRecord &edit : edits) EXPECT_NE(edit.end, EditRecord::End::kOpen);
      const bool applied = std::any_of(edits.begin(), edits.end(), [](const EditRecord &edit) {
        return edit.end == EditRecord::End::kApplied;
      });
      if (!applied) {
        expectMeshUnchanged(host);
        EXPECT_EQ(host.object().polygonCount(), 9u);
        ++untouched;
      }
    }
    EXPECT_GT(untouched, 10);
  }
}

TEST_F(EntryGuardTest, NoHandleOfARunIsLeftOnAnyWayOut) {
  storePreset(0);
  struct Row {
    const char *what;
    const char *argument;
    bool selected;
    int refuseEditBegin;  // 0: none
  };
  const Row rows[] = {
      {"a whole bevel", "p Edge-ns", true, 0},
      {"an empty selection", "p Edge-ns", false, 0},
      {"no mesh edit opened", "p Edge-ns", true, 1},
      {"no second mesh edit", "p Edge-ns", true, 2},
      {"store only", "lo Edge", true, 0},
      {"a preset that is not stored", "p Missing", true, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    Host host;
    testsel::InputMesh mesh = testsel::plate(2);
    for (auto &polygon : mesh.polygons) polygon.selected = row.selected;
    testsel::load(host, mesh);
    host.refuseEditBegin(row.refuseEditBegin);
    EXPECT_EQ(host.runCommand(&activate, row.argument), 0);
    expectNoHandleLeft();
    EXPECT_FALSE(host.editOpen());
  }
}

}  // namespace
