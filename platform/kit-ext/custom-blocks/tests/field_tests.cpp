// The field evaluators: the loader's ids, "AcExpr" and "_text" over child fields, formatting, and the
// object property fields over block references and dynamic block parameters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "OdExpression.h"
#include "PvCustomBlocksReactors.h"
#include "PvFieldEvaluators.h"
#include "PvObjectProperty.h"

namespace {

// Makes UTF-16 text printable in failure messages. Units of 128 and above become '?', and a null
// pointer gives an empty string.
std::string narrow(const char16_t* text) {
  std::string s;
  for (; text && *text; ++text) s += *text < 128 ? char(*text) : '?';
  return s;
}

// The loader registered with the field engine for the life of a test, and a database.
class FieldTest : public ::testing::Test {
protected:
  // Declared before the database, so it is destroyed after it. The engine is given a pointer to
  // this member, which is why TearDown has to unregister it before the fixture goes away.
  OdStaticRxObject<PvFieldEvaluatorLoader> loader;
  OdDbDatabasePtr db = OdDbDatabase::create();

  void SetUp() override { oddbGetFieldEngine()->registerEvaluatorLoader(&loader); }
  void TearDown() override { oddbGetFieldEngine()->unregisterEvaluatorLoader(&loader); }

  // The field is added to the database but to no owner. Tests that depend on the owning block set
  // it themselves with setOwnerId.
  OdDbFieldPtr field(const char16_t* evaluatorId, const char16_t* code) {
    OdDbFieldPtr f = OdDbField::createObject();
    f->setEvaluatorId(OdString(evaluatorId));
    f->setFieldCode(OdString(code));
    db->addOdDbObject(f.get());
    return f;
  }
  // A child holding a value already: an "AcExpr" field over a plain number.
  OdDbFieldPtr child(OdDbField* parent, const char16_t* code) {
    // addChild returns the child's index, the number a _FldIdx reference uses, so the order of
    // calls to this helper decides which child is 0 and which is 1.
    OdDbFieldPtr c = field(u"AcExpr", code);
    EXPECT_GE(parent->addChild(c.get()), 0);
    return c;
  }
  static OdString text(const OdValue& v) {
    OdString s;
    v.format(OdString(u"%lu2%pr2"), s);
    return s;
  }
  // Fills a separate value object from the field. For a field whose first evaluation failed, its
  // type is kUnknown, which the expression cases rely on.
  static OdStaticRxObject<OdFieldValue> valueOf(OdDbField* f) {
    OdStaticRxObject<OdFieldValue> v;
    f->getValue(v);
    return v;
  }
};

TEST_F(FieldTest, TheLoaderAnswersItsFourIdsExactly) {
  struct Case {
    const char16_t* id;
    OdFdFieldEvaluator* expected;
  } cases[] = {
      {u"AcExpr", &loader.expr}, {u"_text", &loader.text}, {u"AcObjProp", &loader.objProp},
      {u"AcObjProp.16.2", &loader.objProp162}, {u"acexpr", nullptr}, {u"AcExpr ", nullptr},
      {u" AcExpr", nullptr}, {u"AcObjProp.16", nullptr}, {u"", nullptr},
  };
  // The list is shared beyond this test, so it is emptied to show that a lookup fills it. After
  // nine lookups it must hold one entry, which also shows that later lookups do not add to it
  // again.
  propertyEvaluators().clear();
  for (const Case& c : cases) {
    // Compares addresses: a known id must give the loader's own member. A different case, a space
    // before or after, or a shortened id gives null.
    EXPECT_EQ(loader.getEvaluator(OdString(c.id)), c.expected) << narrow(c.id);
    if (c.expected) EXPECT_EQ(c.expected->evaluatorId(nullptr), OdString(c.id));
  }
  EXPECT_EQ(propertyEvaluators().size(), 1u) << "filled by the first lookup";
  OdString id;
  EXPECT_EQ(loader.findEvaluator(nullptr, id), nullptr);
  EXPECT_EQ(loader.expr.initialize(nullptr), 3);
  EXPECT_EQ(loader.text.compile(nullptr, nullptr, nullptr), 3);
  // The overload without a field returns an empty id, unlike the one above, which answers with the
  // id even when the field is null.
  EXPECT_TRUE(loader.expr.evaluatorId().isEmpty());
}

TEST_F(FieldTest, ExpressionFields) {
  struct Case {
    const char16_t* code;
    OdResult result;
    OdValue::DataType type;
    double value;
  } cases[] = {
      {u"(1+2)", eOk, OdValue::kLong, 3},
      {u"(7/2)", eOk, OdValue::kDouble, 3.5},
      {u"(2.5*-2)", eOk, OdValue::kDouble, -5},
      {u"12", eOk, OdValue::kLong, 12},  // two characters: passed on unchanged
      {u"(1+)", eInvalidInput, OdValue::kUnknown, 0},
      {u"(1/0)", OdResult(5), OdValue::kUnknown, 0},
      {u"(Y)", eInvalidInput, OdValue::kUnknown, 0},
  };
  // Whole operands keep an integer type when the result is whole, as in 1 + 2 = 3, while 7/2
  // becomes the double 3.5. Code that cannot be parsed and the unknown name Y give eInvalidInput;
  // division by zero parses and fails later with 5.
  for (const Case& c : cases) {
    OdDbFieldPtr f = field(u"AcExpr", c.code);
    EXPECT_EQ(f->evaluate(OdDbField::kDemand, db.get()), c.result) << narrow(c.code);
    OdStaticRxObject<OdFieldValue> v = valueOf(f.get());
    EXPECT_EQ(v.dataType(), c.type) << narrow(c.code);
    double d = 0;
    OdInt32 l = 0;
    // An integer value is read through l and a double through d. If neither read succeeds, d stays
    // 0, which is what the failing rows expect.
    if (v.get(l)) d = l;
    v.get(d);
    EXPECT_DOUBLE_EQ(d, c.value) << narrow(c.code);
    // A failed evaluation leaves the status where a new field has it, instead of marking the field
    // as evaluated.
    EXPECT_EQ(f->evaluationStatus(), c.result == eOk ? 2 : int(OdDbField::kNotYetEvaluated)) << narrow(c.code);
  }
}

// Two children: their references in the code become X0 and X1 holding the children's values.
TEST_F(FieldTest, AnExpressionOverTwoChildFields) {
  // Created with empty code because the real code refers to children that do not exist yet.
  OdDbFieldPtr f = field(u"AcExpr", u"");
  OdDbFieldPtr a = child(f.get(), u"(2.5)");
  OdDbFieldPtr b = child(f.get(), u"(4)");
  // The children give 2.5 and 4, so the result is 2.5 * 4 + 1 = 11.
  f->setFieldCode(OdString(u"(%<\\_FldIdx 0>%*%<\\_FldIdx 1>%+1)"));
  ASSERT_EQ(f->evaluate(OdDbField::kDemand, db.get()), eOk);
  double d = 0;
  EXPECT_TRUE(valueOf(f.get()).get(d));
  EXPECT_DOUBLE_EQ(d, 11.0);
  OdString shown;
  // The format is set after evaluation and takes effect without another one: it only shapes the
  // stored 11 into "11.0".
  f->setFormat(OdString(u"%lu2%pr1"));
  EXPECT_EQ(f->getFormattedValue(shown), eOk);
  EXPECT_EQ(shown, OdString(u"11.0"));
  // A failing child fails the whole field, which keeps its value.
  b->setFieldCode(OdString(u"(1+)"));
  // The parent's own code is still valid; the 5 comes from the child. The value is checked again
  // afterwards because a failure must not overwrite the earlier 11.
  EXPECT_EQ(f->evaluate(OdDbField::kDemand, db.get()), 5);
  EXPECT_TRUE(valueOf(f.get()).get(d));
  EXPECT_DOUBLE_EQ(d, 11.0);
}

TEST_F(FieldTest, ResultBuffersBecomeFieldValues) {
  OdResBufPtr rb = OdResBuf::newRb(70);
  rb->setInt16(-3);
  // A 32-bit variable receives the 16-bit value, so -3 also checks that the sign survives
  // widening.
  OdInt32 l = 0;
  EXPECT_TRUE(PvFields::valueOf(rb.get())->get(l));
  EXPECT_EQ(l, -3);
  double d = 0;
  EXPECT_TRUE(PvFields::valueOf(OdResBuf::newRb(40, 2.25).get())->get(d));
  EXPECT_EQ(d, 2.25);
  // -70000 does not fit in 16 bits, so this would fail if a type 90 buffer were read like a type
  // 70 one.
  EXPECT_TRUE(PvFields::valueOf(OdResBuf::newRb(90, OdInt32(-70000)).get())->get(l));
  EXPECT_EQ(l, -70000);
  // Held in a named variable because the loop below uses raw pointers, which would dangle if the
  // buffer were a temporary.
  const OdResBufPtr textBuffer = OdResBuf::newRb(1, OdString(u"x"));
  for (const OdResBuf* other : {static_cast<const OdResBuf*>(textBuffer.get()), static_cast<const OdResBuf*>(nullptr)}) {
    try {
      PvFields::valueOf(other);
      // Reached only if valueOf returns. Both a text buffer and a null pointer have to throw
      // instead.
      ADD_FAILURE();
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidResBufType);
    }
  }
  // A variable of type 70 stays a 16-bit integer through the parser.
  OdExpression::Parser parser;
  OdDbEvalVariantPtr x = OdRxObjectImpl<OdDbEvalVariant>::createObject();
  x->init(rb.get());
  parser.addVariable(OdString(u"X0"), x.get());
  ASSERT_EQ(parser.setExpression(OdString(u"X0")), eOk);
  EXPECT_EQ(parser.evaluate()->restype(), 70);
}

