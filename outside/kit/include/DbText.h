// OdDbText: a single line of text. position is the start of the base line; alignmentPoint is the
// point the alignment refers to (used unless the mode is left/base). Angles in radians.
//
// Extents come from a simple fixed metric (the kit has no fonts): every character advances
// 0.6 * height * widthFactor, capitals reach 1 * height above the base line, nothing goes below it.
#pragma once

#include "DbEntity.h"

namespace OdDb {
enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
}  // namespace OdDb

class ORVA_KIT_API OdDbText : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbText);

public:
  OdDbText();
  ~OdDbText() override;

  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  OdGePoint3d alignmentPoint() const;
  void setAlignmentPoint(const OdGePoint3d& point);
  // True for every mode but left/base (the alignment point then decides).
  bool isDefaultAlignment() const;
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double thickness() const;
  void setThickness(double thickness);
  double oblique() const;
  void setOblique(double angle);
  double rotation() const;
  void setRotation(double angle);
  // A negative height or a width factor not above 0 throws OdError(eInvalidInput).
  double height() const;
  void setHeight(double height);
  double widthFactor() const;
  void setWidthFactor(double factor);
  bool isMirroredInX() const;
  void mirrorInX(bool mirror);
  bool isMirroredInY() const;
  void mirrorInY(bool mirror);
  OdString textString() const;
  void setTextString(const OdString& text);
  OdDbObjectId textStyle() const;
  void setTextStyle(const OdDbObjectId& styleId);
  OdDb::TextHorzMode horizontalMode() const;
  void setHorizontalMode(OdDb::TextHorzMode mode);
  OdDb::TextVertMode verticalMode() const;
  void setVerticalMode(OdDb::TextVertMode mode);
  // Moves position so that the text sits as its modes say about the alignment point.
  void adjustAlignment(OdDbDatabase* database = nullptr);
  // The corners of the text box: bottom left, bottom right, top left, top right (world).
  void getBoundingPoints(OdGePoint3dArray& points) const;

  void subSetDatabaseDefaults(OdDbDatabase* database) override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // The plane of the normal through the text's point.
  OdResult subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                             const OdGeMatrix3d& view, OdGePoint3dArray& points, OdIntArray& geomIds) const override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // Advance of one character and cap height of the fixed metric, per unit height.
  static constexpr double kCharAdvance = 0.6;

protected:
  // The first "AcDbText" subclass alone: the attributes follow it with their own subclass (whose group 74
  // is the vertical mode).
  void dxfOutTextFields(OdDbDxfFiler* filer) const;
  OdResult dxfInTextFields(OdDbDxfFiler* filer, bool secondSubclass);

private:
  OdGePoint3d m_position;
  OdGePoint3d m_alignment;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  double m_thickness = 0.0;
  double m_oblique = 0.0;
  double m_rotation = 0.0;
  double m_height = 1.0;
  double m_widthFactor = 1.0;
  OdInt16 m_generation = 0;  // 2 mirrored in X, 4 mirrored in Y
  OdString m_text;
  OdDbObjectId m_style;
  OdDb::TextHorzMode m_horz = OdDb::kTextLeft;
  OdDb::TextVertMode m_vert = OdDb::kTextBase;
};
typedef OdSmartPtr<OdDbText> OdDbTextPtr;
