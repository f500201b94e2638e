// The explorer's storages and record operations in the host for the end-to-end tests. EXPTEST reads lines
// "<category> <operation> [<args>]" (arguments split at '|') up to an empty line, runs each on the storage
// of the current drawing or on the plug-in's one model, whose category and drawing each line makes its
// own, and prints "EXPTEST <operation> <answer>": names joined by '|' in the storage's order, numbers in
// decimal, booleans 1 or 0, ids as hexadecimal handles (0 for null), "done" where there is no answer,
// "error" for a category or operation the storage does not have or a call that failed. The model's record
// editor is scripted: `select <names>` sets its selection. `block`, `attach` (the attach dialog), `image
// <path>` and `underlay <path>` (a PDF) start the host's commands, whose questions the script answers
// next. EXPLIST shows a category's list in a dialog.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DbLayout.h"
#include "EdCommandStack.h"
#include "ExplorerCategoryTable.h"
#include "LayerListCtrl.h"
#include "LayoutLayerListCtrl.h"
#include "LinetypeListCtrl.h"
#include "TextStyleListCtrl.h"
#include "UcsListCtrl.h"
#include "ViewListCtrl.h"
#include "BlockListCtrl.h"
#include "CategoryLists.h"
#include "DimStyleListCtrl.h"
#include "ExternalReferencesListCtrl.h"
#include "LayoutListCtrl.h"
#include "SummaryListCtrl.h"
#include "OEXP_CListCtrl.h"
#include "OdError.h"
#include "OrvaExplorerModel.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OrvaInterfaces.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "RxModule.h"
#include "XRefRecordsStorage.h"
#include "sds.h"
#include "ui/afxext.h"
#include "ui/gdi.h"
#include "win/module.h"
#include "win/text.h"

