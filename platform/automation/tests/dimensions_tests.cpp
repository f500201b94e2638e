// The dimension wrappers (the base members, the kinds' geometry, the shared variable members), the
// dimension style and the drawing's dimension styles, and the document's members that reach them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "AutoApp.h"
#include "AutoDimension.h"
#include "AutoDoc.h"
#include "AutoValues.h"
#include "DbAlignedDimension.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDimension.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "OdaKit.h"
#include "OvApp.h"
#include "auto_test_support.h"

using namespace ORVA_AUTOMATION;

namespace {

// Checks the dimension wrappers against the kit objects they stand on: a test builds a kit
// dimension, has the factory wrap it, then changes one side and reads the other. Wrapper and kit
// pointer share one object, so a put shows at once in the kit getter, and a kit setter in the
// wrapper's get. This fixture owns the application, database and document of a test;
// DimensionStyle adds a style record and its wrapper. Many tests drive a table of rows over one
// object, so a row can start from the state the row before left.
class Dimensions : public ::testing::Test {
protected:
  // The order matters: the kit is initialised before the database is created in it, and the
  // database exists before the document that takes its raw pointer. The AddRef is m_app's own
  // reference, because TearDown lets the application go through both m_pAutoApp and m_app.
  void SetUp() override {
    odInitialize(nullptr);
    m_app = CreateOrvaAutoApplication();
    static_cast<CAutoApp*>(m_app)->Init(orvaApp());
    m_app->AddRef();
    orvaApp()->m_pAutoApp = m_app;
    m_db = OdDbDatabase::create();
    m_doc = new COrvaDoc(m_db.get());
  }
  // Takes things down in reverse. The document goes first, since it was given a bare pointer to
  // the database and holds no visible claim on it; the two application references go last.
  void TearDown() override {
    delete m_doc;
    m_db.release();
    com::release(orvaApp()->m_pAutoApp);
    m_app->Release();
  }
  // CreateInstance leaves the object with a count of zero, so the reference taken by
  // QueryInterface is its first and belongs to the caller. The tests put the result into a Ref,
  // which gives it up at the end of the scope.
  IOrvaPoint* point(double x, double y, double z = 0) {
    ATL::CComObject<CAutoPoint>* p = nullptr;
    ATL::CComObject<CAutoPoint>::CreateInstance(&p);
    p->Init(nullptr, nullptr, x, y, z);
    IOrvaPoint* out = nullptr;
    p->QueryInterface(ORVA_UUIDOF(IOrvaPoint), reinterpret_cast<void**>(&out));
    return out;
  }
  // Collects the three coordinates into one kit point, so that tests can compare with isEqualTo,
  // which works within the kit's tolerance, instead of matching three doubles bit for bit.
  static OdGePoint3d coords(IOrvaPoint* p) {
    OdGePoint3d r;
    p->get_x(&r.x);
    p->get_y(&r.y);
    p->get_z(&r.z);
    return r;
  }
  // The kit dimension in model space, wrapped by the factory and asked for the kind's interface.
  template <class I>
  I* wrap(const OdDbEntityPtr& dimension) {
    // The dimension has to live in the drawing before it is wrapped, because its style and the
    // blocks it refers to are looked up through its database.
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // A null id means the dimension is in no database yet. One that a test has already appended is
    // left alone, as an entity can be appended once.
    if (dimension->objectId().isNull()) ms->appendOdDbEntity(dimension);
    OdDbObjectPtr object = dimension;
    Ref<IDispatch> out;
    // EXPECT and not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns one. On failure the result therefore stays null, and the callers check
    // the pointer themselves before they use it.
    EXPECT_EQ(CreateAutoObject(m_doc, nullptr, object, &out), S_OK);
    I* own = nullptr;
    if (out.p) EXPECT_EQ(out->QueryInterface(ORVA_UUIDOF(I), reinterpret_cast<void**>(&own)), S_OK);
    return own;
  }
  // By default the two points lie 10 apart along X. The dimension line passes 5 above the first
  // point in Y, whatever the second point is.
  OdDbAlignedDimensionPtr aligned(const OdGePoint3d& a = {0, 0, 0}, const OdGePoint3d& b = {10, 0, 0}) {
    OdDbAlignedDimensionPtr d = OdDbAlignedDimension::createObject();
    d->setXLine1Point(a);
    d->setXLine2Point(b);
    d->setDimLinePoint(a + OdGeVector3d(0, 5, 0));
    return d;
  }
  // Returns the id of the new record, to compare with what a dimension stores. The shapeFile flag
  // matters because StyleName refuses such a style while TextStyle takes it.
  OdDbObjectId textStyle(const OdString& name, bool shapeFile) {
    OdDbTextStyleTablePtr t = m_db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr r = OdDbTextStyleTableRecord::createObject();
    r->setName(name);
    r->setIsShapeFile(shapeFile);
    return t->add(r);
  }
  // The record gets no more than a name, so its variables are the kit's defaults. The table is
  // open for write until the function returns.
  OdDbObjectId dimStyle(const OdString& name) {
    OdDbDimStyleTablePtr t = m_db->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbDimStyleTableRecordPtr r = OdDbDimStyleTableRecord::createObject();
    r->setName(name);
    return t->add(r);
  }
  IOrvaApplication* m_app = nullptr;
  OdDbDatabasePtr m_db;
  COrvaDoc* m_doc = nullptr;
};

// ---- the base ----------------------------------------------------------------------------------------

TEST_F(Dimensions, PrefixAndSuffixOfTheAffixes) {
  OdDbAlignedDimensionPtr d = aligned();
  Ref<IOrvaDimAligned> w;
  w.p = wrap<IOrvaDimAligned>(d);
  ASSERT_TRUE(w.p);
  // Reads: DIMPOST, prefix, suffix; DIMAPOST the same with "[]".
  for (auto [post, prefix, suffix] : {std::tuple{u"P<>S", u"P", u"S"}, {u"S", u"", u"S"}, {u"P<>", u"P", u""},
                                      {u"", u"", u""}, {u"a<b>c", u"a", u"c"}}) {
    // The variable is one string that the getters split. With no brackets the whole text is
    // suffix, so "S" gives "" and "S". What stands between the brackets belongs to neither side:
    // "a<b>c" gives "a" and "c".
    d->setDimpost(post);
    Bstr p, s;
    EXPECT_EQ(w->get_TextPrefix(&p), S_OK);
    EXPECT_EQ(w->get_TextSuffix(&s), S_OK);
    EXPECT_EQ(p.str(), prefix) << std::string(OdAnsiString(OdString(post)).c_str());
    EXPECT_EQ(s.str(), suffix);
  }
  // Puts: DIMPOST before, the value put, DIMPOST after. A value without the marker stays as the suffix.
  struct Put {
    bool prefix;
    const char16_t *before, *value, *after;
  };
  for (const Put& p : {Put{true, u"S", u"P", u"P<>S"}, Put{true, u"P<>S", u"", u"S"}, Put{true, u"Q<>S", u"P", u"P<>S"},
                       Put{true, u"S", u"", u"S"}, Put{false, u"P<>", u"S", u"P<>S"}, Put{false, u"", u"S", u"S"},
                       Put{false, u"P<>X", u"S", u"P<>S"}}) {
    // Each put replaces its own side and keeps the other: prefix P over "Q<>S" gives "P<>S". When
    // the prefix becomes empty the marker goes as well, so "P<>S" turns into "S" and not "<>S";
    // this still reads back as the suffix S.
    d->setDimpost(p.before);
    EXPECT_EQ(p.prefix ? w->put_TextPrefix(Bstr(p.value)) : w->put_TextSuffix(Bstr(p.value)), S_OK);
    EXPECT_EQ(d->dimpost(), OdString(p.after)) << std::string(OdAnsiString(OdString(p.before)).c_str());
  }
  for (const Put& p : {Put{true, u"S", u"P", u"P[]S"}, Put{true, u"P[]S", u"", u"S"}, Put{false, u"P[]", u"S", u"P[]S"}}) {
    // The alternate units follow the same rule with their own marker: P put before a bare "S"
    // gives "P[]S", and an empty prefix takes the brackets away again.
    d->setDimapost(p.before);
    EXPECT_EQ(p.prefix ? w->put_AltTextPrefix(Bstr(p.value)) : w->put_AltTextSuffix(Bstr(p.value)), S_OK);
    EXPECT_EQ(d->dimapost(), OdString(p.after));
  }
  d->setDimapost(u"P[]S");
  Bstr ap, as;
  w->get_AltTextPrefix(&ap);
  w->get_AltTextSuffix(&as);
  EXPECT_EQ(ap.str(), u"P");
  EXPECT_EQ(as.str(), u"S");
  // A null text is an empty one.
  d->setDimpost(u"P<>S");
  // A null BSTR is the usual form of an empty string in automation, so it has to act as a removal
  // of the prefix and not as a bad argument. A null out pointer, by contrast, is E_POINTER.
  EXPECT_EQ(w->put_TextPrefix(nullptr), S_OK);
  EXPECT_EQ(d->dimpost(), OdString(u"S"));
  EXPECT_EQ(w->get_TextPrefix(nullptr), E_POINTER);
}

TEST_F(Dimensions, ToleranceDisplayFromTheVariables) {
  OdDbAlignedDimensionPtr d = aligned();
  Ref<IOrvaDimension> w;
  w.p = wrap<IOrvaDimension>(d);
  ASSERT_TRUE(w.p);
  // A gap other than zero is needed here, because the display method also lives in the sign of
  // DIMGAP, and a zero would hide the change of sign.
  d->setDimgap(0.5);
  // Put, then DIMTP and DIMTM set before the put, then what reads back and DIMGAP's sign.
  struct Row {
    int put;
    double tp, tm;
    HRESULT result;
    int reads;
    double gap;
  };
  for (const Row& r : {Row{1, 0.3, 0.2, S_OK, 1, 0.5}, Row{2, 0.3, 0.2, S_OK, 2, 0.5}, Row{2, 0.0, 0.2, S_OK, 1, 0.5},
                       Row{3, 0.3, 0.2, S_OK, 3, 0.5}, Row{4, 0.3, 0.2, S_OK, 4, -0.5}, Row{0, 0.3, 0.2, S_OK, 0, 0.5},
                       Row{4, 0, 0, S_OK, 4, -0.5}, Row{5, 0, 0, E_INVALIDARG, 4, -0.5},
                       Row{-1, 0, 0, S_OK, 0, 0.5}}) {
    // The method is worked out from the variables, not remembered: 2 put with DIMTP 0 and DIMTM
    // 0.2 reads back as 1. Method 4 turns the gap to -0.5 and the next other method turns it back
    // to 0.5.
    d->setDimtp(r.tp);
    d->setDimtm(r.tm);
    // The rows depend on their order. The refused 5 must leave method 4 and the gap of -0.5 from
    // the row before it, while -1 is accepted, reads as 0 and makes the gap positive again.
    EXPECT_EQ(w->put_ToleranceDisplay(DimToleranceMethod(r.put)), r.result) << r.put;
    DimToleranceMethod got{};
    EXPECT_EQ(w->get_ToleranceDisplay(&got), S_OK);
    EXPECT_EQ(int(got), r.reads) << r.put;
    double gap = 0;
    w->get_TextGap(&gap);
    EXPECT_EQ(gap, r.gap) << r.put;
    if (r.put == 1) EXPECT_EQ(d->dimtm(), 0.0);  // symmetrical: DIMTM 0, whatever DIMTP holds
  }
  // Limits kept through the deviation display.
  EXPECT_EQ(w->put_ToleranceUpperLimit(0.25), S_OK);
  EXPECT_EQ(w->put_ToleranceLowerLimit(0.125), S_OK);
  // Unlike method 1, which sets DIMTM to 0, the deviation display must leave both limits as they
  // were put just before.
  EXPECT_EQ(w->put_ToleranceDisplay(vovTolDeviation), S_OK);
  EXPECT_EQ(d->dimtp(), 0.25);
  EXPECT_EQ(d->dimtm(), 0.125);
}

TEST_F(Dimensions, ZeroSuppressionFlagsAndBits) {
  OdDbAlignedDimensionPtr d = aligned();
  Ref<IOrvaDimAligned> w;
  w.p = wrap<IOrvaDimAligned>(d);
  ASSERT_TRUE(w.p);
  // Only the automation True sets a flag.
  EXPECT_EQ(w->put_SuppressLeadingZeroes(VARIANT_TRUE), S_OK);
  // VARIANT_TRUE is -1. The put of plain 1 that follows counts as False and clears the flag, so
  // DIMZIN goes from 4 back to 0.
  EXPECT_EQ(d->dimzin(), 4);
  EXPECT_EQ(w->put_SuppressLeadingZeroes(1), S_OK);
  EXPECT_EQ(d->dimzin(), 0);
  // The flag is set through the kit first, so that the put of 1 has something to clear; starting
  // from false, the check below would pass even if the put did nothing.
  d->setDimsd1(true);
  EXPECT_EQ(w->put_DimLine1Suppress(1), S_OK);
  EXPECT_FALSE(d->dimsd1());
  // The zero-feet and zero-inch members on the two low bits of DIMTZIN, DIMZIN, DIMALTZ and DIMALTTZ;
  // 4 and 8 stay. Columns: variable before, member, value put, variable after, then the two reads
  // before the put (inches, feet).
  enum Member { kTolInches, kTolFeet, kInches, kFeet, kAltInches, kAltFeet, kAltTolInches };
  struct Row {
    Member member;
    OdUInt8 before;
    VARIANT_BOOL put;
    OdUInt8 after;
    VARIANT_BOOL inches, feet;
  };
  // Picks the variable by comparing enumerators, so the order of Member matters: each variable's
  // members stand together and the last group takes what is left. A new member must go into its
  // own group, and getVar has to keep the same limits.
  auto setVar = [&](Member m, OdUInt8 v) {
    if (m <= kTolFeet) d->setDimtzin(v);
    else if (m <= kFeet) d->setDimzin(v);
    else if (m <= kAltFeet) d->setDimaltz(v);
    else d->setDimalttz(v);
  };
  auto getVar = [&](Member m) -> OdUInt8 {
    return m <= kTolFeet ? d->dimtzin() : m <= kFeet ? d->dimzin() : m <= kAltFeet ? d->dimaltz() : d->dimalttz();
  };
  const VARIANT_BOOL T = VARIANT_TRUE, F = VARIANT_FALSE;
  for (const Row& r : {Row{kTolFeet, 2, T, 0, T, F}, Row{kTolInches, 15, T, 12, F, T}, Row{kInches, 4, F, 7, T, T},
                       Row{kFeet, 8, T, 8, T, T}, Row{kFeet, 9, F, 9, F, F}, Row{kAltInches, 2, F, 1, T, F},
                       Row{kAltFeet, 3, F, 1, F, T}, Row{kAltTolInches, 12, F, 15, T, T}, Row{kInches, 1, T, 2, F, F}}) {
    // The two low bits are one code for the pair: 0 suppresses both, 1 neither, 2 the inches
    // alone, 3 the feet alone. A put must therefore keep the other half's state. From 15 (12 plus
    // code 3, feet alone), suppressing the inches as well gives code 0, so 12 remains. From 4
    // (code 0), showing the inches gives code 3, so 7.
    setVar(r.member, r.before);
    VARIANT_BOOL inches = 0, feet = 0;
    switch (r.member) {
      case kTolInches:
      case kTolFeet:
        // Both halves are read before the put, since the row's last two columns describe the
        // starting value and not the result.
        w->get_ToleranceSuppressZeroInches(&inches);
        w->get_ToleranceSuppressZeroFeet(&feet);
        EXPECT_EQ(r.member == kTolInches ? w->put_ToleranceSuppressZeroInches(r.put) : w->put_ToleranceSuppressZeroFeet(r.put), S_OK);
        break;
      case kInches:
      case kFeet:
        w->get_SuppressZeroInches(&inches);
        w->get_SuppressZeroFeet(&feet);
        EXPECT_EQ(r.member == kInches ? w->put_SuppressZeroInches(r.put) : w->put_SuppressZeroFeet(r.put), S_OK);
        break;
      case kAltInches:
      case kAltFeet:
        w->get_AltSuppressZeroInches(&inches);
        w->get_AltSuppressZeroFeet(&feet);
        EXPECT_EQ(r.member == kAltInches ? w->put_AltSuppressZeroInches(r.put) : w->put_AltSuppressZeroFeet(r.put), S_OK);
        break;
      case kAltTolInches:
        w->get_AltToleranceSuppressZeroInches(&inches);
        w->get_AltToleranceSuppressZeroFeet(&feet);
        EXPECT_EQ(w->put_AltToleranceSuppressZeroInches(r.put), S_OK);
        break;
    }
    EXPECT_EQ(inches, r.inches) << int(r.member) << " " << int(r.before);
    EXPECT_EQ(feet, r.feet) << int(r.member) << " " << int(r.before);
    EXPECT_EQ(getVar(r.member), r.after) << int(r.member) << " " << int(r.before);
  }
  // DIMZIN 4 (leading zeros): the zero-inch member reads the low bits, the tolerance twin likewise.
  d->setDimzin(4);
  // With the value 4 the low two bits are 0, the code for both suppressed. A getter that tested
  // the whole variable against zero would answer False here.
  d->setDimtzin(4);
  VARIANT_BOOL a = 0, b = 0;
  w->get_SuppressZeroInches(&a);
  w->get_ToleranceSuppressZeroInches(&b);
  EXPECT_EQ(a, T);
  EXPECT_EQ(b, T);
}

TEST_F(Dimensions, TextStylesTextsAndSeparator) {
  textStyle(u"Shapes", true);
  const OdDbObjectId plain = textStyle(u"Plain", false);
  OdDbAlignedDimensionPtr d = aligned();
  Ref<IOrvaDimension> w;
  w.p = wrap<IOrvaDimension>(d);
  ASSERT_TRUE(w.p);
  EXPECT_EQ(w->put_StyleName(Bstr(u"nothing")), E_INVALIDARG);
  EXPECT_EQ(w->put_TextStyle(Bstr(u"nothing")), E_INVALIDARG);
  // Names are found without regard to case, so "SHAPES" reaches the record, and the refusal comes
  // from its being a shape file. That is why this is E_FAIL, while a name that is not in the table
  // is E_INVALIDARG.
  EXPECT_EQ(w->put_StyleName(Bstr(u"SHAPES")), E_FAIL);
  EXPECT_EQ(w->put_StyleName(Bstr(u"plain")), S_OK);
  // On a dimension, StyleName and TextStyle both stand for the text style in DIMTXSTY; neither
  // touches the dimension style. The two getters below therefore answer the same name.
  EXPECT_EQ(d->dimtxsty(), plain);
  EXPECT_EQ(w->put_TextStyle(Bstr(u"Shapes")), S_OK);  // a shape file is accepted here
  Bstr name, again;
  EXPECT_EQ(w->get_TextStyle(&name), S_OK);
  EXPECT_EQ(w->get_StyleName(&again), S_OK);
  EXPECT_EQ(name.str(), u"Shapes");
  EXPECT_EQ(again.str(), u"Shapes");
  // A reference to no record: StyleName is E_FAIL, TextStyle's checked open too.
  d->setDimtxsty(OdDbObjectId());
  Bstr none;
  EXPECT_EQ(w->get_StyleName(&none), E_FAIL);
  EXPECT_EQ(w->get_TextStyle(&none), E_FAIL);

  // The text is put through TextString and read through TextOverride: two members over one
  // override text, with the "<>" marker kept as it is.
  EXPECT_EQ(w->put_TextString(Bstr(u"L=<>")), S_OK);
  Bstr text;
  EXPECT_EQ(w->get_TextOverride(&text), S_OK);
  EXPECT_EQ(text.str(), u"L=<>");
  // DIMDSEP holds a single character, so of ",;" the first is kept. An empty text is stored as
  // character 0.
  EXPECT_EQ(w->put_DecimalSeparator(Bstr(u",;")), S_OK);
  Bstr sep;
  EXPECT_EQ(w->get_DecimalSeparator(&sep), S_OK);
  EXPECT_EQ(sep.str(), u",");
  EXPECT_EQ(w->put_DecimalSeparator(Bstr(u"")), S_OK);
  EXPECT_EQ(d->dimdsep(), OdChar(0));
}

TEST_F(Dimensions, InterfacesMeasurementAndCommonMembers) {
  // The points differ by 3 in X and 4 in Y, so the measurement expected below is 5, and the
  // distance from the origin must not enter into it.
  OdDbAlignedDimensionPtr d = aligned({100, 200, 30}, {103, 204, 30});  // away from the origin
  Ref<IOrvaDimAligned> w;
  w.p = wrap<IOrvaDimAligned>(d);
  ASSERT_TRUE(w.p);
  Ref<IOrvaDimension> base;
  ASSERT_EQ(w->QueryInterface(ORVA_UUIDOF(IOrvaDimension), reinterpret_cast<void**>(&base)), S_OK);
  // The base interface has a pointer of its own within the object. The next check asks that
  // pointer for IDispatch and must get the aligned interface, so that a late-bound caller finds
  // the kind's members whichever interface it started from.
  EXPECT_NE(static_cast<void*>(base.p), static_cast<void*>(w.p));
  Ref<IDispatch> disp;
  ASSERT_EQ(base->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp)), S_OK);
  EXPECT_EQ(static_cast<void*>(disp.p), static_cast<void*>(static_cast<IOrvaDimAligned*>(w.p)));
  Ref<IOrvaEntity> entity;
  Ref<IOrvaDbItem> item;
  EXPECT_EQ(w->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity)), S_OK);
  EXPECT_EQ(w->QueryInterface(ORVA_UUIDOF(IOrvaDbItem), reinterpret_cast<void**>(&item)), S_OK);
  Ref<IUnknown> u1, u2;
  w->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u1));
  item->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u2));
  // COM identity: IUnknown asked through any interface of one object must be the same pointer, as
  // callers compare objects by it.
  EXPECT_EQ(u1.p, u2.p);
  EntityType type{};
  EXPECT_EQ(entity->get_EntityType(&type), S_OK);
  EXPECT_EQ(type, vovDimAligned);
  // The same member reached through either interface.
  double m1 = 0, m2 = 0;
  EXPECT_EQ(w->get_Measurement(&m1), S_OK);
  EXPECT_EQ(base->get_Measurement(&m2), S_OK);
  EXPECT_DOUBLE_EQ(m1, 5.0);
  EXPECT_EQ(m1, m2);
  EXPECT_EQ(base->put_ArrowheadSize(0.75), S_OK);
  double asz = 0;
  EXPECT_EQ(w->get_ArrowheadSize(&asz), S_OK);
  EXPECT_EQ(asz, 0.75);
  EXPECT_EQ(d->dimasz(), 0.75);
  // An override on this dimension only: the style keeps its value.
  OdDbDimStyleTableRecordPtr standard = m_db->getDimStyleStandardId().safeOpenObject();
  // The put of 0.75 is stored on the dimension. Were it written to the style, every dimension that
  // uses Standard would change with it.
  EXPECT_EQ(standard->dimasz(), 2.5);
  // Normal, text position and rotations; a null point or vector is E_POINTER.
  Ref<IOrvaVector> n;
  ASSERT_EQ(base->get_Normal(&n), S_OK);
  double z = 0;
  n->get_z(&z);
  EXPECT_EQ(z, 1.0);
  EXPECT_EQ(base->put_Normal(nullptr), E_POINTER);
  EXPECT_EQ(base->put_TextPosition(nullptr), E_POINTER);
  Ref<IOrvaPoint> at;
  at.p = point(101, 210, 30);
  EXPECT_EQ(base->put_TextPosition(at), S_OK);
  Ref<IOrvaPoint> back;
  ASSERT_EQ(base->get_TextPosition(&back), S_OK);
  EXPECT_TRUE(coords(back).isEqualTo(OdGePoint3d(101, 210, 30)));
  EXPECT_EQ(base->put_Rotation(0.5), S_OK);
  EXPECT_EQ(d->horizontalRotation(), 0.5);
  EXPECT_EQ(base->put_TextRotation(0.25), S_OK);
  EXPECT_EQ(d->textRotation(), 0.25);
  // Colours: the index; an index the kit refuses is E_FAIL, the colour as it was.
  EXPECT_EQ(base->put_TextColor(vovRed), S_OK);
  Colors c{};
  EXPECT_EQ(base->get_TextColor(&c), S_OK);
  EXPECT_EQ(c, vovRed);
  // The refused index must leave the red that was put before it, which the kit stores as index 1.
  EXPECT_EQ(base->put_TextColor(Colors(-1)), E_FAIL);
  EXPECT_EQ(d->dimclrt().colorIndex(), 1);
  // Units and tolerance justification translate between the enumerations and the variables.
  EXPECT_EQ(base->put_UnitsFormat(vovDimLDecimal), S_OK);
  EXPECT_EQ(d->dimlunit(), 2);
  d->setDimlunit(4);
  DimLUnits units{};
  base->get_UnitsFormat(&units);
  EXPECT_EQ(units, vovDimLArchitectural);
  EXPECT_EQ(base->put_ToleranceJustification(vovTolTop), S_OK);
  EXPECT_EQ(d->dimtolj(), 2);
  d->setDimtolj(0);
  DimToleranceJustify j{};
  base->get_ToleranceJustification(&j);
  EXPECT_EQ(j, vovTolBottom);
  EXPECT_EQ(w->put_AltUnitsFormat(vovDimLScientific), S_OK);
  EXPECT_EQ(d->dimaltu(), 1);
  // Plain numbers: narrowed on put, no range check.
  EXPECT_EQ(base->put_TextMovement(DimTextMovement(65538)), S_OK);
  EXPECT_EQ(d->dimtmove(), 2);
  EXPECT_EQ(base->put_VerticalTextPosition(vovAbove), S_OK);
  EXPECT_EQ(d->dimtad(), 1);
  EXPECT_EQ(base->get_Measurement(nullptr), E_POINTER);
}

