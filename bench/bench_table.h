// A bar schedule of the benchmarks: every text 2.5 high, an A4 page with borders of 10.
#pragma once

#include "YlShTable.h"

inline void SetUpA4Table(YlShTable* t) {
  for (auto set : {&YlShTable::setInscrTxtParams, &YlShTable::setHeadTxtParams, &YlShTable::setFootTxtParams,
                   &YlShTable::setColumnTxtParams, &YlShTable::setTableTxtParams,
                   &YlShTable::setDocumenationTxtParams})
    (t->*set)(2.5, 1.0, OdDbObjectId(), 256);
  t->setSize(210, 297, 0);
  t->setBorder(10, 10, 10, 10);
}
