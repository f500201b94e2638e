// The host with the base plug-in of bin for a program whose tests do not add it themselves.
#include "base_host.h"

namespace {
const auto* const g_host = ::testing::AddGlobalTestEnvironment(new settings_test::BaseHost);
}
