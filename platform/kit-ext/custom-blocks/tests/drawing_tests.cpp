// A drawing saved and read back (strictly) keeps its fields, association networks, constraint groups
// and dynamic block parameters, and what it keeps still evaluates.
#include <gtest/gtest.h>

#include "DbAssoc2dConstraintGroup.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbDynBlockReference.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbText.h"
#include "DbSymbolTable.h"
#include "PvAssocActionPE.h"
#include "PvFieldEvaluators.h"

namespace {

// Filed objects are reached through the named objects dictionary.
OdDbObjectId keep(OdDbDatabase* db, const char16_t* name, OdDbObject* object) {
  // The dictionary is opened for write because setAt adds an entry to it. The id handed back
  // outlives the caller's smart pointer.
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  return nod->setAt(OdString(name), object);
}

// Reads back by name what keep filed. Read mode is the default; the field is asked for in write
// mode because the test evaluates it again.
template <class T>
OdSmartPtr<T> kept(OdDbDatabase* db, const char16_t* name, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
  return OdSmartPtr<T>(nod->getAt(OdString(name), mode));
}

TEST(CustomBlocksDrawing, SavedAndReadBackStrictly) {
  OdStaticRxObject<PvFieldEvaluatorLoader> loader;
  oddbGetFieldEngine()->registerEvaluatorLoader(&loader);
  // The class descriptor is created only when it is not there yet. It has to exist before a
  // PvAssocActionPE object is built and attached.
  if (!PvAssocActionPE::desc()) PvAssocActionPE::rxInit();
  OdStaticRxObject<PvAssocActionPE> pe;
  // The extension is attached to the class and not to one object, so it serves both the group
  // built here and the one created by loading.
  OdDbAssoc2dConstraintGroup::desc()->addX(AssocActionPE::desc(), &pe);

  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId lines[2];
  {
    OdDbFieldPtr expr = OdDbField::createObject();
    expr->setEvaluatorId(OdString(u"AcExpr"));
    expr->setFormat(OdString(u"%lu2%pr2"));
    keep(db.get(), u"FIELD", expr.get());
    // Children take their index from the order in which they are added: "(1.5)" becomes 0 and
    // "(4)" becomes 1. The code set below refers to them by those numbers, so swapping them
    // changes what it means.
    for (const char16_t* code : {u"(1.5)", u"(4)"}) {
      OdDbFieldPtr child = OdDbField::createObject();
      child->setEvaluatorId(OdString(u"AcExpr"));
      child->setFieldCode(OdString(code));
      db->addOdDbObject(child.get());
      expr->addChild(child.get());
    }
    // Set only after both children exist, since it names them by index. The sum is 1.5 + 4 = 5.5,
    // which the format's two decimals show as "5.50".
    expr->setFieldCode(OdString(u"(%<\\_FldIdx 0>%+%<\\_FldIdx 1>%)"));
    // The sum does not use this data item. It is stored to show that a field's named data survives
    // the round trip.
    expr->setData(OdString(u"ObjectPropertyName"), OdValue(OdString(u"InsUnits")));
    ASSERT_EQ(expr->evaluate(OdDbField::kDemand, db.get()), eOk);

    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbAssoc2dConstraintGroupPtr group = OdDbAssoc2dConstraintGroup::createObject();
    keep(db.get(), u"GROUP", group.get());
    OdArray<OdConstrainedGeometry*> geometries;
    for (int i = 0; i < 2; ++i) {
      // The lines start with different lengths: the first runs from (0,0) to (3,0), the second
      // from (0,1) to (4,1). Nothing evaluates the group before saving, so the constraint still
      // has work to do after loading.
      OdDbLinePtr l = OdDbLine::createObject();
      l->setStartPoint(OdGePoint3d(0, i, 0));
      l->setEndPoint(OdGePoint3d(3 + i, i, 0));
      lines[i] = space->appendOdDbEntity(l.get());
      // The node takes its geometry from the line's end points and is tied to the line's id. That
      // tie lets a later evaluation move the entity itself.
      geometries.push_back(group->addConstrainedGeometry(
          newConstraintGroupNode<OdConstrainedBoundedLine>(l->startPoint(), l->endPoint()).get(), lines[i]));
    }
    group->addGeometricConstraint<OdEqualLengthConstraint>(geometries);
    OdDbAssocNetworkPtr network = OdDbAssocNetwork::createObject();
    keep(db.get(), u"NETWORK", network.get());
    // After loading, the group is looked up through the network's actions and not under its own
    // name, so this link is under test as well.
    network->addAction(group.get());

    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(OdString(u"Dyn"));
    const OdDbObjectId recordId = table->add(record.get());
    // The record is let go before addParameter, which is given only its id and has to open the
    // block itself.
    record = nullptr;
    OdDbBlockParameterPtr parameter = OdDbBlockParameter::createObject();
    // The two flags are read-only, then visible. Distance is writable and shown, Hidden is
    // read-only and not shown, so both combinations go through the file.
    parameter->addProperty(OdString(u"Distance"), OdResBuf::newRb(40, 12.5).get(), false, true);
    parameter->addProperty(OdString(u"Hidden"), OdResBuf::newRb(90, OdInt32(3)).get(), true, false);
    ASSERT_EQ(OdDbDynBlockReference::addParameter(recordId, parameter.get(), 7), eOk);
  }

  // The objects built above were released at the end of their scope, so none is still open for
  // write when the drawing is saved.
  const std::vector<OdUInt8> image = odDbSaveDrawing(db.get());
  OdDbFileReadOptions options;
  options.strict = true;
  std::vector<OdDbHandle> damaged;
  options.keptAsStored = &damaged;
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), options);
  ASSERT_FALSE(back.isNull());
  // A successful load is not enough: the reader must also report no handle in the list it was
  // given.
  EXPECT_TRUE(damaged.empty());

  OdDbFieldPtr expr = kept<OdDbField>(back.get(), u"FIELD", OdDb::kForWrite);
  OdString text;
  // Nothing has been evaluated in the loaded drawing yet, so "5.50" comes from the stored value
  // and format.
  EXPECT_EQ(expr->getFormattedValue(text), eOk);
  EXPECT_EQ(text, OdString(u"5.50"));
  EXPECT_EQ(expr->childCount(), 2);
  EXPECT_EQ(expr->evaluationStatus(), 2);
  OdStaticRxObject<OdFieldValue> item;
  ASSERT_EQ(expr->getData(OdString(u"ObjectPropertyName"), item), eOk);
  OdString name;
  EXPECT_TRUE(item.get(name) && name == OdString(u"InsUnits"));
  // Only the child's code changes; the child is not evaluated here. The parent's evaluation has to
  // do that first, giving 1.5 + 10 = 11.5.
  expr->getChild(1, OdDb::kForWrite)->setFieldCode(OdString(u"(10)"));
  ASSERT_EQ(expr->evaluate(OdDbField::kDemand, back.get()), eOk) << "the children came back too";
  EXPECT_EQ(expr->getFormattedValue(text), eOk);
  EXPECT_EQ(text, OdString(u"11.50"));
  expr = nullptr;

  OdDbAssocNetworkPtr network = kept<OdDbAssocNetwork>(back.get(), u"NETWORK");
  ASSERT_EQ(network->getActions().size(), 1u);
  const OdDbObjectId groupId = network->getActions()[0];
  network = nullptr;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  OdDbObjectIdArray entities;
  // The order matters: the checks below take entities[0] to be the line of length 3 and
  // entities[1] the one of length 4, as they were appended.
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) entities.push_back(it->objectId());
  space = nullptr;
  ASSERT_EQ(entities.size(), 2u);
  {
    OdDbLinePtr first = entities[0].safeOpenObject(OdDb::kForWrite);
    // The first line grows from length 3 to 8. It is closed at the end of this scope so that the
    // group can open it during evaluation.
    first->setEndPoint(OdGePoint3d(8, 0, 0));
  }
  {
    OdDbAssoc2dConstraintGroupPtr group = groupId.safeOpenObject(OdDb::kForWrite);
    group->evaluate(nullptr);
  }
  OdDbLinePtr second = entities[1].safeOpenObject();
  // The equal length constraint carries the 8 over to the second line. Its start stays at (0,1),
  // so its end moves from (4,1) to (8,1).
  EXPECT_EQ(second->endPoint(), OdGePoint3d(8, 1, 0)) << "the group kept its geometry and its entities";
  second = nullptr;

  OdDbBlockTablePtr table = back->getBlockTableId().safeOpenObject();
  const OdDbObjectId recordId = table->getAt(OdString(u"Dyn"));
  EXPECT_TRUE(OdDbDynBlockReference::isDynamicBlock(recordId));

  // Taken down in the reverse order of setup: the extension leaves the group class before its own
  // class goes away, and before the local object it points to is destroyed.
  OdDbAssoc2dConstraintGroup::desc()->delX(AssocActionPE::desc());
  PvAssocActionPE::rxUninit();
  oddbGetFieldEngine()->unregisterEvaluatorLoader(&loader);
}

