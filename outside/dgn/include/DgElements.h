// Graphics elements and the records of the DGN tables (docs/dgn.md). Coordinates are in UORs of the model.
#pragma once

#include "DgDatabase.h"
#include "Ge/GePoint2d.h"
#include "Ge/GeQuaternion.h"
#include "Ge/GeVector3d.h"

// Symbology shared by every graphics element.
class ORVA_DGN_API OdDgGraphicsElement : public OdDgElement {
  ODRX_DECLARE_MEMBERS(OdDgGraphicsElement);

public:
  void setDatabaseDefaults(OdDgDatabase* database, bool doSubents = false) override;

  OdUInt32 getLevelEntryId() const { return m_level; }
  void setLevelEntryId(OdUInt32 id) { m_level = id; }
  OdUInt32 getColorIndex() const { return m_color; }
  void setColorIndex(OdUInt32 index) { m_color = index; }
  OdUInt32 getLineWeight() const { return m_weight; }
  void setLineWeight(OdUInt32 weight) { m_weight = weight; }
  OdInt32 getLineStyleEntryId() const { return m_style; }
  void setLineStyleEntryId(OdInt32 id) { m_style = id; }
  // 0 opaque to 1 clear.
  double getTransparency() const { return m_transparency; }
  void setTransparency(double t) { m_transparency = t; }
  bool getInvisibleFlag() const { return m_invisible; }
  void setInvisibleFlag(bool invisible) { m_invisible = invisible; }
  OdUInt32 getGraphicsGroupEntryId() const { return m_graphicsGroup; }
  void setGraphicsGroupEntryId(OdUInt32 id) { m_graphicsGroup = id; }

private:
  OdUInt32 m_level = OdDg::kDefaultLevelEntryId;
  OdUInt32 m_color = 0;
  OdUInt32 m_weight = 0;
  OdInt32 m_style = 0;
  double m_transparency = 0.0;
  bool m_invisible = false;
  OdUInt32 m_graphicsGroup = 0;
};
typedef OdSmartPtr<OdDgGraphicsElement> OdDgGraphicsElementPtr;

class ORVA_DGN_API OdDgLine3d : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgLine3d);

public:
  OdGePoint3d getStartPoint() const { return m_start; }
  void setStartPoint(const OdGePoint3d& p) { m_start = p; }
  OdGePoint3d getEndPoint() const { return m_end; }
  void setEndPoint(const OdGePoint3d& p) { m_end = p; }
  double getThickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }

private:
  OdGePoint3d m_start, m_end;
  double m_thickness = 0.0;
};
typedef OdSmartPtr<OdDgLine3d> OdDgLine3dPtr;

// 2D elements in the xy plane of a 3D model (a v7 3D file holds them as 3D elements at z 0).
class ORVA_DGN_API OdDgLine2d : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgLine2d);

public:
  OdGePoint2d getStartPoint() const { return m_start; }
  void setStartPoint(const OdGePoint2d& p) { m_start = p; }
  OdGePoint2d getEndPoint() const { return m_end; }
  void setEndPoint(const OdGePoint2d& p) { m_end = p; }
  double getThickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }

private:
  OdGePoint2d m_start, m_end;
  double m_thickness = 0.0;
};
typedef OdSmartPtr<OdDgLine2d> OdDgLine2dPtr;

// A 2D arc: origin, axes, the rotation of the primary axis from x, start and sweep (radians).
class ORVA_DGN_API OdDgArc2d : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgArc2d);

public:
  OdGePoint2d getOrigin() const { return m_origin; }
  void setOrigin(const OdGePoint2d& p) { m_origin = p; }
  double getPrimaryAxis() const { return m_primary; }
  void setPrimaryAxis(double a) { m_primary = a; }
  double getSecondaryAxis() const { return m_secondary; }
  void setSecondaryAxis(double a) { m_secondary = a; }
  double getRotationAngle() const { return m_rotation; }
  void setRotationAngle(double a) { m_rotation = a; }
  double getStartAngle() const { return m_startAngle; }
  void setStartAngle(double a) { m_startAngle = a; }
  double getSweepAngle() const { return m_sweepAngle; }
  void setSweepAngle(double a) { m_sweepAngle = a; }
  double getThickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }

