// The light option loop against a scripted IO manager: every reply status the host gives (normal, Enter,
// cancel, other), what each option writes to the light and what it leaves.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "EdExceptions.h"
#include "OvHostInterfaces.h"
#include "PvLightOptions.h"
#include "render_host_fixture.h"

namespace {

// These raw numbers are what ScriptedIO hands back from its prompts, so they have to equal the
// status codes that the option code compares with. kOther stands for the failure that is neither
// Enter nor cancel.
constexpr int kNormal = 5100, kNone = 5000, kCancel = -5002, kOther = -5001;

struct Reply {
  int status;
  std::u16string text;
};
// N(u"") and kEnter carry the same empty text and differ only in status. The options treat them
// differently: an empty text leaves the filter colour alone, while Enter makes it white.
Reply N(const char16_t* text) { return {kNormal, text}; }
const Reply kEnter{kNone, u""};
const Reply kEsc{kCancel, u""};
const Reply kFail{kOther, u""};

// Answers prompts from a list; once it is used up every prompt is cancelled.
class ScriptedIO : public IOrvaIOManager {
public:
  // The replies are copied into a queue, so a case table can pass its const vector and each prompt
  // takes one from the front.
  explicit ScriptedIO(std::vector<Reply> replies) : m_replies(replies.begin(), replies.end()) {}
  int32_t executeHostCommand(int32_t, int32_t) override { return kNormal; }
  int32_t postHostCommand(int32_t, OvApDocument*) override { return kNormal; }
  void printMessage(const char16_t* text) override { printed += text; }
  // Each call overwrites lastKeywords, so after a run it holds the list of the last prompt that
  // set one, not that of the first.
  int32_t initGet(int32_t flags, const char16_t* keywords) override {
    EXPECT_EQ(flags, 0);
    lastKeywords = keywords;
    return kNormal;
  }
  // The reply text is passed on as it stands and is not matched against the list from initGet. A
  // script must therefore give the spelling the option is to receive, such as "EXIT" or "_eXit".
  int32_t getKeyword(const char16_t* prompt, std::u16string& keyword) override { return next(prompt, keyword, true); }
  int32_t getText(const char16_t* prompt, std::u16string& answer) override { return next(prompt, answer, false); }

  // Each entry starts with [k] for a keyword prompt or [t] for a text prompt, so comparing a
  // prompt also checks which of the two calls was used.
  std::vector<std::u16string> prompts;
  std::u16string printed, lastKeywords;
  size_t left() const { return m_replies.size(); }

private:
  // The prompt is recorded before the reply is looked up, so a question beyond the script still
  // shows in prompts. In that case out is left untouched. The limit of 200 cancels from the 201st
  // prompt on, even with replies left, so that a loop that keeps asking can come to an end.
  int32_t next(const char16_t* prompt, std::u16string& out, bool keyword) {
    prompts.push_back(std::u16string(keyword ? u"[k]" : u"[t]") + prompt);
    if (m_replies.empty() || prompts.size() > 200) return kCancel;
    const Reply r = m_replies.front();
    m_replies.pop_front();
    out = r.text;
    return r.status;
  }
  std::deque<Reply> m_replies;
};

// One light serves a whole test and is edited in place. Successive runs build on what earlier ones
// stored, so moving a step changes the defaults and values that later steps expect.
class LightOptionsTest : public PvRenderTest {
protected:
  // The base set-up comes first because the light takes its defaults from db(). The light is not
  // added to model space; the options work on the object alone.
  void SetUp() override {
    PvRenderTest::SetUp();
    light = OdDbLight::createObject();
    light->setDatabaseDefaults(db());
  }
  // Runs one option of the light kind with the replies; all of them are to be used.
  void run(PvLightKind kind, void (PvLightOptions::*option)(OdDbLight*), std::vector<Reply> replies) {
    // A new manager for each run empties prompts, printed and lastKeywords, so prompt(0) is the
    // first question of the latest run. It is kept in the fixture so that the test can inspect it
    // after the options object is gone.
    io = std::make_unique<ScriptedIO>(std::move(replies));
    PvLightOptions options(io.get(), kind);
    (options.*option)(light);
    // This catches an option that stops too early. One that asks too often is merely cancelled and
    // passes here, so a test that cares must also compare prompts.size().
    EXPECT_EQ(io->left(), 0u) << "replies not asked for";
  }
  // The kind matters even for options shared by all lights: on kOther several loops ask again for
  // a point light but leave for a spot light.
  void run(void (PvLightOptions::*option)(OdDbLight*), std::vector<Reply> replies) {
    run(PvLightKind::kPoint, option, std::move(replies));
  }
  // A missing prompt gives "(none)", so the comparison fails with a readable text instead of
  // reading past the end of the vector.
  std::u16string prompt(size_t i) const { return i < io->prompts.size() ? io->prompts[i] : u"(none)"; }

