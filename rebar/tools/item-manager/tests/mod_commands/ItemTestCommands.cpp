// Commands for the item manager's run in the host program: ItemTestPlace places one more bar of mark 1,
// ItemTestRenumber gives mark 1 the number 5 and ItemTestUndo takes the newest change back, both through
// the item manager plug-in's exports; ItemTestSegments prints mark 1's segments through a matrix,
// ItemTestShow highlights its bars until the prompt is answered, ItemTestSelect prints the marks of a
// selection and the Escapes the view window got meanwhile, ItemTestHide hides mark 1 and ItemTestRemove
// removes it.
#include <cstdint>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "Ge/GeMatrix3d.h"
#include "ItemManagerRecords.h"
#include "ModelSpaceIterator.h"
#include "DbEntity.h"
#include "OvHost.h"
#include "RxModule.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "sds.h"
#include "ui/user.h"
#include "win/module.h"

namespace {

constexpr char16_t kGroup[] = u"ITEMTEST";

template <class Fn>
Fn itemExport(const char* name) {
  HMODULE items = GetModuleHandleW(u"PvReoItemManager.orx");
  return items ? reinterpret_cast<Fn>(GetProcAddress(items, name)) : nullptr;
}

void place(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbObjectId definition;
  if (!db || GetBarDefinitionIdByName(u"1", definition) != 0) return;
  YlRcBarReferencePtr bar = YlRcBarReference::createObject();
  bar->barDefinitionId = definition;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(bar.get());
}

void renumber(OdEdCommandContext*) {
  auto rename = itemExport<bool (*)(int32_t, int32_t, bool)>("RenameItemEx");
  ovPrintf(u"RenameItemEx 1 5: %d\n", rename ? int(rename(1, 5, false)) : -1);
}

void undo(OdEdCommandContext*) {
  auto undoRecord = itemExport<bool (*)(bool*)>("UndoRecord");
  bool more = true;
  const int result = undoRecord ? int(undoRecord(&more)) : -1;
  ovPrintf(u"UndoRecord: %d more %d\n", result, int(more));
}

int32_t printSegment(const SegmentRowData* row) {
  ovPrintf(u"SEGMENT %d %.1f %.1f %.1f %.1f\n", int(row->row), row->length, row->angle, row->projectionX,
           row->projectionY);
  return 0;
}

void segments(OdEdCommandContext*) {
  using Fn = bool (*)(int32_t, int32_t, int32_t (*)(const SegmentRowData*), const OdGeMatrix3d*, const OdGePoint3d*, bool);
  auto get = itemExport<Fn>("GetSegmentData");
  // A quarter turn about Z: the first leg, along X in the drawing, is reported at 90 degrees.
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(1.5707963267948966, OdGeVector3d::kZAxis);
  ovPrintf(u"GetSegmentData: %d\n", get ? int(get(1, -1, &printSegment, &turn, nullptr, false)) : -1);
}

int32_t highlighted() {
  int32_t lit = 0;
  for (ModelSpaceIterator it; !it.done(); it.step()) {
    OdDbObjectId id;
    if (it.getObjectId(id, false) != 0) break;
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (!entity.isNull() && entity->isHighlighted()) ++lit;
  }
  return lit;
}

void show(OdEdCommandContext*) {
  auto showBars = itemExport<bool (*)(int32_t)>("ShowBarsByItem");
  const int result = showBars ? int(showBars(1)) : -1;
  ovPrintf(u"ShowBarsByItem: %d lit after %d\n", result, int(highlighted()));
}

void printMark(int32_t mark) { ovPrintf(u"SELECTED %d\n", int(mark)); }

// The view window's own procedure while a selection runs, and the Escapes typed into it meanwhile.
WNDPROC g_viewProcedure = nullptr;
int g_escapes = 0;
LRESULT watchView(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && wParam == 27) ++g_escapes;
  return CallWindowProcW(g_viewProcedure, window, message, wParam, lParam);
}

void select(OdEdCommandContext*) {
  auto selBars = itemExport<bool (*)(void (*)(int32_t))>("SelBars");
  HWND view = static_cast<HWND>(sds_getviewhwnd());
  g_escapes = 0;
  g_viewProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&watchView)));
  const int result = selBars ? int(selBars(&printMark)) : -1;
  if (g_viewProcedure) SetWindowLongPtrW(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_viewProcedure));
  ovPrintf(u"SelBars: %d, Escape to the view %d\n", result, g_escapes);
}

void hide(OdEdCommandContext*) {
  auto visibility = itemExport<bool (*)(const int32_t*, uint32_t, int32_t)>("SetVisibilityIM");
  const int32_t mark = 1;
  ovPrintf(u"SetVisibilityIM 1 0: %d\n", visibility ? int(visibility(&mark, 1, 0)) : -1);
}

void remove(OdEdCommandContext*) {
  auto removeBars = itemExport<bool (*)(const int32_t*, uint32_t)>("RemoveBars");
  const int32_t mark = 1;
  ovPrintf(u"RemoveBars 1: %d\n", removeBars ? int(removeBars(&mark, 1)) : -1);
}

class ItemTestCommands : public OdRxModule {
public:
  void initApp() override {
    OdEdCommandStack* commands = odedRegCmds();
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestPlace"), OdString(u"ItemTestPlace"), 0, &place);
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestRenumber"), OdString(u"ItemTestRenumber"), 0, &renumber);
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestUndo"), OdString(u"ItemTestUndo"), 0, &undo);
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestSegments"), OdString(u"ItemTestSegments"), 0, &segments);
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestShow"), OdString(u"ItemTestShow"), 0, &show);
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestSelect"), OdString(u"ItemTestSelect"), 0, &select);
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestHide"), OdString(u"ItemTestHide"), 0, &hide);
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestRemove"), OdString(u"ItemTestRemove"), 0, &remove);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(OdString(kGroup)); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(ItemTestCommands)
