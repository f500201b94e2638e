// The host's two command input queues (OvCmdQueues.h).
#include "OvCmdQueues.h"

#include <atomic>

#include "HostImpl.h"

namespace ovhost {
bool scriptHasQueuedFront();  // script.cpp
}

namespace {
// Lines commands queued for the host and it has not taken yet.
class CommandLines final : public IOrvaCmdQueue {
public:
  bool isEmpty() const override { return ovhost::host().pendingLines.empty(); }
  void inputFailed() override { ++notices; }
  std::atomic<int32_t> notices{0};
};
// Lines the host put ahead of its script.
class QueuedAnswers final : public IOrvaCmdQueue {
public:
  bool isEmpty() const override { return !ovhost::scriptHasQueuedFront(); }
  void inputFailed() override { ++notices; }
  std::atomic<int32_t> notices{0};
};
CommandLines g_commandLines;
QueuedAnswers g_queuedAnswers;
}  // namespace

OrvaCmdQueues getOrvaCmdQueuesInternal(void*) { return OrvaCmdQueues{&g_commandLines, &g_queuedAnswers}; }

std::pair<int32_t, int32_t> ovhost::cmdQueueNotices() {
  return {g_commandLines.notices.load(), g_queuedAnswers.notices.load()};
}
