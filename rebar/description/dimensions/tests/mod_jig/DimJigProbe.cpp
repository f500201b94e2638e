// A test plug-in for the host program: a straight row and a fan of radial bars of its own, and one
// command per placing jig over them, so scripts drive the drags. Each command prints one line of what it
// left behind; a placed dimension registers with its cuts as the row description has it do. DMJDIALOGS
// loads the dialog library's stand-in from its folder. DMJPICK takes a drawing's dimension by its handle
// instead of the placed one, DMJTEXT drags its first text and DMJSHOW prints where it stands. DMJRUN runs the
// command named next inside its own, as a plug-in's command runs one (CMDNAMES reads "DMJRUN'<name>").
#include <cmath>
#include <string>

#include "CRowDescCreator.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbText.h"
#include "DbHostAppServices.h"
#include "DescTextHelpers.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RowDescDialogData.h"
#include "RxModule.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "YlShBarRowDimensionJig.h"
#include "placed_row.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

namespace {

const char16_t kGroup[] = u"DIM_JIG_PROBE";

OdDbDatabase* db() { return oddbHostAppServices()->workingDatabase(); }

OdDbObjectId g_straight, g_fan, g_dimension;

unsigned entities() {
  OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
  return space->entityIds().size();
}

OdDbObjectId rowCut(const OdGePoint3d& a, const OdGePoint3d& b, const OdArray<OdGeMatrix3d>& placements) {
  OdArray<bool> inCut;
  for (unsigned i = 0; i < placements.size(); ++i) inCut.append(true);
  return placedRowCut(db(), a, b, placements, inCut);
}

void makeRows(OdEdCommandContext*) {
  OdArray<OdGeMatrix3d> along, fan;
  for (int i = 0; i < 5; ++i) {
    along.append(OdGeMatrix3d::translation(OdGeVector3d(100.0 * i, 0, 0)));
    fan.append(OdGeMatrix3d::rotation(10.0 * i * M_PI / 180.0, OdGeVector3d::kZAxis));
  }
  g_straight = rowCut(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0.2, 0), along);
  g_fan = rowCut(OdGePoint3d(1, 0, 0), OdGePoint3d(1.2, 0, 0), fan);
  ovPrintf(u"ROWS %d\n", !g_straight.isNull() && !g_fan.isNull() ? 1 : 0);
  ovPrintf(u"CUTS straight=%ls fan=%ls\n", g_straight.getHandle().ascii().c_str(), g_fan.getHandle().ascii().c_str());
}

void loadDialogs(OdEdCommandContext*) {
  HMODULE library = LoadLibraryW(win::utf8ToUtf16(std::string(DESC_DIALOG_MODS) + "/dialogs/PvReoDescription.dll").c_str());
  ovPrintf(u"DIALOGS %d\n", library ? 1 : 0);
}

template <class Base>
struct Counting : Base {
  int updates = 0;
  bool update() override {
    ++updates;
    return Base::update();
  }
};

void prepare(OvEdJig&, OdString& dialog, OdString& plain, RowDescDialogData*& settings, CRowDescCreator& creator) {
  dialog = u"\nPlace the dimension (dialog open): ";
  plain = u"\nPlace the dimension: ";
  settings = &creator.dialogData;
}

// "<what> result=<n> added=<n> updates=<n> layout=<n> <extra>"
void report(const char16_t* what, Orva::ErrorStatus result, unsigned before, int updates, const RowDescDialogData& d,
            const std::u16string& extra) {
  ovPrintf(u"%ls result=%d added=%d updates=%d layout=%d%ls\n", what, int(result), int(entities() - before), updates,
           int(d.layout), extra.c_str());
}

void straight(bool open, bool offset, int layout) {
  const unsigned before = entities();
  CRowDescCreator creator;
  creator.dialogData.dialogOpen = open ? 1 : 0;
  creator.dialogData.layout = layout;
  setRowCutOffset(offset);
  Counting<YlShBarRowDimensionJig> jig;
  jig.setUp(true, true, OdDbObjectIdArray({g_straight}), 0, 4, -2, false, &creator);
  prepare(jig, jig.promptDialog, jig.promptPlain, jig.descSettings, creator);
  OdDbObjectId id;
  const Orva::ErrorStatus result = jig.run(id);
  setRowCutOffset(false);
  // As the row description does with each dimension it places: the dimension registers with its cuts.
  if (!id.isNull()) NotifyRowDimensionObjects(id);
  std::u16string extra;
  if (!id.isNull()) {
    g_dimension = id;
    ovPrintf(u"DIMENSION %ls\n", id.getHandle().ascii().c_str());
    YlShBarRowDimensionPtr d = YlShBarRowDimension::cast(id.openObject());
    const OdGeVector3d v = d->getScaledExtLineVec();
    extra = win::format(u" ext=%.2f,%.2f", v.x, v.y);
  }
  report(u"ROWJIG", result, before, jig.updates, creator.dialogData, extra);
}
void rowJig(OdEdCommandContext*) { straight(true, false, 1); }
void rowJigPlain(OdEdCommandContext*) { straight(false, false, 1); }
void rowJigOffset(OdEdCommandContext*) { straight(true, true, 2); }

