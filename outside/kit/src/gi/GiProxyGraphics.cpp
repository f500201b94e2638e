/*
 * Turns an entity's drawing into a compact byte stream and plays such a stream back into a
 * geometry. For writing, the entity draws into a recorder, and each recorded primitive is moved to
 * world space and stored as one command, preceded by the traits that changed since the last one.
 * The stream starts with its total size and command count; each command starts with its own size
 * and type, so a reader can step over what it does not know. Layers and linetypes are stored as
 * positions in their tables, so both sides must walk the tables in the same order. Reading checks
 * sizes, counts and indices before they are used.
 */
#include "GiProxyGraphics.h"

#include <cmath>
#include <cstring>
#include <bit>
#include <unordered_map>

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbSymbolTable.h"
#include "GiDrawable.h"
#include "GiRecorder.h"
#include "RxObjectImpl.h"

// Out copies integers and doubles from memory as they are, which gives the right byte order only
// on such a machine.
static_assert(std::endian::native == std::endian::little, "the proxy-graphics stream is little-endian");

namespace {
// Command types of the stream.
enum Command : OdUInt32 {
  // These values are stored in the stream, so renumbering one makes existing data unreadable. This
  // one is not written here, and the reader steps over it.
  kExtents = 1,
  kCircle = 2,
  kCircle3p = 3,
  kArc = 4,
  kArc3p = 5,
  kPolyline = 6,
  kPolygon = 7,
  kMesh = 8,
  kShell = 9,
  kXline = 12,
  kRay = 13,
  kColor = 14,
  kLayer = 16,
  kLinetype = 18,
  kMarker = 19,
  kFill = 20,
  kTrueColor = 22,
  kLineWeight = 23,
  kLtScale = 24,
  kThickness = 25,
  kUnicodeText = 36,
};
// Stands for no value: no place found in a table, or nothing written yet.
constexpr OdUInt32 kNone = 0xFFFFFFFFu;

// ---- writing

struct Out {
  std::vector<OdUInt8> bytes;
  OdUInt32 count = 0;
  // Offset of the open command. There is one slot, so begin and end must pair up and commands
  // cannot nest.
  std::size_t start = 0;
  void raw(const void* p, std::size_t n) {
    const std::size_t at = bytes.size();
    bytes.resize(at + n);
    std::memcpy(bytes.data() + at, p, n);
  }
  // The stream is little-endian, as the machines the kit runs on.
  void u32(OdUInt32 v) { raw(&v, 4); }
  void f64(double v) { raw(&v, 8); }
  void pt(const OdGePoint3d& p) {
    const double c[3] = {p.x, p.y, p.z};
    raw(c, sizeof c);
  }
  void vec(const OdGeVector3d& v) {
    const double c[3] = {v.x, v.y, v.z};
    raw(c, sizeof c);
  }
  // The size is not known yet, so a zero holds its place until end() fills it in.
  void begin(OdUInt32 type) {
    start = bytes.size();
    u32(0);
    u32(type);
  }
  void end() {
    while ((bytes.size() - start) % 4) bytes.push_back(0);
    // Taken after padding, so the stored size covers the 8-byte header, the body and the filler,
    // and the next command starts on a multiple of 4. A 6-byte body gives 14 bytes, padded to 16.
    const OdUInt32 size = OdUInt32(bytes.size() - start);
    for (int i = 0; i < 4; ++i) bytes[start + i] = OdUInt8(size >> (8 * i));
    ++count;
  }
};

// What an entity leaves for proxies: its attributes, then its saveAs.
class SaveAsDrawable : public OdGiDrawable {
public:
  // Borrowed, and set by write before each draw; the methods below use it without a null test.
  const OdDbEntity* entity = nullptr;
  OdUInt32 subSetAttributes(OdGiDrawableTraits* traits) const override { return entity->setAttributes(traits); }
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override {
    entity->saveAs(worldDraw, 0);
    // True tells the caller that no viewport-dependent drawing is needed.
    return true;
  }
  void subViewportDraw(OdGiViewportDraw*) const override {}
};

// The records of a table in their places.
std::vector<OdDbStub*> recordsOf(const OdDbObjectId& tableId) {
  // The position in this list is the number the stream uses for a layer or linetype. A table that
  // cannot be opened gives an empty list.
  std::vector<OdDbStub*> records;
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
  if (table.isNull()) return records;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    records.push_back(it->getRecordId().stub());
  return records;
}

// The places of a table's records, by record.
std::unordered_map<OdDbStub*, OdUInt32> placesOf(const OdDbObjectId& tableId) {
  std::unordered_map<OdDbStub*, OdUInt32> places;
  const std::vector<OdDbStub*> records = recordsOf(tableId);
  for (std::size_t i = 0; i < records.size(); ++i) places[records[i]] = OdUInt32(i);
  return places;
}

// How much m stretches one direction lying in the plane of the normal; used for radii and text
// heights.
double scaleOf(const OdGeMatrix3d& m, const OdGeVector3d& normal) {
  OdGeVector3d across = normal.perpVector();
  const double l = across.length();
  return l > 0.0 ? (m * across).length() / l : 1.0;
}
OdGeVector3d unitOr(const OdGeVector3d& v, const OdGeVector3d& fallback) {
  const double l = v.length();
  return l > 0.0 ? v / l : fallback;
}
}  // namespace

