// What the view settings tests load first, by full path, so that the bare names find them: the base
// plug-in of the module folder (the host of host_env.cpp loaded it), the catalogue tests' text database and
// the library's resource library from bin.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "ProcAddress.h"
#include "ui/afx.h"
#include "ui/script.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace setview_test {

inline HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

struct Modules {
    HMODULE base = nullptr, odbc = nullptr, resources = nullptr;
};

inline Modules& modules()
{
    static Modules m;
    return m;
}

inline void setText(int32_t group, int32_t id, const char16_t* text)
{
    GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(modules().odbc, "OdbcDouble_SetText")(group, id, text);
}

// The base plug-in's actual formwork in the host's working drawing: with `present` a line of model space
// (the base plug-in keeps any object of the drawing; the library only asks whether there is one), else none.
inline void setActual(bool present)
{
    OdDbStub* id = nullptr;
    if (present) {
        OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(1, 0, 0));
        id = space->appendOdDbEntity(line.get());
    }
    GetProcAs<void (*)(OdDbStub*)>(modules().base, "SetActualFormwork")(id);
}

inline void loadModules(bool withResources = true)
{
    Modules& m = modules();
    if (!m.base) m.base = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBase.orx");
    ASSERT_NE(m.base, nullptr) << win::moduleLoadError();
    if (!m.odbc) m.odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
    ASSERT_NE(m.odbc, nullptr) << win::moduleLoadError();
    const struct {
        int32_t id;
        const char16_t* text;
    } texts[] = {{5101, u"Question"}, {5102, u"%s was not found."}, {5120, u"Enter a number greater than zero."},
                 {5146, u"The name is used already."}, {5156, u"The classes cannot be read."},
                 {5157, u"The dialog cannot be made."}, {5166, u"Cut"}, {5167, u"Visible"},
                 {6791, u"Yes"}, {6792, u"No"}, {5550, u"There is no current element."},
                 {6793, u"The elements %s of the drawing (by their order) could not be read; they are not listed."},
                 {5722, u"The current cut cannot be hidden."}, {5738, u"Element"}, {5739, u"Work-out"},
                 {5740, u"Concrete"}, {5741, u"Count"}};
    for (const auto& t : texts) setText(13, t.id, t.text);
    setText(12, 1001, u"An unexpected error occurred. The operation was cancelled.");
    if (withResources && !m.resources) m.resources = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoSetView.tzr");
    if (withResources) {
        ASSERT_NE(m.resources, nullptr) << win::moduleLoadError();
    }
}

// The message boxes shown so far as "text (icon)|".
inline std::u16string boxes()
{
    std::u16string texts;
    for (const auto& box : win::msgBoxLog())
        texts += box.text + u" (" + win::intToText(static_cast<int>(box.type & MB_ICONMASK)) + u")|";
    return texts;
}

// The concrete classes of the drawing's standard (the Czech one, the base plug-in's default) as the real
// PvReoCommon.dll lists them: from CSNBRS.DAT of a data folder of the tests' own, made TZRCDAT. Without
// `listed` the folder holds no such file and the listing fails.
inline void writeClasses(const std::vector<const char16_t*>& names, bool listed = true)
{
    namespace fs = std::filesystem;
    static const fs::path folder = [] {
        const fs::path dir = fs::temp_directory_path() / ("setview-dat-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        win::setEnv(u"TZRCDAT", win::utf8ToUtf16(dir.string()));
        return dir;
    }();
    const fs::path file = folder / "CSNBRS.DAT";
    fs::remove(file);
    if (!listed) return;
    std::ofstream out(file);
    out << "# class | 0 | 0 | 0 | R_btd\n";
    for (const char16_t* name : names) out << win::utf16ToUtf8(name) << " | 0 | 0 | 0 | 1.0\n";
}

inline HMODULE loadCommon()
{
    HMODULE common = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoCommon.dll");
    EXPECT_NE(common, nullptr) << win::moduleLoadError();
    return common;
}

}  // namespace setview_test
