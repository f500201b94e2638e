// Symbol tables and their records. A table owns its records in the order they were added; names are
// compared without regard to case, and lookups by name pass over erased records unless asked for them.
#pragma once

#include "CmTransparency.h"
#include "DbCmColor.h"
#include "DbDimVariables.h"
#include "DbObject.h"
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Ge/GePoint2d.h"
#include "Ge/GeVector2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

class ORVA_KIT_API OdDbSymbolTableRecord : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbSymbolTableRecord);

protected:
  OdDbSymbolTableRecord();

public:
  ~OdDbSymbolTableRecord() override;
  OdString getName() const;
  // A record in a table may not take the name of another record of it (eDuplicateKey thrown) nor an
  // empty name (eInvalidInput).
  virtual void setName(const OdString& name);
  // An xref-dependent name ("xref|name").
  bool isDependent() const;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  OdString m_name;
};
typedef OdSmartPtr<OdDbSymbolTableRecord> OdDbSymbolTableRecordPtr;

class ORVA_KIT_API OdDbSymbolTableIterator : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbSymbolTableIterator);

public:
  virtual void start(bool atBeginning = true, bool skipErased = true) = 0;
  virtual bool done() const = 0;
  virtual void step(bool forward = true, bool skipErased = true) = 0;
  virtual OdDbObjectId getRecordId() const = 0;
  virtual OdDbSymbolTableRecordPtr getRecord(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const = 0;
  // Moves to the record; false when the table does not hold it.
  virtual bool seek(const OdDbObjectId& recordId) = 0;
};
typedef OdSmartPtr<OdDbSymbolTableIterator> OdDbSymbolTableIteratorPtr;

class ORVA_KIT_API OdDbSymbolTable : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbSymbolTable);

protected:
  OdDbSymbolTable();

public:
  ~OdDbSymbolTable() override;
  // The record of that name, or the null id; an erased record only with getErasedRecord (the last one
  // added of that name).
  OdDbObjectId getAt(const OdString& name, bool getErasedRecord = false) const;
  OdDbSymbolTableRecordPtr getAt(const OdString& name, OdDb::OpenMode mode, bool getErasedRecord = false) const;
  bool has(const OdString& name) const;
  bool has(const OdDbObjectId& recordId) const;
  // Adds a record of the table's record class to the table and the database; its name must be new among
  // the records that are not erased (eDuplicateKey), not empty (eInvalidInput) and the record of the
  // right class (eWrongObjectType). Answers its id.
  virtual OdDbObjectId add(OdDbSymbolTableRecord* record);
  OdDbSymbolTableIteratorPtr newIterator(bool atBeginning = true, bool skipErased = true) const;
  // The records, erased ones included, in table order.
  OdDbObjectIdArray recordIds() const { return m_records; }
  // The class of the table's records.
  virtual OdRxClass* recordClass() const = 0;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  OdDbObjectPtr subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;

  // Record list upkeep for records added by the database and copy operations.
  void appendRecordId(const OdDbObjectId& recordId);

protected:
  // A record about to be added, checked and not yet in the table: a table gives it what every record of
  // it must hold.
  virtual void completeRecord(OdDbSymbolTableRecord* record);

private:
  // The records of a name (lower-cased) by their place in the table, null when the table is in no database.
  const std::map<std::size_t, OdDbObjectId>* recordsNamed(const OdString& name) const;

  void listRecord(const OdDbObjectId& id);

  OdDbObjectIdArray m_records;
  // The entries of m_records with their places in it: membership in constant time, and where a renamed
  // record goes among the others of its new name.
  std::unordered_map<const OdDbStub*, std::size_t> m_members;
  // Made on the first lookup, and again once a record of the database changed its name other than through
  // the table's own rename queue.
  mutable std::unordered_map<std::u16string, std::map<std::size_t, OdDbObjectId>> m_byName;
  mutable OdUInt64 m_byNameStamp = 0;  // the database's name stamp it was made at (0: not made)
};
typedef OdSmartPtr<OdDbSymbolTable> OdDbSymbolTablePtr;

