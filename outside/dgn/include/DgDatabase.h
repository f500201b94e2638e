// The DGN kit stand-in: a DGN database with its models, tables and elements (docs/dgn.md). Elements are
// kit objects of classes that the kit module "TG_Db" registers; a database owns every element it was
// given, reached through element ids.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "OdError.h"
#include "OdString.h"
#include "RxObject.h"

#define ORVA_DGN_API __attribute__((visibility("default")))

class OdDgDatabase;
class OdDgElement;
class OdDgHostAppServices;
struct OdDgElementStub;
typedef OdSmartPtr<OdDgElement> OdDgElementPtr;
typedef OdSmartPtr<OdDgDatabase> OdDgDatabasePtr;

namespace OdDg {
enum OpenMode { kForRead = 0, kForWrite = 1 };

// Symbology values that defer to the element's level or to the cell it is part of.
const OdUInt32 kColorByLevel = 0xFFFFFFFF;
const OdUInt32 kColorByCell = 0xFFFFFFFE;
const OdUInt32 kLineWeightByLevel = 0xFFFFFFFF;
const OdUInt32 kLineWeightByCell = 0xFFFFFFFE;
const OdInt32 kLineStyleByLevel = 0x7FFFFFFF;
const OdInt32 kLineStyleByCell = 0x7FFFFFFE;
// The entry ids of the default level and of the continuous line style.
const OdUInt32 kDefaultLevelEntryId = 64;
const OdInt32 kLineStyleSolid = 0;

enum AngleReadoutPrecision { kDecimalWhole = 0, kDecimal1 = 1, kDecimal2 = 2, kDecimal3 = 3, kDecimal4 = 4 };
}  // namespace OdDg

// An element of a database: null, or its handle and the database that holds it. Ids compare by handle
// within one database.
class ORVA_DGN_API OdDgElementId {
public:
  OdDgElementId() = default;
  static const OdDgElementId kNull;

  bool isNull() const { return m_stub == nullptr; }
  // Not null and the element not erased.
  bool isValid() const;
  bool isErased() const;
  OdUInt64 getHandle() const;
  OdDgDatabase* database() const;
  // Null for a null id or an erased element.
  OdDgElementPtr openObject(OdDg::OpenMode mode = OdDg::kForRead) const;
  // Throws OdError(eNullObjectId) for a null id and OdError(eWasErased) for an erased element.
  OdDgElementPtr safeOpenObject(OdDg::OpenMode mode = OdDg::kForRead) const;

  bool operator==(const OdDgElementId& other) const { return m_stub == other.m_stub; }
  bool operator!=(const OdDgElementId& other) const { return m_stub != other.m_stub; }
  bool operator<(const OdDgElementId& other) const;

  explicit OdDgElementId(OdDgElementStub* stub) : m_stub(stub) {}
  OdDgElementStub* stub() const { return m_stub; }

private:
  OdDgElementStub* m_stub = nullptr;
};
typedef std::vector<OdDgElementId> OdDgElementIdArray;

// Data attached to an element: a primary id (the user id of a v7 user linkage) and its bytes.
struct ORVA_DGN_API OdDgAttributeLinkage {
  enum PrimaryId : OdUInt16 {
    kFillStyle = 0x0041,
    kDependency = 0x5601,
    kLineStyleModification = 0x79F9,
    kDwgHatchPattern = 0x7A5F,
    kProxy = 0x56D2,
    kDimensionInfo = 0x7A7A,
  };
  OdUInt16 primaryId = 0;
  std::vector<OdUInt8> data;

  // The line-style modification linkage: flags (bit 0 the scale is given) and the scale.
  static OdDgAttributeLinkage lineStyleModification(bool scaleFlag, double scale);
  // False for another linkage or a short one.
  bool readLineStyleModification(bool& scaleFlag, double& scale) const;
};

// The base of every element, table and record.
class ORVA_DGN_API OdDgElement : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDgElement);