namespace {

std::vector<OdString> splitArguments(const std::u16string& text) {
  std::vector<OdString> parts;
  if (text.empty()) return parts;
  size_t from = 0;
  for (;;) {
    const size_t bar = text.find(u'|', from);
    parts.emplace_back(text.substr(from, bar == std::u16string::npos ? std::u16string::npos : bar - from).c_str());
    if (bar == std::u16string::npos) return parts;
    from = bar + 1;
  }
}

OdString handleText(const OdDbObjectId& id) { return id.isNull() ? OdString(u"0") : id.getHandle().ascii(); }

OdString numberText(long long n) { return OdString(win::utf8ToUtf16(std::to_string(n)).c_str()); }

OdString joinNames(OrvaRecordsStorage& storage, const OdDbObjectIdArray& ids) {
  OdString names;
  for (OdDbObjectIdArray::size_type i = 0; i < ids.size(); ++i) {
    if (i) names += u"|";
    names += storage.getRecordName(ids[i].openObject(OdDb::kForRead));
  }
  return names;
}

// The ids of the named records of a storage; a name it does not have gives none.
OdDbObjectIdArray idsOfNames(OrvaRecordsStorage& storage, const std::vector<OdString>& names, size_t from) {
  OdDbObjectIdArray ids;
  for (size_t i = from; i < names.size(); ++i) {
    const OdDbObjectId id = storage.getRecordId(names[i]);
    if (!id.isNull()) ids.append(id);
  }
  return ids;
}

OvApDocument* documentTitled(const OdString& title) {
  OvApDocManager* manager = ovDocManagerPtr();
  for (int32_t i = 0; i < manager->documentCount(); ++i) {
    OvApDocument* document = manager->documentAt(i);
    if (document && OdString(document->docTitle()).iCompare(title) == 0) return document;
  }
  return nullptr;
}

// The detail view as the script drives it: the selection is what `select` named, the current records are
// the drawing's current-record variables.
class ScriptedEditor final : public IOrvaExplorerTableRecordEditor {
public:
  OdDbObjectIdArray selected;
  void showNewRecord(const OdDbObjectId&) override {}
  void loadLinetype(OdDbObjectId&) override {}
  void getSelectedId(OdDbObjectId& id, int) override { id = selected.isEmpty() ? OdDbObjectId() : selected[0]; }
  void getCurrentRecordId(OdDbObjectId& id, int category, OdDbDatabase* database) override {
    id = OdDbObjectId();
    if (!database) return;
    switch (category) {
      case 0:
      case 9: id = database->getCLAYER(); break;
      case 1: id = database->getCELTYPE(); break;
      case 2: id = database->getTEXTSTYLE(); break;
      case 5: id = database->currentLayoutId(); break;
      case 7: id = database->getDIMSTYLE(); break;
      default: break;
    }
  }
  void getSelectedIds(int, OdDbObjectIdArray& ids) override { ids = selected; }
  int getSelectedIndex(int) override { return -1; }
  void startRename(int) override {}
  void deleteSelected(int) override {}
  void selectAll(int) override {}
  void selectNone(int) override { selected.clear(); }
  void refreshCurrentMark() override {}
  void editDescription(int) override {}
  void selectAllExcept(int, const OdDbObjectId&) override {}
  void invertSelection(int) override {}
};

// The plug-in's one model and its editor, made at load and dropped at unload.
struct Explorer {
  ScriptedEditor editor;
  COrvaExplorerModel model{nullptr, getSysvarManagerInterface(nullptr),
                           getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext()};
  Explorer() { model.setRecordEditor(&editor); }
};
std::unique_ptr<Explorer> explorer;
// The explorer's language library (its texts, templates and the lists' pictures).
HINSTANCE explorerTexts = nullptr;

void fillBuffer(ExplorerTransferBuffer& buffer, const OdDbObjectIdArray& ids, int category, OdDbDatabase* db,
                int mode) {
  buffer.ids = ids;
  buffer.category = category;
  buffer.database = db;
  buffer.mode = mode;
}

// The model's record operations; false for an operation that is none of them.
bool runRecordOperation(Explorer& e, int category, const OdString& operation, const std::vector<OdString>& args,
                        OrvaRecordsStorage& storage, OdString& answer) {
  COrvaExplorerModel& model = e.model;
  OdDbDatabase* db = curDoc()->database();
  model.setCategoryAndDatabase(category, db);
  answer = u"done";
  if (operation == u"select") {
    e.editor.selected = idsOfNames(storage, args, 0);
    answer = numberText(e.editor.selected.size());
  } else if (operation == u"cut" || (operation == u"copy" && args.empty())) {
    // The frame's commands 40089 and 40091; `copy` with a drawing and names is the storage's paste from
    // that drawing.
    model.fillClipboardFromSelection(operation == u"cut" ? 1 : 0);
    answer = numberText(model.clipboardBuffer().ids.size());
  } else if (operation == u"paste") {
    model.pasteRecords();
  } else if (operation == u"drop") {
    OvApDocument* target = documentTitled(args.empty() ? OdString() : args[0]);
    if (!target || !target->database()) return false;
    fillBuffer(model.dragTransferBuffer(), e.editor.selected, category, db, 1);
    model.dropRecords(target->database());
    model.dragTransferBuffer().ids.clear();
  } else if (operation == u"new") {
    const OdDbObjectId id = model.createRecord(category, db);
    answer = id.isNull() ? OdString(u"0") : storage.getRecordName(id.openObject(OdDb::kForRead));
  } else if (operation == u"current") {
    model.setCurrent();
  } else if (operation == u"lock") {
    model.lockAllButSelectedLayers();
  } else if (operation == u"freeze") {
    model.freezeSelectedLayersInAllViewports();
  } else if (operation == u"thaw") {
    model.thawSelectedLayersInAllViewports();
  } else if (operation == u"ucsbase") {
    model.setUcsBase(args.empty() ? OvString() : OvString(args[0]), db);
    answer = model.getUcsBaseName(db);
    if (answer.isEmpty()) answer = u"*WORLD*";
  } else if (operation == u"wblock") {
    model.writeSelectedBlock(db);
  } else if (operation == u"block") {
    model.runBlockCommand();
  } else if (operation == u"attach") {
    // The attach dialog without the references list: it asks for the file first. Its template is the
    // explorer's, current while the dialog runs as the explorer's own commands have it.
    const HINSTANCE before = AfxGetResourceHandle();
    if (explorerTexts) AfxSetResourceHandle(explorerTexts);
    model.attachReferenceByDialog(nullptr);
    AfxSetResourceHandle(before);
  } else if (operation == u"image") {
    model.attachImage(args.empty() ? OvString() : OvString(args[0]));
  } else if (operation == u"underlay") {
    model.attachUnderlay(5, args.empty() ? OvString() : OvString(args[0]));
  } else if (operation == u"deleteui") {
    // The selection deleted through a hidden list of the category, its questions answered by the script.
    CWnd owner;
    if (!owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr)) return false;
    OEXP_CListCtrl list(category);
    list.context.model = &model;
    list.context.sysvarManager = getSysvarManagerInterface(nullptr);
    if (list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 400, 200), &owner, 1001)) {
      list.setDatabase(db, true);
      for (unsigned i = 0; i < e.editor.selected.size(); ++i) {
        const int row = FindItemByObjectId(&list, e.editor.selected[i]);
        if (row >= 0) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      }
      list.deleteSelected();
      list.DestroyWindow();
    }
    owner.DestroyWindow();
    e.editor.selected.clear();
  } else {
    return false;
  }
  return true;
}

