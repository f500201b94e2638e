// Reading a DCL file of 20,000 definitions into tile trees, with the completion of references and the
// level-3 audit but without the pause before a file (BM_LoadDefinitions), against the lexer alone over
// the same text (BM_TokeniseOnly). The load is to stay within four times the tokenising.
//
// The file: groups of five definitions, each group a prototype with settings, a dialog-like column built
// from it by inline children with prototypes and by child references to earlier groups, a definition
// named before its prototype is defined (completed by the loader) and the prototype itself.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "DLGLexer.h"
#include "DclText.h"
#include "DefaultAttributes.h"
#include "Parser.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string& generated()
{
    static const std::string text = [] {
        std::string t = "dcl_settings : default_dcl_settings { audit_level = 3; }\n";
        for (int g = 0; g < 4000; ++g) {
            const std::string n = std::to_string(g);
            t += "proto" + n + " : button {\n  label = \"Button " + n + "\";\n  key = \"b" + n +
                 "\";\n  width = 12;\n  fixed_width = true;\n}\n";
            t += "panel" + n + " : column {\n  key = \"p" + n + "\";\n" +
                 "  : proto" + n + " { key = \"first" + n + "\"; }\n" +
                 "  : row { key = \"r" + n + "\";\n    : toggle { key = \"t" + n + "\"; label = \"Toggle\"; value = \"1\"; }\n" +
                 "    : edit_box { key = \"e" + n + "\"; label = \"Edit\"; edit_width = 8; }\n  }\n";
            if (g > 0) t += "  proto" + std::to_string(g - 1) + ";\n";
            t += "}\n";
            t += "early" + n + " : late" + n + " {\n  key = \"early" + n + "\";\n}\n";
            t += "late" + n + " : text {\n  label = \"Late " + n + "\";\n  key = \"l" + n + "\";\n}\n";
            t += "list" + n + " : list_box {\n  key = \"list" + n + "\";\n  label = \"List\";\n  height = 6;\n}\n";
        }
        return t;
    }();
    return text;
}

void setUp()
{
    static bool done = [] {
        dcl::setResources(LoadLibraryExW(win::utf8ToUtf16(DCL_RES_DLL).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        defaultAttributes().Build();
        return true;
    }();
    (void)done;
}

void BM_LoadDefinitions(benchmark::State& state)
{
    setUp();
    Parser parser;
    parser.setReadWait(false);
    parser.LoadText("primitives.dcl", readFile(DCL_DATA_DIR "/primitives.dcl"), nullptr);
    parser.LoadText("base.dcl", readFile(DCL_DATA_DIR "/base.dcl"), nullptr);
    const std::string& text = generated();
    size_t trees = 0;
    for (auto _ : state) {
        int32_t number = 0;
        if (parser.LoadText("generated.dcl", text, &number) != 5100) {
            state.SkipWithError("the generated file failed");
            break;
        }
        trees = parser.files().back()->trees().size();
        state.PauseTiming();
        parser.Unload(number);
        win::msgBoxClear();
        state.ResumeTiming();
    }
    state.counters["definitions"] = double(trees);
    state.SetLabel("peer BM_TokeniseOnly");
    state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadDefinitions)->Unit(benchmark::kMillisecond);

void BM_TokeniseOnly(benchmark::State& state)
{
    setUp();
    const std::string& text = generated();
    size_t tokens = 0;
    for (auto _ : state) {
        MemoryInput input(text.data(), text.size());
        DLGLexer lexer(input, "generated.dcl", nullptr);
        tokens = 0;
        while (lexer.next().kind != dcltok::Eof) ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["tokens"] = double(tokens);
    state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_TokeniseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
