// Attach's edges (spaces, keywords at the insertion jig, the block name, files found through
// XREFSAVEPATH and the file dialog), the scale jig's answers, XREF without dialogs, the module's commands
// and language switch, and the block name and bind type dialogs driven by the scripted user.
#include "DbBlockTableRecord.h"
#include "Fixture.h"
#include "OrvaCommon.h"
#include "OvLangResources.h"
#include "RxDynamicLinker.h"
#include "XRefDialogs.h"
#include "XRefJigs.h"
#include "XRefModule.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/module.h"

namespace {

class XRefAttach : public XRefCommand {
protected:
  OdDbObjectId referenceSpace(const char16_t* name) { return onlyInsertOf(name)->ownerId(); }
  OdGeScale3d scaleAfter(const std::u16string& answers, OvEdJig::DragStatus& status, double angModeBefore = 0.0) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    OvEdXRefReferenceScalingJig jig(reference);
    jig.m_base = OdGePoint3d(100, 50, 0);
    OrvaSharedGlobals::SetAngModeDistance(angModeBefore);
    ovhost::scriptAppend(answers, u"test");
    status = dragScale(jig);
    return OdGeScale3d(jig.m_x, jig.m_y, jig.m_z);
  }
};

}  // namespace

TEST_F(XRefAttach, ScaleDragAnswers) {
  start();
  const struct {
    const char16_t* answers;
    OvEdJig::DragStatus status;
    double x, y, z;
  } cases[] = {
      {u"\n\n", OvEdJig::kNormal, 1, 1, 1},          // Enter twice
      {u"2\n\n", OvEdJig::kNormal, 2, 2, 1},         // a number, then Enter for Y
      {u"2\n3\n", OvEdJig::kNormal, 2, 3, 1},
      {u"103,50\n", OvEdJig::kNormal, 3, 1, 1},      // an offset of (3, 0, 0): zero offsets become 1
      {u"-2\n4\n\n", OvEdJig::kNormal, 4, 4, 1},     // a negative number is asked again
      {u"XYZ\n2\n3\n4\n", OvEdJig::kNormal, 2, 3, 4},
      {u"^C\n", OvEdJig::kCancel, 1, 1, 1},
  };
  for (const auto& c : cases) {
    OvEdJig::DragStatus status;
    const OdGeScale3d s = scaleAfter(c.answers, status, 7.0);
    EXPECT_EQ(status, c.status) << win::utf16ToUtf8(c.answers);
    EXPECT_NEAR(s.sx, c.x, 1e-9) << win::utf16ToUtf8(c.answers);
    EXPECT_NEAR(s.sy, c.y, 1e-9) << win::utf16ToUtf8(c.answers);
    EXPECT_NEAR(s.sz, c.z, 1e-9) << win::utf16ToUtf8(c.answers);
    // The sampler puts the angle-mode distance back on every way out.
    EXPECT_EQ(OrvaSharedGlobals::GetAngModeDistance(), 7.0);
  }
  EXPECT_NE(out().find("A positive, non-zero value is needed"), std::string::npos) << out();
}

TEST_F(XRefAttach, SamplersTellNoChange) {
  start();
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  OvEdXRefReferenceInsertJig insert(reference);
  ovhost::scriptAppend(u"drag 5,5\ndrag 5,5\n", u"test");
  EXPECT_EQ(insert.sampler(), OvEdJig::kNormal);
  EXPECT_EQ(insert.sampler(), OvEdJig::kNoChange);
  OvEdXRefReferenceRotationJig rotation(reference);
  ovhost::scriptAppend(u"drag 30\ndrag 30\ndrag 31\n", u"test");
  EXPECT_EQ(rotation.sampler(), OvEdJig::kNormal);
  EXPECT_EQ(rotation.sampler(), OvEdJig::kNoChange);
  EXPECT_EQ(rotation.sampler(), OvEdJig::kNormal);
  OvEdXRefReferenceScalingJig scaling(reference);
  scaling.m_base = OdGePoint3d(1, 1, 0);
  ovhost::scriptAppend(u"drag 2,2\ndrag 1,1\n", u"test");
  EXPECT_EQ(scaling.sampler(), OvEdJig::kNormal);
  EXPECT_EQ(scaling.sampler(), OvEdJig::kNoChange);
}

