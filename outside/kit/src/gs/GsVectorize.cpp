// The vectoriser every device shares: a view's drawables drawn through the kit's recording context (with
// the view's transforms, pixel density and viewport object), their primitives taken to device pixels.
#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "DbBlockTableRecord.h"
#include "DbCurve.h"
#include "DbEntity.h"
#include "DbHatch.h"
#include "DbMText.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbTextStyleTableRecord.h"
#include "GiRecorder.h"
#include "GiTextStyle.h"
#include "GsBase.h"
#include "DbViewport.h"

namespace {

constexpr double kDeviation = 0.25;  // pixels a chord may stray from its curve
constexpr int kDefaultLineweight = 25;
// The pattern lines one hatch draws at most, its families together.
constexpr int kMostHatchLines = 8192;

// A path of one level. A persistent drawable is told by its id and a transient one by its pointer,
// so transientDrawable gives null as soon as an id is set.
class PathNode : public OdGiPathNode {
public:
  OdDbStub* id = nullptr;
  const OdGiDrawable* drawable = nullptr;
  const OdGiPathNode* parent() const override { return nullptr; }
  OdDbStub* persistentDrawableId() const override { return id; }
  const OdGiDrawable* transientDrawable() const override { return id ? nullptr : drawable; }
  OdGsMarker selectionMarker() const override { return 0; }
};

// Draws one drawable at a time into m_recorder and turns its records into paint items appended to
// m_out. The view and the item list are held by reference and must outlive it. Matrices, scale and
// context are read once in the constructor, so a change of the view needs a new Vectorizer.
class Vectorizer {
public:
  Vectorizer(const OdGsBaseView& view, std::vector<OdGsPaintItem>& out) : m_view(view), m_out(out) {
    m_device = view.baseDevice();
    m_toDevice = view.worldToDeviceMatrix();
    // For records whose points are in eye coordinates already: the viewing matrix is left out, as
    // it would be applied twice.
    m_eyeToDevice = view.screenMatrix() * view.projectionMatrix();
    m_scale = view.pixelsPerUnit();
    m_recorder.setWorldToEye(view.viewingMatrix());
    m_recorder.setPixelsPerUnit(m_scale);
    // The recorder measures in drawing units, so the pixel tolerance is divided by the scale: at
    // 50 pixels per unit, 0.25 pixels become 0.005 units. The test keeps a zero scale from
    // dividing.
    m_recorder.setDeviation(m_scale > 0 ? kDeviation / m_scale : kDeviation);
    // Viewport-dependent drawables (the UCS icon) place themselves by the view's corners.
    OdGePoint2d lowerLeft, upperRight;
    view.viewportDcCorners(lowerLeft, upperRight);
    m_recorder.setViewportDcCorners(lowerLeft, upperRight);
    OdGsClientViewInfo info;
    view.clientViewInfo(info);
    m_recorder.setViewportObjectId(info.viewportObjectId);
    if (m_device && m_device->userGiContext()) m_recorder.setContext(m_device->userGiContext());
    m_lineweightScale = view.lineweightToDcScale();
  }

  // The table is kept by pointer and must live as long as the drawing goes on. Without it, or when
  // it is empty, widthOf falls back on the view's lineweight scale.
  void setLineweights(const std::vector<OdUInt8>* table) { m_lineweights = table; }

  // A root drawable: a block's entities one by one (as a display of the space), else the drawable.
  void root(const OdGiDrawable* drawable, OdGsModel* model) {
    // Null when the model is of another class or missing, and then nothing of this root is drawn
    // highlighted.
    m_model = dynamic_cast<OdGsBaseModel*>(model);
    if (const OdDbBlockTableRecord* block = dynamic_cast<const OdDbBlockTableRecord*>(drawable)) {
      // Each entity goes through entity(), so visibility and layer are tested one by one, and
      // onDrawn reports the entities and not the block.
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr e = it->entity();
        if (!e.isNull()) entity(e.get());
      }
      return;
    }
    draw(drawable, dynamic_cast<const OdDbEntity*>(drawable));
  }

  void entity(const OdDbEntity* e) {
    if (e->visibility() == OdDb::kInvisible || layer(e->layerId().stub()).hidden) return;
    draw(e, e);
  }

