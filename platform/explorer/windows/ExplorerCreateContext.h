// What the explorer frame hands its two panes when the splitter makes them: the framework's creation
// context, the opening command's context and the explorer context (the panes copy the latter).
#pragma once

#include "OrvaExplorerModel.h"
#include "ui/afx.h"

struct OrvaExplorerCreateContext : CCreateContext {
  OdEdCommandContext* commandContext = nullptr;
  OrvaExplorerContext* explorerContext = nullptr;
};
