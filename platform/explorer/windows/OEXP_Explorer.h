// The explorer window: a frame owned by the host main window, at most one per process, with the tree of
// drawings and categories beside the detail view in a static splitter, a status bar, a menu and six
// toolbars. It owns the explorer's model and follows it in its caption, menus and toolbars, keeps its
// place and size in host variables, and hides while a host command it started runs.
#pragma once

#include <array>

#include "COrvaToolBar.h"
#include "OEXP_CListCtrl.h"
#include "OrvaExplorerModel.h"
#include "ui/afx.h"

class IOrvaServicesManager;
class IOrvaIOManager;
class IOrvaSysvarManager;
class OEXP_CItemListView;
class OEXP_CDetailView;

// What the opening command hands the frame's creation.
struct OrvaExplorerFrameContext : CCreateContext {
  OdEdCommandContext* commandContext = nullptr;
  CWnd* hostMainWindow = nullptr;
  HINSTANCE resources = nullptr;
  int category = -1;
};

class OEXP_Explorer : public CFrameWnd, public IOrvaExplorerModelReactor, public IOrvaExplorerCharHandler {
  DECLARE_DYNAMIC(OEXP_Explorer)
public:
  // The toolbars, in the order they are made.
  enum ToolBar { kMain, kBlocks, kReferences, kUcs, kViews, kHelp, kToolBarCount };

  explicit OEXP_Explorer(CWnd* hostMainWindow);
  ~OEXP_Explorer() override;
  // The one explorer window there is (null: none).
  static OEXP_Explorer* instance();
  // The explorer's resource library that new windows take (the language switch replaces it).
  static HINSTANCE& currentResourceHandle();

  void currentChanged(bool force) override;
  void idleChanged(int unused) override;
  void blocksDisplayChanged(bool sizeChanged) override;
  void referencesDisplayChanged(bool sizeChanged) override;
  void layoutsDisplayChanged(bool sizeChanged) override;
  void recordsChanged() override;
  // Characters the views do not take: Escape closes the window.
  bool handleGlobalChar(UINT character);
  int onChar(UINT character, UINT repeat, UINT flags) override;

  // The command table of menus, toolbars, keys and the context menu; false for a command it lacks.
  bool runCommand(UINT id);

  COrvaExplorerModel* model() const { return m_model; }
  COrvaToolBar& toolBar(ToolBar which);
  CUCSToolBar& ucsToolBar() { return m_ucsBar; }
  CStatusBar& statusBar() { return m_statusBar; }
  CSplitterWnd& splitter() { return m_splitter; }
  OEXP_CItemListView* treePane() const { return m_treePane; }
  OEXP_CDetailView* detailPane() const { return m_detailPane; }
  bool pasteAvailable() const { return m_pasteAvailable; }
  bool regenerationFlag() const { return m_regenFlag; }
  // The menu position at which the category's items were inserted, -1 when none are.
  int categoryMenuPosition(int category) const;

protected:
  BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnClose();
  void OnChar(UINT character, UINT repeat, UINT flags);
  void OnSize(UINT type, int cx, int cy);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

private:
  OdDbDatabase* database() const;
  int32_t readInt(const char16_t* name, int32_t fallback, bool* read = nullptr) const;
  void writeInt(const char16_t* name, int32_t value);
  OvString text(UINT id, const char16_t* fallback = nullptr) const;
  void updateCaption();
  bool createToolBars();
  bool createToolBar(COrvaToolBar& bar, UINT bitmap, UINT title, const UINT* buttons, int count);
  bool createUcsToolBar();
  void initialDocking();
  void applyCategoryItems();
  void removeCategoryItems(int category);
  void addCategoryItems(int category);
  void dockBeside(CControlBar& bar, CControlBar& beside);
  void refreshRegenButton();
  void toggleRegeneration();
  void toggleToolBars();
  void toggleStatusBar();
  void fillUcsBox();
  void setPasteAvailable(bool available);
  bool createSplitter(CCreateContext* context);
  void saveWindowState(bool shown);
  void savePosition();
  LRESULT onSelectionMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void onMenuSelect(UINT id, UINT flags);
  bool onToolTip(NMHDR* header);
  CMenu* firstMenu() const;
  CMenu* secondMenu() const;

  IOrvaSysvarManager* m_sysvars = nullptr;
  IOrvaServicesManager* m_services = nullptr;
  IOrvaIOManager* m_io = nullptr;
  CWnd* m_hostMainWindow;
  HINSTANCE m_resources = nullptr;
  OdEdCommandContext* m_commandContext = nullptr;
  CStatusBar m_statusBar;
  std::array<COrvaToolBar, 5> m_bars;  // main, blocks, references, views, help
  CUCSToolBar m_ucsBar;
  CSplitterWnd m_splitter;
  OEXP_CItemListView* m_treePane = nullptr;
  OEXP_CDetailView* m_detailPane = nullptr;
  OrvaExplorerContext m_paneContext{};
  COrvaExplorerModel* m_model = nullptr;
  bool m_regenFlag = false;
  std::array<int, 10> m_menuPositions;       // the items of the second menu (the first for category 7)
  std::array<int, 10> m_firstMenuPositions;  // the items category 8 appends to the first menu
  bool m_pasteAvailable = false;
  OvString m_initialDeleteText, m_initialCurrentText;  // 9529 and 9527 as the menu holds them
  bool m_shownOnce = false;
  bool m_closing = false;
};

// Opens the explorer window on the category (Escape, EXPCLOSE and the close box close it again), or brings
// the open one forward. False when a new window could not be made.
bool OpenExplorerWindow(OdEdCommandContext* context, CWnd* hostMainWindow, HINSTANCE resources, int category);
// Where a new explorer window goes: the stored rectangle, else the host main window less an eighth of it
// on every side, else the framework's default.
CRect InitialExplorerRect(IOrvaSysvarManager* sysvars, const OdDbDatabase* database, CWnd* hostMainWindow);
