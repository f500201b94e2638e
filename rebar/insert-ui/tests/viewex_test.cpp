// The tests' viewer bridge relaying a drawing's objects to the preview factory of the placing dialogs
// library, here a recorder standing in for it (loaded by full path first, so the bridge's load by name
// finds it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "ProcAddress.h"
#include "win/module.h"
#include "win/text.h"

namespace {

using Lines = std::vector<std::string>;
using ReadObjectsFn = void (*)(const OdDbObjectIdArray*, const OdArray<const char16_t*>*, const OdArray<int32_t>*,
                               const OdArray<int32_t>*, const OdGeVector3d*, const OdGeVector3d*, const OdGeVector3d*,
                               int32_t);

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

TEST(ViewerBridgeRelay, AxesLabelsAndTheFacesOfEachObject)
{
    HMODULE recorder = loadBy(std::string(INSERT_UI_MODS) + "/recorder/PvReoInsert.dll");
    ASSERT_NE(recorder, nullptr) << win::moduleLoadError();
    HMODULE bridge = loadBy(std::string(INSERT_UI_MODS) + "/PvReoViewEx.orx");
    ASSERT_NE(bridge, nullptr) << win::moduleLoadError();
    auto read = GetProcAs<ReadObjectsFn>(bridge, "ReadObjects");
    auto requests = GetProcAs<const Lines* (*)()>(recorder, "RecordedRequests");
    auto clear = GetProcAs<void (*)()>(recorder, "ClearRequests");

    OdDbDatabasePtr db = OdDbDatabase::create();
    OdDbObjectIdArray ids;
    {
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().openObject(OdDb::kForWrite);
        const struct {
            OdGePoint3d from, to;
            OdUInt16 colour;
        } lines[] = {{{0, 0, 0}, {2, 1, 3}, 5}, {{9, 9, 9}, {10, 10, 10}, 1}, {{1, 1, 0}, {4, 2, 0}, 7}};
        for (const auto& l : lines) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(l.from);
            line->setEndPoint(l.to);
            line->setColorIndex(l.colour);
            ids.append(space->appendOdDbEntity(line));
        }
    }
    ids[1].openObject(OdDb::kForWrite)->erase();

    const OdGeVector3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    OdArray<const char16_t*> labels;
    for (const char16_t* label : {u"Element", u"Gone", u"A-A"}) labels.append(label);
    OdArray<int32_t> codes;
    for (int32_t code : {3, 4, 0}) codes.append(code);
    clear();
    read(&ids, &labels, &codes, nullptr, &x, &y, &z, 1);
    // The erased object sends nothing; the last one, code 0, takes its colour index.
    EXPECT_EQ(*requests(),
              (Lines{"-2 (1,0,0) (0,1,0) (0,0,1)", "-1 Element 3 -1",
                     "3 (0,0,0) (2,0,0) (2,1,0) (0,1,0) 3 15", "3 (0,0,3) (2,0,3) (2,1,3) (0,1,3) 3 15",
                     "3 (0,0,0) (2,0,0) (2,0,3) (0,0,3) 3 15", "3 (0,1,0) (2,1,0) (2,1,3) (0,1,3) 3 15",
                     "3 (0,0,0) (0,1,0) (0,1,3) (0,0,3) 3 15", "3 (2,0,0) (2,1,0) (2,1,3) (2,0,3) 3 15",
                     "-1 A-A 0 -1", "3 (1,1,0) (4,1,0) (4,2,0) (1,2,0) 7 15",
                     "3 (1,1,0) (4,1,0) (4,2,0) (1,2,0) 7 15", "3 (1,1,0) (4,1,0) (4,1,0) (1,1,0) 7 15",
                     "3 (1,2,0) (4,2,0) (4,2,0) (1,2,0) 7 15", "3 (1,1,0) (1,2,0) (1,2,0) (1,1,0) 7 15",
                     "3 (4,1,0) (4,2,0) (4,2,0) (4,1,0) 7 15"}));

    // Without one label per id no object is announced; the extra values go with their objects.
    OdArray<int32_t> extras;
    for (int32_t extra : {8, 9, 10}) extras.append(extra);
    labels.removeLast();
    clear();
    read(&ids, &labels, nullptr, &extras, &x, &y, &z, 1);
    ASSERT_EQ(requests()->size(), 13u);
    for (size_t i = 1; i < 13; ++i) EXPECT_EQ(requests()->at(i)[0], '3') << i;
    EXPECT_NE(requests()->at(1).find(" 5 15"), std::string::npos);
    labels.append(u"Last");
    clear();
    read(&ids, &labels, nullptr, &extras, &x, &y, &z, 1);
    EXPECT_EQ(requests()->at(1), "-1 Element 0 8");
    EXPECT_EQ(requests()->at(8), "-1 Last 0 10");
}

}  // namespace