public:
  OdDgElement();
  ~OdDgElement() override;

  OdDgElementId elementId() const { return m_id; }
  // The DGN element type of the element as v8 numbers it; 0 for elements that do not say.
  virtual OdUInt32 getElementType() const { return 0; }
  OdDgElementId ownerId() const { return m_owner; }
  OdDgDatabase* database() const;
  bool isDBRO() const { return !m_id.isNull(); }
  // Takes the database's active values (level, colour, weight, line style); graphics elements use them.
  virtual void setDatabaseDefaults(OdDgDatabase* database, bool doSubents = false);
  // Marks the element erased; its id stays valid as an erased id.
  void erase();

  // Linkages, kept in the order they were added.
  void addLinkage(const OdDgAttributeLinkage& linkage) { m_linkages.push_back(linkage); }
  const std::vector<OdDgAttributeLinkage>& linkages() const { return m_linkages; }
  // The linkages with this primary id.
  std::vector<OdDgAttributeLinkage> linkages(OdUInt16 primaryId) const;
  void removeLinkages(OdUInt16 primaryId);

  // Used by the database when the element is made part of it.
  void setIds(OdDgElementId id, OdDgElementId owner) { m_id = id, m_owner = owner; }

protected:
  // Makes the element part of this element's database, owned by this element, and appends its id to
  // into. Throws OdError(eNotApplicable) when this element is in no database, OdError(eInvalidInput) for
  // a null element or one already in a database.
  OdDgElementId adopt(OdDgElement* element, OdDgElementIdArray& into);

private:
  OdDgElementId m_id;
  OdDgElementId m_owner;
  std::vector<OdDgAttributeLinkage> m_linkages;
};

// Units of a model.
struct ORVA_DGN_API OdDgUnitDescription {
  OdUInt32 baseUnit = 1;    // 1 metre-based length, 2 degree-based angle
  OdUInt32 system = 2;      // 0 custom, 1 English, 2 metric, 3 US survey
  double numerator = 1.0;   // units per metre = numerator / denominator
  double denominator = 1.0;
  OdString name;
};
struct ORVA_DGN_API OdDgStorageUnitDescription {
  OdUInt32 baseUnit = 1;
  OdUInt32 system = 2;
  double numerator = 1.0;
  double denominator = 1.0;
  double uorPerStorageUnit = 1.0;
};

// A model: its graphics elements with units, auxiliary coordinate system and global origin.
class ORVA_DGN_API OdDgModel : public OdDgElement {
  ODRX_DECLARE_MEMBERS(OdDgModel);

public:
  // The kit's unit codes (docs/dgn.md lists them); 12 and 13 are the defaults of a new model.
  enum UnitMeasure {
    kMiles = 8,
    kYards = 9,
    kFeet = 10,
    kInches = 11,
    kMeters = 12,
    kMillimeters = 13,
    kCentimeters = 14,
    kKilometers = 15,
    kSurveyFeet = 16,
    kSurveyInches = 17,
    kMicrometers = 18,
    kDecimeters = 19,
  };
  // Fills the description of a unit code; throws OdError(eInvalidInput) for a code it does not know.
  static void fillUnitDescriptor(OdInt32 code, OdDgUnitDescription& description);

  OdDgModel();

  OdString getName() const { return m_name; }
  void setName(const OdString& name) { m_name = name; }
  // Control elements (reference attachments, type 100) are kept apart from the graphics.
  OdDgElementId addElement(OdDgElement* element) {
    return adopt(element, element && element->getElementType() == 100 ? m_control : m_elements);
  }
  const OdDgElementIdArray& elementIds() const { return m_elements; }
  const OdDgElementIdArray& controlElementIds() const { return m_control; }

  const OdDgUnitDescription& getMasterUnit() const { return m_master; }
  void setMasterUnit(const OdDgUnitDescription& unit) { m_master = unit; }
  const OdDgUnitDescription& getSubUnit() const { return m_sub; }
  void setSubUnit(const OdDgUnitDescription& unit) { m_sub = unit; }
  const OdDgStorageUnitDescription& getStorageUnit() const { return m_storage; }
  void setStorageUnit(const OdDgStorageUnitDescription& unit) { m_storage = unit; }
  // UORs per master unit: the storage unit's UORs times storage units per master unit.
  double uorPerMasterUnit() const;

