// The export: a two-page table into the recording spreadsheet (breaks, frames, a merged foot run), and
// the text list with both kinds of summary, each against its golden file. ORVA_UPDATE_GOLDEN=1 writes
// the golden files anew.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ProcAddress.h"
#include "YlShBarRowTableBody.h"
#include "body_env.h"
#include "win/module.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void expectGolden(const std::string& name, const std::string& actual) {
    const std::string path = std::string(BODY_GOLDEN_DIR) + "/" + name;
    if (std::getenv("ORVA_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(actual, readFile(path)) << name;
}

// The recording back end's functions, found by name.
struct RecordingBackEnd {
    RecordingBackEnd() : module(LoadLibraryW(win::utf8ToUtf16(RECORDING_XL).c_str())) {
        create = GetProcAs<ExcelCreateFunction>(module, "NewExcel");
        destroy = GetProcAs<ExcelDestroyFunction>(module, "DelExcel");
        take = GetProcAs<const char* (*)()>(module, "TakeRecordedCalls");
    }
    ~RecordingBackEnd() {
        SetExportFun(nullptr, nullptr);
        if (module) FreeLibrary(module);
    }
    HMODULE module;
    ExcelCreateFunction create = nullptr;
    ExcelDestroyFunction destroy = nullptr;
    const char* (*take)() = nullptr;
};

const std::vector<std::u16string> kRowHeads = {u"Mark", u"n", u"d", u"md", u"L", u"Lengths"};
const std::vector<std::u16string> kRowFeet = {u"Length", u"Weight/m", u"Weight", u"Left-over", u"Total"};

}  // namespace

class ExportTest : public BodyTest {
protected:
    // A row table of two grades: B500A 12, B500B 10 and 12; seven marks.
    YlShTablePtr rowTable(double pageHeight) {
        const OdDbObjectId e = element(2.0);
        const struct {
            const char16_t* number;
            double d, length;
            const char16_t* material;
            int bars;
        } marks[] = {{u"1", 0.012, 2.5, u"B500B", 5}, {u"2", 0.010, 3.2, u"B500B", 1}, {u"3", 0.012, 1.0, u"B500A", 3},
                     {u"4", 0.010, 0.8, u"B500B", 4}, {u"5", 0.012, 4.0, u"B500A", 2}, {u"6", 0.012, 1.5, u"B500B", 6},
                     {u"7", 0.010, 2.2, u"B500B", 2}};
        for (const auto& m : marks) row(e, mark(m.number, m.d, m.length, m.material), m.bars);
        body = YlShBarRowTableBody::createObject();
        YlShTablePtr table = build(body.get(), kRowHeads, kRowFeet, -1, {e});
        table->setSize(400.0, pageHeight, 0);
        table->calculate();
        return table;
    }
    YlShBarRowTableBodyPtr body;
};

TEST_F(ExportTest, SpreadsheetOfTwoPagesWithBreaksFramesAndAMergedFoot) {
    YlShTablePtr table = rowTable(24.0);
    ASSERT_EQ(table->GetCountRows().size(), 2u);
    RecordingBackEnd xl;
    ASSERT_NE(xl.create, nullptr);
    EXPECT_FALSE(table->MakeExcelTable());  // no functions yet
    EXPECT_EQ(SetExportFun(xl.create, xl.destroy), xl.destroy);
    EXPECT_TRUE(table->MakeExcelTable());
    const std::string log = xl.take();
    EXPECT_NE(log.find("AddRowBreak"), std::string::npos);
    expectGolden("row_table.xl.log", log);
}

TEST_F(ExportTest, TextListAndSummariesByColumnAndByGroup) {
    YlShTablePtr table = rowTable(400.0);
    std::ostringstream out;
    EXPECT_TRUE(table->MakeTXTTable(out, OdArray<int32_t>({3})));
    EXPECT_TRUE(table->MakeTXTSummary(out, 2, 1, u"Pieces by diameter", u"d", u"n", u"Sum"));
    EXPECT_TRUE(table->MakeTXTSummary(out, -1, 0, u"Weight by diameter", u"d", u"kg", u"Sum"));
    EXPECT_TRUE(table->MakeTXTSummary(out, -2, 0, u"Weight by grade", u"Steel", u"kg", nullptr));
    EXPECT_FALSE(table->MakeTXTSummary(out, -3, 0, u"none", u"", u"", nullptr));
    const std::string text = out.str();
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);
    expectGolden("row_table.lst", text);
}
