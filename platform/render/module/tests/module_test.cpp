// PvRender.orx in the host: the registration and module object, and the render dialog run without its
// modal loop over drawings of a flat square (the caption, the picture, the sizes it refuses, the lights).
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLight.h"
#include "DbPolygonMesh.h"
#include "DbResBuf.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "EdCommandStack.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvView.h"
#include "PvRender.h"
#include "PvRenderDialog.h"
#include "RxModule.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"
#include "render_host_fixture.h"

namespace {

// The dialog made modeless, the edits filled, Render pressed.
struct OpenDialog {
  // The context must be declared before the dialog: members are built in this order and destroyed
  // in reverse, so the pointer given to the dialog stays valid for the dialog's whole life.
  OdEdCommandContextPtr context;
  PvRenderDialog dialog;
  explicit OpenDialog(OdDbDatabase* db)
      : context(OrvaEdCommandContext::createObject(db, getOrvaInterfaces())), dialog(context.get()) {
    // The resources are needed for creating the window only and go out of scope with the
    // constructor.
    PvRenderResources resources;
    EXPECT_TRUE(dialog.Create(PvRenderDialog::IDD));
  }
  ~OpenDialog() {
    // The handle is tested first, because a test may have closed the window already.
    if (dialog.m_hWnd) dialog.DestroyWindow();
  }
  // The values go in as text, so bad input passes through the dialog's own parsing. SendMessageW
  // returns after the click has been handled, so a test can look at latestImage at once.
  void render(const char16_t* samples, const char16_t* width, const char16_t* height) {
    dialog.samplesEdit.SetWindowText(samples);
    dialog.widthEdit.SetWindowText(width);
    dialog.heightEdit.SetWindowText(height);
    SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED),
                 reinterpret_cast<LPARAM>(dialog.renderButton.m_hWnd));
  }
  std::string caption() const { return textOf(dialog); }
  // The red value of the middle pixel. latestImage is dereferenced without a check, so callers
  // assert first that a picture exists.
  int centre() const {
    const BmpImage& image = *dialog.latestImage;
    std::unique_ptr<uint8_t[]> bytes;
    image.toBgrx(bytes);
    // Four bytes per pixel in the order blue, green, red, unused. For 32 x 24 the offset is (12 x
    // 32 + 16) x 4 = 1600, and red is byte 1602.
    const size_t at = (static_cast<size_t>(image.getHeight() / 2) * image.getWidth() + image.getWidth() / 2) * 4;
    return bytes[at + 2];
  }
};

}  // namespace

TEST_F(PvRenderTest, AllFiveCommandsAreRegisteredInTheGroupWithFlagsTwo) {
  std::vector<OdEdCommandPtr> listed;
  for (OdRxIteratorPtr it = odedRegCmds()->newGroupIterator(kPvRenderGroup); !it->done(); it->next())
    listed.push_back(OdEdCommand::cast(it->object()));
  ASSERT_EQ(listed.size(), 5u);
  std::vector<std::string> names;
  for (const OdEdCommandPtr& command : listed) {
    // Local and global name are joined into one string, so a single comparison covers both and
    // their pairing.
    names.push_back(win::utf16ToUtf8(command->localName().c_str()) + " " + win::utf16ToUtf8(command->globalName().c_str()));
    EXPECT_EQ(command->groupName(), OdString(u"PVTC_COMMAND_PVRENDER"));
    EXPECT_EQ(command->flags(), 2);
    EXPECT_EQ(command->module(), nullptr);
    EXPECT_NO_THROW(command->undefine(true));
  }
  // Sorting makes the check independent of the order in which the group lists its commands.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"MATERIALS _MATERIALS", "POINTLIGHT _POINTLIGHT", "RENDER _RENDER",
                                              "SPOTLIGHT _SPOTLIGHT", "WEBLIGHT _WEBLIGHT"}));
  int32_t rows = 0;
  pvRenderCommandTable(rows);
  EXPECT_EQ(rows, 5);
}

