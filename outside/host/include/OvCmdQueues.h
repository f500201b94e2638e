// The host's two command input queues, for commands that ask whether input is waiting for them before
// they show a dialog: the first holds the lines commands queued for the host (sds_command,
// sds_sendmessage) not yet taken, the second the lines the host put ahead of its script (answers of
// those commands on their way).
#pragma once

#include <cstdint>
#include <utility>

#include "OvHost.h"

class IOrvaCmdQueue {
public:
  // The state query: true when nothing is waiting in the queue.
  virtual bool isEmpty() const = 0;
  // Told that a command's prompt failed with the host's error; the headless host counts the notices
  // (ovhost::cmdQueueNotices).
  virtual void inputFailed() = 0;

protected:
  ~IOrvaCmdQueue() = default;
};

struct OrvaCmdQueues {
  IOrvaCmdQueue* first = nullptr;
  IOrvaCmdQueue* second = nullptr;
};

// The command context may be null; never null queues while the host runs.
ORVA_HOST_API OrvaCmdQueues getOrvaCmdQueuesInternal(void* commandContext);

namespace ovhost {
// The notices of failed input each queue was given since the host started (first, second).
ORVA_HOST_API std::pair<int32_t, int32_t> cmdQueueNotices();
}  // namespace ovhost
