// The current element and the element queries: the command that picks the current element, the exports
// that set and read it, list the elements, and exchange their values by index with the view-settings
// sheet. Every walk takes model space in iterator order, so index n is the element of the n-th name.
#include <string>

#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "YlRcFormworkCut.h"
#include "DrawingHelpers.h"
#include "DrawingWatch.h"
#include "ElementQueries.h"
#include "FormworkCommands.h"
#include "OvEd.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcEntity.h"
#include "YlRcFormwork.h"
#include "YlTzException.h"

namespace Formwork {

namespace {

using SetElementFn = int32_t (*)(HWND owner, int32_t mode);
using SetActualFormworkFn = void (*)(OdDbStub* id);
using ReadObjectsFn = void (*)(const OdDbObjectIdArray*, const OdArray<const char16_t*>*, const OdArray<int32_t>*,
                               const OdArray<int32_t>*, const double*, const double*, const double*, int32_t);
using ReadViewDirFn = void (*)(const double*, const double*, double*, double*, double*);

std::u16string text(int id, bool newline) {
  char16_t buffer[200] = {};
  DbText(id, buffer, 200);
  return newline ? u"\n" + std::u16string(buffer) : std::u16string(buffer);
}

HWND mainWindow() {
  void* main = nullptr;
  return sds_getmainhwnd(&main) == RTNORM ? static_cast<HWND>(main) : nullptr;
}

// The sheet of the view-settings library in the mode; -2 when the library or its export is missing.
int32_t runElementSheet(int32_t mode) {
  HMODULE library = LoadLibraryW(u"PvReoSetView.dll");
  if (!library) return -2;
  int32_t result = -2;
  if (auto setElement = GetProcAs<SetElementFn>(library, "SetElement")) result = setElement(mainWindow(), mode);
  FreeLibrary(library);
  return result;
}

// Marks the element list stale when an element enters or leaves the drawing it watches.
class ElementWatch : public DrawingWatch {
public:
  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override { touch(object); }
  void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override { touch(object); }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override { touch(object); }
  void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override { touch(object); }
  void touch(const OdDbObject* object) {
    if (object && object->isKindOf(YlRcFormwork::desc())) stale = true;
  }
  bool stale = true;

protected:
  void drop() override { stale = true; }
};

OdSmartPtr<ElementWatch>& elementWatch() {
  static OdSmartPtr<ElementWatch> watch;
  return watch;
}

// The element at the index of the refreshed list; null outside it.
OdDbObjectId elementAt(int32_t index) {
  IdList& list = RefreshedElementList();
  if (index < 0 || static_cast<unsigned>(index) >= list.size()) return OdDbObjectId();
  return list[static_cast<unsigned>(index)];
}

template <class Visit>
void forEachWorkoutElement(Visit visit) {
  IdList ids;
  CollectElements(ids);
  for (unsigned i = 0; i < ids.size(); ++i) {
    PvReoDbObjectPointer<YlRcFormwork> element(ids[i], OdDb::kForRead);
    if (element.openStatus() == eOk && element.object()->workOut()) visit(ids[i], element.object());
  }
}

}  // namespace

IdList& ElementList() {
  static IdList list;
  return list;
}

void CollectElements(IdList& list) { CollectModelSpaceFormworks(list, false); }

IdList& RefreshedElementList() {
  IdList& list = ElementList();
  OdDbDatabase* db = oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr;
  if (!db) {
    CollectElements(list);
    return list;
  }
  ElementWatch* watch = FollowDrawing(elementWatch(), db);
  if (watch->stale) {
    CollectElements(list);
    watch->stale = false;
  }
  return list;
}

void StopWatchingElements() {
  if (!elementWatch().isNull()) elementWatch()->stop();
}

bool RenameElement(YlRcFormwork* element, const char16_t* name) {
  try {
    element->setName(name);
    return true;
  } catch (const YlTzException& e) {
    e.report();
    return false;
  }
}

}  // namespace Formwork

using namespace Formwork;

