/*
 * Starts the host once for the test program and gives each test a fresh database, which is the
 * working one while the test runs. In it the fixture builds bar definitions, elements with a cut,
 * and bars that tie a definition to a cut, all passed around as object ids. An element must exist
 * before its bars: element() records the element with its cut in cuts, where single() and row()
 * look the cut up. build() then has a body lay out a table from the elements, and the text readers
 * turn its rows into nested vectors to compare.
 */
#include "body_env.h"

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "OvHost.h"
#include "TableCell.h"
#include "TableRow.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "win/module.h"

namespace {

// The plug-ins as the loader starts them: the elements first, then the bars, then the tables.
class BodyHostEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ovhost::Options o;
        o.nologo = true;
        for (const char* m : {"/PvReoFormwork.orx", "/PvReoBar.orx", "/PvReoBarTable.orx"})
            o.modules.push_back(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + m));
        // A fatal failure in an environment's set-up keeps GoogleTest from running the tests, so a
        // plug-in that does not load shows up here once instead of in each test.
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    }
    void TearDown() override { ovhost::stop(); }
};

// The variable exists only so that the registration runs during static initialisation, before the
// tests start. GoogleTest takes ownership of the environment, so it must not be deleted here.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new BodyHostEnvironment);

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
}

// Straight along x; more vertices than 2 turn it a right angle at each inner one, legs of the length.
YlRcBarDefinitionPtr straight(const char16_t* number, double diameter, double length, const char16_t* material,
                              int vertices = 2) {
    YlRcBarVertexArray a;
    // The integer division comes before the multiplication and makes a staircase: with length 1
    // the vertices are (0,0), (1,0), (1,1), (2,1). Multiplying by the length first would give half
    // steps and slanting legs.
    for (int i = 0; i < vertices; ++i)
        a.append(new YlRcBarVertex(OdGePoint3d((i + 1) / 2 * length, i / 2 * length, 0), OdGeVector3d(), 0.0, false));
    // kOdRxObjAttach makes the smart pointer take over the reference that new created; without it
    // the count would stay one too high and the definition would leak.
    YlRcBarDefinitionPtr d(
        new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(), OdGeVector3d(),
                              nullptr, nullptr, 0.0, 0.0, diameter, material, 0.001, 0.001, 0.001, number, 0, -1,
                              true, -1, 0, u"21;x", -1.0, -1.0),
        kOdRxObjAttach);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one. After a failure the definition is still handed back.
    EXPECT_EQ(d->solveBar(false, false), 0);
    return d;
}

// Straight, one variant per extra length of its second vertex.
YlRcBarDefinitionPtr freeLength(const char16_t* number, double diameter, double length,
                                const std::vector<double>& extra, const char16_t* material) {
    YlRcBarDefinitionPtr d = straight(number, diameter, length, material);
    d->barFreeLengthItem = true;
    d->subItemNaming = 1;
    for (double e : extra) {
        auto* record = new YlRcDistVector(d->vertices);
        // Index 1 is the second vertex, so the extra lengthens the bar along x: length 2.0 with
        // extras 0.0 and 0.5 gives variants of 2.0 and 2.5. A variant's position in extra is the
        // index that row() takes in its variants.
        record->vectors[1] = OdGeVector3d(e, 0, 0);
        d->appendDistVec(record);
    }
    return d;
}

}  // namespace

void BodyTest::SetUp() {
    previous = oddbHostAppServices()->workingDatabase();
    db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(db.get());
}

// The host services must let go of this database before the fixture's db member releases it, which
// happens after TearDown.
void BodyTest::TearDown() { oddbHostAppServices()->setWorkingDatabase(previous); }

OdDbObjectId BodyTest::mark(const char16_t* number, double diameter, double length, const char16_t* material) {
    YlRcBarDefinitionPtr d = straight(number, diameter, length, material);
    return db->addOdDbObject(d.get());
}

OdDbObjectId BodyTest::bentMark(const char16_t* number, double diameter, int vertices) {
    YlRcBarDefinitionPtr d = straight(number, diameter, 1.0, u"B500B", vertices);
    return db->addOdDbObject(d.get());
}

OdDbObjectId BodyTest::freeMark(const char16_t* number, double diameter, double length,
                                const std::vector<double>& extra, const char16_t* material) {
    YlRcBarDefinitionPtr d = freeLength(number, diameter, length, extra, material);
    return db->addOdDbObject(d.get());
}