  // Called for every drawable drawn, with the items it gave (selection).
  std::function<void(const OdGiDrawable*, OdDbStub*, size_t from)> onDrawn;

private:
  const OdGsBaseView& m_view;
  std::vector<OdGsPaintItem>& m_out;
  const OdGsBaseDevice* m_device = nullptr;
  OdGsBaseModel* m_model = nullptr;
  OdGiRecorder m_recorder;
  OdGeMatrix3d m_toDevice, m_eyeToDevice;
  double m_scale = 1.0, m_lineweightScale = 0.0;
  const std::vector<OdUInt8>* m_lineweights = nullptr;
  // Keeps the layer and face lookups for the life of this Vectorizer, so entities that share a
  // layer open its record once.
  OdGsDrawingLooks m_looks;
  // The face of the text entity being drawn, used by text records that bring no style or whose
  // style gives no face.
  std::u16string m_face;
  OdDbStub* m_id = nullptr;
  // Both are set anew for each drawable in draw().
  bool m_highlighted = false, m_curveSampled = false;
  // The loops of a pattern hatch, in pixels, filled with lines when the hatch is done.
  std::vector<std::vector<OdGePoint2d>> m_hatchRings;
  OdGeMatrix3d m_hatchToDevice;  // from the hatch's world to the pixels, as its loops were placed
  OdUInt32 m_hatchRgb = 0;
  float m_hatchWidth = 1.0f;

  // Records the drawable first and converts afterwards. The members set between the two steps (id,
  // highlight, face, hatch loops) are what the record handlers read, so they must be in place
  // before the first call of record().
  void draw(const OdGiDrawable* drawable, const OdDbEntity* e) {
    m_recorder.clear();
    try {
      m_recorder.draw(drawable);
    } catch (const OdError&) {
      // Leaves before onDrawn: records taken before the error are dropped, and the drawable is not
      // offered to a selection.
      return;  // a drawable that cannot draw shows nothing
    }
    m_id = drawable->isPersistent() ? drawable->id() : nullptr;
    // Must be known before the records are converted, since widthOf widens highlighted items.
    m_highlighted = m_model && m_model->isHighlighted(m_id, drawable);
    m_face.clear();
    m_curveSampled = false;
    m_hatchRings.clear();
    const OdDbHatch* hatch = e ? OdDbHatch::cast(e).get() : nullptr;
    if (e) {
      if (const OdDbText* t = OdDbText::cast(e).get()) m_face = faceOf(t->textStyle());
      else if (const OdDbMText* t = OdDbMText::cast(e).get()) m_face = faceOf(t->textStyle());
    }
    // An index and not a pointer, as the list may move while it grows. Everything from here to the
    // end belongs to this drawable when onDrawn is called.
    const size_t from = m_out.size();
    for (const OdGiRecord& r : m_recorder.records()) record(e, r, hatch);
    // Waits for the last record: the even-odd cut needs all the loops at once, or the islands
    // would be filled.
    if (hatch && !m_hatchRings.empty()) hatchLines(hatch);
    if (onDrawn) onDrawn(drawable, m_id, from);
  }

  const OdGsDrawingLooks::Layer& layer(OdDbStub* stub) { return m_looks.layer(stub); }
  const std::u16string& faceOf(const OdDbObjectId& style) { return m_looks.face(style); }

  // A zero from colorIndex means that rgb holds a true colour already. Otherwise the index is
  // looked up in the device's palette, or in the standard one when the view has no device.
  OdUInt32 rgbOf(const OdGiRecordedTraits& t) {
    OdUInt32 rgb = 0;
    const int index = m_looks.colorIndex(t, rgb);
    if (index == 0) return rgb;
    return m_device ? m_device->paletteRgb(index) : OdCmEntityColor::lookUpRGB(OdUInt8(index)) & 0xFFFFFF;
  }

  // Gives the width in pixels, at least 1. A by-layer weight is replaced by the layer's, and what
  // is still negative then becomes the default 25. With no table and a scale of 0.08, that default
  // gives 2 pixels, or 4 when highlighted.
  float widthOf(const OdGiRecordedTraits& t) {
    int w = t.lineWeight;
    if (t.lineWeight == OdDb::kLnWtByLayer) w = layer(t.layer).weight;
    if (w < 0) w = kDefaultLineweight;
    double px = 1.0;
    if (m_lineweights && !m_lineweights->empty()) {
      const size_t index = size_t(odgsLineweightIndex(w));
      // A table shorter than the index gives its last entry, so heavy weights stay at the widest
      // width known.
      px = index < m_lineweights->size() ? (*m_lineweights)[index] : m_lineweights->back();
    } else if (m_lineweightScale > 0) {
      px = w * m_lineweightScale;
    }
    px = std::max(1.0, px);
    return float(m_highlighted ? px + 2.0 : px);
  }

  // The reference points into m_out and holds until the next item is added, so a caller must
  // finish one item before it starts another.
  OdGsPaintItem& add(OdGsPaintItem::Kind kind, const OdGiRecord& r) {
    OdGsPaintItem& item = m_out.emplace_back();
    item.kind = kind;
    item.rgb = rgbOf(r.traits);
    item.width = widthOf(r.traits);
    item.id = m_id;
    return item;
  }

  // The record's own transform comes first, from model to world, then the view's. The depth is
  // dropped.
  OdGePoint2d device(const OdGiRecord& r, const OdGePoint3d& model) const {
    const OdGePoint3d p = m_toDevice * (r.modelTransform * model);
    return OdGePoint2d(p.x, p.y);
  }