TEST_F(FieldTest, TextFieldsEvaluateTheirChildrenFirst) {
  OdDbFieldPtr f = field(u"_text", u"");
  OdDbFieldPtr a = child(f.get(), u"(1+1)");
  OdDbFieldPtr b = child(f.get(), u"(2*3)");
  // The child's format decides what lands in the parent's text: with no decimals, the values 2 and
  // 6 appear as "2" and "6".
  a->setFormat(OdString(u"%lu2%pr0"));
  b->setFormat(OdString(u"%lu2%pr0"));
  f->setFieldCode(OdString(u"A=%<\\_FldIdx 0>%, B=%<\\_FldIdx 1>%"));
  ASSERT_EQ(f->evaluate(OdDbField::kDemand, db.get()), eOk);
  OdString s;
  EXPECT_TRUE(valueOf(f.get()).get(s));
  EXPECT_EQ(s, OdString(u"A=2, B=6"));
  // The first child still evaluates, yet one failing child is enough to fail the whole text.
  b->setFieldCode(OdString(u"(*)"));
  EXPECT_EQ(f->evaluate(OdDbField::kDemand, db.get()), 5) << "the second child fails";
  // A text field with empty code and no children counts as a failure, not as an empty result.
  OdDbFieldPtr empty = field(u"_text", u"");
  EXPECT_EQ(empty->evaluate(OdDbField::kDemand, db.get()), 5);
}

