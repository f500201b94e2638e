// The column table's pieces of an element against the description's count of the same element's bars, while
// a bar is left live in an erased cut of the element: both count it nowhere, and U gives both counts back.
#include <filesystem>

#include "body_env.h"

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DescMask.h"
#include "DescString.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "cut_modules.h"
#include "left_bar_fixture.h"

namespace {

const std::vector<std::u16string> kHeads = {u"Mark", u"n", u"d", u"md", u"steel", u"sketch", u"L", u"w",
                                            u"nL", u"G", u"wL", u"name", u"use", u"D", u"Da"};

// The cut-view and description plug-ins' loading, reached from a fixture of the body tests.
struct CutModules : CutModulesTest {
    using CutModulesTest::SetUpTestSuite;
    using CutModulesTest::TearDownTestSuite;
};

class ElementCount : public BodyTest {
protected:
    static void SetUpTestSuite() {
        CutModules::SetUpTestSuite();
        LockedLayerBar::rxInit();
    }
    static void TearDownTestSuite() {
        LockedLayerBar::rxUninit();
        CutModules::TearDownTestSuite();
    }

    OdDbObjectId inModel(OdDbEntity* entity) {
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        return space->appendOdDbEntity(entity);
    }
    OdDbObjectId formwork(const char16_t* name) {
        YlRcFormworkPtr f(new YlRcFormwork(300, name), kOdRxObjAttach);
        f->setCount(1.0);
        return inModel(f.get());
    }
    // A cut of the element (unnamed when name is null), its coordinate system at the origin given.
    OdDbObjectId cutOf(const OdDbObjectId& element, const char16_t* name, const OdGePoint3d& origin) {
        YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
        if (name) cut->setName(name);
        cut->setCoordSystem(origin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
        const OdDbObjectId id = inModel(cut.get());
        cut->setFormworkId(element);
        YlRcFormworkPtr(element.safeOpenObject(OdDb::kForWrite))->appendFormworkCut(cut.get(), false);
        return id;
    }
    // The bar named its cut and listed by the cut given (by none when null).
    OdDbObjectId place(YlRcBarReference* bar, const OdDbObjectId& cut, const OdDbObjectId& definition,
                       const OdDbObjectId& listedBy) {
        bar->formworkCutId = cut;
        bar->barDefinitionId = definition;
        const OdDbObjectId id = inModel(bar);
        if (!listedBy.isNull()) {
            EXPECT_EQ(YlRcFormworkCutPtr(listedBy.safeOpenObject(OdDb::kForWrite))->appendBarReference(id), 0);
        }
        return id;
    }
    OdDbObjectId bar(const OdDbObjectId& cut, const OdDbObjectId& definition) {
        return place(YlRcBarReference::createObject().get(), cut, definition, cut);
    }
    OdDbObjectId barCut(const OdDbObjectId& of, const OdDbObjectId& cut, const OdDbObjectId& element,
                        const OdGePoint3d& viewAt) {
        return BarCutInView([&](OdDbEntity* entity) { return inModel(entity); }, of, cut, element, viewAt);
    }
    // The pieces cell of the column table over the element (its one mark), in the drawing given.
    std::u16string tablePieces(OdDbDatabase* in, const OdDbObjectId& element) {
        const OdDbDatabasePtr own = db;
        db = in;
        YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
        YlShTablePtr table = build(body.get(), kHeads, {u"Sum"}, 1, {element});
        db = own;
        const auto rows = BodyTexts(table.get());
        return rows.size() == 1 ? rows[0][1] : u"(rows: " + win::utf8ToUtf16(std::to_string(rows.size())) + u")";
    }
    static std::u16string described(OdDbDatabase* in, const OdDbHandle& description) {
        YlShBarDescriptionPtr d =
            YlShBarDescription::cast(in->getOdDbObjectId(description).openObject(OdDb::kForWrite));
        if (d.isNull()) return u"gone";
        char16_t buffer[Mobrel::kDescTextSize] = {};
        char16_t* text = buffer;
        const auto status = d->getDescString(Mobrel::kElementCount, text);
        return static_cast<OdResult>(status) == eOk ? std::u16string(buffer) : u"failed";
    }
};

// The drawings of a bar left in the erased cut A1 of element E (cuts A1, A2), beside a listed bar of A1 or
// alone in it: on a locked layer (the erase cannot open it), in an unnamed cut (whose erase tells no bar),
// or listed by A2 though it names A1 (so A1's erase does not reach it); the locked one also filed and read
// back. A far element B holds two bars and a row of 5 in a cut and a view far from the origin. E and B are
// counted by the table and by a description of a bar cut of each.
TEST_F(ElementCount, TheTableCountsABarLeftInAnErasedCutInNoElementAsTheDescriptionDoes) {
    enum class Left { kLocked, kUnnamedCut, kListedByTheOtherCut };
    const struct {
        const char* what;
        Left left;
        bool alone;
        bool fromFile;
    } cases[] = {
        {"locked, beside a listed bar", Left::kLocked, false, false},
        {"locked, alone", Left::kLocked, true, false},
        {"unnamed cut, beside a listed bar", Left::kUnnamedCut, false, false},
        {"unnamed cut, alone", Left::kUnnamedCut, true, false},
        {"listed by the other cut, beside a listed bar", Left::kListedByTheOtherCut, false, false},
        {"listed by the other cut, alone", Left::kListedByTheOtherCut, true, false},
        {"locked, read from a file", Left::kLocked, false, true},
    };
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "table-left-in-erased-cut.dwg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        cuts.clear();
        const OdDbObjectId locked = layer(u"Locked");
        const OdDbObjectId definition = mark(u"1", 0.01, 1.0);
        const OdGePoint3d away(1.0e6, -2.0e6, 3.0e3);
        const OdDbObjectId element = formwork(u"E"), farElement = formwork(u"B");
        const OdDbObjectId gone = cutOf(element, c.left == Left::kUnnamedCut ? nullptr : u"A1", OdGePoint3d());
        const OdDbObjectId kept = cutOf(element, u"A2", OdGePoint3d(0, 0, 100));
        const OdDbObjectId farCut = cutOf(farElement, u"B1", away);
        if (!c.alone) bar(gone, definition);
        OdDbObjectId left;
        if (c.left == Left::kLocked) {
            OdSmartPtr<LockedLayerBar> made = LockedLayerBar::createObject();
            made->setLayer(locked);
            left = place(made.get(), gone, definition, gone);
        } else {
            left = place(YlRcBarReference::createObject().get(), gone, definition,
                         c.left == Left::kListedByTheOtherCut ? kept : gone);
        }
        const OdDbObjectId inKept = bar(kept, definition);
        const OdDbObjectId inFar = bar(farCut, definition);
        bar(farCut, definition);
        cuts.emplace_back(farElement, farCut);
        row(farElement, definition, 5);
        OdDbHandle descriptions[2];
        {
            const OdDbObjectId of[2] = {barCut(inKept, kept, element, OdGePoint3d(0, -5000, 0)),
                                        barCut(inFar, farCut, farElement, away + OdGeVector3d(20000, 0, 0))};
            for (int i = 0; i < 2; ++i) {
                YlShBarDescriptionPtr d(new YlShBarDescription(), kOdRxObjAttach);
                d->setDescObjectId(of[i]);
                descriptions[i] = inModel(d.get()).getHandle();
            }
        }
        OdDbLayerTableRecordPtr(locked.safeOpenObject(OdDb::kForWrite))->setIsLocked(true);

        using Counts = std::vector<std::u16string>;  // E by the table and the description, then B
        const auto counts = [&](OdDbDatabase* in, const OdDbObjectId& e, const OdDbObjectId& b) {
            return Counts{tablePieces(in, e), described(in, descriptions[0]), tablePieces(in, b),
                          described(in, descriptions[1])};
        };
        const std::u16string inElement = c.alone ? u"2" : u"3";
        const Counts before{inElement, inElement, u"7", u"7"}, erased{u"1", u"1", u"7", u"7"};
        ASSERT_EQ(counts(db.get(), element, farElement), before);

        db->startUndoRecord();
        YlRcFormworkCutPtr(gone.safeOpenObject(OdDb::kForWrite))->erase();
        ASSERT_TRUE(gone.isErased());
        ASSERT_FALSE(left.isErased());
        EXPECT_EQ(counts(db.get(), element, farElement), erased);
        if (c.fromFile) {
            odDbWriteFile(db.get(), OdString(file.u16string().c_str()), OdDb::kDwg);
            OdDbDatabasePtr read = odDbReadFile(OdString(file.u16string().c_str()));
            ASSERT_FALSE(read.isNull());
            oddbHostAppServices()->setWorkingDatabase(read.get());
            EXPECT_EQ(counts(read.get(), read->getOdDbObjectId(element.getHandle()),
                             read->getOdDbObjectId(farElement.getHandle())),
                      erased);
            oddbHostAppServices()->setWorkingDatabase(db.get());
            std::filesystem::remove(file);
            continue;
        }
        db->undo();
        ASSERT_FALSE(gone.isErased());
        EXPECT_EQ(counts(db.get(), element, farElement), before);
    }
}

}  // namespace
