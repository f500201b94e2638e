// A test plug-in for the host program that makes cut views the way the cut view commands will: CUTVIEWMAKE
// makes an element (a cut at z 0 and, for two cuts, one at z -300; a bar standing through both), fills the
// cut view record and calls CreateCutView, placing by the script's drag samples and answers. It asks for
// its options first, words of: "single" (one cut, the default), "agree" or "disagree" (two cuts whose
// depths point the same or opposite ways), "line" (a cut line across the element), "at" (a given point, no
// prompt), "notitle", "empty" (no description), "nostyle" (a missing text style), "double" (at scale 2),
// "named" (the element's cuts named as the formwork commands name them), "formatted" (the label built from
// the cut name, format 2, as the dialog builds it by default). It prints what was made.
// Loaded, it opens the text database of the module folder, as the application's loader does.
#include <cstring>
#include <string>

#include "CCutViewData.h"
#include "CutViewCommands.h"
#include "CutViewCreation.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "EdCommandStack.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "RxModule.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "sds.h"
#include "win/module.h"

namespace {

const char16_t kGroup[] = u"CUT_VIEW_PROBE";

OdDbObjectId toModel(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// A cut of the formwork at z, square to Z, outlined 1000 by 400 from x0, with its depth.
OdDbObjectId makeCut(OdDbDatabase* db, const OdDbObjectId& formwork, double x0, double z, const OdGeVector3d& depth) {
  YlRcFormworkCutPtr made = YlRcFormworkCut::createObject();
  made->setFormworkId(formwork);
  made->setCoordSystem(OdGePoint3d(x0, 0, z), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  const OdGePoint3d corners[4] = {{x0, 0, z}, {x0 + 1000, 0, z}, {x0 + 1000, 400, z}, {x0, 400, z}};
  for (int k = 0; k < 4; ++k) {
    OdDbLinePtr edge = OdDbLine::createObject();
    edge->setStartPoint(corners[k]);
    edge->setEndPoint(corners[(k + 1) % 4]);
    made->appendEntity(edge.get());
  }
  OdDbObjectId id = toModel(db, made.get());
  made->setCutDepth(depth);
  YlRcFormwork::cast(formwork.openObject(OdDb::kForWrite))->appendFormworkCut(id, false);
  return id;
}

// A straight bar of mark 4 standing along -Z through (x0 + 100, 100).
void standBar(OdDbDatabase* db, const OdDbObjectId& cut, double x0) {
  YlRcBarVertexArray vertices;
  vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
  vertices.append(new YlRcBarVertex(OdGePoint3d(0.8, 0, 0), OdGeVector3d(), 0.0, false));
  YlRcBarDefinitionPtr definition(
      new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(), nullptr,
                            nullptr, 0.0, 0.0, 0.016, u"B500B", 0.01, 0.01, 0.01, u"4", 0, -1, true, -1, 0, u"21",
                            -1.0, -1.0),
      kOdRxObjAttach);
  // An equal bar of an earlier element is the same definition.
  OdDbObjectId definitionId;
  definition->appendToDatabase(nullptr, &definitionId, nullptr, nullptr, false);
  if (definitionId.isNull()) definitionId = definition->objectId();
  YlRcBarReferencePtr bar(new YlRcBarReference(OdGePoint3d(x0 + 100, 100, 0.5), -OdGeVector3d::kZAxis,
                                               OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis, cut, definitionId,
                                               YlRcCoverArray(), 1.0),
                          kOdRxObjAttach);
  const OdDbObjectId id = toModel(db, bar.get());
  YlRcFormworkCut::cast(cut.openObject(OdDb::kForWrite))->appendBarReference(id);
}

void copyText(char16_t* to, const char16_t* from) {
  int i = 0;
  for (; from[i] && i < CCutViewData::kTextLength - 1; ++i) to[i] = from[i];
  to[i] = u'\0';
}

size_t countOf(OdDbDatabase* db, const OdRxClass* kind) {
  size_t n = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (!e.isNull() && !e->isErased() && e->isKindOf(kind)) ++n;
  }
  return n;
}

OdString textAt(const OdDbObjectId& id) {
  OdDbTextPtr text = OdDbText::cast(id.openObject());
  if (text.isNull()) return u"none";
  OdString line;
  line.format(u"%.2f,%.2f@%.1f", text->position().x, text->position().y, text->rotation() * 180.0 / 3.14159265358979);
  return line;
}

int g_elements = 0;

// "CUTVIEW status=<n> views=<n> barcuts=<n> images=<n> cuts=<n> plane=<z> depth=<z> angle=<deg>
// titleangle=<deg>" then, for a made view, "CUTVIEWTEXTS title=<x,y@deg> label=<..> element=<..>".
void makeView(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  char16_t options[256] = {};
  if (sds_getstring(1, u"Options: ", options, 256) != RTNORM) return;
  const std::u16string words(options);
  auto has = [&](const char16_t* word) { return words.find(word) != std::u16string::npos; };

  // Each element lies 3000 further along X, so that its cuts and bar are its own.
  const double x0 = 3000.0 * g_elements++;
  const OdDbObjectId formwork = toModel(db, YlRcFormwork::createObject().get());
  const OdDbObjectId first = makeCut(db, formwork, x0, 0.0, OdGeVector3d(0, 0, -100));
  OdArray<OdDbObjectId> chosen;
  chosen.append(first);
  const bool disagree = has(u"disagree"), agree = !disagree && has(u"agree");
  if (agree || disagree)
    chosen.append(makeCut(db, formwork, x0, -300.0, OdGeVector3d(0, 0, agree ? -100 : 100)));
  standBar(db, first, x0);
  if (has(u"named")) {
    const char16_t* names[] = {u"P1", u"P2"};
    for (unsigned n = 0; n < chosen.size(); ++n)
      YlRcFormworkCut::cast(chosen[n].openObject(OdDb::kForWrite))->setName(names[n]);
  }
  SetActualFormwork(formwork);

  CCutViewData data;
  data.insertPoints = 6;
  data.formworkId = formwork;
  data.formworkCutId = first;
  data.showName = !has(u"notitle");
  copyText(data.description, has(u"empty") ? u"" : u"Section");
  copyText(data.descriptionName, u"A-A");
  copyText(data.cutName, u"A");
  if (has(u"nostyle")) copyText(data.textStyle, u"NOSUCHSTYLE");
  data.showScale = true;
  copyText(data.scaleText, u"M");
  data.showElement = true;
  copyText(data.elementName, u"Beam");
  data.textHeight = 20.0;
  if (has(u"double")) data.scale = 2.0;
  if (has(u"formatted")) data.descFormat = 2;
  // A cut line across the element through the bar: the formwork lays a cut of its own along it.
  const bool line = has(u"line");
  if (line) {
    data.cutStart = OdGePoint3d(x0 + 50, -100, 0);
    data.cutEnd = OdGePoint3d(x0 + 50, 500, 0);
    data.cutPlane = OdGePlane(data.cutStart, OdGeVector3d::kXAxis);
    data.depthVector = OdGeVector3d(100, 0, 0);
  }
  SetCurrentCutViewData(&data);
  SetCutViewCreationMode(line ? 0 : has(u"at") ? 3 : 1);
  ChosenFormworkCuts() = chosen;
  const size_t cutsBefore = countOf(db, YlRcFormworkCut::desc());
  const OdGePoint3d at(x0, -1000, 0);
  OdDbObjectId made;
  const int32_t status = CreateCutView(has(u"at") ? &at : nullptr, &made, true);
  SetCurrentCutViewData(nullptr);
  ovPrintf(u"CUTVIEW status=%d views=%d barcuts=%d images=%d cuts=%d plane=%.1f depth=%.1f angle=%.1f "
           u"titleangle=%.1f\n",
           status, int(countOf(db, YlRcCutView::desc())), int(countOf(db, YlRcBarCut::desc())),
           int(countOf(db, YlRcFormworkCut2d::desc())), int(countOf(db, YlRcFormworkCut::desc()) - cutsBefore),
           data.cutPlane.pointOnPlane().z, data.depthVector.z, LastCutViewAngle() * 180.0 / 3.14159265358979,
           LastCutViewTitleAngle() * 180.0 / 3.14159265358979);
  YlRcCutViewPtr view = YlRcCutView::cast(made.openObject());
  if (view.isNull()) return;
  OdDbObjectId element;
  view->getDrawElement(nullptr, 0, element);
  // What the view shows, its texts left out.
  OdGeExtents3d content;
  OdArray<OdDbObjectId> shown = view->getFormworkCuts2d();
  OdArray<OdDbObjectId> bars;
  view->getBarCutsId(bars);
  shown.append(bars);
  for (const OdDbObjectId& id : shown) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdGeExtents3d own;
    if (!entity.isNull() && entity->getGeomExtents(own) == eOk && own.isValidExtents()) content.addExt(own);
  }
  OdDbTextPtr title = OdDbText::cast(view->getTextId().openObject());
  OdGeExtents3d titleBox;
  if (!title.isNull()) title->getGeomExtents(titleBox);
  ovPrintf(u"CUTVIEWTEXTS view=%s title=%s label=%s element=%s content=%.0f,%.0f-%.0f,%.0f titlebox=%.0f,%.0f-%.0f,%.0f\n",
           made.getHandle().ascii().c_str(), textAt(view->getTextId()).c_str(), textAt(view->getScaleId()).c_str(),
           textAt(element).c_str(), content.minPoint().x, content.minPoint().y, content.maxPoint().x,
           content.maxPoint().y, titleBox.minPoint().x, titleBox.minPoint().y, titleBox.maxPoint().x,
           titleBox.maxPoint().y);
}