TEST_F(FieldTest, ObjectPropertyFormatsInTheDrawingsUnits) {
  // These drawing settings are what %lu6 falls back on: units 2 and precision 4 turn 2.5 into
  // "2.5000". A precision given in the format wins, so %lu6%pr1 gives "2.5".
  db->setLUNITS(2);
  db->setLUPREC(4);
  struct Case {
    const char16_t* format;
    OdResult result;
    const char16_t* text;
  } cases[] = {
      {u"%lu6", eOk, u"2.5000"},      // becomes %lu2%pr4
      {u"%lu6%pr1", eOk, u"2.5"},     // becomes %lu2%pr1
      {u"%lu1%pr2", eOk, u"2.50E+00"},
      {u"%zz9", OdResult(225), u"unchanged"},
  };
  for (const Case& c : cases) {
    OdDbFieldPtr f = field(u"AcObjProp.16.2", u"");
    // The value is set directly and format is called on the evaluator, so no object or property
    // lookup takes part.
    f->setValue(OdValue(2.5));
    f->setFormat(OdString(c.format));
    // Filled in beforehand so that the rejected format can be seen to leave the caller's string
    // alone.
    OdString text(u"unchanged");
    EXPECT_EQ(loader.objProp162.format(f.get(), text), c.result) << narrow(c.format);
    EXPECT_EQ(text, OdString(c.text)) << narrow(c.format);
  }
  // This field never received a value, which is reported as an error of its own before any format
  // matters.
  OdDbFieldPtr none = field(u"AcObjProp", u"");
  OdString text;
  EXPECT_EQ(loader.objProp.format(none.get(), text), eNotInitializedYet);
}

