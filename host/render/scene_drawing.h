// Drawing a scene off-screen with OSMesa into a picture.
#pragma once

#include <functional>
#include <string>

#include "host/panels/panel_model.h"
#include "host/render/render_scene.h"
#include "host/render/view_framing.h"

namespace ewhost::render {

// The largest picture side drawSceneInto accepts.
constexpr int kMaxPictureSide = 8192;

// Draws the scene as the view sees it into a view.width x view.height
// picture: flat-lit polygons in their colours over a dark background, their
// edges in thin dark lines where the polygons are large enough on screen for
// the lines to show them. A small picture is drawn at twice its size and
// averaged down, which smooths the edges. progress, when given, is told the
// share of the polygons drawn so far (0 to 1). False with *error when no
// off-screen context can be had.
bool drawSceneInto(const Scene &scene, const View &view, panels::Image *picture, std::string *error,
                   const std::function<void(double)> &progress = {});

}  // namespace ewhost::render
