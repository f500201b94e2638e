// A catalogue case run through the hub and checked against what it must give: vertices, cover entries,
// arc indexes, code, number and end values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "Ge/GePoint3d.h"

struct Pt {
  double x, y, z = 0;
};
struct CoverEntry {
  double x, y, offset;
  double z = 0;
};

struct Case {
  const char* what;
  int32_t type;
  int32_t row;
  std::vector<double> sizes;   // A, B, C ... as the dialog holds them
  std::vector<double> covers;  // dialog lengths
  double diameter = 10;
  std::vector<Pt> picks;  // P0, P1 ...
  std::vector<Pt> vertices;
  std::vector<CoverEntry> entries;  // empty: not checked
  std::vector<int32_t> arcs;
  std::u16string code;
  int32_t number = 0;
  double start = 0, end = 0;
  int32_t outer = 0;
  double scale = 1;  // of the cut view the bar is drawn in
  int32_t mark = 0;
  double tol = 1e-9;
};

// The record of the case; a scale other than 1 puts it into a cut view of that scale in the working drawing.
BarDialogParams RecordOf(const Case& c);
// The picks of the case into the work area (the slots it does not name are zero).
void PickPoints(const std::vector<Pt>& picks);
// Runs the case through the hub and checks every result it names.
void ExpectCase(const Case& c);