// An element of one cut and a bar, active, without a view: what the cut view command starts from.
void makeElement(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  const double x0 = 3000.0 * g_elements++;
  const OdDbObjectId formwork = toModel(db, YlRcFormwork::createObject().get());
  const OdDbObjectId cut = makeCut(db, formwork, x0, 0.0, OdGeVector3d(0, 0, -100));
  standBar(db, cut, x0);
  YlRcFormwork::cast(formwork.openObject(OdDb::kForWrite))->setActualCut(cut, Formwork::kViewKeep);
  SetActualFormwork(formwork);
  ovPrintf(u"CUTVIEWELEMENT formwork=%s cut=%s\n", formwork.getHandle().ascii().c_str(), cut.getHandle().ascii().c_str());
  // A parallel cut 300 under it and one square to both, for the picks of formwork cuts.
  const OdDbObjectId parallel = makeCut(db, formwork, x0, -300.0, OdGeVector3d(0, 0, -100));
  const OdDbObjectId square = makeCut(db, formwork, x0, -600.0, OdGeVector3d(0, 0, -100));
  YlRcFormworkCut::cast(square.openObject(OdDb::kForWrite))
      ->setCoordSystem(OdGePoint3d(x0, 0, -600), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  const char16_t* names[] = {u"P1", u"P2", u"S1"};
  int n = 0;
  for (const OdDbObjectId& id : {cut, parallel, square})
    YlRcFormworkCut::cast(id.openObject(OdDb::kForWrite))->setName(names[n++]);
  for (const OdDbObjectId& id : {cut, parallel, square})
    ovPrintf(u"CUTVIEWCUT %s %s\n", id.getHandle().ascii().c_str(),
             YlRcFormworkCut::cast(id.openObject())->getName());
}

// The cut view command as the loader runs it, then what model space holds.
void runCommand(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  // Where the images lie, for the cut lines drawn across them.
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcFormworkCut2dPtr image = YlRcFormworkCut2d::cast(it->objectId().openObject());
    OdGeExtents3d box;
    if (!image.isNull() && image->getGeomExtents(box) == eOk)
      ovPrintf(u"CUTVIEWIMAGE %s %.0f,%.0f-%.0f,%.0f\n", it->objectId().getHandle().ascii().c_str(), box.minPoint().x,
               box.minPoint().y, box.maxPoint().x, box.maxPoint().y);
  }
  MakeCutView_cmd();
  ovPrintf(u"CUTVIEWCMD views=%d barcuts=%d images=%d\n", int(countOf(db, YlRcCutView::desc())),
           int(countOf(db, YlRcBarCut::desc())), int(countOf(db, YlRcFormworkCut2d::desc())));
}