#define ODDB_DECLARE_TABLE(Table, Record)                     \
  class ORVA_KIT_API Table : public OdDbSymbolTable {         \
    ODRX_DECLARE_MEMBERS(Table);                              \
                                                              \
  public:                                                     \
    Table();                                                  \
    ~Table() override;                                        \
    OdRxClass* recordClass() const override;                  \
  };                                                          \
  typedef OdSmartPtr<Table> Table##Ptr;

// ---- records

class ORVA_KIT_API OdDbLayerTableRecord : public OdDbSymbolTableRecord {
  ODRX_DECLARE_MEMBERS(OdDbLayerTableRecord);

public:
  OdDbLayerTableRecord();
  ~OdDbLayerTableRecord() override;
  OdCmColor color() const;
  void setColor(const OdCmColor& color);
  OdInt16 colorIndex() const { return color().colorIndex(); }
  void setColorIndex(OdInt16 index);
  bool isOff() const;
  void setIsOff(bool off);
  bool isFrozen() const;
  void setIsFrozen(bool frozen);
  bool isLocked() const;
  void setIsLocked(bool locked);
  bool isPlottable() const;
  void setIsPlottable(bool plottable);
  bool isHidden() const;
  void setIsHidden(bool hidden);
  OdDbObjectId linetypeObjectId() const;
  void setLinetypeObjectId(const OdDbObjectId& linetypeId);
  OdDb::LineWeight lineWeight() const;
  void setLineWeight(OdDb::LineWeight lineWeight);
  OdString description() const;
  void setDescription(const OdString& description);
  // Frozen in new viewports.
  bool VPDFLT() const;
  void setVPDFLT(bool frozen);
  OdString plotStyleName() const;
  void setPlotStyleName(const OdString& name);

  // The layer as one viewport shows it: that viewport's override where one is kept (isOverride then
  // true), else the layer's own value; a null viewport reads the layer's own. The overrides lie in the
  // layer's extension dictionary, an xrecord per property holding (viewport, value) pairs, as other
  // programs keep them, so that they are filed and copied with the layer. The writes need the layer in a
  // database and open for write, and a viewport (eNullObjectId thrown otherwise).
  OdCmColor color(const OdDbObjectId& viewportId, bool* isOverride = nullptr) const;
  void setColor(const OdCmColor& color, const OdDbObjectId& viewportId);
  OdDbObjectId linetypeObjectId(const OdDbObjectId& viewportId, bool* isOverride = nullptr) const;
  void setLinetypeObjectId(const OdDbObjectId& linetypeId, const OdDbObjectId& viewportId);
  OdDb::LineWeight lineWeight(const OdDbObjectId& viewportId, bool* isOverride = nullptr) const;
  void setLineWeight(OdDb::LineWeight lineWeight, const OdDbObjectId& viewportId);
  OdCmTransparency transparency(const OdDbObjectId& viewportId, bool* isOverride = nullptr) const;
  void setTransparency(const OdCmTransparency& transparency, const OdDbObjectId& viewportId);
  // A plot-style override names an entry of the drawing's plot-style name dictionary: a name it does not
  // hold is refused (eKeyNotFound) and changes nothing.
  OdString plotStyleName(const OdDbObjectId& viewportId, bool* isOverride = nullptr) const;
  OdResult setPlotStyleName(const OdString& name, const OdDbObjectId& viewportId);
  // Whether the viewport overrides any property of the layer.
  bool hasOverrides(const OdDbObjectId& viewportId) const;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  OdCmColor m_color;
  OdDbObjectId m_linetypeId;
  OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLwDefault;
  OdString m_description;
  OdString m_plotStyleName = OdString(u"Normal");
  bool m_off = false, m_frozen = false, m_locked = false, m_plottable = true, m_hidden = false, m_vpdflt = false;
};
typedef OdSmartPtr<OdDbLayerTableRecord> OdDbLayerTableRecordPtr;