  // A path, or a dot when all its points are one.
  void path(const OdGiRecord& r, std::vector<OdGePoint2d> pts, bool closed) {
    if (pts.empty()) return;
    // Settled before the item is made, as it decides the kind. Three equal points give one kDot
    // with a single point, which is not closed.
    const bool dot = std::all_of(pts.begin(), pts.end(), [&](const OdGePoint2d& p) { return p == pts.front(); });
    OdGsPaintItem& item = add(dot ? OdGsPaintItem::kDot : OdGsPaintItem::kPath, r);
    if (dot) pts.resize(1);
    item.closed = closed && !dot;
    item.points = std::move(pts);
  }

  void modelPath(const OdGiRecord& r, const std::vector<OdGePoint3d>& pts, bool closed) {
    std::vector<OdGePoint2d> out;
    out.reserve(pts.size());
    for (const OdGePoint3d& p : pts) out.push_back(device(r, p));
    path(r, std::move(out), closed);
  }

  // Points along an arc of the model (centre, unit axes u and v), divided by the deviation on screen.
  void arcPoints(const OdGiRecord& r, const OdGePoint3d& c, const OdGeVector3d& u, const OdGeVector3d& v,
                 double radius, double start, double sweep, std::vector<OdGePoint3d>& pts) const {
    // The radius in pixels, with the stretch the record's transform gives along u.
    const double onScreen = radius * m_scale * (r.modelTransform * u).length();
    // A chord over the angle s strays from its circle by R(1 - cos(s/2)), and this is solved for
    // s. For R = 100 pixels the step is about 0.141, so a full circle takes 45 chords. At a radius
    // of 0.25 pixels or less the quotient could leave the range of acos, so a quarter turn is
    // used.
    double step = onScreen > kDeviation ? 2 * std::acos(1 - kDeviation / onScreen) : M_PI / 2;
    // The absolute value admits clockwise sweeps. The clamp gives a tiny arc four chords and keeps
    // a huge one from flooding the list. The loop below runs to n inclusive, so both ends are
    // there.
    int n = std::clamp(int(std::ceil(std::fabs(sweep) / step)), 4, 8192);
    for (int i = 0; i <= n; ++i) {
      const double a = start + sweep * i / n;
      pts.push_back(c + u * (radius * std::cos(a)) + v * (radius * std::sin(a)));
    }
  }

  void arc(const OdGiRecord& r, const OdGeVector3d& startVector, double sweep) {
    // Written as a negation so that a radius that is not a number is turned away too.
    if (!(r.radius > 0)) return;
    OdGeVector3d n = r.normal.isZeroLength() ? OdGeVector3d::kZAxis : r.normal.normal();
    // A circle passes no start vector, and any direction across the normal will do for it.
    OdGeVector3d u = startVector.isZeroLength() ? n.perpVector() : startVector;
    u = u.normal();
    // The normal crossed with u makes a positive sweep run counterclockwise as seen from the
    // normal's tip.
    const OdGeVector3d v = n.crossProduct(u).normal();
    std::vector<OdGePoint3d> pts;
    arcPoints(r, r.center, u, v, r.radius, 0.0, sweep, pts);
    // Passed as open even for a circle: its last point already falls on its first.
    modelPath(r, pts, false);
  }

  void pline(const OdGiRecord& r) {
    const size_t n = r.points.size();
    if (n == 0) return;
    // Vertices lie in the plane of the normal. Bulges are worked out there in x and y, and each
    // resulting point is then taken to the world.
    const OdGeMatrix3d ocs = OdGeMatrix3d::planeToWorld(r.normal);
    // A closed polyline gets one more segment, from the last vertex to the first through the
    // modulo below, so the path itself is passed as open. A single open vertex has no segments and
    // ends as a dot.
    const size_t segs = r.closed ? n : n - 1;
    std::vector<OdGePoint3d> pts{ocs * r.points[0]};
    for (size_t i = 0; i < segs; ++i) {
      const OdGePoint3d a = r.points[i], b = r.points[(i + 1) % n];
      const double bulge = i < r.bulges.size() ? r.bulges[i] : 0.0;
      if (std::fabs(bulge) <= 1e-12) {
        pts.push_back(ocs * b);
        continue;
      }
      // A bulge is the tangent of a quarter of the arc's angle, positive for counterclockwise.
      // From (0,0) to (2,0) with bulge 1, theta is pi, the radius 1 and the centre (1,0); the arc
      // starts at angle pi and passes through (1,-1).
      const double theta = 4 * std::atan(bulge);
      const double chord = std::hypot(b.x - a.x, b.y - a.y);
      // Equal ends define no arc and would divide by zero below. The point is in the list already.
      if (chord <= 0) continue;
      const double radius = chord / (2 * std::sin(std::fabs(theta) / 2));
      // Distance from the chord's middle to the centre. Rounding can make the difference slightly
      // negative near a half circle, hence the max. Beyond a half circle (bulge over 1) the centre
      // lies on the other side of the chord, hence the sign.
      const double d = std::sqrt(std::max(0.0, radius * radius - chord * chord / 4)) * (std::fabs(bulge) > 1 ? -1 : 1);
      const double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord, side = bulge > 0 ? 1 : -1;
      const OdGePoint3d c((a.x + b.x) / 2 + nx * d * side, (a.y + b.y) / 2 + ny * d * side, a.z);
      std::vector<OdGePoint3d> arcPts;
      arcPoints(r, c, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, radius, std::atan2(a.y - c.y, a.x - c.x), theta, arcPts);
      // Starts at 1, because the arc's first point is the end of the segment before it.
      for (size_t k = 1; k < arcPts.size(); ++k) pts.push_back(ocs * arcPts[k]);
    }
    modelPath(r, pts, false);
  }