// The formwork generator's call, bound by name as the formwork plug-in binds it: its record and the
// active element's first cut, the view at 1000,-2000. Options: "norecord" passes no record, "noids" an
// empty list, "nodepth" a new cut of the element without a depth. Prints what model space holds, how many views the element lists and whether a current
// record is left behind.
void generateView(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  char16_t options[256] = {};
  if (sds_getstring(1, u"Options: ", options, 256) != RTNORM) return;
  const std::u16string words(options);
  using GenCutViewFn = void (*)(OdArray<OdDbObjectId>*, CCutViewData*, OdGePoint3d*);
  HMODULE module = GetModuleHandleW(u"PvReoCutView.orx");
  auto gen = module ? reinterpret_cast<GenCutViewFn>(reinterpret_cast<void*>(GetProcAddress(module, "GenCutView")))
                    : nullptr;
  if (!gen) {
    ovPrintf(u"CUTVIEWGEN no GenCutView\n");
    return;
  }
  const OdDbObjectId element(GetActualFormwork());
  OdArray<OdDbObjectId> cuts;
  {
    YlRcFormworkPtr formwork = YlRcFormwork::cast(element.openObject());
    if (!formwork.isNull() && formwork->lengthCut() > 0 && words.find(u"noids") == std::u16string::npos)
      cuts.append((*formwork.get())[0u]);
  }
  if (words.find(u"nodepth") != std::u16string::npos && !cuts.isEmpty()) {
    // A cut of the element whose depth was never set.
    YlRcFormworkCutPtr bare = YlRcFormworkCut::createObject();
    bare->setFormworkId(element);
    bare->setCoordSystem(OdGePoint3d(0, 0, -900), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    cuts[0] = toModel(db, bare.get());
    YlRcFormwork::cast(element.openObject(OdDb::kForWrite))->appendFormworkCut(cuts[0], false);
  }
  CCutViewData data;
  data.insertPoints = 6;
  data.barDrawDiameter = 1;
  data.barDrawChoice1 = 0;
  data.barDrawChoice2 = 0;
  data.barDrawType = 1;
  OdGePoint3d at(1000, -2000, 0);
  gen(&cuts, words.find(u"norecord") == std::u16string::npos ? &data : nullptr, &at);
  OdDbObjectIdArray listed;
  if (YlRcFormworkPtr formwork = YlRcFormwork::cast(element.openObject()); !formwork.isNull())
    formwork->getCutViews(listed);
  OdString where(u"none");
  if (!listed.isEmpty())
    if (YlRcCutViewPtr view = YlRcCutView::cast(listed.last().openObject()); !view.isNull()) {
      OdGePoint3d o;
      OdGeVector3d x, y, z;
      view->getCoordSystem(o, x, y, z);
      where.format(u"%.0f,%.0f", o.x, o.y);
    }
  ovPrintf(u"CUTVIEWGEN views=%d barcuts=%d images=%d listed=%d at=%s current=%s\n", int(countOf(db, YlRcCutView::desc())),
           int(countOf(db, YlRcBarCut::desc())), int(countOf(db, YlRcFormworkCut2d::desc())), int(listed.size()),
           where.c_str(), CurrentCutViewData() ? u"left" : u"none");
}

OdArray<OdDbObjectId> cutViews(OdDbDatabase* db) {
  OdArray<OdDbObjectId> views;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!YlRcCutView::cast(it->objectId().openObject()).isNull()) views.append(it->objectId());
  return views;
}

