// The skew of a laying: the angle between the laying line and the bars.
#pragma once

#include "PvReoBarApi.h"

// Brings both angles into [0, 2 pi) by one step and stores absolute - base into relative; returns it, or
// pi less it when it exceeds pi / 2. The absolute sine of the result projects a skewed laying length.
PVREOBAR_API double SetRelativeAngle(double& relative, double base, double absolute);
