// Filing of the bodies: strict round trips, the older layouts, counts beyond the data, newer versions,
// the extended data, and the copy of a table's body under the first free key.
#include <cstdlib>
#include <fstream>

#include "DbDictionary.h"
#include "DbFile.h"
#include "DbIdMapping.h"
#include "SteelsAndDiaArray.h"
#include "YlShBarFreeLengthTableBody.h"
#include "YlShBarRowTableBody.h"
#include "body_env.h"
#include "DbResBuf.h"
#include "OvResbuf.h"
#include "sds.h"

namespace {

std::vector<OdUInt8> bytes(const OdDbObject* object) {
    OdDbMemoryFilerPtr filer = StrictFiler();
    object->dwgOutFields(filer.get());
    return filer->data();
}

// The status is handed back rather than asserted, so the same helper serves streams that must be
// read and streams that must be refused.
OdResult readInto(OdDbObject* object, const std::vector<OdUInt8>& data) {
    OdDbMemoryFilerPtr filer = StrictFiler();
    filer->setData(data);
    return object->dwgInFields(filer.get());
}

// The part of the bodies' common base, which every stream starts with.
struct Base : YlShBarTableBody {
    // The qualified call bypasses virtual dispatch and writes the common base level alone. A test
    // can then write the following levels by hand, in an old layout or with a false count.
    void writeBasePart(OdDbDwgFiler* filer) const { YlShTableBody::dwgOutFields(filer); }
};

// An id list is its count followed by that many soft pointers, so an empty list is a single zero.
void writeIds(OdDbDwgFiler* filer, const std::vector<OdDbObjectId>& ids) {
    filer->wrInt32(static_cast<OdInt32>(ids.size()));
    for (const OdDbObjectId& id : ids) filer->wrSoftPointerId(id);
}

}  // namespace

// Each body is filed, read into a fresh one and filed again. Comparing the two streams byte by
// byte also catches lost fields that have no getter here.
TEST_F(BodyTest, BodiesRoundTripStrictly) {
    const OdDbObjectId a = mark(u"1", 0.01, 1.0), b = mark(u"2", 0.012, 2.0);
    const OdDbObjectId e = element(1.0), l = layer(u"L");
    YlShBarTableBodyPtr column = YlShBarTableBody::createObject();
    YlShBarRowTableBodyPtr rowBody = YlShBarRowTableBody::createObject();
    YlShBarFreeLengthTableBodyPtr free = YlShBarFreeLengthTableBody::createObject();
    for (YlShBarTableBody* body : std::initializer_list<YlShBarTableBody*>{column.get(), rowBody.get(), free.get()}) {
        body->setElementIds(OdArray<OdDbObjectId>({e}));
        body->setLayerIds(OdArray<OdDbObjectId>({l}));
        body->setInclOverwritten(false);
        // The 7 must come back as 1 while both streams stay equal, which works only if a flag is
        // already reduced to 0 or 1 when it is written.
        body->SetColumnUnitFlags(OdArray<int32_t>({1, 0, 7}));
        body->SetColumnPrecs(OdArray<int32_t>({0, 1, 2, 3, 2, 1, 0}));
        body->setTableId(a);
    }
    single(e, a, l);
    single(e, b, l);
    OdArray<OdDbObjectId> none;
    // Reading the elements fills the grouping, so its lists are not empty when filed. Both bars
    // lie on the filter's layer, which is why two definitions are expected in the copy.
    column->readElements(none);
    rowBody->readElements(none);
    rowBody->SetDrawClassSteel(false);
    rowBody->SetLeftOver(7.5);
    free->SetItemId(b);
    free->setSignItem(u"Pos. &I");
    free->setSegStyle(3);
    free->setDiaStyle(1);

    YlShBarTableBodyPtr columnCopy = YlShBarTableBody::createObject();
    YlShBarRowTableBodyPtr rowCopy = YlShBarRowTableBody::createObject();
    YlShBarFreeLengthTableBodyPtr freeCopy = YlShBarFreeLengthTableBody::createObject();
    const std::pair<YlShBarTableBody*, YlShBarTableBody*> pairs[] = {
        {column.get(), columnCopy.get()}, {rowBody.get(), rowCopy.get()}, {free.get(), freeCopy.get()}};
    // The pointers are of the base type, but filing is virtual, so each pair writes and reads its
    // own kind's full layout.
    for (const auto& p : pairs) {
        const std::vector<OdUInt8> stored = bytes(p.first);
        ASSERT_EQ(readInto(p.second, stored), eOk);
        EXPECT_EQ(bytes(p.second), stored);
        EXPECT_EQ(p.second->GetColumnUnitFlags(), OdArray<int32_t>({1, 0, 1}));  // flags read back as 0 or 1
        EXPECT_EQ(p.second->definitionIds(), p.first->definitionIds());
        EXPECT_FALSE(p.second->getInclOverwritten());
    }
    EXPECT_EQ(columnCopy->definitionIds().size(), 2u);
    EXPECT_FALSE(rowCopy->DrawClassSteel());
    EXPECT_EQ(rowCopy->LeftOver(), 7.5);
    OdDbObjectId item;
    freeCopy->GetItemId(item);
    EXPECT_EQ(item, b);
    EXPECT_EQ(std::u16string(freeCopy->signItem()), u"Pos. &I");
    EXPECT_EQ(freeCopy->segStyle(), 3);
    EXPECT_EQ(freeCopy->diaStyle(), 1);
}

