// The line grammar of the PIA text (inside OrvaUtils.dll; the fuzz targets compile it in as well).
#pragma once

#include "PIAItem.h"

namespace pia {

// Lines of a text, each without its line end; the pointer is valid until the next call, null at the end.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual const char16_t* next() = 0;
};

// Reads the lines into root, whose current block it is at the start. False at the first rejected line;
// root keeps what was added until then (blocks still open are dropped).
bool parseText(LineSource& lines, CPBlock& root);

}  // namespace pia
