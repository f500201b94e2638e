// SOLIDEDIT's edge loop (copy and colour edges) and body loop (imprint, separate, shell, clean, check).
#include "DbCmColor.h"
#include "OrvaInterfaces.h"
#include "SolidEditSteps.h"
#include "sds.h"

using namespace solidcmd;
using namespace solidedit;

// ---- edges

int32_t EdgeSolidOperations::run(OdEdCommandContext* context) {
  // setContext() throws for a context that is not a database one, so no prompt appears before the
  // context is known to fit.
  setContext(context);
  const OvString keywords = solidText(4601, u"Copy coLor mAterial Undo eXit ~_Copy ~_coLor ~_Undo ~_eXit");
  const OvString prompt = solidText(4600, u"\nEnter a edge editing option\n[Copy/coLor/Undo/eXit] <eXit>: ");
  for (;;) {
    std::u16string word;
    int32_t rc = askOption(keywords, prompt, word);
    // Enter takes the default, eXit. unhighlight() opens the solid through m_solid, which clear()
    // resets, so it has to come first.
    if (rc == kNone) {
      unhighlight();
      clear();
      return kNorm;
    }
    if (rc == kNorm || rc == kKeyword) {
      // The step's result replaces the prompt's status and decides below whether the loop goes on.
      // Undo has no result and leaves the prompt's status in place.
      if (sameText(word, u"Copy")) rc = copy();
      else if (sameText(word, u"coLor")) rc = color();
      else if (sameText(word, u"Undo")) undoStep(m_undoSteps, true);
      else if (sameText(word, u"eXit")) {
        unhighlight();
        clear();
        return kNorm;
      }
    }
    // A step that had nothing to do returns kNone, as copy() does on an empty selection, and so
    // leads back to the prompt instead of ending the loop.
    if (rc == kNorm || rc == kNone || rc == kKeyword) continue;
    if (rc == kCancel) unhighlight();
    clear();
    return rc;
  }
}

int32_t EdgeSolidOperations::copy() {
  int32_t rc = select(0, true, true);
  if (rc != kNorm && rc != kNone) return rc;
  if (m_selection.isEmpty()) return kNone;
  OdGeMatrix3d translation;
  // Asked before modellingStep() opens its transaction, so a cancelled displacement leaves nothing
  // to roll back.
  rc = askDisplacement(translation);
  if (rc != kNorm) return rc;
  if (m_count <= 0) {
    DisplayOff display;
    return rc;
  }
  // Not counted: the SOLIDEDIT Undo does not take copied edges back.
  return modellingStep(m_undoSteps, false, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForRead);
    if (solid.isNull()) return kNorm;
    for (const OdDbSubentId& id : m_selection) {
      OdDbEntityPtr edge;
      // An edge that cannot be copied is skipped; the others are still copied and the step reports
      // kNorm.
      if (solid->copyEdge(id, edge) != eOk || edge.isNull()) continue;
      // The copy enters the database first and is then moved through its new id. Both happen
      // inside one transaction, so a throw takes back both.
      const OdDbObjectId added = ovCommitToDB(edge.get(), database());
      if (OdDbEntityPtr entity = OdDbEntity::cast(added.openObject(OdDb::kForWrite)); !entity.isNull())
        entity->transformBy(translation);
    }
    return kNorm;
  }, kError);
}

int32_t EdgeSolidOperations::color() {
  int32_t rc = select(0, true, true);
  if (rc != kNorm && rc != kNone) return rc;
  if (m_selection.isEmpty()) return kNone;
  IOrvaIOManager* io = getIOManagerInterface(nullptr);
  OdCmColor chosen;
  // When the dialog returns false the kCancel ends this loop and then the whole command.
  if (!io || !io->colorDialog(0, OdCmColor(), nullptr, chosen)) return kCancel;
  return modellingStep(m_undoSteps, false, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForWrite);
    int32_t status = kNorm;
    // One refused edge turns the status to kNone, but the loop runs on and the transaction is
    // still committed, since modellingStep() aborts on a throw alone. With three edges and the
    // second refused, the first and third keep the new colour.
    for (const OdDbSubentId& id : m_selection)
      if (solid.isNull() || solid->setSubentColor(id, chosen) != eOk) status = kNone;
    return status;
  }, kError);
}

