// The explorer's left pane: a caption over a tree with one node per open drawing and, below it, one node
// per category. Selecting a node makes that drawing and category the model's current ones; the model's
// changes move the selection back, and the host's document manager tells the pane of drawings opened,
// made current and closed.
#pragma once

#include <cstdint>
#include <list>

#include "CTreeCtrlEx.h"
#include "OEXP_CListCtrl.h"
#include "OrvaExplorerModel.h"
#include "OvEd.h"
#include "OvString.h"
#include "ui/afx.h"

class OEXP_CItemListView : public CFrameWnd, public IOrvaExplorerModelReactor {
  DECLARE_DYNCREATE(OEXP_CItemListView)
public:
  class OEXP_CItemListViewReactor : public OvApDocManagerReactor {
  public:
    OEXP_CItemListView* view = nullptr;
    void documentCreated(OvApDocument* document) override;
    void documentBecameCurrent(OvApDocument* document) override;
    void documentToBeDestroyed(OvApDocument* document) override;
  };

  // Tree item data: a drawing node carries its drawing number (from 100), a category node its category.
  static constexpr int kFirstDrawingNumber = 100;
  enum { kTreeId = 1000, kCaptionId = 1002, kSecondStaticId = 1003 };

  struct DrawingEntry {
    OvString name;
    int32_t number = 0;
    OdDbDatabase* database = nullptr;  // not referenced: the entry goes when its drawing closes
    HTREEITEM item = nullptr;
  };

  OEXP_CItemListView();
  ~OEXP_CItemListView() override;

  void currentChanged(bool force) override;
  void idleChanged(int) override {}
  void blocksDisplayChanged(bool) override {}
  void referencesDisplayChanged(bool) override {}
  void layoutsDisplayChanged(bool) override {}
  void recordsChanged() override {}

  bool addDocument(OvApDocument* document);
  void markCurrentDocument();
  // The drawing's entry and its nodes go; with the last node the explorer closes.
  void removeDocument(OvApDocument* document);
  // Selects the node of the model's drawing and category, opening the drawing node where needed.
  void synchroniseSelection(bool expand);
  // The drawing of a node (the drawing node itself or a category node below it); null for none.
  OdDbDatabase* databaseOfItem(HTREEITEM item) const;

  CTreeCtrlEx& tree() { return m_tree; }
  const std::list<DrawingEntry>& drawings() const { return m_drawings; }
  const OrvaExplorerContext& context() const { return m_context; }
  int drawingImage() const { return m_drawingImage; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* old);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void onSelectionChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  bool createImageList();
  void freeImageSlots();
  const DrawingEntry* entryOfDatabase(const OdDbDatabase* database) const;

  OdSmartPtr<OEXP_CItemListViewReactor> m_reactor;
  bool m_reactorAdded = false;
  bool m_modelReactor = false;
  CTreeCtrlEx m_tree;
  CImageList m_images;
  CStatic m_caption, m_second;
  OrvaExplorerContext m_context{};
  std::list<DrawingEntry> m_drawings;
  int32_t m_nextNumber = kFirstDrawingNumber;
  int m_drawingImage = -1;
};
