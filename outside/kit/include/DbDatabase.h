// The drawing database: objects by handle and id, the symbol tables, the named-objects dictionary, the
// header variables, database reactors, undo and the copy operations (deep clone, wblock, insert).
#pragma once

#include <memory>

#include "DbCmColor.h"
#include "DbEnums.h"
#include "DbObject.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeMatrix3d.h"
#include "RxObject.h"

class OdDbDatabase;
class OdDbIdMapping;
class OdDbDatabaseImpl;
class OdDbHostAppServices;
class OdDbDimStyleTableRecord;
class OdDbAuditInfo;
class OdStreamBuf;
typedef OdSmartPtr<OdDbDatabase> OdDbDatabasePtr;
// A drawing's password (the kit's drawings are not encrypted: no reader asks for one).
typedef OdString OdPassword;

// The database of any kind of drawing (only OdDbDatabase here).
class OdGsCache;

class ORVA_KIT_API OdDbBaseDatabase : public OdRxObject {
public:
  ~OdDbBaseDatabase() override;
  // The graphics system's cache node of the database (its Gs model's), not owned.
  void setGsNode(OdGsCache* gsNode) { m_gsNode = gsNode; }
  OdGsCache* gsNode() const { return m_gsNode; }

private:
  OdGsCache* m_gsNode = nullptr;
};

// Notifications of a database about its objects and header. Object notifications come after the object
// reactors of the same event; objectOpenedForModify before the object changes.
class ORVA_KIT_API OdDbDatabaseReactor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbDatabaseReactor);

public:
  virtual void objectAppended(const OdDbDatabase* database, const OdDbObject* object);
  virtual void objectUnAppended(const OdDbDatabase* database, const OdDbObject* object);
  virtual void objectReAppended(const OdDbDatabase* database, const OdDbObject* object);
  virtual void objectOpenedForModify(const OdDbDatabase* database, const OdDbObject* object);
  virtual void objectModified(const OdDbDatabase* database, const OdDbObject* object);
  virtual void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased = true);
  virtual void headerSysVarWillChange(const OdDbDatabase* database, const OdString& name);
  virtual void headerSysVarChanged(const OdDbDatabase* database, const OdString& name);
  virtual void goodbye(const OdDbDatabase* database);
};
typedef OdSmartPtr<OdDbDatabaseReactor> OdDbDatabaseReactorPtr;

// Header variables with their types: X(NAME, type).
#define ODDB_HEADER_VARIABLES(X)             \
  X(TILEMODE, bool)                          \
  X(PDMODE, OdInt16)                         \
  X(PDSIZE, double)                          \
  X(MEASUREMENT, OdDb::MeasurementValue)     \
  X(INSUNITS, OdDb::UnitsValue)              \
  X(LUNITS, OdInt16)                         \
  X(LUPREC, OdInt16)                         \
  X(AUNITS, OdInt16)                         \
  X(AUPREC, OdInt16)                         \
  X(ANGBASE, double)                         \
  X(ANGDIR, bool)                            \
  X(TEXTSIZE, double)                        \
  X(DIMSCALE, double)                        \
  X(DIMLFAC, double)                         \
  X(LTSCALE, double)                         \
  X(CELTSCALE, double)                       \
  X(CECOLOR, OdCmColor)                      \
  X(CELWEIGHT, OdDb::LineWeight)             \
  X(CLAYER, OdDbObjectId)                    \
  X(CELTYPE, OdDbObjectId)                   \
  X(TEXTSTYLE, OdDbObjectId)                 \
  X(DIMSTYLE, OdDbObjectId)                  \
  X(PLINEWID, double)                        \
  X(ELEVATION, double)                       \
  X(THICKNESS, double)                       \
  X(INSBASE, OdGePoint3d)                    \
  X(EXTMIN, OdGePoint3d)                     \
  X(EXTMAX, OdGePoint3d)                     \
  X(LIMMIN, OdGePoint2d)                     \
  X(LIMMAX, OdGePoint2d)                     \
  X(ORTHOMODE, bool)                         \
  X(FILLMODE, bool)                          \
  X(LWDISPLAY, bool)                         \
  X(LWDISPSCALE, double)                     \
  X(PSLTSCALE, bool)                         \
  X(MIRRTEXT, bool)                          \
  X(PLINEGEN, bool)                          \
  X(DIMASZ, double)                          \
  X(DIMTXT, double)                          \
  X(DIMEXO, double)                          \
  X(DIMEXE, double)                          \
  X(DIMGAP, double)                          \
  X(DIMDEC, OdInt16)                         \
  X(DIMTXSTY, OdDbObjectId)                  \
  X(ISOLINES, OdInt16)                       \
  X(SURFTAB1, OdInt16)                       \
  X(SURFTAB2, OdInt16)

