// The export context, the export protocol and the step runner, linked in without the module.
#include <gtest/gtest.h>

#include <stdexcept>

#include "DbHostAppWarnings.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "DgnExport.h"
#include "DgnExportContext.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "ui/gdi.h"

using namespace OV_DGN_EXPORT;

namespace {
class CaptureServices : public OdDbHostAppServices, public OdDbHostAppWarnings {
public:
  void warning(const OdString& message) override { messages.push_back(message); }
  std::vector<OdString> messages;
};
}  // namespace

TEST(DgnExportContext, ClaimNameHandsEachNameOutOnce) {
  struct Case {
    const char* what;
    std::vector<const char16_t*> reserved;
    std::vector<const char16_t*> claims;
    std::vector<const char16_t*> answers;
  } cases[] = {
      {"empty names", {}, {u"", u""}, {u"Anonymous1", u"Anonymous2"}},
      {"empty after a reserved Anonymous1", {u"Anonymous1"}, {u""}, {u"Anonymous2"}},
      {"a name twice", {}, {u"Standard", u"Standard"}, {u"Standard", u"Standard1"}},
      {"a name twice, Standard1 reserved", {u"Standard1"}, {u"Standard", u"Standard"}, {u"Standard", u"Standard2"}},
      {"reserved then claimed", {u"Notes"}, {u"Notes", u"Notes"}, {u"Notes", u"Notes1"}},
      {"letter case", {}, {u"Arial", u"arial", u"ARIAL"}, {u"Arial", u"arial", u"ARIAL"}},
      {"a generated name is taken too", {}, {u"A", u"A", u"A1"}, {u"A", u"A1", u"A11"}},
  };
  for (const Case& c : cases) {
    DgnExportContext context;
    for (const char16_t* r : c.reserved) context.reserveName(r);
    for (size_t i = 0; i < c.claims.size(); ++i)
      EXPECT_EQ(context.claimName(c.claims[i]), c.answers[i]) << c.what << " #" << i;
  }
  // Reserving a claimed name makes it available once more.
  DgnExportContext context;
  EXPECT_EQ(context.claimName(u"Walls"), u"Walls");
  context.reserveName(u"Walls");
  EXPECT_EQ(context.claimName(u"Walls"), u"Walls");
  EXPECT_EQ(context.claimName(u"Walls"), u"Walls1");
}

TEST(DgnExportContext, ScalesAndRecordsIds) {
  odInitialize(nullptr);
  {
    DgnExportContext context;
    EXPECT_EQ(context.scale(), 1.0);
    context.setScale(1000.0);
    EXPECT_EQ(context.scaleLength(2.5), 2500.0);
    EXPECT_EQ(context.scalePoint3d(OdGePoint3d(1, -2, 3)), OdGePoint3d(1000, -2000, 3000));
    EXPECT_EQ(context.scalePoint2d(OdGePoint2d(1, 2)).y, 2000.0);

    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(ORVA_BIN_DIR "/TG_Db.tx"), false).isNull());
    OdDgHostAppServicesPtr services = OdRxObjectImpl<OdDgHostAppServices>::createObject();
    OdDgDatabasePtr dgn = services->createDatabase(true);
    OdDbDatabasePtr dwg = OdDbDatabase::create();
    OdDbObjectId space = dwg->getModelSpaceId();
    EXPECT_TRUE(context.dgnIdOf(space).isNull());
    OdDgElementId a = dgn->getDefaultModelId(), b = dgn->getActiveViewGroupId();
    context.setDgnIdOf(space, a);
    context.setDgnIdOf(space, b);
    EXPECT_EQ(context.dgnIdOf(space), b);
    EXPECT_TRUE(context.dgnIdOf(dwg->getRegAppTableId()).isNull());
    EXPECT_TRUE(context.pointDisplayCellId().isNull());
    context.setPointDisplayCellId(a);
    EXPECT_EQ(context.pointDisplayCellId(), a);
  }
  odUninitialize();
}

TEST(DgnExportContext, TrueTypeFacesMatchExactly) {
  // The first TrueType face of the system, as the enumeration reports it.
  OdString face;
  LOGFONTW font = {};
  font.lfCharSet = DEFAULT_CHARSET;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(
      dc, &font,
      [](const LOGFONTW* f, const TEXTMETRICW*, DWORD type, LPARAM param) {
        if (!(type & TRUETYPE_FONTTYPE)) return 1;
        *reinterpret_cast<OdString*>(param) = OdString(f->lfFaceName);
        return 0;
      },
      reinterpret_cast<LPARAM>(&face), 0);
  ReleaseDC(nullptr, dc);
  if (face.isEmpty()) GTEST_SKIP() << "no TrueType font is installed";
  DgnExportContext context;
  EXPECT_TRUE(context.isTrueTypeFont(face));
  OdString upper = face;
  upper.makeUpper();
  if (upper != face) {
    EXPECT_FALSE(context.isTrueTypeFont(upper));
  }
  EXPECT_FALSE(context.isTrueTypeFont(u"No Such Face 12345"));
}

