// Graphics elements and the records of the DGN tables (docs/dgn.md). Coordinates are in UORs of the model.
#pragma once

#include "DgDatabase.h"
#include "Ge/GePoint2d.h"
#include "Ge/GeQuaternion.h"
#include "Ge/GeVector3d.h"

#include <set>
#include <vector>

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
  // Whether the components are 3D.
  bool get3dFormatFlag() const { return m_3d; }
  void set3dFormatFlag(bool f) { m_3d = f; }

private:
  OdDgElementIdArray m_components;
  bool m_3d = false;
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
  // A setting only a DGN reader gives a meaning to (set on the cells that hold a note's text).
  bool getAnnotationFlag() const { return m_annotation; }
  void setAnnotationFlag(bool f) { m_annotation = f; }

private:
  OdString m_name;
  OdGePoint3d m_origin;
  OdGeMatrix3d m_transform;
  bool m_annotation = false;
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

// Text: a string placed at its origin, turned by its rotation. The justification point is the point the
// justification code names; setting it moves the origin there from the text's extent (its text length
// and height multiplier along the rotated axes). Justification codes: 0 left-top, 1 left-centre,
// 2 left-bottom, 6 centre-top, 7 centre-centre, 8 centre-bottom, 12 right-top, 13 right-centre,
// 14 right-bottom.
class ORVA_DGN_API OdDgText3d : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgText3d);

public:
  OdString getText() const { return m_text; }
  void setText(const OdString& text) { m_text = text; }
  OdUInt32 getFontEntryId() const { return m_font; }
  void setFontEntryId(OdUInt32 id) { m_font = id; }
  OdUInt32 getTextStyleEntryId() const { return m_styleEntry; }
  void setTextStyleEntryId(OdUInt32 id) { m_styleEntry = id; }
  // Takes the style's entry id and font.
  void applyTextStyle(const OdDgElementId& styleId);
  double getHeightMultiplier() const { return m_height; }
  void setHeightMultiplier(double h) { m_height = h; }
  // 0 until set: as wide as high.
  double getLengthMultiplier() const { return m_length; }
  void setLengthMultiplier(double l) { m_length = l; }
  OdUInt32 getJustification() const { return m_justification; }
  void setJustification(OdUInt32 code) { m_justification = code; }
  double getSlant() const { return m_slant; }
  void setSlant(double s) { m_slant = s; }
  OdGeQuaternion getRotation() const { return m_rotation; }
  void setRotation(const OdGeQuaternion& q) { m_rotation = q; }
  OdGePoint3d getOrigin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& p) { m_origin = p; }
  double getTextLength() const { return m_textLength; }
  void setTextLength(double l) { m_textLength = l; }
  OdGePoint3d getJustificationPoint() const;
  void setJustificationPoint(const OdGePoint3d& p);

private:
  OdGeVector3d justificationOffset() const;
  OdString m_text;
  OdUInt32 m_font = 0, m_styleEntry = 0, m_justification = 2;
  double m_height = 0.0, m_length = 0.0, m_slant = 0.0, m_textLength = 0.0;
  OdGeQuaternion m_rotation;
  OdGePoint3d m_origin;
};
typedef OdSmartPtr<OdDgText3d> OdDgText3dPtr;

// A text node: lines of text (its components) placed together.
class ORVA_DGN_API OdDgTextNode3d : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgTextNode3d);

