// The large rebar drawing of the drawing benchmarks and its exploded plain twin. The drawing is a real mix:
// definitions of the common shapes with bends (straight, L, U, stirrup, Z), single placed bars, rows of 40
// bars with their cuts (shown in a plan view) gathered in 10 element cuts, two row dimensions a row, each
// with its description, and descriptions of every twelfth single bar (the descriptions number a tenth of
// the bars in all). The twin is the same drawing with every rebar entity exploded into what it draws: only
// kit polylines, arcs, circles and texts.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bench_host.h"
#include "bench_rows.h"
#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "Ge/GeCircArc3d.h"
#include "GiProxyGraphics.h"
#include "GiRecorder.h"
#include "TZDataIteming.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"

namespace orvabench {
namespace rebardrawing {

constexpr int kQuarter = 25000, kWhole = 100000;  // the bars of the two drawings
constexpr int kRowBars = 40, kElementCuts = 10;
constexpr double kGrid = 5000.0, kRowSpacing = 100.0, kRowPitch = 2000.0;

// The host's own drawing, the working one whenever no other is being made or measured.
inline OdDbDatabase* startHost() {
  static OdDbDatabase* const host = [] {
    OdDbDatabase* db = startHostWithBarModules(ORVA_BIN_DIR);
    loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx", "/PvReoDescription.orx"});
    return db;
  }();
  return host;
}

// Definition `i` (in metres, as the bar sheet makes them): one of five shapes, its size and diameter
// varying with the mark, bent at every corner by four diameters.
inline OdDbObjectId fileDefinition(OdDbDatabase* db, int i) {
  const double d = 0.008 + 0.002 * (i % 7), l = 0.8 + 0.002 * (i % 500), h = 0.2 + 0.001 * (i % 300);
  std::vector<OdGePoint2d> shape;
  switch (i % 5) {
    case 0:
      shape = {{0, 0}, {l, 0}};
      break;
    case 1:
      shape = {{0, 0}, {l, 0}, {l, h}};
      break;
    case 2:
      shape = {{0, h}, {0, 0}, {l, 0}, {l, h}};
      break;
    case 3:
      shape = {{0, 0.1}, {0, 0}, {h, 0}, {h, h}, {0, h}};
      break;
    default:
      shape = {{0, h}, {0, 0}, {l, 0}, {l, -h}};
      break;
  }
  YlRcBarVertexArray v;
  for (const OdGePoint2d& p : shape)
    v.append(new YlRcBarVertex(OdGePoint3d(p.x, p.y, 0), OdGeVector3d(), 0.0, false, false, 4 * d));
  YlRcBarDefinitionPtr bar(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, d, u"B500B", 0.01, 0.01,
                                                 0.01, u"1", 0, -1, true, -1, 0, u"21;x", -1.0, -1.0),
                           kOdRxObjAttach);
  bar->setNrItemSimple(OdString(std::to_string(i + 1).c_str()));
  OdDbObjectId id;
  YlRcBarItems(db).mergeDef(bar.get(), id);
  return id;
}

// What fillDrawing filed, for what a benchmark adds to the drawing.
struct Filed {
  std::vector<OdDbObjectId> marks, single, rows;  // rows: the row references
  OdDbObjectId formwork;
  std::vector<OdDbObjectId> elementCuts;
};

// The drawing of `bars` single bars and what goes with them, filed in db.
inline Filed fillDrawing(OdDbDatabase* db, int bars) {
  const int definitions = bars / 100, rows = bars / 100, singleDescriptions = bars * 8 / 100;
  std::vector<OdDbObjectId> marks;
  for (int i = 0; i < definitions; ++i) marks.push_back(fileDefinition(db, i));
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  // Every bar lies in one of the element cuts of one element.
  YlRcFormworkPtr formwork = YlRcFormwork::createObject();
  const OdDbObjectId formworkId = space->appendOdDbEntity(formwork.get());
  formwork.release();
  std::vector<OdSmartPtr<YlRcFormworkCut>> elementCuts;
  std::vector<OdDbObjectId> elementCutIds;
  for (int c = 0; c < kElementCuts; ++c) {
    OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(OdString(std::to_string(c + 1).c_str())), kOdRxObjAttach);
    elementCutIds.push_back(db->addOdDbObject(cut.get()));
    cut->setFormworkId(formworkId);
    elementCuts.push_back(cut);
  }
  std::vector<OdDbObjectIdArray> inElementCut(kElementCuts);
  const int perLine = 300;
  std::vector<OdDbObjectId> single;
  for (int i = 0; i < bars; ++i) {
    const double a = 0.5 * M_PI * (i % 4);
    const OdGeVector3d x(std::cos(a), std::sin(a), 0), y(-std::sin(a), std::cos(a), 0);
    YlRcBarReferencePtr r(
        new YlRcBarReference(OdGePoint3d(kGrid * (i % perLine), kGrid * (i / perLine), 0), x, y, OdGeVector3d::kZAxis,
                             elementCutIds[static_cast<size_t>(i % kElementCuts)],
                             marks[static_cast<size_t>(i % definitions)], YlRcCoverArray(), 1.0),
        kOdRxObjAttach);
    r->setDatabaseDefaults(db);
    r->viewVectorStored = OdGeVector3d::kZAxis;
    single.push_back(space->appendOdDbEntity(r.get()));
    inElementCut[static_cast<size_t>(i % kElementCuts)].append(single.back());
  }