struct OdGiProxyGraphicsWriter::Impl {
  OdDbDatabase* database = nullptr;
  // Filled once by the constructor, so a layer or linetype added to the database later has no
  // place here and gets no command.
  std::unordered_map<OdDbStub*, OdUInt32> layers, linetypes;
  OdGiRecorder recorder;
  OdStaticRxObject<SaveAsDrawable> drawable;

  // The traits of a primitive, as far as they differ from the last ones written.
  struct Last {
    OdUInt32 color = kNone, layer = kNone, linetype = kNone, fill = kNone, weight = kNone;
    // NaN equals nothing, so the first scale and thickness are always written.
    double ltScale = NAN, thickness = NAN;
    OdGsMarker marker = -1;
  };
  void traits(Out& o, const OdGiRecordedTraits& t, Last& last) {
    auto put = [&](OdUInt32 type, OdUInt32 value, OdUInt32& was) {
      // A trait equal to the last one written costs no bytes; the reader's traits still hold it.
      if (value == was) return;
      o.begin(type), o.u32(value), o.end();
      was = value;
    };
    const bool trueColor = t.trueColor.isByColor();
    put(trueColor ? kTrueColor : kColor, trueColor ? t.trueColor.color() : t.color, last.color);
    if (trueColor) last.color = kNone;  // an index after it is written again
    // A null stub or one outside the table yields kNone, and the command is then left out.
    auto place = [](const std::unordered_map<OdDbStub*, OdUInt32>& places, OdDbStub* s) {
      auto it = s ? places.find(s) : places.end();
      return it == places.end() ? kNone : it->second;
    };
    if (OdUInt32 l = place(layers, t.layer); l != kNone) put(kLayer, l, last.layer);
    if (OdUInt32 l = place(linetypes, t.lineType); l != kNone) put(kLinetype, l, last.linetype);
    put(kFill, t.fillType == kOdGiFillAlways ? 1 : 0, last.fill);
    put(kLineWeight, static_cast<OdUInt32>(static_cast<OdInt32>(t.lineWeight)), last.weight);
    if (!(t.lineTypeScale == last.ltScale)) o.begin(kLtScale), o.f64(t.lineTypeScale), o.end(), last.ltScale = t.lineTypeScale;
    if (!(t.thickness == last.thickness)) o.begin(kThickness), o.f64(t.thickness), o.end(), last.thickness = t.thickness;
    if (t.selectionMarker != last.marker) {
      o.begin(kMarker), o.u32(static_cast<OdUInt32>(t.selectionMarker)), o.end();
      last.marker = t.selectionMarker;
    }
  }

