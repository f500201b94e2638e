// PvReoToOO.dll: the create and destroy exports of the OpenOffice back end.
#include "BackEndExports.h"
#include "OpenOffice64Bit.h"

#define PVREOTOOO_API extern "C" __attribute__((visibility("default")))

PVREOTOOO_API int32_t NewOpenOffice(Excel** sheet) { return CreateBackEnd<OpenOffice64Bit>(sheet); }

PVREOTOOO_API void DelOpenOffice(Excel** sheet) { DeleteBackEnd(sheet); }