// A block with insertion units and a dynamic parameter, and a reference of it.
struct Block {
  OdDbObjectId record, reference, parameterNode;
};
Block makeBlock(OdDbDatabase* db, const char16_t* name, int units, bool dynamic, bool referenced = true) {
  Block b;
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(OdString(name));
  record->setBlockInsertUnits(OdDb::UnitsValue(units));
  b.record = table->add(record.get());
  // Both are released before addParameter, which works from the record's id.
  record = nullptr;
  table = nullptr;
  if (dynamic) {
    // Properties: Origin, Distance1 (read-only), Angle1 (hidden), Distance2, on two parameters.
    OdDbBlockParameterPtr p1 = OdDbBlockParameter::createObject();
    p1->addProperty(OdString(u"Origin"), OdResBuf::newRb(40, 0.0).get());
    p1->addProperty(OdString(u"Distance1"), OdResBuf::newRb(40, 1.0).get(), true);
    p1->addProperty(OdString(u"Angle1"), OdResBuf::newRb(40, 0.5).get(), false, false);
    OdDbBlockParameterPtr p2 = OdDbBlockParameter::createObject();
    p2->addProperty(OdString(u"Distance2"), OdResBuf::newRb(40, 7.5).get());
    p2->addProperty(OdString(u"UpdatedDistance"), OdResBuf::newRb(40, 8.25).get());
    // The last argument is the parameter's node id. Tests that set ObjectPropertyParameterId use 3
    // or 4 to reach these parameters, whereas the Parameter(n) form counts properties instead.
    EXPECT_EQ(OdDbDynBlockReference::addParameter(b.record, p1.get(), 3), eOk);
    EXPECT_EQ(OdDbDynBlockReference::addParameter(b.record, p2.get(), 4), eOk);
    b.parameterNode = p2->objectId();
  }
  // Without a reference, b.reference stays null. ObjectPropertyFailures needs such a block to make
  // the search for a reference come up empty.
  if (!referenced) return b;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(b.record);
  b.reference = space->appendOdDbEntity(ref.get());
  return b;
}

TEST_F(FieldTest, BlockReferenceProperties) {
  const Block plain = makeBlock(db.get(), u"Plain", 4, false);
  const Block dyn = makeBlock(db.get(), u"Dyn", 6, true);
  const Block far = makeBlock(db.get(), u"Far", 21, false);
  struct Case {
    const char* what;
    OdDbObjectId reference;
    const char16_t* name;
    int parameterId;  // -1: no data item
    OdResult result;
    const char16_t* text;
    double value;
  } cases[] = {
      {"insunits", plain.reference, u"insunits", -1, eOk, u"Millimeters", 0},
      {"INSUNITS", dyn.reference, u"INSUNITS", -1, eOk, u"Meters", 0},
      {"InsUnits", plain.reference, u"InsUnits", -1, eOk, u"Millimeters", 0},
      {"units code 21", far.reference, u"InsUnits", -1, OdResult(5), nullptr, 0},
      {"a parameter's property", dyn.reference, u"Distance2", 4, eOk, nullptr, 7.5},
      {"a property the parameter lacks", dyn.reference, u"Nothing", 4, OdResult(5), nullptr, 0},
      {"a node that is no parameter", dyn.reference, u"Distance2", 9, OdResult(5), nullptr, 0},
      {"parameter id on a plain block", plain.reference, u"Distance2", 4, OdResult(5), nullptr, 0},
  };
  // Without a parameter id the name is looked up on the block itself, in upper or lower case. With
  // one, the name must belong to that parameter: node 4 has Distance2, but no parameter was added
  // under 9.
  for (const Case& c : cases) {
    OdDbFieldPtr f = field(u"AcObjProp.16.2", u"");
    f->setData(OdString(u"ObjectPropertyId"), OdValue(c.reference));
    f->setData(OdString(u"ObjectPropertyName"), OdValue(OdString(c.name)));
    if (c.parameterId >= 0) f->setData(OdString(u"ObjectPropertyParameterId"), OdValue(OdInt32(c.parameterId)));
    EXPECT_EQ(f->evaluate(OdDbField::kDemand, db.get()), c.result) << c.what;
    OdStaticRxObject<OdFieldValue> v = valueOf(f.get());
    OdString s;
    double d = 0;
    // A null text or a zero value in a row means that there is nothing to compare, so failing rows
    // check only the result.
    if (c.text) EXPECT_TRUE(v.get(s) && s == OdString(c.text)) << c.what;
    if (c.value) EXPECT_TRUE(v.get(d) && d == c.value) << c.what;
    if (c.result == eOk) EXPECT_EQ(f->evaluationStatus(), 2) << c.what;
  }
}