public:
  // The element becomes a component (this node must be in a database).
  OdDgElementId add(OdDgElement* element) { return adopt(element, m_components); }
  const OdDgElementIdArray& componentIds() const { return m_components; }
  OdUInt32 getFontEntryId() const { return m_font; }
  void setFontEntryId(OdUInt32 id) { m_font = id; }
  OdUInt32 getTextStyleEntryId() const { return m_styleEntry; }
  void setTextStyleEntryId(OdUInt32 id) { m_styleEntry = id; }
  void applyTextStyle(const OdDgElementId& styleId);
  double getHeightMultiplier() const { return m_height; }
  void setHeightMultiplier(double h) { m_height = h; }
  double getLengthMultiplier() const { return m_length; }
  void setLengthMultiplier(double l) { m_length = l; }
  OdUInt32 getJustification() const { return m_justification; }
  void setJustification(OdUInt32 code) { m_justification = code; }
  OdGeQuaternion getRotation() const { return m_rotation; }
  void setRotation(const OdGeQuaternion& q) { m_rotation = q; }
  OdGePoint3d getOrigin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& p) { m_origin = p; }
  // 0 exact (the gap between lines), 3 at least (a factor of the line height).
  OdUInt32 getLineSpacingType() const { return m_spacingType; }
  void setLineSpacingType(OdUInt32 t) { m_spacingType = t; }
  double getLineSpacing() const { return m_spacing; }
  void setLineSpacing(double s) { m_spacing = s; }

private:
  OdDgElementIdArray m_components;
  OdUInt32 m_font = 0, m_styleEntry = 0, m_justification = 2, m_spacingType = 0;
  double m_height = 0.0, m_length = 0.0, m_spacing = 0.0;
  OdGeQuaternion m_rotation;
  OdGePoint3d m_origin;
};
typedef OdSmartPtr<OdDgTextNode3d> OdDgTextNode3dPtr;

// Which levels of a reference are shown in one view.
class ORVA_DGN_API OdDgLevelMask : public OdDgElement {
  ODRX_DECLARE_MEMBERS(OdDgLevelMask);

public:
  OdUInt32 getViewIndex() const { return m_view; }
  void setViewIndex(OdUInt32 v) { m_view = v; }
  bool getLevelIsVisible(OdUInt32 level) const { return m_visible.count(level) != 0; }
  void setLevelIsVisible(OdUInt32 level, bool visible) {
    if (visible) m_visible.insert(level);
    else m_visible.erase(level);
  }

private:
  OdUInt32 m_view = 0;
  std::set<OdUInt32> m_visible;
};
typedef OdSmartPtr<OdDgLevelMask> OdDgLevelMaskPtr;

// A reference to another design file, drawn at the master origin (UORs of the model that holds it),
// scaled and turned by its transformation. A control element of its model (type 100).
class ORVA_DGN_API OdDgReferenceAttachmentHeader : public OdDgElement {
  ODRX_DECLARE_MEMBERS(OdDgReferenceAttachmentHeader);

public:
  OdUInt32 getElementType() const override { return 100; }
  OdUInt32 getFileNumber() const { return m_fileNumber; }
  void setFileNumber(OdUInt32 n) { m_fileNumber = n; }
  OdString getFullFileName() const { return m_fullFileName; }
  void setFullFileName(const OdString& s) { m_fullFileName = s; }
  OdString getFileName() const { return m_fileName; }
  void setFileName(const OdString& s) { m_fileName = s; }
  OdString getLogicalName() const { return m_logicalName; }
  void setLogicalName(const OdString& s) { m_logicalName = s; }
  OdString getDescription() const { return m_description; }
  void setDescription(const OdString& s) { m_description = s; }
  OdGePoint3d getMasterOrigin() const { return m_origin; }
  void setMasterOrigin(const OdGePoint3d& p) { m_origin = p; }
  double getScale() const { return m_scale; }
  void setScale(double s) { m_scale = s; }
  // The rotation and scaling part; a translation in it is not used.
  OdGeMatrix3d getTransformation() const { return m_transform; }
  void setTransformation(const OdGeMatrix3d& m) { m_transform = m; }
  bool getDisplayFlag() const { return m_display; }
  void setDisplayFlag(bool f) { m_display = f; }
  bool getSnapLockFlag() const { return m_snap; }
  void setSnapLockFlag(bool f) { m_snap = f; }
  bool getLocateLockFlag() const { return m_locate; }
  void setLocateLockFlag(bool f) { m_locate = f; }
  OdUInt32 getLevelEntryId() const { return m_level; }
  // With doSubents the level masks' levels follow; here the level is the attachment's own.
  void setLevelEntryId(OdUInt32 id, bool doSubents = false) {
    (void)doSubents;
    m_level = id;
  }
  // Level masks, one per view; kept by the attachment itself.
  void add(OdDgLevelMask* mask) { m_masks.push_back(OdDgLevelMaskPtr(mask)); }
  const std::vector<OdDgLevelMaskPtr>& levelMasks() const { return m_masks; }

private:
  OdUInt32 m_fileNumber = 0, m_level = OdDg::kDefaultLevelEntryId;
  OdString m_fullFileName, m_fileName, m_logicalName, m_description;
  OdGePoint3d m_origin;
  double m_scale = 1.0;
  OdGeMatrix3d m_transform;
  bool m_display = false, m_snap = false, m_locate = false;
  std::vector<OdDgLevelMaskPtr> m_masks;
};
typedef OdSmartPtr<OdDgReferenceAttachmentHeader> OdDgReferenceAttachmentHeaderPtr;

