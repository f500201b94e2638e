// The explorer context a pane finds in its creation parameters.
#pragma once

#include "ExplorerCreateContext.h"

// Null when the pane was made without the explorer frame's creation context.
inline OrvaExplorerContext* ExplorerContextOf(LPCREATESTRUCT create) {
  auto* context = create ? static_cast<OrvaExplorerCreateContext*>(create->lpCreateParams) : nullptr;
  return context ? context->explorerContext : nullptr;
}
