// OdDbMText: paragraph text. location is the attachment point; the text runs along direction in the
// plane of the normal. Lines are broken at "\P" (and new lines) and, with a width set, at spaces.
//
// Sizes come from the same fixed metric as OdDbText: each character advances 0.6 * textHeight, a line
// is 1 textHeight high and lines are 5/3 * textHeight * lineSpacingFactor apart. Formatting codes
// other than \P are not interpreted (they count as characters).
#pragma once

#include "CmTransparency.h"
#include "DbCmColor.h"
#include "DbEntity.h"
#include "Ge/GeDoubleArray.h"

namespace OdDb {
// How a multiline text's line spacing factor is taken: the lines at least that far apart, or exactly.
enum LineSpacingStyle { kAtLeast = 1, kExactly = 2 };
}  // namespace OdDb

class ORVA_KIT_API OdDbMText : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbMText);

public:
  enum AttachmentPoint {
    kTopLeft = 1, kTopCenter = 2, kTopRight = 3, kMiddleLeft = 4, kMiddleCenter = 5, kMiddleRight = 6,
    kBottomLeft = 7, kBottomCenter = 8, kBottomRight = 9,
  };
  enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };

  OdDbMText();
  ~OdDbMText() override;

  OdGePoint3d location() const;
  void setLocation(const OdGePoint3d& location);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  // The unit direction of the lines (in the plane of the normal).
  OdGeVector3d direction() const;
  void setDirection(const OdGeVector3d& direction);
  // The angle of the direction from the entity's X axis about the normal.
  double rotation() const;
  void setRotation(double angle);
  double width() const;
  void setWidth(double width);
  // The frame's height as defined (0: none, the text decides); a negative or infinite one gives
  // eInvalidInput.
  double height() const;
  void setHeight(double height);
  double textHeight() const;
  void setTextHeight(double height);
  AttachmentPoint attachment() const;
  void setAttachment(AttachmentPoint attachment);
  FlowDirection flowDirection() const;
  void setFlowDirection(FlowDirection direction);
  double lineSpacingFactor() const;
  void setLineSpacingFactor(double factor);
  OdDb::LineSpacingStyle lineSpacingStyle() const;
  void setLineSpacingStyle(OdDb::LineSpacingStyle style);
  OdString contents() const;
  void setContents(const OdString& text);
  OdDbObjectId textStyle() const;
  void setTextStyle(const OdDbObjectId& styleId);

  // The columns other programs lay the text out in (the kit draws it in one). A kind without an
  // enumerator, a negative count, or a width, gutter or height that is negative or not finite gives
  // eInvalidInput.
  enum ColumnType { kNoColumns = 0, kStaticColumns = 1, kDynamicColumns = 2 };
  struct Columns {
    ColumnType type = kNoColumns;
    OdInt32 count = 0;
    double width = 0.0, gutter = 0.0;
    bool autoHeight = false, flowReversed = false;
    OdGeDoubleArray heights;  // of each column, dynamic columns of manual heights only
  };
  Columns columns() const;
  void setColumns(const Columns& columns);

  // The background other programs fill the text's frame with (the kit draws none): flags of the fill
  // (kFillOn with the colour, kWindowColor the drawing window's colour in its place, kTextFrame a frame
  // drawn round the text), the colour, the margin round the text as a factor of the text height and the
  // fill's transparency. Other flags, or a factor that is not above 0 or not finite, give eInvalidInput.
  enum BackgroundFlags { kFillOn = 1, kWindowColor = 2, kTextFrame = 16 };
  struct Background {
    OdInt32 flags = 0;
    OdCmColor color;
    double scale = 1.5;
    OdCmTransparency transparency;
  };
  Background background() const;
  void setBackground(const Background& background);

  double actualWidth() const;
  double actualHeight() const;
  // The corners of the text box: top left, top right, bottom left, bottom right (world).
  void getBoundingPoints(OdGePoint3dArray& points) const;

  void subSetDatabaseDefaults(OdDbDatabase* database) override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // The plane of the normal through the text's point.
  OdResult subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // The lines as laid out by the metric.
  OdArray<OdString> lines() const;

private:
  OdGePoint3d m_location;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  OdGeVector3d m_direction = OdGeVector3d(1.0, 0.0, 0.0);
  double m_width = 0.0;
  double m_definedHeight = 0.0;
  Columns m_columns;
  Background m_background;
  double m_height = 1.0;
  double m_lineSpacing = 1.0;
  OdDb::LineSpacingStyle m_lineSpacingStyle = OdDb::kAtLeast;
  AttachmentPoint m_attachment = kTopLeft;
  FlowDirection m_flow = kLtoR;
  OdString m_contents;
  OdDbObjectId m_style;
};
typedef OdSmartPtr<OdDbMText> OdDbMTextPtr;