  OdDbLightPtr light;
  std::unique_ptr<ScriptedIO> io;
};

// The loop takes this list as an argument and has to give it to initGet unchanged. The spot and
// web cases use it as well, since only the loop is being tested there.
const std::u16string kPointKeywords =
    u"Name Intensity Status Photometry shadoW Attenuation filterColor eXit ~_Name ~_Intensity ~_Status "
    u"~_Photometry ~_shadoW ~_Attenuation ~_filterColor ~_eXit";

// The loop has three ways out: true to add the light, false to drop it, and OdEdCancel. A cancel
// gives false for a point light but throws for spot and web; kOther repeats the question for a
// point light and gives false for the others.
TEST_F(LightOptionsTest, MainLoopEndsByKindOnEveryReply) {
  struct Case {
    PvLightKind kind;
    std::vector<Reply> replies;
    const char* outcome;  // "add", "discard" or "cancel"
  } const cases[] = {
      {PvLightKind::kPoint, {kEnter}, "add"},
      {PvLightKind::kPoint, {N(u"EXIT")}, "add"},
      {PvLightKind::kPoint, {N(u"_eXit")}, "add"},
      {PvLightKind::kPoint, {kEsc}, "discard"},              // quietly
      {PvLightKind::kPoint, {kFail, kFail, kEnter}, "add"},  // asked again
      {PvLightKind::kSpot, {kFail}, "discard"},
      {PvLightKind::kWeb, {kFail}, "discard"},
      {PvLightKind::kSpot, {kEsc}, "cancel"},
      {PvLightKind::kWeb, {kEsc}, "cancel"},
      // An option runs and the loop asks again.
      {PvLightKind::kSpot, {N(u"NAME"), N(u"Lamp"), kEnter}, "add"},
  };
  // All cases share the light, but only the last one runs an option. That is why its name can be
  // checked once, after the loop.
  for (const Case& c : cases) {
    io = std::make_unique<ScriptedIO>(c.replies);
    PvLightOptions options(io.get(), c.kind);
    std::string outcome;
    try {
      outcome = options.runOptionLoop(light, kPointKeywords, u"\nEnter an option:") ? "add" : "discard";
    } catch (const OdEdCancel&) {
      outcome = "cancel";
    }
    EXPECT_EQ(outcome, c.outcome) << c.replies.size() << " replies, kind " << int(c.kind);
    EXPECT_EQ(io->left(), 0u);
    // In the NAME case this also shows that the main list is still the current one when the loop
    // asks again.
    EXPECT_EQ(io->lastKeywords, kPointKeywords);
  }
  EXPECT_TRUE(light->name() == OdString(u"Lamp"));
}

TEST_F(LightOptionsTest, NameIntensityAndStatus) {
  run(&PvLightOptions::editName, {kEsc});
  EXPECT_EQ(prompt(0), u"[t]\nEnter light name <>:");  // an empty current name is shown as well
  light->setName(OdString(u"Old"));
  // Neither Enter nor an empty text may clear the name; the check after the next run covers both.
  run(&PvLightOptions::editName, {kEnter});
  EXPECT_EQ(prompt(0), u"[t]\nEnter light name <Old>:");
  run(&PvLightOptions::editName, {N(u"")});
  EXPECT_TRUE(light->name() == OdString(u"Old"));
  run(&PvLightOptions::editName, {N(u"Lamp1")});
  EXPECT_TRUE(light->name() == OdString(u"Lamp1"));

  run(&PvLightOptions::editIntensity, {N(u"0.1")});
  EXPECT_EQ(prompt(0), u"[t]\nEnter intensity (0.00 - max float) <1.000000>:");
  struct Intensity {
    std::vector<Reply> replies;
    // Compared exactly: 0.1 passes through a float and comes back as about 0.1000000015, so a
    // plain 0.1 would not match.
    double stored;
  } const intensities[] = {
      {{N(u"0.1")}, double(0.1f)},              // single precision
      {{N(u"abc")}, 0.0},                       // no number reads as 0
      {{N(u"1e300")}, double(FLT_MAX)},         // held to the single-precision range
      {{N(u"-5"), N(u"2")}, 2.0},               // below the range: asked again
      {{N(u"-1e300"), N(u"-0.001"), kEsc}, 3.0},  // ... until the user gives up: as it was
      {{N(u"-1"), kEnter}, 3.0},
  };
  for (const Intensity& c : intensities) {
    // Set back for every case, so that 3.0 afterwards means nothing was stored and not that an
    // earlier case left it.
    light->setIntensity(3.0);
    run(&PvLightOptions::editIntensity, c.replies);
    EXPECT_EQ(light->intensity(), c.stored) << c.replies.size() << " replies";
    // One prompt for each reply: "-5" then "2" makes two. An extra question would be cancelled
    // unseen by the check in run.
    EXPECT_EQ(io->prompts.size(), c.replies.size());
  }

  light->setOn(false);
  run(&PvLightOptions::editStatus, {kEnter});
  EXPECT_EQ(prompt(0), u"[k]\nEnter status [ON/OFF] <Off>:");
  EXPECT_TRUE(light->isOn());  // Enter switches on whatever was shown
  run(&PvLightOptions::editStatus, {N(u"OFF")});
  EXPECT_FALSE(light->isOn());
  // Cancel keeps the light off, where Enter would have switched it on.
  run(&PvLightOptions::editStatus, {kEsc});
  EXPECT_FALSE(light->isOn());
}

// The runs form a chain: 1200 from the first is what the cancelled flux prompt must keep, and 900
// from the third must survive the change of distance.
TEST_F(LightOptionsTest, PhotometricIntensityKeepsTheMethodItChose) {
  // A bare number is taken as peak intensity, so the method is set along with the value.
  run(&PvLightOptions::editPhotometricIntensity, {N(u"1200")});
  EXPECT_EQ(prompt(0), u"[t]\nEnter intensity (Cd) or enter an option[Flux Illuminance] <1500.000000>:");
  EXPECT_EQ(light->physicalIntensityMethod(), OdDbLight::kPeakIntensity);
  EXPECT_EQ(light->physicalIntensity(), 1200.0);
  // Flux, then the flux prompt cancelled: the method is flux, the value as it was.
  run(&PvLightOptions::editPhotometricIntensity, {N(u"f"), kEsc});
  EXPECT_EQ(light->physicalIntensityMethod(), OdDbLight::kFlux);
  EXPECT_EQ(light->physicalIntensity(), 1200.0);
  run(&PvLightOptions::editPhotometricIntensity, {N(u"FLUX"), N(u"900")});
  EXPECT_EQ(light->physicalIntensity(), 900.0);
  // Here "I" selects illuminance and "d" the distance, so 2.5 goes to the distance and the
  // intensity stays at 900.
  run(&PvLightOptions::editPhotometricIntensity, {N(u"I"), N(u"d"), N(u"2.5")});
  EXPECT_EQ(light->physicalIntensityMethod(), OdDbLight::kIlluminance);
  EXPECT_EQ(light->illuminanceDistance(), 2.5);
  EXPECT_EQ(light->physicalIntensity(), 900.0);
  run(&PvLightOptions::editPhotometricIntensity, {N(u"illuminance"), N(u"40")});
  EXPECT_EQ(light->physicalIntensity(), 40.0);
  // Asked but not answered: back to peak intensity all the same.
  run(&PvLightOptions::editPhotometricIntensity, {kEnter});
  EXPECT_EQ(light->physicalIntensityMethod(), OdDbLight::kPeakIntensity);
  EXPECT_EQ(light->physicalIntensity(), 40.0);

  // The photometry loop: Enter runs the intensity, Color the lamp colour, eXit leaves.
  run(&PvLightOptions::editPhotometry, {kEnter, N(u"7"), N(u"COLOR"), N(u"xenon"), N(u"EXIT")});
  EXPECT_EQ(light->physicalIntensity(), 7.0);
  EXPECT_EQ(light->lampColorPreset(), 6);
}

TEST_F(LightOptionsTest, LampColourPresetsTemperatureAndList) {
  // Names match whatever their case, and the next prompt shows the table's spelling, CoolWhite.
  run(&PvLightOptions::editLampColor, {N(u"coolwhite")});
  EXPECT_EQ(prompt(0), u"[t]\nEnter Color name or enter an option[? Kelvin] <D65>:");
  EXPECT_EQ(light->lampColorPreset(), 2);
  // An abbreviation is not accepted: the message repeats what was typed and the preset stays at 2.
  run(&PvLightOptions::editLampColor, {N(u"cw")});
  EXPECT_EQ(prompt(0), u"[t]\nEnter Color name or enter an option[? Kelvin] <CoolWhite>:");
  EXPECT_EQ(io->printed, u"\ncw is not a preset color\n");
  EXPECT_EQ(light->lampColorPreset(), 2);

  struct Kelvin {
    const char16_t* typed;
    // The temperature is held to 1000 to 20000, so 500 becomes 1000 and 25000 becomes 20000,
    // without asking again.
    double stored;
  } const kelvins[] = {{u"500", 1000.0}, {u"25000", 20000.0}, {u"6500", 6500.0}};
  for (const Kelvin& k : kelvins) {
    run(&PvLightOptions::editLampColor, {N(u"K"), N(k.typed)});
    EXPECT_EQ(light->lampColorTemp(), k.stored);
  }
  EXPECT_EQ(light->lampColorPreset(), 2);  // the temperature leaves the preset

  run(&PvLightOptions::editLampColor, {N(u"?"), N(u"")});
  std::u16string list = u"\n";
  // The order here is the order of the preset numbers, so a name moved in the table changes both
  // this list and the stored values.
  for (const char16_t* n : {u"D65", u"Fluorescent", u"CoolWhite", u"WhiteFluorescent", u"DaylightFluorescent",
                            u"Incandescent", u"Xenon", u"Halogen", u"Quartz", u"MetalHalide", u"Mercury",
                            u"PhosphorMercury", u"HighPressureSodium"})
    list += std::u16string(n) + u"\n";
  list += u"LowPressureSodium\n";  // the module's text, without the fallback's line end
  EXPECT_EQ(io->printed, list);
  // After "?" a name is only looked up. It is printed as typed, and the preset is still 2 at the
  // end.
  run(&PvLightOptions::editLampColor, {N(u"?"), N(u"mercury")});
  EXPECT_EQ(io->printed, u"\nmercury\n");
  run(&PvLightOptions::editLampColor, {N(u"?"), N(u"neon")});
  EXPECT_EQ(io->printed, u"\nneon is not a preset color\n");
  EXPECT_EQ(light->lampColorPreset(), 2);

  int preset = -1;
  EXPECT_TRUE(PvLightOptions::lookupLampColorPreset(u"LOWPRESSURESODIUM", preset));
  EXPECT_EQ(preset, 13);
  EXPECT_FALSE(PvLightOptions::lookupLampColorPreset(u"", preset));
}

TEST_F(LightOptionsTest, HotspotAndFalloffAskAgainOutsideTheirRange) {
  const double deg = 3.141592653589793 / 180.0;
  // The light stores radians while the prompts show and read degrees, hence the factor in every
  // comparison.
  light->setHotspotAndFalloff(20 * deg, 50 * deg);
  // 160.5 and -1 are refused and asked again; 160 itself is still in range.
  run(PvLightKind::kSpot, &PvLightOptions::editHotspot, {N(u"160.5"), N(u"-1"), N(u"160")});
  EXPECT_EQ(prompt(0), u"[t]\nEnter hotspot angle( 0.00 - 160.00) <20.000000>:");
  EXPECT_DOUBLE_EQ(light->hotspotAngle(), 160 * deg);
  EXPECT_DOUBLE_EQ(light->falloffAngle(), 50 * deg);
  run(PvLightKind::kSpot, &PvLightOptions::editHotspot, {kEnter});
  EXPECT_DOUBLE_EQ(light->hotspotAngle(), 160 * deg);
  run(PvLightKind::kSpot, &PvLightOptions::editFalloff, {N(u"161"), N(u"45")});
  EXPECT_DOUBLE_EQ(light->falloffAngle(), 45 * deg);
  EXPECT_DOUBLE_EQ(light->hotspotAngle(), 160 * deg);  // not compared with the falloff
  run(PvLightKind::kSpot, &PvLightOptions::editFalloff, {kEsc});
  EXPECT_DOUBLE_EQ(light->falloffAngle(), 45 * deg);
}

TEST_F(LightOptionsTest, ShadowOptionsWriteOnlyTheirFields) {
  // Each field gets a value of its own, so that an option that rebuilds the record instead of
  // changing one field is noticed.
  OdGiShadowParameters2 start;
  start.setShadowType(1);
  start.setShadowMapSize(512);
  start.setShadowMapSoftness(5);
  start.setShadowSamples(8);
  start.setExtendedLightShape(OdGiShadowParameters2::kDisk);
  light->setShadowParameters(start);

  run(&PvLightOptions::editShadow, {N(u"OFF")});
  // The expected record is carried from step to step and compared as a whole, which also checks
  // the fields that no option was meant to touch.
  OdGiShadowParameters2 expected = start;
  expected.setShadowsOn(false);
  EXPECT_TRUE(light->shadowParameters() == expected);
  run(&PvLightOptions::editShadow, {N(u"SHARP")});
  // SHARP shows only as a softness of 1 instead of 5; the shadow type stays as set at the start.
  expected.setShadowMapSoftness(1);
  EXPECT_TRUE(light->shadowParameters() == expected);  // still off: nothing switches shadows on

  // Map size: 300 and Enter ask again, 2048 is stored; softness 11 is ignored without asking again.
  run(&PvLightOptions::editShadow, {N(u"SOFTMAPPED"), N(u"300"), kEnter, N(u"2048"), N(u"11")});
  EXPECT_EQ(prompt(1), u"[t]Enter map size [64/128/256/512/1024/2048/4096] <512>:");
  EXPECT_EQ(prompt(4), u"[t]Enter softness (1-10) <1>:");
  expected.setShadowMapSize(2048);
  EXPECT_TRUE(light->shadowParameters() == expected);
  // An empty text leaves the map size; Enter at the softness sets 1 after a 4.
  run(&PvLightOptions::editShadow, {N(u"SOFTMAPPED"), N(u""), N(u"4")});
  EXPECT_EQ(light->shadowParameters().shadowMapSoftness(), 4);
  run(&PvLightOptions::editShadow, {N(u"SOFTMAPPED"), kEsc, kEnter});
  EXPECT_EQ(light->shadowParameters().shadowMapSoftness(), 1);
  EXPECT_EQ(light->shadowParameters().shadowMapSize(), 2048);
  // The size 64 is accepted at once, so kFail meets the softness prompt. That status asks again,
  // unlike the out-of-range 11 above.
  run(&PvLightOptions::editShadow, {N(u"SOFTMAPPED"), N(u"64"), kFail, N(u"6")});
  EXPECT_EQ(light->shadowParameters().shadowMapSize(), 64);
  EXPECT_EQ(light->shadowParameters().shadowMapSoftness(), 6);

  // Soft-sampled (also Enter): shape sizes, samples and visibility through the extended form.
  run(&PvLightOptions::editShadow, {kEnter, N(u"SHAPE"), N(u"RECT"), N(u"2.9"), N(u"3.7"), N(u"SAMPLES"), kEnter,
                                    N(u"VISIBLE"), N(u"YES"), N(u"EXIT")});
  OdGiShadowParameters2 s = light->shadowParameters();
  EXPECT_EQ(s.extendedLightShape(), OdGiShadowParameters2::kRectangle);
  EXPECT_EQ(s.extendedLightLength(), 2.0);  // whole numbers for a rectangle
  EXPECT_EQ(s.extendedLightWidth(), 3.0);
  EXPECT_EQ(s.shadowSamples(), 16);
  EXPECT_TRUE(s.shapeVisibility());
  EXPECT_EQ(s.shadowMapSize(), 64);  // the base fields stay
  // LINEAR takes one size and keeps its fraction. Enter at VISIBLE means no, even though the
  // previous run had set it to yes, and the last Enter leaves the loop.
  run(&PvLightOptions::editShadow, {N(u"SOFTSAMPLED"), N(u"SHAPE"), N(u"LINEAR"), N(u"2.9"), N(u"SHAPE"),
                                    N(u"SPHERE"), kEsc, N(u"SAMPLES"), N(u"70000"), N(u"VISIBLE"), kEnter, kEnter});
  s = light->shadowParameters();
  EXPECT_EQ(s.extendedLightLength(), 2.9);
  EXPECT_EQ(s.extendedLightShape(), OdGiShadowParameters2::kSphere);  // the shape stays, its size unanswered
  EXPECT_EQ(s.extendedLightRadius(), 0.0);
  // The count is stored in 16 bits without a range check: 70000 - 65536 = 4464.
  EXPECT_EQ(s.shadowSamples(), OdUInt16(70000 % 65536));
  EXPECT_FALSE(s.shapeVisibility());
  // An other reply: asked again in POINTLIGHT, left in SPOTLIGHT.
  run(PvLightKind::kPoint, &PvLightOptions::editShadowShapeOptions, {kFail, kEsc});
  run(PvLightKind::kSpot, &PvLightOptions::editShadowShapeOptions, {kFail});
}

// The local record a follows the light through the test: each run is mirrored in it by hand, then
// the two are compared whole.
TEST_F(LightOptionsTest, AttenuationRecordOneFieldAtATime) {
  OdGiLightAttenuation a;
  a.setAttenuationType(OdGiLightAttenuation::kInverseSquare);
  a.setUseLimits(true);
  a.setLimits(3.0, 30.0);
  light->setLightAttenuation(a);
  run(&PvLightOptions::editAttenuation, {N(u"TYPE"), kEnter, N(u"EXIT")});
  EXPECT_EQ(prompt(1), u"[k]Enter attenuation type [None/Inverse linear/inverse Squared] <Inverse Squared>:");
  a.setAttenuationType(OdGiLightAttenuation::kNone);  // Enter: None, whatever was shown
  EXPECT_TRUE(light->lightAttenuation() == a);
  // INVERSE gives the linear type, LIMIT takes 50 as the start and Enter at END stores 10. The
  // last Enter leaves the loop.
  run(&PvLightOptions::editAttenuation, {N(u"TYPE"), N(u"INVERSE"), N(u"USE"), N(u"OFF"), N(u"LIMIT"), N(u"50"),
                                         N(u"END"), kEnter, kEnter});
  a.setAttenuationType(OdGiLightAttenuation::kInverseLinear);
  a.setUseLimits(false);
  a.setLimits(50.0, 10.0);  // the limits are not compared
  EXPECT_TRUE(light->lightAttenuation() == a);
  // Enter at LIMIT stores a start of 1 and leaves the end at 10. The closing cancel only leaves
  // the loop; the edits made before it stay.
  run(&PvLightOptions::editAttenuation, {N(u"LIMIT"), kEnter, N(u"USE"), kEnter, N(u"TYPE"), N(u"SQUARED"), kEsc});
  a.setLimits(1.0, 10.0);
  a.setAttenuationType(OdGiLightAttenuation::kInverseSquare);
  EXPECT_TRUE(light->lightAttenuation() == a);  // Enter at the limits flag changes nothing
  run(PvLightKind::kPoint, &PvLightOptions::editAttenuation, {kFail, kEnter});
  EXPECT_EQ(io->lastKeywords, u"Type Use Limit End eXit ~_Type ~_Use ~_Limit ~_End ~_eXit");
  run(PvLightKind::kSpot, &PvLightOptions::editAttenuation, {kFail});
}

TEST_F(LightOptionsTest, FilterColourComponents) {
  struct Case {
    Reply reply;
    int r, g, b;
  } const cases[] = {
      {N(u"300,0,0"), 44, 0, 0},       // the low eight bits
      {N(u"10,20,30"), 10, 20, 30},
      {N(u"12"), 12, 0, 0},            // components not given are 0
      {N(u"12,abc,7"), 12, 0, 0},
      {N(u"-1,256,99999999999"), 255, 0, 255},
      {kEnter, 255, 255, 255},
  };
  for (const Case& c : cases) {
    OdCmColor before(OdCmEntityColor::kByColor);
    // Starting from 1,2,3 makes a component written as 0 differ from one that was left alone.
    before.setRGB(1, 2, 3);
    light->setLightColor(before);
    run(&PvLightOptions::editFilterColor, {c.reply});
    EXPECT_EQ(prompt(0), u"[t]Enter true color (R,G,B) <1,2,3>:");
    const OdCmColor now = light->lightColor();
    EXPECT_EQ(now.colorMethod(), OdCmEntityColor::kByColor);
    EXPECT_EQ(int(now.red()), c.r) << win::utf16ToUtf8(c.reply.text);
    EXPECT_EQ(int(now.green()), c.g) << win::utf16ToUtf8(c.reply.text);
    EXPECT_EQ(int(now.blue()), c.b) << win::utf16ToUtf8(c.reply.text);
  }
  // These replies leave the colour as it was, whereas Enter in the table above sets white.
  for (const Reply& keep : {N(u""), kEsc, kFail}) {
    OdCmColor before(OdCmEntityColor::kByColor);
    before.setRGB(1, 2, 3);
    light->setLightColor(before);
    run(&PvLightOptions::editFilterColor, {keep});
    EXPECT_TRUE(light->lightColor() == before);
  }
}

TEST_F(LightOptionsTest, WebRotationAndFile) {
  // Prompts alternate between the loop and a value, so prompt 3 is the Y value. Cancel at Z leaves
  // that component at 0 and returns to the loop, which Enter then ends.
  run(PvLightKind::kWeb, &PvLightOptions::editWeb, {N(u"X"), N(u"30"), N(u"Y"), N(u"90"), N(u"Z"), kEsc, kEnter});
  EXPECT_EQ(prompt(3), u"[t]\nEnter Web Y rotation <0.000000>:");
  EXPECT_TRUE(light->webRotation().isEqualTo(OdGeVector3d(30, 90, 0)));

  const std::string file = std::string(::testing::TempDir()) + "/web light.ies";
  std::ofstream(file) << "IESNA:LM-63-2002\n";
  run(PvLightKind::kWeb, &PvLightOptions::editWeb, {N(u"FILE"), N(u"/no/such.ies"), N(u"EXIT")});
  EXPECT_EQ(io->printed, u"Can't find file /no/such.ies");
  // An empty text is treated as a file name that is not found, not as "keep": the message ends
  // after the blank. Neither this nor the missing path is stored.
  run(PvLightKind::kWeb, &PvLightOptions::editWebFile, {N(u"")});
  EXPECT_EQ(io->printed, u"Can't find file ");
  EXPECT_TRUE(light->webFile().isEmpty());
  // The text prompt stops at a blank; a path without one is taken as typed.
  const std::string plain = std::string(::testing::TempDir()) + "/web.ies";
  // The file has to exist for its path to be accepted. The temporary stream closes at the end of
  // the statement, so the file is complete before the option looks for it.
  std::ofstream(plain) << "IESNA:LM-63-2002\n";
  const std::u16string typed = win::utf8ToUtf16(plain);
  run(PvLightKind::kWeb, &PvLightOptions::editWebFile, {N(typed.c_str())});
  EXPECT_TRUE(io->printed.empty());
  EXPECT_TRUE(light->webFile() == OdString(typed.c_str()));
  // Enter keeps the stored path, and the prompt shows it as typed.
  run(PvLightKind::kWeb, &PvLightOptions::editWebFile, {kEnter});
  EXPECT_EQ(prompt(0), u"[t]\nEnter Web file <" + typed + u">:");
  EXPECT_TRUE(light->webFile() == OdString(typed.c_str()));
  std::remove(file.c_str());
  std::remove(plain.c_str());
}

}  // namespace