// The stream is written by hand in layout version 1 and ends after the table id. Everything later
// versions added, meaning the unit flags, the precisions and the include flag, has to come from
// defaults.
TEST_F(BodyTest, OlderColumnBodiesTakeTheirDefaults) {
    OdSmartPtr<Base> base(new Base, kOdRxObjAttach);
    OdDbMemoryFilerPtr filer = StrictFiler();
    base->writeBasePart(filer.get());
    filer->wrInt32(31);
    filer->wrInt32(1);
    writeIds(filer.get(), {});
    writeIds(filer.get(), {});
    filer->wrInt32(0);
    filer->wrSoftPointerId(OdDbObjectId());
    YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
    // Set to false beforehand, so that the true expected below can only come from reading the old
    // stream.
    body->setInclOverwritten(false);
    ASSERT_EQ(readInto(body.get(), filer->data()), eOk);
    // The sizes are asserted, not just expected, because the loop indexes all 50 entries.
    ASSERT_EQ(body->GetColumnUnitFlags().size(), 50u);
    ASSERT_EQ(body->GetColumnPrecs().size(), 50u);
    for (unsigned i = 0; i < 50; ++i) {
        EXPECT_EQ(body->GetColumnUnitFlags()[i], 0);
        EXPECT_EQ(body->GetColumnPrecs()[i], 3);
    }
    EXPECT_TRUE(body->getInclOverwritten());
    EXPECT_TRUE(body->getLayerIds().empty());
}

// A list of four comes back with two 3s appended and its own values untouched. Longer lists are
// left alone: the round trip above files seven precisions and gets the same bytes back.
TEST_F(BodyTest, RowBodyWithFourPrecisionsGetsSix) {
    YlShBarRowTableBodyPtr body = YlShBarRowTableBody::createObject();
    body->SetColumnPrecs(OdArray<int32_t>({1, 2, 1, 2}));
    YlShBarRowTableBodyPtr copy = YlShBarRowTableBody::createObject();
    ASSERT_EQ(readInto(copy.get(), bytes(body.get())), eOk);
    EXPECT_EQ(copy->GetColumnPrecs(), OdArray<int32_t>({1, 2, 1, 2, 3, 3}));
}