  void text(const OdGiRecord& r) {
    if (r.text.isEmpty() || r.points.empty()) return;
    OdGsPaintItem& item = add(OdGsPaintItem::kText, r);
    item.points.push_back(device(r, r.points[0]));
    const OdGeVector3d dir = r.modelTransform * (r.startVector.isZeroLength() ? OdGeVector3d::kXAxis : r.startVector);
    const OdGeVector3d onScreen = m_toDevice * dir;
    // Device y is negated, so a baseline running towards smaller y has a positive angle: (0,-1)
    // gives a quarter turn.
    item.angle = std::atan2(-onScreen.y, onScreen.x);
    const double scale = (r.modelTransform * OdGeVector3d::kYAxis).length();
    // In world units, 1 standing in for a missing height. With a height of 2.5, a transform that
    // doubles and 10 pixels per unit, this is 5 and item.height is 50.
    const double height = (r.height > 0 ? r.height : 1.0) * scale;
    item.height = height * m_scale;
    item.widthFactor = r.widthFactor > 0 ? r.widthFactor : 1.0;
    item.oblique = r.oblique;
    item.text = odgiShownText(r.text.c_str(), r.text.getLength(), r.raw).c_str();
    item.face = r.hasStyle ? OdGsDrawingLooks::face(r.style) : m_face;
    if (item.face.empty()) item.face = m_face;
    // Texts are drawn to the length the kit gives them: plug-ins lay out by it.
    OdGiTextStyle measured;
    measured.setTextSize(height);
    measured.setXScale(item.widthFactor);
    OdGePoint3d low, high, next;
    // Measured in world units and scaled afterwards. The text has been through odgiShownText, so
    // the raw flag keeps its characters from being read as codes a second time.
    odgiTextExtents(measured, item.text.c_str(), -1, kOdGiRawText | kOdGiIncludePenups, low, high, &next);
    item.advance = next.x * m_scale;
  }

  void shell(const OdGiRecord& r) {
    OdGsPaintItem& item = add(OdGsPaintItem::kFill, r);
    // The face list holds a count followed by that many indices, and a negative count marks a
    // hole. All go into one fill item as rings: {4,0,1,2,3,-3,4,5,6} gives the ring sizes 4 and 3.
    for (size_t i = 0; i < r.faceList.size();) {
      const int count = std::abs(r.faceList[i++]);
      OdUInt32 n = 0;
      // The second condition ends a list cut short before its count is reached.
      for (int k = 0; k < count && i < r.faceList.size(); ++k, ++i) {
        const size_t index = size_t(r.faceList[i]);
        // A negative index turns into a huge unsigned number and fails this test as well. n counts
        // just the points kept, so the ring sizes always add up to the number of points.
        if (index < r.points.size()) item.points.push_back(device(r, r.points[index])), ++n;
      }
      item.ringSizes.push_back(n);
    }
  }

  // Stands in for a curve record that brought no points by asking the entity itself. It draws the
  // whole entity, so the flag lets it run once per drawable, however many such records there are.
  void sampleCurve(const OdDbEntity* e, const OdGiRecord& r) {
    if (m_curveSampled) return;
    m_curveSampled = true;
    const OdDbCurve* c = e ? OdDbCurve::cast(e).get() : nullptr;
    double a = 0, b = 0;
    if (!c || c->getStartParam(a) != eOk || c->getEndParam(b) != eOk) return;
    std::vector<OdGePoint2d> pts;
    for (int i = 0; i <= 128; ++i) {
      OdGePoint3d q;
      if (c->getPointAtParam(a + (b - a) * i / 128, q) == eOk) {
        // The curve answers in world coordinates, so the record's transform is not applied.
        // Parameters that fail are left out and their neighbours joined.
        const OdGePoint3d p = m_toDevice * q;
        pts.emplace_back(p.x, p.y);
      }
    }
    path(r, std::move(pts), false);
  }

