// A test plug-in for the host program: it fills the description plug-in's cut selection store with the
// cuts of a scene of its own and calls the plug-in's exports by plain name, as the dialogs and the other
// plug-ins do. Each command prints one line of what it saw.
#include <initializer_list>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DescDialogSupport.h"
#include "DescriptionExports.h"
#include "EdCommandStack.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvView.h"
#include "RxDynamicLinker.h"
#include "CollectSelectedBars.h"
#include "CRowDescCreator.h"
#include "RxModule.h"
#include "SelectByCrossing.h"
#include "PvReoBaseExports.h"
#include "TZDataBarDraw.h"
#include "YlRcBarRowReference.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShRefLine.h"
#include "cut_scene.h"
#include "factory_texts.h"
#include "sds.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/text.h"

namespace {

const char16_t kGroup[] = u"DESC_SERVICES_PROBE";

OdDbDatabase* db() { return oddbHostAppServices()->workingDatabase(); }

struct Scene {
  OdDbObjectId cuts[5];  // two of mark 1 in slot 1, mark 2 in slot 2, a row cut of mark 2 in slot 4, mark 3 in slot 6
  OdDbObjectId line, description;
};
Scene g_scene;

// The export of the description plug-in, found as the callers find it.
template <class F>
F exportOf(const char* name) {
  const HMODULE module = GetModuleHandleW(u"PvReoDescription.orx");
  return module ? reinterpret_cast<F>(GetProcAddress(module, name)) : nullptr;
}

std::u16string handleOf(const OdDbObjectId& id) { return id.getHandle().ascii().c_str(); }

OdDbObjectId append(OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// "COUNT <what> cuts=.. marks=.. cuts6=.. marks6=.. lit=..... redraws=.."
void printCounts(const char16_t* what) {
  DescCountRequest request{{1, 1, 1, 1, 1, 1}, -1, -1, -1, -1};
  exportOf<GetNumbersForDialogFunction>("GetNumbersForDialog")(&request);
  std::u16string lit;
  for (const OdDbObjectId& id : g_scene.cuts) {
    OdDbEntityPtr cut = OdDbEntity::cast(id.openObject());
    lit += !cut.isNull() && cut->isHighlighted() ? u'1' : u'0';
  }
  ovPrintf(u"COUNT %s cuts=%d marks=%d cuts6=%d marks6=%d lit=%s redraws=%d\n", what, request.cuts, request.marks,
           request.cutsOfKind6, request.marksOfKind6, lit.c_str(), ovhost::redrawAllCount());
}

// The layer manager started as the loader starts it: through the kit's linker, its class registered.
void loadLayers(OdEdCommandContext*) {
  const bool loaded = !odrxDynamicLinker()->loadModule(OdString(u"PvReoLayerManager.orx")).isNull();
  ovPrintf(u"LAYERS %d\n", loaded ? 1 : 0);
}

void scene(OdEdCommandContext*) {
  const OdDbObjectId one = MarkedBar(db(), u"1", 0.012), two = MarkedBar(db(), u"2", 0.016),
                     three = MarkedBar(db(), u"3", 0.02);
  const int32_t slots[5] = {1, 1, 2, 4, 6};
  const OdDbObjectId marks[5] = {one, one, two, two, three};
  const int32_t numbers[5] = {1, 1, 2, 2, 3};
  for (int i = 0; i < 5; ++i) {
    OdDbObjectPtr cut = i == 3 ? OdDbObjectPtr(YlRcBarRowCut::createObject()) : OdDbObjectPtr(YlRcBarCut::createObject());
    g_scene.cuts[i] = AppendCut(db(), YlRcBarCut::cast(cut).get(), marks[i]);
    DescriptionCutStore().addToCategory(slots[i], g_scene.cuts[i], numbers[i]);
  }
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(100, 0, 0));
  g_scene.line = append(line.get());
  std::u16string handles;
  for (const OdDbObjectId& id : g_scene.cuts) handles += u" " + handleOf(id);
  ovPrintf(u"SCENE%s line %s\n", handles.c_str(), handleOf(g_scene.line).c_str());
}

void counts(OdEdCommandContext*) { printCounts(u"now"); }
void add(OdEdCommandContext*) {
  ovPrintf(u"ADD %d\n", exportOf<AddEntitiesFunction>("AddEntities")());
  printCounts(u"added");
}
void remove(OdEdCommandContext*) {
  exportOf<RemoveEntitiesFunction>("RemoveEntities")(nullptr);
  printCounts(u"removed");
}
void show(OdEdCommandContext*) {
  ovPrintf(u"SHOW %d\n", exportOf<ShowEntitiesFunction>("ShowEntities")());
  printCounts(u"shown");
}

void exists(OdEdCommandContext*) {
  ovPrintf(u"EXISTS %d\n", exportOf<DescriptionExistsFunction>("DescriptionExists")());
}

// A description of the first cut, its masks "&N" and "&D1".
void describe(OdEdCommandContext*) {
  YlShBarDescriptionPtr d(new YlShBarDescription(OdGePoint3d(0, 500, 0), OdGePoint3d(0, 0, 0), 0, g_scene.cuts[0],
                                                 u"&N", u"&D1"),
                          kOdRxObjAttach);
  g_scene.description = append(d.get());
  ovPrintf(u"DESC %s\n", handleOf(g_scene.description).c_str());
}

void mask(OdEdCommandContext*) {
  char16_t buffer[255] = u"untouched";
  const uint8_t picked = exportOf<GetMaskFromDescriptionFunction>("GetMaskFromDescription")(buffer, 255, 0);
  ovPrintf(u"MASK %d [%s]\n", picked, buffer);
}

// The command text reaches the command line after this command; the view window has the focus.
void send(OdEdCommandContext*) {
  SetFocus(nullptr);
  exportOf<SendStringFunction>("SendString")(u"DSEXISTS\n");
  ovPrintf(u"SENT focus=%d\n", GetFocus() != nullptr && GetFocus() == static_cast<HWND>(sds_getviewhwnd()) ? 1 : 0);
}

// The description's masks and its fourth layer changed as the item-less dialog changes them.
void change(OdEdCommandContext*) {
  YlShBarDescriptionPtr d = YlShBarDescription::cast(g_scene.description.openObject(OdDb::kForWrite));
  if (d.isNull()) return;
  exportOf<ChangeMasksFunction>("ChangeMasks")(u"&N x\\%%c&D1", d.get());
  exportOf<ChangeDescLayerFunction>("ChangeDescLayer")(u"TEXTS", d.get());
  OdString upper, lower;
  d->getMasks(upper, lower);
  ovPrintf(u"CHANGED [%s] [%s]\n", upper.c_str(), lower.c_str());
}

void colour(OdEdCommandContext*) {
  const auto colourOf = exportOf<GetLayerColorFunction>("GetLayerColor");
  ovPrintf(u"COLOUR %d %d\n", colourOf(u"TEXTS", 11), colourOf(u"TEXTS", 8));
}

// The bar list of a pick as the plug-in shows it, through the dialog library of bin: a bar, a net and
// another object. "BARLIST <answer> <chosen>", the chosen index starting at 77.
void barList(OdEdCommandContext*) {
  OdArray<BarListItem*> items;
  for (int32_t kind : {0, 1, 2}) {
    auto* item = new BarListItem;
    item->kind = kind;
    item->mark = kind + 1;
    item->diameter = 12;
    item->length = 1500;
    items.append(item);
  }
  int32_t chosen = 77;
  const int32_t answer = CallBarSelectDialog(items, chosen);
  for (BarListItem* item : items) delete item;
  ovPrintf(u"BARLIST %d %d\n", answer, chosen);
}

// A description at (0, 50), ahead of three references of bars of marks 1, 1 and 2 starting there, for the
// picks there; "REFS 3".
OdDbObjectId g_references[3];
void references(OdEdCommandContext*) {
  YlShBarDescriptionPtr description(
      new YlShBarDescription(OdGePoint3d(0, 50, 0), OdGePoint3d(0, 50, 0), 0, OdDbObjectId(), u"Text", u""),
      kOdRxObjAttach);
  append(description.get());
  const OdDbObjectId one = MarkedBar(db(), u"1", 0.012), two = MarkedBar(db(), u"2", 0.016);
  int made = 0;
  for (const OdDbObjectId& definition : {one, one, two}) {
    OdDbObjectPtr reference(new YlRcBarReference(OdGePoint3d(0, 50, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                 OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray({0, 0, 0}),
                                                 1.0),
                            kOdRxObjAttach);
    g_references[made++] = append(OdDbEntity::cast(reference).get());
  }
  ovPrintf(u"REFS %d\n", made);
}

// The third reference erased, or back.
void eraseThird(OdEdCommandContext*) {
  OdDbObjectPtr third = g_references[2].openObject(OdDb::kForWrite, true);
  if (!third.isNull()) third->erase(!third->isErased());
}

// A pick of a bar reference in bar list mode, descriptions taken too when asked: "PICK <result> <the ids:
// 0 to 2 a reference, d the description; - none> <markers>".
void pickBar(bool keepSameMarks, bool descriptions) {
  OdDbObjectIdArray ids;
  OdArray<int32_t> markers;
  OdGePoint3d point;
  char16_t text[500] = {};
  OdArray<OdRxClass*> others;
  others.append(YlShBarDescription::desc());
  const int32_t result =
      SelectByCrossing(u"Pick a bar", &ids, &point, nullptr, nullptr, 1, YlRcBarReference::desc(), 0,
                       keepSameMarks ? 1 : 0, descriptions ? &others : nullptr, nullptr, text, &markers, 0, nullptr, 0);
  std::u16string which;
  for (const OdDbObjectId& id : ids) {
    for (int i = 0; i < 3; ++i)
      if (id == g_references[i]) which += win::intToText(i);
    if (YlShBarDescription::cast(id.openObject()).get()) which += u"d";
  }
  if (which.empty()) which = u"-";
  ovPrintf(u"PICK %d %s %d\n", result, which.c_str(), int(markers.size()));
}
void pick(OdEdCommandContext*) { pickBar(false, false); }
void pickKeeping(OdEdCommandContext*) { pickBar(true, false); }
void pickWithDescriptions(OdEdCommandContext*) { pickBar(false, true); }

// Three single cuts of a bar of mark 4, at x = 0, 2000 and 4000 on y = 2000; "CUTS" with each one's
// extents.
OdDbObjectId g_cuts[3];
void cuts(OdEdCommandContext*) {
  const OdDbObjectId mark = MarkedBar(db(), u"4", 0.012);
  std::u16string text;
  for (int i = 0; i < 3; ++i) {
    g_cuts[i] = singleCut(db(), mark, 2000.0 * i, 2000);
    OdGeExtents3d box;
    OdDbEntity::cast(g_cuts[i].openObject())->getGeomExtents(box);
    text += u" " + win::intToText(int(box.minPoint().x)) + u"," + win::intToText(int(box.minPoint().y)) + u"-" +
            win::intToText(int(box.maxPoint().x)) + u"," + win::intToText(int(box.maxPoint().y));
  }
  ovPrintf(u"CUTS%s\n", text.c_str());
}

// The row cuts of DSROWCUTS, "r0" and "r1" in the described bars.
OdDbObjectId g_rows[2];

// "BARS <cut>:<bar> ..." of the described bars CollectSelectedBars gives for a selection set.
void printBars(sds_name set) {
  OdDbObjectIdArray ids;
  OdArray<int32_t> bars;
  const bool read = CollectSelectedBars(set, ids, bars, nullptr);
  std::u16string text;
  for (unsigned i = 0; i < ids.size(); ++i) {
    for (int k = 0; k < 3; ++k)
      if (ids[i] == g_cuts[k]) text += u" " + win::intToText(k) + u":" + win::intToText(bars[i]);
    for (int k = 0; k < 2; ++k)
      if (ids[i] == g_rows[k]) text += u" r" + win::intToText(k) + u":" + win::intToText(bars[i]);
  }
  ovPrintf(u"BARS %d%s\n", read ? 1 : 0, text.c_str());
  sds_ssfree(set);
}
// The selection prompt's answer.
void collect(OdEdCommandContext*) {
  sds_name set;
  if (sds_ssget(nullptr, nullptr, nullptr, nullptr, set) == RTNORM) printBars(set);
}
// A pick at the point asked.
void collectAt(OdEdCommandContext*) {
  sds_point at;
  sds_name set;
  if (sds_getpoint(nullptr, u"Point: ", at) == RTNORM && sds_ssget(nullptr, at, nullptr, nullptr, set) == RTNORM)
    printBars(set);
}

// A cut in the XY plane of a bar of the definition, moved to y = 0 (listed in the view), computed as it
// is filed: a row cut when bars are given, one bar at each y.
OdDbObjectId cutInView(const OdDbObjectId& definition, const OdDbObjectId& view, double y,
                       std::initializer_list<double> bars = {}) {
  // A row cut works out each bar from its row reference: the row runs along Y through the bars given.
  YlRcBarReferencePtr bar;
  if (bars.size() == 0) {
    bar = YlRcBarReference::createObject();
  } else {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
    row->angleInsert = -1.0;
    OdGePoint3dArray path;
    path.append(OdGePoint3d(0, *bars.begin(), 0));
    path.append(OdGePoint3d(0, *(bars.end() - 1), 0));
    OdGeDoubleArray bulges;
    bulges.append(0.0);
    bulges.append(0.0);
    row->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    row->appendDist(static_cast<double>(bars.size()) - 1.0, (*(bars.end() - 1) - *bars.begin()) / (bars.size() - 1));
    bar = row;
  }
  bar->barDefinitionId = definition;
  const OdDbObjectId reference = db()->addOdDbObject(bar.get());
  const OdDbObjectId formworkCut = db()->addOdDbObject(OdDbObject::cast(odrxCreateObject(u"YlRcFormworkCut")).get());
  const OdGePlane depth(OdGePoint3d(0, 0, -100), OdGeVector3d::kZAxis);
  std::vector<OdGeMatrix3d> placements;
  for (double at : bars) placements.push_back(OdGeMatrix3d::translation(OdGeVector3d(0, at, 0)));
  OdArray<void*> matrices;
  for (OdGeMatrix3d& m : placements) matrices.append(&m);
  YlRcBarCutPtr cut = bars.size() == 0
                          ? YlRcBarCutPtr(new YlRcBarCut(definition, reference, formworkCut, nullptr, OdGePlane::kXYPlane,
                                                         depth, OdGeVector3d::kZAxis, OdDbObjectId()),
                                          kOdRxObjAttach)
                          : YlRcBarCutPtr(new YlRcBarRowCut(definition, reference, formworkCut, matrices,
                                                            OdGePlane::kXYPlane, depth, OdGeVector3d::kZAxis,
                                                            OdDbObjectId()),
                                          kOdRxObjAttach);
  if (YlRcBarRowCut* row = YlRcBarRowCut::cast(cut).get()) {
    OdArray<OdGeMatrix3d> list;
    OdArray<bool> inCut;
    for (const OdGeMatrix3d& m : placements) {
      list.append(m);
      inCut.append(true);
    }
    row->setTransMatrixArray(list, inCut);
  }
  cut->setCutMatrix(OdGeMatrix3d::translation(OdGeVector3d(0, y, 0)));
  cut->setCutViewId(view);
  const OdDbObjectId id = append(cut.get());
  YlRcCutView::cast(view.openObject(OdDb::kForWrite))->appendBarCutId(id);
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kFileFiler);
  cut->dwgOutFields(filer.get());
  return id;
}

// Two row cuts of mark 4 in a cut view, their bars 1000 along X: r0 at y = 0, 300 ... 1200, r1 at y = 3000,
// 3300 and 3600. "ROWCUTS" with each one's extents.
void rowCuts(OdEdCommandContext*) {
  const OdDbObjectId mark = MarkedBar(db(), u"4", 0.012);
  const OdDbObjectId view = append(YlRcCutView::createObject().get());
  g_rows[0] = cutInView(mark, view, 0, {0, 300, 600, 900, 1200});
  g_rows[1] = cutInView(mark, view, 3000, {0, 300, 600});
  std::u16string text;
  for (const OdDbObjectId& id : g_rows) {
    OdGeExtents3d box;
    OdDbEntity::cast(id.openObject())->getGeomExtents(box);
    text += u" " + win::intToText(int(box.minPoint().x)) + u"," + win::intToText(int(box.minPoint().y)) + u"-" +
            win::intToText(int(box.maxPoint().x)) + u"," + win::intToText(int(box.maxPoint().y));
  }
  ovPrintf(u"ROWCUTS%s\n", text.c_str());
}

// The scene of the semi-automatic description: a cut view with a row cut of five bars of mark 1 (at y =
// 0, 300 ... 1200) and single cuts of marks 1, 2 and 1 (at y = 3000, 4000 and 5000), each bar 1000 along
// X; a second view with a cut of mark 1 at y = 6000. "SEMISCENE" with the handles and extents.
void semiScene(OdEdCommandContext*) {
  const OdDbObjectId one = MarkedBar(db(), u"1", 0.012), two = MarkedBar(db(), u"2", 0.016);
  OdDbObjectId views[2];
  for (OdDbObjectId& view : views) view = append(YlRcCutView::createObject().get());
  const OdDbObjectId ids[5] = {cutInView(one, views[0], 0, {0, 300, 600, 900, 1200}), cutInView(one, views[0], 3000),
                               cutInView(two, views[0], 4000), cutInView(one, views[0], 5000),
                               cutInView(one, views[1], 6000)};
  std::u16string text;
  for (const OdDbObjectId& id : ids) {
    OdGeExtents3d box;
    OdDbEntity::cast(id.openObject())->getGeomExtents(box);
    text += u" " + handleOf(id) + u"=" + win::intToText(int(box.minPoint().x)) + u"," +
            win::intToText(int(box.minPoint().y)) + u"-" + win::intToText(int(box.maxPoint().x)) + u"," +
            win::intToText(int(box.maxPoint().y));
  }
  ovPrintf(u"SEMISCENE%s\n", text.c_str());
}

// The dialog library without ModMaskDialogEnd, loaded ahead of the real one: "MASKONLY 1" when it is.
void loadMaskOnly(OdEdCommandContext*) {
  const HMODULE library =
      LoadLibraryW(win::utf8ToUtf16(std::string(DESC_COMMANDS_MODS) + "/mask_only/PvReoDescription.dll").c_str());
  ovPrintf(u"MASKONLY %d\n", library ? 1 : 0);
}

// The description dialog tests' layer manager, loaded ahead of the real one, refusing the key word typed:
// "REFUSED <key word>" when it is.
void refuseLayers(OdEdCommandContext*) {
  int32_t keyWord = 0;
  if (sds_getint(u"Key word: ", &keyWord) != RTNORM) return;
  const HMODULE library =
      LoadLibraryW(win::utf8ToUtf16(std::string(DESC_DIALOG_TEST_MODS) + "/layers/PvReoLayerManager.orx").c_str());
  auto refuse = library ? reinterpret_cast<void (*)(int32_t)>(GetProcAddress(library, "DescLayers_Refuse")) : nullptr;
  if (!refuse) return;
  refuse(keyWord);
  ovPrintf(u"REFUSED %d\n", keyWord);
}

void semiAuto(OdEdCommandContext*) {
  if (auto command = exportOf<void (*)()>("SemiAutoDesc_cmd")) command();
}

// "DESCRIPTION <handle> [upper\\lower] per-part=.. lines <cut>:<bar> ..." for each description of model space.
void listDescriptions(OdEdCommandContext*) {
  OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(it->objectId().openObject());
    if (d.isNull()) continue;
    OdString upper, lower;
    d->getMasks(upper, lower);
    std::u16string lines;
    for (OdInt32 n = 0; n < d->refLineNodes().lengthRefLineNode(); ++n) {
      const YlShRefLineNode* node = d->refLineNode(n);
      for (OdInt32 i = 0; node && i < node->length(); ++i)
        lines += u" " + handleOf(node->lineAt(i)->objectId()) + u":" + win::intToText(node->lineAt(i)->marker());
    }
    ovPrintf(u"DESCRIPTION %s [%s\\%s] per-part=%d lines%s\n", handleOf(it->objectId()).c_str(), upper.c_str(),
             lower.c_str(), d->getIsDescPerPart() ? 1 : 0, lines.c_str());
  }
}