private:
  OdGePoint2d m_origin;
  double m_primary = 0.0, m_secondary = 0.0, m_rotation = 0.0, m_startAngle = 0.0, m_sweepAngle = 0.0;
  double m_thickness = 0.0;
};
typedef OdSmartPtr<OdDgArc2d> OdDgArc2dPtr;

// An open chain of points; a shape is the closed one (its last point repeats the first).
class ORVA_DGN_API OdDgLineString3d : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgLineString3d);

public:
  OdUInt32 getVerticesCount() const { return OdUInt32(m_vertices.size()); }
  OdGePoint3d getVertexAt(OdUInt32 i) const { return m_vertices.at(i); }
  void addVertex(const OdGePoint3d& p) { m_vertices.push_back(p); }
  const std::vector<OdGePoint3d>& vertices() const { return m_vertices; }
  double getThickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }

private:
  std::vector<OdGePoint3d> m_vertices;
  double m_thickness = 0.0;
};
typedef OdSmartPtr<OdDgLineString3d> OdDgLineString3dPtr;

class ORVA_DGN_API OdDgShape3d : public OdDgLineString3d {
  ODRX_DECLARE_MEMBERS(OdDgShape3d);

public:
  bool getHoleFlag() const { return m_hole; }
  void setHoleFlag(bool hole) { m_hole = hole; }

private:
  bool m_hole = false;
};
typedef OdSmartPtr<OdDgShape3d> OdDgShape3dPtr;

// An ellipse or elliptical arc: origin, axes, the orientation of its plane (a unit quaternion whose matrix,
// as the export builds it, has the primary axis, the secondary axis and the normal as its columns) and,
// for an arc, start and sweep angles in radians (a negative sweep runs clockwise).
class ORVA_DGN_API OdDgEllipse3d : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgEllipse3d);

public:
  OdGePoint3d getOrigin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& p) { m_origin = p; }
  double getPrimaryAxis() const { return m_primary; }
  void setPrimaryAxis(double a) { m_primary = a; }
  double getSecondaryAxis() const { return m_secondary; }
  void setSecondaryAxis(double a) { m_secondary = a; }
  OdGeQuaternion getRotation() const { return m_rotation; }
  void setRotation(const OdGeQuaternion& rotation) { m_rotation = rotation; }
  double getThickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }

private:
  OdGePoint3d m_origin;
  double m_primary = 0.0, m_secondary = 0.0;
  OdGeQuaternion m_rotation;
  double m_thickness = 0.0;
};
typedef OdSmartPtr<OdDgEllipse3d> OdDgEllipse3dPtr;

class ORVA_DGN_API OdDgArc3d : public OdDgEllipse3d {
  ODRX_DECLARE_MEMBERS(OdDgArc3d);

public:
  double getStartAngle() const { return m_startAngle; }
  void setStartAngle(double a) { m_startAngle = a; }
  double getSweepAngle() const { return m_sweepAngle; }
  void setSweepAngle(double a) { m_sweepAngle = a; }

private:
  double m_startAngle = 0.0, m_sweepAngle = 0.0;
};
typedef OdSmartPtr<OdDgArc3d> OdDgArc3dPtr;

// Chains of lines, line strings and arcs: open (complex string) or closed (complex shape).
class ORVA_DGN_API OdDgComplexCurve : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgComplexCurve);

public:
  // The element becomes a component (this element must be in a database).
  OdDgElementId add(OdDgElement* element) { return adopt(element, m_components); }
  const OdDgElementIdArray& componentIds() const { return m_components; }

private:
  OdDgElementIdArray m_components;
};
class ORVA_DGN_API OdDgComplexString : public OdDgComplexCurve {
  ODRX_DECLARE_MEMBERS(OdDgComplexString);
};
class ORVA_DGN_API OdDgComplexShape : public OdDgComplexCurve {
  ODRX_DECLARE_MEMBERS(OdDgComplexShape);
};
typedef OdSmartPtr<OdDgComplexString> OdDgComplexStringPtr;
typedef OdSmartPtr<OdDgComplexShape> OdDgComplexShapePtr;

