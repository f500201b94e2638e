// What the print jobs need of the printer contexts (spooler.cpp), and the other way round.
#pragma once

#include <string>

#include "print/winspool.h"

namespace winspool {

struct ContextInfo {
    int dpi = 0, width = 0, height = 0;  // physical page, device pixels
    int offsetX = 0, offsetY = 0;        // of the printable area; the context's origin
    std::u16string output, port;
    int32_t paperWidth = 0, paperHeight = 0;  // tenths of a millimetre
};
// False for a context that is not a printer context.
bool contextInfo(HDC dc, ContextInfo& info);
// A context deleted in the middle of a job: the job is abandoned and its file removed.
void endJobOf(HDC dc);

}  // namespace winspool