// The row description of the object of the handle typed, pre-selected as the user would: "#k" is the
// scene's single cut k, "LAST" the row dimension appended last.
void rowDescribe(OdEdCommandContext*) {
  char16_t handle[64] = {};
  if (sds_getstring(0, u"Handle: ", handle, 64) != RTNORM) return;
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbObjectId id;
  const std::u16string typed(handle);
  if (typed.size() == 2 && typed[0] == u'#' && typed[1] >= u'0' && typed[1] <= u'2') {
    id = g_cuts[typed[1] - u'0'];
  } else if (typed == u"LAST" && db) {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (YlShBarRowDimension::cast(it->objectId().openObject()).get()) id = it->objectId();
  } else if (db) {
    id = db->getOdDbObjectId(OdDbHandle(OdString(handle)));
  }
  sds_name entity, set = {0, 0};
  if (!id.isNull() && ovdbGetSdsName(entity, id) == eOk && sds_ssadd(entity, nullptr, set) == RTNORM) {
    sds_sssetfirst(nullptr, set);
    sds_ssfree(set);
  }
  RowDesc_cmd();
}

// The row style of the current settings, the description type of the next row dimension.
void rowStyle(OdEdCommandContext*) {
  int32_t style = 0;
  if (sds_getint(u"Row style: ", &style) != RTNORM) return;
  if (TZDataBarDraw* settings = getDataBarDraw()) settings->BarRowStyle = style;
}