// A cell: named group of elements placed at an origin with a transformation.
class ORVA_DGN_API OdDgCellHeader3d : public OdDgComplexCurve {
  ODRX_DECLARE_MEMBERS(OdDgCellHeader3d);

public:
  OdString getName() const { return m_name; }
  void setName(const OdString& name) { m_name = name; }
  OdGePoint3d getOrigin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& p) { m_origin = p; }
  OdGeMatrix3d getTransformation() const { return m_transform; }
  void setTransformation(const OdGeMatrix3d& m) { m_transform = m; }

private:
  OdString m_name;
  OdGePoint3d m_origin;
  OdGeMatrix3d m_transform;
};
typedef OdSmartPtr<OdDgCellHeader3d> OdDgCellHeader3dPtr;

// A shared cell definition (a record of the shared-cell table) and its placements.
class ORVA_DGN_API OdDgSharedCellDefinition : public OdDgTableRecord {
  ODRX_DECLARE_MEMBERS(OdDgSharedCellDefinition);

public:
  OdString getDescription() const { return m_description; }
  void setDescription(const OdString& d) { m_description = d; }
  OdGePoint3d getOrigin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& p) { m_origin = p; }
  OdDgElementId add(OdDgElement* element) { return adopt(element, m_components); }
  const OdDgElementIdArray& componentIds() const { return m_components; }
  // Whether the definition's elements are 3D.
  bool get3dFormatFlag() const { return m_3d; }
  void set3dFormatFlag(bool f) { m_3d = f; }

private:
  OdString m_description;
  bool m_3d = false;
  OdGePoint3d m_origin;
  OdDgElementIdArray m_components;
};
typedef OdSmartPtr<OdDgSharedCellDefinition> OdDgSharedCellDefinitionPtr;

class ORVA_DGN_API OdDgSharedCellReference : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgSharedCellReference);

public:
  OdString getDefinitionName() const { return m_definition; }
  void setDefinitionName(const OdString& name) { m_definition = name; }
  OdGePoint3d getOrigin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& p) { m_origin = p; }
  OdGeMatrix3d getTransformation() const { return m_transform; }
  void setTransformation(const OdGeMatrix3d& m) { m_transform = m; }

  // What of the reference's own symbology the definition's elements take.
  enum Override : OdUInt32 {
    kLevelOverride = 1, kRelativeOverride = 2, kClassOverride = 4, kColorOverride = 8, kWeightOverride = 16,
    kStyleOverride = 32, kAssociativePointOverride = 64,
  };
  OdUInt32 getOverrides() const { return m_overrides; }
  void setOverride(Override flag, bool on) { m_overrides = on ? (m_overrides | flag) : (m_overrides & ~OdUInt32(flag)); }

private:
  OdUInt32 m_overrides = 0;
  OdString m_definition;
  OdGePoint3d m_origin;
  OdGeMatrix3d m_transform;
};
typedef OdSmartPtr<OdDgSharedCellReference> OdDgSharedCellReferencePtr;

// Records of the tables.
class ORVA_DGN_API OdDgLevelTableRecord : public OdDgTableRecord {
  ODRX_DECLARE_MEMBERS(OdDgLevelTableRecord);

public:
  OdString getDescription() const { return m_description; }
  void setDescription(const OdString& d) { m_description = d; }
  OdUInt32 getElementColorIndex() const { return m_color; }
  void setElementColorIndex(OdUInt32 c) { m_color = c; }
  OdUInt32 getElementLineWeight() const { return m_weight; }
  void setElementLineWeight(OdUInt32 w) { m_weight = w; }
  OdInt32 getElementLineStyleEntryId() const { return m_style; }
  void setElementLineStyleEntryId(OdInt32 s) { m_style = s; }
  // Percent, 0 opaque to 100 clear.
  OdUInt32 getTransparency() const { return m_transparency; }
  void setTransparency(OdUInt32 percent) { m_transparency = percent; }
  bool getIsDisplayedFlag() const { return m_displayed; }
  void setIsDisplayedFlag(bool f) { m_displayed = f; }
  // A hidden level is one not displayed.
  bool getIsHiddenFlag() const { return !m_displayed; }
  void setIsHiddenFlag(bool f) { m_displayed = !f; }
  bool getIsFrozenFlag() const { return m_frozen; }
  void setIsFrozenFlag(bool f) { m_frozen = f; }
  bool getIsPlotFlag() const { return m_plot; }
  void setIsPlotFlag(bool f) { m_plot = f; }
  bool getIsReadOnlyFlag() const { return m_locked; }
  void setIsReadOnlyFlag(bool f) { m_locked = f; }

private:
  OdString m_description;
  OdUInt32 m_color = 0, m_weight = 0;
  OdInt32 m_style = 0;
  OdUInt32 m_transparency = 0;
  bool m_displayed = true, m_frozen = false, m_plot = true, m_locked = false;
};
typedef OdSmartPtr<OdDgLevelTableRecord> OdDgLevelTableRecordPtr;