  void arc(Out& o, const OdGeMatrix3d& m, const OdGePoint3d& c, double r, const OdGeVector3d& n,
           const OdGeVector3d& startVector, double sweep) {
    OdGeVector3d n3 = unitOr(m * n, OdGeVector3d::kZAxis);
    // Mirroring in Z, for example, turns a Z normal into -Z although an arc in the XY plane has
    // not changed; the flip brings back Z.
    if (m.det() < 0.0) n3 = -n3;  // a mirrored arc turns the other way about the mirrored normal
    OdGeVector3d s3 = m * startVector;
    const double sl = startVector.length();
    // The radius grows as the start vector does: radius 2 with a unit start vector that m
    // stretches to 3 gives 6. Without a start vector the stretch is measured across the normal.
    const double r3 = sl > 0.0 ? r * s3.length() / sl : r * scaleOf(m, n);
    if (sweep < 0.0) {
      // As the same arc run backwards: from its end, about the same normal, the other way.
      OdGeVector3d s = startVector;
      s.rotateBy(sweep, n);
      s3 = m * s;
      sweep = -sweep;
    }
    o.begin(kArc), o.pt(m * c), o.f64(r3), o.vec(n3), o.vec(unitOr(s3, n3.perpVector())), o.f64(sweep), o.u32(0),
        o.end();
  }

  void points(Out& o, OdUInt32 type, const OdGeMatrix3d& m, const std::vector<OdGePoint3d>& pts) {
    // An empty list writes no command, which write takes as nothing drawn.
    if (pts.empty()) return;
    o.begin(type), o.u32(OdUInt32(pts.size()));
    // Room for all the points at once, not grown point by point.
    const std::size_t at = o.bytes.size();
    o.bytes.resize(at + pts.size() * 3 * sizeof(double));
    // Taken after the resize, which may move the buffer.
    OdUInt8* out = o.bytes.data() + at;
    for (const OdGePoint3d& p : pts) {
      const OdGePoint3d q = m * p;
      const double c[3] = {q.x, q.y, q.z};
      std::memcpy(out, c, sizeof c);
      out += sizeof c;
    }
    o.end();
  }

  // A light polyline: its runs of lines as polylines, its arcs as arcs.
  void pline(Out& o, const OdGeMatrix3d& m0, const OdGiRecord& r) {
    const std::size_t n = r.points.size();
    if (n == 0) return;
    // The vertices lie in the polyline's own plane, so they go from there to model space and then
    // to world space.
    const OdGeMatrix3d m = m0 * OdGeMatrix3d::planeToWorld(r.normal);
    const std::size_t segments = r.closed ? n : n - 1;
    // Start and count are cut to the segments there are. Five open vertices have 4 segments, so
    // from 3 with 5 asked leaves 1.
    const std::size_t from = std::min<std::size_t>(r.fromIndex, segments);
    const std::size_t count = r.numSegs ? std::min<std::size_t>(r.numSegs, segments - from) : segments - from;
    std::vector<OdGePoint3d> run;
    auto flush = [&] {
      if (run.size() >= 2) points(o, kPolyline, m, run);
      run.clear();
    };
    // A single vertex has no segment and is kept as a line of zero length.
    if (n == 1) return points(o, kPolyline, m, {r.points[0], r.points[0]});
    for (std::size_t i = from; i < from + count; ++i) {
      const OdGePoint3d& a = r.points[i];
      // The remainder closes the loop: after the last vertex comes vertex 0.
      const OdGePoint3d& b = r.points[(i + 1) % n];
      const double bulge = i < r.bulges.size() ? r.bulges[i] : 0.0;
      const OdGeVector3d chord = b - a;
      const double d = chord.length();
      // A zero chord has no direction to build an arc on, so it counts as a line whatever its
      // bulge.
      if (std::fabs(bulge) < 1e-12 || d == 0.0) {
        // The first line after an arc, or of the whole polyline, also brings its start point;
        // later ones add just their end.
        if (run.empty()) run.push_back(a);
        run.push_back(b);
        continue;
      }
      // The pending lines go out before the arc, so the commands keep the order of the polyline.
      flush();
      // The bulge is the tangent of a quarter of the arc's angle, negative for clockwise. From
      // (1,0) to (0,1) with bulge 0.4142, theta is 90 degrees, the radius is 1.414 / (2 * 0.7071)
      // = 1 and the centre lies 0.7071 left of the chord's middle, at (0,0).
      const double theta = 4.0 * std::atan(bulge);
      const double radius = d / (2.0 * std::fabs(std::sin(theta / 2.0)));
      const OdGeVector3d left(-chord.y / d, chord.x / d, 0.0);
      const OdGePoint3d center = a + chord / 2.0 + left * (d / 2.0 / std::tan(theta / 2.0));
      arc(o, m, center, radius, OdGeVector3d::kZAxis, a - center, theta);
    }
    flush();
  }

