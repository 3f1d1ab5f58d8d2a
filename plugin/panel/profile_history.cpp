// The profile's undo and redo steps.
#include "panel/profile_history.h"

#include <algorithm>

namespace edgewright {
namespace {

// Undo and redo are two stacks of whole-profile snapshots. A step pushes the present profile on
// one stack and writes the newest snapshot of the other back into the settings, so the two
// directions share one routine. For an edit, the caller takes a snapshot with profileState before
// the change and hands it to recordProfileEdit afterwards.
void restore(const ProfileState &state, BevelSettings *settings, int *selectedPoint) {
  const int count = int(state.insets.size());
  std::copy(state.insets.begin(), state.insets.end(), settings->insets);
  std::copy(state.shifts.begin(), state.shifts.end(), settings->shifts);
  settings->pointCount = count;
  *selectedPoint = std::clamp(state.selectedPoint, count > 1 ? 1 : 0, count - 1);
}

void keep(std::vector<ProfileState> *steps, ProfileState state) {
  // Dropping the oldest before the push keeps the limit: at 128 steps the erase leaves 127 and the
  // push makes 128 again.
  if (steps->size() >= kHistorySteps) steps->erase(steps->begin());
  steps->push_back(std::move(state));
}

bool step(std::vector<ProfileState> *from, std::vector<ProfileState> *to, BevelSettings *settings,
          int *selectedPoint) {
  if (from->empty()) return false;
  // The present profile must be kept before restore overwrites the settings.
  keep(to, profileState(*settings, *selectedPoint));
  restore(from->back(), settings, selectedPoint);
  from->pop_back();
  return true;
}

}  // namespace

ProfileState profileState(const BevelSettings &settings, int selectedPoint) {
  const int count = std::clamp(settings.pointCount, 0, kMaxProfilePoints);
  ProfileState state;
  state.selectedPoint = selectedPoint;
  state.insets.assign(settings.insets, settings.insets + count);
  state.shifts.assign(settings.shifts, settings.shifts + count);
  return state;
}

bool sameProfile(const ProfileState &state, const BevelSettings &settings) {
  const size_t count = state.insets.size();
  // The count is compared first, so the arrays are read only when the lengths agree. The selected
  // point is left out, so selecting another point alone records no step.
  return settings.pointCount == int(count) &&
         std::equal(state.insets.begin(), state.insets.end(), settings.insets) &&
         std::equal(state.shifts.begin(), state.shifts.end(), settings.shifts);
}

void recordProfileEdit(ProfileHistory *history, ProfileState before,
                       const BevelSettings &settings) {
  if (before.insets.empty() || sameProfile(before, settings)) return;
  keep(&history->undo, std::move(before));
  history->redo.clear();
}

bool undoProfileEdit(ProfileHistory *history, BevelSettings *settings, int *selectedPoint) {
  return step(&history->undo, &history->redo, settings, selectedPoint);
}

bool redoProfileEdit(ProfileHistory *history, BevelSettings *settings, int *selectedPoint) {
  return step(&history->redo, &history->undo, settings, selectedPoint);
}

void clearProfileHistory(ProfileHistory *history) {
  history->undo.clear();
  history->redo.clear();
}

}  // namespace edgewright
