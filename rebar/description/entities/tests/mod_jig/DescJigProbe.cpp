// A test plug-in for the host program: one command per form of the description jig, the row-mask
// keyword, the cut description builder over a row cut and a bar cut of its own, and the guard that the
// drawing holds cuts (also past an entity that refuses to open). Each command prints one line of what
// it left behind; the dialog library's stand-in is loaded from its folder by DJDIALOGS.
#include <set>
#include <string>

#include "CBubbleCreator.h"
#include "CRowDescCreator.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DescDialogData.h"
#include "EdCommandStack.h"
#include "GiRecorder.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "RxModule.h"
#include "TZDataBarDraw.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlShBarDescriptionJig.h"
#include "counting_jig.h"
#include "cut_scene.h"
#include "factory_texts.h"
#include "YlShBarLineDescription.h"
#include "YlShRefLine.h"
#include "win/module.h"
#include "win/text.h"

namespace {

const char16_t kGroup[] = u"DESC_JIG_PROBE";

// An entity that refuses to be opened while `sealed` is set.
bool sealed = false;
class SealedEntity : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(SealedEntity);

protected:
  OdResult subOpen(OdDb::OpenMode mode) override { return sealed ? eWasOpenForWrite : OdDbEntity::subOpen(mode); }
};

}  // namespace

ODRX_DXF_DEFINE_MEMBERS(SealedEntity, OdDbEntity, DBOBJECT_CONSTR, 1, 0, 1, u"SEALEDENTITY", u"SealedEntity | test")

namespace {

OdDbDatabase* db() { return oddbHostAppServices()->workingDatabase(); }

struct Scene {
  OdDbObjectId row, single;
};
Scene g_scene;
uint8_t g_selector = 1;

std::u16string pt(const OdGePoint3d& p) { return win::format(u"%.2f,%.2f", p.x, p.y); }

unsigned entities() {
  OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
  return space->entityIds().size();
}

// Drags with the prompts, no layers, no colours.
bool run(YlShBarDescriptionJig& jig, const char16_t* prompt, OdDbObjectId& id, bool askAngle,
         const char16_t* secondPrompt = nullptr) {
  jig.setPrompts(prompt, secondPrompt);
  return jig.run(&id, OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), false, askAngle,
                 0, 0, 0, 0, 0.0, 0.0);
}

// "<what> placed=<0|1> null=<0|1> added=<n> updates=<n> at=<x,y> angle=<degrees>"
void report(const char16_t* what, bool placed, const OdDbObjectId& id, unsigned before, int updates,
            const std::u16string& extra = u"") {
  std::u16string at = u"-", angle = u"-";
  if (!id.isNull()) {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(id.openObject());
    if (!d.isNull()) {
      at = pt(d->insertPoint());
      angle = win::format(u"%.1f", d->getAngle() * 180.0 / OdaPI);
    }
  }
  ovPrintf(u"%s placed=%d null=%d added=%u updates=%d at=%s angle=%s%s\n", what, placed ? 1 : 0, id.isNull() ? 1 : 0,
           entities() - before, updates, at.c_str(), angle.c_str(), extra.c_str());
}

// The dialog library's stand-in, so that the jig's calls by name find it; the lacking one has no row
// parameters.
void loadFrom(const char* folder) {
  const HMODULE library = LoadLibraryW(
      win::utf8ToUtf16(std::string(DESC_DIALOG_MODS) + "/" + folder + "/PvReoDescription.dll").c_str());
  ovPrintf(u"DIALOGS %d\n", library ? 1 : 0);
}
void loadDialogs(OdEdCommandContext*) { loadFrom("dialogs"); }
void loadLackingDialogs(OdEdCommandContext*) { loadFrom("lacking"); }

OdDbObjectId barOf(const char16_t* item, double diameter) { return MarkedBar(db(), item, diameter); }

OdDbObjectId appendCut(YlRcBarCut* cut, const OdDbObjectId& definition, const OdDbObjectId& view) {
  return AppendCut(db(), cut, definition, view);
}

