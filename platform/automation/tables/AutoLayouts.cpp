// Collections over the drawing's dictionaries: the layouts and the named plot settings.
#include "AutoLayouts.h"

#include "../document/DocInternal.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "OrvaInterfaces.h"

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;

namespace autotab {
namespace {
template <class F>
HRESULT onDictionary(COrvaDoc* document, DictionaryIdOf dictionaryId, F&& f) {
  OdDbDatabase* db = document ? document->database() : nullptr;
  if (!db) return E_FAIL;
  return autoent::guarded([&]() -> HRESULT {
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId(db).openObject(OdDb::kForRead));
    if (dictionary.isNull()) return E_FAIL;
    return f(dictionary.get());
  });
}
}  // namespace

HRESULT countEntries(COrvaDoc* document, DictionaryIdOf dictionaryId, int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return onDictionary(document, dictionaryId, [&](OdDbDictionary* d) {
    AutoEntryWalk own;
    *pVal = entryWalkOf(document, d->objectId(), own).count(document, d);
    return S_OK;
  });
}

HRESULT findEntry(COrvaDoc* document, DictionaryIdOf dictionaryId, const VARIANT& index, OdDbObjectId& id) {
  bool byName = false;
  OdString name;
  int32_t position = 0;
  if (!classifyIndex(index, byName, name, position)) return E_FAIL;
  id = OdDbObjectId();
  const HRESULT hr = onDictionary(document, dictionaryId, [&](OdDbDictionary* d) -> HRESULT {
    if (byName) {
      id = d->getAt(name);
      return id.isNull() ? E_FAIL : S_OK;
    }
    AutoEntryWalk own;
    id = entryWalkOf(document, d->objectId(), own).at(document, d, position);
    return id.isNull() ? E_INVALIDARG : S_OK;
  });
  return hr;
}

OdDbObjectId namedDictionary(OdDbDatabase* database, const OdDbObjectId& held, const OdString& key) {
  if (held.isValid() && !held.isErased()) return held;
  OdDbDictionaryPtr named = OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject(OdDb::kForRead));
  if (named.isNull()) return OdDbObjectId();
  OdDbObjectId id = named->getAt(key);
  if (!id.isNull()) return id;
  named->upgradeOpen();
  OdDbDictionaryPtr made = OdDbDictionary::createObject();
  return named->setAt(key, made);
}

HRESULT addEntry(OdDbDictionary* dictionary, const OdString& key, OdDbObject* object, OdDbObjectId& id) {
  id = OdDbObjectId();
  if (!dictionary || !object) return E_FAIL;
  if (key.isEmpty() || dictionary->has(key)) return E_INVALIDARG;
  id = dictionary->setAt(key, object);
  return id.isNull() ? E_FAIL : S_OK;
}
}  // namespace autotab

// ---- layouts

OdDbObjectId CAutoLayoutsTraits::dictionaryId(OdDbDatabase* database) {
  if (OdDbLayoutManager* manager = database->appServices()->layoutManager()) manager->ensureLayouts(database);
  return database->getLayoutDictionaryId();
}

HRESULT autoChangeLayouts(OdDbDatabase* db, const std::function<OdResult(OdDbLayoutManager*)>& change) {
  if (!db) return E_FAIL;
  OdResult made = eOk;
  HRESULT hr = autoent::guarded([&]() -> HRESULT {
    OdDbLayoutManager* manager = db->appServices()->layoutManager();
    if (!manager) return E_FAIL;
    made = change(manager);
    return S_OK;
  });
  // The host keeps its layout tabs: told of every attempt, whatever came of it.
  if (IOrvaInterfaces* host = getOrvaInterfaces())
    if (IOrvaIOManager* io = host->getIOManagerInterface()) io->executeHostCommand(4177, 0);
  if (FAILED(hr)) return hr;
  if (made == eDuplicateKey || made == eInvalidInput) return E_INVALIDARG;
  return made == eOk ? S_OK : E_FAIL;
}

HRESULT CAutoLayouts::Add(BSTR Name, IOrvaLayout** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  OdDbObjectId id;
  const HRESULT hr = autoChangeLayouts(
      db, [&](OdDbLayoutManager* manager) { return manager->createLayout(db, fromBstr(Name), &id); });
  if (FAILED(hr)) return hr;
  if (id.isNull()) return E_FAIL;
  m_document->SetModifiedFlag(true);
  return autoWrapLayout(m_document, static_cast<IOrvaLayouts*>(this), id, OdDb::kForWrite, pVal);
}

// ---- plot configurations

OdDbObjectId CAutoPlotConfigurationsTraits::dictionaryId(OdDbDatabase* database) {
  return autotab::namedDictionary(database, database->getPlotSettingsDictionaryId(), OdString(u"ACAD_PLOTSETTINGS"));
}

HRESULT CAutoPlotConfigurations::Add(BSTR Name, IOrvaPlotConfiguration** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  OdDbObjectId id;
  const HRESULT hr = autoent::guarded([&]() -> HRESULT {
    OdDbDictionaryPtr dictionary =
        OdDbDictionary::cast(CAutoPlotConfigurationsTraits::dictionaryId(db).openObject(OdDb::kForWrite));
    if (dictionary.isNull()) return E_FAIL;
    OdDbPlotSettingsPtr settings = OdDbPlotSettings::cast(OdDbPlotSettings::desc()->create());
    if (settings.isNull()) return E_FAIL;
    // Named as its entry, so that the page setup reads back under the name it was added with.
    settings->setPlotSettingsName(fromBstr(Name));
    return autotab::addEntry(dictionary, fromBstr(Name), settings, id);
  });
  if (FAILED(hr)) return hr;
  m_document->SetModifiedFlag(true);
  return autotab::wrapRecord<CAutoPlotConfiguration>(m_document, static_cast<IOrvaPlotConfigurations*>(this), id,
                                                     OdDb::kForRead, S_OK, pVal);
}
