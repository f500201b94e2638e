// One stored text form of the drawing objects (DWG_TEXT_FORM picks it), read from outside bytes; what was
// read is written back with the matching writer.
#include <cstddef>
#include <cstdint>

#include "../tests/raw_dwg_filer.h"
#include "DwgText.h"

#define FORM_COUNTED 1
#define FORM_COUNTED_ESCAPED 2
#define FORM_SHORT 3
#define FORM_ZERO 4
#define FORM_FIXED 5
#define FORM_FIXED_ESCAPED 6

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    RawDwgFiler in;
#if DWG_TEXT_FORM == FORM_FIXED || DWG_TEXT_FORM == FORM_FIXED_ESCAPED
    // The first byte is the field size (1 to 256), the rest the stream.
    if (size < 1)
        return 0;
    const uint32_t len = uint32_t(data[0]) + 1;
    in.data.assign(data + 1, data + size);
    std::vector<char16_t> dest(len + 1, u'*');
#if DWG_TEXT_FORM == FORM_FIXED
    const OdResult r = ReadDwgTextFixed(&in, dest.data(), len);
#else
    const OdResult r = ReadDwgTextFixedEscaped(&in, dest.data(), len);
#endif
    if (dest[len] != u'*')
        __builtin_trap();  // wrote past the field
    if (r == eOk) {
        dest[len] = 0;
        RawDwgFiler out;
#if DWG_TEXT_FORM == FORM_FIXED
        WriteDwgTextFixed(&out, dest.data(), len);
#else
        WriteDwgTextFixedEscaped(&out, dest.data(), len);
#endif
        if (out.data.size() != len)
            __builtin_trap();
    }
#else
    in.data.assign(data, data + size);
    char16_t* text = nullptr;
#if DWG_TEXT_FORM == FORM_COUNTED
    const OdResult r = ReadDwgText(&in, &text);
#elif DWG_TEXT_FORM == FORM_COUNTED_ESCAPED
    const OdResult r = ReadDwgTextEscaped(&in, &text);
#elif DWG_TEXT_FORM == FORM_SHORT
    const OdResult r = ReadDwgTextShort(&in, &text);
#else
    const OdResult r = ReadDwgTextZ(&in, &text);
#endif
    if (r != eOk && text)
        __builtin_trap();  // a failed read hands out no text
    RawDwgFiler out;
#if DWG_TEXT_FORM == FORM_COUNTED_ESCAPED
    WriteDwgTextEscaped(&out, text);
#elif DWG_TEXT_FORM == FORM_SHORT
    WriteDwgTextShort(&out, text);
#else
    WriteDwgText(&out, text);
#endif
    FreeDwgText(text);
#endif
    return 0;
}