class ORVA_KIT_API OdDbLinetypeTableRecord : public OdDbSymbolTableRecord {
  ODRX_DECLARE_MEMBERS(OdDbLinetypeTableRecord);

public:
  OdDbLinetypeTableRecord();
  ~OdDbLinetypeTableRecord() override;
  OdString comments() const;
  void setComments(const OdString& comments);
  double patternLength() const;
  void setPatternLength(double length);
  int numDashes() const;
  void setNumDashes(int count);
  double dashLengthAt(int index) const;
  void setDashLengthAt(int index, double length);
  bool isScaledToFit() const;
  void setIsScaledToFit(bool scaledToFit);
  // The shape or text of a dash (index as for dashLengthAt; OdError_InvalidIndex outside).
  OdDbObjectId shapeStyleAt(int index) const;
  void setShapeStyleAt(int index, const OdDbObjectId& textStyleId);
  OdUInt16 shapeNumberAt(int index) const;
  void setShapeNumberAt(int index, OdUInt16 shapeNumber);
  OdGeVector2d shapeOffsetAt(int index) const;
  void setShapeOffsetAt(int index, const OdGeVector2d& offset);
  double shapeScaleAt(int index) const;
  void setShapeScaleAt(int index, double scale);
  double shapeRotationAt(int index) const;
  void setShapeRotationAt(int index, double rotation);
  OdString textAt(int index) const;
  void setTextAt(int index, const OdString& text);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

  struct Dash {
    double length = 0.0;
    OdDbObjectId shapeStyle;
    OdUInt16 shapeNumber = 0;
    OdGeVector2d shapeOffset;
    double shapeScale = 1.0;
    double shapeRotation = 0.0;
    OdString text;
  };

private:
  const Dash& dashAt(int index) const;
  Dash& dashForWrite(int index);

  OdString m_comments;
  double m_patternLength = 0.0;
  std::vector<Dash> m_dashes;
  bool m_scaledToFit = false;
};
typedef OdSmartPtr<OdDbLinetypeTableRecord> OdDbLinetypeTableRecordPtr;

class ORVA_KIT_API OdDbTextStyleTableRecord : public OdDbSymbolTableRecord {
  ODRX_DECLARE_MEMBERS(OdDbTextStyleTableRecord);

public:
  OdDbTextStyleTableRecord();
  ~OdDbTextStyleTableRecord() override;
  double textSize() const;
  void setTextSize(double size);
  double xScale() const;
  void setXScale(double scale);
  double obliquingAngle() const;
  void setObliquingAngle(double angle);
  double priorSize() const;
  void setPriorSize(double size);
  OdString fileName() const;
  void setFileName(const OdString& fileName);
  OdString bigFontFileName() const;
  void setBigFontFileName(const OdString& fileName);
  bool isShapeFile() const;
  void setIsShapeFile(bool shapeFile);
  bool isVertical() const;
  void setIsVertical(bool vertical);
  OdUInt8 flagBits() const;
  void setFlagBits(OdUInt8 flags);
  // The text generation flags: backwards is flag bit 2, upside down flag bit 4.
  bool isBackwards() const;
  void setIsBackwards(bool backwards);
  bool isUpsideDown() const;
  void setIsUpsideDown(bool upsideDown);
  void setFont(const OdString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);
  void font(OdString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  double m_textSize = 0.0, m_xScale = 1.0, m_oblique = 0.0, m_priorSize = 2.5;
  OdString m_fileName, m_bigFontFileName, m_typeface;
  bool m_shapeFile = false, m_vertical = false, m_bold = false, m_italic = false;
  OdUInt8 m_flagBits = 0;
  int m_charset = 0, m_pitchAndFamily = 0;
};
typedef OdSmartPtr<OdDbTextStyleTableRecord> OdDbTextStyleTableRecordPtr;

class ORVA_KIT_API OdDbAbstractViewTableRecord : public OdDbSymbolTableRecord {
  ODRX_DECLARE_MEMBERS(OdDbAbstractViewTableRecord);

protected:
  OdDbAbstractViewTableRecord();

public:
  ~OdDbAbstractViewTableRecord() override;
  OdGePoint2d centerPoint() const;
  void setCenterPoint(const OdGePoint2d& point);
  double height() const;
  void setHeight(double height);
  double width() const;
  void setWidth(double width);
  OdGePoint3d target() const;
  void setTarget(const OdGePoint3d& target);
  OdGeVector3d viewDirection() const;
  void setViewDirection(const OdGeVector3d& direction);
  double viewTwist() const;
  void setViewTwist(double angle);
  double lensLength() const;
  void setLensLength(double length);
  // Perspective and the UCS saved with the view. Held in memory only: the drawing file and the filers
  // do not carry them.
  bool perspectiveEnabled() const {
    assertReadEnabled();
    return m_perspective;
  }
  void setPerspectiveEnabled(bool enabled) {
    assertWriteEnabled();
    m_perspective = enabled;
  }
  void getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const {
    assertReadEnabled();
    origin = m_ucsOrigin;
    xAxis = m_ucsXAxis;
    yAxis = m_ucsYAxis;
  }
  void setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis) {
    assertWriteEnabled();
    m_ucsOrigin = origin;
    m_ucsXAxis = xAxis;
    m_ucsYAxis = yAxis;
  }

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  OdGePoint2d m_center;
  double m_height = 1.0, m_width = 1.0, m_twist = 0.0, m_lens = 50.0;
  OdGePoint3d m_target;
  OdGeVector3d m_direction = OdGeVector3d(0.0, 0.0, 1.0);
  bool m_perspective = false;
  OdGePoint3d m_ucsOrigin;
  OdGeVector3d m_ucsXAxis = OdGeVector3d(1.0, 0.0, 0.0);
  OdGeVector3d m_ucsYAxis = OdGeVector3d(0.0, 1.0, 0.0);
};

