// Inner helpers of the associative framework.
#pragma once

namespace kitassoc {
// Registers the classes of actions, networks and constraint groups once.
void ensureClasses();
}  // namespace kitassoc
