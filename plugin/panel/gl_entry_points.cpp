// The OpenGL 1.1 calls of the curve drawing, found at the first call among
// the GL libraries the host has loaded, so that loading the module loads no
// GL library and a command run without a panel never pulls one in.
//
// Each call goes to the first definition in the process's global scope:
// whichever GL the host draws its panels with (an off-screen Mesa, say),
// which then acts on the context current at the call. A host that has loaded
// no GL globally is served by the system's libGL.so.1; with none at all the
// calls draw nothing. The names stay hidden in the module, so the lookup
// never finds these definitions themselves.
#include <dlfcn.h>

namespace {

using Enum = unsigned int;
using Bitfield = unsigned int;
using Uint = unsigned int;

// The entry points, in one table looked up once.
struct EntryPoints {
  void (*begin)(Enum);
  void (*end)();
  void (*vertex2d)(double, double);
  void (*newList)(Uint, Enum);
  void (*endList)();
  void (*callList)(Uint);
  void (*pointSize)(float);
  void (*matrixMode)(Enum);
  void (*loadIdentity)();
  void (*enable)(Enum);
  void (*disable)(Enum);
  void (*translated)(double, double, double);
  void (*scaled)(double, double, double);
  void (*hint)(Enum, Enum);
  void (*flush)();
  void (*color3d)(double, double, double);
  void (*clearColor)(float, float, float, float);
  void (*clear)(Bitfield);
  void (*blendFunc)(Enum, Enum);
};

template <typename Function>
void find(void *library, const char *name, Function *entry) {
  void *address = dlsym(library, name);
  if (address == nullptr) return;
  *entry = reinterpret_cast<Function>(address);
}

EntryPoints lookUp() {
  void *library = RTLD_DEFAULT;
  if (dlsym(RTLD_DEFAULT, "glBegin") == nullptr) {
    library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return EntryPoints{};
  }
  EntryPoints gl{};
  find(library, "glBegin", &gl.begin);
  find(library, "glEnd", &gl.end);
  find(library, "glVertex2d", &gl.vertex2d);
  find(library, "glNewList", &gl.newList);
  find(library, "glEndList", &gl.endList);
  find(library, "glCallList", &gl.callList);
  find(library, "glPointSize", &gl.pointSize);
  find(library, "glMatrixMode", &gl.matrixMode);
  find(library, "glLoadIdentity", &gl.loadIdentity);
  find(library, "glEnable", &gl.enable);
  find(library, "glDisable", &gl.disable);
  find(library, "glTranslated", &gl.translated);
  find(library, "glScaled", &gl.scaled);
  find(library, "glHint", &gl.hint);
  find(library, "glFlush", &gl.flush);
  find(library, "glColor3d", &gl.color3d);
  find(library, "glClearColor", &gl.clearColor);
  find(library, "glClear", &gl.clear);
  find(library, "glBlendFunc", &gl.blendFunc);
  return gl;
}

const EntryPoints &gl() {
  static const EntryPoints entryPoints = lookUp();
  return entryPoints;
}

// Calls the entry point when the GL has it.
template <typename Function, typename... Args>
void call(Function function, Args... args) {
  if (function != nullptr) function(args...);
}

}  // namespace

#define EW_GL_CALL __attribute__((visibility("hidden")))

extern "C" {
EW_GL_CALL void glBegin(Enum mode) { call(gl().begin, mode); }
EW_GL_CALL void glEnd() { call(gl().end); }
EW_GL_CALL void glVertex2d(double x, double y) { call(gl().vertex2d, x, y); }
EW_GL_CALL void glNewList(Uint list, Enum mode) { call(gl().newList, list, mode); }
EW_GL_CALL void glEndList() { call(gl().endList); }
EW_GL_CALL void glCallList(Uint list) { call(gl().callList, list); }
EW_GL_CALL void glPointSize(float size) { call(gl().pointSize, size); }
EW_GL_CALL void glMatrixMode(Enum mode) { call(gl().matrixMode, mode); }
EW_GL_CALL void glLoadIdentity() { call(gl().loadIdentity); }
EW_GL_CALL void glEnable(Enum capability) { call(gl().enable, capability); }
EW_GL_CALL void glDisable(Enum capability) { call(gl().disable, capability); }
EW_GL_CALL void glTranslated(double x, double y, double z) { call(gl().translated, x, y, z); }
EW_GL_CALL void glScaled(double x, double y, double z) { call(gl().scaled, x, y, z); }
EW_GL_CALL void glHint(Enum target, Enum mode) { call(gl().hint, target, mode); }
EW_GL_CALL void glFlush() { call(gl().flush); }
EW_GL_CALL void glColor3d(double r, double g, double b) { call(gl().color3d, r, g, b); }
EW_GL_CALL void glClearColor(float r, float g, float b, float a) {
  call(gl().clearColor, r, g, b, a);
}
EW_GL_CALL void glClear(Bitfield mask) { call(gl().clear, mask); }
EW_GL_CALL void glBlendFunc(Enum source, Enum destination) {
  call(gl().blendFunc, source, destination);
}
}
