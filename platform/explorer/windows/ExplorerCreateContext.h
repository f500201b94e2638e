// The creation context the explorer frame hands its two panes: the framework's own, extended by the
// opening command's context and the address of the explorer context block the panes copy.
#pragma once

#include "OrvaExplorerModel.h"
#include "ui/afx.h"

struct OEXP_CCreateContext : public CCreateContext {
  OdEdCommandContext* m_commandContext = nullptr;
  OrvaExplorerContext* m_explorerContext = nullptr;
};

// The explorer context of a pane's creation parameters; null when none was given.
inline OrvaExplorerContext* ExplorerContextOf(LPCREATESTRUCT create) {
  auto* context = create ? static_cast<OEXP_CCreateContext*>(create->lpCreateParams) : nullptr;
  return context ? context->m_explorerContext : nullptr;
}