TEST_F(BodyTest, NewerOrDamagedBodiesAreRefusedAndKeepTheirState) {
    YlShBarFreeLengthTableBodyPtr free = YlShBarFreeLengthTableBody::createObject();
    free->setSignItem(u"x");
    YlShBarFreeLengthTableBodyPtr target = YlShBarFreeLengthTableBody::createObject();
    target->setSignItem(u"kept");
    // A free-length level written by a newer version.
    {
        YlShBarFreeLengthTableBodyPtr newer = YlShBarFreeLengthTableBody::createObject();
        OdDbMemoryFilerPtr filer = StrictFiler();
        // The levels below are filed whole and valid, so the version number 2 of the free-length
        // level is what causes the refusal. eMakeMeProxy asks the database to keep the object as a
        // proxy.
        static_cast<YlShBarTableBody*>(newer.get())->YlShBarTableBody::dwgOutFields(filer.get());
        filer->wrInt32(31);
        filer->wrInt32(2);
        EXPECT_EQ(readInto(target.get(), filer->data()), eMakeMeProxy);
        EXPECT_EQ(std::u16string(target->signItem()), u"kept");
    }
    // Counts beyond the data, in each list of the base and of the grouping.
    OdSmartPtr<Base> base(new Base, kOdRxObjAttach);
    // Each pass falsifies one count and leaves the other lists empty, so a failure names the list
    // whose check is missing.
    for (int list = 0; list < 6; ++list) {
        OdDbMemoryFilerPtr filer = StrictFiler();
        base->writeBasePart(filer.get());
        filer->wrInt32(31);
        // Version 5 makes the reader expect the flags, precisions, include flag and grouping lists
        // that follow.
        filer->wrInt32(5);
        // The count is a valid positive number, so only comparing it with the data left exposes
        // it. Allocating first would ask for 4 GiB for a list of 32-bit values.
        const int32_t huge = 1 << 30;
        writeIds(filer.get(), {});
        if (list == 0) { filer->wrInt32(huge); } else { writeIds(filer.get(), {}); }
        filer->wrInt32(list == 1 ? huge : 0);
        filer->wrSoftPointerId(OdDbObjectId());
        filer->wrInt32(list == 2 ? huge : 0);
        filer->wrInt32(list == 3 ? huge : 0);
        filer->wrBool(true);
        filer->wrInt32(list == 4 ? huge : 0);
        filer->wrInt32(list == 5 ? huge : 0);
        YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
        // This value must survive every pass. In the last passes the false count comes after the
        // precisions in the stream, so a reader may not assign fields until the whole level has
        // been read.
        body->SetColumnPrecs(OdArray<int32_t>({1}));
        EXPECT_EQ(readInto(body.get(), filer->data()), eDwgObjectImproperlyRead) << list;
        EXPECT_EQ(body->GetColumnPrecs(), OdArray<int32_t>({1})) << list;
    }
    {
        YlShBarRowTableBodyPtr rowBody = YlShBarRowTableBody::createObject();
        OdDbMemoryFilerPtr filer = StrictFiler();
        static_cast<YlShBarTableBody*>(rowBody.get())->YlShBarTableBody::dwgOutFields(filer.get());
        filer->wrInt32(31);
        filer->wrInt32(1);
        filer->wrBool(true);
        filer->wrBool(true);
        filer->wrBool(true);
        // The levels before are valid and the false count sits in the row level itself. The 5.0
        // after it must not reach the target, which keeps its 3.0.
        filer->wrInt32(1 << 30);
        filer->wrDouble(5.0);
        YlShBarRowTableBodyPtr target2 = YlShBarRowTableBody::createObject();
        target2->SetLeftOver(3.0);
        EXPECT_EQ(readInto(target2.get(), filer->data()), eDwgObjectImproperlyRead);
        EXPECT_EQ(target2->LeftOver(), 3.0);
    }
}

