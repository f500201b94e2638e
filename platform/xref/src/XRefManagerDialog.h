// The external reference manager: the drawing's references as a list (status, size, type, date, saved
// path) or as a tree of nested references, and the actions on them. Its results: 1000 attach with the
// filled parameters, 1001 a path was changed by the dialog itself, 1 OK, 2 Cancel.
#pragma once

#include <string>
#include <vector>

#include "EdCommandStack.h"
#include "ui/afx.h"
#include "ui/afxext.h"
#include "ui/tooltips.h"

class IOrvaIOManager;
class IOrvaServicesManager;
class IOrvaSysvarManager;
class XRefParameters;
struct XRefTreeNode;
struct HACCEL__;

enum : int { kXrManagerAttach = 1000, kXrManagerPathChanged = 1001 };

// The refresh's pruning of a freshly built tree: its top-level references get status bit 2; later siblings
// named like an earlier one (ignoring case) go at every depth, the top-level bit left to the one kept; so
// do the overlays below the top level.
void pruneReferenceTree(XRefTreeNode* root);

// The host's main window as the dialogs' parent; null when the host shows none (a headless run).
CWnd* hostMainWindow();

// The two-button bar that switches between the list (10047) and the tree (10048).
class CButtonsBar : public CToolBarCtrl {
public:
  enum { kListView = 10047, kTreeView = 10048 };
  bool create(CWnd* parent, UINT id);
  // The tip of a button: the module's text of its command, cut to the 79 characters the buffer holds.
  static void tipText(UINT command, NMTTDISPINFOW* info);

private:
  CImageList m_images;
};

class CXRefDialog : public CDialog {
public:
  enum { IDD = 10000 };
  CXRefDialog(OdEdCommandContext* context, XRefParameters& parameters, CWnd* parent = nullptr);
  ~CXRefDialog() override;

  BOOL PreTranslateMessage(MSG* msg) override;

  // The size text of a row: "%3.1f Kb" up to 1,048,576 bytes, "%3.1f Mb" above.
  static std::u16string sizeText(uint64_t bytes);
  // The rectangles of the controls for a client area of w × h (the layout table); ids in `ids`.
  struct Placed {
    int id;
    RECT rect;
  };
  std::vector<Placed> layoutFor(int w, int h) const;

  // The context the dialog works on (another drawing's after "XREFKEY").
  OdEdCommandContext* context() const { return m_context; }
  const std::vector<XRefTreeNode*>& selection() const { return m_selection; }
  XRefTreeNode* tree() const { return m_tree; }

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void OnAttach();
  void OnDetach();
  void OnReload();
  void OnUnload();
  void OnBind();
  void OnOpen();
  void OnFoundAtBrowse();
  void OnSearchPathBrowse();
  void OnFoundAtFocus();
  void OnFoundAtLeave();
  void OnSearchPathLeave();
  void OnListView();
  void OnTreeView();
  void OnHelp();
  LRESULT OnHelpRequest(WPARAM, LPARAM);
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnGetMinMaxInfo(WPARAM, LPARAM);
  void OnListChanged(NMHDR* header, LRESULT* result);
  void OnTreeChanged(NMHDR* header, LRESULT* result);
  void OnColumnClick(NMHDR* header, LRESULT* result);
  void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
  void OnEndLabelEdit(NMHDR* header, LRESULT* result);
  void OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  enum class Asker { Tree, List };
  void refresh();
  void fillList();
  void fillRow(int row, XRefTreeNode* node);
  void fillTree();
  void sortList();
  void rebuildSelection();
  void updateControls(Asker asker);
  void enableActions(bool enable);
  void enableButton(int id, bool enable);
  void enableFoundAt(bool enable);
  void highlightSelection(Asker asker);
  void removeAllHighlights();
  void changePath();
  void runAttachDialog();
  bool treeShown() const;
  void setupToolTips();
  void collectNames(OdArray<OdString>& names) const;
  int32_t runOperation(int kind);

  OdEdCommandContext* m_context;
  OdEdCommandContextPtr m_ownContext;  // another drawing's context, after "XREFKEY"
  IOrvaIOManager* m_io = nullptr;
  IOrvaServicesManager* m_services = nullptr;
  IOrvaSysvarManager* m_sysvars = nullptr;
  XRefParameters& m_parameters;
  XRefTreeNode* m_tree = nullptr;
  std::vector<XRefTreeNode*> m_selection;
  int m_sortColumn = 0;
  bool m_sortAscending = true;
  float m_proportions[6] = {0.23f, 0.12f, 0.12f, 0.10f, 0.14f, 0.70f};
  int m_baseX = 0;
  int m_baseY = 0;
  std::u16string m_lastFoundAt;
  bool m_initialised = false;
  bool m_treeShown = false;
  bool m_refreshing = false;  // the views' notices while they are refilled are not the user's

  CListCtrl m_list;
  CTreeCtrl m_treeView;
  CButtonsBar m_bar;
  CImageList m_treeImages;
  CToolTipCtrl m_tips;
  std::vector<std::u16string> m_tipTexts;
  HACCEL__* m_keys = nullptr;  // table 10022: keys of the tool bar's commands
};
