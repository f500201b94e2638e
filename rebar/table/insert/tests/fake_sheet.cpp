// A spreadsheet back end for the export tests, copied into a folder of its own as PvReoToXl.dll and loaded
// from there, so that the bar table's bare-name lookup finds it: its sheets write nothing anywhere.
// ORVA_FAKE_SAVES says what each Close in turn answers ('1' saved, anything else not); once the list is
// used up, Close answers saved.
#include <cstdlib>
#include <string>

#include "BackEndExports.h"
#include "RecordingSheet.h"

namespace {

size_t g_closes = 0;

class FakeSheet : public RecordingSheet {
public:
    bool StartUp() { return true; }
    bool Close() override
    {
        const char* saves = std::getenv("ORVA_FAKE_SAVES");
        const std::string answers = saves ? saves : "";
        const size_t n = g_closes++;
        return n >= answers.size() || answers[n] == '1';
    }
};

}  // namespace

#define FAKE_SHEET_API extern "C" __attribute__((visibility("default")))

FAKE_SHEET_API int32_t NewExcel(Excel** sheet) { return CreateBackEnd<FakeSheet>(sheet); }

FAKE_SHEET_API void DelExcel(Excel** sheet) { DeleteBackEnd(sheet); }