TEST(DgnExportProtocol, RegistersOnceAndAnswersFromTheNearestRegisteredClass) {
  odInitialize(nullptr);
  DgnExportPE::rxInit();
  try {
    DgnExportPE::rxInit();
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(int(e.code()), 313);
  }
  EXPECT_EQ(DgnExportPE::desc()->name(), u"DgnExportPE");
  EXPECT_EQ(DgnExportPE::desc()->myParent(), OdRxObject::desc());

  registerExportProtocol();
  registerExportProtocol();  // a second export replaces its own registrations
  DgnExportContext context;
  struct Case {
    OdDbEntityPtr entity;
    const char16_t* message;
  } cases[] = {
      {OdDbSpline::createObject(), u"Export of AcDbSpline has not been implemented"},
      {OdDbXline::createObject(), u"Export of AcDbXline has not been implemented"},
  };
  for (const Case& c : cases) {
    DgnExportPEPtr pe = DgnExportPE::cast(c.entity.get());
    ASSERT_FALSE(pe.isNull());
    EXPECT_EQ(pe->isA(), DgnExportPE::desc());
    try {
      pe->exportEntity(c.entity.get(), nullptr, &context);
      ADD_FAILURE() << OdAnsiString(OdString(c.message)).c_str();
    } catch (const OdError& e) {
      EXPECT_EQ(e.description(), c.message);
    }
  }
  unregisterExportProtocol();
  for (const char16_t* name : exportProtocolClassNames()) {
    OdRxClass* c = static_cast<OdRxClass*>(odrxClassDictionary()->getAt(OdString(name)).get());
    if (c) {
      EXPECT_TRUE(c->getX(DgnExportPE::desc()).isNull()) << OdAnsiString(OdString(name)).c_str();
    }
  }
  EXPECT_TRUE(DgnExportPE::cast(OdDbSpline::createObject().get()).isNull());

  DgnExportPE::rxUninit();
  try {
    DgnExportPE::rxUninit();
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(int(e.code()), 255);
  }
  odUninitialize();
}

TEST(DgnExportSteps, AFailingStepBecomesOneWarningAndTheNextRuns) {
  OdSmartPtr<CaptureServices> services = OdRxObjectImpl<CaptureServices>::createObject();
  std::vector<OdString> ran;
  runExportStep(services.get(), u"Export text styles", [] { throw std::runtime_error("x"); });
  runExportStep(services.get(), u"Export line styles", [&] { ran.push_back(u"Export line styles"); });
  runExportStep(services.get(), u"Export layers", [] { throw OdError(OdString(u"no layer table")); });
  runExportStep(services.get(), u"Export blocks", [] { throw 42; });
  ASSERT_EQ(services->messages.size(), 3u);
  EXPECT_EQ(services->messages[0], u"Export text styles: x");
  EXPECT_EQ(services->messages[1], u"Export layers: no layer table");
  EXPECT_EQ(services->messages[2], u"Export blocks: unknown error");
  EXPECT_EQ(ran.size(), 1u);
}

TEST(DgnExportSteps, SurveyUnitsAreTheExportsOwnOthersTheKits) {
  struct Case {
    OdInt32 code;
    const char16_t* name;
    double numerator, denominator;
  } cases[] = {{16, u"ft", 39370, 12000}, {17, u"in", 39370, 1000}, {12, u"m", 1, 1}, {13, u"mm", 1000, 1}};
  odInitialize(nullptr);
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(ORVA_BIN_DIR "/TG_Db.tx"), false).isNull());
  for (const Case& c : cases) {
    OdDgUnitDescription d;
    fillUnitDescription(c.code, d);
    EXPECT_EQ(d.name, c.name);
    EXPECT_EQ(d.numerator, c.numerator);
    EXPECT_EQ(d.denominator, c.denominator);
    EXPECT_EQ(d.baseUnit, 1u);
  }
  OdDgUnitDescription d;
  EXPECT_THROW(fillUnitDescription(1000, d), OdError);
  odUninitialize();
}