  OdUInt32 getAcsType() const { return m_acsType; }
  void setAcsType(OdUInt32 type) { m_acsType = type; }
  OdGePoint3d getAcsOrigin() const { return m_acsOrigin; }
  void setAcsOrigin(const OdGePoint3d& origin) { m_acsOrigin = origin; }
  OdGeMatrix3d getAcsRotation() const { return m_acsRotation; }
  void setAcsRotation(const OdGeMatrix3d& rotation) { m_acsRotation = rotation; }
  // In UORs.
  OdGePoint3d getGlobalOrigin() const { return m_globalOrigin; }
  void setGlobalOrigin(const OdGePoint3d& origin) { m_globalOrigin = origin; }
  // The scale of line styles in the model; 0 defers to the database's.
  double getLineStyleScale() const { return m_lineStyleScale; }
  void setLineStyleScale(double scale) { m_lineStyleScale = scale; }

private:
  OdDgElementIdArray m_elements, m_control;
  OdString m_name;
  OdDgUnitDescription m_master, m_sub;
  OdDgStorageUnitDescription m_storage;
  OdUInt32 m_acsType = 0;
  OdGePoint3d m_acsOrigin;
  OdGeMatrix3d m_acsRotation;
  OdGePoint3d m_globalOrigin;
  double m_lineStyleScale = 1.0;
};
typedef OdSmartPtr<OdDgModel> OdDgModelPtr;

// A named record of a table. Its entry id is its number within the table (a level's number, a line
// style's number, a font's number); 0 until the table gives one.
class ORVA_DGN_API OdDgTableRecord : public OdDgElement {
  ODRX_DECLARE_MEMBERS(OdDgTableRecord);

public:
  OdString getName() const { return m_name; }
  void setName(const OdString& name) { m_name = name; }
  OdUInt32 getEntryId() const { return m_entryId; }
  void setEntryId(OdUInt32 id) { m_entryId = id; }

private:
  OdString m_name;
  OdUInt32 m_entryId = 0;
};
typedef OdSmartPtr<OdDgTableRecord> OdDgTableRecordPtr;

// A table of named records. Names are unique within a table, compared without regard to case; a record is
// named before it is added (the table finds it by the name it had then).
class ORVA_DGN_API OdDgTable : public OdDgElement {
  ODRX_DECLARE_MEMBERS(OdDgTable);

public:
  // Adds the record; a record without entry id gets the next free one (from the table's first number).
  // Throws OdError(eDuplicateKey) when the name is taken and OdError(eInvalidInput) for an
  // empty name.
  OdDgElementId add(OdDgTableRecord* record);
  // The record of that name (case ignored), or null.
  OdDgElementId getAt(const OdString& name) const;
  bool has(const OdString& name) const { return !getAt(name).isNull(); }
  // The record with that entry id, or null.
  OdDgElementId getAtEntryId(OdUInt32 entryId) const;
  // The records in the order they were added.
  const OdDgElementIdArray& recordIds() const { return m_records; }

  // The first entry id a record without one gets.
  OdUInt32 firstEntryId() const { return m_firstEntryId; }
  void setFirstEntryId(OdUInt32 id) { m_firstEntryId = id; }

private:
  OdDgElementIdArray m_records;
  // Lookups by name (upper case) and entry id, so that adding and finding cost no walk of the table.
  std::map<std::u16string, OdDgElementId> m_byName;
  std::map<OdUInt32, OdDgElementId> m_byEntryId;
  OdUInt32 m_firstEntryId = 1;
};
typedef OdSmartPtr<OdDgTable> OdDgTablePtr;

#define ORVA_DGN_TABLE(Name)                \
  class ORVA_DGN_API Name : public OdDgTable { \
    ODRX_DECLARE_MEMBERS(Name);             \
  };                                        \
  typedef OdSmartPtr<Name> Name##Ptr
ORVA_DGN_TABLE(OdDgRegAppTable);
ORVA_DGN_TABLE(OdDgFontTable);
ORVA_DGN_TABLE(OdDgTextStyleTable);
ORVA_DGN_TABLE(OdDgLineStyleDefTable);
ORVA_DGN_TABLE(OdDgLineStyleTable);
ORVA_DGN_TABLE(OdDgLevelTable);
ORVA_DGN_TABLE(OdDgDimStyleTable);
ORVA_DGN_TABLE(OdDgSharedCellDefinitionTable);
ORVA_DGN_TABLE(OdDgTagDefinitionSetTable);
ORVA_DGN_TABLE(OdDgNamedViewTable);
ORVA_DGN_TABLE(OdDgViewGroupTable);
#undef ORVA_DGN_TABLE

