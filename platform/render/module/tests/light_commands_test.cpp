// POINTLIGHT, SPOTLIGHT and WEBLIGHT run in the host: the model-space check, the default-lighting
// question answered by the scripted user, the drags, the option loop and what ends in model space.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DbCommandContext.h"
#include "DbResBuf.h"
#include "EdExceptions.h"
#include "HostScript.h"
#include "OrvaInterfaces.h"
#include "PvLightCommands.h"
#include "render_host_fixture.h"
#include "ui/script.h"
#include "ui/transcript.h"

namespace {

const double kDeg = 3.141592653589793 / 180.0;

class LightCommandTest : public PvRenderTest {
protected:
  // The command with the question's actions (none: nothing queued) and the prompts' answers.
  bool run(const char16_t* command, const char16_t* dialog, const std::u16string& answers) {
    std::string error;
    ui::script::clear();
    ui::transcript::clear();
    EXPECT_TRUE(ui::script::load(dialog, &error)) << error;
    ovhost::clearOutput();
    ovhost::scriptClear();
    ovhost::scriptAppend(answers, u"test");
    const bool ok = ovhost::runCommand(command);
    EXPECT_EQ(ui::script::errorCount(), 0u);
    EXPECT_TRUE(ovhost::scriptExhausted()) << "answers left";
    return ok;
  }
  std::vector<OdDbLightPtr> lights() {
    std::vector<OdDbLightPtr> out;
    OdDbBlockTableRecordPtr ms = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
      OdDbLightPtr light = OdDbLight::cast(it->entity());
      if (!light.isNull()) out.push_back(light);
    }
    return out;
  }
  int defaultLighting() { return db()->getSysVar(OdString(u"DEFAULTLIGHTING"))->getInt16(); }
  void setDefaultLighting(int v) {
    db()->setSysVar(OdString(u"DEFAULTLIGHTING"), OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(v)));
  }
  // How many task dialogs opened in the last run.
  static size_t questions() {
    size_t n = 0;
    for (const std::string& line : ui::transcript::lines())
      if (line.find("\"Lighting mode\" opened") != std::string::npos) ++n;
    return n;
  }
  std::string output() { return win::utf16ToUtf8(ovhost::output()); }
};

TEST_F(LightCommandTest, PointLightAsksAboutDefaultLightingOnlyWhenItMatters) {
  struct Case {
    bool lightThere;
    int lighting;
    const char16_t* dialog;
    size_t asked;
    int lightingAfter;
    const char* made;  // "on", "off" or "none"
  } const cases[] = {
      {false, 1, u"click 200", 1, 0, "on"},
      {false, 1, u"click 201", 1, 1, "off"},
      {false, 1, u"cancel", 1, 1, "none"},
      {false, 0, u"", 0, 0, "on"},
      {true, 1, u"", 0, 1, "off"},  // a light of any kind already there: no question
  };
  for (const Case& c : cases) {
    ovhost::stop();
    PvRenderTest::SetUp();
    if (c.lightThere) addLight(OdDbLight::kDistantLight, 1.0);
    setDefaultLighting(c.lighting);
    const bool asked = std::string(c.made) != "none";
    run(u"POINTLIGHT", c.dialog, asked ? u"\n\n" : u"");  // Enter at the position and at the options
    EXPECT_EQ(questions(), c.asked) << win::utf16ToUtf8(c.dialog);
    EXPECT_EQ(defaultLighting(), c.lightingAfter) << win::utf16ToUtf8(c.dialog);
    std::vector<OdDbLightPtr> made = lights();
    const size_t before = c.lightThere ? 1 : 0;
    if (std::string(c.made) == "none") {
      EXPECT_EQ(made.size(), before);
      continue;
    }
    ASSERT_EQ(made.size(), before + 1) << win::utf16ToUtf8(c.dialog);
    const OdDbLightPtr& light = made.back();
    EXPECT_EQ(light->lightType(), OdDbLight::kPointLight);
    EXPECT_TRUE(light->position().isEqualTo(OdGePoint3d(0, 0, 0)));
    EXPECT_EQ(light->isOn(), std::string(c.made) == "on") << win::utf16ToUtf8(c.dialog);
  }
}

