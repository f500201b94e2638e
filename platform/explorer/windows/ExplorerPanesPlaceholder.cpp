/*
 * Makes two plain frame windows as explorer panes, each of which copies the explorer context while
 * it is being created and leaves everything else to CFrameWnd.
 */
#include "ExplorerPanesPlaceholder.h"

IMPLEMENT_DYNCREATE(OEXP_CItemListView, CFrameWnd)
IMPLEMENT_DYNCREATE(OEXP_CDetailView, CFrameWnd)

BEGIN_MESSAGE_MAP(OEXP_CItemListView, CFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(OEXP_CDetailView, CFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {
void copyContext(LPCREATESTRUCT create, OrvaExplorerContext& context) {
  // When no context was passed, the pane keeps its value-initialised one.
  if (OrvaExplorerContext* made = ExplorerContextOf(create)) context = *made;
}
}  // namespace

int OEXP_CItemListView::OnCreate(LPCREATESTRUCT create) {
  if (CFrameWnd::OnCreate(create) == -1) return -1;
  copyContext(create, m_context);
  return 0;
}

int OEXP_CDetailView::OnCreate(LPCREATESTRUCT create) {
  if (CFrameWnd::OnCreate(create) == -1) return -1;
  copyContext(create, m_context);
  return 0;
}