TEST_F(BodyTest, ExtendedDataOfTheSummariesAndTheLabelKind) {
    // Extended data can only be attached under a registered application name, so this comes before
    // any setToXData.
    db->newRegApp(OdString(u"YLSHTABLE_OTHERDATA"));
    YlShBarFreeLengthTableBodyPtr body = YlShBarFreeLengthTableBody::createObject();
    AddBarTableBody(db.get(), body.get());
    // An extended data string holds at most 255 characters, so 300 show the cut.
    const std::u16string longText(300, u'w');
    SummTxtData records[] = {SummTxtData(0, u"Length"), SummTxtData(7, nullptr), SummTxtData(1, longText.c_str())};
    // The null entry is skipped, so four entries give three records. The record with a null text
    // stays and reads back with an empty one.
    body->setSummDatas(OdArray<SummTxtData*>({&records[0], nullptr, &records[1], &records[2]}));
    body->setToXData();
    // Emptied first, so that the records found afterwards can only come from the extended data.
    body->setSummDatas({});
    int32_t unused = 0;
    ASSERT_TRUE(body->getFromXData(unused));
    ASSERT_EQ(body->summaries().size(), 3u);
    EXPECT_EQ(body->summaries()[0].type, 0);
    EXPECT_EQ(std::u16string(body->summaries()[0].text.get()), u"Length");
    EXPECT_EQ(body->summaries()[1].type, 7);
    EXPECT_EQ(std::u16string(body->summaries()[1].text.get()), u"");
    EXPECT_EQ(std::u16string(body->summaries()[2].text.get()), longText.substr(0, 255));
    // The array goes in with a record from new and comes out with three others. The test deletes
    // only those three, so releasing the earlier record falls to the call, and the returned ones
    // belong to the caller.
    OdArray<SummTxtData*> copies({new SummTxtData(9, u"freed")});
    body->getSummDatas(copies);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[2]->type, 1);
    for (SummTxtData* c : copies) delete c;

    // The count caps the records; items of other codes are passed over.
    sds_resbuf* chain = sds_buildlist(1001, u"YLSHTABLE_OTHERDATA", 1071, 1, 1000, u"first", 1070, 5, 1071, 0, 1000,
                                      u"second", 1071, 1, 0);
    // The conversion has to come before the chain is released. The leading 1 is the count: "first"
    // is taken, the 1070 item passed over, and 0 becomes the type. "second" lies beyond the count
    // and is dropped.
    OdResBufPtr data = ConvertResbufSDSToOd(chain, db.get());
    sds_relrb(chain);
    body->setXData(data.get());
    ASSERT_TRUE(body->getFromXData(unused));
    ASSERT_EQ(body->summaries().size(), 1u);
    EXPECT_EQ(body->summaries()[0].type, 0);
    EXPECT_EQ(std::u16string(body->summaries()[0].text.get()), u"first");

    // The row body's label kind: the grouping's default, then the stored kind.
    YlShBarRowTableBodyPtr rowBody = YlShBarRowTableBody::createObject();
    AddBarTableBody(db.get(), rowBody.get());
    // Nothing is stored on this body yet. The read still succeeds and replaces the kind set here
    // with the default, so a missing record does not mean that the current kind stays.
    rowBody->SetSteelMark(Mobrel::kSteelMarkName);
    ASSERT_TRUE(rowBody->getFromXData(unused));
    EXPECT_EQ(rowBody->GetSteelMark(), Mobrel::kSteelMarkNameAndDiameter);
    rowBody->SetSteelMark(Mobrel::kSteelMarkName);
    rowBody->setToXData();
    // A third kind, neither the stored one nor the default, shows that the next read really takes
    // the stored value.
    rowBody->SetSteelMark(Mobrel::kSteelMarkDiameter);
    ASSERT_TRUE(rowBody->getFromXData(unused));
    EXPECT_EQ(rowBody->GetSteelMark(), Mobrel::kSteelMarkName);
}

