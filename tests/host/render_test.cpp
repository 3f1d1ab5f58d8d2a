// Pictures of a mesh: the camera's framing, and the colours of known pixels
// of a small beveled strip drawn off-screen.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/render/polygon_roles.h"
#include "host/render/render_scene.h"
#include "host/render/scene_drawing.h"
#include "host/render/view_framing.h"

using ewhost::Position;
namespace render = ewhost::render;

namespace {

render::Focus focusOf(const Position &min, const Position &max, const Position &normalSum,
                      double area) {
  render::Focus focus;
  focus.box.add(min);
  focus.box.add(max);
  focus.normalSum = normalSum;
  focus.area = area;
  focus.polygons = 1;
  return focus;
}

struct FramingCase {
  const char *name;
  render::Focus focus;
  bool closed;  // normals cancel out
};

class ViewFramingTest : public testing::TestWithParam<FramingCase> {};

// Every corner of the framed box is in the picture, the eye looks from the
// normal's side, and the mesh around lies between the near and far planes.
TEST_P(ViewFramingTest, FramesTheFocusFromAboveItsNormal) {
  const FramingCase &c = GetParam();
  render::Box bounds = c.focus.box;
  bounds.add(Position{-20.0, -20.0, -20.0});
  bounds.add(Position{20.0, 20.0, 20.0});
  for (bool wholeMesh : {false, true}) {
    const render::View view = render::frameView(c.focus, bounds, wholeMesh, 640, 480);
    const render::Box &framed = wholeMesh ? bounds : c.focus.box;
    for (int i = 0; i < 8; ++i) {
      const Position corner{(i & 1) ? framed.max[0] : framed.min[0],
                            (i & 2) ? framed.max[1] : framed.min[1],
                            (i & 4) ? framed.max[2] : framed.min[2]};
      double column = 0.0, row = 0.0;
      ASSERT_TRUE(render::projectToPixel(view, corner, &column, &row)) << c.name;
      EXPECT_GE(column, 0.0) << c.name;
      EXPECT_LE(column, 640.0) << c.name;
      EXPECT_GE(row, 0.0) << c.name;
      EXPECT_LE(row, 480.0) << c.name;
      const Position toEye{view.eye[0] - corner[0], view.eye[1] - corner[1],
                           view.eye[2] - corner[2]};
      const Position back{view.eye[0] - view.target[0], view.eye[1] - view.target[1],
                          view.eye[2] - view.target[2]};
      const double depth = (toEye[0] * back[0] + toEye[1] * back[1] + toEye[2] * back[2]) /
                           std::sqrt(back[0] * back[0] + back[1] * back[1] + back[2] * back[2]);
      EXPECT_GT(depth, view.nearPlane) << c.name;
      EXPECT_LT(depth, view.farPlane) << c.name;
    }
    if (!c.closed) {
      const Position &n = c.focus.normalSum;
      const Position toEye{view.eye[0] - view.target[0], view.eye[1] - view.target[1],
                           view.eye[2] - view.target[2]};
      const double along = (toEye[0] * n[0] + toEye[1] * n[1] + toEye[2] * n[2]) /
                           std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      const double distance =
          std::sqrt(toEye[0] * toEye[0] + toEye[1] * toEye[1] + toEye[2] * toEye[2]);
      // About 50 degrees off the normal: neither head-on nor grazing.
      EXPECT_GT(along / distance, std::cos(60.0 * M_PI / 180.0)) << c.name;
      EXPECT_LT(along / distance, std::cos(40.0 * M_PI / 180.0)) << c.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewFramingTest,
    testing::Values(
        FramingCase{"plate facing +z", focusOf({0, 0, 0}, {3, 3, 0}, {0, 0, 9}, 9), false},
        FramingCase{"plate facing -y", focusOf({0, 0, 0}, {1, 0, 2}, {0, -2, 0}, 2), false},
        FramingCase{"plate facing +y, the preferred side's up",
                    focusOf({0, 0, 0}, {4, 0, 1}, {0, 4, 0}, 4), false},
        FramingCase{"tilted strip", focusOf({-1, 0, 0}, {1, 0.1, 5}, {0.3, 0.7, 0.2}, 1), false},
        FramingCase{"closed box", focusOf({-1, -1, -1}, {1, 1, 1}, {0, 0, 0}, 24), true},
        FramingCase{"a single point", focusOf({2, 2, 2}, {2, 2, 2}, {0, 0, 0}, 0), true}),
    [](const testing::TestParamInfo<FramingCase> &param) {
      std::string name;
      for (const char *p = param.param.name; *p != '\0'; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// A strip of three unit quads in the z = 0 plane (normal +z), points 0 to 7:
//
//   4---5---6---7
//   | a | b | c |
//   0---1---2---3
//
// and b beveled by hand as the command does it: in a first mesh edit four
// raised points inset by 0.2, four side quads from b's outline up to them and
// b removed; in a second edit the face on the raised points.
struct BeveledStrip {
  ewhost::Host host;
  LWPolID untouched = 0;  // a

  BeveledStrip() {
    ewhost::MeshObject &object = host.object();
    std::vector<LWPntID> p;
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 4; ++column)
        p.push_back(object.addPoint({double(column), double(row), 0.0}));
    untouched = object.addPolygon({p[0], p[1], p[5], p[4]}, "Default");
    const LWPolID b = object.addPolygon({p[1], p[2], p[6], p[5]}, "Default");
    object.addPolygon({p[2], p[3], p[7], p[6]}, "Default");
    object.setPolygonSelected(b, true);

    ewhost::CurrentHostScope scope(host);
    MeshEditOp *first = host.editBegin(0, 0, OPSEL_USER);
    const double raised[4][3] = {
        {1.2, 0.2, 0.3}, {1.8, 0.2, 0.3}, {1.8, 0.8, 0.3}, {1.2, 0.8, 0.3}};
    LWPntID top[4];
    for (int k = 0; k < 4; ++k) top[k] = first->addPoint(first->state, raised[k]);
    const LWPntID outline[4] = {p[1], p[2], p[6], p[5]};
    for (int k = 0; k < 4; ++k) {
      const LWPntID side[4] = {outline[k], outline[(k + 1) % 4], top[(k + 1) % 4], top[k]};
      first->addPoly(first->state, LWPOLTYPE_FACE, 0, "Default", 4, side);
    }
    first->remPoly(first->state, b);
    first->done(first->state, EDERR_NONE, 0);
    const ewhost::IdRuns &added = host.journal().addedPoints;
    const LWPntID face[4] = {added[0], added[1], added[2], added[3]};
    MeshEditOp *second = host.editBegin(0, 0, OPSEL_USER);
    second->addPoly(second->state, LWPOLTYPE_FACE, 0, "Default", 4, face);
    second->done(second->state, EDERR_NONE, 0);
  }
};

// The pixel where a point lands, in a picture drawn with the view.
const uint8_t *pixelAt(const ewhost::panels::Image &picture, const render::View &view,
                       const Position &point) {
  double column = 0.0, row = 0.0;
  EXPECT_TRUE(render::projectToPixel(view, point, &column, &row));
  return picture.pixel(int(column), int(row));
}

bool isGrey(const uint8_t *rgb) {
  return std::abs(rgb[0] - rgb[1]) < 12 && std::abs(rgb[1] - rgb[2]) < 12 && rgb[0] > 60;
}
bool isOrange(const uint8_t *rgb) {
  return rgb[0] > 120 && rgb[0] > rgb[1] + 30 && rgb[1] > rgb[2] + 30;
}
bool isBlue(const uint8_t *rgb) { return rgb[2] > rgb[0] + 50 && rgb[2] > rgb[1] + 10; }

TEST(ScenePictureTest, NewFacesAndSidesHaveTheirColoursAndTheRestIsGrey) {
  BeveledStrip strip;
  const ewhost::MeshObject &object = strip.host.object();
  const render::NewPolygonRanges ranges = render::newPolygonRanges(strip.host.journal());
  EXPECT_EQ(render::polygonRole(strip.untouched, ranges), render::PolygonRole::kUntouched);
  render::Scene scene;
  std::string error;
  ASSERT_TRUE(render::buildScene(
      object, [&](LWPolID id) { return render::polygonRole(id, ranges); }, &scene, &error))
      << error;
  EXPECT_EQ(scene.polygonStarts.size(), 8u);  // a, c, four sides, the face; and the end

  for (bool wholeMesh : {false, true}) {
    const render::Focus focus =
        render::listedPolygonsFocus(object, strip.host.journal().addedPolygons);
    const render::View view = render::frameView(focus, scene.bounds, wholeMesh, 240, 180);
    ewhost::panels::Image picture;
    ASSERT_TRUE(render::drawSceneInto(scene, view, &picture, &error)) << error;
    ASSERT_EQ(picture.width, 240);
    ASSERT_EQ(picture.height, 180);
    EXPECT_TRUE(isOrange(pixelAt(picture, view, {1.5, 0.5, 0.3}))) << "the new face";
    // The side towards +x, which the eye sees from the front right.
    EXPECT_TRUE(isBlue(pixelAt(picture, view, {1.9, 0.5, 0.15}))) << "a new side";
    EXPECT_TRUE(isGrey(pixelAt(picture, view, {2.6, 0.5, 0.0}))) << "an untouched polygon";
    // The corner of the picture shows the background, not a polygon.
    EXPECT_FALSE(isOrange(picture.pixel(0, 0)) || isBlue(picture.pixel(0, 0)));
  }
}

TEST(ScenePictureTest, AMeshDrawnBeforeTheRunIsGreyWhereTheFaceWillBe) {
  BeveledStrip strip;
  render::Scene scene;
  std::string error;
  // Every polygon untouched: the same strip before any run.
  ASSERT_TRUE(render::buildScene(
      strip.host.object(), [](LWPolID) { return render::PolygonRole::kUntouched; }, &scene,
      &error));
  const render::View view = render::frameView(render::Focus{}, scene.bounds, true, 200, 150);
  ewhost::panels::Image picture;
  ASSERT_TRUE(render::drawSceneInto(scene, view, &picture, &error)) << error;
  EXPECT_TRUE(isGrey(pixelAt(picture, view, {1.5, 0.5, 0.3})));
  EXPECT_TRUE(isGrey(pixelAt(picture, view, {0.5, 0.5, 0.0})));
}

}  // namespace