// A cut view with a row cut of three bars of mark 4, 1000 long, at y = 0, 300 and 600 (lying in the
// drawing), and a bar cut of mark 5 at y = 1000.
void makeCuts(OdEdCommandContext*) {
  YlRcCutViewPtr view = YlRcCutView::createObject();
  const OdDbObjectId viewId =
      OdDbBlockTableRecordPtr(db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(view.get());
  view.release();
  YlRcBarRowCutPtr row = YlRcBarRowCut::createObject();
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  for (double y : {0.0, 300.0, 600.0}) {
    placements.append(OdGeMatrix3d::translation(OdGeVector3d(0, y, 0)));
    inCut.append(true);
  }
  row->setTransMatrixArray(placements, inCut);
  g_scene.row = appendCut(row.get(), barOf(u"4", 0.012), viewId);
  YlRcBarCutPtr single = YlRcBarCut::createObject();
  single->setCutMatrix(OdGeMatrix3d::translation(OdGeVector3d(0, 1000, 0)));
  g_scene.single = appendCut(single.get(), barOf(u"5", 0.016), viewId);
  ovPrintf(u"CUTS %d\n", g_scene.row.isNull() || g_scene.single.isNull() ? 0 : 1);
}

void seal(OdEdCommandContext*) {
  OdSmartPtr<SealedEntity> entity = SealedEntity::createObject();
  OdDbBlockTableRecordPtr(db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(entity.get());
  entity.release();
  sealed = true;
  ovPrintf(u"SEALED\n");
}

void unseal(OdEdCommandContext*) { sealed = false; }

void requireCuts(OdEdCommandContext*) { ovPrintf(u"REQUIRE %d\n", RequireCutsInDrawing(true, true)); }

// One reference line from the first bar; the mask button is the keyword's call; the angle is asked.
void oneLine(OdEdCommandContext*) {
  const unsigned before = entities();
  CountingJig jig(OdGePoint3d(500, 0, 0), u"&I", nullptr, u"&N", nullptr, g_scene.row, nullptr, nullptr, nullptr);
  OdDbObjectId id;
  const bool placed = run(jig, u"\nPlace the description: ", id, true, u"\nnever shown");
  report(u"ONE", placed, id, before, jig.updates);
}

void switchPrompt() {
  ovPrintf(u"CALLBACK\n");
  g_selector = 1;
}

// The prompt selector starts at 0 (the other prompt) and the keyword's call sets it; the point slides
// along X only.
void selected(OdEdCommandContext*) {
  const unsigned before = entities();
  const OdGeVector3d along = OdGeVector3d::kXAxis;
  g_selector = 0;
  CountingJig jig(OdGePoint3d(500, 300, 0), u"&I", nullptr, nullptr, nullptr, OdDbObjectId(), &g_selector, &along,
                  nullptr);
  jig.setAltPrompt(u"\nOther prompt: ");
  jig.setKeywordCallback(switchPrompt);
  OdDbObjectId id;
  const bool placed = run(jig, u"\nMain prompt: ", id, false);
  report(u"SELECT", placed, id, before, jig.updates);
}

void freeBubble(OdEdCommandContext*, bool arc) {
  const unsigned before = entities();
  CountingJig jig(OdaPI / 6, u"&I", nullptr, u"&N", nullptr, OdDbObjectId(), nullptr, arc);
  OdDbObjectId id;
  const bool placed = run(jig, u"\nPlace the bubble: ", id, false);
  OdDbObjectPtr made = id.isNull() ? OdDbObjectPtr() : id.openObject();
  report(arc ? u"ARC" : u"FREE", placed, id, before, jig.updates,
         u" class=" + std::u16string(made.isNull() ? u"-" : made->isA()->name().c_str()));
}
void freeCircle(OdEdCommandContext* c) { freeBubble(c, false); }
void freeArc(OdEdCommandContext* c) { freeBubble(c, true); }

// Lines to the three bars of the row cut and to the bar cut, in one node.
void severalLines(OdEdCommandContext*) {
  const unsigned before = entities();
  OdDbObjectIdArray ids;
  for (const OdDbObjectId& id : {g_scene.row, g_scene.row, g_scene.row, g_scene.single}) ids.append(id);
  CountingJig jig(OdArray<OdGePoint3d>{OdGePoint3d(700, 0, 0), OdGePoint3d(700, 300, 0), OdGePoint3d(700, 600, 0),
                                       OdGePoint3d(700, 1000, 0)},
                  u"&I", nullptr, u"&N", u"&D1", ids, OdArray<int32_t>{0, 1, 2, -1}, nullptr);
  OdDbObjectId id;
  const bool placed = run(jig, u"\nPlace the description: ", id, false);
  std::u16string extra = u" nodes=-";
  if (!id.isNull()) {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(id.openObject());
    extra = win::format(u" nodes=%d lines=%d object=%d", d->lengthRefLineNode(),
                        d->lengthRefLineNode() ? d->refLineNode(0)->length() : 0,
                        d->getDescObjectId() == g_scene.row ? 1 : 0);
  }
  report(u"SEVERAL", placed, id, before, jig.updates, extra);
}

void side(OdEdCommandContext*) {
  const unsigned before = entities();
  CountingJig jig(OdGePoint3d(2500, 0, 0), OdGeVector3d(-200, 0, 0), OdGeVector3d(0, -100, 0),
                  OdGeVector3d(200, 0, 0), OdGeVector3d(0, -100, 0), u"&I", nullptr, u"&N", nullptr, g_scene.row, nullptr);
  OdDbObjectId id;
  const bool placed = run(jig, u"\nPlace the side description: ", id, false);
  report(u"SIDE", placed, id, before, jig.updates);
}

// Five layers of their own and the colours 1 to 4; the colours show in what the description draws.
void line(OdEdCommandContext*) {
  const unsigned before = entities();
  OdDbObjectId layers[5];
  {
    OdDbSymbolTablePtr table = db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    int i = 0;
    for (const char16_t* name : {u"DJ1", u"DJ2", u"DJ3", u"DJ4", u"DJ5"}) {
      layers[i] = table->getAt(name);
      if (layers[i].isNull()) {
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(name);
        layers[i] = table->add(layer.get());
      }
      ++i;
    }
  }
  CountingJig jig(OdGePoint3d(0, 2500, 0), OdGeVector3d(0, 300, 0), OdGeVector3d(1500, 0, 0), u"&I", nullptr, u"&N",
                  nullptr, g_scene.row, nullptr, true, nullptr, nullptr);
  jig.setPrompts(u"\nPlace the line description: ", nullptr);
  OdDbObjectId id;
  const bool placed = jig.run(&id, layers[0], layers[1], layers[2], layers[3], layers[4], false, false, 1, 2, 3, 4,
                              0.0, 0.0);
  std::u16string extra;
  if (!id.isNull()) {
    YlShBarLineDescriptionPtr d = YlShBarLineDescription::cast(id.openObject());
    OdDbObjectId got[5];
    d->getLayers(got[0], got[1], got[2], got[3], got[4]);
    int same = 0;
    for (int i = 0; i < 5; ++i) same += got[i] == layers[i] ? 1 : 0;
    OdGiRecorder recorder;
    recorder.draw(d.get());
    std::set<int> colours;
    for (const OdGiRecord& r : recorder.records())
      if (r.traits.color >= 1 && r.traits.color <= 4) colours.insert(r.traits.color);
    extra = win::format(u" layers=%d colours=", same);
    for (int c : colours) extra += win::format(u"%d", c);
  }
  report(u"LINE", placed, id, before, jig.updates, extra);
}

// A description made here, dragged as it is.
void wrap(OdEdCommandContext*) {
  const unsigned before = entities();
  YlShBarDescriptionPtr made = YlShBarDescription::createObject();
  made->addInnerText(u"&I");
  made->setInsertPoint(OdGePoint3d(3300, 0, 0));
  CountingJig jig(made.get(), OdGePoint3d(3300, 0, 0));
  made.release();
  OdDbObjectId id;
  const bool placed = run(jig, u"\nPlace it: ", id, false);
  report(u"WRAP", placed, id, before, jig.updates);
}

// The row description's keyword: the row parameters edit the row mask, the description takes it again.
void rowMask(OdEdCommandContext*) {
  const unsigned before = entities();
  TZDataBarDraw* settings = getDataBarDraw();
  if (settings) settings->setBarRowPerpenDescMask(u"&N&D1");
  CRowDescCreator creator;
  creator.loadRowMask();
  CountingJig jig(OdGePoint3d(1000, 600, 0), u"&I", nullptr, creator.upperMask, nullptr, g_scene.row, nullptr, nullptr,
                  nullptr);
  jig.setKeywordCallback(CallOnRowDescParams);
  OdDbObjectId id;
  const bool placed = run(jig, u"\nPlace the row description: ", id, false);
  std::u16string extra;
  if (!id.isNull()) {
    OdString upper, lower;
    YlShBarDescription::cast(id.openObject())->getMasks(upper, lower);
    extra = u" upper=[" + std::u16string(upper.c_str()) + u"] lower=[" + std::u16string(lower.c_str()) + u"]";
  }
  report(u"ROWMASK", placed, id, before, jig.updates, extra);
}

// The semi-automatic road: the drawing holds cuts, the first bar of the row cut is picked, the dialog
// chose the two other bars and the bar cut, and the builder places one description over all of them.
void bubble(OdEdCommandContext*) {
  if (RequireCutsInDrawing(true, true) != 1) {
    ovPrintf(u"BUBBLE nocuts\n");
    return;
  }
  const unsigned before = entities();
  CBubbleCreator builder;
  builder.add(g_scene.row, OdGePoint3d(300, 0, 0), 0);
  OdDbObjectIdArray ids;
  for (const OdDbObjectId& id : {g_scene.row, g_scene.row, g_scene.row, g_scene.single}) ids.append(id);
  builder.collectAttachPoints(ids, OdArray<int32_t>{0, 1, 2, 0});
  DescDialogData params{};
  params.withoutRefLine = 1;
  std::char_traits<char16_t>::copy(params.mask, u"&N\\&D1", 7);
  OdDbObjectId id;
  const bool placed = builder.createDescription(OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId(),
                                                params, &id, false);
  std::u16string extra = win::format(u" entries=%d", int(builder.objectIds.size()));
  if (!id.isNull()) {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(id.openObject());
    OdString upper, lower;
    d->getMasks(upper, lower);
    OdDbObjectId got;
    builder.getDescriptionId(got);
    int listed = 0;
    for (const OdDbObjectId& cut : {g_scene.row, g_scene.single}) {
      OdDbObjectPtr object = cut.openObject();
      const OdArray<OdDbObjectId>* descriptions = YlRcBarCut::cast(object)->getDescIdArr();
      if (descriptions && descriptions->contains(id)) ++listed;
    }
    extra += win::format(u" lines=%d suppress=%d listed=%d same=%d", d->refLineNode(0)->length(),
                         d->getSuppressFlag() ? 1 : 0, listed, got == id ? 1 : 0);
    extra += u" upper=[" + std::u16string(upper.c_str()) + u"] lower=[" + std::u16string(lower.c_str()) + u"]";
  }
  report(u"BUBBLE", placed, id, before, 0, extra);
}

class DescJigProbe : public OdRxModule {
public:
  void initApp() override {
    // The prompts and messages come from the text database, as the loader provides it in a session.
    LoadTextDatabase();
    SealedEntity::rxInit();
    const struct {
      const char16_t* name;
      void (*function)(OdEdCommandContext*);
    } commands[] = {
        {u"DJDIALOGS", loadDialogs}, {u"DJLACKING", loadLackingDialogs}, {u"DJCUTS", makeCuts},       {u"DJSEAL", seal},         {u"DJUNSEAL", unseal},
        {u"DJREQUIRE", requireCuts}, {u"DJONE", oneLine},         {u"DJSELECT", selected},   {u"DJFREE", freeCircle},
        {u"DJARC", freeArc},         {u"DJSEVERAL", severalLines}, {u"DJSIDE", side},        {u"DJLINE", line},
        {u"DJWRAP", wrap},           {u"DJROWMASK", rowMask},     {u"DJBUBBLE", bubble},
    };
    for (const auto& c : commands) odedRegCmds()->addCommand(kGroup, c.name, c.name, OdEdCommand::kModal, c.function);
  }
  void uninitApp() override {
    odedRegCmds()->removeGroup(kGroup);
    SealedEntity::rxUninit();
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DescJigProbe)
