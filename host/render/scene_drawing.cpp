// The OSMesa drawing of a scene: vertex arrays in large batches, fixed-function
// lighting from two lights fixed to the eye, lines for the edges.
#include "host/render/scene_drawing.h"

// glMultiDrawArrays is declared with the extensions.
#define GL_GLEXT_PROTOTYPES
#include <GL/osmesa.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ewhost::render {
namespace {

// Indices a glDrawElements call takes, and polygons a glMultiDrawArrays call.
constexpr size_t kTriangleBatch = 3 * 262144;
constexpr size_t kEdgeBatch = 262144;
// Pictures up to this many pixels are drawn at twice their size.
constexpr long kSupersampledPixels = 1600L * 1200L;
// The two ends of a vertical gradient: drawBackground gives them to the lower and upper corners
// and OpenGL blends between.
constexpr float kBackgroundTop[3] = {0.30f, 0.32f, 0.36f};
constexpr float kBackgroundBottom[3] = {0.13f, 0.14f, 0.16f};

// Lets a unique_ptr own the context, so that every return of drawSceneInto releases it. A context
// that is still current is detached first, so that the thread is not left with a destroyed one.
struct ContextDeleter {
  void operator()(osmesa_context *context) const {
    if (OSMesaGetCurrentContext() == context) OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    OSMesaDestroyContext(context);
  }
};

// How strongly the edges show: not at all where a polygon covers a few
// pixels (the lines would hide the shading), fully from about 16 on.
float edgeOpacity(const Scene &scene, const View &view) {
  // The mean polygon's side in picture pixels, before any doubling. At 4 pixels the result is 0,
  // at 10 it is 0.4, and from 16 on it stays at 0.8, so the lines never become quite opaque.
  const double pixels = scene.meanPolygonSize * pixelsPerUnitAtTarget(view);
  return static_cast<float>(std::clamp((pixels - 4.0) / 12.0, 0.0, 1.0) * 0.8);
}

// With both matrices at identity the corners at -1 and 1 are those of the viewport, whatever its
// size. With the depth test off the quad leaves the depth buffer as cleared, so it can hide no
// polygon. It has to come before drawPolygons, whose flat shading would end the gradient.
void drawBackground() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBegin(GL_QUADS);
  glColor3fv(kBackgroundBottom);
  glVertex2f(-1.0f, -1.0f);
  glVertex2f(1.0f, -1.0f);
  glColor3fv(kBackgroundTop);
  glVertex2f(1.0f, 1.0f);
  glVertex2f(-1.0f, 1.0f);
  glEnd();
}

// The lights: a key light the view chooses (given in the object's
// coordinates, so set under the camera), a weak one from the eye so that no
// polygon turned away goes black, and some ambient light.
void setLights(const View &view) {
  // The fourth component of 0 makes this a direction, not a place, so the light falls at the same
  // angle on every polygon.
  const GLfloat key[4] = {GLfloat(view.keyLight[0]), GLfloat(view.keyLight[1]),
                          GLfloat(view.keyLight[2]), 0.0f};
  const GLfloat keyColour[4] = {0.72f, 0.72f, 0.72f, 1.0f};
  const GLfloat fromEye[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  const GLfloat fillColour[4] = {0.34f, 0.34f, 0.36f, 1.0f};
  const GLfloat ambient[4] = {0.22f, 0.22f, 0.22f, 1.0f};
  const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  // A polygon seen from behind is lit with its normal reversed, not left with the ambient light
  // alone.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // OpenGL transforms a light's position by the modelview matrix current at the call; identity
  // keeps this one fixed to the eye.
  glLoadIdentity();
  glLightfv(GL_LIGHT1, GL_POSITION, fromEye);
  glPopMatrix();
  // The key light's direction is a direction of the object's space.
  GLdouble modelview[16];
  // This reads the matrix that setCamera loaded, so setCamera must have run before.
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  // Elements 12 to 14 of the column-major matrix are its translation; a direction needs only the
  // rotation.
  modelview[12] = modelview[13] = modelview[14] = 0.0;
  glPushMatrix();
  glLoadMatrixd(modelview);
  glLightfv(GL_LIGHT0, GL_POSITION, key);
  glPopMatrix();
  glLightfv(GL_LIGHT0, GL_DIFFUSE, keyColour);
  glLightfv(GL_LIGHT0, GL_AMBIENT, black);
  glLightfv(GL_LIGHT0, GL_SPECULAR, black);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, fillColour);
  glLightfv(GL_LIGHT1, GL_AMBIENT, black);
  glLightfv(GL_LIGHT1, GL_SPECULAR, black);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  // Each vertex's colour stands in for the material's ambient and diffuse colour. The mode is set
  // before the enable so that the current colour does not overwrite another material property.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
}

