// ReadObjects where the dialog library of the type is found nowhere. The program runs from a folder of its
// own that holds only the system library (the module search looks in the program's folder and in the
// system library's), so the dialog libraries of the module folder stay out of reach; the bridge and the
// faceting plug-in are taken from the module folder by full path, the scene graph's messages lie beside it.
#include <gtest/gtest.h>

#include <string>

#include "GLException.h"
#include "ProcAddress.h"
#include "relay_probe.h"
#include "win/msgbox.h"

namespace {

using namespace relay;

TEST(RelayWithoutTheDialogLibrary, MissingModulesShowTheSceneGraphsMessage)
{
    win::msgBoxClear();
    OdDbDatabasePtr db = OdDbDatabase::create();
    HMODULE bridge = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoViewEx.orx");
    ASSERT_NE(bridge, nullptr) << win::moduleLoadError();
    auto read = GetProcAs<ReadObjectsFn>(bridge, "ReadObjects");
    ASSERT_NE(read, nullptr);
    OdDbObjectIdArray ids;
    ids.append(addProbe(db, [](OdGiWorldDraw* wd) { wd->geometry().polyline(2, kSegment); }));
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    // The cut view's and the edit dialogs' libraries, both in the module folder.
    for (int32_t type : {3, 5}) {
        win::msgBoxClear();
        read(&ids, nullptr, nullptr, nullptr, x, y, z, type);
        const auto boxes = win::msgBoxLog();
        ASSERT_EQ(boxes.size(), 1u) << type;
        EXPECT_EQ(boxes[0].text, GLException(1008).text()) << type;
        EXPECT_EQ(boxes[0].text.find(u"GLOBJECT.GLR"), std::u16string::npos) << "the scene graph's messages are found";
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR) << type;
        EXPECT_EQ(boxes[0].owner, nullptr) << type;
    }
    EXPECT_EQ(GetModuleHandleW(u"PvReoCutView.dll"), nullptr);
}

}  // namespace
