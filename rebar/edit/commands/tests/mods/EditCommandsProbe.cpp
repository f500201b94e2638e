// A test plug-in for the host program over PvReoEdit.orx and the loader's commands: CMDSCENE makes mark 1
// (an L bar) with two references in a formwork cut, a line, a row of mark 1 with a cut that shows its bars
// edge-on and hides one of them, a scheme of mark 1, a description, a cut view and a 2D cut, and prints
// their handles; CMDFIRST makes the selected entities the pick-first selection; CMDROW prints which bars a
// picked row cut shows; CMDSCHEMEDLG edits a picked scheme with the library's scheme editor, driven by the
// script; CMDEXPLODE explodes the drawing without asking and prints what was done.
#include <string>

#include "BarEditParams.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "EdCommandStack.h"
#include "EditCommands.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxModule.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummary.h"
#include "YlRcFormwork.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlShBarDescription.h"
#include "sds.h"
#include "win/text.h"
#include "win/timer.h"

namespace {

const char16_t kGroup[] = u"EDIT_COMMANDS_PROBE";
constexpr double kPi = 3.14159265358979323846;

OdDbDatabase* database() { return curDoc() ? curDoc()->database() : nullptr; }
std::u16string handleOf(const OdDbObjectId& id) { return id.getHandle().ascii().c_str(); }

OdDbObjectId picked(const char16_t* prompt) {
  sds_name entity;
  sds_point at;
  OdDbObjectId id;
  if (sds_entsel(prompt, entity, at) == RTNORM) ovdbGetObjectId(id, entity);
  return id;
}

void scene(OdEdCommandContext*) {
  OdDbDatabase* db = database();
  if (!db) return;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  YlRcFormworkPtr formwork = YlRcFormwork::createObject();
  formwork->setConcreteClass(u"C30/37");
  formwork->setCount(1.0);
  const OdDbObjectId formworkId = space->appendOdDbEntity(formwork.get());
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setFormworkId(formworkId);
  OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
  formwork->appendFormworkCut(cut.get(), false);
  YlRcBarVertexArray v;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(1, 0.5, 0)})
    v.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0));
  YlRcBarDefinitionPtr bar(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B",
                                                 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21;x", -1.0, -1.0),
                           kOdRxObjAttach);
  bar->setNrItemSimple(u"1");
  bar->appendFormworkCut(cutId);
  OdDbObjectId mark;
  YlRcBarItems(db).mergeDef(bar.get(), mark);
  OdDbObjectId refs[2];
  for (int i = 0; i < 2; ++i) {
    YlRcBarReferencePtr ref(new YlRcBarReference(OdGePoint3d(0, 2000.0 * i, 0), OdGeVector3d::kXAxis,
                                                 OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, cutId, mark,
                                                 YlRcCoverArray(), 1.0),
                            kOdRxObjAttach);
    ref->setDatabaseDefaults(db);
    refs[i] = space->appendOdDbEntity(ref.get());
    cut->appendBarReference(refs[i]);
  }
  OdDbLinePtr line = OdDbLine::createObject();
  line->setDatabaseDefaults(db);
  line->setStartPoint(OdGePoint3d(0, -1000, 0));
  line->setEndPoint(OdGePoint3d(3000, -1000, 0));
  const OdDbObjectId lineId = space->appendOdDbEntity(line.get());
  // A row of five bars whose cut shows them edge-on, the second one hidden.
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->barDefinitionId = mark;
  row->angleInsert = -1.0;
  OdGePoint3dArray path;
  path.append(OdGePoint3d(5000, 0, 0));
  path.append(OdGePoint3d(5000, 800, 0));
  OdGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(0.0);
  row->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  row->appendDist(4, 200);
  row->setDatabaseDefaults(db);
  const OdDbObjectId rowId = space->appendOdDbEntity(row.get());
  YlRcBarRowCutPtr rowCut = YlRcBarRowCut::createObject();
  rowCut->setRefId(rowId);
  OdArray<OdGeMatrix3d> matrices;
  OdArray<bool> inCut;
  for (int i = 0; i < 5; ++i) {
    matrices.append(OdGeMatrix3d::translation(OdGeVector3d(8000, 200.0 * i, 0)) *
                    OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kXAxis));
    inCut.append(true);
  }
  rowCut->setTransMatrixArray(matrices, inCut);
  rowCut->setDatabaseDefaults(db);
  const OdDbObjectId rowCutId = space->appendOdDbEntity(rowCut.get());
  OdArray<OdInt32> shown;
  for (const OdInt32 s : {1, 0, 1, 1, 1}) shown.append(s);
  rowCut->setBarVisibility(&shown);
  YlRcBarSummaryPtr scheme = YlRcBarSummary::createObject();
  scheme->setBarDefId(mark);
  scheme->setDatabaseDefaults(db);
  const OdDbObjectId schemeId = space->appendOdDbEntity(scheme.get());
  // What the drawing explode takes apart: a description of the first bar, a cut view and a 2D cut.
  YlShBarDescriptionPtr description(
      new YlShBarDescription(OdGePoint3d(0, 3000, 0), OdGePoint3d(500, 2500, 0), 1, OdDbObjectId(), u"1", nullptr, true),
      kOdRxObjAttach);
  description->setDatabaseDefaults(db);
  const OdDbObjectId descriptionId = space->appendOdDbEntity(description.get());
  YlRcCutViewPtr view = YlRcCutView::createObject();
  view->setDatabaseDefaults(db);
  const OdDbObjectId viewId = space->appendOdDbEntity(view.get());
  YlRcFormworkCut2dPtr cut2d = YlRcFormworkCut2d::createObject();
  cut2d->setDatabaseDefaults(db);
  space->appendOdDbEntity(cut2d.get());
  ovPrintf(u"CMDSCENE ref=%s ref2=%s line=%s rowcut=%s scheme=%s desc=%s\n", handleOf(refs[0]).c_str(),
           handleOf(refs[1]).c_str(), handleOf(lineId).c_str(), handleOf(rowCutId).c_str(), handleOf(schemeId).c_str(),
           handleOf(descriptionId).c_str());
  ovPrintf(u"CMDSCENE element=%s formworkcut=%s row=%s view=%s\n", handleOf(formworkId).c_str(),
           handleOf(cutId).c_str(), handleOf(rowId).c_str(), handleOf(viewId).c_str());
}