// One definition of a tag set: its number within the set, name, data type (1 character string) and prompt.
struct ORVA_DGN_API OdDgTagDefinition {
  OdUInt32 entryId = 0;
  OdString name, prompt;
  OdUInt32 type = 1;
};

// A named set of tag definitions (a record of the tag definition set table).
class ORVA_DGN_API OdDgTagDefinitionSet : public OdDgTableRecord {
  ODRX_DECLARE_MEMBERS(OdDgTagDefinitionSet);

public:
  // Adds a definition, also of a name the set has; its entry id is its position.
  void addDefinition(OdUInt32 type, const OdString& name);
  // The first definition of the name (case ignored), or null.
  OdDgTagDefinition* getByName(const OdString& name);
  const std::vector<OdDgTagDefinition>& definitions() const { return m_definitions; }

private:
  std::vector<OdDgTagDefinition> m_definitions;
};
typedef OdSmartPtr<OdDgTagDefinitionSet> OdDgTagDefinitionSetPtr;

// A tag: a value of a tag definition shown as text, associated with the element it describes.
class ORVA_DGN_API OdDgTagElement : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgTagElement);

public:
  enum DataType { kChar = 1, kInt16 = 3, kInt32 = 4, kDouble = 5 };
  void setTagDefinitionId(const OdDgElementId& setId, OdUInt32 entryId) { m_set = setId, m_entry = entryId; }
  OdDgElementId getTagDefinitionSetId() const { return m_set; }
  OdUInt32 getTagDefinitionEntryId() const { return m_entry; }
  OdUInt32 getDataType() const { return m_type; }
  void setDataType(OdUInt32 t) { m_type = t; }
  OdString getString() const { return m_string; }
  void setString(const OdString& s) { m_string = s; }
  OdGeQuaternion getRotation3d() const { return m_rotation; }
  void setRotation3d(const OdGeQuaternion& q) { m_rotation = q; }
  OdGePoint3d getOrigin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& p) { m_origin = p; }
  // From the origin to the text, used with the offset-used flag.
  OdGeVector3d getOffset() const { return m_offset; }
  void setOffset(const OdGeVector3d& v) { m_offset = v; }
  bool getOffsetUsedFlag() const { return m_offsetUsed; }
  void setOffsetUsedFlag(bool f) { m_offsetUsed = f; }
  OdUInt32 getJustification() const { return m_justification; }
  void setJustification(OdUInt32 code) { m_justification = code; }
  bool getUseTextStyleFlag() const { return m_useStyle; }
  void setUseTextStyleFlag(bool f) { m_useStyle = f; }
  OdUInt32 getTextStyleEntryId() const { return m_styleEntry; }
  void setTextStyleEntryId(OdUInt32 id) { m_styleEntry = id; }
  OdUInt32 getFontEntryId() const { return m_font; }
  void setFontEntryId(OdUInt32 id) { m_font = id; }
  OdUInt32 getShxBigFontId() const { return m_bigFont; }
  void setShxBigFontId(OdUInt32 id) { m_bigFont = id; }
  double getHeightMultiplier() const { return m_height; }
  void setHeightMultiplier(double h) { m_height = h; }
  double getLengthMultiplier() const { return m_length; }
  void setLengthMultiplier(double l) { m_length = l; }
  double getSlant() const { return m_slant; }
  void setSlant(double s) { m_slant = s; }
  OdDgElementId getAssociationId() const { return m_association; }
  void setAssociationId(const OdDgElementId& id) { m_association = id; }
  bool getAssociatedFlag() const { return m_associated; }
  void setAssociatedFlag(bool f) { m_associated = f; }

