// Updating a column table and a row table of 10,000 marks over 40 elements whose cuts hold 25,000, 50,000
// and 100,000 references (70 % of them rows of 2 to 20 bars; 3 grades x 10 diameters), against a plain
// recomputation in one loop over the same references: pieces per mark in a hash map, then lengths,
// weights and sums by grade and diameter. The figures are the ratios of BM_UpdateColumnTable and
// BM_UpdateRowTable to BM_PlainRecount at each size, and the time per reference (per_ref), which stays
// flat across the sizes: every step is linear in the references and marks. BM_UpdateAfterMove is what the
// end of a command that moved one reference of the 100,000-reference drawing costs: both tables rebuilt
// (the ratio to BM_PlainRecount/100000). The ModelSpace twins place the 100,000 references in model space,
// as a drawing holds them, where the tables also look up the bars that name a cut without being listed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OdaKit.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "TableData.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcOwner.h"
#include "YlShBarRowTableBody.h"
#include "YlShBarTableBody.h"
#include "TableReactors.h"
#include "YlShTable.h"
#include "bench_bar_classes.h"

namespace {

// Measures how long bar tables take to rebuild, with a hand-written recount of the same references
// as the yardstick. scene() builds a drawing for each pair of reference count and placement and
// keeps it for the whole run, so benchmarks with the same pair work on the same data. update()
// calls the table bodies directly, BM_UpdateAfterMove reaches them through the drawing's command
// state, and plainRecount() reads elements, references and definitions itself. Several databases
// exist side by side, so each benchmark makes its scene's database the working one before it
// starts its loop.
constexpr int kMarks = 10000;
constexpr int kElements = 40;
const char16_t* const kGrades[3] = {u"B500A", u"B500B", u"B420"};
constexpr double kDiameters[10] = {0.006, 0.008, 0.010, 0.012, 0.014, 0.016, 0.020, 0.025, 0.028, 0.032};

struct Scene {
    OdDbDatabasePtr db;
    std::vector<OdDbObjectId> elements;
    std::vector<OdDbObjectId> references;
    OdDbObjectId columnBody, rowBody;
};

// Widens character by character, which is enough because std::to_string gives plain ASCII digits
// here: 42 becomes u"42".
std::u16string digits(int n) {
    const std::string narrow = std::to_string(n);
    return std::u16string(narrow.begin(), narrow.end());
}

// The flag makes later scenes skip the registration, and the bar classes are started before the
// table classes.
void initialise() {
    static bool done = false;
    if (done) return;
    done = true;
    orvabench::startFormworkBars();
    YlShTable::rxInit();
    YlShBarTableBody::rxInit();
    YlShBarRowTableBody::rxInit();
}

// Adds a table and its body and fills it once. Both must be in the database before they are
// linked, because each side stores the other's id. The elements are read into the body before
// makeTable lays out the table from the same list.
OdDbObjectId addTable(OdDbDatabase* db, YlShBarTableBody* body, const std::vector<std::u16string>& heads,
                      const std::vector<std::u16string>& feet, int32_t kind, const OdArray<OdDbObjectId>& elements) {
    YlShTablePtr table = YlShTable::createObject();
    // Walks over pointers to member functions, so the six text settings get equal values from one
    // call. They can share the list only as long as their signatures are the same.
    for (auto set : {&YlShTable::setInscrTxtParams, &YlShTable::setHeadTxtParams, &YlShTable::setFootTxtParams,
                     &YlShTable::setColumnTxtParams, &YlShTable::setTableTxtParams,
                     &YlShTable::setDocumenationTxtParams})
        (table.get()->*set)(2.5, 1.0, OdDbObjectId(), 256);
    table->setSize(210, 297, 0);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId tableId = space->appendOdDbEntity(table.get());
    const OdDbObjectId bodyId = AddBarTableBody(db, body);
    body->setTableId(tableId);
    table->setTableBody(bodyId);
    TableFootData foot;
    for (const auto& h : heads) {
        foot.appendHeadText(h.c_str());
        // One width is added per heading, which keeps the widths and the head texts the same
        // length.
        foot.columnWidths.append(0.0);
    }
    for (const auto& f : feet) foot.appendFootText(f.c_str());
    foot.kind = kind;
    // The parameter is const, so readElements gets a copy, and that same copy goes on to
    // makeTable.
    OdArray<OdDbObjectId> list = elements;
    body->readElements(list);
    body->makeTable(table.get(), &foot, list);
    return bodyId;
}

// Returns the cached drawing for this pair or builds it on the first request. Building is slow,
// but callers ask for the scene ahead of their timed loops. The order inside matters: marks, then
// elements with their cuts, then references, then the cuts' lists, and the tables last, since they
// are filled from all of these.
Scene& scene(int references, bool inModelSpace = false) {
    static std::map<std::pair<int, bool>, std::unique_ptr<Scene>> scenes;
    auto& made = scenes[{references, inModelSpace}];
    if (made) return *made;
    initialise();
    made.reset(new Scene);
    Scene& s = *made;
    s.db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(s.db.get());
    OdDbDatabase* db = s.db.get();
    // The fixed seed and the plain remainders give the same drawing on every run. As the draws for
    // a reference do not depend on the total, the 25,000 references of the small scene match the
    // first 25,000 of the larger ones, and a model space scene matches its twin.
    std::mt19937 random(7);
    std::vector<OdDbObjectId> marks;
    for (int m = 0; m < kMarks; ++m) {
        YlRcBarVertexArray v;
        v.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
        // Lengths go from 0.5 to 5.3 in 97 steps of 0.05; mark index 100 has the remainder 3 and
        // so the length 0.65.
        v.append(new YlRcBarVertex(OdGePoint3d(0.5 + (m % 97) * 0.05, 0, 0), OdGeVector3d(), 0.0, false));
        // The diameter changes with every mark and the grade with every tenth, so 30 marks in a
        // row cover all 30 pairs. Index 47 gets diameter 0.025 and grade B500B.
        YlRcBarDefinitionPtr d(
            new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(), nullptr,
                                  nullptr, 0.0, 0.0, kDiameters[m % 10], kGrades[(m / 10) % 3], 0.001, 0.001, 0.001,
                                  digits(m + 1).c_str(), 0, -1, true, -1, 0, u"21", -1.0, -1.0),
            kOdRxObjAttach);
        d->solveBar(false, false);
        marks.push_back(db->addOdDbObject(d.get()));
    }
    std::vector<OdDbObjectId> cuts;
    for (int e = 0; e < kElements; ++e) {
        YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
        const OdDbObjectId cutId = db->addOdDbObject(cut.get());
        YlRcFormworkPtr f = YlRcFormwork::createObject();
        // Elements count 1, 2 or 3 times in turn, so the piece totals depend on the element and
        // not just on the bars.
        f->setCount(1.0 + e % 3);
        // In model space, where the update after a command looks for the elements.
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        s.elements.push_back(space->appendOdDbEntity(f.get()));
        space = nullptr;
        // Links both ways: the element lists the cut, and the cut names the element.
        f->appendFormworkCut(cut.get(), false);
        cut->setFormworkId(s.elements.back());
        cuts.push_back(cutId);
    }
    // Ids are gathered per cut first, so each cut is opened and extended once below and not once
    // per reference.
    std::vector<OdArray<OdDbObjectId>> perCut(kElements);
    s.references.reserve(references);
    OdDbBlockTableRecordPtr space;
    if (inModelSpace) space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // Captures space by reference and uses it only for model space scenes; in the others it stays
    // null and the reference goes straight into the database.
    const auto add = [&](OdDbEntity* reference) {
        return inModelSpace ? space->appendOdDbEntity(reference) : db->addOdDbObject(reference);
    };
    for (int r = 0; r < references; ++r) {
        // The first 10,000 references take the marks in order, so every mark occurs at least once;
        // the rest draw one at random. This relies on the scene having at least kMarks references.
        const OdDbObjectId markId = marks[r < kMarks ? r : random() % kMarks];
        const int c = static_cast<int>(random() % kElements);
        OdDbObjectId id;
        if (random() % 10 < 7) {
            // The remainder is 0 to 18, which gives 2 to 20 bars.
            const int bars = 2 + static_cast<int>(random() % 19);
            YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
            row->barDefinitionId = markId;
            row->formworkCutId = cuts[c];
            row->angleInsert = -1.0;
            // The path is 50 longer than the last bar needs. With 5 bars it measures 550: the
            // first bar stands at 100, four spaces of 100 put the last at 500.
            row->createPoly(OdArray<OdGePoint3d>({OdGePoint3d(0, 0, 0), OdGePoint3d(100.0 * bars + 50, 0, 0)}),
                            OdArray<double>({0.0, 0.0}), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
            // Takes the number of spaces, one fewer than the bars.
            row->appendDist(bars - 1.0, 100.0);
            row->prvOds = row->prvOdsBase = 100.0;
            id = add(row.get());
        } else {
            YlRcBarReferencePtr bar = YlRcBarReference::createObject();
            bar->barDefinitionId = markId;
            bar->formworkCutId = cuts[c];
            id = add(bar.get());
        }
        perCut[c].append(id);
        s.references.push_back(id);
    }
    // Lets go of model space before addTable opens it for writing again.
    space = nullptr;
    for (int c = 0; c < kElements; ++c) {
        YlRcFormworkCutPtr cut = cuts[c].safeOpenObject(OdDb::kForWrite);
        cut->appendBarReference(perCut[c]);
    }
    OdArray<OdDbObjectId> elements;
    for (const OdDbObjectId& e : s.elements) elements.append(e);
    YlShBarTableBodyPtr column = YlShBarTableBody::createObject();
    s.columnBody = addTable(db, column.get(),
                            {u"Mark", u"n", u"d", u"md", u"steel", u"sketch", u"L", u"w", u"nL", u"G", u"wL",
                             u"name", u"use", u"D", u"Da"},
                            {u"Total"}, 9, elements);
    YlShBarRowTableBodyPtr rows = YlShBarRowTableBody::createObject();
    s.rowBody = addTable(db, rows.get(), {u"Mark", u"n", u"d", u"md", u"L", u"Lengths"},
                         {u"L", u"w", u"G", u"Left", u"Total"}, -1, elements);
    return s;
}

// Times one full rebuild of the chosen body per pass. The body is opened for writing inside the
// loop and closed at the end of each pass, so opening and closing are part of the figure.
void update(benchmark::State& state, bool rowTable, bool inModelSpace = false) {
    const int references = static_cast<int>(state.range(0));
    Scene& s = scene(references, inModelSpace);
    // Needed even for a cached scene: building another scene in between leaves that one's database
    // as the working one.
    oddbHostAppServices()->setWorkingDatabase(s.db.get());
    OdArray<OdDbObjectId> elements;
    for (const OdDbObjectId& e : s.elements) elements.append(e);
    for (auto _ : state) {
        PvReoDbObjectPointer<YlShBarTableBody> body(rowTable ? s.rowBody : s.columnBody, OdDb::kForWrite);
        body.object()->UpdateTable({}, nullptr, elements);
    }
    // The flags multiply the count by the iterations, divide by the time and invert the result,
    // which leaves seconds per reference: a pass of 100 ms over 100,000 references shows as 1
    // microsecond.
    state.counters["per_ref"] =
        benchmark::Counter(references, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpdateColumnTable(benchmark::State& state) { update(state, false); }
void BM_UpdateRowTable(benchmark::State& state) { update(state, true); }
void BM_UpdateColumnTableModelSpace(benchmark::State& state) { update(state, false, true); }

// The end of a command that moved one reference: the drawing's state passes the noted id to both bodies,
// which collect and rebuild their tables.
void BM_UpdateAfterMove(benchmark::State& state) {
    const int references = static_cast<int>(state.range(0));
    Scene& s = scene(references);
    oddbHostAppServices()->setWorkingDatabase(s.db.get());
    TableDocState drawing;
    drawing.database = s.db.get();
    size_t next = 0;
    for (auto _ : state) {
        // Each pass moves the next reference and starts over after the last, so no single bar is
        // moved every time.
        const OdDbObjectId moved = s.references[next++ % s.references.size()];
        {
            // The inner block closes the reference before the command ends and the tables read the
            // drawing. The small shifts stay in the cached scene.
            PvReoDbObjectPointer<YlRcBarReference> reference(moved, OdDb::kForWrite);
            reference.object()->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0.01, 0, 0)));
        }
        drawing.note(TableChange{moved, 0, false});
        drawing.beginCommand();
        drawing.endCommand(false);
    }
    state.counters["per_ref"] =
        benchmark::Counter(references, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same pieces, lengths, weights and sums by grade and diameter in one loop.
void plainRecount(benchmark::State& state, bool inModelSpace) {
    const int references = static_cast<int>(state.range(0));
    Scene& s = scene(references, inModelSpace);
    oddbHostAppServices()->setWorkingDatabase(s.db.get());
    for (auto _ : state) {
        // Keyed by the database stub, which is the same for every id of one definition.
        std::unordered_map<OdDbStub*, double> pieces;
        // Keeps the definitions in the order they were first met, so the second loop does not
        // follow the hash map's order.
        std::vector<OdDbObjectId> order;
        for (const OdDbObjectId& elementId : s.elements) {
            PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
            const double count = element.object()->count();
            OdArray<OdDbObjectId> ids;
            element.object()->getBarReferences(ids);
            for (const OdDbObjectId& id : ids) {
                PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
                const OdDbObjectId definition = reference.object()->getBarDefinitionId();
                // emplace leaves an existing entry alone, so only the first reference of a mark
                // starts it at zero and adds it to the order.
                auto inserted = pieces.emplace(definition.stub(), 0.0);
                if (inserted.second) order.push_back(definition);
                // A row of 5 bars in an element that counts 3 times adds 15 pieces.
                inserted.first->second += count * reference.object()->getNrBar(false);
            }
        }
        std::map<std::pair<std::u16string, double>, double> sums;
        double total = 0.0;
        for (const OdDbObjectId& id : order) {
            PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
            const double d = definition.object()->getBarDiameter();
            const double length = definition.object()->getLength(true, true, false, 0);
            // The circle's area times 7850, rounded to three decimals by way of thousandths: a
            // diameter of 0.012 gives 0.8878 and so 0.888.
            const double w = 0.001 * std::floor(1000.0 * 0.7853981633974483 * d * d * 7850.0 + 0.5);
            // Rounds up to whole pieces; the small allowance keeps floating-point noise from
            // adding one, so 15.0000001 stays 15 while 15.5 becomes 16.
            const double n = std::ceil(pieces[id.stub()] - 1e-6);
            // A double works as part of the key because equal diameters come from the same
            // constant and compare exactly equal.
            sums[{definition.object()->getBarMaterial(), d}] += n * length;
            total += w * length * n;
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(sums.size());
    }
    state.counters["per_ref"] =
        benchmark::Counter(references, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PlainRecount(benchmark::State& state) { plainRecount(state, false); }
void BM_PlainRecountModelSpace(benchmark::State& state) { plainRecount(state, true); }

}  // namespace

// Benchmarks run in the order they are registered, so in a full run the recount builds the three
// scenes and the updates below reuse them.
BENCHMARK(BM_PlainRecount)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateColumnTable)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateRowTable)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAfterMove)->Arg(100000)->Unit(benchmark::kMillisecond);
// Uses a scene of its own, as placement is part of the cache key; BM_UpdateColumnTableModelSpace
// then shares it.
BENCHMARK(BM_PlainRecountModelSpace)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateColumnTableModelSpace)->Arg(100000)->Unit(benchmark::kMillisecond);