class ORVA_DGN_API OdDgFontTableRecord : public OdDgTableRecord {
  ODRX_DECLARE_MEMBERS(OdDgFontTableRecord);

public:
  enum FontType { kFontTypeMicroStation = 0, kFontTypeShx = 1, kFontTypeTrueType = 2, kFontTypeShape = 3 };
  FontType getType() const { return m_type; }
  void setType(FontType t) { m_type = t; }

private:
  FontType m_type = kFontTypeTrueType;
};
typedef OdSmartPtr<OdDgFontTableRecord> OdDgFontTableRecordPtr;

class ORVA_DGN_API OdDgTextStyleTableRecord : public OdDgTableRecord {
  ODRX_DECLARE_MEMBERS(OdDgTextStyleTableRecord);

public:
  OdUInt32 getFontEntryId() const { return m_font; }
  void setFontEntryId(OdUInt32 id) { m_font = id; }
  double getTextHeight() const { return m_height; }
  void setTextHeight(double h) { m_height = h; }
  double getTextWidth() const { return m_width; }
  void setTextWidth(double w) { m_width = w; }
  double getSlant() const { return m_slant; }
  void setSlant(double s) { m_slant = s; }
  bool getBackwardsFlag() const { return m_backwards; }
  void setBackwardsFlag(bool f) { m_backwards = f; }
  bool getUpsideDownFlag() const { return m_upsideDown; }
  void setUpsideDownFlag(bool f) { m_upsideDown = f; }
  bool getVerticalFlag() const { return m_vertical; }
  void setVerticalFlag(bool f) { m_vertical = f; }
  // The direction flags as one value: 32 backwards, 16 upside down, 4 vertical. Setting a value turns on
  // the directions it names; those already on stay on.
  enum TextDirection : OdUInt32 { kBackwards = 32, kUpsideDown = 16, kVertical = 4 };
  OdUInt32 getTextDirection() const;
  void setTextDirection(OdUInt32 direction);
  bool getItalicsFlag() const { return m_italic; }
  void setItalicsFlag(bool f) { m_italic = f; }
  bool getBoldFlag() const { return m_bold; }
  void setBoldFlag(bool f) { m_bold = f; }
  // The font of Asian characters, by number; 0 none.
  OdUInt32 getShxBigFontId() const { return m_bigFont; }
  void setShxBigFontId(OdUInt32 id) { m_bigFont = id; }

private:
  OdUInt32 m_font = 0, m_bigFont = 0;
  double m_height = 0.0, m_width = 0.0, m_slant = 0.0;
  bool m_backwards = false, m_upsideDown = false, m_vertical = false, m_italic = false, m_bold = false;
};
typedef OdSmartPtr<OdDgTextStyleTableRecord> OdDgTextStyleTableRecordPtr;