private:
  OdDgElementId m_set, m_association;
  OdUInt32 m_entry = 0, m_type = kChar, m_justification = 2, m_styleEntry = 0, m_font = 0, m_bigFont = 0;
  OdString m_string;
  OdGeQuaternion m_rotation;
  OdGePoint3d m_origin;
  OdGeVector3d m_offset;
  double m_height = 0.0, m_length = 0.0, m_slant = 0.0;
  bool m_offsetUsed = false, m_useStyle = false, m_associated = false;
};
typedef OdSmartPtr<OdDgTagElement> OdDgTagElementPtr;

// The dependency linkage (primary id kDependency) listing elements by handle: its application id, a
// numeric application value and the handles.
struct ORVA_DGN_API OdDgDepLinkageElementId {
  OdUInt16 appId = 0;
  OdUInt16 appValue = 0;
  std::vector<OdUInt64> elementIds;
  void add(OdUInt64 handle) { elementIds.push_back(handle); }
  OdDgAttributeLinkage toLinkage() const;
  static bool read(const OdDgAttributeLinkage& linkage, OdDgDepLinkageElementId& out);
};

// The DWG hatch pattern linkage (primary id kDwgHatchPattern): the pattern's lines in UORs.
struct ORVA_DGN_API OdDgDWGPatternLinkage {
  struct DWGHatchLine {
    double angle = 0.0;
    OdGePoint2d throughPoint;
    OdGePoint2d offset;
    std::vector<double> dashes;
  };
  std::vector<DWGHatchLine> lines;
  OdDgAttributeLinkage toLinkage() const;
  static bool read(const OdDgAttributeLinkage& linkage, OdDgDWGPatternLinkage& out);
};

// The fill colour linkage (primary id kFillStyle): the colour index that fills a closed element.
struct ORVA_DGN_API OdDgFillColorLinkage {
  static OdDgAttributeLinkage create(OdUInt32 colorIndex);
  static bool read(const OdDgAttributeLinkage& linkage, OdUInt32& colorIndex);
};

// A raster attachment: the picture's file, placed by its origin and the vectors of one pixel along its
// columns and rows (UORs).
class ORVA_DGN_API OdDgRasterAttachmentHeader : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgRasterAttachmentHeader);

public:
  void setOrientation(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v) { m_origin = origin, m_u = u, m_v = v; }
  void getOrientation(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const { origin = m_origin, u = m_u, v = m_v; }
  OdString getFilePath() const { return m_path; }
  void setFilePath(const OdString& s) { m_path = s; }
  OdString getFileName() const { return m_name; }
  void setFileName(const OdString& s) { m_name = s; }
  OdUInt32 getRasterPlane() const { return m_plane; }
  void setRasterPlane(OdUInt32 p) { m_plane = p; }
  bool getTransparencyFlag() const { return m_transparent; }
  void setTransparencyFlag(bool f) { m_transparent = f; }
  bool getClippingFlag() const { return m_clipping; }
  void setClippingFlag(bool f) { m_clipping = f; }

private:
  OdGePoint3d m_origin;
  OdGeVector3d m_u, m_v;
  OdString m_path, m_name;
  OdUInt32 m_plane = 0;
  bool m_transparent = false, m_clipping = false;
};
typedef OdSmartPtr<OdDgRasterAttachmentHeader> OdDgRasterAttachmentHeaderPtr;