class ORVA_KIT_API OdDbViewTableRecord : public OdDbAbstractViewTableRecord {
  ODRX_DECLARE_MEMBERS(OdDbViewTableRecord);

public:
  OdDbViewTableRecord();
  ~OdDbViewTableRecord() override;
};
typedef OdSmartPtr<OdDbViewTableRecord> OdDbViewTableRecordPtr;

class ORVA_KIT_API OdDbViewportTableRecord : public OdDbAbstractViewTableRecord {
  ODRX_DECLARE_MEMBERS(OdDbViewportTableRecord);

public:
  OdDbViewportTableRecord();
  ~OdDbViewportTableRecord() override;
  OdGePoint2d lowerLeftCorner() const;
  void setLowerLeftCorner(const OdGePoint2d& point);
  OdGePoint2d upperRightCorner() const;
  void setUpperRightCorner(const OdGePoint2d& point);
  OdGeVector2d snapIncrements() const;
  void setSnapIncrements(const OdGeVector2d& increments);
  bool snapEnabled() const;
  void setSnapEnabled(bool enabled);
  OdGePoint2d snapBase() const;
  void setSnapBase(const OdGePoint2d& base);
  double snapAngle() const;
  void setSnapAngle(double angle);
  OdGeVector2d gridIncrements() const;
  void setGridIncrements(const OdGeVector2d& increments);
  bool gridEnabled() const;
  void setGridEnabled(bool enabled);
  bool iconEnabled() const;
  void setIconEnabled(bool enabled);
  bool iconAtOrigin() const;
  void setIconAtOrigin(bool atOrigin);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  OdGePoint2d m_lowerLeft;
  OdGePoint2d m_upperRight = OdGePoint2d(1.0, 1.0);
  OdGeVector2d m_snapIncrements = OdGeVector2d(10.0, 10.0);
  OdGeVector2d m_gridIncrements = OdGeVector2d(10.0, 10.0);
  OdGePoint2d m_snapBase;
  double m_snapAngle = 0.0;
  bool m_snapEnabled = false, m_gridEnabled = false, m_iconEnabled = true, m_iconAtOrigin = true;
};
typedef OdSmartPtr<OdDbViewportTableRecord> OdDbViewportTableRecordPtr;