void pickFirst(OdEdCommandContext*) {
  sds_name set;
  if (sds_ssget(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) return;
  sds_sssetfirst(nullptr, set);
  sds_ssfree(set);
}

void rowShown(OdEdCommandContext*) {
  const OdDbObjectId id = picked(u"\nRow cut: ");
  YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(id.openObject());
  if (cut.isNull()) return;
  std::u16string shown;
  if (const OdArray<OdInt32>* v = cut->getBarVisibility())
    for (const OdInt32 s : *v) shown += s ? u'1' : u'0';
  ovPrintf(u"ROWSHOWN %s\n", shown.empty() ? u"all" : shown.c_str());
}

// The scheme edit in the order its operations are meant for; the temporary reference goes in the end. The
// library's editor takes what the script's dialog blocks do, its cell timer on the manual clock that their
// wait steps move.
void schemeEditInTheLibrary(OdEdCommandContext*) {
  OdArray<OdDbObjectId> ids;
  if (!SelectSchemeObjects(ids, 0) || ids.size() != 1 || !IsBarScheme(ids[0]) || !IsSchemeEditable(ids[0])) {
    ovPrintf(u"SCHEMEEDIT refused\n");
    return;
  }
  ResetSchemeState();
  SchemeEditState& state = SchemeState();
  state.schemeId = ids[0];
  OdDbObjectId definitionId;
  GetSchemeDefinition(state.schemeId, state.savedSchemeMatrix, definitionId);
  if (!LoadWorkingDefinition(definitionId, state.workingDefinition) ||
      !SetSchemeTempDef(state.workingDefinition, state.schemeId)) {
    ovPrintf(u"SCHEMEEDIT no working copy\n");
    return;
  }
  CreateTemporaryReference(state.savedSchemeMatrix, definitionId);
  BarEditParams record;
  BarEditWork work;
  OdArray<OdDbObjectId> selection;
  selection.append(state.referenceId);
  PrepareSchemeEdit(state.schemeId, &record, &work, selection);
  void* main = nullptr;
  sds_getmainhwnd(&main);
  record.parentWindow = main;
  const bool manualClock = win::clockIsManual();
  win::clockSetManual(true);
  const bool accepted = RunSumBarEdit(&record);
  win::clockSetManual(manualClock);
  if (accepted) {
    CommitSchemeEdit(nullptr, nullptr, state.schemeId, &record, &work, selection);
  } else {
    ClearSchemeTempDef(state.schemeId);
    RestoreScheme(state.schemeId);
  }
  const bool erased = EraseObjectById(state.referenceId);
  OdDbObjectPtr still;
  const bool schemeStays = state.schemeId.openObject(still, OdDb::kForRead) == eOk;
  ovPrintf(u"SCHEMEEDIT accepted=%d erased=%d scheme=%d\n", accepted ? 1 : 0, erased ? 1 : 0, schemeStays ? 1 : 0);
  ResetSchemeState();
}


void explodeCounts(OdEdCommandContext*) {
  const ExplodeCounts c = ExplodeDrawing();
  ovPrintf(u"EXPLODED objects=%d pieces=%d erased=%d kept=%d hidden=%d\n", c.exploded, c.pieces, c.erased, c.kept,
           c.hidden);
}

class EditCommandsProbe : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"CMDSCENE", u"CMDSCENE", OdEdCommand::kModal, scene);
    odedRegCmds()->addCommand(kGroup, u"CMDFIRST", u"CMDFIRST", OdEdCommand::kModal | OdEdCommand::kUsePickset,
                              pickFirst);
    odedRegCmds()->addCommand(kGroup, u"CMDROW", u"CMDROW", OdEdCommand::kModal, rowShown);
    odedRegCmds()->addCommand(kGroup, u"CMDSCHEMEDLG", u"CMDSCHEMEDLG", OdEdCommand::kModal, schemeEditInTheLibrary);
    odedRegCmds()->addCommand(kGroup, u"CMDEXPLODE", u"CMDEXPLODE", OdEdCommand::kModal, explodeCounts);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(EditCommandsProbe)