  // Takes the base point and a second point to pixels, then stretches the line by 100000 pixels:
  // both ways for an xline, forwards from the base for a ray.
  void infinite(const OdGiRecord& r) {
    if (r.points.size() < 2) return;
    const OdGePoint2d a = device(r, r.points[0]), b = device(r, r.points[1]);
    OdGeVector2d d = b - a;
    // A line seen end on has no direction on the screen and shows nothing.
    if (d.isZeroLength()) return;
    d = d.normal() * 1e5;
    path(r, {r.kind == OdGiRecord::kXline ? a - d : a, a + d}, false);
  }

  void eyePath(const OdGiRecord& r, bool fill) {
    std::vector<OdGePoint2d> pts;
    for (const OdGePoint3d& q : r.points) {
      const OdGePoint3d p = m_eyeToDevice * q;
      pts.emplace_back(p.x, p.y);
    }
    if (!fill) return path(r, std::move(pts), false);
    OdGsPaintItem& item = add(OdGsPaintItem::kFill, r);
    item.ringSizes.push_back(OdUInt32(pts.size()));
    item.points = std::move(pts);
  }

  void record(const OdDbEntity* e, const OdGiRecord& r, const OdDbHatch* hatch) {
    switch (r.kind) {
      case OdGiRecord::kPolyline:
      case OdGiRecord::kWorldLine: {
        // The loops of a pattern hatch are held back for hatchLines. Records of one or two points
        // are no loops and are drawn as they come.
        if (hatch && !hatch->isSolidFill() && r.points.size() > 2) {
          // The first loop's placement serves for the whole hatch, while the colour and width
          // below end up as the last loop's.
          if (m_hatchRings.empty()) m_hatchToDevice = m_toDevice * r.modelTransform;
          std::vector<OdGePoint2d>& ring = m_hatchRings.emplace_back();
          for (const OdGePoint3d& q : r.points) ring.push_back(device(r, q));
          m_hatchRgb = rgbOf(r.traits);
          m_hatchWidth = widthOf(r.traits);
          return;
        }
        if (r.kind == OdGiRecord::kPolyline) return modelPath(r, r.points, false);
        // World lines are in world coordinates already, so a copy with an identity transform goes
        // through the common path.
        OdGiRecord world = r;
        world.modelTransform = OdGeMatrix3d();
        return modelPath(world, r.points, false);
      }
      case OdGiRecord::kPolygon: {
        OdGsPaintItem& item = add(OdGsPaintItem::kFill, r);
        for (const OdGePoint3d& q : r.points) item.points.push_back(device(r, q));
        item.ringSizes.push_back(OdUInt32(item.points.size()));
        return;
      }
      case OdGiRecord::kPline: return pline(r);
      case OdGiRecord::kCircle: return arc(r, OdGeVector3d(), 2 * M_PI);
      case OdGiRecord::kCircularArc: return arc(r, r.startVector, r.sweepAngle);
      case OdGiRecord::kText: return text(r);
      case OdGiRecord::kShell:
        if (!r.faceList.empty()) shell(r);
        return;
      case OdGiRecord::kXline:
      case OdGiRecord::kRay: return infinite(r);
      case OdGiRecord::kNurbs:
      case OdGiRecord::kEllipArc:
        // Fewer than two points make no line, and the entity is sampled instead.
        if (r.curve.size() > 1) {
          std::vector<OdGePoint2d> pts;
          pts.reserve(r.curve.size());
          for (const OdGePoint3d& q : r.curve) pts.push_back(device(r, q));
          path(r, std::move(pts), false);
          return;
        }
        return sampleCurve(e, r);
      case OdGiRecord::kPolylineEye: return eyePath(r, false);
      case OdGiRecord::kPolygonEye: return eyePath(r, true);
      default: return;  // meshes, clip boundaries, display coordinates: nothing shows here
    }
  }