void arcJig(OdEdCommandContext*) {
  const unsigned before = entities();
  CRowDescCreator creator;
  creator.dialogData.dialogOpen = 1;
  Counting<YlShBarArcDimensionJig> jig;
  jig.setUp(true, OdDbObjectIdArray({g_fan}), 0, 4, &creator);
  prepare(jig, jig.promptDialog, jig.promptPlain, jig.descSettings, creator);
  OdDbObjectId id;
  const Orva::ErrorStatus result = jig.run(id);
  if (!id.isNull()) NotifyRowDimensionObjects(id);
  std::u16string extra = win::format(u" centre=%.2f,%.2f", jig.jigCenter.x, jig.jigCenter.y);
  if (!id.isNull()) {
    YlShBarArcDimensionPtr d = YlShBarArcDimension::cast(id.openObject());
    OdGePoint3d center, first, middle, last;
    bool sense = false;
    d->getOrientationParams(OdGePoint3d(), center, first, middle, last, sense);
    extra += win::format(u" class=%ls radius=%.2f", d->isA()->name().c_str(), first.distanceTo(center) * 1000.0);
  }
  report(u"ARCJIG", result, before, jig.updates, creator.dialogData, extra);
}

// The dimension of the handle asked (LAST: the newest) becomes the one DMJTEXT and DMJSHOW work on.
void pick(OdEdCommandContext*) {
  char16_t handle[64] = {};
  if (sds_getstring(0, u"\nHandle: ", handle, 64) != RTNORM) return;
  if (std::u16string(handle) != u"LAST") {
    g_dimension = db()->getOdDbObjectId(OdDbHandle(handle));
  } else {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIdArray ids = space->entityIds(); !ids.isEmpty(); ids.removeLast())
      if (!YlShBarRowDimension::cast(ids.last().openObject()).isNull()) {
        g_dimension = ids.last();
        break;
      }
  }
  ovPrintf(u"PICKED %d %ls\n", YlShBarRowDimension::cast(g_dimension.openObject()).isNull() ? 0 : 1,
           g_dimension.getHandle().ascii().c_str());
}

// The dimension's first text dragged 50 up by its grip.
void moveText(OdEdCommandContext*) {
  YlShBarRowDimensionPtr d = YlShBarRowDimension::cast(g_dimension.openObject(OdDb::kForWrite));
  if (d.isNull()) return;
  OdGePoint3dArray grips;
  d->getGripPoints(grips);
  const OdResult moved = grips.length() > 3 ? d->moveGripPointsAt(OdIntArray({3}), OdGeVector3d(0, 50, 0)) : eInvalidInput;
  ovPrintf(u"TEXTMOVED %d\n", moved == eOk ? 1 : 0);
}

// "SHOWN ext=<x,y> line=<x,y> text=<x,y> says=<texts>": the dimension's extension vector, the first grip of
// its line, where its first text stands and the texts it explodes into.
void show(OdEdCommandContext*) {
  YlShBarRowDimensionPtr d = YlShBarRowDimension::cast(g_dimension.openObject());
  if (d.isNull()) {
    ovPrintf(u"SHOWN none\n");
    return;
  }
  OdGePoint3dArray grips;
  d->getGripPoints(grips);
  const OdGeVector3d v = d->getScaledExtLineVec();
  const OdGePoint3d line = grips.length() > 1 ? grips[1] : OdGePoint3d(), text = grips.length() > 3 ? grips[3] : OdGePoint3d();
  std::u16string says;
  OdRxObjectPtrArray pieces;
  d->explode(pieces);
  for (const OdRxObjectPtr& piece : pieces)
    if (const OdDbText* t = OdDbText::cast(piece).get()) says += (says.empty() ? u"" : u" ") + std::u16string(t->textString().c_str());
  ovPrintf(u"SHOWN ext=%.1f,%.1f line=%.1f,%.1f text=%.1f,%.1f says=%ls\n", v.x, v.y, line.x, line.y, text.x, text.y,
           says.c_str());
}

// The command named next, run inside this one; its prompts take the lines after the name.
void runInside(OdEdCommandContext* context) {
  char16_t name[64] = u"";
  if (sds_getstring(0, u"Command to run inside: ", name, 64) != RTNORM) return;
  odedRegCmds()->executeCommand(OdString(name), context);
}

class DimJigProbe : public OdRxModule {
public:
  void initApp() override {
    const struct {
      const char16_t* name;
      void (*function)(OdEdCommandContext*);
    } commands[] = {
        {u"DMJROWS", makeRows},       {u"DMJDIALOGS", loadDialogs}, {u"DMJROW", rowJig},
        {u"DMJROWPLAIN", rowJigPlain}, {u"DMJOFFSET", rowJigOffset}, {u"DMJARC", arcJig},
        {u"DMJTEXT", moveText},       {u"DMJPICK", pick},       {u"DMJSHOW", show},
        {u"DMJRUN", runInside},
    };
    for (const auto& c : commands) odedRegCmds()->addCommand(kGroup, c.name, c.name, OdEdCommand::kModal, c.function);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DimJigProbe)
