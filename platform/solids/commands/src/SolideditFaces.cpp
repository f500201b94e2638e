// SOLIDEDIT's face loop: extrude, move, rotate, offset, taper, delete, copy and colour faces of a solid.
#include <cmath>

#include "DbBody.h"
#include "DbCmColor.h"
#include "DbRegion.h"
#include "DbSurface.h"
#include "Ge/GeGbl.h"
#include "Gs.h"
#include "OrvaInterfaces.h"
#include "SolidEditSteps.h"
#include "sds.h"

using namespace solidcmd;
using namespace solidedit;

namespace {

// Just under a right angle either way: the range of taper and rotation angles.
constexpr double kRightAngle = 1.570796326794722;

// The limits themselves are allowed, but they lie just inside 90 degrees. An exact right angle,
// 1.5707963267948966, is above the constant and refused; 89 degrees, about 1.5533, passes.
bool inRange(double a) { return a >= -kRightAngle && a <= kRightAngle; }

// A point of the prompt (UCS) in world coordinates; with a base point, the prompt's rubber band from it.
int32_t askPoint(const OvString& prompt, const OdGePoint3d* baseUcs, OdGePoint3d& ucs) {
  return ovedGetPoint(baseUcs, prompt.c_str(), ucs);
}

// A second point that differs from the first (UCS): coincident answers are said and asked again.
int32_t askOtherPoint(const OvString& prompt, const OdGePoint3d& firstUcs, OdGePoint3d& secondUcs) {
  for (;;) {
    const int32_t rc = askPoint(prompt, &firstUcs, secondUcs);
    if (rc != kNorm) return rc;
    // Compared within the library's tolerance, not exactly. Callers can rely on a usable direction
    // between the two points after kNorm.
    if (!secondUcs.isEqualTo(firstUcs, OdGeContext::gTol)) return kNorm;
    ovPrintError(solidText(4521, u"\nPoints are coincident. Please pick again.").c_str());
  }
}

}  // namespace

int32_t askDisplacement(OdGeMatrix3d& translation) {
  ovSetKeywords(nullptr);
  OdGePoint3d start, end;
  int32_t rc = askPoint(solidText(4519, u"\nSpecify start point of direction: "), nullptr, start);
  if (rc != kNorm) return rc;
  rc = askOtherPoint(solidText(4520, u"\nSpecify end point of direction: "), start, end);
  if (rc != kNorm) return rc;
  // Both points go to world coordinates before the subtraction, so a turned UCS gives the right
  // vector. World points (1, 0, 0) and (4, 2, 0) give a shift of (3, 2, 0). The output is written
  // on full success alone.
  translation = OdGeMatrix3d::translation(toWorld(end) - toWorld(start));
  return kNorm;
}

int32_t FaceSolidOperations::run(OdEdCommandContext* context) {
  setContext(context);
  // Has to follow setContext(), which fills the m_context used here.
  IOrvaCmdQueue* queue = getOrvaCmdQueuesInternal(m_context.get()).first;
  const OvString keywords = solidText(4595, u"Extrude Move Rotate Offset Taper Delete Copy coLor mAterial Undo eXit "
                                            u"~_Extrude ~_Move ~_Rotate ~_Offset ~_Taper ~_Delete ~_Copy ~_coLor "
                                            u"~_mAterial ~_Undo ~_eXit");
  const OvString prompt = solidText(4594, u"\nEnter a face editing option\n[Extrude/Move/Rotate/Offset/Taper/Delete/"
                                          u"Copy/coLor/mAterial/Undo/eXit] <eXit>: ");
  for (;;) {
    std::u16string word;
    int32_t rc = askOption(keywords, prompt, word, queue);
    if (rc == kNone) {
      // The highlight goes while m_solid is still known; clear() then forgets it.
      unhighlight();
      clear();
      return kNorm;
    }
    if (rc == kNorm || rc == kKeyword) {
      if (sameText(word, u"Extrude")) rc = extrude();
      else if (sameText(word, u"Move")) rc = move();
      else if (sameText(word, u"Rotate")) rc = rotate();
      else if (sameText(word, u"Offset")) rc = offset();
      else if (sameText(word, u"Taper")) rc = taper();
      else if (sameText(word, u"Delete")) rc = deleteFaces();
      else if (sameText(word, u"Copy")) rc = copy();
      else if (sameText(word, u"coLor")) rc = color();
      else if (sameText(word, u"Undo")) {
        undoStep(m_undoSteps, false);
        // Goes straight to the next prompt: Undo has no result of its own for the tests below.
        continue;
      } else if (sameText(word, u"eXit")) {
        unhighlight();
        clear();
        return rc;
      } else {
        continue;  // mAterial: nothing of its own
      }
    }
    // Each successful step drops its selection, so the next option starts with no faces and no
    // highlight.
    if (rc == kNorm) {
      unhighlight();
      clear();
    } else if (rc == kNone || rc == kKeyword) {
      // Nothing was done, for example because no face was selected; the option prompt comes again.
      continue;
    } else if (rc == kCancel) {
      unhighlight();
      clear();
      // Passed on to SolideditCommand::run(), where it ends the whole command.
      return kCancel;
    } else {
      clear();
      return rc;
    }
  }
}