  // The rows below the bars, each with two dimensions and its cut in a plan view 500 deep laid out to the
  // right of the single bars, where it shows every bar as projected.
  RowCutView plan;
  plan.cutPlane = OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
  plan.depthPlane = OdGePlane(OdGePoint3d(0, 0, -500), OdGeVector3d::kZAxis);
  plan.seenAlong = OdGeVector3d::kZAxis;
  plan.layout = OdGeMatrix3d::translation(OdGeVector3d(kGrid * (perLine + 10), 0, 0));
  std::vector<OdDbObjectId> rowCuts, rowReferences;
  for (int i = 0; i < rows; ++i) {
    OdDbObjectId reference;
    rowCuts.push_back(appendRowWithCut(db, space, marks[static_cast<size_t>(i % definitions)],
                                                  -kRowPitch * (i + 1), kRowBars, kRowSpacing,
                                                  elementCutIds[static_cast<size_t>(i % kElementCuts)], reference,
                                                  &plan));
    inElementCut[static_cast<size_t>(i % kElementCuts)].append(reference);
    rowReferences.push_back(reference);
  }
  for (int c = 0; c < kElementCuts; ++c)
    elementCuts[static_cast<size_t>(c)]->appendBarReference(inElementCut[static_cast<size_t>(c)]);
  elementCuts.clear();
  for (const OdDbObjectId& cut : rowCuts) {
    OdDbObjectId description;
    for (int half = 0; half < 2; ++half)
      appendRowDimension(db, space, cut, half * kRowBars / 2, (half + 1) * kRowBars / 2 - 1,
                                    300.0 + 400.0 * half, description);
  }

  // The descriptions of single bars, beside every twelfth of them.
  const TZDataItemingBar settings;
  for (int i = 0; i < singleDescriptions; ++i) {
    const size_t bar = static_cast<size_t>(i) * 12 % single.size();
    const OdGePoint3d at(kGrid * (bar % perLine) + 1500.0, kGrid * (bar / perLine) + 1500.0, 0);
    YlShBarDescriptionPtr d(new YlShBarDescription(at, at + OdGeVector3d(-1000, -1000, 0), 1, single[bar],
                                                   u"&N&P&S&D1 á &A1 mm", u"&B&P&S&D1"),
                            kOdRxObjAttach);
    d->setDatabaseDefaults(db);
    d->setupDescription(settings);
    space->appendOdDbEntity(d.get());
  }
  return Filed{marks, single, rowReferences, formworkId, elementCutIds};
}