void setCamera(const Scene &scene, const View &view) {
  const double tanY = std::tan(0.5 * view.fovY);
  const double tanX = tanY * double(view.width) / double(view.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The half extents are given at the near plane, hence the factor. With a 30 degree fovY and an
  // 800 x 600 view, tanY is about 0.268 and tanX about 0.357.
  glFrustum(-tanX * view.nearPlane, tanX * view.nearPlane, -tanY * view.nearPlane,
            tanY * view.nearPlane, view.nearPlane, view.farPlane);
  // The eye's frame: back from the target to the eye, right, up; the scene's
  // origin is taken off in double precision before the float positions.
  Position back{view.eye[0] - view.target[0], view.eye[1] - view.target[1],
                view.eye[2] - view.target[2]};
  const double backLength = std::sqrt(back[0] * back[0] + back[1] * back[1] + back[2] * back[2]);
  // An eye lying on the target leaves a zero vector here instead of dividing by zero.
  for (double &c : back) c /= backLength > 0.0 ? backLength : 1.0;
  const Position &up = view.up;
  // Up cross back: up (0, 1, 0) and back (0, 0, 1) give right (1, 0, 0). It is of unit length
  // because the view keeps up a unit vector at right angles to back.
  const Position right{up[1] * back[2] - up[2] * back[1], up[2] * back[0] - up[0] * back[2],
                       up[0] * back[1] - up[1] * back[0]};
  const Position eye{view.eye[0] - scene.origin[0], view.eye[1] - scene.origin[1],
                     view.eye[2] - scene.origin[2]};
  auto dot = [](const Position &a, const Position &b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  };
  // Written column by column: the rotation's rows are right, up and back, and the last column
  // moves the eye to the origin. A target at distance d thus lands at (0, 0, -d).
  const GLdouble modelview[16] = {
      right[0], up[0], back[0], 0.0, right[1],         up[1],         back[1],         0.0,
      right[2], up[2], back[2], 0.0, -dot(right, eye), -dot(up, eye), -dot(back, eye), 1.0};
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelview);
}

