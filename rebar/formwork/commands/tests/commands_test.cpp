// The new-element and new-formwork commands with the generator dialogs stood in: their runs, states and
// drawing phases, and the section line input.
#include <string>

#include "HostScript.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "YlTzUndoEntity.h"
#include "commands_env.h"
#include "sds.h"

using namespace Formwork;

namespace {

struct Modules {
  HeldPath dialogs{std::string(FORMWORK_CMD_MODS) + "/PvReoFormwork.dll"};
  HeldPath layers{std::string(FORMWORK_MODS) + "/PvReoLayerManager.orx"};
  template <class Fn>
  Fn fn(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dialogs.module, name)));
  }
};


void script(const std::string& lines) { ovhost::scriptAppend(win::utf8ToUtf16(lines), u"test"); }

struct CutSeen {
  int type;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  double depth;
};

std::vector<CutSeen> cutsOf(const OdDbObjectId& element) {
  std::vector<CutSeen> seen;
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element);
  for (OdUInt32 i = 0; i < f->lengthCut(); ++i) {
    YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>((*f)[i]);
    CutSeen s{};
    s.type = cut->getType();
    cut->getCoordSystem(s.origin, s.x, s.y, s.z);
    s.depth = cut->getCutDepth();
    seen.push_back(s);
  }
  return seen;
}

void resetState() {
  GlobalStruct& g = Global();
  g.state = 0;
  g.savedCmdEcho = -1;
  DropList(g.selection);
  DropList(g.drawnEntities);
  DropList(g.tempEntities);
  DropList(g.hiddenEntities);
  g.solids.clear();
  g.fromSolids = false;
  RemoveDrawingReactors();
}

}  // namespace

TEST(FormworkNewElement, AnElementWithItsPlanFrontAndSideCuts) {
  Modules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  resetState();
  SetActualFormwork(nullptr);
  setShort(u"CMDECHO", 1);
  const OdDbObjectId outline = addRectangle(db, 0, 0, 2000, 400);
  ovhost::scriptClear();
  script("cutTypes=1 depth=300 count=2 elementName=E1 sourceHandling=0 GetEntities 2\n#" + handleOf(outline) + "\n\n");
  ovhost::clearOutput();
  ASSERT_TRUE(runAs(u"YlRcNewElement", [] { NewElement_cmd(); })) << win::utf16ToUtf8(ovhost::lastFailure());
  const std::string out = win::utf16ToUtf8(ovhost::output());
  EXPECT_NE(out.find("GetEntities 1"), std::string::npos) << out;
  const OdDbObjectId element(GetActualFormwork());
  ASSERT_FALSE(element.isNull()) << out;
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element);
  EXPECT_EQ(OdString(f->getName()), OdString(u"E1"));
  EXPECT_DOUBLE_EQ(f->count(), 2);
  EXPECT_DOUBLE_EQ(f->getDepth(), 300);
  f.release();
  const std::vector<CutSeen> cuts = cutsOf(element);
  ASSERT_EQ(cuts.size(), 3u) << out;
  EXPECT_EQ(cuts[0].type, 0);
  EXPECT_TRUE(cuts[0].origin.isEqualTo({0, 0, 0}));
  EXPECT_DOUBLE_EQ(cuts[0].depth, 300);
  EXPECT_EQ(cuts[1].type, 1);
  EXPECT_TRUE(cuts[1].origin.isEqualTo({0, 200, -300}))
      << cuts[1].origin.x << "," << cuts[1].origin.y << "," << cuts[1].origin.z;
  EXPECT_TRUE(cuts[1].x.isEqualTo(OdGeVector3d::kXAxis) && cuts[1].y.isEqualTo(OdGeVector3d::kZAxis) &&
              cuts[1].z.isEqualTo(-OdGeVector3d::kYAxis));
  EXPECT_DOUBLE_EQ(cuts[1].depth, 200);
  EXPECT_EQ(cuts[2].type, 2);
  EXPECT_TRUE(cuts[2].origin.isEqualTo({1000, 0, -300}))
      << cuts[2].origin.x << "," << cuts[2].origin.y << "," << cuts[2].origin.z;
  EXPECT_TRUE(cuts[2].x.isEqualTo(OdGeVector3d::kYAxis) && cuts[2].y.isEqualTo(OdGeVector3d::kZAxis) &&
              cuts[2].z.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_DOUBLE_EQ(cuts[2].depth, 1000);
  EXPECT_EQ(getShort(u"CMDECHO"), 1) << "put back";
  EXPECT_EQ(Global().state, 0);
  EXPECT_FALSE(Global().newElementRunning);
  SetActualFormwork(nullptr);
}

// Every end of a run that set CMDECHO puts it back: the dialog's failures -1 and -2, Cancel, a library
// without its export.
TEST(FormworkNewElement, EveryEndPutsCmdEchoBack) {
  Modules modules;
  ScratchDocument doc;
  for (const char* answer : {"-1", "-2", "0", "7"}) {
    resetState();
    setShort(u"CMDECHO", 1);
    ovhost::scriptClear();
    script(std::string(answer) + "\n");
    ASSERT_TRUE(runAs(u"YlRcNewElement", [] { NewElement_cmd(); }));
    EXPECT_EQ(getShort(u"CMDECHO"), 1) << answer;
    EXPECT_EQ(Global().savedCmdEcho, -1) << answer;
    EXPECT_FALSE(UndoGroupOpen()) << answer;
  }
}

TEST(FormworkNewElement, ARunDuringADrawingPhaseOnlyTidiesUp) {
  Modules modules;
  ScratchDocument doc;
  for (int state : {2, 5}) {
    resetState();
    Global().state = state;
    SavedAutoSave() = 13;
    setShort(u"SAVETIME", 0);
    ovhost::scriptClear();
    ovhost::clearOutput();
    ASSERT_TRUE(runAs(u"YlRcNewElement", [] { NewElement_cmd(); }));
    EXPECT_EQ(Global().state, state);
    EXPECT_EQ(getShort(u"SAVETIME"), 13);
    EXPECT_EQ(win::utf16ToUtf8(ovhost::output()).find("NGb"), std::string::npos) << "no dialog";
  }
  resetState();
  setShort(u"SAVETIME", 10);
}

TEST(FormworkNewFormwork, TheEndRefusedWhileACommandRuns) {
  resetState();
  Global().state = 5;
  int32_t answer = -1;
  ASSERT_TRUE(runAs(u"FWOTHER", [&] { answer = TheEnd(1); }));
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(Global().state, 5);
  EXPECT_EQ(TheEnd(1), 1);
  EXPECT_EQ(Global().state, 4);
  EXPECT_EQ(Global().endReason, 1);
  Global().state = 2;
  EXPECT_EQ(TheEnd(0), 1);
  EXPECT_EQ(Global().state, 1);
  EXPECT_EQ(Global().endReason, 0);
  resetState();
}

TEST(FormworkNewFormwork, NoElementOnlyTheMarkerAndSaveTime) {
  Modules modules;
  ScratchDocument doc;
  resetState();
  SetActualFormwork(nullptr);
  SavedAutoSave() = 21;
  UndoMarkerId() = OdDbObjectId();
  ovhost::scriptClear();
  ovhost::clearOutput();
  EXPECT_EQ(NewFormwork_cmd(), 0);
  EXPECT_EQ(getShort(u"SAVETIME"), 21);
  EXPECT_EQ(Global().state, 0);
  EXPECT_EQ(win::utf16ToUtf8(ovhost::output()).find("Gb"), std::string::npos);
  setShort(u"SAVETIME", 10);
}
