// The explorer's layer list in a window of its own over a drawing, as the detail pane holds it: the
// list's fill alone, which the list's and the explorer window's benchmarks are measured against.
#pragma once

#include "LayerListCtrl.h"
#include "OrvaExplorerModel.h"

struct LayerListWindow {
  COrvaExplorerModel model{nullptr, nullptr, nullptr};
  CWnd owner;
  OEXP_CLayerListCtrl list;
  LayerListWindow() {
    owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 1200, 600, nullptr, nullptr);
    list.context.model = &model;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, CRect(0, 0, 1200, 600), &owner, 1001);
  }
};
