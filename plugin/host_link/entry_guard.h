// The one wrapper that every function the host calls into goes through, so
// that no exception of the plug-in ever unwinds into the host.
#pragma once

#include <exception>
#include <new>

#include "host_link/host_access.h"

namespace edgewright {

// What the user is shown when an entry point stops on an exception.
constexpr const char *kOutOfMemoryMessage =
    "The selection is too large for the memory available, so the command was stopped and the "
    "open mesh edit was discarded.";
constexpr const char *kInternalFaultMessage =
    "An internal fault stopped the command, and the open mesh edit was discarded.";

// Runs body() and returns its result. Should it throw, everything the body's
// own scopes hold has been released by then (a run scope discards an open
// mesh edit); the user is told through global (when not null) with an
// "Edgewright Error" and failureCode is returned.
template <class Body>
int guardedEntry(GlobalFunc global, int failureCode, Body &&body) noexcept {
  const char *message = nullptr;
  try {
    return body();
  } catch (const std::bad_alloc &) {
    message = kOutOfMemoryMessage;
  } catch (...) {
    message = kInternalFaultMessage;
  }
  showMessage(global, kErrorTitle, message);
  return failureCode;
}

}  // namespace edgewright
