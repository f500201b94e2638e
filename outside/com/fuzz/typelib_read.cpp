// The type-library reader on hostile images: refused or read, never read past the end. What it reads
// also answers its type information.
#include <cstddef>
#include <cstdint>

#include "com/com.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ITypeLib* lib = nullptr;
  if (FAILED(OrvaLoadTypeLibFromMemory(data, size, &lib))) return 0;
  for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
    ITypeInfo* info = nullptr;
    if (FAILED(lib->GetTypeInfo(i, &info))) continue;
    TYPEATTR* attr = nullptr;
    if (SUCCEEDED(info->GetTypeAttr(&attr))) {
      for (UINT f = 0; f < attr->cFuncs; ++f) {
        FUNCDESC* fd = nullptr;
        if (SUCCEEDED(info->GetFuncDesc(f, &fd))) {
          BSTR names[4] = {};
          UINT n = 0;
          info->GetNames(fd->memid, names, 4, &n);
          for (UINT k = 0; k < n; ++k) SysFreeString(names[k]);
          info->ReleaseFuncDesc(fd);
        }
      }
      info->ReleaseTypeAttr(attr);
    }
    info->Release();
  }
  lib->Release();
  return 0;
}
