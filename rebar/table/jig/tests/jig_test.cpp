// The placement jig: samples that move the table, the same point and the origin that do not, the pick,
// the empty input and the cancel; without a table a point that never moves.
#include <gtest/gtest.h>

#include "DbHostAppServices.h"
#include "DbPoint.h"
#include "HostScript.h"
#include "OvHost.h"
#include "YlRcBarTableJig.h"
#include "YlShTable.h"
#include "win/text.h"

namespace {

class JigEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ovhost::Options o;
        o.nologo = true;
        o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBarTable.orx")};
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    }
    void TearDown() override { ovhost::stop(); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new JigEnvironment);

void script(const std::u16string& lines) {
    ovhost::scriptClear();
    ovhost::scriptAppend(lines);
}

// Counts the updates the host asks for.
class CountingJig : public YlRcBarTableJig {
public:
    using YlRcBarTableJig::YlRcBarTableJig;
    bool update() override {
        ++updates;
        return YlRcBarTableJig::update();
    }
    int updates = 0;
};

}  // namespace

TEST(TableJig, TheTableFollowsNewPointsOnly) {
    YlShTablePtr table = YlShTable::createObject();
    const struct {
        const char16_t* answers;
        OvEdJig::DragStatus status;
        OdGePoint3d at;
        int updates;
    } cases[] = {
        // The origin is where the jig starts, and a repeated point is no change.
        {u"drag 0,0\ndrag 5,5\ndrag 5,5\n7,7\n", OvEdJig::kNormal, {7, 7, 0}, 2},
        {u"drag 3,3\n\n", OvEdJig::kNull, {3, 3, 0}, 1},
        {u"drag 4,1\n^C\n", OvEdJig::kCancel, {4, 1, 0}, 1},
    };
    for (const auto& c : cases) {
        table->setInsPoint(OdGePoint3d(-1, -1, 0));
        CountingJig jig(table.get());
        EXPECT_EQ(jig.entity(), table.get());
        script(c.answers);
        EXPECT_EQ(jig.startDrag(), c.status) << win::utf16ToUtf8(c.answers);
        EXPECT_EQ(jig.updates, c.updates) << win::utf16ToUtf8(c.answers);
        EXPECT_TRUE(table->insPoint().isEqualTo(c.at)) << win::utf16ToUtf8(c.answers);
        EXPECT_TRUE(jig.lastPoint().isEqualTo(c.at));
    }
    // A second run starts where the first left the table.
    CountingJig jig(table.get());
    script(u"drag 2,2\n2,2\n");
    EXPECT_EQ(jig.startDrag(), OvEdJig::kNormal);
    EXPECT_EQ(jig.updates, 1);
}

TEST(TableJig, WithoutATableAPointWaitsForTheEnd) {
    CountingJig jig(nullptr);
    EXPECT_EQ(std::u16string(jig.prompt()), u"");
    OdDbPoint* point = OdDbPoint::cast(jig.entity());
    ASSERT_NE(point, nullptr);
    script(u"drag 3,3\ndrag 9,9\n\n");
    EXPECT_EQ(jig.startDrag(), OvEdJig::kNull);
    EXPECT_EQ(jig.updates, 0);
    EXPECT_TRUE(point->position().isEqualTo(OdGePoint3d::kOrigin));
}