// ---- bodies

int32_t BodySolidOperations::run(OdEdCommandContext* context) {
  setContext(context);
  const OvString keywords = solidText(4618, u"Imprint seParate_sollids|seParate lsoShell cLean Check Undo eXit ~_Imprint "
                                            u"~_seParate ~_Shell ~_cLean ~_Check ~_Undo ~_eXit");
  const OvString prompt = solidText(
      4617, u"\nEnter a body editing option [Imprint/seParate solids/Shell/cLean/Check/Undo/eXit] <eXit>: ");
  for (;;) {
    std::u16string word;
    int32_t rc = askOption(keywords, prompt, word);
    if (rc == kNone) {
      unhighlight();
      clear();
      return kNorm;
    }
    if (rc == kNorm || rc == kKeyword) {
      if (sameText(word, u"Imprint")) rc = imprint();
      else if (sameText(word, u"seParate")) rc = separate();
      else if (sameText(word, u"Shell")) rc = shell();
      else if (sameText(word, u"cLean")) rc = clean();
      else if (sameText(word, u"Check")) rc = check();
      else if (sameText(word, u"Undo")) undoStep(m_undoSteps, true);
      else if (sameText(word, u"eXit")) {
        unhighlight();
        clear();
        return rc;
      }
    }
    if (rc == kNorm || rc == kNone || rc == kKeyword) continue;
    // A refusal inside a step can lead here too: imprint() returns kCancel when the two objects do
    // not meet, which ends the body loop and the command.
    unhighlight();
    clear();
    return rc;
  }
}

// Leaves the first selected solid in m_solid. On kCancel and kError m_solid stays as it was, so
// each caller checks the status before it opens the solid.
int32_t BodySolidOperations::askSolid() {
  if (!activeView()) return kError;
  for (;;) {
    ovSetKeywords(nullptr);
    // A new set on each turn keeps the objects of an earlier answer out of this one.
    OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(database());
    const int32_t rc = selectObjects(solidText(4619, u"\nSelect a 3D solid: "), u"#", u"3DSOLID", set);
    if (rc == kCancel || rc == kError) return rc;
    const std::vector<OdDbObjectId> ids = idsOf(set.get());
    // An empty set, also after Enter, asks again.
    if (ids.empty()) continue;
    OdDbObjectPtr object = ids.front().openObject(OdDb::kForWrite);
    if (OdDb3dSolid::cast(object).isNull())
      throw OdError_NotThatKindOfClass(object.isNull() ? nullptr : object->isA(), OdDb3dSolid::desc());
    // setSolid() also drops the selection, because sub-entity ids mean something only within the
    // solid they came from.
    setSolid(ids.front());
    return rc;
  }
}

int32_t BodySolidOperations::imprint() {
  int32_t rc = askSolid();
  if (rc != kNorm && rc != kNone) return rc;
  ovSetKeywords(nullptr);
  OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(database());
  rc = selectObjects(solidText(4620, u"\nSelect an object to imprint: "), u"#",
                     u"3DSOLID,BODY,REGION,ARC,LINE,CIRCLE,ELLIPSE,SPLINE,POLYLINE,LWPOLYLINE", set);
  if (rc == kCancel || rc == kError || rc == kNone) return rc;
  const std::vector<OdDbObjectId> ids = idsOf(set.get());
  if (ids.empty()) return kError;
  const OdDbObjectId source = ids.front();
  {
    // This scope closes both read opens before the step below opens the same two objects for
    // write.
    OdDbEntityPtr other = OdDbEntity::cast(source.openObject());
    OdDb3dSolidPtr solid = openSolid(OdDb::kForRead);
    OdGePoint3dArray points;
    // The order matters: intersectWith() runs only with two open, different objects. A call that
    // succeeds but yields no point counts as no intersection.
    if (other.isNull() || solid.isNull() || source == m_solid ||
        solid->intersectWith(other, OdDb::kOnBothOperands, points) != eOk || points.isEmpty()) {
      ovPrintError(solidText(4627, u"\nThe selected object must intersect the faces of the solid.").c_str());
      return kCancel;
    }
  }
  std::u16string word;
  rc = askKeyword(solidText(4622, u"Yes No ~_Yes ~_No"), solidText(4621, u"\nDelete the source object <N>: "), word);
  if (rc != kNorm && rc != kNone && rc != kKeyword) return rc;
  // Enter means No, the default shown in the prompt, whatever the word holds.
  const bool erase = rc != kNone && sameText(word, u"Yes");
  // The step returns rc, so an answered Yes or No has to look like plain success from here on.
  if (rc == kKeyword) rc = kNorm;
  return modellingStep(m_undoSteps, true, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForWrite);
    OdDbEntityPtr other = OdDbEntity::cast(source.openObject(OdDb::kForWrite));
    // The source is erased only after a successful imprint and a Yes. When the imprint is refused,
    // the source stays even if the answer was Yes.
    if (!solid.isNull() && !other.isNull() && solid->imprintEntity(other) == eOk && erase) other->erase(true);
    return rc;
  }, kError);
}

