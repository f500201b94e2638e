// Pictures of drawings: world draw into the kit's recorder, then cairo.
#include "OvPicture.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "DbAbstractViewPE.h"
#include "DbBlockTableRecord.h"
#include "DbLayout.h"
#include "DbViewport.h"
#include "DbCmColor.h"
#include "DbCurve.h"
#include "DbEntity.h"
#include "DbHatch.h"
#include "DbMText.h"
#include "DbPolyFaceMesh.h"
#include "DbRasterImage.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbTextStyleTableRecord.h"
#include "GiRecorder.h"
#include "GiTextStyle.h"
#include "GsBase.h"
#include "Ge/GeBoundBlock3d.h"
#include "Ge/GeLineSeg3d.h"
#include "HostImpl.h"
#include "win/text.h"

namespace ovhost {
namespace {

// The longest side paintedSurface accepts. At four bytes a pixel a square of this side already
// takes 1 GiB, so raising it raises the worst allocation with the square.
constexpr int kMaxSide = 16384;
// Stands in for any weight still negative once the layer's has been looked up. At 96 pixels an
// inch it comes to 0.94 pixels, which widthOf raises to one.
constexpr double kDefaultLineWeight = 25;  // hundredths of a millimetre
// The pattern lines one hatch draws at most, its families together.
constexpr int kMostHatchLines = 8192;

// Turns entities into the scene's primitives. Each entity is drawn into the recorder, each record
// goes through record(), and the matching method appends primitives with colour, width and
// position already resolved. The order of appending is the order of painting, so clips and images
// work by their place in the list. One collector serves many entities in turn: entity() resets
// what belongs to a single one, while the placement and the viewport's layer looks stay until
// changed.
class Collector {
public:
  // Reads the background once, so the scene's background must be set before the collector is made.
  // Later changes to it do not reach the foreground colour.
  Collector(PictureScene& scene) : m_scene(scene) {
    // Weighted brightness from 0 to 255 picks black or white for colour index 7. A background of
    // 0x202020 gives 32, so the foreground is white; 0xFFFFFF gives 255, so it is black.
    double r = ((scene.background >> 16) & 0xFF), g = ((scene.background >> 8) & 0xFF), b = scene.background & 0xFF;
    m_foreground = (0.299 * r + 0.587 * g + 0.114 * b) > 128 ? 0x000000 : 0xFFFFFF;
  }

  // Whether the entity shows at all: visible, on a layer neither off nor frozen.
  bool shows(const OdDbEntity* e) { return e->visibility() != OdDb::kInvisible && !layer(e->layerId().stub()).hidden; }
  // Whether the last entity's drawing failed or left kinds out that the picture cannot show.
  bool lastIncomplete() const { return m_incomplete; }

  // Appends what one entity draws and notes in `skipped` what could not be shown. The incomplete
  // flag is cleared before the visibility test, so a hidden entity does not keep the answer of the
  // one before it.
  void entity(const OdDbEntity* e) {
    m_incomplete = false;
    if (!shows(e)) return;
    m_recorder.clear();
    // One entity whose drawing throws an OdError is noted and left out whole, and the caller's
    // walk goes on. Records made before the throw are not used, since the loop over them comes
    // later.
    try {
      m_recorder.draw(e);
    } catch (const OdError& x) {
      m_incomplete = true;
      skip(e, u"its drawing failed: " + std::u16string(x.description().c_str()));
      return;
    }
    // The count before this entity tells afterwards whether it added anything: that picks the
    // wording of the note and decides whether `drawn` goes up.
    const size_t before = m_scene.primitives.size();
    m_curveSampled = false;
    // Without this, a ring of this entity could join the hatch primitive of an earlier one if a
    // new hatch object happened to sit at the same address.
    m_hatchOf = nullptr;
    // The face of the entity's own text style is the fallback for text records that carry no
    // style, or whose style yields no face.
    m_face.clear();
    if (const OdDbText* t = OdDbText::cast(e).get()) m_face = faceOf(t->textStyle());
    else if (const OdDbMText* t = OdDbMText::cast(e).get()) m_face = faceOf(t->textStyle());
    const OdDbHatch* hatch = OdDbHatch::cast(e).get();
    if (OdDbRasterImage::cast(e).get() && !m_placed) {  // through a viewport only its frame shows
      // The pixels go under the frame the world draw gives.
      PicturePrimitive image;
      image.kind = PicturePrimitive::kImage;
      image.entity = e->objectId();
      m_scene.primitives.push_back(image);
    }
    std::vector<std::u16string> unknown;
    for (const OdGiRecord& recorded : m_recorder.records()) {
      OdGiRecord placedCopy;
      // The record is copied so that the recorder's own stays as it was. The placement multiplies
      // from the left: a point goes through the recorded transform first and only then from the
      // view onto the paper.
      if (m_placed) {
        placedCopy = recorded;
        placedCopy.modelTransform = m_placement * recorded.modelTransform;
      }
      const OdGiRecord& r = m_placed ? placedCopy : recorded;
      // A kind that cannot be shown does not stop the rest. Each such kind is listed once, however
      // many records of it there are.
      if (!record(e, r, hatch)) {
        std::u16string what = kindName(r.kind);
        if (std::find(unknown.begin(), unknown.end(), what) == unknown.end()) unknown.push_back(what);
      }
    }
    if (!unknown.empty()) {
      m_incomplete = true;
      std::u16string list;
      for (auto& u : unknown) list += (list.empty() ? u"" : u", ") + u;
      skip(e, (m_scene.primitives.size() > before ? u"partly drawn, without " : u"not drawn: ") + list);
    } else if (m_scene.primitives.size() == before && !m_recorder.records().empty()) {
      skip(e, u"it draws nothing that shows from above");
    } else if (m_recorder.records().empty()) {
      skip(e, u"it has no drawing of its own");
    }
    if (m_scene.primitives.size() > before) ++m_scene.drawn;
  }

  // The layers as this viewport sees them, for what is drawn next.
  void setViewport(const OdDbObjectId& viewport) { m_looks.setViewport(viewport.stub()); }

