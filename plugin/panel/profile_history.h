// The undo and redo steps of the profile's edits in one panel run.
#pragma once

#include <vector>

#include "settings/bevel_settings.h"

namespace edgewright {

// The profile and its selected point at one moment.
struct ProfileState {
  int selectedPoint = 0;
  std::vector<double> insets;  // pointCount entries
  std::vector<double> shifts;
};

ProfileState profileState(const BevelSettings &settings, int selectedPoint);
bool sameProfile(const ProfileState &state, const BevelSettings &settings);

// The steps back and forward; the oldest step goes once kHistorySteps are
// kept.
constexpr size_t kHistorySteps = 128;
struct ProfileHistory {
  std::vector<ProfileState> undo;  // the newest last
  std::vector<ProfileState> redo;
};

// An edit took the profile from `before` to what settings hold now: a step
// back to `before` is kept and the steps forward are dropped. Nothing is
// kept when the profile did not change.
void recordProfileEdit(ProfileHistory *history, ProfileState before, const BevelSettings &settings);

// Puts the profile back one step (undo) or forward one step (redo) and
// keeps the present one for the other way. False when there is no step.
bool undoProfileEdit(ProfileHistory *history, BevelSettings *settings, int *selectedPoint);
bool redoProfileEdit(ProfileHistory *history, BevelSettings *settings, int *selectedPoint);

void clearProfileHistory(ProfileHistory *history);

}  // namespace edgewright