// The angle goes in as the default and comes out as the answer. It changes only for a value in
// range; Enter keeps it.
int32_t FaceSolidOperations::askTaperAngle(double& angle) {
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  IOrvaServicesManager* services = interfaces ? interfaces->getServicesManagerInterface() : nullptr;
  if (!services || !getIOManagerInterface(nullptr)) return kError;
  int32_t units = 0, precision = 0;
  ovedGetVar(u"AUNITS", units);
  ovedGetVar(u"AUPREC", precision);
  // The default is shown in the user's angle units and precision. If a variable cannot be read,
  // its 0 from above is used.
  const std::u16string shown = services->angleToString(angle, units, precision);
  std::u16string prompt(solidText(4518, u"\nSpecify angle of taper for extrusion <%s>: ").c_str());
  if (const size_t at = prompt.find(u"%s"); at != std::u16string::npos) prompt.replace(at, 2, shown);
  for (;;) {
    ovSetKeywords(nullptr);
    // A separate variable, so an answer out of range does not spoil the default for the next turn.
    double value = angle;
    const int32_t rc = ovedGetOrient(nullptr, prompt.c_str(), value);
    // Cancel leaves by exception, not by status. The face loop has no handler for it, so it ends
    // the loop as well.
    if (rc == kCancel || rc == kError) throw OdEdCancel();
    if (rc == kNone) return kNorm;
    if (inRange(value)) {
      angle = value;
      return kNorm;
    }
    ovPrintError(solidText(4523, u"\nAngle must be greater than -90 degrees and less than 90 degrees.").c_str());
  }
}

// kKeyword can only mean Path, the one keyword set here, so the caller need not read the word.
int32_t FaceSolidOperations::askExtrusionHeight() {
  ovSetKeywords(solidText(4603, u"Path ~_Path").c_str());
  double height = m_height;
  const int32_t rc = ovedGetDist(nullptr, solidText(4604, u"\nSpecify height of extrusion or [Path]: ").c_str(), &height);
  ovSetKeywords(nullptr);
  // The height is kept in the member for the next extrusion; after Enter or a keyword the earlier
  // value stays.
  if (rc == kNorm) m_height = height;
  return rc;
}

int32_t FaceSolidOperations::askExtrusionPath(OdDbCurvePtr& path) {
  for (;;) {
    ovSetKeywords(nullptr);
    OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(database());
    const int32_t rc = selectObjects(solidText(4605, u"\nSelect extrusion path: "), u"#", nullptr, set);
    // Enter, cancel and error become one status, so the caller has to tell only success from
    // kCancel.
    if (rc == kNone || rc == kCancel || rc == kError) return kCancel;
    const std::vector<OdDbObjectId> ids = idsOf(set.get());
    if (ids.empty()) continue;
    // The selection has no type filter, so the class is tested here and anything but a curve is
    // asked for again.
    OdDbCurvePtr curve = OdDbCurve::cast(ids.front().openObject());
    if (!curve.isNull()) {
      path = curve;
      return kNorm;
    }
    ovPrintError(solidText(4515, u"\nCannot extrude along this path. Please pick again.").c_str());
  }
}

