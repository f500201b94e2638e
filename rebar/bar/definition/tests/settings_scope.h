// Bar settings changed for the length of a test scope.
#pragma once

#include "CallFunctions.h"
#include "TZDataBar.h"

// Segments shorter than the minimum raise 355 while the scope lasts.
class ShortSegmentWarning {
public:
  explicit ShortSegmentWarning(double minimum) : m_saved(CallGetDataBar()->MinLenSectBar) {
    CallGetDataBar()->MinLenSectBar = minimum;
  }
  ~ShortSegmentWarning() { CallGetDataBar()->MinLenSectBar = m_saved; }

private:
  double m_saved;
};
