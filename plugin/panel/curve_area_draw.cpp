// The curve area's draw callback (the area control's draw, with its OpenGL
// context current). For now it clears the area to its background.
#include <GL/gl.h>

#include "host_link/panel_callback_guard.h"
#include "panel/main_panel_callbacks.h"
#include "panel/main_panel.h"

namespace edgewright {

void drawCurveArea(LWControl *, void *) {
  guardedCallback([] {
    if (dimmedPanelDraw) return;
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
  });
}

}  // namespace edgewright