// Three tables file their bodies in the dictionary, then key 2 is removed. The copy is expected
// under 4: the gap is not filled again.
TEST_F(BodyTest, CopiedTableTakesItsBodyUnderTheFirstFreeKey) {
    const OdDbObjectId m = mark(u"1", 0.01, 1.0);
    const OdDbObjectId e = element(1.0);
    single(e, m);
    std::vector<YlShBarTableBodyPtr> bodies;
    std::vector<YlShTablePtr> tables;
    for (int i = 0; i < 3; ++i) {
        bodies.push_back(YlShBarTableBody::createObject());
        tables.push_back(build(bodies.back().get(), {u"Mark", u"n"}, {}, -1, {e}));
    }
    OdDbDictionaryPtr dict = OdDbDictionary::cast(
        OdDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject())->getAt(OdString(u"BARTABLEBODYDICT"),
                                                                                          OdDb::kForWrite));
    ASSERT_FALSE(dict.isNull());
    ASSERT_TRUE(dict->has(OdString(u"2")));
    dict->remove(OdString(u"2"));
    // Dropping the pointer closes the dictionary, which was open for writing. The clone has to
    // open it itself to file the new body and would otherwise meet an object already open.
    dict = nullptr;
    OdDbIdMapping map;
    OdDbObjectPtr clone = bodies[0]->deepClone(map, tables[0].get(), true);
    ASSERT_FALSE(clone.isNull());
    dict = OdDbDictionary::cast(OdDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject())
                                    ->getAt(OdString(u"BARTABLEBODYDICT"), OdDb::kForRead));
    EXPECT_TRUE(dict->has(OdString(u"4")));
    EXPECT_EQ(dict->getAt(OdString(u"4")), clone->objectId());
    // The copy carries its grouping along: its definitions are there without reading the elements
    // again.
    EXPECT_EQ(YlShBarTableBody::cast(clone)->definitionIds(), bodies[0]->definitionIds());
}

// With ORVA_UPDATE_GOLDEN set, the seeds of the bodies' fuzz target are written anew: each body kind
// filed with content, and the extended data of both kinds.
TEST_F(BodyTest, FuzzSeeds) {
    // An ordinary run skips here, so the stored seeds change only on request.
    if (!std::getenv("ORVA_UPDATE_GOLDEN")) GTEST_SKIP() << "seeds are written with ORVA_UPDATE_GOLDEN=1";
    const OdDbObjectId e = element(1.0);
    single(e, mark(u"1", 0.01, 1.0));
    single(e, mark(u"2", 0.012, 1.0, u"B500A"));
    YlShBarTableBodyPtr column = YlShBarTableBody::createObject();
    YlShBarRowTableBodyPtr rowBody = YlShBarRowTableBody::createObject();
    YlShBarFreeLengthTableBodyPtr free = YlShBarFreeLengthTableBody::createObject();
    free->setSignItem(u"Pos &I");
    YlShBarTableBody* bodies[] = {column.get(), rowBody.get(), free.get()};
    for (uint8_t kind = 0; kind < 3; ++kind) {
        YlShBarTableBody* body = bodies[kind];
        // The returned table is dropped at once; the call is made for what it leaves in the body,
        // so that the seed has content.
        build(body, {u"Mark", u"n", u"d", u"md", u"L", u"Lengths"}, {u"a", u"b", u"c", u"d"}, 1, {e});
        OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
        f->setFilerType(OdDb::kFileFiler);
        f->setDatabase(db.get());
        // Ids go out as database handles, not as in-memory ids, which would mean nothing to
        // another process reading the seed.
        f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
        body->dwgOutFields(f.get());
        // The first byte tells the kind: 0 for the column body, 1 for the row body, 2 for the
        // free-length body. The order of the array above must therefore stay as it is.
        std::string seed(1, static_cast<char>(kind));
        seed.append(reinterpret_cast<const char*>(f->data().data()), f->data().size());
        std::ofstream(std::string(BODY_FUZZ_SEEDS) + "/body" + std::to_string(kind), std::ios::binary) << seed;
    }
    const std::string xdata[] = {std::string("\x03\x01\x02\x00\x00\x00\x01\x00\x00\x00\x00Total\0\x01\x01\x00\x00\x00\x00kg\0", 28),
                                 std::string("\x04\x01\x02\x00\x00\x00\x02\x07", 8)};
    for (int i = 0; i < 2; ++i)
        std::ofstream(std::string(BODY_FUZZ_SEEDS) + "/xdata" + std::to_string(i), std::ios::binary) << xdata[i];
}
