// The cut line mark: drawn inside one cut view (its owner) along the line from which a further cut view
// (the mark's cut view) was made. That view keeps the mark as its owner mark.
#pragma once

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "PvReoCutViewApi.h"
#include "YlRcCutEntity.h"
#include "YlRcEntity.h"

class PVREOCUTVIEW_API YlRcCutViewMark : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcCutViewMark);

public:
  // The texts are kept in buffers of this many characters, the terminator included.
  static constexpr int kTextCapacity = 1000;

  YlRcCutViewMark();

  // The cut view made from this cut line.
  OdDbObjectId getMarkCutId() const;
  void setMarkCutId(const OdDbObjectId& id);

  YLRC_CUT_ENTITY_DEFAULTS
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
  // Record: the entity's part, Int32 31, Int32 the class version (2), then the mark's fields. A version
  // above 2 is not read (the object becomes a proxy).
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // Only the entity's part travels through DXF.
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  // What the record files, kept together so that a read can fill a copy and take it whole.
  struct Filed {
    OdInt32 version = 2;
    OdDbObjectId ownerId;
    OdDbObjectId cutId;
    bool visible = false;
    OdGePoint3d linePoints[2];
    double lineThickness = 0.0;
    OdGeVector3d lineDirection;
    double lineLength = 0.0;
    char16_t lineType[kTextCapacity] = {};
    OdDbObjectId lineTypeId;
    bool lineContinuous = false;
    OdInt16 markSymbol = 0;
    double symbolLength = 0.0;
    bool symbolVisible = false;
    char16_t text[kTextCapacity] = {};
    char16_t textStyle[kTextCapacity] = {};
    OdGeVector3d textDirection;
    double textHeight = 0.0;
    double textWidth = 0.0;
    OdInt16 textAngle = 0;
    bool textVisible = false;
    OdGePoint3d textPositions[2];
    OdGeVector3d depth;
    double linetypeScale = 1.0;
  };
  Filed m_filed;
};
typedef OdSmartPtr<YlRcCutViewMark> YlRcCutViewMarkPtr;
