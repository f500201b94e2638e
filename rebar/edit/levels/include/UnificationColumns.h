// The stored column widths of the mark comparison dialog.
#pragma once

#include <cstdint>

// The column widths of the six lists: the segment lists share `ParamColumn0`-`5`, the end lists
// `AnchorColumn0`-`5` (4-byte binaries, pixels). A missing value or one of another size keeps the default.
struct UnificationColumns {
    static constexpr int kCount = 6;
    int32_t segment[kCount] = {30, 100, 100, 100, 100, 100};
    int32_t end[kCount] = {30, 100, 100, 100, 100, 100};
};
// False (and the defaults) when the key does not open.
bool ReadUnificationColumns(UnificationColumns& columns);
void WriteUnificationColumns(const UnificationColumns& columns);
