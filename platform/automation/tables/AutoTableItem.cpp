// The table-item base of the symbol-table record wrappers: the record's Name.
#include "AutoDimension.h"
#include "AutoTables.h"
#include "OdError.h"
#include "DbSymbolTable.h"
#include "../entities/EntityUtil.h"

using autoent::fromBstr;
using autoent::toBstr;

// Every record class named (dimension style, layer, linetype, registered application, text style, UCS,
// view, viewport) is a symbol-table record; any other object has the empty name. A wrapper whose drawing
// closed holds no object: E_FAIL.
HRESULT CAutoTableItem::get_Name(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_object) return E_FAIL;
  return autoent::guarded([&]() -> HRESULT {
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(m_object);
    *pVal = toBstr(record.isNull() ? OdString() : record->getName());
    return S_OK;
  });
}

// A name the kit refuses (empty, or another record's) is E_INVALIDARG with the name unchanged; a record
// that cannot be opened for write E_FAIL; any other object: nothing changes.
HRESULT CAutoTableItem::put_Name(BSTR Name) {
  return putRecordName(m_object, Name);
}

HRESULT putRecordName(const OdDbObjectPtr& object, BSTR Name) {
  if (!object) return E_FAIL;
  const OdString name = fromBstr(Name);
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object);
  if (record.isNull()) return S_OK;
  return autoent::guarded([&]() -> HRESULT {
    if (!autotab::isRecordRename(record->getName(), name)) return E_INVALIDARG;
    record->upgradeOpen();
    try {
      record->setName(name);
    } catch (const OdError&) {
      return E_INVALIDARG;
    }
    return S_OK;
  });
}