// The frame that shows a raster attachment: brightness and contrast from -1 to 1, colour mode, clipping.
class ORVA_DGN_API OdDgRasterFrame : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgRasterFrame);

public:
  OdDgElementId getRasterReferenceId() const { return m_raster; }
  void setRasterReferenceId(const OdDgElementId& id) { m_raster = id; }
  double getBrightness() const { return m_brightness; }
  void setBrightness(double b) { m_brightness = b; }
  double getContrast() const { return m_contrast; }
  void setContrast(double c) { m_contrast = c; }
  OdUInt32 getRasterColorMode() const { return m_colorMode; }
  void setRasterColorMode(OdUInt32 m) { m_colorMode = m; }
  bool getClippingFlag() const { return m_clipping; }
  void setClippingFlag(bool f) { m_clipping = f; }

private:
  OdDgElementId m_raster;
  double m_brightness = 0.0, m_contrast = 0.0;
  OdUInt32 m_colorMode = 0;
  bool m_clipping = false;
};
typedef OdSmartPtr<OdDgRasterFrame> OdDgRasterFramePtr;

// A point of a dimension (UORs): its offsets to the dimension line and in Y, the justification of its
// text (a drawing text alignment code) and its flags.
struct ORVA_DGN_API OdDgDimPoint {
  OdGePoint3d point;
  double offsetToDimLine = 0.0, offsetY = 0.0;
  OdUInt32 justification = 0, relative = 0;
  bool associative = false, witnessControlLocal = false, useAltSymbology = false, noWitnessLine = false;
};
// How a dimension's value is written: the accuracy codes and whether angles are measured.
struct ORVA_DGN_API OdDgDimTextFormat {
  OdUInt32 primaryAccuracy = 0, secondaryAccuracy = 0;
  bool angleMeasure = false;
};
// The look of a dimension's text (width and height in UORs).
struct ORVA_DGN_API OdDgDimTextInfo {
  OdUInt32 colorIndex = 0, fontEntryId = 0, weight = 0;
  bool useColor = false;
  double width = 0.0, height = 0.0;
};
// The sizes of a dimension's parts (UORs).
struct ORVA_DGN_API OdDgDimGeometry {
  double witnessLineOffset = 0.0, witnessLineExtend = 0.0, textLift = 0.0, textMargin = 0.0;
  double terminatorWidth = 0.0, terminatorHeight = 0.0, stackOffset = 0.0, centerSize = 0.0, margin = 0.0;
};

// A dimension: its points, its orientation, the records of its text and parts, its flags, and the
// alternate symbology its points marked so are drawn with. A v8 element (not in the v7 file).
class ORVA_DGN_API OdDgDimension : public OdDgGraphicsElement {
  ODRX_DECLARE_MEMBERS(OdDgDimension);

public:
  enum Flag {
    kEmbed, kHorizontal, kJoiner, kLeadingZero2, kLeadingZeros, kNoAutoTextLift, kStackFraction, kTrailingZeros,
    kTrailingZeros2, kFlagCount
  };
  bool getFlag(Flag f) const { return m_flags[f]; }
  void setFlag(Flag f, bool on) { m_flags[f] = on; }
  // Two settings of the dimension's tool data that only a DGN reader gives a meaning to.
  bool getToolSetting(int slot) const { return m_tool[slot & 1]; }
  void setToolSetting(int slot, bool on) { m_tool[slot & 1] = on; }