  // Model space through a floating viewport: each entity placed from its view onto the paper and cut to
  // the viewport's rectangle, which alone counts for the extents.
  void throughViewport(const OdDbViewport* viewport, const OdDbBlockTableRecord* model) {
    // Written as !(x > 0) so that a NaN is refused along with zero and negative sizes. The view
    // height is the divisor of the scale below.
    if (!viewport->isOn() || !(viewport->viewHeight() > 0) || !(viewport->height() > 0) || !(viewport->width() > 0)) return;
    OdAbstractViewPEPtr view = OdAbstractViewPE::cast(viewport);
    if (view.isNull()) return;
    // Paper units for one unit of the view: a viewport 200 high showing a view height of 10000
    // gives 0.02.
    const double scale = viewport->height() / viewport->viewHeight();
    const OdGePoint3d centre = viewport->centerPoint();
    const OdGePoint2d viewCentre = viewport->viewCenter();
    // Read from the right: world to eye, view centre to the origin, scale, then origin to the
    // viewport's centre on paper. With view centre (100, 50), scale 0.5 and paper centre (10, 10),
    // the eye point (120, 50) becomes (20, 0), then (10, 0), then (20, 10).
    m_placement = OdGeMatrix3d::translation(centre.asVector()) * OdGeMatrix3d::scaling(scale) *
                  OdGeMatrix3d::translation(OdGeVector3d(-viewCentre.x, -viewCentre.y, 0.0)) * view->worldToEye(viewport);
    const double x1 = centre.x - viewport->width() / 2, x2 = centre.x + viewport->width() / 2;
    const double y1 = centre.y - viewport->height() / 2, y2 = centre.y + viewport->height() / 2;
    // Opens the clip with two opposite corners in paper coordinates. It has to come before the
    // model's entities in the list, as painting applies it to whatever follows. The reference is
    // used only until the next primitive is appended.
    PicturePrimitive& clip = m_scene.primitives.emplace_back();
    clip.kind = PicturePrimitive::kClip;
    clip.points = {OdGePoint2d(x1, y1), OdGePoint2d(x2, y2)};
    // The corners are counted while m_counting is still true. Turning it off first would leave the
    // viewport out of the picture's extents.
    extend(x1, y1);
    extend(x2, y2);
    setViewport(viewport->objectId());
    m_placed = true;
    // Model geometry may reach far outside the viewport. It is cut when painted, so counting it
    // would only shrink the picture around parts nobody sees.
    m_counting = false;
    for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step())
      if (OdDbEntityPtr e = it->entity(); !e.isNull()) entity(e.get());
    m_placed = false;
    m_counting = true;
    // A clip without points ends the cutting, so that the paper entities after it are painted in
    // full. The viewport's layer looks are still set here; the caller puts its own back.
    m_scene.primitives.emplace_back().kind = PicturePrimitive::kClip;
  }

private:
  PictureScene& m_scene;
  OdGiRecorder m_recorder;
  OdGeMatrix3d m_placement;  // model to paper while m_placed
  bool m_placed = false, m_counting = true;
  uint32_t m_foreground;
  OdGsDrawingLooks m_looks;
  std::u16string m_face;
  bool m_curveSampled = false;
  bool m_incomplete = false;

  // A note reads as class name, handle, colon and reason, so that the entity can be found again in
  // the drawing.
  void skip(const OdDbEntity* e, const std::u16string& why) {
    m_scene.skipped.push_back(std::u16string(e->isA()->name().c_str()) + u" " +
                              std::u16string(e->handle().ascii().c_str()) + u": " + why);
  }

  static std::u16string kindName(OdGiRecord::Kind k) {
    switch (k) {
      case OdGiRecord::kShape: return u"shapes";
      case OdGiRecord::kNurbs: return u"NURBS curves";
      case OdGiRecord::kEllipArc: return u"elliptical arcs";
      case OdGiRecord::kMesh: return u"meshes";
      case OdGiRecord::kShell: return u"shells";
      case OdGiRecord::kCircle:
      case OdGiRecord::kCircularArc: return u"circles or arcs of no finite size";
      default: return u"geometry in eye or display coordinates";
    }
  }

  const OdGsDrawingLooks::Layer& layer(OdDbStub* stub) { return m_looks.layer(stub); }
  const std::u16string& faceOf(const OdDbObjectId& style) { return m_looks.face(style); }

  // Index 0 means the colour came back as plain RGB in `rgb`. Index 7 depends on the background
  // and takes the foreground chosen at construction. The others go through the index table, with
  // the top byte masked off.
  uint32_t rgbOf(const OdGiRecordedTraits& t) {
    OdUInt32 rgb = 0;
    const int index = m_looks.colorIndex(t, rgb);
    if (index == 0) return rgb;
    if (index == 7) return m_foreground;
    return OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(index)) & 0xFFFFFF;
  }

  // Keeps the index beside the resolved colour: the same lookup as rgbOf, with the RGB value
  // dropped.
  uint8_t aciOf(const OdGiRecordedTraits& t) {
    OdUInt32 rgb = 0;
    return static_cast<uint8_t>(m_looks.colorIndex(t, rgb));
  }

  // Hundredths of a millimetre to pixels at 96 an inch: 50 gives 50 * 96 / 2540 = 1.89, and thin
  // weights are raised to one pixel. The painting uses this width as it is, so lines do not
  // thicken with the zoom.
  float widthOf(const OdGiRecordedTraits& t) {
    double w = t.lineWeight;
    if (t.lineWeight == OdDb::kLnWtByLayer) w = layer(t.layer).weight;
    if (w < 0) w = kDefaultLineWeight;
    return static_cast<float>(std::max(1.0, w * 96.0 / 2540.0));
  }

  void extend(double x, double y) {
    // Off while a viewport's contents are collected, so every caller may count its points without
    // asking where it is.
    if (!m_counting) return;
    // The first point sets both ends. Starting from zeros instead would pull the origin into the
    // extents of every picture.
    if (!m_scene.hasExtents) {
      m_scene.minX = m_scene.maxX = x;
      m_scene.minY = m_scene.maxY = y;
      m_scene.hasExtents = true;
      return;
    }
    m_scene.minX = std::min(m_scene.minX, x), m_scene.maxX = std::max(m_scene.maxX, x);
    m_scene.minY = std::min(m_scene.minY, y), m_scene.maxY = std::max(m_scene.maxY, y);
  }

