// A test plug-in for the host program, standing in for the callers of the formwork plug-in that are not
// built yet: FWCUTVIEW gives the named element a cut view of its first cut with that cut's 2D image in it
// (as the cut view command will); FWEDITCUTS hands the named element's first two cuts to the plug-in's
// EditFormworkCutMulti, looked up by name, as the edit-all command will; FWWALL runs the dialog library's
// wall generator NGWall, looked up by name, on the current element's record, as a caller of that library
// would; FWCOLUMN runs its column generator NGColumn the same way on a record for the current element. Each
// prints what it did.
#include <cstdio>
#include <cstring>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "ColumnData.h"
#include "FormworkElementData.h"
#include "OvHost.h"
#include "RxModule.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut2d.h"
#include "WallBarData.h"
#include "sds.h"
#include "win/module.h"

namespace {

const char16_t kGroup[] = u"FORMWORK_EDIT_PROBE";

OdDbDatabase* db() { return oddbHostAppServices()->workingDatabase(); }

// The element of the name asked for; null when there is none.
OdDbObjectId askElement() {
  char16_t name[256] = {};
  if (sds_getstring(0, u"Element name: ", name, 256) != RTNORM) return OdDbObjectId();
  OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcFormworkPtr f = YlRcFormwork::cast(it->objectId().openObject());
    if (!f.isNull() && f->getName() && std::u16string(f->getName()) == name) return it->objectId();
  }
  ovPrintf(u"no element %s\n", name);
  return OdDbObjectId();
}

