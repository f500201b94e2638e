// A spreadsheet back end for the export tests, copied into a folder of its own as PvReoToXl.dll and loaded
// from there, so that the bar table's bare-name lookup finds it: its sheets take every operation and
// write nothing. ORVA_FAKE_SAVES says what each Close in turn answers ('1' saved, anything else not);
// once the list is used up, Close answers saved.
#include <cstdlib>
#include <string>

#include "BackEndExports.h"
#include "Excel.h"

namespace {

size_t g_closes = 0;

class FakeSheet : public Excel {
public:
    bool StartUp() { return true; }
    bool NewWorkbook() override { return true; }
    bool NewSheet() override { return true; }
    bool SelectWorkbook(int32_t) override { return true; }
    bool SelectSheet(int32_t) override { return true; }
    void SelectRange(int32_t, int32_t, int32_t, int32_t) override {}
    void SelectCell(int32_t, int32_t) override {}
    void SetMerge(bool) override {}
    void SetNumber(double) override {}
    void SetInteger(int32_t) override {}
    void SetText(const char16_t*) override {}
    double GetWidth() override { return 1.0; }
    double GetHeight() override { return 1.0; }
    void SetWidth(double) override {}
    void SetHeight(double) override {}
    void ApplyBorders(int32_t, int32_t, int32_t, int32_t) override {}
    void SetBorder(int32_t, bool) override {}
    void SetOutline(bool) override {}
    void SetInside(bool) override {}
    void SetAllBorders(bool) override {}
    bool GetBorder(int32_t) override { return false; }
    void AddRowBreak(int32_t) override {}
    void AddColumnBreak(int32_t) override {}
    void SetPage(double, double, double, double, double, double, double, double) override {}
    void SetAlignment(int32_t, int32_t) override {}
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