  // The returned reference points into the scene's vector and dies with the next append. Callers
  // may use place() and extend() while they hold it, as neither appends, but not add() or path().
  PicturePrimitive& add(PicturePrimitive::Kind kind, const OdGiRecord& r) {
    PicturePrimitive& p = m_scene.primitives.emplace_back();
    p.kind = kind;
    p.rgb = rgbOf(r.traits);
    p.aci = aciOf(r.traits);
    p.width = widthOf(r.traits);
    return p;
  }

  // Applies the record's transform, then drops z: the picture is the view straight down. The point
  // is counted after the transform, in the picture's own coordinates.
  OdGePoint2d place(const OdGiRecord& r, const OdGePoint3d& model, bool counts = true) {
    OdGePoint3d w = r.modelTransform * model;
    if (counts) extend(w.x, w.y);
    return OdGePoint2d(w.x, w.y);
  }

  void path(const OdGiRecord& r, const std::vector<OdGePoint3d>& pts, bool closed) {
    // No points, no primitive, so that entity() can still tell that nothing was drawn.
    if (pts.empty()) return;
    PicturePrimitive& p = add(PicturePrimitive::kPath, r);
    p.closed = closed;
    p.points.reserve(pts.size());
    for (const OdGePoint3d& q : pts) p.points.push_back(place(r, q));
  }

  // A circle or arc: kept exact when it lies flat, else as points. False for one whose size or start is no
  // finite number (an entity's geometry driven past the doubles' range): cairo aborts on such an arc.
  bool arc(const OdGiRecord& r, const OdGeVector3d& startVector, double sweep) {
    const auto finite = [](const OdGeVector3d& v) {
      return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    // False has entity() list this kind as missing and mark the entity incomplete.
    if (!std::isfinite(r.radius) || !finite(startVector) || !finite(r.center.asVector())) return false;
    // Nothing to draw here, yet the record counts as handled, so the entity is not marked
    // incomplete.
    if (r.radius <= 0 || !std::isfinite(sweep)) return true;
    // More than a full turn draws nothing more; a sweep read from a file could otherwise ask for points
    // without end, here and in every pick that chords the arc.
    sweep = std::clamp(sweep, -2 * M_PI, 2 * M_PI);
    OdGeVector3d n = r.modelTransform * r.normal;
    // A full circle passes a zero start vector; any direction square to the normal does, since a
    // full turn may start anywhere. With v made from the normal and u, a positive sweep turns from
    // u towards v, counter-clockwise about the normal.
    OdGeVector3d u = startVector.isZeroLength() ? r.normal.perpVector() : startVector;
    u = u.normal();
    OdGeVector3d v = r.normal.crossProduct(u).normal();
    // Parallel covers both up and down, so an arc seen from behind stays exact too; its sweep is
    // turned round below.
    if (n.isParallelTo(OdGeVector3d::kZAxis)) {
      const OdGePoint3d c = r.modelTransform * r.center;
      // Sending one radius vector through the transform gives the scaled radius and the turned
      // start angle together.
      const OdGeVector3d wu = r.modelTransform * (u * r.radius);
      const double radius = wu.length(), start = std::atan2(wu.y, wu.x);
      // Finite inputs can still overflow in the transform, so the results are tested again before
      // a primitive is added.
      if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(radius) || !std::isfinite(start)) return false;
      PicturePrimitive& p = add(PicturePrimitive::kArc, r);
      p.center = OdGePoint2d(c.x, c.y);
      p.radius = radius;
      p.start = start;
      // About a normal pointing down, counter-clockwise looks clockwise from above: a sweep of a
      // quarter turn becomes minus a quarter turn.
      p.sweep = n.z > 0 ? sweep : -sweep;
      // The whole circle is counted even for a short arc. That may leave some empty room around
      // the picture but never cuts the arc off.
      extend(c.x - p.radius, c.y - p.radius);
      extend(c.x + p.radius, c.y + p.radius);
      return true;
    }
    std::vector<OdGePoint3d> pts;
    // A tilted circle becomes 64 chords for a full turn and at least 8: a quarter turn gives 16
    // chords and 17 points. The points stay in the record's own space, as path() applies the
    // transform.
    const int n64 = std::max(8, static_cast<int>(std::ceil(std::abs(sweep) / (2 * M_PI) * 64)));
    for (int i = 0; i <= n64; ++i) {
      double a = sweep * i / n64;
      pts.push_back(r.center + u * (r.radius * std::cos(a)) + v * (r.radius * std::sin(a)));
    }
    path(r, pts, false);
    return true;
  }