class ORVA_KIT_API OdDbDatabase : public OdDbBaseDatabase {
  ODRX_DECLARE_MEMBERS(OdDbDatabase);

public:
  // A database with the default contents (layer "0", line types ByLayer/ByBlock/Continuous, text and
  // dimension style "Standard", regapp "ACAD", model and paper space, the standard dictionaries) or, with
  // buildDefaults false, only the tables and the named-objects dictionary.
  static OdDbDatabasePtr create(bool buildDefaults = true, OdDb::MeasurementValue measurement = OdDb::kMetric);

  OdDbDatabase();
  ~OdDbDatabase() override;

  // ---- objects
  // Adds a new object: gives it a handle (the seed's next one, or the one asked for when it is free:
  // eHandleInUse otherwise), makes it open for write and sends objectAppended. Throws eAlreadyInDb for
  // an object already in a database.
  OdDbObjectId addOdDbObject(OdDbObject* object, const OdDbObjectId& ownerId = OdDbObjectId::kNull,
                             const OdDbHandle& handle = OdDbHandle());
  // The id of a handle; with createIfNotFound an id without object is made for it (file loading).
  OdDbObjectId getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound = false);
  // The next handle to give.
  OdDbHandle handseed() const;
  void setHandseed(const OdDbHandle& seed);
  // Every id of the database in handle order (erased ones too).
  OdDbObjectIdArray allObjectIds() const;
  // Gives a loaded object to an id made by getOdDbObjectId(handle, true).
  void attachObject(const OdDbObjectId& id, OdDbObject* object);

  // ---- the standard objects
  OdDbObjectId getBlockTableId() const;
  OdDbObjectId getLayerTableId() const;
  OdDbObjectId getLinetypeTableId() const;
  OdDbObjectId getTextStyleTableId() const;
  OdDbObjectId getViewTableId() const;
  OdDbObjectId getViewportTableId() const;
  OdDbObjectId getUCSTableId() const;
  OdDbObjectId getDimStyleTableId() const;
  OdDbObjectId getRegAppTableId() const;
  OdDbObjectId getNamedObjectsDictionaryId() const;
  OdDbObjectId getGroupDictionaryId() const;
  OdDbObjectId getLayoutDictionaryId() const;
  OdDbObjectId getMLStyleDictionaryId() const;
  // The plot-style name dictionary (a dictionary with default in new drawings); with createIfNotFound a
  // drawing that has none (or whose one was erased) gets one, else the id is null then.
  OdDbObjectId getPlotStyleNameDictionaryId(bool createIfNotFound = false) const;
  OdDbObjectId getModelSpaceId() const;
  OdDbObjectId getPaperSpaceId() const;
  OdDbObjectId getLayerZeroId() const;
  OdDbObjectId getLinetypeByLayerId() const;
  OdDbObjectId getLinetypeByBlockId() const;
  OdDbObjectId getLinetypeContinuousId() const;
  OdDbObjectId getTextStyleStandardId() const;
  OdDbObjectId getDimStyleStandardId() const;
  OdDbObjectId getRegAppAcadId() const;
  // The model space while TILEMODE is set, else the paper space.
  OdDbObjectId getActiveLayoutBTRId() const;
  // Finds the standard objects again after the contents were loaded (drawing files).
  void resolveStandardIds();

  OdDbObjectId getPlotSettingsDictionaryId() const;
  OdDbObjectId getMaterialDictionaryId() const;
  // The layout of the active block record (null while no layout objects exist).
  OdDbObjectId currentLayoutId() const;
  // The viewport edits go to: in model space the "*Active" viewport record, in a paper layout its active
  // viewport entity (its own until a floating one is made active); null when there is none.
  OdDbObjectId activeViewportId() const;
  OdDbHostAppServices* appServices() const;
  const OdString& getFilename() const;
  void setFilename(const OdString& fileName);

  // Registers an application name for xdata; false when it was registered already.
  bool newRegApp(const OdString& appName);

  // ---- header variables: get<NAME>/set<NAME>; setters notify headerSysVarWillChange/Changed.
#define ODDB_DECLARE_HEADER_VAR(NAME, type) \
  type get##NAME() const;                    \
  void set##NAME(type value);
  ODDB_HEADER_VARIABLES(ODDB_DECLARE_HEADER_VAR)