void drawPolygons(const Scene &scene, const std::function<void(double)> &progress) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_LIGHTING);
  glShadeModel(GL_FLAT);
  // The faces sit a little behind their edges.
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the filled depths away, more for steeply sloped faces, so that the lines drawn later at
  // the same corners pass the depth test.
  glPolygonOffset(1.0f, 1.0f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  const SceneVertex *v = scene.vertices.data();
  glVertexPointer(3, GL_FLOAT, sizeof(SceneVertex), v->position);
  // OpenGL maps the shorts to -1 to 1. The modelview matrix only rotates and moves, so the normals
  // stay of unit length without GL_NORMALIZE.
  glNormalPointer(GL_SHORT, sizeof(SceneVertex), v->normal);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(SceneVertex), v->colour);
  const size_t total = scene.triangles.size();
  for (size_t start = 0; start < total; start += kTriangleBatch) {
    // A batch is a multiple of three indices, so no triangle is split: 900000 indices go as 786432
    // and then 113568.
    const size_t count = std::min(kTriangleBatch, total - start);
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, &scene.triangles[start]);
    // The last tenth is kept for the edges and the copy; drawSceneInto reports 1.0 itself.
    if (progress) progress(double(start + count) / double(total) * 0.9);
  }
  // With the colour array off, the single colour drawEdges sets takes effect. The vertex array
  // stays enabled because drawEdges draws from the same pointer.
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void drawEdges(const Scene &scene, float opacity, int scale) {
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The lines are tested against the faces' depths but write none of their own.
  glDepthMask(GL_FALSE);
  glLineWidth(scale > 1 ? 1.5f : 1.0f);
  glColor4f(0.06f, 0.06f, 0.08f, opacity);
  // The last entry is the end, not a polygon, so the array must hold at least one entry.
  const size_t polygons = scene.polygonStarts.size() - 1;
  std::vector<GLint> firsts;
  std::vector<GLsizei> counts;
  for (size_t start = 0; start < polygons; start += kEdgeBatch) {
    const size_t batch = std::min(kEdgeBatch, polygons - start);
    firsts.resize(batch);
    counts.resize(batch);
    for (size_t i = 0; i < batch; ++i) {
      // Starts of 0, 4, 7 give firsts 0, 4 and counts 4, 3; each loop closes back to its first
      // corner.
      firsts[i] = GLint(scene.polygonStarts[start + i]);
      counts[i] = GLsizei(scene.polygonStarts[start + i + 1] - scene.polygonStarts[start + i]);
    }
    glMultiDrawArrays(GL_LINE_LOOP, firsts.data(), counts.data(), GLsizei(batch));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Averages scale x scale blocks of the bottom-up RGBA buffer into the picture.
void copyDown(const std::vector<uint8_t> &rgba, int scale, panels::Image *picture) {
  const int width = picture->width, height = picture->height;
  const int bufferWidth = width * scale, bufferHeight = height * scale;
  const int samples = scale * scale;
  for (int row = 0; row < height; ++row) {
    uint8_t *out = picture->rgb.data() + size_t(row) * width * 3;
    for (int column = 0; column < width; ++column) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < scale; ++dy) {
        // The buffer's first row is the bottom one. With height 2 and scale 2, picture row 0 reads
        // buffer rows 3 and 2, and row 1 reads 1 and 0.
        const int bufferRow = bufferHeight - 1 - (row * scale + dy);
        const uint8_t *in = &rgba[(size_t(bufferRow) * bufferWidth + size_t(column) * scale) * 4];
        for (int dx = 0; dx < scale; ++dx)
          for (int c = 0; c < 3; ++c) sum[c] += in[dx * 4 + c];
      }
      // Half the sample count is added to round to nearest: a sum of 10 over 4 samples gives 3,
      // not 2. At scale 1 the value passes unchanged.
      for (int c = 0; c < 3; ++c) out[column * 3 + c] = uint8_t((sum[c] + samples / 2) / samples);
    }
  }
}

}  // namespace

// The picture is assigned only once all drawing is done, so a false return leaves it as it was.
bool drawSceneInto(const Scene &scene, const View &view, panels::Image *picture, std::string *error,
                   const std::function<void(double)> &progress) {
  const int width = view.width, height = view.height;
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) {
    *error = "a picture must be 1 to " + std::to_string(kMaxPictureSide) + " pixels a side";
    return false;
  }
  std::unique_ptr<osmesa_context, ContextDeleter> context(
      OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr));
  if (context == nullptr) {
    *error = "no off-screen OpenGL context (OSMesa) for the picture";
    return false;
  }
  GLint maxSide = 0;
  // 1600 x 1200 is still doubled, to 3200 x 2400; one more column and it is drawn at its own size.
  const int scale = long(width) * height <= kSupersampledPixels ? 2 : 1;
  // OSMesa draws straight into this memory, so it must keep its size and place until copyDown has
  // read it.
  std::vector<uint8_t> rgba(size_t(width) * scale * size_t(height) * scale * 4);
  if (!OSMesaMakeCurrent(context.get(), rgba.data(), GL_UNSIGNED_BYTE, width * scale,
                         height * scale)) {
    *error = "cannot make the off-screen OpenGL context current";
    return false;
  }
  OSMesaGetIntegerv(OSMESA_MAX_WIDTH, &maxSide);
  if (maxSide > 0 && (width * scale > maxSide || height * scale > maxSide)) {
    *error = "the picture is larger than the off-screen OpenGL allows";
    return false;
  }
  glViewport(0, 0, width * scale, height * scale);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawBackground();
  if (!scene.triangles.empty()) {
    setCamera(scene, view);
    setLights(view);
    drawPolygons(scene, progress);
    const float opacity = edgeOpacity(scene, view);
    if (opacity > 0.0f) drawEdges(scene, opacity, scale);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  // Drawing must be complete before the buffer is read.
  glFinish();
  *picture = panels::Image(width, height, 0, 0, 0);
  copyDown(rgba, scale, picture);
  if (progress) progress(1.0);
  return true;
}

}  // namespace ewhost::render
