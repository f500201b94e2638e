#include "HostWindows.h"

#include "HostImpl.h"
#include "HostScript.h"

namespace ovhost {

namespace {
WindowBlockRunner g_runner;
int g_prompts = 0;
}  // namespace

void scriptSetWindowRunner(WindowBlockRunner runner) { g_runner = std::move(runner); }
bool prompting() { return g_prompts > 0; }
PromptScope::PromptScope() { ++g_prompts; }
PromptScope::~PromptScope() { --g_prompts; }

bool runWindowBlock(int templateId, const std::vector<std::u16string>& lines) {
  if (!g_runner || !prompting()) return false;
  g_runner(templateId, lines);
  auto& pending = host().pendingLines;
  if (!pending.empty()) {
    scriptPushFront(pending);
    pending.clear();
  }
  return true;
}

}  // namespace ovhost
