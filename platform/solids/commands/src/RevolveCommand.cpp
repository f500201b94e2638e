// REVOLVE: closed curves and regions swept about an axis into solids, open curves into surfaces, inside
// one transaction.
#include <cmath>

#include "Db3dSolid.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbRevolveOptions.h"
#include "DbSurface.h"
#include "Ge/GeLineSeg3d.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "SolidBatch.h"
#include "SolidCommandClasses.h"
#include "sds.h"

using namespace solidcmd;

namespace {
constexpr double kFullTurn = 6.283185307179586;

OdGeVector3d ucsVectorToWorld(const OdGeVector3d& v) {
  OdGeMatrix3d ucs;
  ovdbUcs2WcsMatrix(ucs);
  OdGeVector3d w = v;
  w.transformBy(ucs);
  return w;
}

// Whether two segments of the polyline that are not neighbours meet anywhere but at the closing point of
// a closed one (where its first and last segments meet).
bool selfIntersecting(const OdDbPolyline* polyline, bool closed, const OdGePoint3d& closing) {
  OdRxObjectPtrArray segments;
  if (polyline->explode(segments) != eOk) return false;
  for (unsigned i = 0; i < segments.size(); ++i) {
    OdDbCurvePtr a = OdDbCurve::cast(segments[i]);
    if (a.isNull()) continue;
    for (unsigned j = i + 2; j < segments.size(); ++j) {
      OdDbCurvePtr b = OdDbCurve::cast(segments[j]);
      if (b.isNull()) continue;
      OdGePoint3dArray points;
      if (a->intersectWith(b, OdDb::kOnBothOperands, points) != eOk || points.isEmpty()) continue;
      if (closed && points.size() == 1 && points[0].isEqualTo(closing)) continue;
      return true;
    }
  }
  return false;
}
}  // namespace

RevolveCommand::~RevolveCommand() {
  m_context.release();
  m_selection.release();
}

int32_t RevolveCommand::selectProfiles() {
  ovSetKeywords(nullptr);
  const int32_t rc = selectObjects(solidText(4461, u"\nSelect entities: "), nullptr,
                                   u"ELLIPSE,ARC,CIRCLE,POLYLINE,LINE,LWPOLYLINE,SPLINE,REGION", m_selection);
  if (rc == kCancel) return kCancel;
  if (rc == kError) throw OdEdCancel();
  return !m_selection.isNull() && m_selection->numEntities() > 0 ? kNorm : kError;
}

int32_t RevolveCommand::pickAxisObject() {
  const OvString prompt = solidText(4471, u"\nSelect line or planar polyline: ");
  for (;;) {
    OvEdSelectionSetPtr pick = OvEdSelectionSet::createObject(m_selection->database());
    const int32_t rc = selectObjects(prompt, u"#", nullptr, pick);
    if (rc == kCancel) return kCancel;
    if (rc == kError) throw OdEdCancel();
    if (pick.isNull() || pick->numEntities() == 0) continue;
    OdDbCurvePtr curve = OdDbCurve::cast(idsOf(pick.get()).front().openObject());
    OdGePoint3d start, end;
    if (!curve.isNull() && !curve->isClosed() && curve->getStartPoint(start) == eOk &&
        curve->getEndPoint(end) == eOk && !(end - start).isZeroLength()) {
      m_axisPoint = start;
      m_axisDirection = end - start;
      return kNorm;
    }
    ovPrintError(solidText(4462, u"\nUnable to use the selected entity. Please pick again.").c_str());
  }
}

int32_t RevolveCommand::promptAxis() {
  ovSetKeywords(solidText(4465, u"Object Xaxis Yaxis ~_Object ~_Xaxis ~_Yaxis").c_str());
  OdGePoint3d first;
  int32_t rc = ovedGetPoint(
      nullptr,
      solidText(4464, u"\nSpecify start point for axis of revolution or define axis by Object/Xaxis/Yaxis <Object>: ")
          .c_str(),
      first);
  std::u16string word;
  if (rc == kKeyword) word = keywordAnswer();
  ovSetKeywords(nullptr);
  if (rc == kCancel) return kCancel;
  if (rc == kError) throw OdEdCancel();
  if (rc == kNone) return pickAxisObject();
  if (rc == kKeyword) {
    m_axisPoint = toWorld(OdGePoint3d::kOrigin);
    if (word == u"OBJECT") return pickAxisObject();
    m_axisDirection = ucsVectorToWorld(word == u"XAXIS" ? OdGeVector3d::kXAxis : OdGeVector3d::kYAxis);
    return kNorm;
  }
  if (rc != kNorm) throw OdEdCancel();
  OdGePoint3d second = first;
  rc = ovedGetPoint(&first, solidText(4466, u"\nSpecify endpoint of axis: ").c_str(), second);
  if (rc == kCancel) return kCancel;
  if (rc != kNorm) throw OdEdCancel();
  m_axisPoint = toWorld(first);
  OdGeVector3d direction = second - first;
  if (direction.isZeroLength()) direction = OdGeVector3d::kZAxis;
  m_axisDirection = ucsVectorToWorld(direction);
  return kNorm;
}

