// The guard for the panel callbacks the host calls (panel draw, mouse and
// key callbacks, control events, item lists): their bodies run inside
// guardedEntry, so that no exception unwinds into the host.
#pragma once

#include "host_link/entry_guard.h"

namespace edgewright {

// Runs a callback body that returns nothing; an exception is reported as an
// "Edgewright Error" through the current run's global function.
template <class Body>
void guardedCallback(Body &&body) noexcept {
  guardedEntry(currentRun.global, 0, [&] {
    body();
    return 0;
  });
}

// Runs a callback body that returns a value; fallback on an exception.
template <class Result, class Body>
Result guardedValue(Result fallback, Body &&body) noexcept {
  Result result = fallback;
  guardedEntry(currentRun.global, 0, [&] {
    result = body();
    return 0;
  });
  return result;
}

}  // namespace edgewright