// "<command> view=<handle> scale=<n> description=<text> name=<text> format=<n>" for each view of model space.
void printViews(OdDbDatabase* db, const char16_t* command) {
  for (const OdDbObjectId& id : cutViews(db)) {
    YlRcCutViewPtr view = YlRcCutView::cast(id.openObject());
    CCutViewData data;
    view->getCutViewEditData(&data);
    ovPrintf(u"%s view=%s scale=%.2f description=%s name=%s format=%d\n", command, id.getHandle().ascii().c_str(),
             data.scale, data.description, data.descriptionName, data.descFormat);
  }
}

// Every cut view of model space into the pre-selection.
void pickFirstViews(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  sds_name set = {};
  sds_ssadd(nullptr, nullptr, set);
  for (const OdDbObjectId& id : cutViews(db)) {
    sds_name e = {};
    if (ovdbGetSdsName(e, id) == eOk) sds_ssadd(e, set, set);
  }
  sds_sssetfirst(nullptr, set);
  sds_ssfree(set);
}

// The texts command as the loader runs it, then the views.
void changeTexts(OdEdCommandContext*) {
  ChangeDescCutview_cmd();
  printViews(oddbHostAppServices()->workingDatabase(), u"CUTVIEWDESC");
}

// The edit plug-in's call by name with every view of model space and the element, then the views.
void editViews(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  using EditCutViewFn = void (*)(OdArray<OdDbObjectId>*);
  HMODULE module = GetModuleHandleW(u"PvReoCutView.orx");
  auto edit = module ? reinterpret_cast<EditCutViewFn>(reinterpret_cast<void*>(GetProcAddress(module, "EditCutView")))
                     : nullptr;
  if (!edit) return;
  OdArray<OdDbObjectId> ids = cutViews(db);
  ids.append(OdDbObjectId(GetActualFormwork()));
  edit(&ids);
  printViews(db, u"CUTVIEWEDIT");
}

