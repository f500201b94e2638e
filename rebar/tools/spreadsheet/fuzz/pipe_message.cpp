// One message from the wire: Parse over arbitrary bytes, then Apply onto the workbook model with a small
// range selected and every border flag set, so that each code reaches the sheet; then a text into
// whatever the message selected.
#include <cstddef>
#include <cstdint>

#include "Excel97.h"
#include "PipeMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PipeMessage message;
    if (!message.Parse(data, size)) return 0;
    Excel97 sheet;
    if (!sheet.StartUpIn(std::string())) return 0;
    sheet.SelectRange(1, 1, 4, 4);
    sheet.SetAllBorders(true);
    PipeMessage copy = message;
    copy.Apply(&sheet);
    sheet.SetText(u"after");
    return 0;
}