// A formwork cut for the row cut of the handle typed: each bar's cut is worked out over the formwork
// cut's plane, and the example drawings' row cuts have none (no extents, so no pick finds their bars).
void giveFormworkCut(OdEdCommandContext*) {
  char16_t handle[64] = {};
  if (sds_getstring(0, u"Handle: ", handle, 64) != RTNORM) return;
  OdDbDatabase* d = oddbHostAppServices()->workingDatabase();
  YlRcBarCutPtr cut = d ? YlRcBarCut::cast(d->getOdDbObjectId(OdDbHandle(OdString(handle))).openObject(OdDb::kForWrite))
                        : YlRcBarCutPtr();
  if (cut.isNull()) return;
  cut->setFormCutId(d->addOdDbObject(OdDbObject::cast(odrxCreateObject(u"YlRcFormworkCut")).get()));
}

class DescServicesProbe : public OdRxModule {
public:
  void initApp() override {
    // The prompts and messages come from the text database, as the loader provides it in a session.
    LoadTextDatabase();
    const struct {
      const char16_t* name;
      void (*function)(OdEdCommandContext*);
    } commands[] = {
        {u"DSLAYERS", loadLayers}, {u"DSSCENE", scene},    {u"DSCOUNT", counts},     {u"DSADD", add},
        {u"DSREMOVE", remove},     {u"DSSHOW", show},      {u"DSEXISTS", exists},    {u"DSDESC", describe},
        {u"DSMASK", mask},         {u"DSSEND", send},      {u"DSCHANGE", change},    {u"DSCOLOUR", colour},
        {u"DSBARLIST", barList},   {u"DSREFS", references}, {u"DSERASE3", eraseThird}, {u"DSPICK", pick},
        {u"DSPICKKEEP", pickKeeping}, {u"DSPICKDESC", pickWithDescriptions}, {u"DSCUTS", cuts},
        {u"DSCOLLECT", collect},     {u"DSCOLLECTAT", collectAt}, {u"DSSEMISCENE", semiScene},
        {u"DSSEMI", semiAuto},       {u"DSLISTDESC", listDescriptions},
        {u"DSMASKONLY", loadMaskOnly}, {u"DSROWDESC", rowDescribe},
        {u"DSROWSTYLE", rowStyle}, {u"DSFORMCUT", giveFormworkCut}, {u"DSREFUSELAYERS", refuseLayers},
        {u"DSROWCUTS", rowCuts},
    };
    for (const auto& c : commands) odedRegCmds()->addCommand(kGroup, c.name, c.name, OdEdCommand::kModal, c.function);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DescServicesProbe)