  // A lightweight polyline's vertices with its bulges as points.
  void pline(const OdGiRecord& r) {
    std::vector<OdGePoint3d> pts;
    size_t n = r.points.size();
    if (n == 0) return;
    // The vertices lie in the polyline's own plane. The bulges are worked out there in two
    // dimensions, and each finished point is then turned into world directions.
    OdGeMatrix3d ocs = OdGeMatrix3d::planeToWorld(r.normal);
    // A closed polyline has one more segment, from the last vertex back to the first through the
    // modulo below: four vertices give four segments closed and three open.
    size_t segs = r.closed ? n : n - 1;
    pts.push_back(ocs * r.points[0]);
    for (size_t i = 0; i < segs; ++i) {
      OdGePoint3d a = r.points[i], b = r.points[(i + 1) % n];
      // Fewer bulges than segments is allowed; the missing ones are straight.
      double bulge = i < r.bulges.size() ? r.bulges[i] : 0.0;
      // A bulge near zero is drawn straight, which also keeps the radius below from being divided
      // by the sine of nearly zero.
      if (std::abs(bulge) > 1e-12) {
        // A bulge is the tangent of a quarter of the arc's angle. From (0, 0) to (2, 0) with bulge
        // 1, theta is half a turn, the radius is 1 and the centre (1, 0); the arc starts at angle
        // pi and passes through (1, -1), to the right of the direction of travel.
        double theta = 4 * std::atan(bulge);
        double chord = std::hypot(b.x - a.x, b.y - a.y);
        double radius = chord / (2 * std::sin(std::abs(theta) / 2));
        double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        // The distance from the chord's middle to the centre. Past a half circle the centre lies
        // on the other side of the chord, hence the sign. The max keeps rounding at exactly half a
        // circle from giving the root of a tiny negative number.
        double d = std::sqrt(std::max(0.0, radius * radius - chord * chord / 4)) * (std::abs(bulge) > 1 ? -1 : 1);
        // The unit vector to the left of the segment; a positive bulge has its centre on that side
        // until it passes a half circle.
        double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
        double side = bulge > 0 ? 1 : -1;
        double cx = mx + nx * d * side, cy = my + ny * d * side;
        double a0 = std::atan2(a.y - cy, a.x - cx);
        // About 64 steps to a full turn and at least 4. The loop starts at 1 because the segment's
        // first point is already in the list.
        int steps = std::max(4, static_cast<int>(std::abs(theta) / (2 * M_PI) * 64));
        for (int k = 1; k <= steps; ++k) {
          double t = a0 + theta * k / steps;
          pts.push_back(ocs * OdGePoint3d(cx + radius * std::cos(t), cy + radius * std::sin(t), a.z));
        }
      } else {
        pts.push_back(ocs * b);
      }
    }
    // Passed as open even for a closed polyline, since its last segment already returns to the
    // first vertex.
    path(r, pts, false);
  }

  // Keeps the text as one primitive with its position, angle and height in picture coordinates,
  // leaving the glyphs to paintText. An empty text or one without a position adds nothing.
  void text(const OdGiRecord& r) {
    if (r.text.isEmpty() || r.points.empty()) return;
    PicturePrimitive& p = add(PicturePrimitive::kText, r);
    p.points.push_back(place(r, r.points[0]));
    OdGeVector3d dir = r.modelTransform * (r.startVector.isZeroLength() ? OdGeVector3d::kXAxis : r.startVector);
    p.angle = std::atan2(dir.y, dir.x);
    // The height's scale is taken from how the transform stretches the y axis: a block inserted at
    // twice the size doubles the text height.
    double scale = (r.modelTransform * OdGeVector3d::kYAxis).length();
    p.height = (r.height > 0 ? r.height : 1.0) * scale;
    p.widthFactor = r.widthFactor > 0 ? r.widthFactor : 1.0;
    p.oblique = r.oblique;
    p.text = odgiShownText(r.text.c_str(), r.text.getLength(), r.raw).c_str();
    // The record's own style comes first; the entity's face fills in when there is no style or the
    // style gives no face.
    p.face = r.hasStyle ? OdGsDrawingLooks::face(r.style) : m_face;
    if (p.face.empty()) p.face = m_face;
    // The length the kit gives this text: plug-ins lay texts out by it (table columns, description
    // frames), so the picture draws the text to it rather than to the picture font's own advance.
    OdGiTextStyle measured;
    // Measured at the already scaled height and width factor, so the advance comes out in picture
    // units and is not scaled again.
    measured.setTextSize(p.height);
    measured.setXScale(p.widthFactor);
    OdGePoint3d low, high, next;
    odgiTextExtents(measured, p.text.c_str(), -1, kOdGiRawText | kOdGiIncludePenups, low, high, &next);
    p.advance = next.x;
    // The kit's measure: 0.6 of the height a character.
    double length = 0.6 * p.height * p.widthFactor * p.text.size();
    OdGePoint2d b = p.points[0];
    double c = std::cos(p.angle), s = std::sin(p.angle);
    // The insertion point was counted by place(); these are the other three corners of the text's
    // box, turned about it by the angle. Ten characters of height 2.5 count as a box 15 long.
    for (auto [x, y] : {std::pair{length, 0.0}, {0.0, p.height}, {length, p.height}}) extend(b.x + x * c - y * s, b.y + x * s + y * c);
  }

  // A shell's faces (a solid hatch): the rings, filled.
  void shell(const OdGiRecord& r) {
    // The face list holds a count and then that many point indexes, again and again. The list 4,
    // 0, 1, 2, 3, -3, 4, 5, 6 gives rings of 4 and 3 points. The sign of the count is dropped,
    // because the even-odd fill leaves an inner ring open by itself.
    PicturePrimitive& p = add(PicturePrimitive::kFill, r);
    for (size_t i = 0; i < r.faceList.size();) {
      int count = std::abs(r.faceList[i++]);
      uint32_t n = 0;
      for (int k = 0; k < count && i < r.faceList.size(); ++k, ++i) {
        size_t index = static_cast<size_t>(r.faceList[i]);
        // An index out of range is dropped, a negative one too as it turns huge when made
        // unsigned. Counting only the kept points holds ringSizes in step with `points`, on which
        // ringsPath relies.
        if (index < r.points.size()) p.points.push_back(place(r, r.points[index])), ++n;
      }
      p.ringSizes.push_back(n);
    }
  }

  // A polyface mesh's shell as its shown edges, each side once per face that has it.
  void shellEdges(const OdGiRecord& r) {
    // Counts sides across all faces, not within one, because the visibility flags follow the face
    // list in one run. It advances for hidden sides as well; otherwise every later flag would be
    // read for the wrong side.
    size_t side = 0;
    std::vector<OdGePoint3d> edge(2);
    for (size_t i = 0; i < r.faceList.size();) {
      const size_t count = static_cast<size_t>(std::abs(r.faceList[i++]));
      const size_t first = i;
      for (size_t k = 0; k < count && first + k < r.faceList.size(); ++k, ++side) {
        // A side without a flag is shown.
        const bool shown = side >= r.edgeVisibility.size() || r.edgeVisibility[side] != 0;
        const size_t a = static_cast<size_t>(r.faceList[first + k]);
        // The last side of a face returns to its first point: a face of points 0 to 3 gives 0-1,
        // 1-2, 2-3 and 3-0.
        const size_t b = static_cast<size_t>(r.faceList[first + (k + 1) % count]);
        if (!shown || a >= r.points.size() || b >= r.points.size()) continue;
        edge[0] = r.points[a];
        edge[1] = r.points[b];
        path(r, edge, false);
      }
      i = first + count;
    }
  }