// The models of the database, by entry id (the default model is 0).
class ORVA_DGN_API OdDgModelTable : public OdDgTable {
  ODRX_DECLARE_MEMBERS(OdDgModelTable);

public:
  // The model becomes part of the database under the next entry id; answers its id.
  OdDgElementId addModel(OdDgModel* model);
  // Null when no model has that entry id.
  OdDgElementId getModelId(OdUInt32 entryId) const;
  const OdDgElementIdArray& modelIds() const { return m_models; }

private:
  OdDgElementIdArray m_models;
};
typedef OdSmartPtr<OdDgModelTable> OdDgModelTablePtr;

class ORVA_DGN_API OdDgRegAppTableRecord : public OdDgTableRecord {
  ODRX_DECLARE_MEMBERS(OdDgRegAppTableRecord);
};

// The 256 colours of the database's colour indices.
class ORVA_DGN_API OdDgColorTable : public OdDgElement {
  ODRX_DECLARE_MEMBERS(OdDgColorTable);

public:
  OdDgColorTable();
  // Entries past 256 are ignored, missing ones are black.
  void setPalette(const std::vector<OdUInt32>& palette);
  const std::vector<OdUInt32>& palette() const { return m_palette; }

private:
  std::vector<OdUInt32> m_palette;
};
typedef OdSmartPtr<OdDgColorTable> OdDgColorTablePtr;

namespace OdDg {
// How a file is shared while it is read (kept for the callers; files are read whole).
enum FileShareMode { kShareDenyReadWrite = 0x10, kShareDenyWrite = 0x20, kShareDenyRead = 0x30, kShareDenyNo = 0x40 };
}  // namespace OdDg

// The services of the program that uses the DGN kit: new databases, reading files and warnings.
class ORVA_DGN_API OdDgHostAppServices : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDgHostAppServices);

public:
  // A new database; with default content it has a default model, an active view group, the level
  // "Default" and empty tables.
  virtual OdDgDatabasePtr createDatabase(bool defaultContent = true);
  // A database of a v7 design file: the default model with the file's resolution and global origin, and
  // the file's reference attachments as the model's control elements (docs/dgn.md). Throws OdError
  // (eCantOpenFile, eInvalidInput) for a file that cannot be read.
  virtual OdDgDatabasePtr readFile(const OdString& path, OdDg::FileShareMode shareMode = OdDg::kShareDenyNo);
  // Kept in warnings() and written to the standard error unless quiet.
  virtual void warning(const OdString& message);
  const std::vector<OdString>& warnings() const { return m_warnings; }
  void setQuiet(bool quiet) { m_quiet = quiet; }

private:
  std::vector<OdString> m_warnings;
  bool m_quiet = false;
};
typedef OdSmartPtr<OdDgHostAppServices> OdDgHostAppServicesPtr;

class ORVA_DGN_API OdDgDatabase : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDgDatabase);