  // The pattern's lines (each family at least three pixels apart, a hatch no more than kMostHatchLines),
  // cut even-odd to the loops and to the device; then the loops.
  void hatchLines(const OdDbHatch* hatch) {
    std::vector<OdDbHatchShownLines> families;
    odDbHatchShownLines(hatch, m_hatchToDevice, families);
    // An inside-out box, so that the first point sets both corners.
    OdGePoint2d lo(HUGE_VAL, HUGE_VAL), hi(-HUGE_VAL, -HUGE_VAL);
    for (const auto& ring : m_hatchRings)
      for (const OdGePoint2d& p : ring)
        lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y)), hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y));
    if (m_device) {
      const OdGsDCRect out = m_device->outputRect();
      // Cut to the device, so that no lines are made where none can show. The output rectangle may
      // have its corners either way round, hence the inner min and max.
      lo.set(std::max(lo.x, double(std::min(out.m_min.x, out.m_max.x))), std::max(lo.y, double(std::min(out.m_min.y, out.m_max.y))));
      hi.set(std::min(hi.x, double(std::max(out.m_min.x, out.m_max.x))), std::min(hi.y, double(std::max(out.m_min.y, out.m_max.y))));
    }
    // Each family's share: three families get 2730 lines each. The max keeps a pattern without
    // families from dividing by zero.
    const int most = kMostHatchLines / std::max<int>(1, static_cast<int>(families.size()));
    std::vector<std::pair<OdGePoint2d, OdGePoint2d>> segments;
    std::vector<double> cuts;
    for (const OdDbHatchShownLines& family : families) {
      const OdGeVector2d dir = family.direction, across = family.across();
      odDbHatchLinesInBox(family, lo, hi, std::max(3.0, family.step), most, segments);
      for (const auto& [o, end] : segments) {
        const double length = (end - o).dotProduct(dir);
        cuts.clear();
        for (const auto& ring : m_hatchRings) {
          for (size_t i = 0; i < ring.size(); ++i) {
            const OdGePoint2d& a = ring[i];
            const OdGePoint2d& b = ring[(i + 1) % ring.size()];
            // Signed distances of the edge's ends from the pattern line, measured across it.
            const double sa = (a - o).dotProduct(across), sb = (b - o).dotProduct(across);
            // A distance of zero counts with the negative side. A loop that crosses at a vertex is
            // therefore cut once and not twice, an edge lying along the line gives no cut, and sa
            // - sb below cannot be zero. Each closed ring gives an even number of cuts.
            if ((sa > 0) == (sb > 0)) continue;
            // With distances of 2 and -6 the crossing lies a quarter of the way from a to b.
            const double t = sa / (sa - sb);
            cuts.push_back((a + (b - a) * t - o).dotProduct(dir));
          }
        }
        std::sort(cuts.begin(), cuts.end());
        // Sorted cuts are taken in pairs, inside from the first to the second: 10, 20, 30, 40
        // draws 10 to 20 and 30 to 40 and leaves the island between them open.
        for (size_t k = 0; k + 1 < cuts.size(); k += 2) {
          // Cuts are found on the endless line, and this trims them to the segment in the box:
          // with a length of 35, the pair 30 to 40 becomes 30 to 35. Pairs wholly outside come out
          // reversed and are dropped.
          const double from = std::max(cuts[k], 0.0), to = std::min(cuts[k + 1], length);
          if (!(from < to)) continue;
          OdGsPaintItem& item = m_out.emplace_back();
          item.kind = OdGsPaintItem::kPath;
          item.rgb = m_hatchRgb;
          item.width = 1.0f;
          item.id = m_id;
          item.points = {o + dir * from, o + dir * to};
        }
      }
    }
    for (auto& ring : m_hatchRings) {
      OdGsPaintItem& item = m_out.emplace_back();
      item.kind = OdGsPaintItem::kPath;
      item.rgb = m_hatchRgb;
      item.width = m_hatchWidth;
      item.closed = true;
      item.id = m_id;
      // The points are moved out, so the rings are spent after this loop.
      item.points = std::move(ring);
    }
    m_hatchRings.clear();
  }
};

// A clip item holds two corners, the smaller x and y first, whichever way round the rectangle is
// given. The border in vectorize relies on that order.
OdGsPaintItem clipOf(const OdGsDCRectDouble& r) {
  OdGsPaintItem clip;
  clip.kind = OdGsPaintItem::kClip;
  clip.points = {OdGePoint2d(std::min(r.m_min.x, r.m_max.x), std::min(r.m_min.y, r.m_max.y)),
                 OdGePoint2d(std::max(r.m_min.x, r.m_max.x), std::max(r.m_min.y, r.m_max.y))};
  return clip;
}

