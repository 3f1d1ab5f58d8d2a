// The C locale for the numbers of the plug-in's files, whatever locale the
// host process runs in, so that a file written on a decimal-comma system
// reads anywhere.
#pragma once

namespace edgewright {

// While one lives, the formatted input and output of this thread (printf,
// scanf, strtod) use the C locale; the thread's locale is restored after.
class CNumberScope {
 public:
  CNumberScope();
  ~CNumberScope();
  CNumberScope(const CNumberScope &) = delete;
  CNumberScope &operator=(const CNumberScope &) = delete;

 private:
  void *previous_ = nullptr;  // the locale to restore, or none
#ifndef _WIN32
  void *c_ = nullptr;  // the C locale this scope made and frees
#endif
#ifdef _WIN32
  int previousMode_ = 0;
#endif
};

}  // namespace edgewright
