#include "ExplorerPanesPlaceholder.h"

IMPLEMENT_DYNCREATE(OEXP_CItemListView, CFrameWnd)
IMPLEMENT_DYNCREATE(OEXP_CDetailView, CFrameWnd)

BEGIN_MESSAGE_MAP(OEXP_CItemListView, CFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(OEXP_CDetailView, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
void copyContext(LPCREATESTRUCT create, OrvaExplorerContext& context) {
  auto* made = create ? static_cast<OrvaExplorerCreateContext*>(create->lpCreateParams) : nullptr;
  if (made && made->explorerContext) context = *made->explorerContext;
}
}  // namespace

int OEXP_CItemListView::OnCreate(LPCREATESTRUCT create) {
  if (CFrameWnd::OnCreate(create) == -1) return -1;
  copyContext(create, context);
  return 0;
}

int OEXP_CDetailView::OnCreate(LPCREATESTRUCT create) {
  if (CFrameWnd::OnCreate(create) == -1) return -1;
  copyContext(create, context);
  if (context.model) context.model->addReactor(this);
  return 0;
}

void OEXP_CDetailView::OnDestroy() {
  if (context.model) context.model->removeReactor(this);
  CFrameWnd::OnDestroy();
}