  void text(Out& o, const OdGeMatrix3d& m, const OdGiRecord& r) {
    const OdGeVector3d n3 = unitOr(m * r.normal, OdGeVector3d::kZAxis);
    const OdGeVector3d d3 = unitOr(m * r.startVector, n3.perpVector());
    // A style, if recorded, takes precedence over the height, width factor and oblique angle of
    // the record.
    double height = r.hasStyle ? r.style.textSize() : r.height;
    height *= scaleOf(m, r.normal);
    o.begin(kUnicodeText), o.pt(m * r.points.at(0)), o.vec(n3), o.vec(d3), o.f64(height);
    o.f64(r.hasStyle ? r.style.xScale() : r.widthFactor), o.f64(r.hasStyle ? r.style.obliquingAngle() : r.oblique);
    for (int i = 0; i < r.text.getLength(); ++i) {
      // Each character goes out as 16 bits, low byte first, and a zero character ends the text;
      // the reader looks for that zero, not for a length.
      const OdUInt16 u = static_cast<OdUInt16>(r.text.c_str()[i]);
      o.bytes.push_back(OdUInt8(u)), o.bytes.push_back(OdUInt8(u >> 8));
    }
    o.bytes.push_back(0), o.bytes.push_back(0);
    o.end();
  }

  void primitive(Out& o, const OdGiRecord& r) {
    const OdGeMatrix3d& m = r.modelTransform;
    switch (r.kind) {
      case OdGiRecord::kCircle:
        // Three points define the circle by themselves, so transforming them is enough and no
        // radius has to be scaled.
        if (r.points.size() == 3) {
          o.begin(kCircle3p);
          for (const OdGePoint3d& p : r.points) o.pt(m * p);
          o.end();
        } else if (const OdGeVector3d n = unitOr(m * r.normal, OdGeVector3d::kZAxis); n.isEqualTo(OdGeVector3d::kZAxis)) {
          o.begin(kCircle), o.pt(m * r.center), o.f64(r.radius * scaleOf(m, r.normal)), o.vec(n), o.end();
        } else {
          // About any other normal (-Z among them) a full arc: readers take a circle's centre there in its
          // own plane's coordinates, mirrored for -Z (the arc's is in the world for everyone).
          arc(o, m, r.center, r.radius, r.normal, r.normal.perpVector(), 2 * M_PI);
        }
        break;
      case OdGiRecord::kCircularArc:
        if (r.points.size() == 3) {
          o.begin(kArc3p);
          for (const OdGePoint3d& p : r.points) o.pt(m * p);
          o.u32(0), o.end();
        } else {
          arc(o, m, r.center, r.radius, r.normal, r.startVector, r.sweepAngle);
        }
        break;
      case OdGiRecord::kPolyline: points(o, kPolyline, m, r.points); break;
      // World lines are recorded in world space already, hence the identity matrix.
      case OdGiRecord::kWorldLine: points(o, kPolyline, OdGeMatrix3d(), r.points); break;
      case OdGiRecord::kPolygon: points(o, kPolygon, m, r.points); break;
      case OdGiRecord::kPline: pline(o, m, r); break;
      case OdGiRecord::kText:
        // text reads its position with at(0), which would throw on an empty list.
        if (!r.points.empty()) text(o, m, r);
        break;
      case OdGiRecord::kXline:
      case OdGiRecord::kRay:
        if (r.points.size() == 2) {
          o.begin(r.kind == OdGiRecord::kXline ? kXline : kRay), o.pt(m * r.points[0]), o.pt(m * r.points[1]), o.end();
        }
        break;
      case OdGiRecord::kMesh:
        // Readers take rows times columns points without a separate count, so a mismatch would
        // shift everything after them.
        if (r.rows > 0 && r.columns > 0 && r.points.size() == std::size_t(r.rows) * std::size_t(r.columns)) {
          o.begin(kMesh), o.u32(OdUInt32(r.rows)), o.u32(OdUInt32(r.columns));
          for (const OdGePoint3d& p : r.points) o.pt(m * p);
          o.u32(0), o.u32(0), o.end();  // no edge or face traits
        }
        break;
      case OdGiRecord::kShell:
        o.begin(kShell), o.u32(OdUInt32(r.points.size()));
        for (const OdGePoint3d& p : r.points) o.pt(m * p);
        o.u32(OdUInt32(r.faceList.size()));
        for (OdInt32 v : r.faceList) o.u32(static_cast<OdUInt32>(v));
        o.u32(0), o.u32(0), o.end();
        break;
      default: break;  // shapes, curves of their own and viewport primitives have no form here
    }
  }
};

