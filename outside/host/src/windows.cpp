#include "HostWindows.h"

#include "HostImpl.h"
#include "HostScript.h"

#include <optional>

namespace ovhost {

namespace {
WindowBlockRunner g_runner;
MessagePump g_pump;
int g_prompts = 0;
}  // namespace

HostWindows& hostWindows() {
  static HostWindows w;
  return w;
}
void setHostWindows(void* main, void* view) { hostWindows() = HostWindows{main, view}; }

void scriptSetWindowRunner(WindowBlockRunner runner) { g_runner = std::move(runner); }
namespace {
std::u16string g_blockCaption;
}  // namespace
std::u16string windowBlockCaption() { return g_blockCaption; }
void scriptSetMessagePump(MessagePump pump) { g_pump = std::move(pump); }
void pumpWaitingMessages() {
  if (g_pump) g_pump();
}
bool prompting() { return g_prompts > 0; }
PromptScope::PromptScope() { ++g_prompts; }
PromptScope::~PromptScope() { --g_prompts; }

void answerPrompt(std::u16string_view text) {
  if (prompting()) scriptPushFront({std::u16string(text)});
}

void typeIntoPrompt(char16_t c) {
  static std::u16string typed;
  if (c == 27) {
    typed.clear();
    answerPrompt(u"^C");
  } else if (c == 13 || c == 10) {
    answerPrompt(typed);
    typed.clear();
  } else if (c == 8) {
    if (!typed.empty()) typed.pop_back();
  } else if (c >= 32) {
    typed += c;
  }
}

// A prompt waits for the block's answer, or no command runs at all: a modeless window's buttons are
// clicked at the command prompt as the user clicks them (CMDACTIVE 0).
bool runWindowBlock(int templateId, const std::vector<std::u16string>& lines) {
  if (!g_runner || (!prompting() && !host().commandNames.empty())) return false;
  {
    // What the window changes is the waiting command's, else a step of its own; so is what closing the
    // explorer sets off (STYLE's end).
    std::optional<WindowStep> step;
    if (!prompting()) step.emplace();
    if (step && step->refused()) return true;
    g_runner(templateId, lines);
    endStyleOnceTheExplorerIsClosed();
  }
  auto& pending = host().pendingLines;
  if (!pending.empty()) {
    scriptPushFront(pending);
    pending.clear();
  }
  return true;
}

bool runWindowBlockByCaption(const std::u16string& caption, const std::vector<std::u16string>& lines) {
  struct Named {
    explicit Named(const std::u16string& c) { g_blockCaption = c; }
    ~Named() { g_blockCaption.clear(); }
  } named(caption);
  return runWindowBlock(0, lines);
}

}  // namespace ovhost
