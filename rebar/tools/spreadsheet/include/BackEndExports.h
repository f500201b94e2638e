// The create and destroy exports both back ends share: the object is made and freed inside the back
// end's own module, and a back end that cannot start leaves the caller's pointer null.
#pragma once

#include <cstdint>

#include "Excel.h"

template <class BackEnd>
int32_t CreateBackEnd(Excel** sheet) noexcept
{
    if (!sheet) return 0;
    *sheet = nullptr;
    try {
        auto* made = new BackEnd;
        if (!made->StartUp()) {
            delete made;
            return 0;
        }
        *sheet = made;
        return 1;
    } catch (...) {
        return 0;
    }
}

inline void DeleteBackEnd(Excel** sheet) noexcept
{
    if (!sheet) return;
    delete *sheet;
    *sheet = nullptr;
}
