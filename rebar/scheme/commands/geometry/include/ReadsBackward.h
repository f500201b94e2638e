// The one turn every scheme text, mark and laid-down scheme is read by.
#pragma once

// Whether a direction turned that far (radians, [0, 2 pi)) about +Z from its reading direction reads
// upside down: more than 95 and less than 275 degrees. Each bound lies a hair inside its degree, so that
// 95 and 275 degrees, however rounded, both read forward.
inline bool ReadsBackward(double angle) { return angle > 1.658062789395 && angle < 4.799655442984019; }
