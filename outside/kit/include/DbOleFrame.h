// OdDbOleFrame: the base of the entities that show an embedded OLE object. The kit holds the class only
// (for type tests); the OLE objects themselves are not here.
#pragma once

#include "DbEntity.h"

class ORVA_KIT_API OdDbOleFrame : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbOleFrame);

protected:
  OdDbOleFrame();

public:
  ~OdDbOleFrame() override;

  // The kit keeps no corners or object of a frame, so there is nothing a matrix would change: any is
  // taken, and a block holding a frame explodes under any placement.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
};
typedef OdSmartPtr<OdDbOleFrame> OdDbOleFramePtr;

// The OLE frame of current drawings (OLE2FRAME); as its base, the class only.
class ORVA_KIT_API OdDbOle2Frame : public OdDbOleFrame {
  ODRX_DECLARE_MEMBERS(OdDbOle2Frame);

public:
  OdDbOle2Frame();
  ~OdDbOle2Frame() override;
};
typedef OdSmartPtr<OdDbOle2Frame> OdDbOle2FramePtr;