  void addPoint(const OdDgDimPoint& point) { m_points.push_back(point); }
  OdUInt32 getPointsCount() const { return static_cast<OdUInt32>(m_points.size()); }
  // An index outside the points throws eInvalidIndex.
  const OdDgDimPoint& getPoint(OdUInt32 index) const {
    if (index >= m_points.size()) throw OdError(eInvalidIndex);
    return m_points[index];
  }
  OdGeQuaternion getRotation() const { return m_rotation; }
  void setRotation(const OdGeQuaternion& q) { m_rotation = q; }

  OdDgDimTextFormat getDimTextFormat() const { return m_format; }
  void setDimTextFormat(const OdDgDimTextFormat& f) { m_format = f; }
  OdDgDimTextInfo getDimTextInfo() const { return m_info; }
  void setDimTextInfo(const OdDgDimTextInfo& i) { m_info = i; }
  OdDgDimGeometry getDimGeometry() const { return m_geometry; }
  void setDimGeometry(const OdDgDimGeometry& g) { m_geometry = g; }

  OdUInt32 getAltColorIndex() const { return m_altColor; }
  void setAltColorIndex(OdUInt32 c) { m_altColor = c; }
  OdUInt32 getAltLineWeight() const { return m_altWeight; }
  void setAltLineWeight(OdUInt32 w) { m_altWeight = w; }
  OdInt32 getAltLineStyleEntryId() const { return m_altStyle; }
  void setAltLineStyleEntryId(OdInt32 s) { m_altStyle = s; }

private:
  std::vector<OdDgDimPoint> m_points;
  OdGeQuaternion m_rotation;
  OdDgDimTextFormat m_format;
  OdDgDimTextInfo m_info;
  OdDgDimGeometry m_geometry;
  OdUInt32 m_altColor = 0, m_altWeight = 0;
  OdInt32 m_altStyle = 0;
  bool m_flags[kFlagCount] = {};
  bool m_tool[2] = {};
};
typedef OdSmartPtr<OdDgDimension> OdDgDimensionPtr;
// A linear dimension with arrows at its two points.
class ORVA_DGN_API OdDgDimSizeArrow : public OdDgDimension {
  ODRX_DECLARE_MEMBERS(OdDgDimSizeArrow);
};
typedef OdSmartPtr<OdDgDimSizeArrow> OdDgDimSizeArrowPtr;
// A note: a leader through its points.
class ORVA_DGN_API OdDgDimNote : public OdDgDimension {
  ODRX_DECLARE_MEMBERS(OdDgDimNote);
};
typedef OdSmartPtr<OdDgDimNote> OdDgDimNotePtr;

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

// The dimension-info linkage of a dimension style: the primary and secondary accuracy codes, each with
// its use flag (primary id kDimensionInfo).
struct ORVA_DGN_API OdDgDimensionInfoLinkage {
  OdUInt32 primaryAccuracy = 0, secondaryAccuracy = 0;
  bool usePrimaryAccuracy = false, useSecondaryAccuracy = false;

  OdDgAttributeLinkage toLinkage() const;
  // False for another linkage or a short one.
  static bool read(const OdDgAttributeLinkage& linkage, OdDgDimensionInfoLinkage& info);
};

// A dimension style. Colours, weights and line styles are element values; heights, increments and the
// centre mark are UORs, offsets relative to the text height. Settings that only a DGN reader gives a
// meaning to are kept by slot (docs/dgn.md).
class ORVA_DGN_API OdDgDimStyleTableRecord : public OdDgTableRecord {
  ODRX_DECLARE_MEMBERS(OdDgDimStyleTableRecord);

public:
  // Boolean and numeric settings, named by where the export sets them.
  enum FlagSlot { kFlagAfterPrimaryAccuracy, kFlagAfterTextHeight, kFlagAfterRelativeLengths, kFlagAfterLineWeights, kFlagSlotCount };
  enum ValueSlot { kValueTextLengthUnits, kValueHalfTextRatio, kValueSlotCount };

