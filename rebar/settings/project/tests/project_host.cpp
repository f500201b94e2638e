// The host in the test's process with the base plug-in and PvReoModule.orx of bin, as the loader starts
// them; the drawing's entities are test classes below the base classes.
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OvEd.h"
#include "OvHost.h"
#include "project_fixture.h"
#include "test_classes.h"

namespace {

// Keeps one host running for the whole test program: SetUp starts it with both plug-ins before
// registering the test classes, and TearDown goes backwards. setEntities changes model space
// between tests and remembers what it placed.
class ProjectHost : public ::testing::Environment {
public:
    void SetUp() override
    {
        ovhost::Options o;
        o.nologo = true;
        o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBase.orx"),
                     win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoModule.orx")};
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
        registerTestClasses(true);
    }
    void TearDown() override
    {
        // The entities go first, while their classes are still registered and the host still has a
        // working database.
        project_test::setEntities(false, false);
        registerTestClasses(false);
        ovhost::stop();
    }
};

// Registered during static initialisation, so it is in place before main runs the tests;
// GoogleTest owns and deletes the object.
const auto* const g_host = ::testing::AddGlobalTestEnvironment(new ProjectHost);

std::vector<OdDbObjectId>& placed()
{
    static std::vector<OdDbObjectId> ids;
    return ids;
}

}  // namespace

namespace project_test {

void setEntities(bool rebar, bool concrete)
{
    OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
    ASSERT_NE(db, nullptr);
    // Erases what earlier calls placed, so calls replace rather than add: (true, false) then
    // (false, true) leaves just the concrete entity. An id that no longer opens is skipped.
    for (const OdDbObjectId& id : placed()) {
        OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
        if (!object.isNull()) object->erase();
    }
    placed().clear();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    if (rebar) placed().push_back(space->appendOdDbEntity(TestTzEntity::createObject().get()));
    if (concrete) placed().push_back(space->appendOdDbEntity(TestRcEntity::createObject().get()));
}

}  // namespace project_test
