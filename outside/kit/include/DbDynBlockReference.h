// Dynamic blocks: a block definition is dynamic when its extension dictionary holds the enhanced-block
// representation ("ACAD_ENHANCEDBLOCK"). This kit evaluates no parameters or actions.
#pragma once

#include "DbObjectId.h"

class ORVA_KIT_API OdDbDynBlockReference {
public:
  // Whether the block table record is a dynamic block definition (false for ids that open no record).
  static bool isDynamicBlock(const OdDbObjectId& blockTableRecordId);
};
