// Tab control styles beyond the default row of tabs at the top.
#pragma once

// The tabs lie along the bottom edge; the display area is above them.
#define TCS_BOTTOM 0x0002u
