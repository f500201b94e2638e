#pragma once

#include "OdString.h"

constexpr int kPaperNameCount = 119;

struct PaperName {
  int units;  // 0 inches, 1 millimetres
  OdString name;
};

// The entry of a paper number below kPaperNameCount.
const PaperName& paperName(int number);
