// The host's document as the automation server reaches it: its drawing, modified flag and notices,
// entity redraw, the current space and the document's automation object.
#pragma once

#include <cstdint>

#include "DbDatabase.h"
#include "OvHost.h"
#include "com/com.h"

class ORVA_HOST_API COrvaDoc {
public:
  // Keeps a reference to the drawing for the document's life.
  explicit COrvaDoc(OdDbDatabase* database);
  ~COrvaDoc();
  COrvaDoc(const COrvaDoc&) = delete;
  COrvaDoc& operator=(const COrvaDoc&) = delete;

  OdDbDatabase* database() const;
  void SetModifiedFlag(bool modified = true);
  bool IsModified() const { return m_modified; }
  // A change the document's views hear of (1: the drawing changed); counted.
  void modificationNotice(int32_t kind);
  int32_t modificationNotices() const { return m_notices; }
  // Redraws an entity: mode 3 highlighted, 4 normal. S_OK, or E_FAIL for an entity that can't be opened
  // or another mode.
  HRESULT redrawEntity(const OdDbObjectId& id, int32_t mode);
  // The block record of the current layout (model space while the model tab is current).
  OdDbObjectId currentSpaceId() const;

  // Counts erasures, unerasures and removals of objects in the drawing: walks of a block that remember
  // where they stood go on from there while this is unchanged (appends come at the end).
  uint64_t entityListChanges() const { return m_listChanges; }

  // The document's automation object (counted; set by the server when it makes one).
  IDispatch* m_pAutoDoc = nullptr;

private:
  OdDbDatabasePtr m_database;
  OdDbDatabaseReactorPtr m_watch;
  uint64_t m_listChanges = 0;
  bool m_modified = false;
  int32_t m_notices = 0;
};