int32_t FaceSolidOperations::extrude() {
  int32_t rc = select(0, false, true);
  if (rc != kNorm && rc != kNone) return rc;
  OdDbCurvePtr path;
  rc = askExtrusionHeight();
  if (rc == kNorm || rc == kNone) {
    // The member is passed by reference: the answer becomes the default of the next extrusion.
    rc = askTaperAngle(m_taperAngle);
    if (rc != kNorm && rc != kNone) return rc;
  } else if (rc == kKeyword) {
    // With a path neither height nor taper angle is used, so no angle is asked for.
    if (askExtrusionPath(path) != kNorm) return kCancel;
  } else {
    return rc;
  }
  if (m_selection.isEmpty()) return kCancel;
  // The kit's answer is not examined: a refused extrusion leaves the solid as it was.
  modellingStep(m_undoSteps, true, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForWrite);
    if (solid.isNull()) return kNorm;
    const OdArray<OdDbSubentId*> faces = toSubentIdPointers(m_selection);
    // A non-null path is what marks the Path choice; otherwise height and angle drive the
    // extrusion.
    if (!path.isNull()) solid->extrudeFacesAlongPath(faces, path);
    else solid->extrudeFaces(faces, m_height, m_taperAngle);
    return kNorm;
  }, kNorm);
  return kNorm;
}

namespace {
int32_t transformStatus(OdResult r) { return r == eOk ? kNorm : kError; }
}  // namespace

int32_t FaceSolidOperations::move() {
  int32_t rc = select(0, false, true);
  if (rc != kNorm && rc != kNone) return rc;
  OdGeMatrix3d translation;
  // The prompts come before the step, so a cancel here changes nothing and counts no step.
  rc = askDisplacement(translation);
  if (rc != kNorm) return rc;
  if (m_selection.isEmpty()) return kCancel;
  return modellingStep(m_undoSteps, true, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForWrite);
    // A refused move gives kError, which ends the face loop, unlike extrude() and offset(), which
    // go on after a refusal.
    return solid.isNull() ? kError : transformStatus(solid->transformFaces(toSubentIdPointers(m_selection), translation));
  }, kError);
}

int32_t FaceSolidOperations::rotate() {
  int32_t rc = select(0, false, true);
  if (rc != kNorm && rc != kNone) return rc;
  OdGeMatrix3d rotation;
  rc = askRotationAxis(rotation);
  // Enter at the angle prompt comes back as kNone: nothing is rotated and the face loop asks for
  // its next option.
  if (rc != kNorm) return rc;
  if (m_selection.isEmpty()) return kCancel;
  return modellingStep(m_undoSteps, true, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForWrite);
    return solid.isNull() ? kError : transformStatus(solid->transformFaces(toSubentIdPointers(m_selection), rotation));
  }, kError);
}

int32_t FaceSolidOperations::askRotationAngle(double& angle) {
  angle = 0.0;
  for (;;) {
    ovSetKeywords(solidText(4607, u"Reference ~_Reference").c_str());
    double value = 0.0;
    const int32_t rc = ovedGetOrient(nullptr, solidText(4606, u"\nSpecify a rotation angle or [Reference]: ").c_str(), value);
    ovSetKeywords(nullptr);
    if (rc == kCancel || rc == kError) throw OdEdCancel();
    // There is no default angle. Enter is handed on as kNone with the angle at 0, and the caller
    // then skips the rotation.
    if (rc == kNone) return kNone;
    if (rc == kNorm && !inRange(value)) {
      ovPrintError(solidText(4523, u"\nAngle must be greater than -90 degrees and less than 90 degrees.").c_str());
      // An angle of 100 degrees, for instance, is reported and asked for again.
      continue;
    }
    if (rc == kNorm) angle = value;
    return rc;
  }
}