TEST_F(XRefAttach, SpaceFollowsTilemodeAndViewport) {
  makePlan("a.dwg");
  makePlan("b.dwg");
  makePlan("c.dwg");
  start();
  attach("a.dwg");
  EXPECT_EQ(referenceSpace(u"a"), db()->getModelSpaceId());
  db()->setTILEMODE(false);
  ovedSetVar(u"CVPORT", 1);
  attach("b.dwg");
  EXPECT_EQ(referenceSpace(u"b"), db()->getPaperSpaceId());
  ovedSetVar(u"CVPORT", 2);
  attach("c.dwg");
  EXPECT_EQ(referenceSpace(u"c"), db()->getModelSpaceId());
}

TEST_F(XRefAttach, KeywordsAtTheInsertionJigSetScaleAndRotation) {
  makePlan("plan.dwg");
  start();
  ovedSetVar(u"RFILEDIA", 0);
  // Scale for all axes, then the rotation: neither jig runs afterwards.
  ASSERT_EQ(run(u"-XREF\nATTACH\n" + path("plan") + u"\nS\n3\nR\n45\n5,5\n"), 0) << out();
  OdDbBlockReferencePtr insert = onlyInsertOf(u"plan");
  ASSERT_FALSE(insert.isNull()) << out();
  EXPECT_TRUE(insert->position().isEqualTo(OdGePoint3d(5, 5, 0)));
  EXPECT_NEAR(insert->scaleFactors().sz, 3.0, 1e-9);
  EXPECT_NEAR(insert->rotation(), M_PI / 4, 1e-9);
  EXPECT_EQ(out().find("Enter X scale factor, specify"), std::string::npos) << out();
}

TEST_F(XRefAttach, FileNamesBlockNamesAndRefusals) {
  makePlan("plan.dwg");
  makePlan("a;b.dwg");
  start();
  // Found only through XREFSAVEPATH: the reference keeps the name as given.
  ovedSetVar(u"RFILEDIA", 0);
  {
    sds_resbuf rb{};
    rb.restype = RTSTR;
    std::u16string folder = path("");
    rb.resval.rstring = folder.data();
    getSysvarManagerInterface(nullptr)->setVar(u"XREFSAVEPATH", &rb);
  }
  handOver(chain({code(1), text(u"plan.dwg"), OdResBuf::newRb(OdResBufType::kRt3dPoint, OdGePoint3d()),
                  OdResBuf::newRb(OdResBufType::kRt3dPoint, OdGePoint3d(1, 1, 1)),
                  OdResBuf::newRb(OdResBufType::kRtReal, 0.0)}));
  ASSERT_FALSE(block(u"plan").isNull()) << out();
  EXPECT_EQ(std::u16string(block(u"plan")->pathName().c_str()), u"plan.dwg");

  // A derived name the table refuses asks for one; Cancel leaves the drawing as it was.
  ovhost::clearXRefNotices();
  ASSERT_TRUE(ui::script::load(u"cancel"));
  handOver(chain({code(1), text(path("a;b.dwg"))}));
  EXPECT_TRUE(block(u"a;b").isNull());
  EXPECT_EQ(ovhost::xrefNotices().back().substr(0, 9), u"attach 2 ");
  // ... and OK takes the name typed.
  ui::transcript::clear();
  ASSERT_TRUE(ui::script::load(u"type 10092 \"ab\"; ok"));
  handOver(chain({code(1), text(path("a;b.dwg")), OdResBuf::newRb(OdResBufType::kRt3dPoint, OdGePoint3d()),
                  OdResBuf::newRb(OdResBufType::kRt3dPoint, OdGePoint3d(1, 1, 1)),
                  OdResBuf::newRb(OdResBufType::kRtReal, 0.0)}));
  ASSERT_FALSE(block(u"ab").isNull()) << out() << [this] { std::string a; for (auto& n : ovhost::xrefNotices()) a += win::utf16ToUtf8(n) + "\n"; return a; }() << "\nUI: " << [] { std::string a; for (auto& l : ui::transcript::lines()) a += l + "\n"; return a; }();
  EXPECT_TRUE(block(u"ab")->isFromExternalReference());

  // A name taken by an ordinary block: nothing is added.
  {
    OdDbBlockTablePtr table = db()->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr plain = OdDbBlockTableRecord::createObject();
    plain->setName(u"taken");
    table->add(plain);
  }
  makePlan("taken.dwg");
  handOver(chain({code(1), text(path("taken.dwg"))}));
  EXPECT_NE(out().find("Block taken is not an external reference"), std::string::npos) << out();
  EXPECT_FALSE(block(u"taken")->isFromExternalReference());
  // The drawing itself cannot be attached.
  run(u"SAVE\n" + path("self.dwg") + u"\n");
  handOver(chain({code(1), text(path("self.dwg"))}));
  EXPECT_NE(out().find("A drawing cannot reference itself"), std::string::npos) << out();
  EXPECT_TRUE(block(u"self").isNull());
}