// ---- the kinds -----------------------------------------------------------------------------------------

TEST_F(Dimensions, AngularPoints) {
  OdDb3PointAngularDimensionPtr three = OdDb3PointAngularDimension::createObject();
  Ref<IOrvaDim3PointAngular> w;
  w.p = wrap<IOrvaDim3PointAngular>(three);
  ASSERT_TRUE(w.p);
  Ref<IOrvaPoint> p1, p2, got;
  p1.p = point(5, 1, 2);
  p2.p = point(-3, 4, 2);
  EXPECT_EQ(w->put_ExtLine1StartPoint(p1), S_OK);
  ASSERT_EQ(w->get_ExtLine1EndPoint(&got), S_OK);  // one kit point for both ends
  EXPECT_TRUE(coords(got).isEqualTo(OdGePoint3d(5, 1, 2)));
  // An out parameter is written over without a look at what it held, so the first point is
  // released and the pointer cleared before the same Ref receives another.
  got.p->Release();
  got.p = nullptr;
  EXPECT_EQ(w->put_ExtLine2EndPoint(p2), S_OK);
  ASSERT_EQ(w->get_ExtLine2StartPoint(&got), S_OK);
  EXPECT_TRUE(coords(got).isEqualTo(OdGePoint3d(-3, 4, 2)));
  EXPECT_TRUE(three->xLine1Point().isEqualTo(OdGePoint3d(5, 1, 2)));  // the first line unchanged
  EXPECT_EQ(w->put_AngleFormat(vovRadians), S_OK);
  AngleUnits units{};
  EXPECT_EQ(w->get_AngleFormat(&units), S_OK);
  EXPECT_EQ(units, 3);

  OdDb2LineAngularDimensionPtr two = OdDb2LineAngularDimension::createObject();
  Ref<IOrvaDimAngular> a;
  a.p = wrap<IOrvaDimAngular>(two);
  ASSERT_TRUE(a.p);
  EXPECT_EQ(a->put_ExtLine1StartPoint(p1), S_OK);
  EXPECT_EQ(a->put_ExtLine1EndPoint(p2), S_OK);
  Ref<IOrvaPoint> start;
  ASSERT_EQ(a->get_ExtLine1StartPoint(&start), S_OK);
  EXPECT_TRUE(coords(start).isEqualTo(OdGePoint3d(5, 1, 2)));  // the four points are independent
  EXPECT_TRUE(two->xLine1End().isEqualTo(OdGePoint3d(-3, 4, 2)));
  EXPECT_TRUE(two->xLine2Start().isEqualTo(OdGePoint3d()));
  EXPECT_EQ(a->put_AngleFormat(AngleUnits(3)), S_OK);
  EXPECT_EQ(two->dimaunit(), 3);
  EXPECT_EQ(a->put_ExtLine2StartPoint(nullptr), E_POINTER);
}