TEST_F(LightCommandTest, PointLightPlacedEditedOrCancelled) {
  setDefaultLighting(0);
  // A picked position, then the photometric sub-loop and a name.
  run(u"POINTLIGHT", u"", u"5,6,7\nPhotometry\nIntensity\n1200\nX\nName\nLamp\n\n");
  std::vector<OdDbLightPtr> made = lights();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(made[0]->position().isEqualTo(OdGePoint3d(5, 6, 7)));
  EXPECT_EQ(made[0]->physicalIntensity(), 1200.0);
  EXPECT_TRUE(made[0]->name() == OdString(u"Lamp"));
  // Cancel at the option prompt: nothing more, quietly.
  EXPECT_TRUE(run(u"POINTLIGHT", u"", u"\nName\nOther\n\x1b\n"));
  EXPECT_EQ(lights().size(), 1u);
  // Cancel at the position: nothing.
  run(u"POINTLIGHT", u"", u"\x1b\n");
  EXPECT_EQ(lights().size(), 1u);
}

TEST_F(LightCommandTest, OutsideModelSpaceOnlyTheMessage) {
  db()->setTILEMODE(false);
  for (const char16_t* command : {u"POINTLIGHT", u"SPOTLIGHT", u"WEBLIGHT"}) {
    run(command, u"", u"");
    EXPECT_NE(output().find("** Command only valid in Model space **"), std::string::npos) << output();
    EXPECT_EQ(questions(), 0u);
  }
  db()->setTILEMODE(true);
  EXPECT_TRUE(lights().empty());
}

TEST_F(LightCommandTest, SpotLightSourceTargetAndCone) {
  struct Case {
    int lighting;
    const char16_t* dialog;
    std::u16string answers;
    OdGePoint3d source, target;
    bool on;
  } const cases[] = {
      {0, u"", u"\n\n\n", {0, 0, 0}, {0, 0, -10}, true},
      // A picked source and Enter: the fixed target, not one relative to the source.
      {0, u"", u"1,2,3\n\n\n", {1, 2, 3}, {0, 0, -10}, true},
      {0, u"", u"1,2,3\n4,5,6\n\n", {1, 2, 3}, {4, 5, 6}, true},
      // Default lighting kept: off in every combination.
      {1, u"click 201", u"\n\n\n", {0, 0, 0}, {0, 0, -10}, false},
      {1, u"click 201", u"1,2,3\n\n\n", {1, 2, 3}, {0, 0, -10}, false},
      {1, u"click 201", u"\n4,5,6\n\n", {0, 0, 0}, {4, 5, 6}, false},
  };
  for (const Case& c : cases) {
    ovhost::stop();
    PvRenderTest::SetUp();
    setDefaultLighting(c.lighting);
    run(u"SPOTLIGHT", c.dialog, c.answers);
    std::vector<OdDbLightPtr> made = lights();
    ASSERT_EQ(made.size(), 1u) << win::utf16ToUtf8(c.answers);
    EXPECT_EQ(made[0]->lightType(), OdDbLight::kSpotLight);
    EXPECT_TRUE(made[0]->position().isEqualTo(c.source)) << win::utf16ToUtf8(c.answers);
    EXPECT_TRUE(made[0]->targetLocation().isEqualTo(c.target)) << win::utf16ToUtf8(c.answers);
    EXPECT_EQ(made[0]->isOn(), c.on);
  }
  run(u"SPOTLIGHT", u"", u"\n\nHotspot\n30\nFalloff\n45\n\n");
  std::vector<OdDbLightPtr> made = lights();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_NEAR(made[1]->hotspotAngle(), 30 * kDeg, 1e-12);
  EXPECT_NEAR(made[1]->falloffAngle(), 45 * kDeg, 1e-12);
}

