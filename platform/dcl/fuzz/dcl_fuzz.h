// What the DCL fuzz targets share: the resource library and the default table set up once, and a Parser
// made ready over the built-in texts (no includes followed, no pause, a small tile budget).
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "DclText.h"
#include "DefaultAttributes.h"
#include "Parser.h"
#include "win/module.h"
#include "win/text.h"

namespace dclfuzz {

inline std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void prepare(Parser& parser)
{
    dcl::setResources(LoadLibraryExW(win::utf8ToUtf16(DCL_RES_DLL).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    defaultAttributes().Build();
    parser.setReadWait(false);
    parser.setFollowIncludes(false);
    parser.m_findFile = nullptr;
    // A small input may still copy tiles into tiles; this keeps every run within its time.
    parser.setBudget(200000);
    parser.LoadText("primitives.dcl", readFile(DCL_DATA_DIR "/primitives.dcl"), nullptr);
    parser.LoadText("base.dcl", readFile(DCL_DATA_DIR "/base.dcl"), nullptr);
}

}  // namespace dclfuzz
