// The table-item base of the symbol-table record wrappers: the record's Name.
#include "AutoDimension.h"
#include "DbSymbolTable.h"
#include "../entities/EntityUtil.h"

using autoent::fromBstr;
using autoent::toBstr;

// Every record class named (dimension style, layer, linetype, registered application, text style, UCS,
// view, viewport) is a symbol-table record; any other object has the empty name.
HRESULT CAutoTableItem::get_Name(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return autoent::guarded([&]() -> HRESULT {
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(m_object);
    *pVal = toBstr(record.isNull() ? OdString() : record->getName());
    return S_OK;
  });
}

// A name the kit refuses is E_FAIL, the record as it was; any other object: nothing changes.
HRESULT CAutoTableItem::put_Name(BSTR Name) {
  const OdString name = fromBstr(Name);
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(m_object);
  if (record.isNull()) return S_OK;
  return autoent::guarded([&]() -> HRESULT {
    record->upgradeOpen();
    record->setName(name);
    return S_OK;
  });
}
