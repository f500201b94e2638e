// A base definition as an older drawing may hold it: its two member lists of any lengths. No count list is
// what a record filed with no counts reads back as.
#pragma once

#include <vector>

#include "YlRcBarBaseDefinition.h"

class FiledBase : public YlRcBarBaseDefinition {
public:
  FiledBase(const OdArray<OdDbObjectId>& ids, const std::vector<int16_t>* counts, double diameter = 0.012) {
    barDiameter = diameter;
    barBaseIdArray = new OdArray<OdDbObjectId>(ids);
    if (!counts) return;
    barBaseCountArray = new OdArray<int16_t>();
    for (int16_t n : *counts) barBaseCountArray->append(n);
  }
};
