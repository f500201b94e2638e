// The explorer's right pane: a caption over one list per category, of which one is shown (or the summary
// of a drawing when no category is chosen). It follows the model, answers the model's questions about
// the selection as its record editor, opens the lists' context menu, drags records onto the drawing tree,
// tells the frame when the blocks, references and layouts lists gain or lose their selection, and keeps
// the layer lists in step with the host's switching between model space and layouts.
#pragma once

#include <cstdint>
#include <memory>

#include "DbLayout.h"
#include "OEXP_CListCtrl.h"
#include "OrvaExplorerModel.h"
#include "OvEd.h"
#include "SummaryListCtrl.h"
#include "ui/afx.h"

class OEXP_CDetailView : public CFrameWnd, public IOrvaExplorerModelReactor, public IOrvaExplorerTableRecordEditor {
  DECLARE_DYNCREATE(OEXP_CDetailView)
public:
  class OEXP_CDetailedViewLayoutManagerReactor : public OdDbLayoutManagerReactor {
  public:
    OEXP_CDetailView* view = nullptr;
    void layoutSwitched(const OdString& layoutName, const OdDbObjectId& layoutId) override;
  };
  class OEXP_CDetailedViewLayoutManagerVPChangedReactor : public OvEditorReactor {
  public:
    OEXP_CDetailView* view = nullptr;
    void sysVarChanged(const char16_t* name, bool success) override;
  };

  enum { kListId = 1001, kCaptionId = 1004, kSecondStaticId = 1005 };
  static constexpr int kCategories = 10;

  OEXP_CDetailView();
  ~OEXP_CDetailView() override;

  // The model's observer.
  void currentChanged(bool force) override;
  void idleChanged(int) override {}
  void blocksDisplayChanged(bool sizeChanged) override;
  void referencesDisplayChanged(bool sizeChanged) override;
  void layoutsDisplayChanged(bool sizeChanged) override;
  void recordsChanged() override {}

  // The model's record editor.
  void showNewRecord(const OdDbObjectId& id) override;
  void loadLinetype(OdDbObjectId& id) override;
  void getSelectedId(OdDbObjectId& id, int category) override;
  void getCurrentRecordId(OdDbObjectId& id, int category, OdDbDatabase* database) override;
  void getSelectedIds(int category, OdDbObjectIdArray& ids) override;
  int getSelectedIndex(int category) override;
  void startRename(int category) override;
  void deleteSelected(int category) override;
  void selectAll(int category) override;
  void selectNone(int category) override;
  void refreshCurrentMark() override;
  void editDescription(int category) override;
  void selectAllExcept(int category, const OdDbObjectId& id) override;
  void invertSelection(int category) override;

  // Shows the current category's list (or the summary) filled for the current drawing; false for a
  // category without a list.
  bool showCategoryList(bool force);
  // The caption: the category and drawing names, empty without a category.
  void updateCaption();
  // The context help of the current category's topic.
  void showHelp();

  // The host's notices, as the reactors pass them on.
  void onLayoutSwitched(const OdString& layoutName);
  void onSystemVariableChanged(const char16_t* name);

  // The list of a category (0 to 9), made when first asked for; null outside, or when it cannot be made.
  OEXP_CListCtrl* getCategoryList(int category);
  OEXP_CSummaryListCtrl* summaryList() const { return m_summary.get(); }
  CImageList& smallImages() { return m_images; }
  CStatic& caption() { return m_caption; }
  bool isDragging() const { return m_dragging; }
  const CImageList& dragImages() const { return m_dragImages; }

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnMeasureItem(int control, LPMEASUREITEMSTRUCT measure);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void onRightClick(NMHDR* header, LRESULT* result);
  void onBeginDrag(NMHDR* header, LRESULT* result);
  void onItemChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  bool createImageList();
  bool createLists();
  // Makes a category's list as creation made every list: the category shown meanwhile keeps the view.
  OEXP_CListCtrl* makeList(int category);
  void freeImageSlots();
  void showContextMenu();
  void beginDrag(int row);
  void endDrag();
  // Takes the drop highlight off the last window under the cursor.
  void clearDropHighlight();
  void announceSelection(int category);
  CWnd* treePane() const;

  OrvaExplorerContext m_context{};
  CStatic m_caption, m_second;
  CImageList m_images;
  std::unique_ptr<OEXP_CListCtrl> m_lists[kCategories];
  bool m_listsOpen = false;  // lists may be made: from the view's creation until its destruction
  std::unique_ptr<OEXP_CSummaryListCtrl> m_summary;
  OdSmartPtr<OEXP_CDetailedViewLayoutManagerReactor> m_layoutReactor;
  OdSmartPtr<OEXP_CDetailedViewLayoutManagerVPChangedReactor> m_editorReactor;
  bool m_layoutReactorAdded = false, m_editorReactorAdded = false, m_modelReactor = false;

  // Dragging records onto the tree.
  bool m_dragging = false;
  int m_dragRow = -1;
  HTREEITEM m_dropTarget = nullptr;
  int m_highlightedRow = -1;
  HWND m_lastUnderCursor = nullptr;
  CImageList m_dragImages;

  // Whether the blocks, references and layouts lists hold a selection, as last told to the frame.
  bool m_blocksSelected = false, m_referencesSelected = false, m_layoutsSelected = false;
};

// The help topic of a category: 110 layers, 129 linetypes, 128 text styles, 130 coordinate systems, 131
// views, 127 blocks, 136 dimension styles, 207 references, 132 otherwise.
int DetailViewHelpTopic(int category);
// The bitmap that stands for records of a category while they are dragged.
int DragBitmapOfCategory(int category);
