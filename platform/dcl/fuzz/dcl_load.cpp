// One DCL file's bytes through the whole load: lexer, grammar, tile trees, completion of references and
// the audit at level 3 (a dcl_settings definition stands before the bytes), over the built-in texts read
// once. Includes are not followed and there is no pause.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "DclText.h"
#include "DefaultAttributes.h"
#include "Parser.h"
#include "ui/transcript.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Parser& parser()
{
    static Parser* p = [] {
        dcl::setResources(LoadLibraryExW(win::utf8ToUtf16(DCL_RES_DLL).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        defaultAttributes().Build();
        auto* made = new Parser;
        made->setReadWait(false);
        made->setFollowIncludes(false);
        made->m_findFile = nullptr;
        // A small input may still copy tiles into tiles; this keeps every run within its time.
        made->setBudget(200000);
        made->LoadText("primitives.dcl", readFile(DCL_DATA_DIR "/primitives.dcl"), nullptr);
        made->LoadText("base.dcl", readFile(DCL_DATA_DIR "/base.dcl"), nullptr);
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
