// Stand-in panes of the explorer window until the tree and detail views come: empty frames of the views'
// class names that keep the explorer context they were made with.
#pragma once

#include "ExplorerCreateContext.h"
#include "OEXP_CListCtrl.h"

class OEXP_CItemListView : public CFrameWnd {
  DECLARE_DYNCREATE(OEXP_CItemListView)
public:
  const OrvaExplorerContext& context() const { return m_context; }

protected:
  int OnCreate(LPCREATESTRUCT create);
  DECLARE_MESSAGE_MAP()
  OrvaExplorerContext m_context{};
};

class OEXP_CDetailView : public CFrameWnd {
  DECLARE_DYNCREATE(OEXP_CDetailView)
public:
  // The help of the current category.
  void showHelp() {}
  // The list of a category (none here).
  OEXP_CListCtrl* categoryList(int) const { return nullptr; }

protected:
  int OnCreate(LPCREATESTRUCT create);
  DECLARE_MESSAGE_MAP()
  OrvaExplorerContext m_context{};
};
