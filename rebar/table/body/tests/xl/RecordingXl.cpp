// A spreadsheet back end of the tests under the name PvReoToXl.dll: every call the table makes is written
// down, one line per call, and handed to the test when it asks; in another process (Orva.exe) each sheet's
// calls are appended to the file ORVA_RECORDING_XL_LOG names, if it does.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "RecordingSheet.h"

#define RECORDING_API extern "C" __attribute__((visibility("default")))

namespace {
std::string g_log;

class LoggedSheet : public RecordingSheet {
public:
    ~LoggedSheet() override {
        for (const std::string& call : calls) g_log += call + "\n";
        if (const char* file = std::getenv("ORVA_RECORDING_XL_LOG"))
            for (std::ofstream out(file, std::ios::app | std::ios::binary); const std::string& call : calls)
                out << call << "\n";
    }
};
}  // namespace

RECORDING_API int32_t NewExcel(Excel** sheet) {
    if (!sheet) return 0;
    *sheet = new LoggedSheet;
    return 1;
}

RECORDING_API void DelExcel(Excel** sheet) {
    if (!sheet) return;
    delete *sheet;
    *sheet = nullptr;
}

// The calls of the sheets deleted since the last ask.
RECORDING_API const char* TakeRecordedCalls() {
    static std::string taken;
    taken.swap(g_log);
    g_log.clear();
    return taken.c_str();
}
