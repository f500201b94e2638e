// OdDbDimension: the base of the dimension kinds. It holds what every dimension has (text, text position
// and rotation, horizontal rotation, normal, the dimension style) and the overrides of the dimension
// variables (DbDimVariables.h): a variable reads its override when the dimension has one, else its
// dimension style's value (the drawing's current style while none is set, the kit's default outside a
// drawing); a setter records an override on this dimension only. The pieces (extension lines, dimension
// line or arc, arrowheads, text) are built from them at every draw and explode, unless the dimension
// came with a block of them (dimBlockId). The kinds: OdDbAlignedDimension (DbAlignedDimension.h), OdDbRotatedDimension,
// OdDb2LineAngularDimension, OdDb3PointAngularDimension, OdDbRadialDimension, OdDbDiametricDimension,
// OdDbOrdinateDimension, each with its defining points.
#pragma once

#include <utility>
#include <vector>

#include "DbDimVariables.h"
#include "DbEntity.h"
#include "OdString.h"

class OdDbDimStyleTableRecord;

class ORVA_KIT_API OdDbDimension : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbDimension);

public:
  OdDbDimension();
  ~OdDbDimension() override;

  // Empty: the measurement; "<>" in it stands for the measurement.
  OdString dimensionText() const;
  void setDimensionText(const OdString& text);
  // The middle of the text: the one set, or where recomputeDimBlock put it while the default position
  // is in use.
  OdGePoint3d textPosition() const;
  void setTextPosition(const OdGePoint3d& position);
  void useDefaultTextPosition();
  bool isUsingDefaultTextPosition() const;
  double textRotation() const;
  void setTextRotation(double angle);
  double horizontalRotation() const;
  void setHorizontalRotation(double angle);
  OdGeVector3d normal() const;
  // A zero vector throws eInvalidInput.
  void setNormal(const OdGeVector3d& normal);
  OdDbObjectId dimensionStyle() const;
  void setDimensionStyle(const OdDbObjectId& styleId);

  // What the dimension measures: a length in drawing units, an angle in radians.
  double getMeasurement() const;
  double measurement() const { return getMeasurement(); }

  ODDB_DIM_VARIABLES(ODDB_DIM_DECLARE_ACCESSORS)
  const OdDbDimVarValue& dimVar(OdDbDimVar var) const;
  void setDimVar(OdDbDimVar var, const OdDbDimVarValue& value);
  // The overrides this dimension holds, in the table's order.
  std::vector<std::pair<OdDbDimVar, OdDbDimVarValue>> dimOverrides() const;
  void removeDimOverrides();

  // Every variable of the record becomes an override of this dimension.
  void setDimstyleData(const OdDbDimStyleTableRecord* record);
  void setDimstyleData(const OdDbObjectId& styleId);
  // The values in force into a record.
  void getDimstyleData(OdDbDimStyleTableRecord* record) const;

  // Puts the text position where the pieces put it (the default position in use), whatever the flag.
  void recomputeDimBlock(bool forceUpdate = true);

  // The block of the dimension's pieces it was given (as other programs' files bring it): drawn and
  // exploded in place of the pieces while the dimension's defining data (points, text and its position,
  // rotations, normal, style, overrides) are what they were then. Null without one, and once that data
  // has changed: the block no longer shows the dimension, which then draws its pieces again. A block
  // edited or a style changed afterwards is not noticed.
  OdDbObjectId dimBlockId() const;
  void setDimBlockId(const OdDbObjectId& blockId);

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  // The pieces, with the dimension's properties and the variables' colours.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  // The plane of the normal through the kind's first DXF point (10).
  OdResult subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;
  void subSetDatabaseDefaults(OdDbDatabase* database) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // The defining points of DXF, by group code (10, 13, 14, 15, 16), with group 40 (leader length), 50
  // (the rotated kind's angle) and the flags of group 70 above the kind.
  struct DxfPoints {
    OdGePoint3d p10, p13, p14, p15, p16;
    double g40 = 0.0, g50 = 0.0;
    OdInt16 flags = 0;
  };
  // The kind number of group 70's low bits (0 rotated ... 6 ordinate).
  virtual int dxfKind() const = 0;

  // What the kinds draw their pieces with (the kit's own).
  struct Pieces;

