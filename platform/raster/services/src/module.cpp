// The module's entry points: one module object per process; the kit version 3.8.1.0.
#include "RasterServices.h"
#include "RxModule.h"

ODRX_DEFINE_DYNAMIC_MODULE(MirenRasterModule)
