// The custom-blocks module at work in the host, for the end-to-end test. PVTESTMAKE puts in the current
// drawing a text whose "TEXT" field multiplies two child fields, and a block PAIR of two lines tied by an
// equal-length constraint, with a reference to it. PVTESTLENGTHEN gives PAIR's first line the length
// asked, in a transaction, as an edit that knows the line is constrained (it marks the group changed).
// PVTESTSHOW evaluates the drawing's fields and prints "PVTEST field <text>" and
// "PVTEST lines <length> <length>"; "PVTEST error" where the drawing has no such text or block.
#include <cstdio>

#include "DbAssoc2dConstraintGroup.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbField.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "EdCommandStack.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxModule.h"
#include "sds.h"
#include "win/text.h"

namespace {

// Builds, edits and prints a small test drawing through three commands whose output lines a test
// can search for. Each command passes through one wrapper that finds the current database and
// turns a kit error into the error line. No state is kept between commands: the text, the lines
// and the group are looked up again in the drawing each time, so printing also works on a drawing
// that was saved and reopened. Making has to come first, and both making and lengthening finish by
// printing.
const OdString kBlock(u"PAIR");
const OdString kNetworks(u"ACAD_ASSOCNETWORK");

OdDbDatabase* currentDatabase() {
  OvApDocument* document = curDoc();
  return document ? document->database() : nullptr;
}

OdDbObjectId pairBlock(OdDbDatabase* db) {
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
  return table->getAt(kBlock);
}

// PAIR's two lines and the group over them; false when the drawing has no such block.
bool pairParts(OdDbDatabase* db, OdDbObjectId lines[2], OdDbObjectId& group) {
  const OdDbObjectId blockId = pairBlock(db);
  if (blockId.isNull()) return false;
  OdDbBlockTableRecordPtr block = blockId.safeOpenObject();
  // Entities that are not lines are passed over and the search stops at the second line. The ids
  // keep the block's own order, so lines[0] is the line that make appended first, the one lengthen
  // edits.
  int n = 0;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done() && n < 2; it->step())
    if (!OdDbLine::cast(it->objectId().openObject()).isNull()) lines[n++] = it->objectId();
  if (n < 2 || block->extensionDictionary().isNull()) return false;
  OdDbDictionaryPtr extension = block->extensionDictionary().safeOpenObject();
  OdDbAssocNetworkPtr network = OdDbAssocNetwork::cast(extension->getAt(kNetworks, OdDb::kForRead));
  if (network.isNull() || network->getActions().isEmpty()) return false;
  // The first action is taken to be the group without a check of its class; make adds the group as
  // the network's only action.
  group = network->getActions()[0];
  return true;
}

// Finds the first text in model space that carries a "TEXT" field; plain texts are passed over,
// and a null id means there is none.
OdDbObjectId fieldText(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbTextPtr text = OdDbText::cast(it->objectId().openObject());
    if (!text.isNull() && !odDbGetObjectField(text.get(), OdString(u"TEXT")).isNull()) return it->objectId();
  }
  return OdDbObjectId();
}

void make(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbTextPtr text = OdDbText::createObject();
  text->setDatabaseDefaults(db);
  text->setPosition(OdGePoint3d(0, -5, 0));
  text->setHeight(1);
  // A placeholder until the fields are evaluated: if it is still printed, the evaluation did not
  // reach the text.
  text->setTextString(OdString(u"----"));
  space->appendOdDbEntity(text.get());
  OdDbFieldPtr product = OdDbField::createObject();
  product->setEvaluatorId(OdString(u"AcExpr"));
  product->setFormat(OdString(u"%lu2%pr2"));
  odDbSetObjectField(text.get(), OdString(u"TEXT"), product.get());
  // The order matters: the product's code refers to its children by index, so (2.5) has to be
  // child 0 and (3) child 1.
  for (const char16_t* code : {u"(2.5)", u"(3)"}) {
    OdDbFieldPtr child = OdDbField::createObject();
    child->setEvaluatorId(OdString(u"AcExpr"));
    child->setFieldCode(OdString(code));
    db->addOdDbObject(child.get());
    product->addChild(child.get());
  }
  // With the children's values in place this is (2.5*3), which is 7.5 and is shown with two
  // decimals as 7.50.
  product->setFieldCode(OdString(u"(%<\\_FldIdx 0>%*%<\\_FldIdx 1>%)"));

  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(kBlock);
  // The block joins the table before anything is appended to it, so that its lines get ids in this
  // database; the constraint nodes below need those ids.
  const OdDbObjectId blockId = table->add(block.get());
  OdDbAssoc2dConstraintGroupPtr group = OdDbAssoc2dConstraintGroup::createObject();
  db->addOdDbObject(group.get());
  OdArray<OdConstrainedGeometry*> geometries;
  for (int i = 0; i < 2; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    // The lines run from (0,0) to (4,0) and from (0,2) to (4,2). Both have length 4, so the
    // equal-length constraint already holds when it is added.
    line->setStartPoint(OdGePoint3d(0, 2 * i, 0));
    line->setEndPoint(OdGePoint3d(4, 2 * i, 0));
    const OdDbObjectId lineId = block->appendOdDbEntity(line.get());
    // Ties a constraint node with the line's present end points to the line's id. The returned
    // pointers are collected because the constraint is set over both nodes at once.
    geometries.push_back(group->addConstrainedGeometry(
        newConstraintGroupNode<OdConstrainedBoundedLine>(line->startPoint(), line->endPoint()).get(), lineId));
  }
  group->addGeometricConstraint<OdEqualLengthConstraint>(geometries);
  block->createExtensionDictionary();
  OdDbDictionaryPtr extension = block->extensionDictionary().safeOpenObject(OdDb::kForWrite);
  OdDbAssocNetworkPtr network = OdDbAssocNetwork::createObject();
  // The network sits in the block's extension dictionary under the key that pairParts looks up;
  // under another key the other commands would report an error.
  extension->setAt(kNetworks, network.get());
  network->addAction(group.get());
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setDatabaseDefaults(db);
  reference->setBlockTableRecord(blockId);
  space->appendOdDbEntity(reference.get());
}