int32_t RevolveCommand::checkAxisSide() {
  OdDbLinePtr axis = OdDbLine::createObject();
  const OdGeLineSeg3d segment(m_axisPoint, m_axisPoint + m_axisDirection);
  axis->setStartPoint(segment.startPoint());
  axis->setEndPoint(segment.endPoint());
  for (const OdDbObjectId& id : idsOf(m_selection.get())) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (entity.isNull()) continue;
    OdGePoint3dArray points;
    if (entity->intersectWith(axis, OdDb::kExtendArg, points) == eOk && !points.isEmpty()) {
      ovPrintError(
          solidText(4741, u"\nThe object should be on one side of the axis.\nUnable to revolve the selected object.")
              .c_str());
      return kError;
    }
  }
  return kNorm;
}

int32_t RevolveCommand::promptAngles() {
  m_revolutionAngle = kFullTurn;
  m_startAngle = 0.0;
  ovSetKeywords(solidText(4468, u"Start_angle|STart ~_STart").c_str());
  int32_t rc = ovedGetAngle(nullptr, solidText(4467, u"\nSpecify angle of revolution or [STart angle] <360>: ").c_str(),
                            m_revolutionAngle);
  std::u16string word;
  if (rc == kKeyword) word = keywordAnswer();
  ovSetKeywords(nullptr);
  if (rc == kCancel) return kCancel;
  if (rc == kError) throw OdEdCancel();
  if (rc == kKeyword && word == u"START") {
    IOrvaServicesManager* services = getServicesManagerInterface(m_context.get());
    OvString prompt;
    prompt.format(solidText(4469, u"\nSpecify start angle <%s>: ").c_str(),
                  services ? services->angleToString(m_startAngle, -1, -1).c_str() : u"0");
    rc = ovedGetAngle(nullptr, prompt.c_str(), m_startAngle);
    if (rc == kCancel) return kCancel;
    if (rc == kError) throw OdEdCancel();
    rc = ovedGetAngle(nullptr, solidText(4470, u"\nSpecify angle of revolution <360>: ").c_str(), m_revolutionAngle);
    if (rc == kCancel) return kCancel;
    if (rc == kError) throw OdEdCancel();
  }
  return kNorm;
}

void RevolveCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  m_context = context;
  m_selection = OvEdSelectionSet::createObject(database);
  struct EndOfRun {
    RevolveCommand& c;
    ~EndOfRun() {
      c.m_selection.release();
      c.m_context.release();
    }
  } endOfRun{*this};
  for (int32_t (RevolveCommand::*step)() : {&RevolveCommand::selectProfiles, &RevolveCommand::promptAxis,
                                             &RevolveCommand::checkAxisSide, &RevolveCommand::promptAngles}) {
    const int32_t rc = (this->*step)();
    if (rc == kCancel) return;
    if (rc != kNorm) throw OdEdCancel();
  }

  const std::vector<OdDbObjectId> ids = idsOf(m_selection.get());
  int failures = 0;
  {
    BatchFrame frame(ids.size());
    database->startTransaction();
    try {
      for (size_t i = 0; i < ids.size(); ++i) {
        OdDbEntityPtr entity = OdDbEntity::cast(ids[i].openObject());
        if (entity.isNull()) continue;
        bool closed = false, open = false;
        if (OdDbCurvePtr curve = OdDbCurve::cast(entity); !curve.isNull()) {
          OdGePoint3d start, end;
          const bool ends = curve->getStartPoint(start) == eOk && curve->getEndPoint(end) == eOk;
          closed = curve->isClosed() || (ends && start.isEqualTo(end));
          open = !closed;
          if (OdDbPolylinePtr polyline = OdDbPolyline::cast(curve); !polyline.isNull() &&
                                                                    selfIntersecting(polyline, closed, end)) {
            ovPrintError(solidText(4676, u"\nCannot revolve a self-intersecting curve.").c_str());
            continue;
          }
        }
        if (closed || entity->isKindOf(OdDbRegion::desc())) {
          // A profile of no area would become a solid of no volume, and the profile would be erased.
          if (!enclosesArea(entity)) {
            ++failures;
            continue;
          }
          OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
          solid->setDatabaseDefaults(database);
          entity->upgradeOpen();
          if (solid->revolve(entity, m_axisPoint, m_axisDirection, m_revolutionAngle, m_startAngle,
                             OdDbRevolveOptions()) != eOk) {
            ++failures;
            continue;
          }
          entity->erase(true);
          ovCommitToDB(solid.get(), database);
        } else if (open) {
          // An open curve becomes a surface; the curve stays.
          OdDbRevolvedSurfacePtr surface = OdDbRevolvedSurface::createObject();
          surface->setDatabaseDefaults(database);
          if (surface->createRevolvedSurface(entity, m_axisPoint, m_axisDirection, m_revolutionAngle, m_startAngle,
                                             OdDbRevolveOptions(), false) != eOk) {
            ++failures;
            continue;
          }
          ovCommitToDB(surface.get(), database);
        } else {
          continue;
        }
        frame.step(i);
      }
      database->endTransaction();
    } catch (const OdError&) {
      ++failures;
      database->abortTransaction();
    }
  }
  if (failures > 0) {
    OvString report;
    report.format(solidText(4472, u"\nUnable to revolve %d selected curve(s)").c_str(), failures);
    ovPrintError(report.c_str());
  }
}