public:
  OdDgDatabase();
  ~OdDgDatabase() override;

  OdDgHostAppServices* appServices() const { return m_services; }
  void setAppServices(OdDgHostAppServices* services) { m_services = services; }

  // Makes a new record of the registered-application table; an existing name answers its record.
  OdDgElementId newRegApp(const OdString& name);

  OdDgElementId getDefaultModelId() const { return m_defaultModel; }
  void setDefaultModelId(OdDgElementId id) { m_defaultModel = id; }
  OdDgElementId getActiveModelId() const { return m_activeModel.isNull() ? m_defaultModel : m_activeModel; }
  void setActiveModelId(OdDgElementId id) { m_activeModel = id; }
  OdDgElementId getActiveViewGroupId() const { return m_activeViewGroup; }
  void setActiveViewGroupId(OdDgElementId id) { m_activeViewGroup = id; }

  // The tables (null before the database has its content); the mode opens them for read or write.
  OdDgModelTablePtr getModelTable(OdDg::OpenMode mode = OdDg::kForRead) const;
  OdDgRegAppTablePtr getRegAppTable(OdDg::OpenMode mode = OdDg::kForRead) const;
  OdDgColorTablePtr getColorTable(OdDg::OpenMode mode = OdDg::kForRead) const;
  OdDgFontTablePtr getFontTable(OdDg::OpenMode mode = OdDg::kForRead) const;
  OdDgTextStyleTablePtr getTextStyleTable(OdDg::OpenMode mode = OdDg::kForRead) const;
  OdDgLineStyleDefTablePtr getLineStyleDefTable(OdDg::OpenMode mode = OdDg::kForRead) const;
  OdDgLineStyleTablePtr getLineStyleTable(OdDg::OpenMode mode = OdDg::kForRead) const;
  OdDgLevelTablePtr getLevelTable(OdDg::OpenMode mode = OdDg::kForRead) const;
  OdDgDimStyleTablePtr getDimStyleTable(OdDg::OpenMode mode = OdDg::kForRead) const;
  OdDgSharedCellDefinitionTablePtr getSharedCellDefinitionTable(OdDg::OpenMode mode = OdDg::kForRead) const;
  OdDgTagDefinitionSetTablePtr getTagDefinitionSetTable(OdDg::OpenMode mode = OdDg::kForRead) const;
  OdDgNamedViewTablePtr getNamedViewTable(OdDg::OpenMode mode = OdDg::kForRead) const;
  OdDgViewGroupTablePtr getViewGroupTable(OdDg::OpenMode mode = OdDg::kForRead) const;

  // The element of a handle, or null.
  OdDgElementId getElementId(OdUInt64 handle) const;

  double getLineStyleScale() const { return m_lineStyleScale; }
  void setLineStyleScale(double scale) { m_lineStyleScale = scale; }

  OdDg::AngleReadoutPrecision getAngleReadoutPrec() const { return m_anglePrec; }
  void setAngleReadoutPrec(OdDg::AngleReadoutPrecision prec) { m_anglePrec = prec; }

  // The active values new elements take.
  OdUInt32 getActiveLevelEntryId() const { return m_activeLevel; }
  void setActiveLevelEntryId(OdUInt32 id) { m_activeLevel = id; }
  OdUInt32 getActiveColorIndex() const { return m_activeColor; }
  void setActiveColorIndex(OdUInt32 c) { m_activeColor = c; }
  OdUInt32 getActiveLineWeight() const { return m_activeWeight; }
  void setActiveLineWeight(OdUInt32 w) { m_activeWeight = w; }
  OdInt32 getActiveLineStyleEntryId() const { return m_activeStyle; }
  void setActiveLineStyleEntryId(OdInt32 s) { m_activeStyle = s; }

  // Makes an element part of the database, owned by owner (null for the database's own elements).
  OdDgElementId addElement(OdDgElement* element, OdDgElementId owner);
  // Fills a new database with the default content; called by the services.
  void createDefaults();

private:
  OdDgHostAppServices* m_services = nullptr;
  std::vector<OdDgElementStub*> m_stubs;  // by handle - 1
  OdDgElementId m_defaultModel, m_activeModel, m_activeViewGroup;
  OdDgElementId m_tables[13];
  OdDg::AngleReadoutPrecision m_anglePrec = OdDg::kDecimal2;
  double m_lineStyleScale = 1.0;
  OdUInt32 m_activeLevel = OdDg::kDefaultLevelEntryId;
  OdUInt32 m_activeColor = 0;
  OdUInt32 m_activeWeight = 0;
  OdInt32 m_activeStyle = 0;
};

// The object as T when it is one, told by its class alone. Elements carry no protocol extensions, so
// this answers as T::cast does, without the lookup of extensions a cast pays for (on every element of a
// drawing's export and file).
template <class T>
OdSmartPtr<T> odDgKindOf(const OdRxObject* object) {
  return OdSmartPtr<T>(object && object->isKindOf(T::desc()) ? static_cast<T*>(const_cast<OdRxObject*>(object)) : nullptr);
}

// Registers and unregisters the database classes (the module "TG_Db" calls these).
ORVA_DGN_API void odDgInitialize();
ORVA_DGN_API void odDgUninitialize();
