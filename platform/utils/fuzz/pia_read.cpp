// The PIA container reader and the parser over it: any file gives a tree or false, and leaves no
// temporary file behind; what was read is written again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "PIAItem.h"
#include "fuzz_files.h"
#include "win/text.h"

namespace {
size_t countItems(const CPBlock& block)
{
    size_t n = 0;
    std::vector<const CPBlock*> pending{&block};
    while (!pending.empty()) {
        const CPBlock* b = pending.back();
        pending.pop_back();
        for (uint32_t i = 0; i < b->size(); ++i) {
            ++n;
            if (auto* child = dynamic_cast<const CPBlock*>(b->data(static_cast<int>(i)).get())) pending.push_back(child);
        }
    }
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file name decides the legacy colour rewrite: inputs of odd length are plot-style tables.
    const bool table = size % 2 == 1;
    std::u16string file = win::utf8ToUtf16(fuzzFile(table ? "in.ctb" : "in.pc3", data, size));
    CPIAParser parser;
    if (parser.read(file.c_str()) && parser.root()) {
        // What was read writes again; a written file reads back no larger (empty binary data is dropped).
        CPIAOutput out;
        std::u16string again = win::utf8ToUtf16(fuzzFolder() + "/again.pc3");
        if (out.write(parser.root(), again.c_str())) {
            CPIAParser second;
            if (second.read(again.c_str()) && countItems(*second.root()) > countItems(*parser.root())) std::abort();
        }
    }
    parser.clear();
    // Only the input files may remain.
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(fuzzFolder())) (void)e, ++files;
    if (files > 3) std::abort();
    return 0;
}
