// An export looked up with GetProcAddress, typed as the caller's function pointer.
#pragma once

#include "win/module.h"

template <class Fn>
Fn GetProcAs(HMODULE module, const char* name)
{
    // Through void*: FARPROC's own type says nothing about the export's signature.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