extern "C" {

void SetActualElement_cmd() {
  const std::u16string prompt = text(5097, true);
  for (;;) {
    sds_name picked = {0, 0};
    sds_point at = {0, 0, 0};
    int32_t rc = sds_entsel(prompt.c_str(), picked, at);
    if (rc == RTERROR) {
      // This host answers Enter at an entity prompt with an error and ERRNO 52.
      sds_resbuf error{};
      if (sds_getvar(u"ERRNO", &error) == RTNORM && error.restype == RTSHORT && error.resval.rint == 52) rc = RTNONE;
    }
    if (rc == RTCAN) return;
    if (rc == RTNONE) break;
    if (rc != RTNORM) continue;
    OdDbObjectId id, element;
    if (ovdbGetObjectId(id, picked) != eOk) continue;
    {
      PvReoDbObjectPointer<YlRcEntity> entity(id, OdDb::kForRead);
      if (entity.openStatus() == eOk) entity.object()->getFormworkId(element);
    }
    if (element.isNull()) continue;
    CollectElements(ElementList());
    CallSetActualElementById(element);
    return;
  }
  if (CallGetActualFormwork().isNull()) {
    CallMsgBoxById(5550, 16);
    return;
  }
  runElementSheet(0);
}

int32_t SetActualElementById(OdDbStub* id) {
  HMODULE base = LoadLibraryW(u"PvReoBase.orx");
  if (!base) return 0;
  if (auto setActual = GetProcAs<SetActualFormworkFn>(base, "SetActualFormwork")) {
    const std::u16string line = text(5098, true);
    try {
      bool isElement = false;
      {
        PvReoDbObjectPointer<YlRcFormwork> element(OdDbObjectId(id), OdDb::kForRead);
        isElement = element.openStatus() == eOk;
        // The line is ended, so that the host's next prompt does not run on after the name.
        if (isElement)
          ovPrintf(u"%s\n", (line + (element.object()->getName() ? element.object()->getName() : u"")).c_str());
      }
      if (isElement) setActual(id);
    } catch (...) {
    }
  }
  return FreeLibrary(base);
}

void SetActualElementByName(const char16_t* name) {
  if (!name) return;
  IdList ids;
  CollectElements(ids);
  for (unsigned i = 0; i < ids.size(); ++i) {
    bool match = false;
    {
      PvReoDbObjectPointer<YlRcFormwork> element(ids[i], OdDb::kForRead);
      match = element.openStatus() == eOk && element.object()->getName() &&
              std::u16string_view(element.object()->getName()) == name;
    }
    if (match) {
      CallSetActualElementById(ids[i]);
      return;
    }
  }
}

OdDbStub* FindActualElement() {
  OdDbDatabase* db = oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr;
  if (!db) return nullptr;
  PvReoDbObjectPointer<OdDbBlockTableRecord> space(db->getModelSpaceId(), OdDb::kForRead);
  if (space.openStatus() != eOk) return nullptr;
  for (OdDbObjectIteratorPtr it = space.object()->newIterator(); !it->done(); it->step()) {
    PvReoDbObjectPointer<YlRcFormwork> element(it->objectId(), OdDb::kForRead);
    if (element.openStatus() == eOk) return it->objectId();
  }
  return nullptr;
}

void GetElementNames(TzTextCallback callback) {
  if (!callback) return;
  IdList ids;
  CollectElements(ids);
  for (unsigned i = 0; i < ids.size(); ++i) {
    // The name is copied out first: the callback may open the element itself.
    std::u16string name;
    bool read = false;
    {
      PvReoDbObjectPointer<YlRcFormwork> element(ids[i], OdDb::kForRead);
      read = element.openStatus() == eOk;
      if (read && element.object()->getName()) name = element.object()->getName();
    }
    // One that does not open is still told (without a name): the caller's count stays the element's index.
    callback(read ? name.c_str() : nullptr);
  }
}

void GetWorkoutElement(OdArray<OdDbObjectId>* ids, OdArray<double>* counts) {
  if (!ids || !counts) return;
  ids->clear();
  counts->clear();
  if (runElementSheet(1) != 1) return;
  forEachWorkoutElement([&](const OdDbObjectId& id, YlRcFormwork* element) {
    ids->append(id);
    counts->append(element->count());
  });
}

void GetWorkoutElementStr(TzTextValueCallback callback) {
  if (!callback) return;
  std::vector<std::pair<std::u16string, double>> rows;
  forEachWorkoutElement([&](const OdDbObjectId&, YlRcFormwork* element) {
    rows.emplace_back(element->getName() ? element->getName() : u"", element->count());
  });
  for (const auto& row : rows) callback(row.first.c_str(), row.second);
}

void LoadElement(int32_t index, uint8_t) {
  HMODULE bridge = LoadLibraryW(u"PvReoViewEx.orx");
  auto readObjects = bridge ? GetProcAs<ReadObjectsFn>(bridge, "ReadObjects") : nullptr;
  auto readViewDir = bridge ? GetProcAs<ReadViewDirFn>(bridge, "ReadViewDir") : nullptr;
  OdDbObjectIdArray objects;
  {
    PvReoDbObjectPointer<YlRcFormwork> element(elementAt(index), OdDb::kForRead);
    if (element.openStatus() == eOk) {
      objects.append(element.object()->objectId());
      for (OdUInt32 i = 0; i < element.object()->lengthCut(); ++i) {
        PvReoDbObjectPointer<YlRcFormworkCut> cut((*element.object())[i], OdDb::kForRead);
        if (cut.openStatus() != eOk) continue;
        objects.append(cut.object()->objectId());
        for (OdUInt32 r = 0; r < cut.object()->lengthReference(); ++r) objects.append((*cut.object())(r));
      }
    }
  }
  OdArray<const char16_t*> labels;
  labels.resize(objects.size(), nullptr);
  double x[3] = {0, 0, 0}, y[3] = {0, 0, 0}, z[3] = {0, 0, 0};
  OdDbViewportTableRecordPtr view = OdDbViewportTableRecord::createObject();
  GetActiveViewportRecord(view.get());
  if (readViewDir) {
    const OdGeVector3d direction = view->viewDirection();
    const double d[3] = {direction.x, direction.y, direction.z};
    const double twist = view->viewTwist();
    readViewDir(d, &twist, x, y, z);
  }
  if (readObjects) readObjects(&objects, &labels, nullptr, nullptr, x, y, z, 4);
  if (bridge) FreeLibrary(bridge);
}

void GetElementParam(int32_t index, uint8_t* visible, uint8_t* workOut, double* count,
                     const char16_t** concreteClass) {
  static std::u16string keptClass;
  PvReoDbObjectPointer<YlRcFormwork> element(elementAt(index), OdDb::kForRead);
  if (element.openStatus() != eOk) return;
  YlRcFormwork* e = element.object();
  if (visible) *visible = e->visibility() == OdDb::kVisible ? 1 : 0;
  if (workOut) *workOut = e->workOut() ? 1 : 0;
  if (count) *count = e->count();
  if (concreteClass) {
    // The plug-in's copy, kept until the next call: the element's own text goes when it closes.
    const char16_t* value = e->getConcreteClass();
    keptClass = value ? value : u"";
    *concreteClass = value ? keptClass.c_str() : nullptr;
  }
}

void SetElementParam(int32_t index, const uint8_t* visible, const uint8_t* workOut, const double* count,
                     const char16_t* concreteClass, const char16_t* name) {
  PvReoDbObjectPointer<YlRcFormwork> element(elementAt(index), OdDb::kForWrite);
  if (element.openStatus() != eOk) return;
  YlRcFormwork* e = element.object();
  if (visible) e->setVisibility(*visible == 1 ? OdDb::kVisible : OdDb::kInvisible, true);
  if (workOut) e->setWorkOut(*workOut == 1);
  if (count) e->setCount(*count);
  if (concreteClass) e->setConcreteClass(concreteClass);
  if (name) RenameElement(e, name);
}

int32_t GetElementRC(uint32_t* index) {
  sds_name picked = {0, 0};
  sds_point at = {0, 0, 0};
  if (sds_entsel(nullptr, picked, at) != RTNORM) return 0;
  OdDbObjectId id;
  if (ovdbGetObjectId(id, picked) != eOk) return 0;
  unsigned found = 0;
  if (!ElementList().find(id, found)) return 0;
  if (index) *index = found;
  return 1;
}

int32_t ReadEdgeData(int32_t, EdgeReadCallback) { return 1; }

int32_t SetEdgeData(int32_t, EdgeAnswerCallback) { return 1; }

}  // extern "C"