int32_t FaceSolidOperations::askRotationAxis(OdGeMatrix3d& rotation) {
  // The defaults, the world origin and the X axis, stay for the choices that set nothing else;
  // Xaxis therefore needs no branch of its own.
  OdGePoint3d origin;  // world
  OdGeVector3d axis = OdGeVector3d::kXAxis;
  ovSetKeywords(solidText(4609, u"Axis View Xaxis Yaxis Zaxis ~_Axis ~_View ~_Xaxis ~_Yaxis ~_Zaxis").c_str());
  OdGePoint3d first;
  int32_t rc = askPoint(solidText(4608, u"\nSpecify an axis point or [Axis by object/View/Xaxis/Yaxis/Zaxis] <2points>: "),
                        nullptr, first);
  std::u16string word;
  if (rc == kKeyword) word = keywordAnswer();
  ovSetKeywords(nullptr);
  if (rc == kNorm) {
    OdGePoint3d second;
    rc = askOtherPoint(solidText(4611, u"\nSpecify the second point on the rotation axis: "), first, second);
    if (rc != kNorm) return rc;
    origin = toWorld(first);
    // The axis runs from the first point to the second, so their order decides the sense of the
    // turn.
    axis = toWorld(second) - origin;
  } else if (rc == kKeyword) {
    if (word != u"AXIS") {
      OdGePoint3d o;
      const int32_t orc = askPoint(solidText(4610, u"\nSpecify the origin of the rotation <0, 0, 0>: "), nullptr, o);
      // Enter accepts the origin shown in the prompt; other answers than a point end the question.
      if (orc != kNorm && orc != kNone) return orc;
      if (orc == kNorm) origin = toWorld(o);
      if (word == u"VIEW") {
        // The axis of the view is its line of sight, from the camera to the target. Without a view
        // the X axis stays.
        if (IOrvaViewInternal* v = activeView(); v && v->gsView()) axis = v->gsView()->target() - v->gsView()->position();
      } else if (word == u"YAXIS") {
        axis = OdGeVector3d::kYAxis;
      } else if (word == u"ZAXIS") {
        axis = OdGeVector3d::kZAxis;
      }
    }
  } else if (rc != kNone) {
    return rc;
  }
  double angle = 0.0;
  rc = askRotationAngle(angle);
  // A rotation needs an axis with length, so a zero vector is replaced by the X axis. The matrix
  // is set whatever the status; rotate() uses it only after kNorm.
  rotation.setToRotation(angle, axis.isZeroLength() ? OdGeVector3d::kXAxis : axis, origin);
  return rc;
}

int32_t FaceSolidOperations::offset() {
  int32_t rc = select(0, false, true);
  if (rc != kNorm && rc != kNone) return rc;
  ovSetKeywords(nullptr);
  double distance = 0.0;
  rc = ovedGetDist(nullptr, solidText(4612, u"\nSpecify the offset distance: ").c_str(), &distance);
  // Enter gives no distance and returns kNone, so nothing is offset and the loop asks again.
  if (rc != kNorm) return rc;
  if (m_selection.isEmpty()) return kCancel;
  // A refused offset leaves the solid as it was: the step records only the solid's unchanged state, which
  // is all a later Undo of this step takes back.
  return modellingStep(m_undoSteps, true, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForWrite);
    // The kit's result is not looked at, so the step reports kNorm and the face loop clears the
    // selection.
    if (!solid.isNull()) solid->offsetFaces(toSubentIdPointers(m_selection), distance);
    return kNorm;
  }, kError);
}

int32_t FaceSolidOperations::askTaperAxis(OdGePoint3d& base, OdGeVector3d& direction, double& angle) {
  ovSetKeywords(nullptr);
  OdGePoint3d first, second;
  int32_t rc = askPoint(solidText(4613, u"\nSpecify the base point: "), nullptr, first);
  if (rc != kNorm) return rc;
  rc = askOtherPoint(solidText(4614, u"\nSpecify another point along the axis of tapering: "), first, second);
  if (rc != kNorm) return rc;
  // Both results are in world coordinates. The second point differs from the first, so the
  // direction has a length.
  base = toWorld(first);
  direction = toWorld(second) - base;
  return askTaperAngle(angle);
}