TEST_F(FieldTest, ObjectPropertyFailures) {
  // A line is an object that exists but has no property routine. That separates "evaluator not
  // found" from the rows where no object can be found at all.
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId = db->addOdDbObject(line.get());
  line = nullptr;
  const Block unused = makeBlock(db.get(), u"Unused", 0, false, false);
  const Block used = makeBlock(db.get(), u"Used", 0, false);
  struct Case {
    const char* what;
    std::function<void(OdDbField*)> setUp;
    OdResult result;
    int errorCode;
    const char16_t* message;
  } cases[] = {
      {"a line has no property routine", [&](OdDbField* f) { f->setData(OdString(u"ObjectPropertyId"), OdValue(lineId)); },
       OdResult(5), 64, u"Property evaluator not found"},
      {"no id", [](OdDbField*) {}, OdResult(21), 21, u"BlockRefId not found"},
      {"a null id", [](OdDbField* f) { f->setData(OdString(u"ObjectPropertyId"), OdValue(OdDbObjectId())); },
       OdResult(21), 21, u"BlockRefId not found"},
      {"?BlockRefId in a block no reference uses",
       [&](OdDbField* f) {
         f->setData(OdString(u"ObjectPropertyUnresolvedId"), OdValue(OdString(u"?BlockRefId")));
         // The placeholder is resolved through the block that owns the field. No reference uses
         // this block, so the search finds nothing.
         f->setOwnerId(unused.record);
       },
       OdResult(21), 21, u"BlockRefId not found"},
      {"?blockrefid in another case uses the id",
       [&](OdDbField* f) {
         // The placeholder is matched by exact case. This spelling is ignored and the stored id is
         // used, so the error is the line's and not the missing reference's.
         f->setData(OdString(u"ObjectPropertyUnresolvedId"), OdValue(OdString(u"?blockrefid")));
         f->setOwnerId(unused.record);
         f->setData(OdString(u"ObjectPropertyId"), OdValue(lineId));
       },
       OdResult(5), 64, u"Property evaluator not found"},
  };
  for (const Case& c : cases) {
    OdDbFieldPtr f = field(u"AcObjProp.16.2", u"");
    c.setUp(f.get());
    EXPECT_EQ(f->evaluate(OdDbField::kDemand, db.get()), c.result) << c.what;
    int errorCode = 0;
    OdString message;
    // The status is 64 in all of these rows, even where the result and the error code are 21, so
    // the two are checked separately.
    EXPECT_EQ(f->evaluationStatus(&errorCode, &message), 64) << c.what;
    EXPECT_EQ(errorCode, c.errorCode) << c.what;
    EXPECT_EQ(message, OdString(c.message)) << c.what;
  }
  // ?BlockRefId in a used block: the first reference of the block.
  OdDbFieldPtr f = field(u"AcObjProp.16.2", u"");
  f->setData(OdString(u"ObjectPropertyUnresolvedId"), OdValue(OdString(u"?BlockRefId")));
  f->setData(OdString(u"ObjectPropertyName"), OdValue(OdString(u"InsUnits")));
  // This block does have a reference, so the placeholder resolves. Its units were set to 0, which
  // reads as "Undefined".
  f->setOwnerId(used.record);
  EXPECT_EQ(f->evaluate(OdDbField::kDemand, db.get()), eOk);
  OdString s;
  EXPECT_TRUE(valueOf(f.get()).get(s));
  EXPECT_EQ(s, OdString(u"Undefined"));
}

