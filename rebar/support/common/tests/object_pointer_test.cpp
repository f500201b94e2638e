// The scoped object pointer: open status for every outcome, class checks, and closing.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbLine.h"
#include "PvReoDbObjectPointer.h"

namespace ptrtest {
// A base and a derived entity class; the base counts the closes of its objects.
class PtrTestBase : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(PtrTestBase);

public:
    void subClose() override {
        ++s_closes;
        OdDbEntity::subClose();
    }
    static int s_closes;
};
class PtrTestDerived : public PtrTestBase {
    ODRX_DECLARE_MEMBERS(PtrTestDerived);
};
int PtrTestBase::s_closes = 0;
}  // namespace ptrtest
using ptrtest::PtrTestBase;
using ptrtest::PtrTestDerived;

namespace ptrtest {
ODRX_CONS_DEFINE_MEMBERS(PtrTestBase, OdDbEntity, DBOBJECT_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(PtrTestDerived, PtrTestBase, DBOBJECT_CONSTR)
}  // namespace ptrtest

namespace {
class ObjectPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = [] {
            PtrTestBase::rxInit();
            PtrTestDerived::rxInit();
            return true;
        }();
        (void)registered;
        db = OdDbDatabase::create();
        baseId = append(PtrTestBase::createObject());
        derivedId = append(PtrTestDerived::createObject());
        lineId = append(OdDbLine::createObject());
        PtrTestBase::s_closes = 0;
    }
    OdDbObjectId append(OdDbEntityPtr entity) {
        OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        return ms->appendOdDbEntity(entity);
    }
    OdDbDatabasePtr db;
    OdDbObjectId baseId, derivedId, lineId;
};

// Reaches the protected constructor with an open that answers no object and raises nothing.
template <class T>
class NullOpeningPointer : public PvReoDbObjectPointer<T> {
public:
    explicit NullOpeningPointer(const OdDbObjectId& id)
        : PvReoDbObjectPointer<T>(id, OdDb::kForRead, false,
                                  [](const OdDbObjectId&, OdDb::OpenMode, bool) { return OdDbObjectPtr(); }) {}
};
}  // namespace

TEST_F(ObjectPointerTest, StatusOfEachOutcome) {
    // 0: the class itself and a derived class.
    {
        PvReoDbObjectPointer<PtrTestBase> p(baseId, OdDb::kForRead, false);
        EXPECT_EQ(p.openStatus(), 0);
        ASSERT_NE(p.object(), nullptr);
        EXPECT_EQ(p.object()->objectId(), baseId);
    }
    {
        PvReoDbObjectPointer<PtrTestBase> p(derivedId, OdDb::kForRead, false);
        EXPECT_EQ(p.openStatus(), 0);
        EXPECT_NE(p.object(), nullptr);
    }
    // 63: another class, and a parent class through the derived pointer.
    for (OdDbObjectId id : {lineId, baseId}) {
        PvReoDbObjectPointer<PtrTestDerived> p(id, OdDb::kForWrite, false);
        EXPECT_EQ(p.openStatus(), 63);
        EXPECT_EQ(p.object(), nullptr);
    }
    // 5: a null id, and an open that answers no object without an error.
    for (OdDb::OpenMode mode : {OdDb::kForRead, OdDb::kForWrite}) {
        PvReoDbObjectPointer<PtrTestBase> p(OdDbObjectId::kNull, mode, false);
        EXPECT_EQ(p.openStatus(), 5);
        EXPECT_EQ(p.object(), nullptr);
    }
    {
        NullOpeningPointer<PtrTestBase> p(baseId);
        EXPECT_EQ(p.openStatus(), 5);
        EXPECT_EQ(p.object(), nullptr);
    }
}

TEST_F(ObjectPointerTest, OnlyTheLastFlagOpensErasedObjects) {
    ASSERT_EQ(baseId.safeOpenObject(OdDb::kForWrite)->erase(), eOk);
    struct Case {
        bool unused, openErased;
        int status;
    } cases[] = {{false, false, eWasErased}, {true, false, eWasErased}, {false, true, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        PvReoDbObjectPointer<PtrTestBase> p(baseId, OdDb::kForRead, c.unused, c.openErased);
        EXPECT_EQ(p.openStatus(), c.status) << c.unused << c.openErased;
        EXPECT_EQ(p.object() != nullptr, c.status == 0);
    }
    PvReoDbObjectPointer<PtrTestBase> threeArgs(baseId, OdDb::kForRead, true);
    EXPECT_EQ(threeArgs.openStatus(), 0);
}

TEST_F(ObjectPointerTest, WrongClassIsClosedAtOnce) {
    PvReoDbObjectPointer<PtrTestDerived> p(baseId, OdDb::kForWrite, false);
    EXPECT_EQ(p.openStatus(), 63);
    EXPECT_EQ(PtrTestBase::s_closes, 1);  // released inside the constructor
    // Nothing keeps it open: it opens for write elsewhere and closes again at once.
    EXPECT_FALSE(baseId.safeOpenObject(OdDb::kForRead).isNull());
    EXPECT_EQ(PtrTestBase::s_closes, 2);
}

// The object closes once, at the end of the scope, whatever the mode; an object still open through another
// pointer closes when that one goes.
TEST_F(ObjectPointerTest, TheObjectClosesOnceAtTheEndOfTheScope) {
    for (OdDb::OpenMode mode : {OdDb::kForRead, OdDb::kForWrite, OdDb::kForNotify}) {
        PtrTestBase::s_closes = 0;
        {
            PvReoDbObjectPointer<PtrTestBase> p(baseId, mode, false);
            ASSERT_EQ(p.openStatus(), 0);
            EXPECT_EQ(p.object()->isWriteEnabled(), mode == OdDb::kForWrite);
            EXPECT_EQ(PtrTestBase::s_closes, 0);
        }
        EXPECT_EQ(PtrTestBase::s_closes, 1) << mode;
    }
    PtrTestBase::s_closes = 0;
    {
        OdDbObjectPtr outer = baseId.safeOpenObject(OdDb::kForWrite);
        { PvReoDbObjectPointer<PtrTestBase> inner(baseId, OdDb::kForWrite, false); }
        EXPECT_EQ(PtrTestBase::s_closes, 0);
    }
    EXPECT_EQ(PtrTestBase::s_closes, 1);
}
