// The curve editor's cost through OSMesa: one redraw of a 255-point profile,
// and one point-drag event on it (the move, the other points following in
// the Ctrl with Shift mode, and the redraw it ends with), for the largest
// default area (800 x 800) and the largest the preferences accept
// (2000 x 1500). A frame is 16 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "modeler_panels.h"
#include "host/panels/osmesa_area.h"
#include "panel/curve_drag.h"
#include "panel/curve_drawing.h"

using namespace edgewright;

namespace {

struct Bench {
  Bench(int w, int h) : width(w), height(h), area(w, h) {
    settings->minGridPix = 25.0;
    settings->pointCount = kMaxProfilePoints;
    for (int i = 0; i < kMaxProfilePoints; ++i) {
      settings->insets[i] = 0.01 * i;
      settings->shifts[i] = 0.5 * std::sin(i * 0.1);
    }
    fitView(*settings, &view, w, h);
  }
  void redraw() {
    drawCurveArea(*settings, &view, selectedPoint, width, height, 0, label);
    area.finish();
  }

  int width, height;
  ewhost::panels::OsMesaArea area;
  std::unique_ptr<BevelSettings> settings = std::make_unique<BevelSettings>();
  CurveView view;
  int selectedPoint = 100;
  char label[kGridLabelSize] = "";
};

// Redraws straight into the bench's area, as the panel's area control does.
struct DrawingHost : EditorHost {
  explicit DrawingHost(Bench *b) : bench(b) {}
  void getCursor(int *x, int *y) override { *x = *y = 0; }
  void setCursor(int, int) override {}
  void hideCursor() override {}
  void showCursor() override {}
  void pressEscape() override {}
  void redrawArea() override { bench->redraw(); }
  void showPoint(double, double) override {}
  void redrawViewButtons() override {}
  void warn(const char *) override {}
  Bench *bench;
};

void BM_Redraw(benchmark::State &state) {
  Bench bench(int(state.range(0)), int(state.range(1)));
  if (!bench.area.ready()) {
    state.SkipWithError("no OSMesa context");
    return;
  }
  for (auto _ : state) bench.redraw();
}

void BM_PointDragEvent(benchmark::State &state) {
  Bench bench(int(state.range(0)), int(state.range(1)));
  if (!bench.area.ready()) {
    state.SkipWithError("no OSMesa context");
    return;
  }
  DrawingHost host(&bench);
  CurveEditorState editor;
  int reopen = 0;
  EditorContext context{*bench.settings,
                        bench.view,
                        editor,
                        bench.selectedPoint,
                        reopen,
                        {0, 0, 416, bench.width, bench.height},
                        host};
  snapshotProfile(*bench.settings, &editor.profileSnapshot);
  editor.dragHandler = DragHandler::kPointDrag;
  const int qualifiers = MOUSE_DOWN | MOUSE_LEFT | IQ_CTRL | IQ_SHIFT;
  int step = 0;
  for (auto _ : state) {
    const AreaPixel pixel = {bench.width / 2 + (step % 20), bench.height / 2 - (step % 10)};
    dragPoint(context, qualifiers, pixel);
    ++step;
  }
}

}  // namespace

BENCHMARK(BM_Redraw)->Args({800, 800})->Args({2000, 1500})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointDragEvent)->Args({800, 800})->Args({2000, 1500})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