int32_t FaceSolidOperations::taper() {
  int32_t rc = select(0, false, true);
  if (rc != kNorm && rc != kNone) return rc;
  OdGePoint3d base;
  OdGeVector3d direction;
  // Starts at 0 for each taper, so 0 is the default in the prompt; extrude() instead remembers its
  // last angle.
  double angle = 0.0;
  rc = askTaperAxis(base, direction, angle);
  if (rc != kNorm) return rc;
  if (m_selection.isEmpty()) return kCancel;
  modellingStep(m_undoSteps, true, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForWrite);
    // A refusal is printed, but the step still counts as done and the face loop goes on with a
    // cleared selection.
    if (solid.isNull() || solid->taperFaces(toSubentIdPointers(m_selection), base, direction, angle) != eOk)
      ovPrintError(solidText(4739, u"\nModeling Operation Error:\n\tCould not taper surface as requested.").c_str());
    return kNorm;
  }, kNorm);
  return kNorm;
}

int32_t FaceSolidOperations::deleteFaces() {
  int32_t rc = select(0, false, true);
  if (rc != kNorm && rc != kNone) return rc;
  if (m_selection.isEmpty()) return kNone;
  // The status after a throw is rc, at this point kNorm or kNone, so the face loop goes on even
  // then.
  return modellingStep(m_undoSteps, true, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForWrite);
    if (solid.isNull() || solid->removeFaces(toSubentIdPointers(m_selection)) != eOk) {
      ovPrintError(solidText(4615, u"\nModeling Operation Error.").c_str());
      // kNone leads back to the option prompt. The old selection stays until the next option
      // resets it in select().
      return kNone;
    }
    return kNorm;
  }, rc);
}

int32_t FaceSolidOperations::copy() {
  int32_t rc = select(0, false, true);
  if (rc != kNorm && rc != kNone) return rc;
  if (m_selection.isEmpty()) return kNone;
  OdGeMatrix3d translation;
  rc = askDisplacement(translation);
  if (rc != kNorm) return rc;
  if (m_count <= 0) {
    DisplayOff display;
    return rc;
  }
  // Counted, so the SOLIDEDIT Undo takes copied faces back, unlike copied edges.
  return modellingStep(m_undoSteps, true, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForRead);
    if (solid.isNull()) return kNorm;
    for (const OdDbSubentId& id : m_selection) {
      OdDbEntityPtr face;
      // A face that cannot be copied is passed over, and the remaining ones are still copied.
      if (solid->copyFace(id, face) != eOk || face.isNull()) continue;
      const OdDbObjectId added = ovCommitToDB(face.get(), database());
      OdDbEntityPtr entity = OdDbEntity::cast(added.openObject(OdDb::kForWrite));
      // The new entity is opened again through its id and moved only if it is a region, a body or
      // a surface.
      if (!entity.isNull() && (entity->isKindOf(OdDbRegion::desc()) || entity->isKindOf(OdDbBody::desc()) ||
                               entity->isKindOf(OdDbSurface::desc())))
        entity->transformBy(translation);
    }
    return kNorm;
  }, kError);
}

int32_t FaceSolidOperations::color() {
  int32_t rc = select(0, false, true);
  if (rc != kNorm && rc != kNone) return rc;
  if (m_selection.isEmpty()) return kNone;
  IOrvaIOManager* io = getIOManagerInterface(nullptr);
  OdCmColor chosen;
  // Without a chosen colour the kCancel ends the face loop and the command; no step has been
  // started yet.
  if (!io || !io->colorDialog(0, OdCmColor(), nullptr, chosen)) return kCancel;
  return modellingStep(m_undoSteps, true, [&] {
    OdDb3dSolidPtr solid = openSolid(OdDb::kForWrite);
    int32_t status = kNorm;
    // A refused face does not stop the others. The colours already set are kept, and the kNone
    // merely brings back the option prompt without clearing the selection.
    for (const OdDbSubentId& id : m_selection)
      if (solid.isNull() || solid->setSubentColor(id, chosen) != eOk) status = kNone;
    return status;
  }, kError);
}
