// The bridge's reading of a pipe stream over arbitrary bytes, the input arriving in reads of every size.
#include <cstddef>
#include <cstdint>

#include "ChunkedSource.h"
#include "RecordingSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    ChunkedSource source(data + 1, size - 1, size_t(data[0] % 16) + 1);
    RecordingSheet sheet;
    ReadBridgeStream(source, sheet);
    return 0;
}
