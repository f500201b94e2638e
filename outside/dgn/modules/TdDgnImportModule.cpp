// TD_DgnImport.tx: the kit's DGN import module.
#include "DgnImport.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_DYNAMIC_MODULE(TD_DGN_IMPORT::DgnImportModule)
