#include "YlTzUndoEntity.h"

#include "DrawingHelpers.h"
#include "FormworkState.h"

ODRX_DXF_DEFINE_MEMBERS(YlTzUndoEntity, OdDbEntity, NEWOBJ_CONSTR, 31, 1, 0, u"YLTZUNDOENTITY",
                        u"YlTzUndoEntity | Description: MOBREL+ RC")

void TellUndoMarkerGone() {
  if (Formwork::FwEditorReactor* reactor = Formwork::Global().editorReactor) reactor->setUndoMarkerErased();
}

YlTzUndoEntity::YlTzUndoEntity() = default;
YlTzUndoEntity::~YlTzUndoEntity() = default;

OdResult YlTzUndoEntity::subErase(bool erasing) {
  if (erasing) TellUndoMarkerGone();
  return OdDbEntity::subErase(erasing);
}

OdDbObjectId& UndoMarkerId() {
  static OdDbObjectId id;
  return id;
}

void AddUndoEntityCommand() {
  YlTzUndoEntityPtr marker = YlTzUndoEntity::createObject();
  AppendEntityToSpace(marker.get(), UndoMarkerId(), u"*Model_Space", 1);
}