// The first view of model space onto a new layer "CUTLOCKED", locked.
void lockFirstView(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  const OdArray<OdDbObjectId> views = cutViews(db);
  if (views.isEmpty()) return;
  OdDbSymbolTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(u"CUTLOCKED");
  const OdDbObjectId layerId = table->add(layer.get());
  OdDbEntity::cast(views[0].openObject(OdDb::kForWrite))->setLayer(layerId);
  OdDbLayerTableRecordPtr(layerId.safeOpenObject(OdDb::kForWrite))->setIsLocked(true);
}

// "CUTVIEWBAR <handle> mark=<n> visible=<0|1> type=<n>" for each bar cut of model space.
void printBars(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarCutPtr cut = YlRcBarCut::cast(it->objectId().openObject());
    if (cut.isNull()) continue;
    OdInt32 type = 0, diameter = 0, choice = 0, choice2 = 0;
    cut->getDrawingParams(type, diameter, choice, choice2);
    ovPrintf(u"CUTVIEWBAR %s mark=%d visible=%d type=%d\n", it->objectId().getHandle().ascii().c_str(),
             int(cut->getNrItem()), int(cut->getDrawingVisibility()), int(type));
  }
}

// The first bar cut of model space into the pre-selection.
void pickFirstBar(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    if (YlRcBarCut::cast(it->objectId().openObject()).isNull()) continue;
    sds_name set = {}, e = {};
    sds_ssadd(nullptr, nullptr, set);
    if (ovdbGetSdsName(e, it->objectId()) == eOk) sds_ssadd(e, set, set);
    sds_sssetfirst(nullptr, set);
    sds_ssfree(set);
    return;
  }
}

// The bar cut visibility command as the loader runs it.
void modifyBars(OdEdCommandContext*) { BarCutModif_cmd(); }

