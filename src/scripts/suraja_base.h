// What the Suraja base's rooms share with their cut-scenes and tests: the
// laboratory keycards, and the laboratory puzzle's combination.
#pragma once

namespace realm {
// The base's rooms, a part of the Suraja realm's script.
struct SurajaBase;
} // namespace realm

namespace suraja {

const char* const KEYCARD_A = "sur_a_keycard_a";
const char* const KEYCARD_B = "sur_a_keycard_b";
// The dropped keycard's model stem ("keycard.b3d", "keycard.png") and icon.
const char* const KEYCARD_MODEL = "keycard";
const char* const KEYCARD_ICON = "keycardicn.png";

// The laboratory's panels: for each panel (0 left, 1 right) and button
// (0 "A", 1 "B", 2 "C"), its place (from 0) in the panel's sequence of
// three presses.
const int COMBINATION[2][3] = {{1, 2, 0}, {2, 0, 1}};

// Whether pressing `button` of `panel` after `pressesBefore` presses keeps
// the panel's sequence right.
bool rightPress(int panel, int button, int pressesBefore);

} // namespace suraja