TEST_F(FieldTest, DynamicParameterFieldsByIndex) {
  // Origin, the read-only Distance1 and the hidden Angle1 take no positive index, so 1 leads to
  // Distance2 and 2 to UpdatedDistance. The index only selects the parameter; the name is then
  // read on it, which is why Parameter(2).Distance2 still gives 7.5.
  const Block dyn = makeBlock(db.get(), u"Dyn", 6, true);
  const Block plain = makeBlock(db.get(), u"Plain", 4, false);
  struct Case {
    const char16_t* code;
    OdDbObjectId reference;
    OdResult result;
    bool nullIdStatus;
    double value;
  } cases[] = {
      {u"\\AcObjProp Object(%<\\_ObjId 1>%).Parameter(1).Distance2", dyn.reference, eOk, false, 7.5},
      {u"x).Parameter( 1 ).UpdatedDistance", dyn.reference, eOk, false, 8.25},
      {u"x).Parameter(0).Distance2", dyn.reference, OdResult(5), true, 0},
      {u"x).Parameter(2).Distance2", dyn.reference, eOk, false, 7.5},  // UpdatedDistance's parameter
      {u"x).Parameter(3).Distance2", dyn.reference, OdResult(5), false, 0},  // no third: no status
      {u"x).Parameter(5).Distance2", dyn.reference, OdResult(5), true, 0},   // not below the count
      {u"x).Parameter(1).Missing", dyn.reference, OdResult(5), true, 0},
      {u"x).Parameter(1).Distance2", plain.reference, OdResult(5), true, 0},
      {u"x).Parameter(1)", dyn.reference, OdResult(5), true, 0},
  };
  for (const Case& c : cases) {
    OdDbFieldPtr f = field(u"AcObjProp", c.code);
    f->setData(OdString(u"ObjectPropertyId"), OdValue(c.reference));
    EXPECT_EQ(f->evaluate(OdDbField::kDemand, db.get()), c.result) << narrow(c.code);
    OdString message;
    f->evaluationStatus(nullptr, &message);
    // Compared in both directions: rows that fail or succeed without this message must not show
    // it. Index 3 fails without it, while 0 and 5 fail with it.
    EXPECT_EQ(message == OdString(u"Null id found"), c.nullIdStatus) << narrow(c.code);
    double d = 0;
    if (c.result == eOk) EXPECT_TRUE(valueOf(f.get()).get(d) && d == c.value) << narrow(c.code);
  }
  EXPECT_EQ(PvDebugLines().back(), "Evaluate property...\n");
}

TEST(ObjectProperty, ParameterReferences) {
  struct Case {
    const char16_t* code;
    bool ok;
    int index;
    const char16_t* name;
  } cases[] = {
      {u"Object(1).Parameter(3).UpdatedDistance", true, 3, u"UpdatedDistance"},
      {u").Parameter(  12  ).Length", true, 12, u"Length"},
      {u").Parameter(0).Length", false, 0, u""},
      {u").Parameter(-2).Length", false, 0, u""},
      {u").Parameter(abc).Length", false, 0, u""},
      {u").Parameter(2)", false, 0, u""},
      {u").Parameter(2).", false, 0, u""},
      {u").Parameter(2).X", true, 2, u"X"},
      {u").Parameter(4294967297).Length", false, 0, u""},
      {u").Parameter(2147483647).Length", true, 2147483647, u"Length"},
      {u").Parameter(2", false, 0, u""},
      {u"Parameter(2).Length", false, 0, u""},
      {u"", false, 0, u""},
  };
  // The index must be positive and fit an int, and a name must follow. 2147483647 is accepted,
  // while 4294967297, which is 2^32 + 1 and would wrap to 1 in 32 bits, is refused. "Parameter"
  // without the ")." before it is refused too.
  for (const Case& c : cases) {
    // Starts at a value no row expects, so a successful parse that forgot to set the index would
    // show.
    int index = -7;
    OdString name;
    EXPECT_EQ(parseParameterReference(OdString(c.code), index, name), c.ok) << narrow(c.code);
    if (c.ok) {
      EXPECT_EQ(index, c.index) << narrow(c.code);
      EXPECT_EQ(name, OdString(c.name)) << narrow(c.code);
    }
  }
}

TEST(ObjectProperty, InsertionUnitNames) {
  EXPECT_EQ(insertionUnitsName(0), OdString(u"Undefined"));
  EXPECT_EQ(insertionUnitsName(14), OdString(u"Decimeters"));
  EXPECT_EQ(insertionUnitsName(20), OdString(u"Parsecs"));
  // The names cover 0 to 20. The codes just outside, 21 and -1, give an empty string, which the
  // block reference case with units 21 turns into a failed evaluation.
  EXPECT_TRUE(insertionUnitsName(21).isEmpty());
  EXPECT_TRUE(insertionUnitsName(-1).isEmpty());
}

}  // namespace