// A null database is allowed: places stay empty, so no layer or linetype commands are written.
OdGiProxyGraphicsWriter::OdGiProxyGraphicsWriter(OdDbDatabase* database) : m_impl(new Impl) {
  m_impl->database = database;
  if (database) {
    m_impl->layers = placesOf(database->getLayerTableId());
    m_impl->linetypes = placesOf(database->getLinetypeTableId());
    m_impl->recorder.setDatabase(database);
  }
  m_impl->recorder.setRegenType(kOdGiSaveWorldDrawForProxy);
}
OdGiProxyGraphicsWriter::~OdGiProxyGraphicsWriter() = default;

std::vector<OdUInt8> OdGiProxyGraphicsWriter::write(const OdDbEntity* entity) {
  Impl& d = *m_impl;
  // The writer can be used for one entity after another; records of the previous one must not
  // carry over.
  d.recorder.clear();
  d.drawable.entity = entity;
  // What an entity brings up to date while it draws for a file is no step of the user's: it is not
  // recorded for undo, and a redo still fits after a save.
  struct NoUndo {
    OdDbDatabase* db;
    bool was;
    explicit NoUndo(OdDbDatabase* database) : db(database), was(database && database->undoRecordingDisabled()) {
      if (db) db->disableUndoRecording(true);
    }
    // Runs on every way out, the early returns and the catch included, and restores the setting
    // found at the start, so recording that was already off stays off.
    ~NoUndo() {
      if (db) db->disableUndoRecording(was);
    }
  } noUndo(d.database);
  try {
    d.recorder.draw(&d.drawable);
  } catch (const OdError&) {
    return {};  // an entity that cannot draw leaves no graphics; the save goes on
  }
  const std::vector<OdGiRecord>& records = d.recorder.records();
  if (records.empty()) return {};
  Out o;
  o.bytes.reserve(64 * records.size() + 64);
  // Room for the total size and the command count, filled in at the end.
  o.u32(0), o.u32(0);
  Impl::Last last;
  for (const OdGiRecord& r : records) {
    // Marks for taking back the traits if the primitive turns out to have no form in the stream.
    const std::size_t before = o.bytes.size();
    const OdUInt32 countBefore = o.count;
    d.traits(o, r.traits, last);
    const std::size_t afterTraits = o.bytes.size();
    d.primitive(o, r);
    if (o.bytes.size() == afterTraits) {  // nothing drawn: no traits for it either
      o.bytes.resize(before);
      o.count = countBefore;
      // The values in last may come from the commands just cut off, so they can no longer be
      // compared against.
      last = Impl::Last{};
    }
  }
  // With no commands the result is empty rather than a bare header.
  if (o.count == 0) return {};
  const OdUInt32 total = OdUInt32(o.bytes.size());
  // Low byte first: a total of 300 is stored as 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i) o.bytes[i] = OdUInt8(total >> (8 * i)), o.bytes[4 + i] = OdUInt8(o.count >> (8 * i));
  return o.bytes;
}