class ORVA_KIT_API OdDbUCSTableRecord : public OdDbSymbolTableRecord {
  ODRX_DECLARE_MEMBERS(OdDbUCSTableRecord);

public:
  OdDbUCSTableRecord();
  ~OdDbUCSTableRecord() override;
  OdGePoint3d origin() const;
  void setOrigin(const OdGePoint3d& origin);
  OdGeVector3d xAxis() const;
  void setXAxis(const OdGeVector3d& axis);
  OdGeVector3d yAxis() const;
  void setYAxis(const OdGeVector3d& axis);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  OdGePoint3d m_origin;
  OdGeVector3d m_xAxis = OdGeVector3d(1.0, 0.0, 0.0);
  OdGeVector3d m_yAxis = OdGeVector3d(0.0, 1.0, 0.0);
};
typedef OdSmartPtr<OdDbUCSTableRecord> OdDbUCSTableRecordPtr;

// A dimension style: every variable of the dimension-variable table (DbDimVariables.h) with the kit's
// defaults. The arrow blocks also take an arrow name, resolved in the record's drawing (OdDmUtil::getArrowId).
class ORVA_KIT_API OdDbDimStyleTableRecord : public OdDbSymbolTableRecord {
  ODRX_DECLARE_MEMBERS(OdDbDimStyleTableRecord);

public:
  OdDbDimStyleTableRecord();
  ~OdDbDimStyleTableRecord() override;
  ODDB_DIM_VARIABLES(ODDB_DIM_DECLARE_ACCESSORS)
  // An arrow name: the empty name is the default arrow (a null id); a name that gives no arrow block
  // throws eInvalidInput; a record in no drawing throws eNoDatabase.
  void setDimblk(const OdString& arrowName);
  void setDimblk1(const OdString& arrowName);
  void setDimblk2(const OdString& arrowName);
  void setDimldrblk(const OdString& arrowName);

  const OdDbDimVarValue& dimVar(OdDbDimVar var) const;
  void setDimVar(OdDbDimVar var, const OdDbDimVarValue& value);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  void setArrow(OdDbDimVar var, const OdString& arrowName);
  OdDbDimVarValue m_vars[static_cast<int>(OdDbDimVar::kCount)];
};
typedef OdSmartPtr<OdDbDimStyleTableRecord> OdDbDimStyleTableRecordPtr;

class ORVA_KIT_API OdDbRegAppTableRecord : public OdDbSymbolTableRecord {
  ODRX_DECLARE_MEMBERS(OdDbRegAppTableRecord);

public:
  OdDbRegAppTableRecord();
  ~OdDbRegAppTableRecord() override;
};
typedef OdSmartPtr<OdDbRegAppTableRecord> OdDbRegAppTableRecordPtr;

class OdDbBlockTableRecord;

ODDB_DECLARE_TABLE(OdDbBlockTable, OdDbBlockTableRecord)
// A layer added with no linetype takes the drawing's Continuous, as a layer the user makes: a drawing's
// layers always have one. A drawing whose linetype table lacks Continuous gets it first, as a new
// drawing's defaults have it; one with no linetype table yet (a file read in its own order) leaves the
// layer as it is.
class ORVA_KIT_API OdDbLayerTable : public OdDbSymbolTable {
  ODRX_DECLARE_MEMBERS(OdDbLayerTable);

public:
  OdDbLayerTable();
  ~OdDbLayerTable() override;
  OdRxClass* recordClass() const override;

protected:
  void completeRecord(OdDbSymbolTableRecord* record) override;
};
typedef OdSmartPtr<OdDbLayerTable> OdDbLayerTablePtr;
ODDB_DECLARE_TABLE(OdDbLinetypeTable, OdDbLinetypeTableRecord)
ODDB_DECLARE_TABLE(OdDbTextStyleTable, OdDbTextStyleTableRecord)
ODDB_DECLARE_TABLE(OdDbViewTable, OdDbViewTableRecord)
ODDB_DECLARE_TABLE(OdDbViewportTable, OdDbViewportTableRecord)
ODDB_DECLARE_TABLE(OdDbUCSTable, OdDbUCSTableRecord)
ODDB_DECLARE_TABLE(OdDbDimStyleTable, OdDbDimStyleTableRecord)
ODDB_DECLARE_TABLE(OdDbRegAppTable, OdDbRegAppTableRecord)
#undef ODDB_DECLARE_TABLE