int32_t BodySolidOperations::separate() {
  const int32_t rc = askSolid();
  if (rc != kNorm && rc != kNone) return rc;
  const int32_t status = modellingStep(m_undoSteps, true, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForWrite);
    OdArray<OdDb3dSolidPtr> parts;
    if (solid.isNull() || solid->separateBody(parts) != eOk || parts.isEmpty())
      printOnCommandLine(solidText(4623, u"\nThe selected solid does not have multiple lumps.").c_str());
    // Without parts this loop does nothing, and the message above is the step's whole effect.
    for (const OdDb3dSolidPtr& part : parts) ovCommitToDB(part.get(), database());
    return rc;
  }, kError);
  // Called while m_solid is still set; it takes the highlight off the solid and redraws.
  unhighlight();
  return status;
}

int32_t BodySolidOperations::shell() {
  m_selection.clear();
  m_count = 0;
  int32_t rc = askSolid();
  if (rc != kNorm && rc != kNone) return rc;
  // All faces start out selected, and mode 1 then opens the remove prompt, where picks take faces
  // out. The reset argument must be false: select() would otherwise clear this selection and the
  // solid just chosen.
  selectAllFaces();
  rc = select(1, false, false);
  if (rc != kNorm && rc != kNone) return rc;
  ovSetKeywords(nullptr);
  double distance = 0.0;
  rc = ovedGetDist(nullptr, solidText(4732, u"\nEnter the shell offset distance: ").c_str(), &distance);
  if (rc == kCancel || rc == kError) return rc;
  return modellingStep(m_undoSteps, true, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForWrite);
    // A refusal is printed while rc is still returned, so the body loop goes on.
    if (solid.isNull() || solid->shellBody(toSubentIdPointers(m_selection), distance) != eOk)
      ovPrintError(solidText(4615, u"\nModeling Operation Error.").c_str());
    return rc;
  }, kError);
}

int32_t BodySolidOperations::clean() {
  const int32_t rc = askSolid();
  if (rc != kNorm && rc != kNone) return rc;
  return modellingStep(m_undoSteps, true, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForWrite);
    // This kError is returned, not thrown: the transaction ends normally, but the body loop stops
    // and SolideditCommand::run() throws.
    return solid.isNull() || solid->cleanBody() != eOk ? kError : rc;
  }, kError);
}

int32_t BodySolidOperations::check() {
  const int32_t rc = askSolid();
  if (rc != kNorm && rc != kNone) return rc;
  // No modellingStep() here: nothing in the drawing changes, so there is no step to count or to
  // undo.
  OdDb3dSolidPtr solid = openSolid(OdDb::kForRead);
  if (solid.isNull()) return kError;
  // The clean-up runs on a copy: a check leaves the drawing's solid as it is.
  OdDb3dSolidPtr copy = OdDb3dSolid::cast(solid->clone());
  // The copy is not added to the database and goes away with its pointer; what counts is whether
  // the clean-up succeeds on it.
  if (copy.isNull() || copy->cleanBody() != eOk) return kError;
  IOrvaIOManager* io = getIOManagerInterface(nullptr);
  if (!io) return kError;
  io->printMessage(solidText(4740, u"\nThis object is a valid solid.").c_str());
  return rc;
}