TEST_F(XRefAttach, FilePromptAndFileDialog) {
  makePlan("plan.dwg");
  std::filesystem::copy_file(dir / "plan.dwg", dir / "plan.old");
  start();
  ovedSetVar(u"RFILEDIA", 0);
  // A name with a dot is searched as typed; one that is not found is asked again.
  ASSERT_EQ(run(u"-XREF\nATTACH\n" + path("nothere.old") + u"\n" + path("plan.old") + u"\n0,0\n\n\n0\n"), 0)
      << out();
  EXPECT_NE(out().find("Cannot find the file " + win::utf16ToUtf8(path("nothere.old"))), std::string::npos);
  EXPECT_FALSE(block(u"plan").isNull());
  std::u16string saved;
  getSysvarManagerInterface(nullptr)->getString(u"XREFSAVEPATH", saved);
  EXPECT_EQ(saved, path(""));
  // "~" goes to the file dialog; a file of the folder it opened in is given by its name alone.
  makePlan("site.dwg");
  ASSERT_EQ(run(u"-XREF\nOVERLAY\n~\n" + path("site.dwg") + u"\n1,1\n\n\n0\n"), 0) << out();
  ASSERT_FALSE(block(u"site").isNull()) << out();
  EXPECT_TRUE(block(u"site")->isFromOverlayReference());
  EXPECT_EQ(std::u16string(block(u"site")->pathName().c_str()), u"site.dwg");
  // A cancelled file dialog attaches nothing.
  ovedSetVar(u"RFILEDIA", 1);
  makePlan("c.dwg");
  run(u"-XREF\nATTACH\n^C\n");
  EXPECT_TRUE(block(u"c").isNull());
}

TEST_F(XRefAttach, XrefWithoutDialogsAsksOnTheCommandLine) {
  makePlan("plan.dwg");
  start();
  ovedSetVar(u"FILEDIA", 0);
  ovedSetVar(u"RFILEDIA", 0);
  ovedSetVar(u"MOUSEOVERHIGHLIGHT", 2);
  ASSERT_EQ(run(u"XREF\nATTACH\n" + path("plan") + u"\n0,0\n\n\n0\n"), 0) << out();
  EXPECT_FALSE(block(u"plan").isNull()) << out();
  // A name without an extension gets ".dwg" also in a folder whose name has a dot.
  std::filesystem::create_directory(dir / "v1.2 plans");
  makePlan("v1.2 plans/site.dwg");
  ASSERT_EQ(run(u"XREF\nATTACH\n" + path("v1.2 plans/site") + u"\n0,0\n\n\n0\n"), 0) << out();
  EXPECT_FALSE(block(u"site").isNull()) << out();
  // Cancelled at the option prompt: the highlight setting is back all the same.
  run(u"EXTERNALREFERENCES\n^C\n");
  int32_t highlight = 0;
  ovedGetVar(u"MOUSEOVERHIGHLIGHT", highlight);
  EXPECT_EQ(highlight, 2);
}

TEST_F(XRefAttach, ModuleCommandsAndLanguageSwitch) {
  makePlan("a.dwg");
  start();
  OdEdCommandStackPtr stack = odedRegCmds();
  for (const char16_t* name : {u"_XREF", u"_-XREF", u"_EXTERNALREFERENCES"})
    EXPECT_FALSE(stack->lookupCmd(name, OdEdCommandStack::kGlobalNames).isNull()) << win::utf16ToUtf8(name);
  EXPECT_FALSE(stack->lookupCmd(u"-XREF", OdEdCommandStack::kLocalNames).isNull());
  // A language switch loads the library again; its texts still come.
  EXPECT_GE(ovhost::switchInterfaceLanguage(), 1);
  attach("a.dwg");
  run(u"-XREF\nUNLOAD\na\n");
  ovhost::clearOutput();
  run(u"-XREF\nBIND\na\n");
  EXPECT_NE(out().find("Xref a is unloaded"), std::string::npos) << out();
  // Unloading the module takes its commands away.
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(u"Tolvane.orx"));
  for (const char16_t* name : {u"_XREF", u"_-XREF", u"_EXTERNALREFERENCES"})
    EXPECT_TRUE(stack->lookupCmd(name, OdEdCommandStack::kGlobalNames).isNull()) << win::utf16ToUtf8(name);
}