// One operation on the current drawing's storage of the category; false for what it cannot answer.
bool run(COrvaExplorerModel& model, int category, const OdString& operation, const std::vector<OdString>& args,
         OdString& answer) {
  OvApDocument* current = curDoc();
  if (!current || !current->database()) return false;
  OrvaRecordsStorage* storage = model.getStorage(current->database(), category);
  if (!storage) return false;
  if (explorer && runRecordOperation(*explorer, category, operation, args, *storage, answer)) return true;
  XRefRecordsStorage* references = dynamic_cast<XRefRecordsStorage*>(storage);
  const OdString first = args.empty() ? OdString() : args[0];
  answer = u"done";
  if (operation == u"names") {
    OdDbObjectIdArray ids;
    storage->getRecordIds(ids);
    answer = joinNames(*storage, ids);
  } else if (operation == u"count") {
    answer = numberText(storage->getRecordCount());
  } else if (operation == u"has") {
    answer = storage->hasRecordName(first) ? u"1" : u"0";
  } else if (operation == u"id") {
    answer = handleText(storage->getRecordId(first));
  } else if (operation == u"add") {
    OdRxObjectPtr made = ExplorerCategoryTable[category].recordClass()->create();
    OdDbObjectPtr record = OdDbObject::cast(made);
    if (record.isNull()) return false;
    if (OdDbSymbolTableRecord* symbol = OdDbSymbolTableRecord::cast(record.get()).get()) symbol->setName(first);
    else if (OdDbLayout* layout = OdDbLayout::cast(record.get()).get()) layout->setLayoutName(first);
    answer = handleText(storage->addRecord(record.get()));
  } else if (operation == u"create") {
    answer = handleText(storage->createNamedRecord(first));
  } else if (operation == u"rename") {
    if (args.size() < 2) return false;
    storage->renameRecordByName(args[0], args[1]);
  } else if (operation == u"delete") {
    answer = numberText(storage->deleteRecords(idsOfNames(*storage, args, 0)));
  } else if (operation == u"purge") {
    storage->purgeRecords();
  } else if (operation == u"copy") {
    OvApDocument* source = documentTitled(first);
    if (!source || !source->database() || source == current) return false;
    // The source's own storage names its records; the model keeps the storages of one drawing at a time.
    OdDbObjectIdArray ids;
    {
      COrvaExplorerModel other(nullptr, nullptr, nullptr);
      OrvaRecordsStorage* from = other.getStorage(source->database(), category);
      if (!from) return false;
      ids = idsOfNames(*from, args, 1);
    }
    answer = numberText(storage->copyRecords(ids));
  } else if (operation == u"refcount") {
    if (!references) return false;
    answer = numberText(references->getReferenceCountByName(first));
  } else if (operation == u"kindcount") {
    if (!references) return false;
    answer = numberText(references->getRecordCountOfKind(std::atoi(win::utf16ToUtf8(first.c_str()).c_str())));
  } else if (operation == u"path") {
    if (!references) return false;
    answer = references->getRecordPath(references->getRecordId(first));
  } else if (operation == u"setpath") {
    if (!references || args.size() < 2) return false;
    references->setRecordPath(references->getRecordId(args[0]), args[1]);
  } else if (operation == u"reload" || operation == u"unload") {
    if (!references) return false;
    const OdDbObjectIdArray ids = idsOfNames(*references, args, 0);
    if (operation == u"reload") references->reloadRecords(ids);
    else references->unloadRecords(ids);
  } else {
    return false;
  }
  return true;
}

void explorerTestCommand(OdEdCommandContext*) {
  if (!explorer) return;
  COrvaExplorerModel& model = explorer->model;
  for (;;) {
    char16_t line[512] = u"";
    if (sds_getstring(1, u"Storage operation: ", line, 512) != RTNORM) return;
    const std::u16string text(line);
    if (text.empty()) return;
    // "<category> <operation> [<args>]"
    const size_t space = text.find(u' ');
    const std::u16string categoryText = text.substr(0, space);
    std::u16string operation, rest;
    if (space != std::u16string::npos) {
      const size_t second = text.find(u' ', space + 1);
      operation = text.substr(space + 1, second == std::u16string::npos ? std::u16string::npos : second - space - 1);
      if (second != std::u16string::npos) rest = text.substr(second + 1);
    }
    char* end = nullptr;
    const std::string digits = win::utf16ToUtf8(categoryText);
    const long category = std::strtol(digits.c_str(), &end, 10);
    OdString answer;
    bool answered = false;
    if (!digits.empty() && end && *end == '\0' && category >= 0 && category < kExplorerCategoryCount) {
      try {
        answered = run(model, int(category), OdString(operation.c_str()), splitArguments(rest), answer);
      } catch (const OdError&) {
        answered = false;
      }
    }
    ovPrintf(u"EXPTEST %s %s\n", operation.c_str(), answered ? answer.c_str() : u"error");
  }
}