// A line style: its number and the definition it draws with.
class ORVA_DGN_API OdDgLineStyleTableRecord : public OdDgTableRecord {
  ODRX_DECLARE_MEMBERS(OdDgLineStyleTableRecord);

public:
  OdDgElementId getRefersToId() const { return m_definition; }
  void setRefersToId(OdDgElementId id) { m_definition = id; }
  OdString getDescription() const { return m_description; }
  void setDescription(const OdString& d) { m_description = d; }
  // A continuous style draws solid lines.
  bool getContinuousFlag() const { return m_continuous; }
  void setContinuousFlag(bool f) { m_continuous = f; }
  // The style draws with the definition it refers to (getRefersToId).
  bool getRefersToElementFlag() const { return m_refersToElement; }
  void setRefersToElementFlag(bool f) { m_refersToElement = f; }
  // What the strokes' lengths are given in: 0 master units, 1 UORs, 2 device units.
  OdUInt32 getUnitsType() const { return m_unitsType; }
  void setUnitsType(OdUInt32 type) { m_unitsType = type; }
  // The pattern keeps its size inside scaled shared cells.
  bool getSharedCellScaleIndependentFlag() const { return m_scaleIndependent; }
  void setSharedCellScaleIndependentFlag(bool f) { m_scaleIndependent = f; }

private:
  OdDgElementId m_definition;
  OdString m_description;
  bool m_continuous = false, m_refersToElement = false, m_scaleIndependent = false;
  OdUInt32 m_unitsType = 0;
};
typedef OdSmartPtr<OdDgLineStyleTableRecord> OdDgLineStyleTableRecordPtr;

// One stroke of a line code: a dash or a gap.
struct ORVA_DGN_API OdDgLineCodeResourceStrokeData {
  double length = 0.0;  // UORs
  bool dash = true;     // a dash, else a gap
  double startWidth = 0.0, endWidth = 0.0;
  OdUInt32 widthMode = 0;  // 0 none, 1 left, 2 right, 3 full
  bool invertInFirstCode = false, invertInLastCode = false;
};

// What a line style definition draws with (registered by "AcDgnLS").
class ORVA_DGN_API OdDgLineStyleResource : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDgLineStyleResource);
};
typedef OdSmartPtr<OdDgLineStyleResource> OdDgLineStyleResourcePtr;

// A pattern of strokes repeated along the element.
class ORVA_DGN_API OdDgLineCodeResource : public OdDgLineStyleResource {
  ODRX_DECLARE_MEMBERS(OdDgLineCodeResource);

public:
  const std::vector<OdDgLineCodeResourceStrokeData>& strokes() const { return m_strokes; }
  void addStroke(const OdDgLineCodeResourceStrokeData& s) { m_strokes.push_back(s); }
  // The pattern is stretched to end in whole strokes, phased from the centre.
  bool getCenterStretchPhaseModeFlag() const { return m_centerStretch; }
  void setCenterStretchPhaseModeFlag(bool f) { m_centerStretch = f; }

private:
  std::vector<OdDgLineCodeResourceStrokeData> m_strokes;
  bool m_centerStretch = false;
};
typedef OdSmartPtr<OdDgLineCodeResource> OdDgLineCodeResourcePtr;

// The definition of a line style (registered by "AcDgnLS"): its type and the resource of that type.
class ORVA_DGN_API OdDgLineStyleDefTableRecord : public OdDgTableRecord {
  ODRX_DECLARE_MEMBERS(OdDgLineStyleDefTableRecord);

public:
  // The kit's line style types; only line codes have a resource here.
  enum Type : OdUInt32 { kTypeUndefined = 0, kTypePointSymbol = 1, kTypeCompound = 2, kTypeLineCode = 3 };
  OdUInt32 getType() const { return m_type; }
  // Gives the record a new resource of the type (none for the types without one).
  void setType(OdUInt32 type);
  // Null for a type without one.
  OdDgLineStyleResourcePtr getResource() const { return m_resource; }
  OdString getDescription() const { return m_description; }
  void setDescription(const OdString& d) { m_description = d; }

private:
  OdUInt32 m_type = kTypeUndefined;
  OdDgLineStyleResourcePtr m_resource;
  OdString m_description;
};
typedef OdSmartPtr<OdDgLineStyleDefTableRecord> OdDgLineStyleDefTableRecordPtr;

// The classes "AcDgnLS" registers.
ORVA_DGN_API void odDgInitializeLineStyles();
ORVA_DGN_API void odDgUninitializeLineStyles();