TEST_F(PvRenderTest, OneModuleObjectAndUninitRemovesTheGroup) {
  // GetModuleHandleW finds only a module that is already loaded; it does not load one.
  HMODULE module = GetModuleHandleW(u"PvRender.orx");
  ASSERT_NE(module, nullptr);
  auto create = reinterpret_cast<OdRxCreateModuleObjectFunc>(GetProcAddress(module, "odrxCreateModuleObject"));
  auto version = reinterpret_cast<OdRxGetAPIVersionFunc>(GetProcAddress(module, "odrxGetAPIVersion"));
  ASSERT_TRUE(create && version);
  HMODULE a = module, b = module;
  OdRxModule* object = create(a);
  // Both calls must return the same object, not one object for each call.
  EXPECT_EQ(object, create(b));
  OdInt32 v[4] = {0, 0, 0, 0};
  version(v[0], v[1], v[2], v[3]);
  EXPECT_EQ(std::vector<OdInt32>(v, v + 4), (std::vector<OdInt32>{3, 8, 1, 0}));
  object->uninitApp();
  EXPECT_TRUE(odedRegCmds()->newGroupIterator(kPvRenderGroup)->done());
  // Registering again checks that the module can be restarted and also restores the group for
  // tests that run later in the same process.
  object->initApp();
  EXPECT_FALSE(odedRegCmds()->newGroupIterator(kPvRenderGroup)->done());
}

TEST_F(PvRenderTest, TheDialogStartsAtOne800And600AndReportsTrianglesAndTime) {
  addSquare();
  OpenDialog open(db());
  EXPECT_EQ(textOf(open.dialog.samplesEdit), "1");
  EXPECT_EQ(textOf(open.dialog.widthEdit), "800");
  EXPECT_EQ(textOf(open.dialog.heightEdit), "600");
  EXPECT_EQ(open.caption(), "Render");
  open.render(u"1", u"32", u"24");
  // The time varies from run to run, so only its form is checked: digits, a point and exactly six
  // decimals.
  EXPECT_TRUE(std::regex_match(open.caption(), std::regex("Rendered 2 triangles in [0-9]+\\.[0-9]{6} ms")))
      << open.caption();
  ASSERT_NE(open.dialog.latestImage, nullptr);
  EXPECT_EQ(open.dialog.latestImage->getWidth(), 32);
  EXPECT_EQ(open.dialog.latestImage->getHeight(), 24);
  // A white matte (the entity's colour: it has no material) under the default light on its axis.
  EXPECT_EQ(open.centre(), 246);
  EXPECT_NE(open.dialog.viewer.bitmap, nullptr);
}

TEST_F(PvRenderTest, SizesBelowOneRenderNothingAndCountsBelowOneAreOne) {
  addSquare();
  OpenDialog open(db());
  struct Case {
    const char16_t *samples, *width, *height;
    bool renders;
    uint32_t count;
  };
  // Zero, negative and non-numeric sizes are refused, and so is 16385. A sample count of -5, 0 or
  // x does not stop the render; it is taken as 1.
  const Case cases[] = {
      {u"1", u"0", u"24", false, 1},  {u"1", u"32", u"-3", false, 1}, {u"1", u"abc", u"24", false, 1},
      {u"1", u"16385", u"2", false, 1},
      {u"-5", u"8", u"6", true, 1},   {u"0", u"8", u"6", true, 1},    {u"x", u"8", u"6", true, 1},
      {u"4", u"8", u"6", true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.samples) + " " + win::utf16ToUtf8(c.width) + " " + win::utf16ToUtf8(c.height));
    // Without this reset a picture left by an earlier case would make a refused size look
    // rendered.
    open.dialog.latestImage.reset();
    open.render(c.samples, c.width, c.height);
    EXPECT_EQ(open.dialog.latestImage != nullptr, c.renders);
    EXPECT_EQ(open.dialog.sampleCount, c.count);
    // A refused size must leave the dialog open for another try.
    EXPECT_TRUE(IsWindow(open.dialog.m_hWnd));
  }
}