OdDbObjectId BodyTest::filedFreeMark(const char16_t* number, double diameter, double length,
                                     const std::vector<double>& extra) {
    YlRcBarDefinitionPtr d = freeLength(number, diameter, length, extra, u"B500B");
    OdDbObjectId id;
    // mergeDef hands the id back through its second argument, unlike mark(), which gets it from
    // adding the object to the database directly.
    EXPECT_EQ(YlRcBarItems(db.get()).mergeDef(d.get(), id), 0);
    return id;
}

OdDbObjectId BodyTest::baseMark() {
    YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
    base->barDiameter = 0.012;
    base->setBaseKoef(1.0);
    return db->addOdDbObject(base.get());
}

// The base has to be in the database first, since the yard refers to it by id. The diameter of
// 0.012 repeats the one baseMark() sets.
OdDbObjectId BodyTest::yardOf(const OdDbObjectId& base, const char16_t* number) {
    YlRcBarVertexArray a;
    a.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
    a.append(new YlRcBarVertex(OdGePoint3d(10, 0, 0), OdGeVector3d(), 0.0, false));
    YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                            OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012,
                                                            u"B500B", 0.0, 0.0, 0.0, number, 0, -1, true, -1, 0, u"Y",
                                                            -1, -1),
                                  kOdRxObjAttach);
    yard->solveBar(true, false);
    yard->setBaseId(base);
    return db->addOdDbObject(yard.get());
}

OdDbObjectId BodyTest::element(double count, const char16_t* name) {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    // Cut and element are both appended before they are linked, because an object has no id until
    // it is in the database and the cut stores the element's id.
    const OdDbObjectId cutId = appendToModelSpace(db.get(), cut.get());
    YlRcFormworkPtr f(new YlRcFormwork(300, name), kOdRxObjAttach);
    f->setCount(count);
    const OdDbObjectId id = appendToModelSpace(db.get(), f.get());
    f->appendFormworkCut(cut.get(), false);
    cut->setFormworkId(id);
    cuts.emplace_back(id, cutId);
    return id;
}

OdDbObjectId BodyTest::cutOf(const OdDbObjectId& element) const {
    for (const auto& c : cuts)
        if (c.first == element) return c.second;
    // An unknown or null element gives a null id. row() can store that for an unlisted row, but
    // opening it with safeOpenObject throws, so single() and listed rows need an element made by
    // element().
    return OdDbObjectId();
}

// The link is made from three sides: the bar names its mark and cut, the cut lists the bar, and
// the mark notes the cut. Each call adds one bar, so two calls on an element counted 2.0 make 4
// pieces.
OdDbObjectId BodyTest::single(const OdDbObjectId& element, const OdDbObjectId& mark, const OdDbObjectId& layer) {
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = mark;
    bar->formworkCutId = cutOf(element);
    if (!layer.isNull()) bar->setLayer(layer);
    const OdDbObjectId id = appendToModelSpace(db.get(), bar.get());
    YlRcFormworkCutPtr cut = cutOf(element).safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(cut->appendBarReference(id), 0);
    noteCut(mark, cut->objectId());
    return id;
}

OdDbObjectId BodyTest::row(const OdDbObjectId& element, const OdDbObjectId& mark, int bars,
                           const std::vector<int>& variants, const OdDbObjectId& layer, bool listed) {
    YlRcBarRowReferencePtr r = YlRcBarRowReference::createObject();
    r->barDefinitionId = mark;
    r->formworkCutId = cutOf(element);
    r->angleInsert = -1.0;
    r->createPoly(OdArray<OdGePoint3d>({OdGePoint3d(0, 0, 0), OdGePoint3d(100.0 * bars + 50, 0, 0)}),
                  OdArray<double>({0.0, 0.0}), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    // The entry counts spaces, one fewer than the bars: 5 bars need 4 spaces of 100. They take 400
    // of the 550 long line, so the last bar stays inside it.
    r->appendDist(bars - 1.0, 100.0);
    r->prvOds = r->prvOdsBase = 100.0;
    if (!variants.empty()) {
        // One zero-based variant index per bar. With length 2.0 and extras 0.0, 0.4 and 0.8, the
        // indices 0, 0, 1, 2 give bars of 2.0, 2.0, 2.4 and 2.8, together 9.2.
        OdArray<int> indices;
        for (int v : variants) indices.append(v);
        r->setIndDefArray(indices);
    }
    if (!layer.isNull()) r->setLayer(layer);
    const OdDbObjectId id = appendToModelSpace(db.get(), r.get());
    // Checked before the early return, so that an unlisted row is also known to count the bars
    // asked for.
    EXPECT_EQ(r->getNrBar(false), bars);
    // An unlisted row is in model space and keeps its cut id, but neither the cut nor the mark is
    // told of it. Leaving here also avoids opening the null cut of a null element.
    if (!listed) return id;
    YlRcFormworkCutPtr cut = cutOf(element).safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(cut->appendBarReference(id), 0);
    noteCut(mark, cut->objectId());
    return id;
}

void BodyTest::noteCut(const OdDbObjectId& mark, const OdDbObjectId& cut) {
    // openObject and cast both give null instead of throwing, so a mark that cannot be opened or
    // is of another class is passed over.
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(mark.openObject(OdDb::kForWrite));
    if (!d.isNull()) d->appendFormworkCut(cut);
}

OdDbObjectId BodyTest::filedMark(const char16_t* number, double diameter, double length) {
    YlRcBarDefinitionPtr d = straight(number, diameter, length, u"B500B");
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(db.get()).mergeDef(d.get(), id), 0);
    return id;
}

