#include "OvDoc.h"

#include "DbEntity.h"
#include "RxObjectImpl.h"

namespace {
class ListWatch : public OdDbDatabaseReactor {
public:
  uint64_t* changes = nullptr;
  void objectErased(const OdDbDatabase*, const OdDbObject*, bool) override { ++*changes; }
  void objectUnAppended(const OdDbDatabase*, const OdDbObject*) override { ++*changes; }
  void objectReAppended(const OdDbDatabase*, const OdDbObject*) override { ++*changes; }
};
}  // namespace

COrvaDoc::COrvaDoc(OdDbDatabase* database) : m_database(database) {
  if (!m_database) return;
  auto watch = OdRxObjectImpl<ListWatch>::createObject();
  watch->changes = &m_listChanges;
  m_watch = watch;
  m_database->addReactor(m_watch.get());
}
COrvaDoc::~COrvaDoc() {
  if (m_database && m_watch) m_database->removeReactor(m_watch.get());
  if (m_pAutoDoc) m_pAutoDoc->Release();
}
OdDbDatabase* COrvaDoc::database() const { return m_database.get(); }
void COrvaDoc::SetModifiedFlag(bool modified) { m_modified = modified; }
void COrvaDoc::modificationNotice(int32_t) { ++m_notices; }

HRESULT COrvaDoc::redrawEntity(const OdDbObjectId& id, int32_t mode) {
  if (mode != 3 && mode != 4) return E_FAIL;
  OdDbObjectPtr object;
  if (id.openObject(object) != eOk || !object) return E_FAIL;
  OdDbEntityPtr entity = OdDbEntity::cast(object);
  if (!entity) return E_FAIL;
  if (mode == 3)
    entity->highlight();
  else
    entity->unhighlight();
  return S_OK;
}

OdDbObjectId COrvaDoc::currentSpaceId() const {
  return m_database ? m_database->getActiveLayoutBTRId() : OdDbObjectId();
}