TEST_F(PvRenderTest, PointAndSpotLightsReplaceTheDefaultLightWebLightsDoNot) {
  addSquare();
  // Radiance scale intensity + 1 = 2: 0.35 x 0.4 + 0.65 / pi x 2 (the light's state is not read).
  struct Case {
    OdDbLight::LightType type;
    bool on;
    int centre;
  };
  // With a scale of 2 the sum is 0.14 + 0.414 = 0.554, and times 255 that is 141.2, stored as 141.
  // The default light has a scale of 4: 0.14 + 0.828 = 0.968, giving 246.7 and 246. The point
  // light is off and still counts.
  const Case cases[] = {{OdDbLight::kPointLight, false, 141}, {OdDbLight::kSpotLight, true, 141}, {OdDbLight::kWebLight, true, 246}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    OdDbBlockTableRecordPtr ms = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // The cases share one drawing, so the light of the case before is erased; otherwise the web
    // light would be rendered together with the spot light.
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
      if (OdDbLight::cast(it->entity()).get()) it->entity(OdDb::kForWrite)->erase();
    // Closes the block opened for writing before the next light is added and the scene is
    // rendered.
    ms.release();
    addLight(c.type, 1.0, c.on);
    OpenDialog open(db());
    open.render(u"1", u"32", u"24");
    ASSERT_NE(open.dialog.latestImage, nullptr);
    EXPECT_EQ(open.centre(), c.centre);
  }
}

TEST_F(PvRenderTest, TheMiddleButtonPansThePictureByTheMouseMovement) {
  addSquare();
  OpenDialog open(db());
  HWND dialog = open.dialog.m_hWnd;
  // Packs x into the low word and y into the high word, as mouse messages carry them.
  auto at = [](int x, int y) { return static_cast<LPARAM>(MAKELONG(x, y)); };
  SendMessageW(dialog, WM_MOUSEMOVE, 0, at(5, 5));  // not panning: nothing moves
  EXPECT_EQ(open.dialog.viewer.panX, 0.0f);
  // The pan grows by the step from the last position: from (10, 10) to (25, 6) is +15, -4, and on
  // to (30, 1) is +5, -5, together 20 and -9. Adding the distance from the press each time would
  // give 35 in x.
  SendMessageW(dialog, WM_MBUTTONDOWN, MK_MBUTTON, at(10, 10));
  EXPECT_TRUE(open.dialog.panning);
  SendMessageW(dialog, WM_MOUSEMOVE, MK_MBUTTON, at(25, 6));
  SendMessageW(dialog, WM_MOUSEMOVE, MK_MBUTTON, at(30, 1));
  EXPECT_EQ(open.dialog.viewer.panX, 20.0f);
  EXPECT_EQ(open.dialog.viewer.panY, -9.0f);
  SendMessageW(dialog, WM_MBUTTONUP, 0, at(30, 1));
  // A large move after the release: panX has to stay at 20.
  SendMessageW(dialog, WM_MOUSEMOVE, 0, at(90, 90));
  EXPECT_FALSE(open.dialog.panning);
  EXPECT_EQ(open.dialog.viewer.panX, 20.0f);
}

