// Exports of the plot library (Plot.dll).
#pragma once

#if defined(ORVA_PLOT_BUILD)
#define OVPL_API __attribute__((visibility("default")))
#else
#define OVPL_API
#endif
