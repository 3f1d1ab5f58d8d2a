// The preset the cost tables bevel with, stored in the per-user preset library.
#pragma once

// The command's argument text that bevels with the stored preset.
constexpr const char *kTablePresetArgument = "p Table-ns";

// Stores the preset "Table" as the only one of the library: "Group" or
// "Solo", "Inner", the profile of two points (0,0 0.1,0.05), of three to the
// same end, or a ten-point quarter round of radius 0.1. False when it cannot.
bool storeTablePreset(bool solo, int points);