// A layout current: its paper space only prints the message; a floating viewport made active renders that
// viewport's view (here the square), not the model view the host had (here empty space).
TEST_F(PvRenderTest, APaperSpacePrintsTheMessageAFloatingViewportRendersItsView) {
  addSquare();
  oddbHostAppServices()->layoutManager()->ensureLayouts(db());
  {
    OdDbBlockTableRecordPtr paper = db()->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbViewportPtr overall = OdDbViewport::createObject();
    overall->setCenterPoint(OdGePoint3d(200, 150, 0));
    overall->setWidth(400);
    overall->setHeight(300);
    // The overall viewport goes in first, because the first viewport of a paper space stands for
    // the sheet itself; the floating one follows it.
    paper->appendOdDbEntity(overall);
    OdDbViewportPtr floating = OdDbViewport::createObject();
    floating->setCenterPoint(OdGePoint3d(100, 100, 0));
    floating->setWidth(160);
    floating->setHeight(120);
    // A view 100 units high around the origin, which has the square at its centre.
    floating->setViewCenter(OdGePoint2d(0, 0));
    floating->setViewTarget(OdGePoint3d(0, 0, 0));
    floating->setViewHeight(100);
    paper->appendOdDbEntity(floating);
  }
  // The model view looks far off the square.
  OdDbViewTableRecordPtr away = OdDbViewTableRecord::createObject();
  away->setCenterPoint(OdGePoint2d(5000, 5000));
  away->setTarget(OdGePoint3d(5000, 5000, 0));
  away->setHeight(100);
  away->setWidth(100);
  // Set while model space is still current, so it is the model view that looks away; TILEMODE is
  // switched off only afterwards.
  ASSERT_EQ(ovedSetCurrentView(away.get(), nullptr), eOk);
  db()->setTILEMODE(false);

  // The output is emptied first, so the message found below must come from this RENDER.
  ovhost::clearOutput();
  EXPECT_TRUE(ovhost::runCommand(u"RENDER")) << win::utf16ToUtf8(ovhost::lastFailure());
  EXPECT_NE(win::utf16ToUtf8(ovhost::output()).find("** Command only valid in Model space **"), std::string::npos);

  COrvaDoc* doc = CastToOrvaDoc(curDoc());
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->setModelSpace(true), S_OK);
  {
    // The block closes the paper space and its layout again before the dialog opens.
    OdDbBlockTableRecordPtr paper = db()->getPaperSpaceId().safeOpenObject();
    OdDbLayoutPtr layout = paper->getLayoutId().safeOpenObject();
    ASSERT_FALSE(layout->activeViewportId().isNull());
    // The active viewport must be the floating one, since the overall viewport would mean that
    // paper space is still current.
    EXPECT_NE(layout->activeViewportId(), layout->overallVportId());
  }
  {
    OpenDialog open(db());
    open.render(u"1", u"32", u"24");
    ASSERT_NE(open.dialog.latestImage, nullptr);
    // 246 is the lit square under the default light. The model view set above would miss it and
    // leave the centre without its colour.
    EXPECT_EQ(open.centre(), 246);
  }
  // Back in paper space the message again.
  ASSERT_EQ(doc->setModelSpace(false), S_OK);
  // Emptied again, or the message from the first RENDER would satisfy this check.
  ovhost::clearOutput();
  EXPECT_TRUE(ovhost::runCommand(u"RENDER")) << win::utf16ToUtf8(ovhost::lastFailure());
  EXPECT_NE(win::utf16ToUtf8(ovhost::output()).find("** Command only valid in Model space **"), std::string::npos);
}

// DEFAULTLIGHTING through the host is the drawing's: 1 at first, 0 or 1 as set, anything else refused.
TEST_F(PvRenderTest, DefaultLightingIsTheDrawingsZeroOrOne) {
  sds_resbuf rb{};
  ASSERT_EQ(sds_getvar(u"DEFAULTLIGHTING", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rint, 1);
  // The type has to match the union member that is filled, so it is set together with rint before
  // the call.
  rb.restype = RTSHORT;
  rb.resval.rint = 0;
  ASSERT_EQ(sds_setvar(u"DEFAULTLIGHTING", &rb), RTNORM);
  EXPECT_EQ(db()->getSysVar(OdString(u"DEFAULTLIGHTING"))->getInt16(), 0);
  // The refused 2 must also leave the stored value alone, so the drawing is read again and still
  // holds the 0 set before.
  rb.resval.rint = 2;
  EXPECT_NE(sds_setvar(u"DEFAULTLIGHTING", &rb), RTNORM);
  EXPECT_EQ(db()->getSysVar(OdString(u"DEFAULTLIGHTING"))->getInt16(), 0);
}