  OdUInt32 getTextStyleEntryId() const { return m_textStyle; }
  void setTextStyleEntryId(OdUInt32 id) { m_textStyle = id; }
  OdUInt32 getTextFontId() const { return m_font; }
  void setTextFontId(OdUInt32 id) { m_font = id; }
  double getDimScale() const { return m_scale; }
  void setDimScale(double s) { m_scale = s; }
  OdUInt32 getPrimaryAccuracy() const { return m_primaryAccuracy; }
  void setPrimaryAccuracy(OdUInt32 a) { m_primaryAccuracy = a; }
  OdUInt32 getSecondaryAccuracy() const { return m_secondaryAccuracy; }
  void setSecondaryAccuracy(OdUInt32 a) { m_secondaryAccuracy = a; }
  OdUInt32 getTextColor() const { return m_textColor; }
  void setTextColor(OdUInt32 c) { m_textColor = c; }
  bool getTextColorOverrideFlag() const { return m_textColorOverride; }
  void setTextColorOverrideFlag(bool f) { m_textColorOverride = f; }
  OdUInt32 getDimensionColor() const { return m_dimColor; }
  void setDimensionColor(OdUInt32 c) { m_dimColor = c; }
  bool getDimensionColorOverrideFlag() const { return m_dimColorOverride; }
  void setDimensionColorOverrideFlag(bool f) { m_dimColorOverride = f; }
  OdUInt32 getExtensionLineColor() const { return m_extColor; }
  void setExtensionLineColor(OdUInt32 c) { m_extColor = c; }
  double getTextHeight() const { return m_textHeight; }
  void setTextHeight(double h) { m_textHeight = h; }
  // Relative to the text height.
  double getExtensionLineOffset() const { return m_extOffset; }
  void setExtensionLineOffset(double v) { m_extOffset = v; }
  double getExtensionLineExtension() const { return m_extExtension; }
  void setExtensionLineExtension(double v) { m_extExtension = v; }
  double getDimensionLineIncrement() const { return m_increment; }
  void setDimensionLineIncrement(double v) { m_increment = v; }
  OdUInt32 getDimensionLineWeight() const { return m_dimWeight; }
  void setDimensionLineWeight(OdUInt32 w) { m_dimWeight = w; }
  OdUInt32 getExtensionLineWeight() const { return m_extWeight; }
  void setExtensionLineWeight(OdUInt32 w) { m_extWeight = w; }
  OdInt32 getDimensionLineStyle() const { return m_dimStyle; }
  void setDimensionLineStyle(OdInt32 s) { m_dimStyle = s; }
  OdInt32 getExtensionLineStyle() const { return m_extStyle; }
  void setExtensionLineStyle(OdInt32 s) { m_extStyle = s; }
  // Relative to the reference text height.
  double getTerminatorWidth() const { return m_termWidth; }
  void setTerminatorWidth(double v) { m_termWidth = v; }
  double getTerminatorHeight() const { return m_termHeight; }
  void setTerminatorHeight(double v) { m_termHeight = v; }
  double getCenterMarkSize() const { return m_center; }
  void setCenterMarkSize(double v) { m_center = v; }
  bool getFlag(FlagSlot slot) const { return m_flags[slot]; }
  void setFlag(FlagSlot slot, bool f) { m_flags[slot] = f; }
  double getValue(ValueSlot slot) const { return m_values[slot]; }
  void setValue(ValueSlot slot, double v) { m_values[slot] = v; }
  OdInt32 getIntegerSetting() const { return m_integer; }
  void setIntegerSetting(OdInt32 v) { m_integer = v; }

private:
  OdUInt32 m_textStyle = 0, m_font = 0, m_primaryAccuracy = 0, m_secondaryAccuracy = 0;
  OdUInt32 m_textColor = 0, m_dimColor = 0, m_extColor = 0, m_dimWeight = 0, m_extWeight = 0;
  OdInt32 m_dimStyle = 0, m_extStyle = 0, m_integer = 0;
  bool m_textColorOverride = false, m_dimColorOverride = false;
  bool m_flags[kFlagSlotCount] = {};
  double m_values[kValueSlotCount] = {};
  double m_scale = 1.0, m_textHeight = 0.0, m_extOffset = 0.0, m_extExtension = 0.0, m_increment = 0.0;
  double m_termWidth = 0.0, m_termHeight = 0.0, m_center = 0.0;
};
typedef OdSmartPtr<OdDgDimStyleTableRecord> OdDgDimStyleTableRecordPtr;

