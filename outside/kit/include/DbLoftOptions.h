// The loft and revolve options live beside the sweep options.
#pragma once

#include "DbSweepOptions.h"