  // A mesh as its rows and its columns (a closed mesh repeats its first row or column at the end).
  void meshLines(const OdGiRecord& r) {
    const OdInt32 rows = r.rows, columns = r.columns;
    // The points lie row by row, so that row i and column j is at i * columns + j. If the counts
    // do not match the points, that indexing would read past the end, and nothing is drawn.
    if (rows < 1 || columns < 1 || size_t(rows) * size_t(columns) != r.points.size()) return;
    std::vector<OdGePoint3d> line;
    for (OdInt32 i = 0; i < rows; ++i) {
      line.assign(r.points.begin() + size_t(i) * columns, r.points.begin() + size_t(i + 1) * columns);
      path(r, line, false);
    }
    for (OdInt32 j = 0; j < columns; ++j) {
      line.clear();
      for (OdInt32 i = 0; i < rows; ++i) line.push_back(r.points[size_t(i) * columns + j]);
      path(r, line, false);
    }
  }

  // A curve the recorder keeps too little of (NURBS, elliptical arcs): points along the entity itself.
  bool sampleCurve(const OdDbEntity* e, const OdGiRecord& r) {
    // The whole entity is sampled at once, so when it gives several such records the later ones
    // are already covered.
    if (m_curveSampled) return true;
    const OdDbCurve* c = OdDbCurve::cast(e).get();
    double a = 0, b = 0;
    if (!c || c->getStartParam(a) != eOk || c->getEndParam(b) != eOk) return false;
    std::vector<OdGePoint3d> pts;
    OdGiRecord flat = r;
    // The points are transformed as they are collected, so the copy handed to path() carries the
    // identity; the record's own transform would be applied twice.
    flat.modelTransform = OdGeMatrix3d();
    // 129 points evenly spaced in the parameter, not in length. A parameter the curve refuses is
    // left out and its neighbours are joined.
    for (int i = 0; i <= 128; ++i) {
      OdGePoint3d q;
      if (c->getPointAtParam(a + (b - a) * i / 128, q) == eOk) pts.push_back(r.modelTransform * q);
    }
    path(flat, pts, false);
    m_curveSampled = true;
    return true;
  }

  // Sends one record to the method for its kind. False means that the picture cannot show it and
  // entity() reports it; true also covers records that rightly draw nothing.
  bool record(const OdDbEntity* e, const OdGiRecord& r, const OdDbHatch* hatch) {
    switch (r.kind) {
      case OdGiRecord::kPolyline:
      case OdGiRecord::kWorldLine:
        // Only a polyline of more than two points is taken as a loop of a pattern hatch; one of
        // two points is drawn as an ordinary line.
        if (hatch && !hatch->isSolidFill() && r.points.size() > 2) return hatchRing(r, hatch);
        if (r.kind == OdGiRecord::kWorldLine) {
          OdGiRecord world = r;
          // A world line's points are already in world coordinates, so the recorded transform is
          // replaced, not multiplied: only the viewport's placement remains, or nothing.
          world.modelTransform = m_placed ? m_placement : OdGeMatrix3d();
          path(world, r.points, false);
        } else {
          path(r, r.points, false);
        }
        return true;
      case OdGiRecord::kPolygon: {
        PicturePrimitive& p = add(PicturePrimitive::kFill, r);
        for (const OdGePoint3d& q : r.points) p.points.push_back(place(r, q));
        p.ringSizes.push_back(static_cast<uint32_t>(p.points.size()));
        return true;
      }
      case OdGiRecord::kPline: pline(r); return true;
      case OdGiRecord::kCircle: return arc(r, OdGeVector3d(), 2 * M_PI);
      case OdGiRecord::kCircularArc: return arc(r, r.startVector, r.sweepAngle);
      case OdGiRecord::kText: text(r); return true;
      case OdGiRecord::kShell:
        if (r.faceList.empty()) return false;
        // A polyface mesh is painted by its shown edges, as the mesh commands draw it, not filled.
        if (e && e->isKindOf(OdDbPolyFaceMesh::desc())) shellEdges(r);
        else shell(r);
        return true;
      case OdGiRecord::kMesh: meshLines(r); return true;
      case OdGiRecord::kXline:
      case OdGiRecord::kRay: {
        if (r.points.size() < 2) return true;
        OdGePoint3d a = r.modelTransform * r.points[0], b = r.modelTransform * r.points[1];
        OdGeVector3d d = b - a;
        if (d.isZeroLength()) return true;
        // Endless lines are given a length of 1e7 units to each side they run. pathOnPage cuts
        // them to the page when they are painted.
        d = d.normal() * 1e7;
        PicturePrimitive& p = add(PicturePrimitive::kPath, r);
        OdGePoint3d from = r.kind == OdGiRecord::kXline ? a - d : a;
        // The ends are stored without place(), which would count them: extents 2e7 units wide
        // would shrink the rest of the drawing to a dot. A ray counts its start alone, a
        // construction line nothing.
        p.points = {OdGePoint2d(from.x, from.y), OdGePoint2d(a.x + d.x, a.y + d.y)};
        if (r.kind == OdGiRecord::kRay) extend(a.x, a.y);
        return true;
      }
      case OdGiRecord::kEllipArc:
        // The recorder's own points are preferred when it has them; sampling the entity is the
        // fallback.
        if (r.curve.size() > 1) {
          path(r, r.curve, false);
          return true;
        }
        return sampleCurve(e, r);
      case OdGiRecord::kNurbs: return sampleCurve(e, r);
      case OdGiRecord::kPushClipBoundary:
      case OdGiRecord::kPopClipBoundary: return true;
      default: return false;
    }
  }