// ---------------------------------------------------------------- EXPLIST

// The model's record editor while a list is shown: the list's selection and current record.
class ListEditor final : public IOrvaExplorerTableRecordEditor {
public:
  explicit ListEditor(OEXP_CListCtrl& list) : list(list) {}
  void showNewRecord(const OdDbObjectId& id) override {
    const int row = FindItemByObjectId(&list, id);
    if (row >= 0) list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  void loadLinetype(OdDbObjectId&) override {}
  void getSelectedId(OdDbObjectId& id, int category) override {
    OdDbObjectIdArray ids;
    getSelectedIds(category, ids);
    id = ids.isEmpty() ? OdDbObjectId() : ids[0];
  }
  void getCurrentRecordId(OdDbObjectId& id, int, OdDbDatabase* database) override {
    list.getCurrentRecordId(id, database);
  }
  void getSelectedIds(int, OdDbObjectIdArray& ids) override {
    ids.clear();
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
      const OdDbObjectId id(reinterpret_cast<OdDbStub*>(list.GetItemData(row)));
      if (!id.isNull()) ids.append(id);
    }
  }
  int getSelectedIndex(int) override { return list.GetNextItem(-1, LVNI_SELECTED); }
  void startRename(int category) override {
    OdDbObjectId id;
    getSelectedId(id, category);
    if (!id.isNull()) StartRenameOfRecord(&list, id);
  }
  void deleteSelected(int) override { list.deleteSelected(); }
  void selectAll(int) override { list.selectAll(); }
  void selectNone(int) override { list.selectNone(); }
  void refreshCurrentMark() override { list.refreshCurrentMark(list.database()); }
  void editDescription(int) override {}
  void selectAllExcept(int, const OdDbObjectId&) override {}
  void invertSelection(int) override {}

private:
  OEXP_CListCtrl& list;
};

