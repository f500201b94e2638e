// The explorer's two panes in a frame of the test's own (a static splitter of one row and two columns, as
// the explorer frame makes it), over a host started in the test's process. The frame records what the
// panes send it: selection announcements, context-menu items, commands and close requests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "ExplorerCategoryTable.h"
#include "ExplorerCreateContext.h"
#include "HostWindows.h"
#include "OEXP_CDetailView.h"
#include "OEXP_CItemListView.h"
#include "OrvaExplorerModel.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "ui/afx.h"
#include "ui/menu.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"

// Create() runs OnCreateClient, which builds the status bar, the splitter and both views, so
// create and withDetail must be set between new and Create(). The records live in the frame and
// are gone once it is deleted.
class PanesHost : public CFrameWnd {
public:
  struct MenuItem {
    UINT id;
    std::u16string text;
  };
  CSplitterWnd splitter;
  CStatusBar status;
  OrvaExplorerCreateContext create;
  // When false, the right pane is a plain CFrameWnd and detail() must not be used.
  bool withDetail = true;
  // Message and lParam in order of arrival; wParam is dropped, and nothing here empties the list
  // between two steps of a test.
  std::vector<std::pair<UINT, LPARAM>> announcements;
  std::vector<MenuItem> menu;  // the last pop-up shown
  std::vector<UINT> commands;
  int closeRequests = 0;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Without the test against 0, an id that is still 0 would make each WM_NULL count as an
    // announcement. The answer 1 is given here, so the base class does not see these messages.
    if (message != 0 && (message == WM_BLOCKSELCHANGE || message == WM_XREFSELCHANGE || message == WM_LAYOUTSELCHANGE)) {
      announcements.emplace_back(message, lParam);
      return 1;
    }
    if (message == WM_INITMENUPOPUP) {
      HMENU popup = reinterpret_cast<HMENU>(wParam);
      menu.clear();
      // Read by position, because separators have no id to ask by and a submenu reports its id as
      // UINT(-1). Texts are cut at 255 characters.
      for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        char16_t text[256] = {};
        GetMenuStringW(popup, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        menu.push_back({GetMenuItemID(popup, i), text});
      }
    }
    // LOWORD is the item or control id; the notification code in HIWORD is lost, so notifications
    // from controls land here too.
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    if (message == WM_CLOSE) ++closeRequests;
    // Called last, since the base class may answer WM_CLOSE by destroying the window and, with it,
    // this object.
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }

protected:
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override {
    static const UINT panes[] = {ID_SEPARATOR};
    // The chain stops at the first step that fails and makes Create() fail. CreateStatic comes
    // before CreateView, which fills the cells it made; a static splitter needs a window in each
    // cell, hence the plain one when there is no detail view.
    return status.Create(this) && status.SetIndicators(panes, 1) && splitter.CreateStatic(this, 1, 2) &&
           splitter.CreateView(0, 0, RUNTIME_CLASS(OEXP_CItemListView), CSize(200, 0), &create) &&
           splitter.CreateView(0, 1, withDetail ? RUNTIME_CLASS(OEXP_CDetailView) : RUNTIME_CLASS(CFrameWnd), CSize(0, 0),
                               &create);
  }
};

class PanesTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("explorer_panes_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // Set before the host starts, so that the start already uses the test's own registry file.
    win::registrySetPath((dir / "registry.db").string());
    ovhost::Options options;
    options.nologo = true;
    ASSERT_TRUE(ovhost::start(options));
    resources = OvLoadAppLangResourceDLL(GetModuleHandleW(nullptr), u"OrvaExplorerRes.dll", nullptr, nullptr);
    ASSERT_NE(resources, nullptr);
    db = curDoc()->database();
    model = std::make_unique<COrvaExplorerModel>(resources, getSysvarManagerInterface(nullptr), nullptr);
    win::msgBoxClear();
  }
  // Runs even when SetUp stopped at an ASSERT, hence the isRunning() test. The window goes before
  // the model its context points to, and both go while the host still runs.
  void TearDown() override {
    close();
    model.reset();
    ovhost::setFrameHooks({});
    win::msgBoxClear();
    if (ovhost::isRunning()) ovhost::stop();
    win::registrySetPath("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // The panes on the model's drawing and category, as the frame makes them.
  void open(int category, OdDbDatabase* database = nullptr, bool withDetail = true) {
    close();
    // Without a database this is the drawing that was current in SetUp, not the one current now.
    model->setCategoryAndDatabase(category, database ? database : db);
    frame = new PanesHost;
    frame->withDetail = withDetail;
    context = OrvaExplorerContext{};
    context.model = model.get();
    context.resources = resources;
    context.frame = frame;
    context.statusBar = &frame->status;
    context.globalCharHandler = charHandler;
    context.sysvarManager = getSysvarManagerInterface(nullptr);
    // The frame keeps the address of a fixture member, which is why the old frame is closed before
    // the context is refilled.
    frame->create.explorerContext = &context;
    // A failed ASSERT leaves open() only and the test body goes on; window is then still null and
    // frameAlive() is false.
    ASSERT_TRUE(frame->Create(nullptr, u"Explorer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 500)));
    window = frame->m_hWnd;
  }
  // May be called twice or after the window has gone by itself: IsWindow filters out the dead
  // handle. The frame is only forgotten here, as destroying the window deletes it.
  void close() {
    if (window && IsWindow(window)) ::DestroyWindow(window);
    window = nullptr;
    frame = nullptr;
  }
  bool frameAlive() const { return window && IsWindow(window); }
  OEXP_CItemListView* tree() const { return static_cast<OEXP_CItemListView*>(frame->splitter.GetPane(0, 0)); }
  OEXP_CDetailView* detail() const { return static_cast<OEXP_CDetailView*>(frame->splitter.GetPane(0, 1)); }
  static std::u16string textOf(const CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return std::u16string(text);
  }
  // Returns once the queue is empty, without waiting. There is no TranslateMessage, so posted key
  // messages produce no WM_CHAR.
  static void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  // The drawing nodes: text, data and whether they are bold.
  struct Root {
    std::u16string text;
    DWORD_PTR data;
    bool bold;
  };
  std::vector<Root> roots() const {
    CTreeCtrl& t = tree()->tree();
    std::vector<Root> all;
    for (HTREEITEM root = t.GetRootItem(); root; root = t.GetNextSiblingItem(root))
      all.push_back({std::u16string(t.GetItemText(root)), t.GetItemData(root), (t.GetItemState(root, TVIS_BOLD) & TVIS_BOLD) != 0});
    return all;
  }
  HTREEITEM rootOf(DWORD_PTR number) const {
    CTreeCtrl& t = tree()->tree();
    for (HTREEITEM root = t.GetRootItem(); root; root = t.GetNextSiblingItem(root))
      if (t.GetItemData(root) == number) return root;
    return nullptr;
  }
  HTREEITEM categoryNode(HTREEITEM root, int category) const {
    CTreeCtrl& t = tree()->tree();
    for (HTREEITEM child = t.GetChildItem(root); child; child = t.GetNextSiblingItem(child))
      if (t.GetItemData(child) == DWORD_PTR(category)) return child;
    return nullptr;
  }
  OvApDocument* newDrawing() {
    EXPECT_EQ(ovDocManagerPtr()->appContextNewDocument(nullptr), eOk);
    return curDoc();
  }
  static OdDbObjectId addLayer(OdDbDatabase* database, const char16_t* name) {
    OdDbSymbolTablePtr layers = database->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    return layers->add(layer);
  }
  static OdDbObjectId addBlock(OdDbDatabase* database, const char16_t* name) {
    OdDbSymbolTablePtr blocks = database->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    return blocks->add(block);
  }
  // Deselects each row first, so an empty list of rows leaves nothing selected; rows count from 0.
  static void select(CListCtrl* list, std::initializer_list<int> rows) {
    for (int row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, LVIS_SELECTED);
    for (int row : rows) list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }

  std::filesystem::path dir;
  HINSTANCE resources = nullptr;
  OdDbDatabase* db = nullptr;
  std::unique_ptr<COrvaExplorerModel> model;
  OrvaExplorerContext context{};
  IOrvaExplorerCharHandler* charHandler = nullptr;
  PanesHost* frame = nullptr;  // deletes itself with its window
  HWND window = nullptr;
};
