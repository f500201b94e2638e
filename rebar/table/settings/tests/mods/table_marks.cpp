// Bars for the settings library's runs in the host. FREEMARKS draws an element with a row of three bars
// of one mark whose middle segment takes three lengths, so that the free-length table has a mark to list.
// TWOMARKS files marks 1 and 2 in the bar dictionary and draws an element with a row of four bars of
// mark 1 and a row of three of mark 2; DROPROW erases that row of mark 2; TABLEROWS writes every table's
// handle ("table #<handle>") and body rows to the command line as they are stored, one "table row:" line
// each.

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "RxModule.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShTable.h"
#include "sds.h"
#include "win/text.h"

namespace {

const char16_t kGroup[] = u"TABLE_SETTINGS_MARKS";

OdDbObjectId append(OdDbDatabase* db, OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
}

struct Element {
    OdDbObjectId id, cut;
};

Element element(OdDbDatabase* db, const char16_t* name) {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    const OdDbObjectId cutId = append(db, cut.get());
    YlRcFormworkPtr formwork(new YlRcFormwork(300, name), kOdRxObjAttach);
    formwork->setCount(1.0);
    const OdDbObjectId id = append(db, formwork.get());
    formwork->appendFormworkCut(cut.get(), false);
    cut->setFormworkId(id);
    return {id, cutId};
}

// A straight bar of 2 units and diameter 0.010.
YlRcBarDefinitionPtr straight(const char16_t* number) {
    YlRcBarVertexArray vertices;
    vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
    vertices.append(new YlRcBarVertex(OdGePoint3d(2.0, 0, 0), OdGeVector3d(), 0.0, false));
    YlRcBarDefinitionPtr mark(
        new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(), OdGeVector3d(),
                              nullptr, nullptr, 0.0, 0.0, 0.010, u"B500B", 0.001, 0.001, 0.001, number, 0, -1, true,
                              -1, 0, u"21;x", -1.0, -1.0),
        kOdRxObjAttach);
    if (mark->solveBar(false, false) != 0) throw OdEdCancel();
    return mark;
}

// A row of `bars` bars of the mark in the element's cut, at height y.
OdDbObjectId row(OdDbDatabase* db, const Element& e, const OdDbObjectId& markId, int bars, double y,
                 const OdArray<int>& variants = OdArray<int>()) {
    YlRcBarRowReferencePtr r = YlRcBarRowReference::createObject();
    r->barDefinitionId = markId;
    r->formworkCutId = e.cut;
    r->angleInsert = -1.0;
    r->createPoly(OdArray<OdGePoint3d>({OdGePoint3d(0, y, 0), OdGePoint3d(100.0 * bars + 50, y, 0)}),
                  OdArray<double>({0.0, 0.0}), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    r->appendDist(bars - 1.0, 100.0);
    r->prvOds = r->prvOdsBase = 100.0;
    if (!variants.isEmpty()) r->setIndDefArray(variants);
    const OdDbObjectId id = append(db, r.get());
    YlRcFormworkCutPtr cut = e.cut.safeOpenObject(OdDb::kForWrite);
    cut->appendBarReference(id);
    YlRcBarDefinitionPtr mark = markId.safeOpenObject(OdDb::kForWrite);
    mark->appendFormworkCut(e.cut);
    return id;
}

OdDbDatabase* working() {
    OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
    if (!db) throw OdEdCancel();
    return db;
}

void freeMarks(OdEdCommandContext*) {
    OdDbDatabase* db = working();
    const Element e = element(db, u"F");
    YlRcBarDefinitionPtr mark = straight(u"7");
    mark->barFreeLengthItem = true;
    mark->subItemNaming = 1;
    for (double extra : {0.0, 0.5, 1.0}) {
        auto* lengths = new YlRcDistVector(mark->vertices);
        lengths->vectors[1] = OdGeVector3d(extra, 0, 0);
        mark->appendDistVec(lengths);
    }
    row(db, e, db->addOdDbObject(mark.get()), 3, 0.0, OdArray<int>({0, 1, 2}));
}

void twoMarks(OdEdCommandContext*) {
    OdDbDatabase* db = working();
    const Element e = element(db, u"E");
    OdDbObjectId one, two;
    if (YlRcBarItems(db).mergeDef(straight(u"1").get(), one) != 0) throw OdEdCancel();
    if (YlRcBarItems(db).mergeDef(straight(u"2").get(), two) != 0) throw OdEdCancel();
    row(db, e, one, 4, 0.0);
    row(db, e, two, 3, 200.0);
}

// The row of mark 2 is the last row of bars in model space, also in a drawing opened again in a new run.
void dropRow(OdEdCommandContext*) {
    OdDbDatabase* db = working();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    OdDbObjectId last;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        if (!YlRcBarRowReference::cast(it->objectId().openObject()).isNull()) last = it->objectId();
    if (last.isNull()) throw OdEdCancel();
    OdDbEntityPtr r = last.safeOpenObject(OdDb::kForWrite);
    r->erase();
}

void tableRows(OdEdCommandContext*) {
    OdDbDatabase* db = working();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        YlShTablePtr table = YlShTable::cast(it->objectId().openObject());
        if (table.isNull()) continue;
        const YlShTable* stored = table.get();
        sds_printf(u"table #%ls\n", it->objectId().getHandle().ascii().c_str());
        for (const TableRow* r = stored->getTable().firstRow(); r; r = r->next()) {
            std::u16string line = u"table row:";
            for (const TableCell* cell = r->firstCell(); cell; cell = cell->next())
                line += u" " + std::u16string(cell->text() ? cell->text() : u"-");
            sds_printf(u"%ls\n", line.c_str());
        }
    }
}

class TableMarks : public OdRxModule {
public:
    void initApp() override {
        odedRegCmds()->addCommand(kGroup, u"FREEMARKS", u"FREEMARKS", OdEdCommand::kModal, freeMarks);
        odedRegCmds()->addCommand(kGroup, u"TWOMARKS", u"TWOMARKS", OdEdCommand::kModal, twoMarks);
        odedRegCmds()->addCommand(kGroup, u"DROPROW", u"DROPROW", OdEdCommand::kModal, dropRow);
        odedRegCmds()->addCommand(kGroup, u"TABLEROWS", u"TABLEROWS", OdEdCommand::kModal, tableRows);
    }
    void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(TableMarks)
