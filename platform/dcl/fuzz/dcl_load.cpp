// One DCL file's bytes through the whole load: lexer, grammar, tile trees, completion of references and
// the audit at level 3 (a dcl_settings definition stands before the bytes), over the built-in texts read
// once. Includes are not followed and there is no pause.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dcl_fuzz.h"
#include "ui/transcript.h"
#include "win/msgbox.h"

namespace {

Parser& parser()
{
    static Parser* p = [] {
        auto* made = new Parser;
        dclfuzz::prepare(*made);
        return made;
    }();
    return *p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Parser& p = parser();
    const std::string text = "dcl_settings : default_dcl_settings { audit_level = 3; }\n" +
                             std::string(reinterpret_cast<const char*>(data), size);
    int32_t number = 0;
    try {
        if (p.LoadText("fuzz.dcl", text, &number) == 5100) p.Unload(number);
    } catch (...) {
        // The exports turn every engine exception into -5001; so does this.
    }
    win::msgBoxClear();
    ui::transcript::clear();
    return 0;
}
