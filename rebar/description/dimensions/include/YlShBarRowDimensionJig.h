// The drags that place a new row dimension after the row description has chosen its bars: the straight
// one sets how far the dimension line stands off the bars, the arc one the cut radius. Each owns its
// dimension until the drawing takes it or the drag is cancelled, and applies the row description
// dialog's settings to it as they change.
#pragma once

#include "OdString.h"
#include "OvEd.h"
#include "PvReoDescriptionApi.h"
#include "YlShBarArcDimension.h"
#include "YlShBarRowDimension.h"

class CRowDescCreator;
struct RowDescDialogData;

// Set by the splitting of a row cut when the cut stands off its cut point (translation longer than 1e-4);
// the straight jig then keeps the dimension out of the bar direction.
PVREODESCRIPTION_API void setRowCutOffset(bool offset);
PVREODESCRIPTION_API bool rowCutOffset();

class PVREODESCRIPTION_API YlShBarRowDimensionJig : public OvEdJig {
public:
  YlShBarRowDimensionJig();
  ~YlShBarRowDimensionJig() override;

  void setUp(bool isARow, bool isRegular, const OdDbObjectIdArray& bars, int first, int last, int unused,
             bool straightArc, CRowDescCreator* context);
  // 0 with the new dimension's id, 372 when cancelled (nothing is left in the drawing).
  Orva::ErrorStatus run(OdDbObjectId& id);

  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override { return dragDimension; }

  YlShBarRowDimension* dragDimension = nullptr;
  OdGePoint3d sampledPoint;
  RowDescDialogData* descSettings = nullptr;
  bool regularWanted = false;
  OdString promptDialog;
  OdString promptPlain;
  OdString keywords;
  OdDbObjectId layerId;
  CRowDescCreator* commandContext = nullptr;

private:
  void applySettings();
  void dropDimension();
};

class PVREODESCRIPTION_API YlShBarArcDimensionJig : public OvEdJig {
public:
  YlShBarArcDimensionJig();
  ~YlShBarArcDimensionJig() override;

  void setUp(bool isRegular, const OdDbObjectIdArray& bars, int first, int last, CRowDescCreator* context);
  Orva::ErrorStatus run(OdDbObjectId& id);

  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override { return dragDimension; }

  OdGePoint3d jigCenter;
  YlShBarArcDimension* dragDimension = nullptr;
  OdGePoint3d sampledPoint;
  RowDescDialogData* descSettings = nullptr;
  OdString promptDialog;
  OdString promptPlain;
  OdString keywords;
  OdDbObjectId layerId;
  CRowDescCreator* commandContext = nullptr;

private:
  void applySettings();
  void computeCenter(const OdDbObjectIdArray& bars, int first, int last);
  void dropDimension();
};