protected:
  // The kind's pieces; textAt is where the text goes when the default position is in use.
  virtual void buildPieces(Pieces& pieces, OdGePoint3d& textAt) const = 0;
  virtual double computeMeasurement() const = 0;
  // The measurement as text: lengths with DIMDEC decimals (times DIMLFAC), angles in degrees with DIMADEC.
  virtual bool measuresAngle() const { return false; }
  virtual void transformPoints(const OdGeMatrix3d& xform) = 0;
  // The kind's own stream after the common part (version 2), read into locals and kept on success.
  virtual OdResult dwgInKind(OdDbDwgFiler* filer) = 0;
  virtual void dwgOutKind(OdDbDwgFiler* filer) const = 0;
  virtual void toDxf(DxfPoints& points) const = 0;
  virtual void fromDxf(const DxfPoints& points) = 0;
  // The subclass markers and groups after AcDbDimension's.
  virtual void dxfOutKind(OdDbDxfFiler* filer) const = 0;
  // The stream version 1 of a kind that had one (the aligned kind): after the version.
  virtual OdResult dwgInLegacy(OdDbDwgFiler* filer);

  OdString shownText() const;

  struct Common {
    OdGePoint3d textPosition;
    bool defaultTextPosition = true;
    OdString text;
    double textRotation = 0.0, horizontalRotation = 0.0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    OdDbObjectId style;
    std::vector<std::pair<OdDbDimVar, OdDbDimVarValue>> overrides;
  };
  Common m_common;

private:
  void pieces(OdRxObjectPtrArray& out, OdGePoint3d& textAt) const;
  const OdDbDimVarValue* overrideOf(OdDbDimVar var) const;
  // A digest of the defining data, to tell whether the block still shows the dimension.
  OdUInt64 definingState() const;
  // The block while it is current (a null id otherwise).
  OdDbObjectId currentBlock() const;

  OdDbObjectId m_block;
  OdUInt64 m_blockState = 0;
};
typedef OdSmartPtr<OdDbDimension> OdDbDimensionPtr;

// What each kind overrides of the base (protected).
#define ODDB_DIMENSION_KIND_OVERRIDES                                      \
  void buildPieces(Pieces& pieces, OdGePoint3d& textAt) const override; \
  double computeMeasurement() const override;                           \
  void transformPoints(const OdGeMatrix3d& xform) override;             \
  OdResult dwgInKind(OdDbDwgFiler* filer) override;                     \
  void dwgOutKind(OdDbDwgFiler* filer) const override;                  \
  void toDxf(DxfPoints& points) const override;                         \
  void fromDxf(const DxfPoints& points) override;                       \
  void dxfOutKind(OdDbDxfFiler* filer) const override;

class ORVA_KIT_API OdDbRotatedDimension : public OdDbDimension {
  ODRX_DECLARE_MEMBERS(OdDbRotatedDimension);

public:
  OdDbRotatedDimension();
  ~OdDbRotatedDimension() override;
  OdGePoint3d xLine1Point() const;
  void setXLine1Point(const OdGePoint3d& point);
  OdGePoint3d xLine2Point() const;
  void setXLine2Point(const OdGePoint3d& point);
  OdGePoint3d dimLinePoint() const;
  void setDimLinePoint(const OdGePoint3d& point);
  // The direction of the dimension line from the X axis, radians.
  double rotation() const;
  void setRotation(double angle);
  int dxfKind() const override { return 0; }

protected:
  ODDB_DIMENSION_KIND_OVERRIDES

private:
  OdGePoint3d m_xLine1, m_xLine2, m_dimLine;
  double m_rotation = 0.0;
};
typedef OdSmartPtr<OdDbRotatedDimension> OdDbRotatedDimensionPtr;

class ORVA_KIT_API OdDb2LineAngularDimension : public OdDbDimension {
  ODRX_DECLARE_MEMBERS(OdDb2LineAngularDimension);

public:
  OdDb2LineAngularDimension();
  ~OdDb2LineAngularDimension() override;
  OdGePoint3d xLine1Start() const;
  void setXLine1Start(const OdGePoint3d& point);
  OdGePoint3d xLine1End() const;
  void setXLine1End(const OdGePoint3d& point);
  OdGePoint3d xLine2Start() const;
  void setXLine2Start(const OdGePoint3d& point);
  OdGePoint3d xLine2End() const;
  void setXLine2End(const OdGePoint3d& point);
  // A point on the dimension arc.
  OdGePoint3d arcPoint() const;
  void setArcPoint(const OdGePoint3d& point);
  int dxfKind() const override { return 2; }

protected:
  ODDB_DIMENSION_KIND_OVERRIDES
  bool measuresAngle() const override { return true; }

private:
  OdGePoint3d m_l1s, m_l1e, m_l2s, m_l2e, m_arc;
};
typedef OdSmartPtr<OdDb2LineAngularDimension> OdDb2LineAngularDimensionPtr;

