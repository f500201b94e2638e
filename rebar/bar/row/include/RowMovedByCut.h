// The row one of its cuts moves now: the cut carries its own motion into the model, moves the bars measured
// with the row itself and tells its descriptions and dimensions. The row is then not moved for itself,
// whatever is gripped, and leaves its descriptions to the cut (told by both, the bars a dimension measures
// with it moved twice).
#pragma once

#include "DbObjectId.h"
#include "PvReoBarApi.h"

class PVREOBAR_API RowMovedByCut {
public:
  explicit RowMovedByCut(const OdDbObjectId& row);
  ~RowMovedByCut();
  RowMovedByCut(const RowMovedByCut&) = delete;
  RowMovedByCut& operator=(const RowMovedByCut&) = delete;
  static bool now(const OdDbObjectId& row);

private:
  OdDbObjectId m_was;
};
