// Commands for the item manager's run in the host program: ItemTestPlace places one more bar of mark 1,
// ItemTestRenumber gives mark 1 the number 5 and ItemTestUndo takes the newest change back, both through
// the item manager plug-in's exports; ItemTestSegments prints mark 1's segments through a matrix,
// ItemTestShow highlights its bars until the prompt is answered, ItemTestSelect prints the marks of a
// selection and the Escapes the view window got meanwhile, ItemTestHide hides mark 1 and ItemTestRemove
// removes it. ItemTestDrawing makes marks 1, 2, 5 placed and 7 unplaced, mark 1 in two formworks W1 and
// W2; ItemTestMarks prints the used marks and ItemTestOverwrites mark 1's overwritten counts, its overwrite
// and what the item manager window's bar list shows of it.
#include <cstdint>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "Ge/GeMatrix3d.h"
#include "ItemManagerRecords.h"
#include "ModelSpaceIterator.h"
#include "DbEntity.h"
#include "DefinitionFactory.h"
#include "OvHost.h"
#include "RxModule.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "sds.h"
#include "drawing_parts.h"
#include "ui/commctl.h"
#include "ui/hooks.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/text.h"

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

void drawing(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return;
  const OdDbObjectId one = itemtest::AddMark(1, 0.01, u"B500B", u"21;x");
  for (const char16_t* element : {u"W1", u"W2"}) itemtest::AddBar(db, one, itemtest::AddElement(db, element));
  for (int32_t mark : {2, 5}) itemtest::AddBar(db, itemtest::AddMark(mark, 0.01, u"B500B", u"21;x"));
  itemtest::AddMark(7, 0.01, u"B500B", u"21;x");
}

void marks(OdEdCommandContext*) {
  OdArray<int32_t> used;
  std::u16string line = u"MARKS";
  if (CollectUsedMarks(used))
    for (int32_t mark : used) line += u" " + std::u16string(win::format(u"%d", int(mark)));
  ovPrintf(u"%s\n", line.c_str());
}

void printOverwrite(const char16_t* name, double count) { ovPrintf(u"OVERWRITE %s %.1f\n", name ? name : u"", count); }

// The overwrite cell of mark 1's row in the open item manager window's bar list ("none" without one).
std::u16string listedOverwrite() {
  void* main = nullptr;
  sds_getmainhwnd(&main);
  for (HWND window : ui::ownedWindows(static_cast<HWND>(main))) {
    if (ui::dialogTemplateId(window) != 2000) continue;
    HWND list = GetDlgItem(window, 2112);
    const int rows = list ? static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    for (int row = 0; row < rows; ++row) {
      char16_t text[32] = {};
      LVITEMW item{};
      item.pszText = text;
      item.cchTextMax = 32;
      SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
      if (std::u16string(text) != u"1") continue;
      item.iSubItem = 7;
      SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
      return text;
    }
  }
  return u"none";
}

void overwrites(OdEdCommandContext*) {
  auto get = itemExport<void (*)(int32_t, void (*)(const char16_t*, double))>("GetOverwritesForItem");
  auto state = itemExport<bool (*)(int32_t)>("OverwriteState");
  if (get) get(1, &printOverwrite);
  ovPrintf(u"OverwriteState 1: %d, listed %s\n", state ? int(state(1)) : -1, listedOverwrite().c_str());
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
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestDrawing"), OdString(u"ItemTestDrawing"), 0, &drawing);
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestMarks"), OdString(u"ItemTestMarks"), 0, &marks);
    commands->addCommand(OdString(kGroup), OdString(u"ItemTestOverwrites"), OdString(u"ItemTestOverwrites"), 0, &overwrites);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(OdString(kGroup)); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(ItemTestCommands)
