// Layer locks on the working database: which layers are unlocked, reported and locked again.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "LayerLocks.h"
#include "OdError.h"

namespace {
// Each test works on a new drawing, made the host's working database because UnlockLayers and
// LockLayers take no database and find the layers through it. A new drawing already holds layer
// "0", which is unlocked.
class LayerLocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = OdDbDatabase::create();
        oddbHostAppServices()->setWorkingDatabase(db.get());
    }
    // The host lets go of the drawing before the fixture's last reference to it is released.
    void TearDown() override { oddbHostAppServices()->setWorkingDatabase(nullptr); }
    OdDbObjectId addLayer(const char16_t* name, bool locked) {
        OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLayerTableRecordPtr r = OdDbLayerTableRecord::createObject();
        r->setName(OdString(name));
        r->setIsLocked(locked);
        return layers->add(r);
    }
    // Opens the record anew for each question, so the answer is what the drawing holds after the
    // call under test.
    bool isLocked(const OdDbObjectId& id) {
        return OdDbLayerTableRecordPtr(id.safeOpenObject(OdDb::kForRead))->isLocked();
    }
    // Gives the entity its layer before appending it and returns the id, which UnlockEntityLayer
    // takes.
    OdDbObjectId addLineOn(const OdDbObjectId& layer) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setLayer(layer);
        OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        return ms->appendOdDbEntity(line);
    }
    OdDbDatabasePtr db;
};
}  // namespace

TEST_F(LayerLocksTest, ThreeLockedOfFiveAreUnlockedInTableOrder) {
    // Layer "0" plus five more; three of them locked.
    OdDbObjectId a = addLayer(u"A", true), b = addLayer(u"B", false), c = addLayer(u"C", true);
    OdDbObjectId d = addLayer(u"D", false), e = addLayer(u"E", true);
    OdDbObjectIdArray unlocked;
    // A null id stands for all layers. The list receives only those that were locked, here A, C
    // and E, so it can be handed to LockLayers later to restore the former state.
    UnlockLayers(OdDbObjectId::kNull, &unlocked);
    ASSERT_EQ(unlocked.size(), 3u);
    EXPECT_EQ(unlocked[0], a);
    EXPECT_EQ(unlocked[1], c);
    EXPECT_EQ(unlocked[2], e);
    for (OdDbObjectId id : {a, b, c, d, e}) EXPECT_FALSE(isLocked(id));

    LockLayers(unlocked);
    // B, D and layer "0" were open from the start and must stay open: locking again touches the
    // listed layers only.
    struct Case {
        OdDbObjectId id;
        bool locked;
    } after[] = {{a, true}, {b, false}, {c, true}, {d, false}, {e, true}, {db->getLayerZeroId(), false}};
    for (const Case& x : after) EXPECT_EQ(isLocked(x.id), x.locked);
}

TEST_F(LayerLocksTest, UnlockLayerReportsOnlyAChange) {
    OdDbObjectId locked = addLayer(u"L", true), open = addLayer(u"U", false);
    // True means that this call changed the lock, so a caller that relocks on true leaves alone
    // the layers it found open.
    EXPECT_TRUE(UnlockLayer(locked));
    EXPECT_FALSE(isLocked(locked));
    EXPECT_FALSE(UnlockLayer(locked));  // already unlocked: nothing for the caller to relock
    EXPECT_FALSE(UnlockLayer(open));
    EXPECT_FALSE(isLocked(open));
    EXPECT_FALSE(UnlockLayer(OdDbObjectId::kNull));
    EXPECT_FALSE(UnlockLayer(db->getModelSpaceId()));  // not a layer
}

TEST_F(LayerLocksTest, LockLayerResults) {
    OdDbObjectId layer = addLayer(u"L", false);
    EXPECT_EQ(LockLayer(layer), eOk);
    EXPECT_TRUE(isLocked(layer));
    // Unusable ids come back as error codes and do not throw: one code for a null id, another for
    // an object that is not a layer.
    EXPECT_EQ(LockLayer(OdDbObjectId::kNull), eNullObjectId);
    EXPECT_EQ(LockLayer(db->getModelSpaceId()), eNotThatKindOfClass);
}

TEST_F(LayerLocksTest, UnlockEntityLayer) {
    OdDbObjectId locked = addLayer(u"L", true), open = addLayer(u"U", false);
    // The id handed back names the layer only if it had to be unlocked; for an open layer it is
    // null, which tells the caller that there is nothing to relock.
    struct Case {
        OdDbObjectId layer;
        OdDbObjectId expected;
    } cases[] = {{locked, locked}, {open, OdDbObjectId::kNull}};
    for (const Case& c : cases) {
        OdDbObjectId out = db->getLayerZeroId();  // overwritten in every case
        EXPECT_EQ(UnlockEntityLayer(addLineOn(c.layer), out), eOk);
        EXPECT_EQ(out, c.expected);
        EXPECT_FALSE(isLocked(c.layer));
    }
    // Starts as a valid id, so the null found afterwards shows that it is reset on failure too.
    OdDbObjectId out = locked;
    EXPECT_EQ(UnlockEntityLayer(OdDbObjectId::kNull, out), eNullObjectId);
    EXPECT_TRUE(out.isNull());
    EXPECT_EQ(UnlockEntityLayer(db->getModelSpaceId(), out), eNotThatKindOfClass);
}

TEST_F(LayerLocksTest, EdgesOfTheListFunctions) {
    LockLayers(OdDbObjectIdArray());  // opens nothing, changes nothing
    OdDbObjectId layer = addLayer(u"L", true);
    OdDbObjectIdArray mixed;
    mixed.append(db->getModelSpaceId());  // not in the layer table: passed over
    LockLayers(mixed);
    // A single id; a non-layer is passed over; a null output list is allowed.
    UnlockLayers(db->getModelSpaceId(), nullptr);
    UnlockLayers(layer, nullptr);
    EXPECT_FALSE(isLocked(layer));
    // A non-null id that cannot be opened raises the kit's error.
    ASSERT_EQ(layer.safeOpenObject(OdDb::kForWrite)->erase(), eOk);
    // The layer has been erased by now: its id is not null, but it no longer opens. Unlike a wrong
    // class, which is passed over, this is thrown to the caller.
    EXPECT_THROW(UnlockLayers(layer, nullptr), OdError);
    // Without a working database nothing happens.
    oddbHostAppServices()->setWorkingDatabase(nullptr);
    // Here the null id, which otherwise means all layers, has no drawing to look in, and the list
    // stays empty.
    OdDbObjectIdArray none;
    UnlockLayers(OdDbObjectId::kNull, &none);
    EXPECT_TRUE(none.isEmpty());
}
