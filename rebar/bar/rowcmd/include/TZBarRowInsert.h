// The command object of the bar row commands; so far the spacing confirmation the laying flows share.
#pragma once

#include <cstdint>

#include "PvReoBarApi.h"

struct CKladeniData;

class PVREOBAR_API TZBarRowInsert {
public:
  // 0 when the spacing is 0, within the design limits for the record's diameter, or accepted by the user
  // (now, or before: the record's spacingConfirmed bit 0 below, bit 1 above); 367 refused below the
  // minimum (text 5174), 368 above the maximum (text 5175). With flags exactly 3 and alongBars set the
  // spacing is first taken square to the bars.
  int32_t confirmBarSpacing(double spacing, CKladeniData& record, bool alongBars);
};