// ---- reading

namespace {
// Reader over borrowed bytes. Each read asks need() before it touches the data and throws
// eInvalidInput when too few are left, so m_i never passes m_n.
class In {
public:
  In(const OdUInt8* p, std::size_t n) : m_p(p), m_n(n) {}
  std::size_t left() const { return m_n - m_i; }
  OdUInt32 u32() {
    need(4);
    OdUInt32 v = OdUInt32(m_p[m_i]) | OdUInt32(m_p[m_i + 1]) << 8 | OdUInt32(m_p[m_i + 2]) << 16 |
                 OdUInt32(m_p[m_i + 3]) << 24;
    m_i += 4;
    return v;
  }
  double f64() {
    OdUInt64 lo = u32(), hi = u32();
    OdUInt64 u = lo | hi << 32;
    double v;
    std::memcpy(&v, &u, 8);
    // Infinities and NaN are refused here, so the geometry calls get finite numbers.
    if (!std::isfinite(v)) throw OdError(eInvalidInput);
    return v;
  }
  OdGePoint3d pt() {
    // Separate declarators are evaluated left to right. Calls placed directly in the constructor's
    // arguments could run in another order and swap coordinates.
    double x = f64(), y = f64(), z = f64();
    return OdGePoint3d(x, y, z);
  }
  OdGeVector3d vec() {
    double x = f64(), y = f64(), z = f64();
    return OdGeVector3d(x, y, z);
  }
  OdGeVector3d unit() {
    OdGeVector3d v = vec();
    const double l = v.length();
    // A vector too short to have a direction is an error, as dividing by its length would give
    // meaningless values.
    if (!(l > 1e-12)) throw OdError(eInvalidInput);
    return v / l;
  }
  // A count of items of at least itemSize bytes each that the data can hold.
  OdUInt32 count(std::size_t itemSize) {
    OdUInt32 n = u32();
    // Dividing avoids the overflow that n * itemSize could have, and stops a huge count before
    // memory is reserved for it. With 100 bytes left and 24 per item, at most 4 pass.
    if (n > left() / itemSize) throw OdError(eInvalidInput);
    return n;
  }
  std::vector<OdGePoint3d> points(OdUInt32 n) {
    std::vector<OdGePoint3d> pts;
    pts.reserve(n);
    for (OdUInt32 i = 0; i < n; ++i) pts.push_back(pt());
    return pts;
  }
  OdString unicode() {
    std::u16string s;
    for (;;) {
      // Text without its closing zero runs into this check and throws.
      need(2);
      const OdChar c = OdChar(m_p[m_i] | m_p[m_i + 1] << 8);
      m_i += 2;
      if (!c) break;
      s.push_back(c);
    }
    return OdString(s.c_str());
  }

private:
  void need(std::size_t k) const {
    if (left() < k) throw OdError(eInvalidInput);
  }
  const OdUInt8* m_p;
  std::size_t m_n;
  std::size_t m_i = 0;
};

void drawCommand(OdUInt32 type, In& in, OdGiGeometry& g, OdGiSubEntityTraits* t,
                 const std::vector<OdDbStub*>& layers, const std::vector<OdDbStub*>& linetypes) {
  switch (type) {
    case kCircle: {
      OdGePoint3d c = in.pt();
      double r = in.f64();
      OdGeVector3d n = in.unit();
      if (!(r > 0.0)) throw OdError(eInvalidInput);
      g.circle(c, r, n);
      break;
    }
    case kCircle3p: {
      OdGePoint3d a = in.pt(), b = in.pt(), c = in.pt();
      // Points in one line, or coinciding, define no circle. The cross product is then about zero;
      // the limit grows with the squared distance from a to b, so large coordinates are judged
      // alike.
      if ((b - a).crossProduct(c - a).length() <= 1e-12 * (1.0 + (b - a).lengthSqrd())) throw OdError(eInvalidInput);
      g.circle(a, b, c);
      break;
    }
    case kArc: {
      OdGePoint3d c = in.pt();
      double r = in.f64();
      OdGeVector3d n = in.unit();
      OdGeVector3d s = in.unit();
      double sweep = in.f64();
      if (!(r > 0.0)) throw OdError(eInvalidInput);
      g.circularArc(c, r, n, s, sweep);
      break;
    }
    case kArc3p: {
      OdGePoint3d a = in.pt(), b = in.pt(), c = in.pt();
      if ((b - a).crossProduct(c - a).length() <= 1e-12 * (1.0 + (b - a).lengthSqrd())) throw OdError(eInvalidInput);
      g.circularArc(a, b, c);
      break;
    }
    case kPolyline:
    case kPolygon: {
      // A point is three doubles, 24 bytes. No points at all is not an error, just nothing to
      // draw.
      std::vector<OdGePoint3d> pts = in.points(in.count(24));
      if (pts.empty()) break;
      if (type == kPolyline) g.polyline(OdInt32(pts.size()), pts.data());
      else g.polygon(OdInt32(pts.size()), pts.data());
      break;
    }
    case kMesh: {
      OdUInt32 rows = in.u32(), columns = in.u32();
      // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass. After this test
      // the 32-bit product below is exact.
      if (rows == 0 || columns == 0 || OdUInt64(rows) * columns > in.left() / 24) throw OdError(eInvalidInput);
      std::vector<OdGePoint3d> pts = in.points(rows * columns);
      g.mesh(OdInt32(rows), OdInt32(columns), pts.data());
      break;
    }
    case kShell: {
      std::vector<OdGePoint3d> pts = in.points(in.count(24));
      OdUInt32 n = in.count(4);
      std::vector<OdInt32> faces(n);
      for (OdInt32& f : faces) f = static_cast<OdInt32>(in.u32());
      // Every loop within the list, every index a vertex.
      for (std::size_t i = 0; i < faces.size();) {
        // Each loop is a count followed by that many vertex indices, and a negative count is taken
        // by its magnitude. It is widened before negating, as the lowest 32-bit value has no
        // positive counterpart. For 4, 0, 1, 2, 3 the count is 4 and the next loop starts 5
        // entries on.
        const OdInt64 k = faces[i] < 0 ? -OdInt64(faces[i]) : faces[i];
        if (k == 0 || OdInt64(faces.size() - i - 1) < k) throw OdError(eInvalidInput);
        for (OdInt64 j = 1; j <= k; ++j)
          if (faces[i + j] < 0 || std::size_t(faces[i + j]) >= pts.size()) throw OdError(eInvalidInput);
        i += std::size_t(k) + 1;
      }
      if (!pts.empty() && !faces.empty()) g.shell(OdInt32(pts.size()), pts.data(), OdInt32(faces.size()), faces.data());
      break;
    }
    case kXline:
    case kRay: {
      OdGePoint3d a = in.pt(), b = in.pt();
      // Equal points give no direction.
      if (a.isEqualTo(b)) throw OdError(eInvalidInput);
      if (type == kXline) g.xline(a, b);
      else g.ray(a, b);
      break;
    }
    case kUnicodeText: {
      OdGePoint3d p = in.pt();
      OdGeVector3d n = in.unit(), d = in.unit();
      double height = in.f64(), width = in.f64(), oblique = in.f64();
      OdString s = in.unicode();
      g.text(p, n, d, height, width, oblique, s);
      break;
    }
    case kColor:
      // Without traits the value is left unread. That does no harm, as the caller moves on by the
      // command's size and not by what was read.
      if (t) {
        OdUInt32 c = in.u32();
        // Indices beyond 256 become 256, by layer.
        t->setColor(c <= 256 ? OdUInt16(c) : OdUInt16(256));
      }
      break;
    case kTrueColor:
      if (t) {
        OdCmEntityColor c;
        c.setColor(in.u32());
        // A value that is not an RGB colour is set as an index, held between 0 and 256.
        if (c.isByColor()) t->setTrueColor(c);
        else t->setColor(OdUInt16(std::max<OdInt16>(0, std::min<OdInt16>(256, c.colorIndex()))));
      }
      break;
    case kLayer:
      if (t) {
        OdUInt32 i = in.u32();
        // A position past the end of the table is ignored and the layer set before stays.
        if (i < layers.size()) t->setLayer(layers[i]);
      }
      break;
    case kLinetype:
      if (t) {
        OdUInt32 i = in.u32();
        if (i < linetypes.size()) t->setLineType(linetypes[i]);
      }
      break;
    case kMarker:
      // The signed cast brings a negative marker back: -1 is stored as 0xFFFFFFFF.
      if (t) t->setSelectionMarker(static_cast<OdInt32>(in.u32()));
      break;
    case kFill:
      if (t) t->setFillType(in.u32() ? kOdGiFillAlways : kOdGiFillNever);
      break;
    case kLineWeight:
      if (t) {
        const OdInt32 w = static_cast<OdInt32>(in.u32());
        // Tested before the cast, so no value outside this range reaches the traits.
        if (w >= OdDb::kLnWtByLwDefault && w <= OdDb::kLnWt211) t->setLineWeight(static_cast<OdDb::LineWeight>(w));
      }
      break;
    case kLtScale:
      if (t) t->setLineTypeScale(in.f64());
      break;
    case kThickness:
      if (t) t->setThickness(in.f64());
      break;
    default: break;  // extents and what this kit does not draw
  }
}
}  // namespace

