// Bars of free lengths for the settings library's run in the host: FREEMARKS draws an element with a
// row of three bars of one mark whose middle segment takes three lengths, so that the free-length table
// has a mark to list.
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "RxModule.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"

namespace {

const char16_t kGroup[] = u"TABLE_SETTINGS_FREE_MARKS";

OdDbObjectId append(OdDbDatabase* db, OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
}

void freeMarks(OdEdCommandContext*) {
    OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
    if (!db) throw OdEdCancel();
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    const OdDbObjectId cutId = append(db, cut.get());
    YlRcFormworkPtr element(new YlRcFormwork(300, u"F"), kOdRxObjAttach);
    element->setCount(1.0);
    const OdDbObjectId elementId = append(db, element.get());
    element->appendFormworkCut(cut.get(), false);
    cut->setFormworkId(elementId);

    YlRcBarVertexArray vertices;
    vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
    vertices.append(new YlRcBarVertex(OdGePoint3d(2.0, 0, 0), OdGeVector3d(), 0.0, false));
    YlRcBarDefinitionPtr mark(
        new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(), OdGeVector3d(),
                              nullptr, nullptr, 0.0, 0.0, 0.010, u"B500B", 0.001, 0.001, 0.001, u"7", 0, -1, true, -1,
                              0, u"21;x", -1.0, -1.0),
        kOdRxObjAttach);
    if (mark->solveBar(false, false) != 0) throw OdEdCancel();
    mark->barFreeLengthItem = true;
    mark->subItemNaming = 1;
    for (double extra : {0.0, 0.5, 1.0}) {
        auto* lengths = new YlRcDistVector(mark->vertices);
        lengths->vectors[1] = OdGeVector3d(extra, 0, 0);
        mark->appendDistVec(lengths);
    }
    const OdDbObjectId markId = db->addOdDbObject(mark.get());

    YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
    row->barDefinitionId = markId;
    row->formworkCutId = cutId;
    row->angleInsert = -1.0;
    row->createPoly(OdArray<OdGePoint3d>({OdGePoint3d(0, 0, 0), OdGePoint3d(350, 0, 0)}), OdArray<double>({0.0, 0.0}),
                    OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    row->appendDist(2.0, 100.0);
    row->prvOds = row->prvOdsBase = 100.0;
    row->setIndDefArray(OdArray<int>({0, 1, 2}));
    const OdDbObjectId rowId = append(db, row.get());
    cut->appendBarReference(rowId);
    mark->appendFormworkCut(cutId);
}

class TableFreeMarks : public OdRxModule {
public:
    void initApp() override { odedRegCmds()->addCommand(kGroup, u"FREEMARKS", u"FREEMARKS", OdEdCommand::kModal, freeMarks); }
    void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(TableFreeMarks)