// The target jig turns its light towards the cursor and draws the line from the source to it.
TEST_F(LightCommandTest, TargetJigDragsTheLightAndTheLine) {
  ovhost::scriptClear();
  PvSpotLightTargetJig jig(db(), OdGePoint3d(1, 1, 1));
  ASSERT_EQ(jig.entities()->list().size(), 2u);
  ovhost::scriptAppend(u"drag 3,4,0\n5,5,5\n", u"test");
  EXPECT_EQ(jig.drag(), OvEdJig::kNormal);
  EXPECT_TRUE(jig.lightTarget().isEqualTo(OdGePoint3d(5, 5, 5)));
  OdDbLinePtr line = OdDbLine::cast(jig.entities()->list()[1]);
  ASSERT_FALSE(line.isNull());
  EXPECT_TRUE(line->startPoint().isEqualTo(OdGePoint3d(1, 1, 1)));
  EXPECT_TRUE(line->endPoint().isEqualTo(OdGePoint3d(5, 5, 5)));
  EXPECT_TRUE(jig.light()->position().isEqualTo(OdGePoint3d(1, 1, 1)));
  EXPECT_EQ(jig.dragAndClear(), OvEdJig::kCancel);  // the script has run out
  EXPECT_TRUE(jig.entities()->list().empty());
}

// The command object lets go of model space at the end of every run: done, left or cancelled.
TEST_F(LightCommandTest, SpotAndWebLightReleaseModelSpaceAfterEveryRun) {
  setDefaultLighting(0);
  OdEdCommandContextPtr context = OrvaEdCommandContext::createObject(db(), getOrvaInterfaces());
  OdStaticRxObject<PvSpotLightCommand> spot;
  OdStaticRxObject<PvWebLightCommand> web;
  ovhost::scriptClear();
  struct Case {
    const char16_t* answers;
    bool cancels;
  } const cases[] = {{u"\n\n\n", false}, {u"\n\n\x1b\n", true}, {u"\x1b\n", false}};
  for (const Case& c : cases) {
    for (OdEdCommand* command : {static_cast<OdEdCommand*>(&spot), static_cast<OdEdCommand*>(&web)}) {
      ovhost::scriptAppend(c.answers, u"test");
      if (c.cancels) EXPECT_THROW(command->execute(context), OdEdCancel);
      else EXPECT_NO_THROW(command->execute(context));
      // Nobody holds model space open for write: it opens for write again.
      EXPECT_FALSE(spot.holdsModelSpace());
      EXPECT_FALSE(web.holdsModelSpace());
      EXPECT_NO_THROW(db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    }
  }
  EXPECT_NE(spot.inputService(), nullptr);
  EXPECT_EQ(lights().size(), 2u);  // one of each kind, from the first case
}

TEST_F(LightCommandTest, WebLightAsksNothingAndKeepsItsFileAndRotation) {
  setDefaultLighting(1);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "render-web.ies";
  std::ofstream(file) << "IESNA:LM-63-2002\n";
  const std::u16string path = win::utf8ToUtf16(file.string());
  run(u"WEBLIGHT", u"", u"\n\nweB\nFile\n/no/such.ies\nFile\n\"\"\nFile\n" + path + u"\nX\n30\nY\n90\nExit\n\n");
  EXPECT_EQ(questions(), 0u);
  EXPECT_EQ(defaultLighting(), 1);
  EXPECT_NE(output().find("Can't find file /no/such.ies"), std::string::npos) << output();
  EXPECT_NE(output().find("Can't find file \n"), std::string::npos) << output();
  std::vector<OdDbLightPtr> made = lights();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->lightType(), OdDbLight::kWebLight);
  EXPECT_TRUE(made[0]->position().isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(made[0]->targetLocation().isEqualTo(OdGePoint3d(0, 0, -10)));
  EXPECT_TRUE(made[0]->isOn());  // the kit's default, not set by the command
  EXPECT_TRUE(made[0]->webFile() == OdString(path.c_str()));
  EXPECT_TRUE(made[0]->webRotation().isEqualTo(OdGeVector3d(30, 90, 0)));
  std::filesystem::remove(file);
}

}  // namespace
