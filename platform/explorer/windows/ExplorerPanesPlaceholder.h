// Stand-in panes of the explorer window until the tree and detail views come: empty frames of the views'
// class names that keep the explorer context they were made with.
#pragma once

#include "ExplorerCreateContext.h"

class OEXP_CItemListView : public CFrameWnd {
  DECLARE_DYNCREATE(OEXP_CItemListView)
public:
  OrvaExplorerContext context{};

protected:
  int OnCreate(LPCREATESTRUCT create);
  DECLARE_MESSAGE_MAP()
};

class OEXP_CDetailView : public CFrameWnd, public IOrvaExplorerModelReactor {
  DECLARE_DYNCREATE(OEXP_CDetailView)
public:
  OrvaExplorerContext context{};
  // The forced refreshes the model asked for.
  int forcedRefreshes = 0;
  void currentChanged(bool force) override { forcedRefreshes += force ? 1 : 0; }
  void idleChanged(int) override {}
  void blocksDisplayChanged(bool) override {}
  void referencesDisplayChanged(bool) override {}
  void layoutsDisplayChanged(bool) override {}
  void recordsChanged() override {}
  // The help of the current category; counted.
  void showHelp() { ++helpRequests; }
  int helpRequests = 0;
  // The list of a category (none here).
  CListCtrl* getCategoryList(int) { return nullptr; }

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
