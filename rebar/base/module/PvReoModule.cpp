// PvReoModule.orx: whether the current drawing holds rebar objects, and the generated logo drawing.
#include <cstdint>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbText.h"
#include "RxModule.h"
#include "YlRcEntity.h"
#include "win/registry.h"

#define PVREOMODULE_API extern "C" __attribute__((visibility("default")))

namespace {

// 1 when model space of the working drawing holds a live entity of the class or a class derived from it.
int32_t modelSpaceHolds(OdRxClass* cls) {
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  if (!db || !cls) return 0;
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForRead).get());
  if (space.isNull()) return 0;
  OdDbObjectIteratorPtr it = space->newIterator(true, true);
  if (it.isNull()) return 0;
  bool hit = false;
  for (; !it->done() && !hit; it->step(true, true)) {
    OdDbEntityPtr entity;
    try {
      entity = it->entity(OdDb::kForRead);
    } catch (const OdError&) {
      continue;  // an entity that cannot be opened is not counted
    }
    hit = !entity.isNull() && entity->isKindOf(cls);
  }
  return hit ? 1 : 0;
}

// A REG_SZ value of the Windows version key of the local machine; empty when missing.
std::u16string registeredValue(const char16_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return std::u16string();
  char16_t buffer[130] = u"";
  DWORD type = 0, size = sizeof buffer - sizeof(char16_t);
  std::u16string value;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) == ERROR_SUCCESS &&
      type == REG_SZ)
    value = buffer;
  RegCloseKey(key);
  return value;
}

void appendText(OdDbBlockTableRecord* space, const std::u16string& text, double y) {
  if (text.empty()) return;
  OdDbTextPtr t = OdDbText::createObject();
  t->setPosition(OdGePoint3d(0.0, y, 0.0));
  t->setHeight(1.0);
  t->setRotation(0.0);
  t->setTextStyle(OdDbObjectId());
  t->setTextString(OdString(text.c_str()));
  space->appendOdDbEntity(t.get());
}

class PvReoModule : public OdRxModule {
public:
  void initApp() override {}
  void uninitApp() override {}
};

}  // namespace

PVREOMODULE_API int32_t isMobrelEntityDrawed() { return modelSpaceHolds(YlTzEntity::desc()); }
PVREOMODULE_API int32_t isConcreteEntityDrawed() { return modelSpaceHolds(YlRcEntity::desc()); }

PVREOMODULE_API OdDbDatabase* makeLogoDwg(void*) {
  std::u16string owner = registeredValue(u"RegisteredOwner");
  std::u16string organisation = registeredValue(u"RegisteredOrganization");
  if (owner.empty()) owner = u"MOBREL user";
  if (organisation.empty()) organisation = u"Pelvare";
  OdDbDatabasePtr db = OdDbDatabase::create(true, OdDb::kEnglish);
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    appendText(space.get(), owner, -1.0);
    appendText(space.get(), organisation, -2.25);
  }
  // The caller owns the one reference handed out.
  return db.detach();
}

ODRX_DEFINE_DYNAMIC_MODULE(PvReoModule)