TEST_F(Dimensions, NewThreePointDimensionReadsBack) {
  ATL::CComObject<CAutoDim3PointAngular>* w = nullptr;
  ASSERT_EQ(ATL::CComObject<CAutoDim3PointAngular>::CreateInstance(&w), S_OK);
  w->AddRef();
  // With a null object this wrapper makes a kit dimension of its own, outside any database. The
  // refused line after it must not displace that dimension, because the puts below go on working
  // with it.
  ASSERT_EQ(w->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  EXPECT_EQ(w->Init(m_doc, nullptr, OdDbLine::createObject()), E_INVALIDARG);
  // In the front view (the XZ plane), away from the origin.
  Ref<IOrvaPoint> vertex, e1, e2, text;
  // All four points have Y 7. From the vertex one leg runs 10 along X and the other 10 along Z, so
  // the angle is a right one, and the text at (58, 7, 58) lies between the legs. Points flattened
  // to the XY plane would lose the second leg.
  vertex.p = point(50, 7, 50);
  e1.p = point(60, 7, 50);
  e2.p = point(50, 7, 60);
  text.p = point(58, 7, 58);
  EXPECT_EQ(w->put_AngleVertex(vertex), S_OK);
  EXPECT_EQ(w->put_ExtLine1EndPoint(e1), S_OK);
  EXPECT_EQ(w->put_ExtLine2EndPoint(e2), S_OK);
  EXPECT_EQ(w->put_TextPosition(text), S_OK);
  OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  // The dimension joins the drawing after its points were put, so the reads that follow also show
  // that the values survive the append.
  ms->appendOdDbEntity(OdDbEntity::cast(w->object()));
  Ref<IOrvaPoint> v, a, b;
  ASSERT_EQ(w->get_AngleVertex(&v), S_OK);
  ASSERT_EQ(w->get_ExtLine1EndPoint(&a), S_OK);
  ASSERT_EQ(w->get_ExtLine2EndPoint(&b), S_OK);
  EXPECT_TRUE(coords(v).isEqualTo(OdGePoint3d(50, 7, 50)));
  EXPECT_TRUE(coords(a).isEqualTo(OdGePoint3d(60, 7, 50)));
  EXPECT_TRUE(coords(b).isEqualTo(OdGePoint3d(50, 7, 60)));
  double m = 0;
  EXPECT_EQ(w->get_Measurement(&m), S_OK);
  EXPECT_NEAR(m, M_PI / 2, 1e-12);
  w->Release();
}

TEST_F(Dimensions, LinearKinds) {
  OdDbAlignedDimensionPtr d = aligned();
  Ref<IOrvaDimAligned> w;
  w.p = wrap<IOrvaDimAligned>(d);
  ASSERT_TRUE(w.p);
  Ref<IOrvaPoint> p;
  p.p = point(1, 2, 3);
  // Moving the first point must leave the second at (10, 0, 0), which is read back next through
  // the wrapper.
  EXPECT_EQ(w->put_ExtLine1Point(p), S_OK);
  Ref<IOrvaPoint> q;
  ASSERT_EQ(w->get_ExtLine2Point(&q), S_OK);
  EXPECT_TRUE(coords(q).isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(d->xLine1Point().isEqualTo(OdGePoint3d(1, 2, 3)));

  OdDbRotatedDimensionPtr r = OdDbRotatedDimension::createObject();
  r->setXLine1Point(OdGePoint3d(0, 0, 0));
  r->setXLine2Point(OdGePoint3d(3, 4, 0));
  // Turned by a quarter, the dimension measures along Y. Between (0, 0) and (3, 4) this gives 4,
  // where an aligned dimension would give 5.
  r->setRotation(M_PI / 2);
  Ref<IOrvaDimRotated> rot;
  rot.p = wrap<IOrvaDimRotated>(r);
  ASSERT_TRUE(rot.p);
  EXPECT_EQ(rot->put_DimensionLineExtend(0.5), S_OK);
  double dle = 0;
  EXPECT_EQ(rot->get_DimensionLineExtend(&dle), S_OK);
  EXPECT_EQ(dle, 0.5);
  OdDbDimStyleTableRecordPtr standard = m_db->getDimStyleStandardId().safeOpenObject();
  EXPECT_EQ(standard->dimdle(), 0.0);
  double m = 0;
  rot->get_Measurement(&m);
  EXPECT_DOUBLE_EQ(m, 4.0);  // along the rotated direction
  // The rotated kind has no point members.
  for (const char16_t* name : {u"ExtLine1Point", u"ExtLine2Point"}) {
    // GetIDsOfNames is declared with pointers to non-const text, hence the cast; the name is an
    // input and is not written to.
    LPOLESTR n = const_cast<LPOLESTR>(name);
    DISPID id = 0;
    EXPECT_EQ(rot->GetIDsOfNames(IID_NULL, &n, 1, 0, &id), DISP_E_UNKNOWNNAME);
  }
  Ref<IOrvaDimAligned> none;
  EXPECT_EQ(rot->QueryInterface(ORVA_UUIDOF(IOrvaDimAligned), reinterpret_cast<void**>(&none)), E_NOINTERFACE);
  // TextPrecision is DIMADEC for the linear kinds too; their unit precision is DIMDEC.
  EXPECT_EQ(w->put_TextPrecision(vovDimPrecisionFour), S_OK);
  EXPECT_EQ(d->dimadec(), 4);
  EXPECT_EQ(d->dimdec(), 2);
  EXPECT_EQ(w->put_PrimaryUnitsPrecision(vovDimPrecisionOne), S_OK);
  EXPECT_EQ(d->dimdec(), 1);
}

TEST_F(Dimensions, RadialAndDiametricKinds) {
  OdDbRadialDimensionPtr rad = OdDbRadialDimension::createObject();
  OdDbDiametricDimensionPtr dia = OdDbDiametricDimension::createObject();
  Ref<IOrvaDimRadial> r;
  Ref<IOrvaDimDiametric> d;
  r.p = wrap<IOrvaDimRadial>(rad);
  d.p = wrap<IOrvaDimDiametric>(dia);
  ASSERT_TRUE(r.p && d.p);
  // DIMCEN keeps type and size in one number: above 0 a mark, below 0 a centre line, 0 nothing.
  // Changing from mark to line therefore flips 0.09 to -0.09, and the size member shows the sign
  // too.
  rad->setDimcen(0.09);
  DimCenterType type{};
  EXPECT_EQ(r->get_CenterType(&type), S_OK);
  EXPECT_EQ(type, vovCenterMark);
  EXPECT_EQ(r->put_CenterType(vovCenterLine), S_OK);
  double size = 0;
  EXPECT_EQ(r->get_CenterMarkSize(&size), S_OK);
  EXPECT_EQ(size, -0.09);
  EXPECT_EQ(r->put_CenterType(DimCenterType(3)), E_INVALIDARG);
  EXPECT_EQ(rad->dimcen(), -0.09);
  // None stores 0, which wipes out the size. The mark asked for next has no size to take up, so
  // the put answers S_OK and the type still reads as none.
  EXPECT_EQ(r->put_CenterType(vovCenterNone), S_OK);
  EXPECT_EQ(r->put_CenterType(vovCenterMark), S_OK);  // the size is lost with none
  EXPECT_EQ(r->get_CenterType(&type), S_OK);
  EXPECT_EQ(type, vovCenterNone);
  EXPECT_EQ(d->put_CenterMarkSize(-1.5), S_OK);
  EXPECT_EQ(d->get_CenterType(&type), S_OK);
  EXPECT_EQ(type, vovCenterLine);
  // A name without a block: E_FAIL on the radial kind, E_INVALIDARG on the shared arrow members.
  EXPECT_EQ(r->put_ArrowheadBlock(Bstr(u"NoSuchBlock")), E_FAIL);
  EXPECT_EQ(d->put_Arrowhead1Block(Bstr(u"NoSuchBlock")), E_INVALIDARG);
  EXPECT_EQ(r->put_ArrowheadType(vovArrowDot), S_OK);
  EXPECT_EQ(OdDmUtil::arrowName(rad->dimldrblk()), OdString(u"_Dot"));
  // DimLineSuppress is DIMSD2 alone.
  EXPECT_EQ(r->put_DimLineSuppress(VARIANT_TRUE), S_OK);
  EXPECT_TRUE(rad->dimsd2());
  EXPECT_FALSE(rad->dimsd1());
  for (double length : {2.5, 0.0}) {
    // Starts at -1, which no row expects, so a getter that wrote nothing would be noticed. The
    // diameter gets length + 1, so that a value taken from the wrong dimension shows as well.
    double got = -1;
    EXPECT_EQ(r->put_LeaderLength(length), S_OK);
    EXPECT_EQ(r->get_LeaderLength(&got), S_OK);
    EXPECT_EQ(got, length);
    EXPECT_EQ(d->put_LeaderLength(length + 1), S_OK);
    EXPECT_EQ(d->get_LeaderLength(&got), S_OK);
    EXPECT_EQ(got, length + 1);
  }
  EXPECT_EQ(rad->leaderLength(), 0.0);
}

TEST_F(Dimensions, ArrowheadsByTypeAndName) {
  // User blocks named as arrows in capitals or small letters, and one of another name.
  OdDbBlockTablePtr blocks = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  auto block = [&](const char16_t* name) {
    OdDbBlockTableRecordPtr b = OdDbBlockTableRecord::createObject();
    b->setName(name);
    return blocks->add(b);
  };
  const OdDbObjectId upper = block(u"DOT"), lower = block(u"_dot"), tick = block(u"Tick");
  // The table was opened for write above. It is let go here because the arrow puts below add their
  // own blocks to the same table.
  blocks.release();
  OdDbAlignedDimensionPtr k = aligned();
  Ref<IOrvaDimAligned> w;
  w.p = wrap<IOrvaDimAligned>(k);
  ASSERT_TRUE(w.p);
  for (auto [id, expected] : {std::pair{upper, vovArrowDot}, {lower, vovArrowDot}, {tick, vovArrowUserDefined},
                              {OdDbObjectId(), vovArrowDefault}}) {
    // The arrow type is recognised from the block's name, without regard to case and with or
    // without the leading underscore: "DOT" and "_dot" both count as the dot. Another name is user
    // defined, and a null id is the default arrow.
    k->setDimblk1(id);
    DimArrowheadType t{};
    EXPECT_EQ(w->get_Arrowhead1Type(&t), S_OK);
    EXPECT_EQ(t, expected);
  }
  // User defined is an answer of the getter and cannot be put, because it does not say which block
  // to use. Such a block is set by its name through Arrowhead1Block.
  EXPECT_EQ(w->put_Arrowhead1Type(vovArrowUserDefined), E_FAIL);
  EXPECT_EQ(w->put_Arrowhead1Type(DimArrowheadType(-1)), E_FAIL);
  EXPECT_EQ(w->put_Arrowhead1Type(vovArrowClosed), S_OK);
  DimArrowheadType t{};
  EXPECT_EQ(w->get_Arrowhead1Type(&t), S_OK);
  EXPECT_EQ(t, vovArrowClosed);
  Bstr name;
  EXPECT_EQ(w->get_Arrowhead1Block(&name), S_OK);
  EXPECT_EQ(name.str(), u"_Closed");
  // The arrow blocks are made in the drawing once.
  EXPECT_EQ(w->put_Arrowhead2Type(vovArrowClosed), S_OK);
  // Equal ids show that the second put found the block the first had made and did not add another
  // of the same name.
  EXPECT_EQ(k->dimblk2(), k->dimblk1());
  EXPECT_EQ(w->put_Arrowhead2Type(vovArrowOblique), S_OK);
  EXPECT_NE(k->dimblk2(), k->dimblk1());  // the second alone
  EXPECT_EQ(OdDmUtil::arrowName(k->dimblk1()), OdString(u"_Closed"));
  // The default arrow is the null block.
  EXPECT_EQ(w->put_Arrowhead1Type(vovArrowDefault), S_OK);
  EXPECT_TRUE(k->dimblk1().isNull());
  EXPECT_EQ(w->put_Arrowhead1Block(Bstr(u"Tick")), S_OK);
  EXPECT_EQ(k->dimblk1(), tick);
  // An empty name does not mean the default arrow here: it is refused and the Tick block stays.
  // The default is reached through the type member, as above.
  EXPECT_EQ(w->put_Arrowhead1Block(Bstr(u"")), E_INVALIDARG);
  EXPECT_EQ(k->dimblk1(), tick);
}

TEST_F(Dimensions, OrdinateKindAndPlainFamilies) {
  OdDbOrdinateDimensionPtr o = OdDbOrdinateDimension::createObject();
  // The defining point is (3, 7) away from the origin given here. The dimension first reads the Y
  // distance, 7, and after useXAxis the X distance, 3.
  o->setOrigin(OdGePoint3d(10, 10, 0));
  o->setDefiningPoint(OdGePoint3d(13, 17, 0));
  Ref<IOrvaDimOrdinate> w;
  w.p = wrap<IOrvaDimOrdinate>(o);
  ASSERT_TRUE(w.p);
  double m = 0;
  w->get_Measurement(&m);
  EXPECT_DOUBLE_EQ(m, 7.0);
  o->useXAxis();
  w->get_Measurement(&m);
  EXPECT_DOUBLE_EQ(m, 3.0);
  EXPECT_EQ(w->put_ExtensionLineColor(vovBlue), S_OK);
  EXPECT_EQ(o->dimclre().colorIndex(), 5);
  EXPECT_EQ(w->put_LinearScaleFactor(2.0), S_OK);
  EXPECT_EQ(o->dimlfac(), 2.0);
  EXPECT_EQ(w->put_AltUnitsScale(10.0), S_OK);
  EXPECT_EQ(w->put_AltUnits(VARIANT_TRUE), S_OK);
  EXPECT_TRUE(o->dimalt());
  EXPECT_EQ(w->put_AltRoundDistance(0.5), S_OK);
  EXPECT_EQ(o->dimaltrnd(), 0.5);
  EXPECT_EQ(w->put_FractionFormat(vovNotStacked), S_OK);
  EXPECT_EQ(o->dimfrac(), 2);
}

// ---- the style -------------------------------------------------------------------------------------------

class DimensionStyle : public Dimensions {
protected:
  // The base comes first, since the record needs the database it creates. The wrapper is given the
  // record open for write and is held by one reference, which TearDown releases before the
  // document and the database go.
  void SetUp() override {
    Dimensions::SetUp();
    m_id = dimStyle(u"DS1");
    ATL::CComObject<CAutoDimensionStyle>::CreateInstance(&m_w);
    m_w->AddRef();
    ASSERT_EQ(m_w->Init(m_doc, nullptr, m_id.safeOpenObject(OdDb::kForWrite)), S_OK);
  }
  void TearDown() override {
    m_w->Release();
    Dimensions::TearDown();
  }
  // Opens the record anew at each call, so a test compares with what is stored in the drawing and
  // not with anything the wrapper may hold.
  OdDbDimStyleTableRecordPtr record() { return m_id.safeOpenObject(); }
  OdDbObjectId m_id;
  ATL::CComObject<CAutoDimensionStyle>* m_w = nullptr;
};

TEST_F(DimensionStyle, FamiliesOfTheVariables) {
  IOrvaDimensionStyle* s = m_w;
  EXPECT_EQ(s->put_DimScale(-0.5), E_INVALIDARG);
  EXPECT_EQ(record()->dimscale(), 1.0);
  EXPECT_EQ(s->put_DimScale(0.0), S_OK);
  EXPECT_EQ(record()->dimscale(), 0.0);
  // A negative gap or centre size is taken, unlike the negative scale above, because the sign of
  // these two carries a meaning of its own.
  EXPECT_EQ(s->put_DimGap(-1.0), S_OK);
  EXPECT_EQ(s->put_DimCen(-0.09), S_OK);
  EXPECT_EQ(record()->dimgap(), -1.0);
  EXPECT_EQ(record()->dimcen(), -0.09);
  // Integers: put, what the getter gives back.
  struct Row {
    // Pointers to members let one loop drive every put and get pair. The calling convention is
    // part of their type and has to be written out to match the interface's methods.
    HRESULT (STDMETHODCALLTYPE IOrvaDimensionStyle::*put)(int32_t);
    HRESULT (STDMETHODCALLTYPE IOrvaDimensionStyle::*get)(int32_t*);
    int32_t value, reads;
  };
  using S = IOrvaDimensionStyle;
  for (const Row& r : {Row{&S::put_DimTol, &S::get_DimTol, 5, 1}, Row{&S::put_DimTol, &S::get_DimTol, 0, 0},
                       Row{&S::put_DimAltd, &S::get_DimAltd, 3, 3}, Row{&S::put_DimAltd, &S::get_DimAltd, 65539, 3},
                       Row{&S::put_DimTad, &S::get_DimTad, 65535, -1}, Row{&S::put_DimZin, &S::get_DimZin, 260, 4},
                       Row{&S::put_DimClrd, &S::get_DimClrd, 1, 1}, Row{&S::put_DimClrd, &S::get_DimClrd, 65537, 1},
                       Row{&S::put_DimJust, &S::get_DimJust, -1, 65535}, Row{&S::put_DimSohd, &S::get_DimSohd, -1, 1},
                       Row{&S::put_DimUnit, &S::get_DimUnit, 6, 6}, Row{&S::put_DimUnit, &S::get_DimUnit, 0, 2},
                       Row{&S::put_DimFit, &S::get_DimFit, 5, 5}, Row{&S::put_DimFit, &S::get_DimFit, -1, 3}}) {
    // The puts narrow without complaint: 65539 is 65536 + 3 and reads 3, and 260 is 256 + 4 and
    // reads 4. Signedness differs between members: 65535 comes back from DimTad as -1, while -1
    // comes back from DimJust as 65535. For a switch such as DimTol, any value other than 0 reads
    // as 1.
    EXPECT_EQ((s->*r.put)(r.value), S_OK) << r.value;
    int32_t got = 12345;
    EXPECT_EQ((s->*r.get)(&got), S_OK);
    EXPECT_EQ(got, r.reads) << r.value;
  }
  // DimSohd writes the variable the kit calls DIMSOXD; the -1 put in the table above must have
  // switched it on.
  EXPECT_TRUE(record()->dimsoxd());
  // The two-variable codes write both.
  EXPECT_EQ(s->put_DimUnit(6), S_OK);
  // One old code stands for two variables. 6 is DIMLUNIT 4 with DIMFRAC 2, while DIMLUNIT 4 with
  // DIMFRAC 0 reads as 4. Code 0 is stored as DIMLUNIT 2 with DIMFRAC 0, which is why it read back
  // as 2 in the table.
  EXPECT_EQ(record()->dimlunit(), 4);
  EXPECT_EQ(record()->dimfrac(), 2);
  EXPECT_EQ(s->put_DimUnit(0), S_OK);
  EXPECT_EQ(record()->dimlunit(), 2);
  EXPECT_EQ(record()->dimfrac(), 0);
  {
    // The inner scope ends the write access before the wrapper opens the same record for its
    // getter.
    OdDbDimStyleTableRecordPtr r = m_id.safeOpenObject(OdDb::kForWrite);
    r->setDimlunit(4);
    r->setDimfrac(0);
  }
  int32_t unit = 0;
  s->get_DimUnit(&unit);
  EXPECT_EQ(unit, 4);
  EXPECT_EQ(s->put_DimFit(5), S_OK);
  // Code 5 likewise becomes DIMTMOVE 2 with DIMATFIT 3. Once DIMTMOVE is set back to 0 below,
  // DIMATFIT alone decides and the code reads 3.
  EXPECT_EQ(record()->dimtmove(), 2);
  EXPECT_EQ(record()->dimatfit(), 3);
  {
    OdDbDimStyleTableRecordPtr r = m_id.safeOpenObject(OdDb::kForWrite);
    r->setDimtmove(0);
  }
  int32_t fit = 0;
  s->get_DimFit(&fit);
  EXPECT_EQ(fit, 3);
  // A colour index the kit refuses is E_FAIL, the colour as it was.
  EXPECT_EQ(s->put_DimClrt(2), S_OK);
  EXPECT_EQ(s->put_DimClrt(65535), E_FAIL);
  EXPECT_EQ(record()->dimclrt().colorIndex(), 2);
  EXPECT_EQ(s->get_DimTol(nullptr), E_POINTER);
}

TEST_F(DimensionStyle, ArrowsTextStylesAndRefusals) {
  IOrvaDimensionStyle* s = m_w;
  Bstr none(u"x");
  // The text starts as "x", so the null seen afterwards must have been written by the getter. The
  // default arrow has no block and answers S_OK with a null text.
  EXPECT_EQ(s->get_DimBlk(&none), S_OK);  // the default arrow
  EXPECT_EQ(none.b, nullptr);
  EXPECT_EQ(s->put_DimBlk1(Bstr(u"Dot")), S_OK);  // the kit resolves the name
  Bstr blk1;
  EXPECT_EQ(s->get_DimBlk1(&blk1), S_OK);
  EXPECT_EQ(blk1.str(), u"_Dot");
  // A name that is no arrow must leave DIMBLK2 null, as it was, and must not disturb the arrow
  // just set in DIMBLK1.
  EXPECT_EQ(s->put_DimBlk2(Bstr(u"NoSuchArrow")), E_FAIL);
  EXPECT_TRUE(record()->dimblk2().isNull());
  textStyle(u"Narrow", false);
  EXPECT_EQ(s->put_DimTxSty(Bstr(u"NARROW")), S_OK);
  Bstr style;
  EXPECT_EQ(s->get_DimTxSty(&style), S_OK);
  EXPECT_EQ(style.str(), u"Narrow");  // as the table spells it
  const OdDbObjectId before = record()->dimtxsty();
  EXPECT_EQ(s->put_DimTxSty(Bstr(u"Unknown")), E_INVALIDARG);
  EXPECT_EQ(record()->dimtxsty(), before);
  EXPECT_EQ(s->put_DimPost(Bstr(u"<> mm")), S_OK);
  EXPECT_EQ(record()->dimpost(), OdString(u"<> mm"));
  // Names through the table item.
  Bstr name;
  EXPECT_EQ(m_w->get_Name(&name), S_OK);
  EXPECT_EQ(name.str(), u"DS1");
  EXPECT_EQ(m_w->put_Name(Bstr(u"DS9")), S_OK);
  EXPECT_EQ(record()->getName(), OdString(u"DS9"));
  EXPECT_EQ(m_w->put_Name(Bstr(u"")), E_INVALIDARG);  // the kit refuses an empty name
  EXPECT_EQ(record()->getName(), OdString(u"DS9"));

  // Without a record: E_INVALIDARG; a held object of another class: E_INVALIDARG from the members.
  ATL::CComObject<CAutoDimensionStyle>* other = nullptr;
  ATL::CComObject<CAutoDimensionStyle>::CreateInstance(&other);
  other->AddRef();
  // The style wrapper does not make a record of its own from a null object, as the three-point
  // dimension does. An object of another class is accepted here and refused later by the members
  // that need the record, while the name answers S_OK with an empty text.
  EXPECT_EQ(other->Init(m_doc, nullptr, OdDbObjectPtr()), E_INVALIDARG);
  ASSERT_EQ(other->Init(m_doc, nullptr, OdDbLine::createObject()), S_OK);
  double asz = 0;
  EXPECT_EQ(other->get_DimAsz(&asz), E_INVALIDARG);
  EXPECT_EQ(other->put_DimAsz(1.0), E_INVALIDARG);
  Bstr empty;
  EXPECT_EQ(other->get_Name(&empty), S_OK);
  EXPECT_EQ(empty.str(), u"");
  other->Release();
}

TEST_F(DimensionStyle, CollectionPositionsNamesAndEnumeration) {
  Ref<IOrvaDimensionStyles> styles;
  ATL::CComObject<CAutoDimensionStyles>* made = nullptr;
  ATL::CComObject<CAutoDimensionStyles>::CreateInstance(&made);
  // A bare collection has no drawing until it is given the document, so this comes before any use.
  // The reference taken by the next call is its first and keeps it alive.
  made->setDocument(m_doc);
  made->QueryInterface(ORVA_UUIDOF(IOrvaDimensionStyles), reinterpret_cast<void**>(&styles));
  int32_t count = 0;
  EXPECT_EQ(styles->get_Count(&count), S_OK);
  EXPECT_EQ(count, 2);  // Standard and DS1
  // Checks the result code and gives back the name, or an empty text when Item handed out nothing,
  // so one line can test both the refusal and the absence of an object.
  auto nameAt = [&](VARIANT index, HRESULT expected) {
    Ref<IOrvaDimensionStyle> s;
    EXPECT_EQ(styles->Item(index, &s), expected);
    Bstr n;
    if (s.p) s->get_Name(&n);
    return n.str();
  };
  Var zero, last, minus, empty, named, unknown, twelve;
  zero.v.vt = VT_I4;
  zero.v.lVal = 0;
  last.v.vt = VT_I4;
  // Positions start at 0, so with two styles 2 is the first one past the end.
  last.v.lVal = 2;
  minus.v.vt = VT_I2;
  minus.v.iVal = -1;
  named.v.vt = VT_BSTR;
  named.v.bstrVal = SysAllocString(u"ds1");
  unknown.v.vt = VT_BSTR;
  unknown.v.bstrVal = SysAllocString(u"Nope");
  EXPECT_EQ(nameAt(zero.v, S_OK), u"Standard");
  EXPECT_EQ(nameAt(named.v, S_OK), u"DS1");
  EXPECT_EQ(nameAt(last.v, E_INVALIDARG), u"");
  EXPECT_EQ(nameAt(minus.v, E_INVALIDARG), u"");
  EXPECT_EQ(nameAt(unknown.v, E_FAIL), u"");
  EXPECT_EQ(nameAt(empty.v, S_OK), u"Standard");  // empty converts to the position 0
  // A text is a name, even of digits; a text by reference goes to the integer conversion first.
  dimStyle(u"12");
  twelve.v.vt = VT_BSTR;
  twelve.v.bstrVal = SysAllocString(u"12");
  EXPECT_EQ(nameAt(twelve.v, S_OK), u"12");
  BSTR one = SysAllocString(u"1");
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BSTR | VT_BYREF;
  byRef.pbstrVal = &one;
  // The text "1" by reference is converted to position 1, which is DS1; taken as a name it would
  // have found nothing. The variant merely borrows the string, so the string is freed by hand and
  // the variant is not cleared.
  EXPECT_EQ(nameAt(byRef, S_OK), u"DS1");
  SysFreeString(one);
  // Erased styles are not counted.
  {
    // Erasing needs the record open for write, and the scope closes it before the count is taken.
    // The count returns to 2 and the name "12" is no longer found.
    OdDbObjectPtr twelveStyle = OdDbDimStyleTablePtr(m_db->getDimStyleTableId().safeOpenObject())->getAt(u"12").safeOpenObject(OdDb::kForWrite);
    twelveStyle->erase();
  }
  EXPECT_EQ(styles->get_Count(&count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(nameAt(twelve.v, E_FAIL), u"");
  // Add: the drawing's current variables, one more style.
  m_db->setDIMASZ(4.5);
  Ref<IOrvaDimensionStyle> added;
  ASSERT_EQ(styles->Add(Bstr(u"DS2"), &added), S_OK);
  double asz = 0;
  EXPECT_EQ(added->get_DimAsz(&asz), S_OK);
  EXPECT_EQ(asz, 4.5);
  EXPECT_EQ(added->put_DimAsz(3.0), S_OK);  // the style handed out read-only still takes a put
  EXPECT_EQ(styles->get_Count(&count), S_OK);
  EXPECT_EQ(count, 3);
  Ref<IOrvaDimensionStyle> twice;
  // A second Add of the same name fails and must not leave a half-made record behind, hence the
  // count taken again.
  EXPECT_EQ(styles->Add(Bstr(u"DS2"), &twice), E_FAIL);
  EXPECT_EQ(styles->get_Count(&count), S_OK);
  EXPECT_EQ(count, 3);

  // Enumeration: 3 asked of 3 left fills 3; again 0 and S_FALSE; a clone goes on where it stands.
  Ref<IUnknown> unk;
  ASSERT_EQ(styles->get__NewEnum(&unk), S_OK);
  Ref<IEnumVARIANT> e;
  ASSERT_EQ(unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e)), S_OK);
  VARIANT items[4];
  ULONG fetched = 9;
  EXPECT_EQ(e->Next(1, items, &fetched), S_OK);
  EXPECT_EQ(fetched, 1u);
  VariantClear(&items[0]);
  Ref<IEnumVARIANT> clone;
  // Taken after one of the three styles has been read, so the clone has two left: asked for 4 it
  // gives 2 with S_FALSE, and the first of them is DS1. The original keeps its own place.
  ASSERT_EQ(e->Clone(&clone), S_OK);
  EXPECT_EQ(clone->Next(4, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  Ref<IOrvaDimensionStyle> second;
  ASSERT_EQ(items[0].vt, VT_DISPATCH);
  items[0].pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaDimensionStyle), reinterpret_cast<void**>(&second));
  Bstr n;
  second->get_Name(&n);
  EXPECT_EQ(n.str(), u"DS1");
  for (VARIANT& v : items) VariantClear(&v);
  EXPECT_EQ(clone->Next(3, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  // The original still stands after its first item with two left, so skipping 5 runs past the end.
  // After Reset, skipping exactly the three there are is S_OK: reaching the end is not an overrun.
  EXPECT_EQ(e->Skip(5), S_FALSE);
  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Skip(3), S_OK);
  EXPECT_EQ(styles->Item(zero.v, nullptr), E_POINTER);
}

TEST_F(DimensionStyle, TwoStylesNextThreeOfTwo) {
  Ref<IOrvaDimensionStyles> styles;
  ATL::CComObject<CAutoDimensionStyles>* made = nullptr;
  ATL::CComObject<CAutoDimensionStyles>::CreateInstance(&made);
  made->setDocument(m_doc);
  made->QueryInterface(ORVA_UUIDOF(IOrvaDimensionStyles), reinterpret_cast<void**>(&styles));
  Ref<IUnknown> unk;
  ASSERT_EQ(styles->get__NewEnum(&unk), S_OK);
  Ref<IEnumVARIANT> e;
  unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e));
  VARIANT items[3];
  ULONG fetched = 0;
  EXPECT_EQ(e->Next(3, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  // The slot past the two styles comes back as an empty variant although the array was never
  // initialised. The loop below relies on this when it clears all three.
  EXPECT_EQ(items[2].vt, VT_EMPTY);
  for (VARIANT& v : items) VariantClear(&v);
  EXPECT_EQ(e->Next(3, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
}

TEST_F(DimensionStyle, DocumentActiveStyleAndCollection) {
  ATL::CComObject<CAutoDoc>* doc = nullptr;
  ATL::CComObject<CAutoDoc>::CreateInstance(&doc);
  doc->AddRef();
  doc->Init(m_doc);
  Ref<IOrvaDimensionStyle> active;
  ASSERT_EQ(doc->get_ActiveDimStyle(&active), S_OK);
  Bstr name;
  active->get_Name(&name);
  EXPECT_EQ(name.str(), u"Standard");
  // Making a style active stores the id of its record in the drawing's DIMSTYLE; the getter then
  // wraps whatever record that variable names.
  EXPECT_EQ(doc->put_ActiveDimStyle(m_w), S_OK);
  EXPECT_EQ(m_db->getDIMSTYLE(), m_id);
  Ref<IOrvaDimensionStyle> now;
  ASSERT_EQ(doc->get_ActiveDimStyle(&now), S_OK);
  Bstr again;
  now->get_Name(&again);
  EXPECT_EQ(again.str(), u"DS1");
  Ref<IOrvaDimensionStyles> styles;
  ASSERT_EQ(doc->get_DimensionStyles(&styles), S_OK);
  int32_t count = 0;
  styles->get_Count(&count);
  EXPECT_EQ(count, 2);
  Ref<IOrvaDocument> parent;
  EXPECT_EQ(doc->put_ActiveDimStyle(nullptr), E_POINTER);
  doc->Release();
}

}  // namespace

namespace {

// A real a dimension or its style refuses (a size below 0, any value that is no finite number, also in a
// point) is E_INVALIDARG and the value in force stays; a gap below 0 (text in a box) is taken. A dimension in a side
// view, away from the origin.
TEST_F(DimensionStyle, RealsRefusedByTheDimensionAndItsStyleChangeNothing) {
  // The two points differ in Z alone, by 800, so the dimension stands upright, away from the
  // origin.
  OdDbAlignedDimensionPtr kit = aligned({3000, 1000, 0}, {3000, 1000, 800});
  Ref<IOrvaDimAligned> dim;
  dim.p = wrap<IOrvaDimAligned>(kit);
  ASSERT_NE(dim.p, nullptr);
  const double nan = std::nan(""), inf = HUGE_VAL;
  // Reads the variable from the kit, past the wrapper, so a refused put is judged by what is
  // stored and not by what the wrapper would answer.
  auto dimVar = [&](OdDbDimVar var) { return kit->dimVar(var).real; };
  auto styleVar = [&](OdDbDimVar var) { return record()->dimVar(var).real; };
  // Each row pairs a put with a reader of the same value. They are closures over the objects above
  // and run in the loop, so a row is judged against the state at that moment.
  const struct {
    const char* what;
    std::function<HRESULT()> put;
    std::function<double()> now;
    HRESULT result;
  } cases[] = {
      {"a text height below 0", [&] { return dim->put_TextHeight(-1); }, [&] { return dimVar(OdDbDimVar::txt); },
       E_INVALIDARG},
      {"a text height of no number", [&] { return dim->put_TextHeight(nan); }, [&] { return dimVar(OdDbDimVar::txt); },
       E_INVALIDARG},
      {"an arrow size below 0", [&] { return dim->put_ArrowheadSize(-2); }, [&] { return dimVar(OdDbDimVar::asz); },
       E_INVALIDARG},
      {"an infinite scale", [&] { return dim->put_ScaleFactor(inf); }, [&] { return dimVar(OdDbDimVar::scale); },
       E_INVALIDARG},
      {"a gap of no number", [&] { return dim->put_TextGap(nan); }, [&] { return dimVar(OdDbDimVar::gap); },
       E_INVALIDARG},
      {"a rotation of no number", [&] { return dim->put_Rotation(nan); }, [&] { return kit->horizontalRotation(); },
       E_INVALIDARG},
      {"a text rotation of no number", [&] { return dim->put_TextRotation(nan); },
       [&] { return kit->textRotation(); }, E_INVALIDARG},
      {"the style's text height of no number", [&] { return m_w->put_DimTxt(nan); },
       [&] { return styleVar(OdDbDimVar::txt); }, E_INVALIDARG},
      {"the style's gap of no number", [&] { return m_w->put_DimGap(nan); },
       [&] { return styleVar(OdDbDimVar::gap); }, E_INVALIDARG},
      {"a text position at infinity", [&] { return dim->put_TextPosition(Ref<IOrvaPoint>{point(inf, 0)}); },
       [&] { return kit->textPosition().x; }, E_INVALIDARG},
      {"an extension line point of no number", [&] { return dim->put_ExtLine1Point(Ref<IOrvaPoint>{point(0, nan)}); },
       [&] { return kit->xLine1Point().y; }, E_INVALIDARG},
      {"a gap below 0", [&] { return dim->put_TextGap(-0.5); }, [&] { return dimVar(OdDbDimVar::gap); }, S_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Read just before the put. A NaN is not equal to itself, so the comparison below counts a
    // value that was NaN before and after as unchanged.
    const double before = c.now();
    EXPECT_EQ(c.put(), c.result);
    // An accepted put is expected to read -0.5, the value of the one row that succeeds. Another
    // row with S_OK would have to put the same number, or the table would need a column for it.
    if (c.result == S_OK) EXPECT_EQ(c.now(), -0.5);
    else EXPECT_TRUE(c.now() == before || (std::isnan(before) && std::isnan(c.now())));
  }
}

}  // namespace