// Two segments cross when each has its ends on different sides of the other's line. An end exactly
// on the line counts as not positive, and overlapping segments of one line do not cross.
bool segmentsCross(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c, const OdGePoint2d& d) {
  auto side = [](const OdGePoint2d& p, const OdGePoint2d& q, const OdGePoint2d& r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Counts the polygon's edges to the right of p, an odd number meaning inside. The first condition
// leaves out level edges, so the division below never meets a zero. An empty polygon gives false.
bool inPolygon(const OdGePoint2d& p, const std::vector<OdGePoint2d>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

// Whether the items of one drawable meet the selection shape (device pixels).
bool meets(const std::vector<OdGsPaintItem>& items, size_t from, const std::vector<OdGePoint2d>& shape,
           OdGsView::SelectionMode mode) {
  if (from >= items.size() || shape.empty()) return false;
  std::vector<OdGePoint2d> pts;
  for (size_t i = from; i < items.size(); ++i) pts.insert(pts.end(), items[i].points.begin(), items[i].points.end());
  if (pts.empty()) return false;
  if (mode == OdGsView::kPoint) {
    const OdGePoint2d& c = shape.front();
    for (size_t i = from; i < items.size(); ++i) {
      const auto& p = items[i].points;
      for (size_t k = 0; k < p.size(); ++k) {
        const OdGePoint2d& a = p[k];
        // The last point is paired with itself, so items of a single point, such as dots and
        // texts, can be picked as well.
        const OdGePoint2d& b = k + 1 < p.size() ? p[k + 1] : p[k];
        const OdGeVector2d ab = b - a;
        // The nearest place on the segment, held between its ends. For (0,0) to (10,0) and a pick
        // at (4,2), t is 0.4 and the distance 2, which is within the 3 pixels allowed.
        const double t = ab.isZeroLength() ? 0.0 : std::clamp((c - a).dotProduct(ab) / ab.dotProduct(ab), 0.0, 1.0);
        if ((a + ab * t - c).length() <= 3.0) return true;
      }
    }
    return false;
  }
  if (mode == OdGsView::kFence) {
    for (size_t i = from; i < items.size(); ++i)
      for (size_t k = 0; k + 1 < items[i].points.size(); ++k)
        for (size_t f = 0; f + 1 < shape.size(); ++f)
          if (segmentsCross(items[i].points[k], items[i].points[k + 1], shape[f], shape[f + 1])) return true;
    return false;
  }
  std::vector<OdGePoint2d> poly = shape;
  if (mode == OdGsView::kWindow || mode == OdGsView::kCrossing) {
    // The two points are opposite corners in any order and are made into a rectangle of four. The
    // polygon modes use the shape as given.
    if (shape.size() < 2) return false;
    const double x1 = std::min(shape[0].x, shape[1].x), x2 = std::max(shape[0].x, shape[1].x);
    const double y1 = std::min(shape[0].y, shape[1].y), y2 = std::max(shape[0].y, shape[1].y);
    poly = {OdGePoint2d(x1, y1), OdGePoint2d(x2, y1), OdGePoint2d(x2, y2), OdGePoint2d(x1, y2)};
  }
  const bool all = mode == OdGsView::kWindow || mode == OdGsView::kWPoly;
  size_t in = 0;
  for (const OdGePoint2d& p : pts) in += inPolygon(p, poly) ? 1 : 0;
  if (all) return in == pts.size();
  // One point inside is enough for a crossing selection. The edges are tested afterwards for lines
  // that pass right through with both ends outside.
  if (in > 0) return true;
  for (size_t i = from; i < items.size(); ++i)
    for (size_t k = 0; k + 1 < items[i].points.size(); ++k)
      for (size_t f = 0; f < poly.size(); ++f)
        if (segmentsCross(items[i].points[k], items[i].points[k + 1], poly[f], poly[(f + 1) % poly.size()])) return true;
  return false;
}

}  // namespace

// Fills the list in drawing order: the view's clip first, the roots in their own order, and the
// border last.
void OdGsBaseView::vectorize(OdGsPaintList& list) {
  m_valid = true;
  const OdGsDCRectDouble r = screenRect();
  list.items.push_back(clipOf(r));
  Vectorizer v(*this, list.items);
  v.setLineweights(&m_lineweights);
  for (const Root& root : m_roots) v.root(root.drawable.get(), root.model.get());
  if (m_border) {
    OdGsPaintItem& border = list.items.emplace_back();
    const OdGsPaintItem c = clipOf(r);
    border.kind = OdGsPaintItem::kPath;
    border.rgb = (OdUInt32(ODGETRED(m_borderColor)) << 16) | (OdUInt32(ODGETGREEN(m_borderColor)) << 8) | ODGETBLUE(m_borderColor);
    border.width = float(m_borderWidth);
    border.closed = true;
    // The outline is drawn in by half its width, so the whole stroke stays within the clip: a
    // width of 4 on a clip from 0 to 100 runs from 2 to 98.
    const double h = m_borderWidth / 2.0;
    border.points = {OdGePoint2d(c.points[0].x + h, c.points[0].y + h), OdGePoint2d(c.points[1].x - h, c.points[0].y + h),
                     OdGePoint2d(c.points[1].x - h, c.points[1].y - h), OdGePoint2d(c.points[0].x + h, c.points[1].y - h)};
  }
}

// Draws the roots into a list of its own and takes the pixels back to eye coordinates. Device
// depth is lost on the way, so points are put at depth 0. When nothing is drawn it gives false and
// leaves extents as it was.
bool OdGsBaseView::viewExtents(OdGeBoundBlock3d& extents) const {
  std::vector<OdGsPaintItem> items;
  Vectorizer v(*this, items);
  for (const Root& root : m_roots) v.root(root.drawable.get(), root.model.get());
  const OdGeMatrix3d deviceToEye = viewingMatrix() * worldToDeviceMatrix().inverse();
  bool any = false;
  for (const OdGsPaintItem& item : items) {
    for (const OdGePoint2d& p : item.points) {
      const OdGePoint3d e = deviceToEye * OdGePoint3d(p.x, p.y, 0.0);
      if (!any) extents.set(e, e), any = true;
      else extents.extend(e);
    }
  }
  return any;
}

// Draws the roots again into a private list and tests each drawable as soon as its items are
// there, so hits are reported in drawing order.
void OdGsBaseView::select(const OdGsDCPoint* points, int numPoints, OdGsSelectionReactor* reactor, SelectionMode mode) {
  if (!reactor || !points || numPoints <= 0) return;
  std::vector<OdGePoint2d> shape;
  for (int i = 0; i < numPoints; ++i) shape.emplace_back(double(points[i].x), double(points[i].y));
  std::vector<OdGsPaintItem> items;
  Vectorizer v(*this, items);
  bool goOn = true;
  OdGiRecorder info;  // the viewport the reactor is told of
  info.setWorldToEye(viewingMatrix());
  info.setPixelsPerUnit(pixelsPerUnit());
  v.onDrawn = [&](const OdGiDrawable* drawable, OdDbStub* id, size_t from) {
    // Once the reactor has declined, the rest of the current block is still drawn but no longer
    // reported. The loop over the roots stops at the next one.
    if (!goOn || !meets(items, from, shape, mode)) return;
    // Lives for this one call, so a reactor must not keep a pointer to it.
    PathNode node;
    node.id = id;
    node.drawable = drawable;
    goOn = reactor->selected(node, info.viewportDraw()->viewport());
  };
  for (const Root& root : m_roots) {
    if (!goOn) break;
    v.root(root.drawable.get(), root.model.get());
  }
}

// Opens a layer's record once and keeps the answer, including that for a layer that cannot be
// opened, which gets colour 7. The reference stays good while more layers are added, until
// setViewport changes the viewport.
const OdGsDrawingLooks::Layer& OdGsDrawingLooks::layer(OdDbStub* layerId) {
  auto it = m_layers.find(layerId);
  if (it != m_layers.end()) return it->second;
  Layer look;
  look.color.setColorIndex(7);
  OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::cast(OdDbObjectId(layerId).openObject(OdDb::kForRead));
  if (!rec.isNull()) {
    const OdDbObjectId viewport(m_viewport);
    look.color = rec->color(viewport).entityColor();
    look.weight = rec->lineWeight(viewport);
    look.hidden = rec->isOff() || rec->isFrozen();
    // A freeze in the viewport can hide a layer but not bring back one that is off or frozen. It
    // applies when the viewport id opens as a viewport entity.
    if (OdDbViewportPtr entity = OdDbViewport::cast(viewport.openObject()); !look.hidden && !entity.isNull())
      look.hidden = entity->isLayerFrozenInViewport(rec->objectId());
  }
  return m_layers.emplace(layerId, look).first->second;
}

void OdGsDrawingLooks::setViewport(OdDbStub* viewportId) {
  if (viewportId == m_viewport) return;
  m_viewport = viewportId;
  // Colours, weights and freezing depend on the viewport. Faces do not and are kept.
  m_layers.clear();
}

// Gives 0 with the colour in rgb, or an index from 1 to 255 with rgb untouched. The record's true
// colour wins, then the layer's for 256. Colour 0 has no block to ask here and becomes 7.
int OdGsDrawingLooks::colorIndex(const OdGiRecordedTraits& t, OdUInt32& rgb) {
  OdCmEntityColor c;
  if (t.trueColor.isByColor()) c = t.trueColor;
  else if (t.color == 256) c = layer(t.layer).color;
  else c.setColorIndex(static_cast<OdInt16>(t.color == 0 ? 7 : t.color));
  if (c.isByColor()) {
    rgb = c.color() & 0xFFFFFF;
    return 0;
  }
  const int index = c.isByACI() ? std::abs(c.colorIndex()) : 7;
  // The sign has been dropped above, so -3 gives 3, while 0 or 300 gives 7.
  return index <= 0 || index > 255 ? 7 : index;
}

const std::u16string& OdGsDrawingLooks::face(const OdDbObjectId& textStyleId) {
  auto it = m_faces.find(textStyleId.stub());
  if (it != m_faces.end()) return it->second;
  OdGiTextStyle gi;
  giFromDbTextStyle(textStyleId, gi);
  return m_faces.emplace(textStyleId.stub(), face(gi)).first->second;
}

// Prefers the typeface. Failing that, it takes the font file's name without folders and extension:
// fonts/romans.shx gives romans. Both kinds of slash are looked for.
std::u16string OdGsDrawingLooks::face(const OdGiTextStyle& gi) {
  OdString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  gi.font(typeface, bold, italic, charset, pitch);
  std::u16string face = typeface.c_str();
  if (!face.empty()) return face;
  face = gi.fileName().c_str();
  const size_t cut = face.find_last_of(u"\\/");
  if (cut != std::u16string::npos) face = face.substr(cut + 1);
  const size_t dot = face.rfind(u'.');
  return dot == std::u16string::npos ? face : face.substr(0, dot);
}
