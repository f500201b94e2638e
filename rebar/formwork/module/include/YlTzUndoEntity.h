// The undo marker: an empty entity the formwork drawing phase leaves in model space as the last step of
// the undo history. When an undo takes it away, the drawing phase's editor reactor is told, and at the
// end of that command a new marker is put in.
#pragma once

#include "YlShShapeApi.h"

#include "DbEntity.h"
#include "DbObjectId.h"

class PVREOFORMWORK_API YlTzUndoEntity : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(YlTzUndoEntity);

public:
  YlTzUndoEntity();
  ~YlTzUndoEntity() override;

protected:
  // An erase (not an unerase) tells the drawing phase's editor reactor, when one is open.
  OdResult subErase(bool erasing) override;
};
typedef OdSmartPtr<YlTzUndoEntity> YlTzUndoEntityPtr;

// Tells the drawing phase's editor reactor, when one is open, that its marker went. The kit takes an
// appended object back by un-appending it, without an erase, so the drawing phase's database reactor
// tells it for an un-appended marker too.
PVREOFORMWORK_API void TellUndoMarkerGone();

// The last marker the plug-in made (module-wide).
PVREOFORMWORK_API OdDbObjectId& UndoMarkerId();

// The command "YlRcAddUndoEntity": a new marker appended to model space of the working drawing.
PVREOFORMWORK_API void AddUndoEntityCommand();
