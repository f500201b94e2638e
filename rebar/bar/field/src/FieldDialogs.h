// Small services of the field dialogs shared with the commands.
#pragma once

#include <cstdint>

// The mark offered for new bars: the last of the mark list plus 1, or 1 without one.
int32_t OfferedMark();
void* HostMainWindow();
