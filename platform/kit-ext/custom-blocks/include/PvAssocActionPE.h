// The evaluation of 2D constraint groups of parametric blocks: the changes of the group's modified
// curves go to the geometries constrained to them, one constraint at a time (PvConstraintRules.h). The
// module registers one static instance on OdDbAssoc2dConstraintGroup; the kit writes the changed
// geometry to the entities afterwards.
#pragma once

#include "DbAssocAction.h"

class PvAssocActionPE : public AssocActionPE {
  ODRX_DECLARE_MEMBERS(PvAssocActionPE);

public:
  ~PvAssocActionPE() override;
  // Anything but a 2D constraint group is left alone. Kit errors raised on the way leave here; what
  // was changed before them stays.
  void evaluate(OdDbAssocAction* action) override;
};