#undef ODDB_DECLARE_HEADER_VAR

  // A header variable by name (without regard to case) as a result buffer: whole numbers and flags as
  // kRtShort, reals as kRtReal, points as kRt3dPoint/kRtPoint, colours as kRtColor, the current layer,
  // line type, text style and dimension style as the record's name (kRtString). Unknown names throw
  // OdError(eKeyNotFound); a value of another kind or a name not in its table, eInvalidInput.
  OdResBufPtr getSysVar(const OdString& name) const;
  void setSysVar(const OdString& name, const OdResBuf* value);

  // The current dimension variables (DIMSCALE, DIMASZ, ... DIMTXSTY) into a record, and from a record.
  void getDimstyleData(OdDbDimStyleTableRecord* record) const;
  void setDimstyleData(const OdDbDimStyleTableRecord* record);
  void setDimstyleData(const OdDbObjectId& dimStyleId);

  // Loads a line type (or with "*" every one) from a line type file found through the host services:
  // "*NAME,description" followed by "A,dash,dash,...". A line type the table has already is left as it
  // is. eCantOpenFile when the file cannot be read, eKeyNotFound when it has no such line type.
  OdResult loadLineTypeFile(const OdString& linetypeName, const OdString& fileName, int duplicateMode = 0,
                            int encoding = 0);

  // Removes from ids the objects that others refer to by hard pointer (and the standard objects), so
  // what is left can be erased.
  void purge(OdDbObjectIdArray& ids) const;

  // ---- reactors
  void addReactor(OdDbDatabaseReactor* reactor);
  void removeReactor(OdDbDatabaseReactor* reactor);

  // ---- undo
  // A new undo group: one "U" step. Changes made with no group open start one.
  void startUndoRecord();
  // A group that undoBack returns to.
  void setUndoMark();
  bool hasUndoMark() const;
  bool hasUndo() const;
  // Undoes the last group; throws OdError(eNoUndo) when there is none.
  void undo();
  // Undoes every group back to the last mark (the mark's group included).
  void undoBack();
  // What undo() took back can be brought back, newest first, until the next recorded change.
  bool hasRedo() const;
  // Redoes the last undone group; throws OdError(eNoUndo) when there is none.
  void redo();
  bool isUndoing() const;
  void disableUndoRecording(bool disable);
  bool undoRecordingDisabled() const;
  // Drops all undo groups.
  void clearUndo();

  // ---- graphics
  // What changed shows now, while a dialog is still open; counted.
  void flushGraphics();
  int flushGraphicsCount() const;
  // Transactions: the changes between start and end are kept (for undo) or, at abort, undone. They
  // nest; changes in a transaction are recorded even while undo recording is off (and dropped at its
  // end then). endTransaction/abortTransaction without one throw OdError(eNotApplicable).
  void startTransaction();
  void endTransaction();
  void abortTransaction();
  int numActiveTransactions() const;

  // ---- copying
  // Clones the objects (and what they own) under owner. The primary objects are appended to a block
  // table record owner, set (under their source key) in a dictionary owner, added to a symbol table
  // owner. Without deferXlation the ids of the clones are translated at the end.
  void deepCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId, OdDbIdMapping& idMap,
                        bool deferXlation = false);
  // As deepCloneObjects across databases: owner is in this database, the objects in another.
  void wblockCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId, OdDbIdMapping& idMap,
                          OdDb::DuplicateRecordCloning drc, bool deferXlation = false);
  // A new database with the given entities of this one in its model space (the base point as INSBASE).
  OdDbDatabasePtr wblock(const OdDbObjectIdArray& objectIds, const OdGePoint3d& basePoint);
  // A new database with a copy of this database's model space.
  OdDbDatabasePtr wblock();
  // A new block table record named blockName holding the model space entities of source, with the
  // symbols they use; answers its id. preserveSourceDatabase false allows source to be changed.
  OdDbObjectId insert(const OdString& blockName, OdDbDatabase* source, bool preserveSourceDatabase = true);
  // The model space entities of source, transformed, into this database's model space.
  void insert(const OdGeMatrix3d& xform, OdDbDatabase* source, bool preserveSourceDatabase = true);

  // Reads a drawing (its own format or DXF) from the stream's position to its end into this database,
  // in place of what it held: read whole first, so a drawing that cannot be read throws and leaves the
  // database as it was. Refused (eWasOpenForWrite) while an object of the database is held open or in a
  // transaction. Partial loading, audit, password and code-page conversion do not apply to the kit's
  // files and are taken as given.
  void readFile(OdStreamBuf* stream, bool partialLoad = false, OdDbAuditInfo* auditInfo = nullptr,
                const OdPassword& password = OdPassword(), bool allowCPConversion = false);

  OdDbDatabaseImpl* impl() const { return m_pImpl.get(); }

private:
  std::unique_ptr<OdDbDatabaseImpl> m_pImpl;
};

// The host's document locks: the gate is asked before an object of a database opens for write, and an answer
// other than eOk (eLockViolation) refuses the open with it. Without a gate (the default) every open passes.
typedef OdResult (*OdDbWriteGate)(OdDbDatabase* database);
ORVA_KIT_API void odDbSetWriteGate(OdDbWriteGate gate);

// A new database with the defaults (as OdDbDatabase::create).
ORVA_KIT_API OdDbDatabasePtr oddbCreateDatabase(bool buildDefaults = true,
                                                OdDb::MeasurementValue measurement = OdDb::kMetric);
