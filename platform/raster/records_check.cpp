// Compiles the shared records once, so their size and offset checks hold in every build.
#include "raster/RasterRecords.h"
