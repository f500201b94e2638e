// The tests' settings library PvReoBarTable.dll: the element and layer filter answers as the test tells
// and keeps what it was shown; the settings sheet records its modes and applies the test's settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TableData.h"

struct ScriptedSheet {
    // ---- the filter: its answer and, with `answer` set, what the user changed
    int32_t filterResult = 1;
    bool answer = false;
    uint8_t selectElements = 0, selectLayers = 0, includeOverwritten = 1;
    std::vector<int32_t> flags, keyWordFlags;
    std::vector<double> counts;
    // what it was shown, call by call
    struct Shown {
        int32_t mode = -1;
        uint8_t selectElements = 0, selectLayers = 0, includeOverwritten = 0;
        std::vector<std::u16string> names, keyWords;
        std::vector<double> counts;
        std::vector<int32_t> flags, keyWordFlags;
    };
    std::vector<Shown> filters;

    // ---- the sheet: mode 0's answer, the settings a new table takes and the list file of mode 4
    int32_t openAnswer = 1;
    std::vector<std::u16string> heads = {u"Mark", u"Dia", u"Length", u"Count", u"Total", u"Sketch"};
    std::vector<double> widths = {10, 12, 14, 16, 18, 30};
    int32_t exportMode = 0;
    TableData data;
    std::u16string textFile;
    struct Call {
        int32_t mode, kind, edit;
    };
    std::vector<Call> calls;
};

// The library's one state; found by the tests under this name.
using ScriptedSheetStateFunction = ScriptedSheet* (*)();