OdDbObjectId append(OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

void cutView(OdEdCommandContext*) {
  const OdDbObjectId element = askElement();
  if (element.isNull()) return;
  const OdDbObjectId cut = (*YlRcFormwork::cast(element.safeOpenObject()))[0];
  YlRcCutViewPtr view(new YlRcCutView(element, cut), kOdRxObjAttach);
  view->setCoordSystem(OdGePoint3d(5000, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  const OdDbObjectId viewId = append(view.get());
  view->setCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -300), true);
  view.release();
  YlRcFormwork::cast(element.safeOpenObject(OdDb::kForWrite))->appendCutView(viewId);
  YlRcFormworkCut2dPtr image(new YlRcFormworkCut2d(cut, 0.02), kOdRxObjAttach);
  image->setCoordSys(OdGePoint3d(5000, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  image->setCutViewId(viewId);
  const OdDbObjectId imageId = append(image.get());
  image.release();
  YlRcCutView::cast(viewId.safeOpenObject(OdDb::kForWrite))->appendCutCuts2d(imageId);
  ovPrintf(u"FWCUTVIEW view %s image %s\n", viewId.getHandle().ascii().c_str(), imageId.getHandle().ascii().c_str());
}

void editCuts(OdEdCommandContext*) {
  const OdDbObjectId element = askElement();
  if (element.isNull()) return;
  OdArray<OdDbObjectId> cuts;
  {
    YlRcFormworkPtr f = YlRcFormwork::cast(element.safeOpenObject());
    for (OdUInt32 i = 0; i < f->lengthCut() && i < 2; ++i) cuts.append((*f)[i]);
  }
  // The tests' edit dialogs of the current folder are loaded first: the plug-in's bare name then finds them
  // before the real library of the host's folder, which has no formwork edit sheet yet.
  HMODULE dialogs = LoadLibraryW(u".\\PvReoEdit.dll");
  HMODULE plugin = LoadLibraryW(u"PvReoFormwork.orx");
  using EditFn = int32_t (*)(const OdArray<OdDbObjectId>*);
  auto edit = plugin ? reinterpret_cast<EditFn>(reinterpret_cast<void*>(GetProcAddress(plugin, "EditFormworkCutMulti")))
                     : nullptr;
  if (!edit) {
    ovPrintf(u"FWEDITCUTS no export\n");
  } else {
    ovPrintf(u"FWEDITCUTS %d cuts result %d\n", static_cast<int>(cuts.size()), static_cast<int>(edit(&cuts)));
  }
  if (plugin) FreeLibrary(plugin);
  if (dialogs) FreeLibrary(dialogs);
}

std::string narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

void wallGenerator(OdEdCommandContext*) {
  HMODULE plugin = LoadLibraryW(u"PvReoFormwork.orx");
  HMODULE dialogs = LoadLibraryW(u"PvReoFormwork.dll");
  using NameFn = const char16_t* (*)();
  using NGWallFn = int64_t (*)(FormworkElementData*, WallBarData*, int32_t*);
  auto current = plugin ? reinterpret_cast<NameFn>(reinterpret_cast<void*>(GetProcAddress(plugin, "GetActualElementName")))
                        : nullptr;
  auto wall = dialogs ? reinterpret_cast<NGWallFn>(reinterpret_cast<void*>(GetProcAddress(dialogs, "NGWall"))) : nullptr;
  if (!current || !wall) {
    ovPrintf(u"FWWALL no export\n");
  } else {
    FormworkElementData element;
    if (const char16_t* name = current())
      for (int i = 0; i < 49 && name[i]; ++i) element.elementName[i] = name[i];
    element.hasEntities = 1;
    void* window = nullptr;
    sds_getmainhwnd(&window);
    element.mainWindow = static_cast<HWND>(window);
    WallBarData bars;
    int32_t counts[2] = {0, 0};
    const int64_t result = wall(&element, &bars, counts);
    char line[600];
    std::snprintf(line, sizeof line,
                  "FWWALL result %d element %s depth %g diameters %g %g %g spacings %g %g %g pieces %g covers %g %g "
                  "steel %s layers %s|%s|%s\n",
                  static_cast<int>(result), narrow(element.elementName).c_str(), element.depth, bars.diameter[0],
                  bars.diameter[1], bars.diameter[2], bars.spacing[0], bars.spacing[1], bars.spacing[2],
                  bars.pieces[2], bars.cover[0], bars.cover[1], narrow(bars.steelClass).c_str(),
                  narrow(bars.layer[0]).c_str(), narrow(bars.layer[1]).c_str(), narrow(bars.layer[2]).c_str());
    ovPrintf(u"%s", std::u16string(line, line + std::strlen(line)).c_str());
  }
  if (dialogs) FreeLibrary(dialogs);
  if (plugin) FreeLibrary(plugin);
}

void columnGenerator(OdEdCommandContext*) {
  HMODULE plugin = LoadLibraryW(u"PvReoFormwork.orx");
  HMODULE dialogs = LoadLibraryW(u"PvReoFormwork.dll");
  using NameFn = const char16_t* (*)();
  using NGColumnFn = int64_t (*)(int32_t, ColumnData*);
  auto current = plugin ? reinterpret_cast<NameFn>(reinterpret_cast<void*>(GetProcAddress(plugin, "GetActualElementName")))
                        : nullptr;
  auto column =
      dialogs ? reinterpret_cast<NGColumnFn>(reinterpret_cast<void*>(GetProcAddress(dialogs, "NGColumn"))) : nullptr;
  if (!current || !column) {
    ovPrintf(u"FWCOLUMN no export\n");
  } else {
    ColumnData record{};
    if (const char16_t* name = current())
      for (int i = 0; i < 49 && name[i]; ++i) record.ElemName[i] = name[i];
    void* window = nullptr;
    sds_getmainhwnd(&window);
    record.parentWindow = static_cast<HWND>(window);
    record.ColDepth = 0.3, record.ColWidth = 0.4, record.ColHeight = 3.0;
    record.CornerXNum = record.CornerYNum = 1;
    const int64_t result = column(0, &record);
    char line[600];
    std::snprintf(line, sizeof line,
                  "FWCOLUMN result %d element %s depth %g width %g height %g type %d stirrups %s verticals %s "
                  "corner %g middle %g folder %s\n",
                  static_cast<int>(result), narrow(record.ElemName).c_str(), record.ColDepth, record.ColWidth,
                  record.ColHeight, record.ColumnType, narrow(record.BClass).c_str(), narrow(record.VertClass).c_str(),
                  record.CornerDiam, record.BMainLenD2, record.paramFolder[0] ? "set" : "empty");
    ovPrintf(u"%s", std::u16string(line, line + std::strlen(line)).c_str());
  }
  if (dialogs) FreeLibrary(dialogs);
  if (plugin) FreeLibrary(plugin);
}

class FormworkEditProbe : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"FWCUTVIEW", u"FWCUTVIEW", OdEdCommand::kModal, cutView);
    odedRegCmds()->addCommand(kGroup, u"FWEDITCUTS", u"FWEDITCUTS", OdEdCommand::kModal, editCuts);
    odedRegCmds()->addCommand(kGroup, u"FWWALL", u"FWWALL", OdEdCommand::kModal, wallGenerator);
    odedRegCmds()->addCommand(kGroup, u"FWCOLUMN", u"FWCOLUMN", OdEdCommand::kModal, columnGenerator);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(FormworkEditProbe)
