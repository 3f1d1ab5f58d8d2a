// The desktop calls of the panel on Windows: a host without the desktop
// service has the cursor moved and read, and the Escape key pressed, by the
// system.
#include <gtest/gtest.h>
#include <windows.h>

#include "host_link/panel_services.h"

namespace {

TEST(WindowsDesktopTest, WithoutTheHostsServiceTheSystemMovesTheCursor) {
  const edgewright::PanelServices none{};  // a host without the service
  // The desktop must be up (and know its size) before the cursor moves on it;
  // asking for its window waits for that.
  ASSERT_NE(GetDesktopWindow(), nullptr);
  ASSERT_GT(GetSystemMetrics(SM_CXVIRTUALSCREEN), 300);
  for (const POINT place : {POINT{37, 41}, POINT{5, 300}}) {
    edgewright::moveCursor(none, place.x, place.y);
    int x = -1, y = -1;
    edgewright::cursorPosition(none, &x, &y);
    EXPECT_EQ(x, place.x);
    EXPECT_EQ(y, place.y);
    POINT system{};
    ASSERT_TRUE(GetCursorPos(&system));
    EXPECT_EQ(system.x, place.x);
    EXPECT_EQ(system.y, place.y);
  }
}

TEST(WindowsDesktopTest, WithoutTheHostsServiceTheSystemGetsTheEscapeKey) {
  const edgewright::PanelServices none{};  // a host without the service
  ASSERT_NE(GetDesktopWindow(), nullptr);
  GetAsyncKeyState(VK_ESCAPE);  // clears the pressed-since bit
  edgewright::pressEscape(none);
  const SHORT state = GetAsyncKeyState(VK_ESCAPE);
  EXPECT_EQ(state & 0x8000, 0) << "the key is up again";
  EXPECT_NE(state & 1, 0) << "the key was pressed";
}

}  // namespace