// Fields set on texts: evaluating the drawing's fields puts each "TEXT" field's value in its text (a text
// in the model, an mtext in a block, named alone or through its block); a field that fails to evaluate
// leaves its text as it was, and a field of another evaluator is not looked at.
TEST(CustomBlocksDrawing, TextFieldsPutTheirValueInTheirText) {
  OdStaticRxObject<PvFieldEvaluatorLoader> loader;
  oddbGetFieldEngine()->registerEvaluatorLoader(&loader);
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(u"NOTE"));
  const OdDbObjectId blockId = table->add(block.get());
  // Puts the entity into its block first, so that it is in the database when the field is linked
  // to it. The id is returned because the pointers are dropped before evaluation.
  auto withField = [&](OdDbEntity* entity, OdDbBlockTableRecord* owner, const char16_t* evaluator, const char16_t* code) {
    const OdDbObjectId id = owner->appendOdDbEntity(entity);
    OdDbFieldPtr field = OdDbField::createObject();
    field->setEvaluatorId(OdString(evaluator));
    field->setFormat(OdString(u"%lu2%pr1"));
    EXPECT_FALSE(odDbSetObjectField(entity, OdString(u"TEXT"), field.get()).isNull());
    // The code is given after linking, through the pointer still held, so the linked field must be
    // this same object and not a copy made earlier.
    field->setFieldCode(OdString(code));
    return id;
  };
  OdDbTextPtr good = OdDbText::createObject(), bad = OdDbText::createObject();
  OdDbMTextPtr inBlock = OdDbMText::createObject();
  for (OdDbText* t : {good.get(), bad.get()}) t->setTextString(OdString(u"old"));
  inBlock->setContents(OdString(u"old"));
  const OdDbObjectId goodId = withField(good, space, u"AcExpr", u"(2*3.25)");
  const OdDbObjectId badId = withField(bad, space, u"AcExpr", u"(2*)");
  const OdDbObjectId mtextId = withField(inBlock, block, u"AcExpr", u"(1+1.5)");
  // A name under which no field was set yields a null id, even though this text does have a "TEXT"
  // field.
  EXPECT_TRUE(odDbGetObjectField(good, OdString(u"OTHER")).isNull());
  // Evaluation writes into the texts, so the pointers that hold them and their blocks open are
  // released first.
  good = nullptr, bad = nullptr, inBlock = nullptr, block = nullptr, table = nullptr, space = nullptr;
  auto text = [](const OdDbObjectId& id) {
    OdDbObjectPtr object = id.safeOpenObject();
    // The raw pointer outlives the temporary returned by cast, but object keeps the entity alive
    // until the return.
    if (OdDbMText* m = OdDbMText::cast(object).get()) return m->contents();
    return OdDbText::cast(object)->textString();
  };

  // Starting at -1 tells a count of 0 written by the call from a count that was never written.
  int found = -1, evaluated = -1;
  EXPECT_EQ(oddbEvaluateFields(db, OdDbField::kDemand, nullptr, nullptr, OdString(u"_text"), 0, &found, &evaluated), eOk);
  EXPECT_EQ(found, 0) << "only the fields of the evaluator asked for";
  EXPECT_EQ(text(goodId), OdString(u"old"));
  // Only the block's id is passed. The mtext inside it is found through the block and gets 1 + 1.5
  // = "2.5", while the text in model space keeps "old".
  OdDbObjectIdArray throughBlock;
  throughBlock.push_back(blockId);
  oddbEvaluateFields(db, OdDbField::kDemand, &throughBlock, nullptr, OdString(), 0, &found, &evaluated);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(text(mtextId), OdString(u"2.5"));
  EXPECT_EQ(text(goodId), OdString(u"old"));
  // With no object list and an empty evaluator id the whole drawing is covered. Three fields are
  // found, but "(2*)" does not parse, so two are evaluated; the good text becomes 2 * 3.25 =
  // "6.5".
  oddbEvaluateFields(db, OdDbField::kDemand, nullptr, nullptr, OdString(), 0, &found, &evaluated);
  EXPECT_EQ(found, 3);
  EXPECT_EQ(evaluated, 2);
  EXPECT_EQ(text(goodId), OdString(u"6.5"));
  EXPECT_EQ(text(badId), OdString(u"old")) << "a field that fails leaves its text";

  // The link is filed with the text.
  OdDbFileReadOptions options;
  options.strict = true;
  const std::vector<OdUInt8> image = odDbSaveDrawing(db.get());
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), options);
  ASSERT_FALSE(back.isNull());
  // An object id belongs to one database, while the handle is stored in the drawing. The text is
  // therefore looked up in the loaded drawing by its handle.
  const OdDbObjectId backId = back->getOdDbObjectId(goodId.getHandle());
  ASSERT_FALSE(backId.isNull());
  OdDbTextPtr kept = backId.safeOpenObject();
  EXPECT_EQ(kept->textString(), OdString(u"6.5"));
  OdDbFieldPtr field = odDbGetObjectField(kept.get(), OdString(u"TEXT")).safeOpenObject();
  // The text shows the value, but the field must still hold the expression, or it could not be
  // evaluated again.
  EXPECT_EQ(field->getFieldCode(OdDbField::kFieldCode), OdString(u"(2*3.25)"));
  oddbGetFieldEngine()->unregisterEvaluatorLoader(&loader);
}

}  // namespace
