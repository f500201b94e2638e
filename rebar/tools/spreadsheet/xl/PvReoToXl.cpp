// PvReoToXl.dll: the create and destroy exports of the Excel back end.
#include "BackEndExports.h"
#include "Excel97.h"

#define PVREOTOXL_API extern "C" __attribute__((visibility("default")))

PVREOTOXL_API int32_t NewExcel(Excel** sheet) { return CreateBackEnd<Excel97>(sheet); }

PVREOTOXL_API void DelExcel(Excel** sheet) { DeleteBackEnd(sheet); }