// A test dialog with OK around the category's list (control 1001) over the current drawing; the list is
// the model's record editor while it is shown.
class ListDialog final : public CDialog {
public:
  ListDialog(Explorer& e, int category, OdDbDatabase* db, bool icons = false)
      : CDialog(100), e(e), category(category), db(db), icons(icons) {}
  int rows = -1;

protected:
  // The summary (category -1) over the drawing, as the detail view shows it when the drawing is chosen.
  BOOL showSummary(const CRect& area) {
    summary = std::make_unique<OEXP_CSummaryListCtrl>();
    summary->context.model = &e.model;
    summary->context.resources = explorerTexts;
    if (!summary->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                         area, this, 1001)) {
      summary.reset();
      EndDialog(IDABORT);
      return TRUE;
    }
    FillSummaryList(summary.get(), db);
    return TRUE;
  }
  // The thumbnails of the lists that have them, 72 pixels a side.
  void showThumbnails() {
    list->ModifyStyle(LVS_TYPEMASK | LVS_OWNERDRAWFIXED, LVS_ICON);
    if (auto* blocks = dynamic_cast<OEXP_CBlockListCtrl*>(list.get())) {
      blocks->m_thumbnailWidth = blocks->m_thumbnailHeight = 72;
      blocks->recreateImageList();
    } else if (auto* layouts = dynamic_cast<OEXP_CLayoutListCtrl*>(list.get())) {
      e.model.setLayoutsDisplay(0, 1);
      layouts->m_thumbnailWidth = layouts->m_thumbnailHeight = 72;
      layouts->recreateImageList();
      layouts->buildThumbnails();
      layouts->assignItemImages(0);
    } else if (auto* references = dynamic_cast<OEXP_CExternalReferencesListCtrl*>(list.get())) {
      references->m_previewWidth = references->m_previewHeight = 72;
    }
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (category < 0) {
      CRect area(7, 7, 413, 202);
      MapDialogRect(&area);
      return showSummary(area);
    }
    list = MakeCategoryList(category);
    list->context.model = &e.model;
    list->context.sysvarManager = e.model.settingsManager();
    list->context.commandContext = e.model.getCommandContext();
    list->context.resources = explorerTexts;
    list->context.ioManager = getIOManagerInterface(nullptr);
    list->context.servicesManager = getOrvaInterfaces()->getServicesManagerInterface();
    list->context.supportInternal = getOrvaDrxSupportInternalInterface(nullptr);
    CRect area(7, 7, 413, 202);
    MapDialogRect(&area);
    if (!list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED |
                          LVS_SHOWSELALWAYS | LVS_EDITLABELS,
                      area, this, 1001)) {
      list.reset();
      EndDialog(IDABORT);
      return TRUE;
    }
    editor = std::make_unique<ListEditor>(*list);
    e.model.setRecordEditor(editor.get());
    if (category == 3 || category == 5 || category == 7) {
      // The detail view's shared small pictures, picture 0 the current mark; the UCS list draws its
      // standard pictures beside that column.
      shared.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
      HBITMAP mark = LoadBitmapW(explorerTexts, MAKEINTRESOURCEW(10039));
      ImageList_AddMasked(shared.GetSafeHandle(), mark, RGB(255, 255, 255));
      if (mark) DeleteObject(mark);
      list->SetImageList(&shared, LVSIL_SMALL);
    }
    list->setDatabase(db, true);
    if (icons) showThumbnails();
    return TRUE;
  }
  void OnDestroy() {
    if (summary) {
      rows = summary->GetItemCount();
      summary->DestroyWindow();
    }
    e.model.setLayoutsDisplay(1, 0);
    if (list) {
      rows = list->GetItemCount();
      e.model.setRecordEditor(&e.editor);
      list->DestroyWindow();
    }
    CDialog::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()

private:
  Explorer& e;
  int category;
  OdDbDatabase* db;
  bool icons;
  std::unique_ptr<OEXP_CListCtrl> list;
  std::unique_ptr<OEXP_CSummaryListCtrl> summary;
  std::unique_ptr<ListEditor> editor;
  CImageList shared;
};

BEGIN_MESSAGE_MAP(ListDialog, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

// "EXPLIST <category>": prints "EXPLIST <category> <rows the list had when it closed> <dialog result>", or
// "EXPLIST error" for a category out of range or no current drawing. Category -1 is the summary; a
// category followed by "icons" ("6icons") shows the list's thumbnails.
void explorerListCommand(OdEdCommandContext*) {
  char16_t line[64] = u"";
  if (!explorer || sds_getstring(0, u"Category: ", line, 64) != RTNORM) return;
  std::string digits = win::utf16ToUtf8(std::u16string(line));
  const bool icons = digits.size() > 5 && digits.compare(digits.size() - 5, 5, "icons") == 0;
  if (icons) digits.resize(digits.size() - 5);
  char* end = nullptr;
  const long category = std::strtol(digits.c_str(), &end, 10);
  OvApDocument* current = curDoc();
  if (digits.empty() || !end || *end != '\0' || category < -1 || category >= kExplorerCategoryCount || !current ||
      !current->database()) {
    ovPrintf(u"EXPLIST error\n");
    return;
  }
  OdDbDatabase* db = current->database();
  explorer->model.setCategoryAndDatabase(int(category), db);
  ListDialog dialog(*explorer, int(category), db, icons);
  const HINSTANCE before = AfxGetResourceHandle();
  AfxSetResourceHandle(GetModuleHandleW(u"ExplorerTest.orx"));
  const INT_PTR result = dialog.DoModal();
  AfxSetResourceHandle(before);
  ovPrintf(u"EXPLIST %d %d %d\n", int(category), dialog.rows, int(result));
}

class ExplorerTestModule : public OdRxModule {
public:
  void initApp() override {
    // The explorer's texts (base names, messages) from the language folder beside the plug-in.
    explorerTexts = OvLoadAppLangResourceDLL(GetModuleHandleW(u"ExplorerTest.orx"), u"OrvaExplorerRes.dll", nullptr, nullptr);
    explorer = std::make_unique<Explorer>();
    odedRegCmds()->addCommand(u"EXPLORER_TEST", u"EXPTEST", u"EXPTEST", 0, explorerTestCommand, this);
    odedRegCmds()->addCommand(u"EXPLORER_TEST", u"EXPLIST", u"EXPLIST", 0, explorerListCommand, this);
  }
  void uninitApp() override {
    odedRegCmds()->removeGroup(u"EXPLORER_TEST");
    explorer.reset();
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(ExplorerTestModule)