// CUTVIEWUCS: over a UCS at 7,8 (where UCS P must go afterwards) a UCS given by a word: "plain" (origin
// 2e6,2e6, turned a quarter), "named" (the same as the record "Given back") or "front".
void setUcsState(OdEdCommandContext*) {
  char16_t kind[64] = {};
  if (sds_getstring(0, u"UCS: ", kind, 64) != RTNORM) return;
  ovedSetCurrentUCS(OdGeMatrix3d::translation(OdGeVector3d(7, 8, 0)));
  const OdGePoint3d origin(2e6, 2e6, 0);
  OdGeMatrix3d far;
  far.setCoordSystem(origin, OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  const std::u16string word(kind);
  if (word == u"plain") {
    ovedSetCurrentUCS(far);
  } else if (word == u"named") {
    OdDbDatabase* db = curDoc()->database();
    OdDbSymbolTablePtr table = db->getUCSTableId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectId id = table->getAt(u"Given back");
    if (id.isNull()) {
      OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::createObject();
      record->setName(u"Given back");
      record->setOrigin(origin);
      record->setXAxis(OdGeVector3d::kYAxis);
      record->setYAxis(-OdGeVector3d::kXAxis);
      id = table->add(record);
    }
    ovedSetCurrentNamedUCS(id);
  } else if (word == u"front") {
    OdGeMatrix3d front;
    front.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
    ovedSetCurrentOrthographicUCS(3, front);
  }
}

// CUTVIEWUCSSHOW: the current UCS's origin, name and orthographic kind, then where UCS P goes.
void showUcsState(OdEdCommandContext*) {
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  const OdGePoint3d at = ucs * OdGePoint3d::kOrigin;
  OdString name(u"-");
  if (OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::cast(ovedCurrentNamedUCS(nullptr).openObject()); !record.isNull())
    name = record->getName();
  const int kind = ovedUcsOrthographicKind(nullptr);
  OdGePoint3d previous(-1, -1, -1);
  if (ovedRestorePreviousUCS() && ovedGetCurrentUCS(ucs)) previous = ucs * OdGePoint3d::kOrigin;
  ovPrintf(u"CUTVIEWUCS at=%.0f,%.0f name=%s kind=%d previous=%.0f,%.0f\n", at.x, at.y, name.c_str(), kind,
           previous.x, previous.y);
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

class CutViewProbe : public OdRxModule {
public:
  void initApp() override {
    if (HMODULE texts = LoadLibraryW(u"" ORVA_BIN_DIR_U u"/PvReoODBC.dll")) {
      using InitFn = int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t);
      if (auto init = reinterpret_cast<InitFn>(GetProcAddress(texts, "tzODBCInitW")))
        init(u"" ORVA_BIN_DIR_U u"/", 1, 127, nullptr, -1);
    }
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWMAKE", u"CUTVIEWMAKE", OdEdCommand::kModal, makeView);
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWELEMENT", u"CUTVIEWELEMENT", OdEdCommand::kModal, makeElement);
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWCMD", u"CUTVIEWCMD", OdEdCommand::kModal, runCommand);
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWGEN", u"CUTVIEWGEN", OdEdCommand::kModal, generateView);
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWPICKFIRST", u"CUTVIEWPICKFIRST", OdEdCommand::kModal, pickFirstViews);
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWDESC", u"CUTVIEWDESC", OdEdCommand::kModal, changeTexts);
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWEDIT", u"CUTVIEWEDIT", OdEdCommand::kModal, editViews);
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWLOCK", u"CUTVIEWLOCK", OdEdCommand::kModal, lockFirstView);
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWBARS", u"CUTVIEWBARS", OdEdCommand::kModal, printBars);
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWPICKBAR", u"CUTVIEWPICKBAR", OdEdCommand::kModal, pickFirstBar);
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWMODIF", u"CUTVIEWMODIF", OdEdCommand::kModal, modifyBars);
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWUCS", u"CUTVIEWUCS", OdEdCommand::kModal, setUcsState);
    odedRegCmds()->addCommand(kGroup, u"CUTVIEWUCSSHOW", u"CUTVIEWUCSSHOW", OdEdCommand::kModal, showUcsState);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CutViewProbe)
