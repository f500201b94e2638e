// Block table records: named containers of entities (model space, paper space, blocks). A record owns
// its entities in the order they were appended.
#pragma once

#include <memory>
#include <vector>

#include "DbEntity.h"
#include "DbSymbolTable.h"

namespace OdDb {
enum XrefStatus { kXrfNotAnXref = 0, kXrfResolved = 1, kXrfUnloaded = 2, kXrfUnreferenced = 3, kXrfFileNotFound = 4,
                  kXrfUnresolved = 5 };
}

class ORVA_KIT_API OdDbObjectIterator : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbObjectIterator);

public:
  virtual void start(bool atBeginning = true, bool skipErased = true) = 0;
  virtual bool done() const = 0;
  virtual void step(bool forward = true, bool skipErased = true) = 0;
  virtual OdDbObjectId objectId() const = 0;
  virtual OdDbEntityPtr entity(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) = 0;
  virtual bool seek(const OdDbObjectId& id) = 0;
};
typedef OdSmartPtr<OdDbObjectIterator> OdDbObjectIteratorPtr;

class ORVA_KIT_API OdDbBlockTableRecord : public OdDbSymbolTableRecord {
  ODRX_DECLARE_MEMBERS(OdDbBlockTableRecord);

public:
  OdDbBlockTableRecord();
  ~OdDbBlockTableRecord() override;

  static const OdString& modelSpaceStr();  // "*Model_Space"
  static const OdString& paperSpaceStr();  // "*Paper_Space"

  // Adds the entity to the database (when it is not in it yet) and to the record; the record must be open
  // for write and in a database. Answers the entity's id.
  OdDbObjectId appendOdDbEntity(OdDbEntity* entity);
  OdDbObjectIteratorPtr newIterator(bool atBeginning = true, bool skipErased = true) const;
  // The entities, erased ones included, in order.
  OdDbObjectIdArray entityIds() const;

  OdGePoint3d origin() const;
  void setOrigin(const OdGePoint3d& origin);
  OdString comments() const;
  void setComments(const OdString& comments);
  OdString pathName() const;
  void setPathName(const OdString& pathName);
  bool isAnonymous() const;
  bool isFromExternalReference() const { return !m_pathName.isEmpty(); }
  bool isLayout() const;
  OdDbObjectId getLayoutId() const;
  void setLayoutId(const OdDbObjectId& layoutId);
  // Whether an entity of the record is an attribute definition (class OdDbAttributeDefinition).
  bool hasAttributeDefinitions() const;
  // The entities of the database that refer to this record by hard pointer (block references), in
  // handle order; erased ones are left out.
  void getBlockReferenceIds(OdDbObjectIdArray& ids) const;
  // External references (OdDbXRefMan loads them): an overlay is not followed into the drawings that
  // reference this one; an unloaded reference keeps its path and draws nothing until loaded again.
  bool isFromOverlayReference() const;
  void setOverlaid(bool overlaid);
  bool isUnloaded() const;
  void setIsUnloaded(bool unloaded);
  // The drawing read for the reference (its model space is the block's content): null while it is not
  // loaded; includeUnresolved changes nothing here, as an unresolved reference has no drawing in this kit.
  OdDbDatabase* xrefDatabase(bool includeUnresolved = false) const;
  OdDb::XrefStatus xrefStatus() const;
  bool isResolved() const { return xrefStatus() == OdDb::kXrfResolved; }
  bool hasPreviewIcon() const;
  void getPreviewIcon(OdUInt8Array& icon) const;
  void setPreviewIcon(const OdUInt8Array& icon);
  OdDb::UnitsValue blockInsertUnits() const;
  void setBlockInsertUnits(OdDb::UnitsValue units);

  // Draws its entities that are not erased, each as a part of the drawing (geometry().draw), in their
  // own coordinates.
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  // Shared with the iterators, which walk the entities there were when they started: appending adds at
  // the end without copying, reading a new list (undo, files) replaces the vector.
  std::shared_ptr<std::vector<OdDbObjectId>> m_entities;
  std::vector<OdDbObjectId>& entityList();
  OdGePoint3d m_origin;
  OdString m_comments;
  OdString m_pathName;
  OdDbObjectId m_layoutId;
  OdUInt8Array m_previewIcon;
  OdDb::UnitsValue m_insertUnits = OdDb::kUnitsUndefined;
  bool m_overlaid = false;
  bool m_unloaded = false;
  // Not filed: made again by loading.
  OdSmartPtr<OdDbDatabase> m_xrefDb;
  OdDb::XrefStatus m_xrefStatus = OdDb::kXrfUnresolved;
  friend class OdDbXRefMan;
};
typedef OdSmartPtr<OdDbBlockTableRecord> OdDbBlockTableRecordPtr;