OdDbObjectId BodyTest::layer(const char16_t* name) {
    OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    record->setName(OdString(name));
    return table->add(record.get());
}

// The caller keeps its own pointer to the body and can ask it for definition ids and piece counts
// afterwards. Table and body are joined by id in both directions, so both enter the database
// before the layout.
YlShTablePtr BodyTest::build(YlShBarTableBody* body, const std::vector<std::u16string>& heads,
                             const std::vector<std::u16string>& feet, int32_t kind,
                             const std::vector<OdDbObjectId>& elements) {
    YlShTablePtr table = YlShTable::createObject();
    // The six setters share one signature, which lets a single loop call them through member
    // pointers.
    for (auto set : {&YlShTable::setInscrTxtParams, &YlShTable::setHeadTxtParams, &YlShTable::setFootTxtParams,
                     &YlShTable::setColumnTxtParams, &YlShTable::setTableTxtParams,
                     &YlShTable::setDocumenationTxtParams})
        (table.get()->*set)(1.0, 1.0, OdDbObjectId(), 256);
    table->setSize(400.0, 200.0, 0);
    const OdDbObjectId tableId = appendToModelSpace(db.get(), table.get());
    const OdDbObjectId bodyId = AddBarTableBody(db.get(), body);
    body->setTableId(tableId);
    table->setTableBody(bodyId);
    TableFootData foot;
    for (const auto& h : heads) foot.appendHeadText(h.c_str());
    // One width per heading; 0.0 fixes nothing and leaves the column automatic.
    for (size_t i = 0; i < heads.size(); ++i) foot.columnWidths.append(0.0);
    for (const auto& f : feet) foot.appendFootText(f.c_str());
    foot.kind = kind;
    OdArray<OdDbObjectId> list;
    // Order and repeats are kept, so an element passed twice is counted twice.
    for (const OdDbObjectId& id : elements) list.append(id);
    body->readElements(list);
    body->makeTable(table.get(), &foot, list);
    return table;
}

std::vector<std::u16string> Texts(const TableRow* row) {
    std::vector<std::u16string> texts;
    // A null row gives an empty vector. A cell with null text reads as an empty string, so a test
    // that must tell the two apart has to look at the cell itself.
    for (const TableCell* cell = row ? row->firstCell() : nullptr; cell; cell = cell->next())
        texts.emplace_back(cell->text() ? cell->text() : u"");
    return texts;
}

std::vector<YlShTablePtr> ModelSpaceTables(OdDbDatabase* db) {
    std::vector<YlShTablePtr> found;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        // The cast is null for entities of other classes, which leaves only tables in the result.
        // The returned pointers keep those tables open as long as the vector lives.
        YlShTablePtr t = YlShTable::cast(it->objectId().openObject());
        if (!t.isNull()) found.push_back(t);
    }
    return found;
}

// Indexed by row, then by cell. The headings are not among the rows: two marks in a column table
// give two rows, the first at index 0.
std::vector<std::vector<std::u16string>> BodyTexts(const YlShTable* table) {
    std::vector<std::vector<std::u16string>> rows;
    for (const TableRow* r = table->getTable().firstRow(); r; r = r->next()) rows.push_back(Texts(r));
    return rows;
}

std::vector<std::vector<std::u16string>> FootTexts(const YlShTable* table) {
    std::vector<std::vector<std::u16string>> rows;
    for (const TableRow* r = table->getFoot().firstRow(); r; r = r->next()) rows.push_back(Texts(r));
    return rows;
}
