// One bar of the row-from-bars command while it sorts the bars along the first one: the bar's point in
// the first bar's frame and the bar's index in the command's lists. The command allocates them one by
// one and deletes each after reading it in sorted order.
#pragma once

#include <cstdint>

#include "Ge/GePoint3d.h"

struct BarSortItem {
  BarSortItem(const OdGePoint3d& pointArg, int32_t indexArg) : point(pointArg), index(indexArg) {}

  OdGePoint3d point;
  int32_t index;
};
