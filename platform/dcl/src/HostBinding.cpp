/*
 * Looks up exports of the running executable by name at each call, so a missing one shows as null
 * or -5001 at run time.
 */
#include "HostBinding.h"

#include "win/module.h"

namespace dclhost {

void* programFunction(const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(nullptr), name));
}

int32_t findFile(const char16_t* name, char16_t* result, int32_t size)
{
    using FindFile = int32_t (*)(const char16_t*, char16_t*, int32_t);
    auto find = reinterpret_cast<FindFile>(programFunction("sds_findfile"));
    return find ? find(name, result, size) : -5001;
}

}  // namespace dclhost