class ORVA_KIT_API OdDb3PointAngularDimension : public OdDbDimension {
  ODRX_DECLARE_MEMBERS(OdDb3PointAngularDimension);

public:
  OdDb3PointAngularDimension();
  ~OdDb3PointAngularDimension() override;
  OdGePoint3d centerPoint() const;
  void setCenterPoint(const OdGePoint3d& point);
  OdGePoint3d xLine1Point() const;
  void setXLine1Point(const OdGePoint3d& point);
  OdGePoint3d xLine2Point() const;
  void setXLine2Point(const OdGePoint3d& point);
  OdGePoint3d arcPoint() const;
  void setArcPoint(const OdGePoint3d& point);
  int dxfKind() const override { return 5; }

protected:
  ODDB_DIMENSION_KIND_OVERRIDES
  bool measuresAngle() const override { return true; }

private:
  OdGePoint3d m_center, m_x1, m_x2, m_arc;
  bool m_arcSet = false;  // no arc point yet: the arc runs halfway out along the shorter line
};
typedef OdSmartPtr<OdDb3PointAngularDimension> OdDb3PointAngularDimensionPtr;

class ORVA_KIT_API OdDbRadialDimension : public OdDbDimension {
  ODRX_DECLARE_MEMBERS(OdDbRadialDimension);

public:
  OdDbRadialDimension();
  ~OdDbRadialDimension() override;
  OdGePoint3d center() const;
  void setCenter(const OdGePoint3d& point);
  OdGePoint3d chordPoint() const;
  void setChordPoint(const OdGePoint3d& point);
  double leaderLength() const;
  void setLeaderLength(double length);
  int dxfKind() const override { return 4; }

protected:
  ODDB_DIMENSION_KIND_OVERRIDES

private:
  OdGePoint3d m_center, m_chord;
  double m_leader = 0.0;
};
typedef OdSmartPtr<OdDbRadialDimension> OdDbRadialDimensionPtr;

class ORVA_KIT_API OdDbDiametricDimension : public OdDbDimension {
  ODRX_DECLARE_MEMBERS(OdDbDiametricDimension);

public:
  OdDbDiametricDimension();
  ~OdDbDiametricDimension() override;
  OdGePoint3d chordPoint() const;
  void setChordPoint(const OdGePoint3d& point);
  OdGePoint3d farChordPoint() const;
  void setFarChordPoint(const OdGePoint3d& point);
  double leaderLength() const;
  void setLeaderLength(double length);
  int dxfKind() const override { return 3; }

protected:
  ODDB_DIMENSION_KIND_OVERRIDES

private:
  OdGePoint3d m_chord, m_far;
  double m_leader = 0.0;
};
typedef OdSmartPtr<OdDbDiametricDimension> OdDbDiametricDimensionPtr;

class ORVA_KIT_API OdDbOrdinateDimension : public OdDbDimension {
  ODRX_DECLARE_MEMBERS(OdDbOrdinateDimension);

public:
  OdDbOrdinateDimension();
  ~OdDbOrdinateDimension() override;
  // The origin the ordinate is measured from.
  OdGePoint3d origin() const;
  void setOrigin(const OdGePoint3d& point);
  // The feature whose ordinate is shown.
  OdGePoint3d definingPoint() const;
  void setDefiningPoint(const OdGePoint3d& point);
  OdGePoint3d leaderEndPoint() const;
  void setLeaderEndPoint(const OdGePoint3d& point);
  // Which ordinate: X (the distance along X) or Y (the default).
  bool isUsingXAxis() const;
  bool isUsingYAxis() const;
  void useXAxis();
  void useYAxis();
  int dxfKind() const override { return 6; }

protected:
  ODDB_DIMENSION_KIND_OVERRIDES

private:
  OdGePoint3d m_origin, m_defining, m_leaderEnd;
  bool m_xAxis = false;
};
typedef OdSmartPtr<OdDbOrdinateDimension> OdDbOrdinateDimensionPtr;

// Arrow blocks: the name of an arrow block ("" for the default arrow, a null id) and the block of an
// arrow name in a drawing. A standard arrow ("_Dot", "Closed", ... in any case, with or without the
// underscore) is made in the block table on first use as "_Name"; another name gives the block of that
// name, or a null id when the drawing has none.
namespace OdDmUtil {
ORVA_KIT_API OdString arrowName(const OdDbObjectId& arrowBlockId);
ORVA_KIT_API OdDbObjectId getArrowId(const OdString& arrowName, OdDbDatabase* database);
// The standard arrow names, without the underscore ("Dot", "DotSmall", ...).
ORVA_KIT_API const std::vector<OdString>& standardArrowNames();
}  // namespace OdDmUtil