// The twin: each rebar entity of db (all of model space is the plug-ins') replaced by the plain entities of
// what it draws, as EXPLODE leaves it: each polyline a lightweight polyline (bulges kept), each arc or
// circle an arc or a circle, each text a text, in the colour and on the layer it was drawn with.
inline OdDbDatabasePtr explodedTwin(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr source = db->getModelSpaceId().safeOpenObject();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  std::vector<OdDbObjectId> rebar;
  for (OdDbObjectIteratorPtr it = source->newIterator(); !it->done(); it->step()) rebar.push_back(it->objectId());
  source.release();
  std::vector<OdDbObjectId> pieces;
  for (const OdDbObjectId& id : rebar) {
    OdGiRecorder recorder;
    recorder.setDatabase(db);
    OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
    if (e.isNull()) continue;
    recorder.draw(e.get());
    for (const OdGiRecord& r : recorder.records()) {
      const OdGeMatrix3d& m = r.modelTransform;
      OdDbEntityPtr piece;
      auto polyline = [&](const std::vector<OdGePoint3d>& points, const OdGeMatrix3d& to,
                          const std::vector<double>* bulges, bool closed) {
        OdDbPolylinePtr pl = OdDbPolyline::createObject();
        for (size_t k = 0; k < points.size(); ++k) {
          const OdGePoint3d p = to * points[k];
          pl->addVertexAt(static_cast<unsigned>(k), OdGePoint2d(p.x, p.y),
                          bulges && k < bulges->size() ? (*bulges)[k] : 0.0);
        }
        pl->setClosed(closed);
        piece = pl;
      };
      switch (r.kind) {
        case OdGiRecord::kPolyline:
          polyline(r.points, m, nullptr, false);
          break;
        case OdGiRecord::kPolygon:
          polyline(r.points, m, nullptr, true);
          break;
        case OdGiRecord::kPline:
          polyline(r.points, m * OdGeMatrix3d::planeToWorld(r.normal), &r.bulges, r.closed);
          break;
        case OdGiRecord::kCircle:
        case OdGiRecord::kCircularArc: {
          OdGePoint3d c = r.center;
          double radius = r.radius, sweep = r.sweepAngle;
          OdGeVector3d n = r.normal, start = r.startVector;
          if (r.points.size() == 3) {
            OdGeCircArc3d a(r.points[0], r.points[1], r.points[2]);
            c = a.center(), radius = a.radius(), n = a.normal(), start = a.refVec(), sweep = a.endAng() - a.startAng();
          }
          c = m * c, n = (m * n).normal(), radius *= (m * OdGeVector3d::kXAxis).length();
          if (r.kind == OdGiRecord::kCircle) {
            OdDbCirclePtr circle = OdDbCircle::createObject();
            circle->setCenter(c);
            circle->setRadius(radius);
            circle->setNormal(n);
            piece = circle;
            break;
          }
          start = m * start;
          OdDbArcPtr arc = OdDbArc::createObject();
          arc->setCenter(c);
          arc->setRadius(radius);
          arc->setNormal(n);
          const double a0 = n.perpVector().angleTo(start, n);
          arc->setStartAngle(sweep >= 0 ? a0 : a0 + sweep);
          arc->setEndAngle(sweep >= 0 ? a0 + sweep : a0);
          piece = arc;
          break;
        }
        case OdGiRecord::kText: {
          OdDbTextPtr text = OdDbText::createObject();
          const OdGeVector3d dir = m * (r.startVector.isZeroLength() ? OdGeVector3d::kXAxis : r.startVector);
          text->setPosition(m * r.points[0]);
          text->setHeight((r.hasStyle && r.height <= 0 ? r.style.textSize() : r.height) *
                          (m * OdGeVector3d::kYAxis).length());
          text->setWidthFactor(r.widthFactor > 0 ? r.widthFactor : 1.0);
          text->setOblique(r.oblique);
          text->setRotation(std::atan2(dir.y, dir.x));
          text->setTextString(r.text);
          piece = text;
          break;
        }
        default:
          break;
      }
      if (piece.isNull()) continue;
      piece->setDatabaseDefaults(db);
      if (r.traits.color != 256) piece->setColorIndex(r.traits.color);
      if (r.traits.layer)
        piece->setLayer(OdDbObjectId(r.traits.layer));
      else if (!e->layerId().isNull())
        piece->setLayer(e->layerId());
      pieces.push_back(space->appendOdDbEntity(piece.get()));
    }
  }
  space.release();
  OdDbObjectIdArray plain;
  plain.reserve(static_cast<unsigned>(pieces.size()));
  for (const OdDbObjectId& id : pieces) plain.append(id);
  return db->wblock(plain, OdGePoint3d::kOrigin);
}

// The two drawings of `bars` bars, as files.
struct Images {
  std::vector<OdUInt8> rebar, plain;
};

// What a benchmark files in the drawing besides fillDrawing's, before the twin is made of it.
using MoreOfDrawing = void (*)(OdDbDatabase* db, const Filed& filed);

inline const Images& images(int bars, MoreOfDrawing more = nullptr) {
  static std::map<std::pair<int, MoreOfDrawing>, Images> made;
  auto found = made.find({bars, more});
  if (found != made.end()) return found->second;
  OdDbDatabase* host = startHost();
  Images& im = made[{bars, more}];
  OdDbDatabasePtr db = OdDbDatabase::create();
  oddbHostAppServices()->setWorkingDatabase(db.get());
  const Filed filed = fillDrawing(db.get(), bars);
  if (more) more(db.get(), filed);
  odDbSetProxyGraphics(db.get(), 1);
  im.rebar = odDbSaveDrawing(db.get());
  OdDbDatabasePtr twin = explodedTwin(db.get());
  odDbSetProxyGraphics(twin.get(), 1);
  im.plain = odDbSaveDrawing(twin.get());
  oddbHostAppServices()->setWorkingDatabase(host);
  return im;
}

}  // namespace rebardrawing
}  // namespace orvabench