  // A pattern hatch draws its loops as polylines: each becomes a ring of one hatch primitive.
  bool hatchRing(const OdGiRecord& r, const OdDbHatch* hatch) {
    auto& prims = m_scene.primitives;
    // A ring joins only when the hatch's primitive is still the last one, since rings are added at
    // the end. If another record came between, a new hatch primitive is begun.
    bool joins = !prims.empty() && prims.back().kind == PicturePrimitive::kHatch && m_hatchOf == hatch;
    if (!joins) {
      PicturePrimitive& p = add(PicturePrimitive::kHatch, r);
      std::vector<OdDbHatchShownLines> families;
      // The pattern lines are worked out once for each primitive, with the transform of the ring
      // that opened it. Later rings add only their outline.
      odDbHatchShownLines(hatch, r.modelTransform, families);
      for (const OdDbHatchShownLines& f : families)
        p.hatchLines.push_back({f.through, std::atan2(f.direction.y, f.direction.x), f.step});
      m_hatchOf = hatch;
    }
    PicturePrimitive& p = prims.back();
    for (const OdGePoint3d& q : r.points) p.points.push_back(place(r, q));
    p.ringSizes.push_back(static_cast<uint32_t>(r.points.size()));
    return true;
  }
  // The hatch that the last hatch primitive belongs to. It is compared by address and valid for
  // the current entity only.
  const OdDbHatch* m_hatchOf = nullptr;
};

