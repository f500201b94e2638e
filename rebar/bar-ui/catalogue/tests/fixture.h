// What the catalogue tests share: the stand-ins of the base plug-in and the text database (loaded by full
// path, so the catalogue's bare-name lookups find them), a user data folder of the test's own, catalogue
// text in and out, and list controls in a window.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "ProcAddress.h"
#include "TtData.h"
#include "ui/afx.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace catalogue_test {

namespace fs = std::filesystem;

inline HMODULE loadMod(const char* relative) {
    return LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/" + relative).c_str());
}

inline HMODULE base() {
    static HMODULE module = loadMod("base/PvReoBase.orx");
    return module;
}

inline HMODULE odbc() {
    static HMODULE module = [] {
        HMODULE m = loadMod("odbc/PvReoODBC.dll");
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(m, "OdbcDouble_SetText");
        set(13, 5151, u"%s is not set.");
        set(13, 5935, u"Cannot read %s.");
        return m;
    }();
    return module;
}

inline void setUnits(double units) { GetProcAs<void (*)(double)>(base(), "CatalogueBase_SetUnits")(units); }

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline CTtData& entryAt(const CSeznam& list, int index) {
    CSeznam* item = list.getHead();
    for (int i = 0; i < index && item; ++i) item = CSeznam::getNext(item);
    EXPECT_NE(item, nullptr) << index;
    return *static_cast<CTtData*>(item);
}

inline std::vector<uint32_t> masksOf(const CTtData& entry) {
    std::vector<uint32_t> masks;
    for (const CSeznam* b = entry.getHead(); b; b = CSeznam::getNext(b)) masks.push_back(static_cast<const CTtBit*>(b)->mask);
    return masks;
}

// A user data folder of the test's own, named by TZRCUDAT; message boxes cleared.
class Folder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(base(), nullptr) << win::moduleLoadError();
        ASSERT_NE(odbc(), nullptr) << win::moduleLoadError();
        setUnits(1000.0);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("catalogue-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        win::setEnv(u"TZRCUDAT", win::utf8ToUtf16(dir.string()));
        win::msgBoxClear();
    }
    void TearDown() override {
        win::setEnv(u"TZRCUDAT", std::nullopt);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path file() const { return dir / "TTvary.dat"; }

    fs::path dir;
};

// The three lists of the shape page (lengths, angles, covers), each with a label and a value column.
struct Lists {
    Lists() {
        parent.CreateEx(0, u"Static", u"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
        int id = 1001;
        for (CListCtrl* list : {&lengths, &angles, &covers}) {
            list->Create(WS_CHILD | LVS_REPORT, RECT{0, 0, 100, 100}, &parent, id++);
            list->InsertColumn(0, u"Name");
            list->InsertColumn(1, u"Value");
        }
    }
    ~Lists() { parent.DestroyWindow(); }
    void clear() {
        for (CListCtrl* list : {&lengths, &angles, &covers}) list->DeleteAllItems();
    }
    // "label=value" of every row.
    static std::string rows(CListCtrl& list) {
        std::string out;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            if (i) out += ' ';
            out += win::utf16ToUtf8(std::u16string(list.GetItemText(i, 0))) + "=" +
                   win::utf16ToUtf8(std::u16string(list.GetItemText(i, 1)));
        }
        return out;
    }

    CWnd parent;
    CListCtrl lengths, angles, covers;
};

}  // namespace catalogue_test
