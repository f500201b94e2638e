// The bar dictionary test and the collection of free-length marks.
#include "TableCommands.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarVertex.h"
#include "YlRcBarYardDefinition.h"
#include "body_env.h"

TEST_F(BodyTest, TheBarDictionaryOfTheDrawing) {
    EXPECT_FALSE(HasBarDictionary());
    filedMark(u"1", 0.010, 2.0);
    EXPECT_TRUE(HasBarDictionary());
}

// Traces the rows in the order listed: the first element gives mark 12 through b, the second gives
// mark 7 through a, and b's later rows add nothing. So the result is {b, a}, although a was
// created first.
TEST_F(BodyTest, FreeLengthMarksEachOnceInTheOrderMet) {
    const OdDbObjectId a = freeMark(u"7", 0.012, 2.0, {0.0, 0.4});
    const OdDbObjectId b = freeMark(u"12", 0.010, 1.0, {0.0});
    const OdDbObjectId plain = mark(u"3", 0.010, 1.0);

    // A yard mark flagged free-length is never one of them.
    YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
    base->barDiameter = 0.012;
    base->setBaseKoef(1.0);
    const OdDbObjectId baseId = db->addOdDbObject(base.get());
    YlRcBarVertexArray v;
    v.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
    v.append(new YlRcBarVertex(OdGePoint3d(10, 0, 0), OdGeVector3d(), 0.0, false));
    // kOdRxObjAttach makes the smart pointer take over the reference that new created instead of
    // adding another.
    YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                            OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012,
                                                            u"B500B", 0.0, 0.0, 0.0, u"5", 0, -1, true, -1, 0, u"Y",
                                                            -1, -1),
                                  kOdRxObjAttach);
    yard->solveBar(true, false);
    yard->setBaseId(baseId);
    yard->barFreeLengthItem = true;
    const OdDbObjectId yardId = db->addOdDbObject(yard.get());
    // Lets go of the yard definition before the collection runs.
    yard = nullptr;

    const OdDbObjectId first = element(1.0, u"E1"), second = element(2.0, u"E2"), none = element(1.0, u"E3");
    single(first, plain);
    // This row comes before b's, so a collected yard mark would show up at the front of the
    // result.
    row(first, yardId, 2);
    row(first, b, 2, {0, 0});
    row(first, b, 3, {0, 0, 0});
    row(second, a, 2, {0, 1});
    row(second, b, 1, {0});
    single(none, plain);

    OdArray<OdDbObjectId> definitions;
    // The stale 99 shows that the call replaces the contents of its output arrays rather than
    // appending to them.
    OdArray<int32_t> marks({99});
    EXPECT_TRUE(CollectFreeLengthItems(OdArray<OdDbObjectId>({first, second, none}), definitions, marks));
    EXPECT_EQ(definitions, OdArray<OdDbObjectId>({b, a}));
    EXPECT_EQ(marks, OdArray<int32_t>({12, 7}));

    // Elements without one, ids that are no element and an empty choice: nothing, false.
    EXPECT_FALSE(CollectFreeLengthItems(OdArray<OdDbObjectId>({none, plain, OdDbObjectId()}), definitions, marks));
    EXPECT_TRUE(definitions.empty());
    EXPECT_TRUE(marks.empty());
    EXPECT_FALSE(CollectFreeLengthItems(OdArray<OdDbObjectId>(), definitions, marks));
}