// A view: a camera (perspective views) and an orthographic part (parallel views), clip values and
// display flags. Views of a view group are unnamed; named views are records of the named view table.
class ORVA_DGN_API OdDgView : public OdDgTableRecord {
  ODRX_DECLARE_MEMBERS(OdDgView);

public:
  enum Flag {
    kVisible, kUseCamera, kNamed, kDefined, kShowFrontClip, kShowBackClip, kHighQualityFonts, kLineWeights,
    kTextNodes, kGrid, kPoints, kBoundary, kShadows, kTextureMaps, kTransparency, kFlagCount
  };
  bool getFlag(Flag f) const { return m_flags[f]; }
  void setFlag(Flag f, bool on) { m_flags[f] = on; }
  bool getVisibleFlag() const { return m_flags[kVisible]; }
  void setVisibleFlag(bool on) { m_flags[kVisible] = on; }

  OdGePoint3d getCameraPosition() const { return m_cameraPosition; }
  void setCameraPosition(const OdGePoint3d& p) { m_cameraPosition = p; }
  OdGeMatrix3d getCameraRotation() const { return m_cameraRotation; }
  void setCameraRotation(const OdGeMatrix3d& m) { m_cameraRotation = m; }
  double getCameraFrontClip() const { return m_cameraFront; }
  void setCameraFrontClip(double v) { m_cameraFront = v; }
  double getCameraBackClip() const { return m_cameraBack; }
  void setCameraBackClip(double v) { m_cameraBack = v; }

  void getOrthographicExtents(OdGePoint3d& low, OdGePoint3d& high) const { low = m_low, high = m_high; }
  void setOrthographicExtents(const OdGePoint3d& low, const OdGePoint3d& high) { m_low = low, m_high = high; }
  OdGeMatrix3d getOrthographicRotation() const { return m_orthoRotation; }
  void setOrthographicRotation(const OdGeMatrix3d& m) { m_orthoRotation = m; }
  double getOrthographicFrontClip() const { return m_orthoFront; }
  void setOrthographicFrontClip(double v) { m_orthoFront = v; }
  double getOrthographicBackClip() const { return m_orthoBack; }
  void setOrthographicBackClip(double v) { m_orthoBack = v; }

private:
  bool m_flags[kFlagCount] = {};
  OdGePoint3d m_cameraPosition, m_low, m_high;
  OdGeMatrix3d m_cameraRotation, m_orthoRotation;
  double m_cameraFront = 0.0, m_cameraBack = 0.0, m_orthoFront = 0.0, m_orthoBack = 0.0;
};
typedef OdSmartPtr<OdDgView> OdDgViewPtr;

// The views of one window layout (a record of the view group table); a new database's active group has
// eight, the first visible.
class ORVA_DGN_API OdDgViewGroup : public OdDgTableRecord {
  ODRX_DECLARE_MEMBERS(OdDgViewGroup);

public:
  OdDgElementId add(OdDgView* view) { return adopt(view, m_views); }
  const OdDgElementIdArray& viewIds() const { return m_views; }

private:
  OdDgElementIdArray m_views;
};
typedef OdSmartPtr<OdDgViewGroup> OdDgViewGroupPtr;

// The classes "AcDgnLS" registers.
ORVA_DGN_API void odDgInitializeLineStyles();
ORVA_DGN_API void odDgUninitializeLineStyles();
