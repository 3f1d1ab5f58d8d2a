// The main panel's own drawing: the logo, the button row's cap and strip,
// and the five view buttons, each in the picture of its look.
#include "host_link/panel_callback_guard.h"
#include "host_link/panel_services.h"
#include "panel/main_panel.h"
#include "panel/main_panel_callbacks.h"
#include "panel/panel_images.h"
#include "panel/view_buttons.h"

namespace edgewright {
namespace {

void blit(LWRasterFuncs *rasters, LWRasterID picture, LWPanelID panel, int x, int y, int w, int h) {
  if (rasters != nullptr && picture != nullptr)
    rasters->blitPanel(picture, 0, 0, panel, x, y, w, h);
}

}  // namespace

void drawPanelDecor(LWPanelID panel, void *data) {
  guardedCallback([panel, data] {
    const MainPanelState &state = panelStateOf(data);
    const int w = state.areaWidth;
    LWRasterFuncs *rasters = state.services.rasters;
    blit(rasters, logoPicture(), panel, 25, 10, kLogoWidth, kLogoHeight);
    blit(rasters, leftCapPicture(), panel, 266, 10, kCapWidth, kRowPictureHeight);
    blit(rasters, stripPicture(), panel, 434, 10, stripWidth(w), kRowPictureHeight);
    for (ViewButton button : {kSmallerButton, kBiggerButton, kZoomButton, kPanButton, kFitButton}) {
      const ButtonLook look = viewButtonLook(state.curveEditor, button, bevelSettings.openglStep);
      blit(rasters, viewButtonPicture(button, look), panel, viewButtonLeft(button, w),
           kViewButtonTop, viewButtonWidth(button), kViewButtonHeight);
    }
  });
}

}  // namespace edgewright
