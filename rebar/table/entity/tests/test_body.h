// A small table body of the tests: the names of its elements, answered to the table that asks, and a
// copy of itself under a free key of "BARTABLEBODYDICT" when its table is copied. The real bodies come
// with the table commands.
#pragma once

#include <vector>

#include "OdString.h"
#include "YlRcEntity.h"

class TestTableBody : public YlShTableBody {
  ODRX_DECLARE_MEMBERS(TestTableBody);

public:
  TestTableBody();
  ~TestTableBody() override;

  void bodyHook1(OdInt64) override {}
  void bodyHook2(OdInt64) override {}
  void bodyHook3(OdInt64, int) override {}
  OdResult ifcOutFields(IFCFiler*) const override { return eOk; }
  OdResult ifcInFields(IFCFiler*) override { return eOk; }
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
  void notifyErase(const OdDbObject*, bool) override {}
  // The element names, for a table only.
  Orva::ErrorStatus getData(const OdDbObject* object, OdArray<void*>* data) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler*) override { return eOk; }
  void dxfOutFields(OdDbDxfFiler* filer) const override { YlShTableBody::dxfOutFields(filer); }
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;

  std::vector<OdString> names;
  OdDbObjectId tableId;
};
typedef OdSmartPtr<TestTableBody> TestTableBodyPtr;

// The body's place: "BARTABLEBODYDICT" of the drawing's named objects (made when missing), under the
// first decimal key from the number of entries plus one that is free.
OdDbObjectId AddTableBody(OdDbDatabase* db, TestTableBody* body);