void setRgb(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Drawing coordinates to pixels. The offsets are the drawing point at the picture's lower left
// corner, and y is flipped: with height 600, offset 0 and scale 2, y = 100 lands on pixel row 400.
struct View : PictureMapping {
  double x(double wx) const { return (wx - offsetX) * scale; }
  double y(double wy) const { return height - (wy - offsetY) * scale; }
};

// Fits the extents into the picture with 3 % free on each side. For 1000 x 500 pixels and extents
// of 200 x 50, the scales are 940 / 200 = 4.7 and 470 / 50 = 9.4; the smaller is taken so that
// both directions fit.
View zoomExtents(const PictureScene& s, int width, int height) {
  View v;
  v.height = height;
  if (!s.hasExtents) return v;
  double dx = s.maxX - s.minX, dy = s.maxY - s.minY;
  const double margin = 0.03;
  double usableW = width * (1 - 2 * margin), usableH = height * (1 - 2 * margin);
  // A drawing with no width or no height is fitted by the other direction alone, and a single
  // point takes scale 1. Each avoids a division by zero.
  if (dx <= 0 && dy <= 0) v.scale = 1;
  else if (dx <= 0) v.scale = usableH / dy;
  else if (dy <= 0) v.scale = usableW / dx;
  else v.scale = std::min(usableW / dx, usableH / dy);
  // Centred in the picture.
  v.offsetX = (s.minX + s.maxX) / 2 - width / 2.0 / v.scale;
  v.offsetY = (s.minY + s.maxY) / 2 - height / 2.0 / v.scale;
  return v;
}

// Adds each ring as a closed part of the current path. The sizes in ringSizes split `points` into
// consecutive runs. The caller decides whether the path is filled, clipped to or stroked.
void ringsPath(cairo_t* cr, const View& v, const PicturePrimitive& p) {
  size_t at = 0;
  for (uint32_t n : p.ringSizes) {
    for (uint32_t k = 0; k < n && at + k < p.points.size(); ++k) {
      const OdGePoint2d& q = p.points[at + k];
      if (k == 0) cairo_move_to(cr, v.x(q.x), v.y(q.y));
      else cairo_line_to(cr, v.x(q.x), v.y(q.y));
    }
    cairo_close_path(cr);
    at += n;
  }
}

void paintText(cairo_t* cr, const View& v, const PicturePrimitive& p) {
  std::string face = win::utf16ToUtf8(p.face);
  // These two names are drawing shape fonts, not faces that the system's font lookup can be
  // expected to have.
  if (face.empty() || win::toLower(p.face) == u"txt" || win::toLower(p.face) == u"simplex") face = "sans-serif";
  cairo_select_font_face(cr, face.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  double h = p.height * v.scale;
  // Text under half a pixel high would not be visible.
  if (h < 0.5) return;
  // The drawing's height is that of the capitals: a font's capitals are about 0.72 of its size.
  cairo_set_font_size(cr, h / 0.72);
  cairo_save(cr);
  cairo_translate(cr, v.x(p.points[0].x), v.y(p.points[0].y));
  // Angles run counter-clockwise in the drawing but clockwise in cairo's downward y, hence the
  // minus.
  cairo_rotate(cr, -p.angle);
  const std::string utf8 = win::utf16ToUtf8(p.text);
  double stretch = p.widthFactor;
  cairo_text_extents_t own;
  cairo_text_extents(cr, utf8.c_str(), &own);
  // Stretches the font so that its own advance meets the measured one: an advance of 15 units at
  // scale 2 against 40 pixels gives 0.75. The width factor is already in that advance and is used
  // alone only when either advance is missing.
  if (p.advance > 0.0 && own.x_advance > 0.0) stretch = p.advance * v.scale / own.x_advance;
  cairo_matrix_t shear;
  // Above the baseline y is negative in cairo, so the negative tangent leans the tops of the
  // letters to the right for a positive oblique angle.
  cairo_matrix_init(&shear, stretch, 0, -std::tan(p.oblique), 1, 0, 0);
  cairo_transform(cr, &shear);
  setRgb(cr, p.rgb);
  cairo_move_to(cr, 0, 0);
  cairo_show_text(cr, utf8.c_str());
  cairo_restore(cr);
  // Showing text leaves a current point behind, and restoring the state does not remove it.
  // Clearing the path keeps it out of the next primitive.
  cairo_new_path(cr);
}

void paintHatch(cairo_t* cr, const View& v, const PicturePrimitive& p) {
  // The save lets the clip to the hatch be undone afterwards while keeping a viewport's clip,
  // which this one only narrows.
  cairo_save(cr);
  ringsPath(cr, v, p);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  // Lines across the clip at each family's angle (on the screen the y axis points down), one through its
  // point, at least three pixels apart so that a dense pattern still shows as lines. Each is cut to the
  // clip first: a line much longer than the page is more than cairo draws.
  std::vector<std::pair<OdGePoint2d, OdGePoint2d>> segments;
  // The limit is shared out evenly: three families get 2730 lines each.
  const int most = kMostHatchLines / std::max<int>(1, static_cast<int>(p.hatchLines.size()));
  for (const PictureHatchLines& lines : p.hatchLines) {
    if (!(lines.spacing > 0)) continue;
    OdDbHatchShownLines family;
    family.through = OdGePoint2d(v.x(lines.through.x), v.y(lines.through.y));
    family.direction = OdGeVector2d(std::cos(lines.angle), -std::sin(lines.angle));
    odDbHatchLinesInBox(family, OdGePoint2d(x1, y1), OdGePoint2d(x2, y2), std::max(3.0, lines.spacing * v.scale),
                        most, segments);
    for (const auto& [a, b] : segments) {
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, b.x, b.y);
    }
    setRgb(cr, p.rgb);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // The outline is drawn after the clip is lifted, or the outer half of its width would be cut
  // away. Clipping used up the path, so the rings are laid again.
  cairo_restore(cr);
  ringsPath(cr, v, p);
  cairo_set_line_width(cr, p.width);
  cairo_stroke(cr);
}

// A path on the page. Cairo keeps coordinates in 24.8 fixed point: a piece reaching millions of pixels
// away (a construction line is 1e7 units long each way) wraps around and is drawn elsewhere, so a path
// that leaves the page far is drawn piece by piece, each cut to the page and a margin.
void pathOnPage(cairo_t* cr, const View& v, const PicturePrimitive& p, int width, int height) {
  const size_t n = p.points.size();
  std::vector<OdGePoint2d> pts(n);
  // The cut ends, with their round caps, must fall outside the page, so the margin grows with the
  // line's width.
  const double margin = 64 + p.width;
  const OdGeBoundBlock3d page(OdGePoint3d(-margin, -margin, 0), OdGePoint3d(width + margin, height + margin, 0));
  bool far = false;
  for (size_t i = 0; i < n; ++i) {
    pts[i] = OdGePoint2d(v.x(p.points[i].x), v.y(p.points[i].y));
    // The limit leaves ample room below the roughly 8.4 million pixels of the fixed point range.
    // The negated form sends a NaN the long way too.
    far |= !(std::fabs(pts[i].x) < 1e5 && std::fabs(pts[i].y) < 1e5);
  }
  if (!far) {
    for (size_t i = 0; i < n; ++i) {
      if (i == 0) cairo_move_to(cr, pts[i].x, pts[i].y);
      else cairo_line_to(cr, pts[i].x, pts[i].y);
    }
    if (p.closed) cairo_close_path(cr);
    return;
  }
  // A closed path of three or more points has one piece for each point, the last leading back to
  // the start; otherwise there is one fewer. The min keeps an empty path from wrapping around
  // below zero.
  const size_t pieces = p.closed && n > 2 ? n : n - std::min<size_t>(n, 1);
  for (size_t i = 0; i < pieces; ++i) {
    const OdGePoint2d a = pts[i], b = pts[(i + 1) % n];
    OdGeLineSeg3d cut;
    if (!clipSegment(OdGeLineSeg3d(OdGePoint3d(a.x, a.y, 0), OdGePoint3d(b.x, b.y, 0)), page, cut)) continue;
    cairo_move_to(cr, cut.startPoint().x, cut.startPoint().y);
    cairo_line_to(cr, cut.endPoint().x, cut.endPoint().y);
  }
}

void paintScene(cairo_t* cr, const PictureScene& s, const View& v, int width, int height,
                PictureImagePainter* images) {
  setRgb(cr, s.background);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Later primitives cover earlier ones, and a clip holds until the next clip primitive.
  for (const PicturePrimitive& p : s.primitives) {
    setRgb(cr, p.rgb);
    cairo_set_line_width(cr, p.width);
    switch (p.kind) {
      case PicturePrimitive::kPath:
        pathOnPage(cr, v, p, width, height);
        cairo_stroke(cr);
        break;
      case PicturePrimitive::kArc: {
        double r = p.radius * v.scale;
        // The screen's y axis points down: counter-clockwise in the drawing is clockwise here.
        cairo_new_sub_path(cr);
        // The angles are negated for the flipped y axis: a quarter turn from 0 runs from 0 to
        // -pi/2, up the screen. The radius is at least half a pixel, so that a tiny circle still
        // shows as a dot.
        if (p.sweep >= 0) cairo_arc_negative(cr, v.x(p.center.x), v.y(p.center.y), std::max(r, 0.5), -p.start, -(p.start + p.sweep));
        else cairo_arc(cr, v.x(p.center.x), v.y(p.center.y), std::max(r, 0.5), -p.start, -(p.start + p.sweep));
        cairo_stroke(cr);
        break;
      }
      case PicturePrimitive::kFill:
        ringsPath(cr, v, p);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        break;
      case PicturePrimitive::kHatch: paintHatch(cr, v, p); break;
      case PicturePrimitive::kText: paintText(cr, v, p); break;
      case PicturePrimitive::kClip:
        // A cairo clip can only shrink, so the old one is removed before a new rectangle is set.
        // The min and fabs put the corners in order, as the y flip swaps upper and lower.
        cairo_reset_clip(cr);
        if (p.points.size() >= 2) {
          const double x1 = v.x(p.points[0].x), y1 = v.y(p.points[0].y), x2 = v.x(p.points[1].x), y2 = v.y(p.points[1].y);
          cairo_rectangle(cr, std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1));
          cairo_clip(cr);
        }
        break;
      case PicturePrimitive::kImage:
        if (images) {
          cairo_surface_t* target = cairo_get_target(cr);
          // The painter writes to the pixels behind cairo's back. The flush puts cairo's pending
          // drawing there first, and marking dirty afterwards makes cairo read the changed pixels
          // again.
          cairo_surface_flush(target);
          images->paint(p.entity, v);
          cairo_surface_mark_dirty(target);
        }
        break;
    }
  }
}

bool endsWithPdf(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // The extension is compared without regard to case. The unsigned char matters: tolower is
  // undefined for the negative values that bytes above 127 may have as plain char.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".pdf";
}

}  // namespace

