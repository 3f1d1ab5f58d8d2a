// Loading a command module: dlopen (LoadLibrary on Windows), the descriptor
// checks, start-up and shut-down.
#include "host/module_loader.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cassert>
#include <cstdio>
#include <cstring>

namespace ewhost {
namespace {

// Eight digits, zero-padded, so two values line up in a message: 26 becomes 0x0000001A. That takes
// 11 bytes with the terminator, so 16 is enough.
std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

#ifdef _WIN32
// The system's text for its last error, on one line.
std::string lastLoadError() {
  // Read first, because later system calls, FormatMessageA among them, may replace the thread's
  // last error.
  const DWORD code = GetLastError();
  char text[512] = "";
  // No arguments are passed, so inserts such as %1 must be left as they are. On failure the length
  // is 0, which leads to the bare "error" and number below.
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, text, sizeof text, nullptr);
  std::string why(text, length);
  while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == ' '))
    why.pop_back();
  return why.empty() ? "error " + std::to_string(code) : why;
}
// A library named with forward slashes loads all the same; its own folder is
// searched for the libraries it needs.
void *openLibrary(const std::string &path) {
  std::string native = path;
  for (char &c : native)
    if (c == '/') c = '\\';
  return reinterpret_cast<void *>(
      LoadLibraryExA(native.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}
void *findSymbol(void *handle, const char *name) {
  return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void closeLibrary(void *handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
std::string lastLoadError() {
  // dlerror clears its message once read, so a second call would return null; the one result is
  // kept for both the test and the return.
  const char *why = dlerror();
  return why != nullptr ? why : "unknown error";
}
// RTLD_LOCAL: the module's own symbols must not resolve another module's.
void *openLibrary(const std::string &path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
void *findSymbol(void *handle, const char *name) { return dlsym(handle, name); }
void closeLibrary(void *handle) { dlclose(handle); }
#endif

// The result is false in every case, so a check can report and leave in one return statement. A
// null error drops the text.
bool fail(std::string *error, const std::string &text) {
  if (error != nullptr) *error = text;
  return false;
}

// Checks the descriptor's values and finds the named command server.
bool checkDescriptor(const ModuleDescriptor &descriptor, const std::string &path,
                     const char *serverName, const ServerRecord **server, std::string *error) {
  const std::string module = "module " + path;
  // The synchronisation value and version come first: until they match, the remaining fields can't
  // be relied on to have the expected layout.
  if (descriptor.sysSync != MOD_SYSSYNC)
    return fail(error, module + ": wrong synchronisation value " + hex(descriptor.sysSync) +
                           ", expected " + hex(MOD_SYSSYNC));
  if (descriptor.sysVersion != MOD_SYSVER)
    return fail(error, module + ": wrong descriptor version " +
                           std::to_string(descriptor.sysVersion) + ", expected " +
                           std::to_string(MOD_SYSVER));
  if (descriptor.sysMachine != MOD_MACHINE)
    return fail(error, module + ": wrong machine code " + hex(descriptor.sysMachine) +
                           ", expected " + hex(MOD_MACHINE));
  // The table has no count; a record with a null className ends it. A null table simply yields no
  // server.
  for (const ServerRecord *record = descriptor.serverDefs;
       record != nullptr && record->className != nullptr; ++record) {
    // The null test on name must stay ahead of the second strcmp, which can't take null.
    if (std::strcmp(record->className, LWMODCOMMAND_CLASS) != 0 || record->name == nullptr ||
        std::strcmp(record->name, serverName) != 0)
      continue;
    // The first record matching class and name decides: without an activate function the check
    // fails, even if a later record would match too.
    if (record->activate == nullptr)
      return fail(error, module + ": server " + serverName + " has no activate function");
    *server = record;
    return true;
  }
  return fail(error, module + " has no " + LWMODCOMMAND_CLASS + " server named " + serverName);
}

}  // namespace

// Once the library is open, every failure falls through to the single closeLibrary at the end; on
// success the handle passes to the returned object instead.
std::unique_ptr<LoadedModule> LoadedModule::load(const std::string &path, std::string *error,
                                                 const char *serverName) {
  assert(serverName != nullptr);
  void *handle = openLibrary(path);
  if (handle == nullptr) {
    fail(error, "cannot load module " + path + ": " + lastLoadError());
    return nullptr;
  }
  const auto *descriptor =
      static_cast<const ModuleDescriptor *>(findSymbol(handle, MOD_DESCRIPTOR_SYMBOL));
  const ServerRecord *server = nullptr;
  if (descriptor == nullptr) {
    fail(error, "module " + path + " has no " + MOD_DESCRIPTOR_SYMBOL + " symbol");
  } else if (checkDescriptor(*descriptor, path, serverName, &server, error)) {
    // Start-up is optional, and a result of 0 means failure. In that case shutdown isn't called,
    // since no LoadedModule exists to do so.
    if (descriptor->startup == nullptr || descriptor->startup() != 0)
      return std::unique_ptr<LoadedModule>(new LoadedModule(handle, descriptor, server, path));
    fail(error, "module " + path + ": start-up failed");
  }
  closeLibrary(handle);
  return nullptr;
}

// Takes over the open handle. The descriptor lies inside the library, so it is valid only until
// the handle is closed.
LoadedModule::LoadedModule(void *handle, const ModuleDescriptor *descriptor,
                           const ServerRecord *server, std::string path)
    : handle_(handle), descriptor_(descriptor), server_(server), path_(std::move(path)) {}

LoadedModule::~LoadedModule() {
  // Must come before closeLibrary, which may unmap both the descriptor and the shutdown code.
  if (descriptor_->shutdown != nullptr) descriptor_->shutdown();
  closeLibrary(handle_);
}

}  // namespace ewhost