// Draws as it reads: if a later command is malformed, an error is returned but the commands before
// it have already reached the geometry.
OdResult odgiDrawProxyGraphics(const OdUInt8* data, std::size_t size, OdGiGeometry& geometry,
                               OdGiSubEntityTraits* traits, OdDbDatabase* database) {
  if (!data || size < 8) return eInvalidInput;
  In head(data, 8);
  const OdUInt32 total = head.u32();
  // The buffer may be longer than the stream; bytes past total are not looked at.
  if (total < 8 || total > size) return eInvalidInput;
  std::vector<OdDbStub*> layers, linetypes;
  // The tables serve only the trait commands, so they are read only when there are traits to set.
  if (traits && database) {
    layers = recordsOf(database->getLayerTableId());
    linetypes = recordsOf(database->getLinetypeTableId());
  }
  std::size_t at = 8;
  try {
    while (at < total) {
      if (total - at < 8) return eInvalidInput;
      In cmd(data + at, 8);
      const OdUInt32 cmdSize = cmd.u32(), type = cmd.u32();
      // At least 8 also guarantees progress; a size of 0 would repeat the same command for ever.
      if (cmdSize < 8 || cmdSize > total - at) return eInvalidInput;
      // Each command gets a reader limited to its own body, so a bad count cannot reach into the
      // next command, and padding or trailing fields may stay unread.
      In body(data + at + 8, cmdSize - 8);
      drawCommand(type, body, geometry, traits, layers, linetypes);
      at += cmdSize;
    }
  } catch (const OdError& e) {
    return e.code() == eInvalidInput ? eInvalidInput : e.code();
  }
  return eOk;
}