void show(OdDbDatabase* db) {
  // Evaluation comes before the text is read, so the printed value is the field's current result
  // and not the string stored earlier.
  oddbEvaluateFields(db, OdDbField::kDemand);
  const OdDbObjectId textId = fieldText(db);
  OdDbObjectId lines[2], group;
  // Both lookups are made before anything is printed, so a drawing that lacks one part gives the
  // error line alone.
  if (textId.isNull() || !pairParts(db, lines, group)) {
    ovPrintf(u"PVTEST error\n");
    return;
  }
  OdDbTextPtr text = textId.safeOpenObject();
  ovPrintf(u"PVTEST field %s\n", text->textString().c_str());
  double length[2];
  for (int i = 0; i < 2; ++i) {
    OdDbLinePtr line = lines[i].safeOpenObject();
    length[i] = line->startPoint().distanceTo(line->endPoint());
  }
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%.2f %.2f", length[0], length[1]);
  ovPrintf(u"PVTEST lines %s\n", win::utf8ToUtf16(numbers).c_str());
}

// Keeps the first line's start point and direction and moves only its end. For the line from (0,0)
// to (4,0) and length 9, the unit vector (1,0) times 9 puts the end at (9,0). The second line is
// not touched here: its new length has to come from the constraint.
void lengthen(OdDbDatabase* db, double length) {
  OdDbObjectId lines[2], groupId;
  if (!pairParts(db, lines, groupId)) {
    ovPrintf(u"PVTEST error\n");
    return;
  }
  db->startTransaction();
  {
    // The inner blocks close the line and then the group before the transaction ends, so neither
    // is still open for write here when the reactors evaluate the network and open them again.
    OdDbLinePtr line = lines[0].safeOpenObject(OdDb::kForWrite);
    const OdGeVector3d along = (line->endPoint() - line->startPoint()).normal();
    line->setEndPoint(line->startPoint() + along * length);
  }
  {
    OdDbAssocActionPtr group = groupId.safeOpenObject(OdDb::kForWrite);
    // Moving the line does not mark the group by itself in this code; this status marks the owning
    // network as changed too, which is how the module's reactor comes to record it.
    group->setStatus(kChangedDirectlyAssocStatus);
  }
  // The recorded network is evaluated as the transaction ends, so the second line has its new
  // length by the time show runs.
  db->endTransaction();
}

// Each command works on the current drawing; a kit error ends it with the error line.
template <class F>
void guarded(F f) {
  OdDbDatabase* db = currentDatabase();
  if (!db) {
    ovPrintf(u"PVTEST error\n");
    return;
  }
  try {
    f(db);
  } catch (const OdError&) {
    ovPrintf(u"PVTEST error\n");
  }
}

void makeCommand(OdEdCommandContext*) {
  guarded([](OdDbDatabase* db) {
    make(db);
    show(db);
  });
}

void lengthenCommand(OdEdCommandContext*) {
  double length = 0;
  // A cancelled prompt, zero, a negative number or a NaN ends the command without a PVTEST line
  // and leaves the drawing as it was.
  if (sds_getreal(u"New length: ", &length) != RTNORM || !(length > 0)) return;
  guarded([length](OdDbDatabase* db) {
    lengthen(db, length);
    show(db);
  });
}

void showCommand(OdEdCommandContext*) { guarded(show); }

class CustomBlocksTestModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(u"CUSTOM_BLOCKS_TEST", u"PVTESTMAKE", u"PVTESTMAKE", 0, makeCommand, this);
    odedRegCmds()->addCommand(u"CUSTOM_BLOCKS_TEST", u"PVTESTLENGTHEN", u"PVTESTLENGTHEN", 0, lengthenCommand, this);
    odedRegCmds()->addCommand(u"CUSTOM_BLOCKS_TEST", u"PVTESTSHOW", u"PVTESTSHOW", 0, showCommand, this);
  }
  // All the commands were added under one group name, so removing the group takes them off
  // together.
  void uninitApp() override { odedRegCmds()->removeGroup(u"CUSTOM_BLOCKS_TEST"); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CustomBlocksTestModule)