// The order of the members matters: the collector keeps a reference to the scene and reads its
// background when made, so the scene must be constructed first.
struct EntityShapes::Impl {
  PictureScene scene;
  Collector collector{scene};
};

EntityShapes::EntityShapes() : m_impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as the unique_ptr needs its full type to delete it.
EntityShapes::~EntityShapes() = default;

bool EntityShapes::shows(const OdDbEntity* entity) { return entity && m_impl->collector.shows(entity); }

// Replaces the contents of `primitives` with one entity's shapes. kHidden leaves it empty, while
// kUnknown may come with part of the shapes when some kinds were left out, so the result has to be
// looked at before the list is relied on.
EntityShapes::Shown EntityShapes::of(const OdDbEntity* entity, std::vector<PicturePrimitive>& primitives) {
  primitives.clear();
  if (!entity) return kUnknown;
  Impl& d = *m_impl;
  if (!d.collector.shows(entity)) return kHidden;
  d.scene.primitives.clear();
  d.scene.skipped.clear();
  d.collector.entity(entity);
  // Swapping hands the shapes over without a copy and leaves the caller's emptied vector to the
  // scene for the next call.
  primitives.swap(d.scene.primitives);
  return primitives.empty() || d.collector.lastIncomplete() ? kUnknown : kDrawn;
}

PictureScene collectPicture(OdDbDatabase* database, const OdDbObjectId& space, uint32_t background, bool throughViewports) {
  PictureScene scene;
  // Set before the collector is made, as its constructor picks the foreground from it.
  scene.background = background & 0xFFFFFF;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.openObject(OdDb::kForRead));
  if (!database || block.isNull()) return scene;
  Collector collector(scene);
  // Viewports are followed only when asked for and only outside model space. Otherwise layout and
  // model stay null, and the walk below draws the block's own entities alone.
  OdDbLayoutPtr layout = throughViewports && space != database->getModelSpaceId()
                             ? OdDbLayout::cast(block->getLayoutId().openObject())
                             : OdDbLayoutPtr();
  OdDbBlockTableRecordPtr model =
      layout.isNull() ? OdDbBlockTableRecordPtr() : OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject());
  // The layout's overall viewport stands for the paper itself. It gives the layer looks for the
  // paper's entities and is not drawn through as a window onto the model.
  const OdDbObjectId own = model.isNull() ? OdDbObjectId() : layout->overallVportId();
  collector.setViewport(own);
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (e.isNull()) continue;
    // The viewport entity itself is drawn before the model seen through it, so the model's lines
    // lie on top.
    collector.entity(e.get());
    if (model.isNull() || e->objectId() == own) continue;
    if (const OdDbViewport* viewport = OdDbViewport::cast(e).get()) {
      collector.throughViewport(viewport, model.get());
      // throughViewport leaves the layers as that viewport sees them; the paper entities that
      // follow need the layout's own view again.
      collector.setViewport(own);
    }
  }
  return scene;
}

namespace {

// A surface of the picture's size painted with the scene: null with the reason when the size is out of
// range or the surface cannot be had; `status` is the painting's.
// With an image painter (PNG only) the surface lies over the painter's pixels.
cairo_surface_t* paintedSurface(const PictureScene& scene, const std::string* pdfPath, int width, int height,
                                cairo_status_t& status, std::string& error, PictureImagePainter* images = nullptr) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    error = "picture size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range";
    return nullptr;
  }
  uint32_t* pixels = images && !pdfPath ? images->pixels(width, height) : nullptr;
  // Without pixels to share, the painter is dropped, and paintScene passes over the image
  // primitives.
  if (!pixels) images = nullptr;
  cairo_surface_t* surface =
      pdfPath  ? cairo_pdf_surface_create(pdfPath->c_str(), width, height)
      : pixels ? cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24,
                                                     width, height, width * 4)
               : cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // Cairo returns an error surface rather than null, so the status is what tells. Even an error
  // surface has to be destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot make the picture: ") + cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  paintScene(cr, scene, zoomExtents(scene, width, height), width, height, images);
  // A cairo context keeps its first error and ignores later drawing, so one look at the end covers
  // the whole painting. It must be taken before the context is destroyed.
  status = cairo_status(cr);
  cairo_destroy(cr);
  return surface;
}

}  // namespace

// Writes a PDF when the path ends so and a PNG otherwise. On failure `error` holds the reason and
// the result is false.
bool paintPicture(const PictureScene& scene, const std::string& path, int width, int height, std::string& error,
                  PictureImagePainter* images) {
  const bool pdf = endsWithPdf(path);
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  cairo_surface_t* surface = paintedSurface(scene, pdf ? &path : nullptr, width, height, status, error, images);
  if (!surface) return false;
  if (pdf) {
    // A PDF is completed only when its surface is finished, so a failed write may show only in the
    // status read after this.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  } else if (status == CAIRO_STATUS_SUCCESS) {
    status = cairo_surface_write_to_png(surface, path.c_str());
  }
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

// Gives the picture as 0xRRGGBB values, row by row from the top, with no padding. `pixels` is left
// as it was when the painting fails.
bool paintPicturePixels(const PictureScene& scene, int width, int height, std::vector<uint32_t>& pixels,
                        std::string& error) {
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  cairo_surface_t* surface = paintedSurface(scene, nullptr, width, height, status, error);
  if (!surface) return false;
  if (status == CAIRO_STATUS_SUCCESS) {
    // Drawing may still be pending in cairo; the flush brings it into memory before it is read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
      // Rows are stepped by cairo's stride in bytes, which may be more than width * 4, while the
      // output rows follow each other closely.
      const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
      // The top byte of an RGB24 pixel is unused and its value is not defined, so it is masked to
      // zero.
      for (int x = 0; x < width; ++x) pixels[size_t(y) * size_t(width) + size_t(x)] = row[x] & 0xFFFFFF;
    }
  }
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot paint the picture: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace ovhost