TEST_F(XRefAttach, BlockNameAndBindTypeDialogs) {
  start();
  const std::filesystem::path snapshots = std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests" / "xref";
  std::filesystem::create_directories(snapshots);
  setenv("ORVA_UI_SNAPSHOTS", snapshots.string().c_str(), 1);
  HINSTANCE library = OvLoadAppLangResourceDLL(reinterpret_cast<HINSTANCE>(
      LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/Tolvane.orx").c_str())));
  ASSERT_NE(library, nullptr);
  const HINSTANCE saved = AfxGetResourceHandle();
  AfxSetResourceHandle(library);
  OdEdCommandContext* context = getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext();
  {
    XRefParameters parameters;
    parameters.SetFileName(u"a;b.dwg");
    parameters.SetBlockName(u"before");
    BlockNameDialog cancelled(context, parameters);
    ui::transcript::clear();
    ASSERT_TRUE(ui::script::load(u"cancel"));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(std::u16string(parameters.GetBlockName().c_str()), u"before");
    BlockNameDialog chosen(context, parameters);
    ASSERT_TRUE(ui::script::load(u"snapshot xref_block_name_proposed; ok"));
    EXPECT_EQ(chosen.DoModal(), IDOK);
    EXPECT_EQ(std::u16string(parameters.GetBlockName().c_str()), u"XREF1");
  }
  const struct {
    int bindType;
    const char16_t* actions;
    int result;
    bool bind;
    int bindTypeAfter;
  } cases[] = {
      {1, u"snapshot xref_bind_type_insert; ok", IDOK, false, 1},
      {1, u"check 10045 1; ok", IDOK, true, 0},
      {0, u"check 10046 1; cancel", IDCANCEL, true, 0},
      {0, u"check 10046 1; ok", IDOK, false, 1},
  };
  for (const auto& c : cases) {
    ovedSetVar(u"BINDTYPE", c.bindType);
    CBindDlg dialog;
    ASSERT_TRUE(ui::script::load(c.actions));
    EXPECT_EQ(dialog.DoModal(), c.result) << win::utf16ToUtf8(c.actions);
    EXPECT_EQ(dialog.m_bind, c.bind) << win::utf16ToUtf8(c.actions);
    int32_t after = -1;
    ovedGetVar(u"BINDTYPE", after);
    EXPECT_EQ(after, c.bindTypeAfter) << win::utf16ToUtf8(c.actions);
  }
  AfxSetResourceHandle(saved);
  unsetenv("ORVA_UI_SNAPSHOTS");
}

// An attach the drawing explorer asked for: XREF carries it out at once from the handed parameters (the
// file under XREFSAVEPATH, placed as given, nothing on screen); the document watches the new file.
TEST_F(XRefAttach, ExplorerAttachUsesTheParameters) {
  makePlan("plan.dwg");
  start();
  run(u"SAVE\n" + path("sheet.dwg") + u"\n");
  {
    sds_resbuf rb{};
    rb.restype = RTSTR;
    std::u16string folder = path("");
    rb.resval.rstring = folder.data();
    getSysvarManagerInterface(nullptr)->setVar(u"XREFSAVEPATH", &rb);
  }
  XRefParameters parameters;
  parameters.setData(u"plan.dwg", OdGeVector3d::kZAxis, OdGePoint3d(7, 8, 0), OdGeScale3d(2, 2, 2), 0.25, true);
  parameters.setInsertionPointOnScreen(0);
  parameters.setScaleOnScreen(0);
  parameters.setRotationOnScreen(0);
  OrvaEdCommandContext::setXrefParams(parameters);
  OrvaSharedGlobals::SetXrefAttachFromOrvaExplorer(true);
  ASSERT_EQ(run(u"XREF\n"), 0) << out();
  OrvaSharedGlobals::SetXrefAttachFromOrvaExplorer(false);
  ASSERT_FALSE(block(u"plan").isNull()) << out();
  EXPECT_TRUE(block(u"plan")->isFromOverlayReference());
  EXPECT_EQ(std::u16string(block(u"plan")->pathName().c_str()), path("plan.dwg"));
  OdDbBlockReferencePtr insert = onlyInsertOf(u"plan");
  EXPECT_TRUE(insert->position().isEqualTo(OdGePoint3d(7, 8, 0)));
  EXPECT_NEAR(insert->scaleFactors().sy, 2.0, 1e-9);
  EXPECT_NEAR(insert->rotation(), 0.25, 1e-9);
  const std::vector<OvXRefWatchEntry> watched = ovXRefWatchEntries(curDoc());
  ASSERT_EQ(watched.size(), 1u);
  EXPECT_EQ(watched[0].path, path("plan.dwg"));
  EXPECT_EQ(watched[0].block, block(u"plan")->objectId());
  EXPECT_GT(watched[0].modified, 0);
  EXPECT_EQ(ovhost::xrefWatchPlaced(curDoc()).size(), 1u);
}
