/*
 * Keeps objects whose class cannot read them, so that they can be shown and filed again.
 * OdDbProxyData carries the original class record, the object's stream and its graphics; the
 * object and entity proxies file their base part first and these fields after it. The stream holds
 * either the class's own filing or a packed list of DXF groups, and m_dxfForm tells which. The
 * entity replays its graphics through odgiDrawProxyGraphics for drawing, extents and exploding.
 */
#include <algorithm>
#include "DbProxy.h"
#include "DbMemoryFiler.h"

#include <cstring>
#include <mutex>

#include "DbDxfFiler.h"
#include "DbFiler.h"
#include "FileUtil.h"
#include "DbArc.h"
#include "DbLine.h"
#include "DbSolid.h"
#include "DbText.h"
#include "Ge/GeCircArc3d.h"
#include "GiFastExtCalc.h"
#include "GiRecorder.h"
#include "GiProxyGraphics.h"
#include "GiWorldDraw.h"
#include "RxObjectImpl.h"

#define KITFILE_CLASSES(X)                                                   \
  X(OdDbProxyObject, OdDbObject, NEWOBJ_CONSTR, u"ACAD_PROXY_OBJECT")        \
  X(OdDbProxyEntity, OdDbEntity, NEWOBJ_CONSTR, u"ACAD_PROXY_ENTITY")        \
  X(OdDbDxfWriter, OdDbDxfFiler, RXIMPL_CONSTR, u"")                         \
  X(OdDbDxfReader, OdDbDxfFiler, RXIMPL_CONSTR, u"")

KITFILE_CLASSES(KITFILE_DEFINE_MEMBERS)

namespace {
std::recursive_mutex g_lock;
KIT_DEFINE_CLASS_GROUP(g_classes, KITFILE_CLASSES);
}  // namespace

void kitfile::ensureFileClasses() {
  // Until the run time and the database classes are up a later call registers.
  if (g_classes.ensure(g_lock, [] { return OdDbEntity::desc() && OdDbDxfFiler::desc(); })) {
    static kitrx::UnregisterAtExit unregisterAtExit{g_classes};
  }
}

// Versions and flags count as well as names: the drawing reader refuses a proxy of DXF groups
// whose filed class differs from its class table entry.
bool OdDbFileClass::operator==(const OdDbFileClass& o) const {
  return name == o.name && dxfName == o.dxfName && appName == o.appName && dwgVersion == o.dwgVersion &&
         maintVersion == o.maintVersion && proxyFlags == o.proxyFlags && isEntity == o.isEntity;
}

// Marks the stream as the class's own filing, so dxfGroups gives an empty list afterwards. The
// graphics are left as they were.
void OdDbProxyData::setProxyData(const OdDbFileClass& originalClass, const std::vector<OdUInt8>& stream) {
  m_class = originalClass;
  m_stream = stream;
  m_dxfForm = false;
}

// The order here is the format: inProxyFields must read the same fields in the same order. Each
// byte block follows its length, and the form flag comes last.
void OdDbProxyData::outProxyFields(OdDbDwgFiler* filer) const {
  filer->wrString(m_class.name);
  filer->wrString(m_class.dxfName);
  filer->wrString(m_class.appName);
  filer->wrInt32(m_class.dwgVersion);
  filer->wrInt32(m_class.maintVersion);
  filer->wrInt32(m_class.proxyFlags);
  filer->wrBool(m_class.isEntity);
  filer->wrInt32(static_cast<OdInt32>(m_stream.size()));
  filer->wrBytes(m_stream.data(), static_cast<OdUInt32>(m_stream.size()));
  filer->wrInt32(static_cast<OdInt32>(m_graphics.size()));
  filer->wrBytes(m_graphics.data(), static_cast<OdUInt32>(m_graphics.size()));
  filer->wrBool(m_dxfForm);
}

// Each group is a 4-byte code, a 4-byte length and the value's bytes, in the machine's byte order.
// Code 1 with "AB" takes 10 bytes.
std::vector<OdDbDxfGroup> OdDbProxyData::dxfGroups() const {
  std::vector<OdDbDxfGroup> groups;
  if (!m_dxfForm) return groups;
  // Made by setDxfGroups or checked when read back: a short tail only ends the list.
  std::size_t at = 0;
  auto u32 = [&](OdUInt32& v) {
    // at never passes the size, so this subtraction cannot wrap.
    if (m_stream.size() - at < 4) return false;
    std::memcpy(&v, m_stream.data() + at, 4);
    at += 4;
    return true;
  };
  OdUInt32 code = 0, length = 0;
  while (u32(code) && u32(length) && length <= m_stream.size() - at) {
    OdDbDxfGroup group;
    group.code = static_cast<OdInt32>(code);
    group.value.assign(reinterpret_cast<const char*>(m_stream.data() + at), length);
    at += length;
    groups.push_back(std::move(group));
  }
  return groups;
}

// Packs into a local stream first, so the proxy changes only once the whole list is built. Casting
// the code to unsigned keeps its bits, and dxfGroups casts it back, so negative codes survive.
void OdDbProxyData::setDxfGroups(const OdDbFileClass& originalClass, const std::vector<OdDbDxfGroup>& groups) {
  std::vector<OdUInt8> stream;
  auto u32 = [&](OdUInt32 v) {
    const OdUInt8* b = reinterpret_cast<const OdUInt8*>(&v);
    stream.insert(stream.end(), b, b + 4);
  };
  for (const OdDbDxfGroup& g : groups) {
    u32(static_cast<OdUInt32>(g.code));
    u32(static_cast<OdUInt32>(g.value.size()));
    stream.insert(stream.end(), g.value.begin(), g.value.end());
  }
  m_class = originalClass;
  m_stream = std::move(stream);
  m_dxfForm = true;
}

namespace {
// Whether a stream is a whole list of groups as setDxfGroups writes them. A value holding a line end
// would split into other groups when written back to DXF: refused.
bool wholeGroupList(const std::vector<OdUInt8>& s) {
  std::size_t at = 0;
  while (at < s.size()) {
    // A group needs its 8 bytes of code and length even when its value is empty; a shorter tail
    // makes the list incomplete.
    if (s.size() - at < 8) return false;
    OdUInt32 length;
    std::memcpy(&length, s.data() + at + 4, 4);
    at += 8;
    if (length > s.size() - at) return false;
    if (std::memchr(s.data() + at, '\r', length) || std::memchr(s.data() + at, '\n', length)) return false;
    at += length;
  }
  return true;
}
}  // namespace

namespace {
// A length the stream claims is taken only when the stream can hold it: a damaged one is refused, never
// allocated.
bool fits(OdDbDwgFiler* filer, OdInt32 n) {
  if (n < 0) return false;
  // Only a memory filer can tell how much is left; with any other filer a length that is not
  // negative is accepted.
  const auto* memory = dynamic_cast<const OdDbMemoryFiler*>(filer);
  // Taking the smaller of length and position keeps the subtraction from wrapping. With 100 bytes
  // and the position at 40, a claim of 60 passes and 61 is refused.
  return !memory || OdUInt64(n) <= memory->length() - std::min(memory->length(), memory->tell());
}
}  // namespace

// Reads everything into locals and stores it at the end, so refused input leaves the earlier
// class, stream and graphics in place.
OdResult OdDbProxyData::inProxyFields(OdDbDwgFiler* filer) {
  OdDbFileClass c;
  c.name = filer->rdString();
  c.dxfName = filer->rdString();
  c.appName = filer->rdString();
  c.dwgVersion = filer->rdInt32();
  c.maintVersion = filer->rdInt32();
  c.proxyFlags = filer->rdInt32();
  c.isEntity = filer->rdBool();
  OdInt32 n = filer->rdInt32();
  if (!fits(filer, n)) return eInvalidInput;
  std::vector<OdUInt8> stream(static_cast<std::size_t>(n));
  OdUInt8 none = 0;  // an empty vector has no buffer to hand over
  // Called for zero bytes too, matching the wrBytes call that outProxyFields makes for an empty
  // block.
  filer->rdBytes(n ? stream.data() : &none, static_cast<OdUInt32>(n));
  OdInt32 g = filer->rdInt32();
  if (!fits(filer, g)) return eInvalidInput;
  std::vector<OdUInt8> graphics(static_cast<std::size_t>(g));
  filer->rdBytes(g ? graphics.data() : &none, static_cast<OdUInt32>(g));
  const bool dxfForm = filer->rdBool();
  // The flag follows the stream in the filing, so the group list can be checked only here.
  if (dxfForm && !wholeGroupList(stream)) return eInvalidInput;
  m_class = c;
  m_stream.swap(stream);
  m_graphics.swap(graphics);
  m_dxfForm = dxfForm;
  return eOk;
}

OdDbProxyObject::OdDbProxyObject() = default;
OdDbProxyObject::~OdDbProxyObject() = default;

OdResult OdDbProxyObject::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbObject::dwgInFields(filer);
  // The proxy fields lie behind the base fields, so they are read only when the base read
  // succeeded; otherwise the filer's position would mean nothing.
  return res == eOk ? inProxyFields(filer) : res;
}

void OdDbProxyObject::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  outProxyFields(filer);
}

OdDbProxyEntity::OdDbProxyEntity() = default;
OdDbProxyEntity::~OdDbProxyEntity() = default;

OdResult OdDbProxyEntity::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbEntity::dwgInFields(filer);
  return res == eOk ? inProxyFields(filer) : res;
}

void OdDbProxyEntity::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  outProxyFields(filer);
}

bool OdDbProxyEntity::subWorldDraw(OdGiWorldDraw* worldDraw) const {
  const std::vector<OdUInt8>& g = proxyGraphics();
  if (!g.empty())
    odgiDrawProxyGraphics(g.data(), g.size(), worldDraw->geometry(), &worldDraw->subEntityTraits(), database());
  // True without graphics as well: nothing is left for a separate drawing per viewport.
  return true;
}

OdResult OdDbProxyEntity::subGetGeomExtents(OdGeExtents3d& extents) const {
  const std::vector<OdUInt8>& g = proxyGraphics();
  if (g.empty()) return eInvalidExtents;
  OdStaticRxObject<OdGiFastExtCalc> calc;
  // Only the geometry matters for extents, so no traits or database are passed.
  odgiDrawProxyGraphics(g.data(), g.size(), calc, nullptr, nullptr);
  OdGeExtents3d e;
  calc.getExtents(e);
  // Graphics that draw nothing measurable leave no valid box; the caller's extents then stay
  // unchanged.
  if (!e.isValidExtents()) return eInvalidExtents;
  extents = e;
  return eOk;
}

// Replays the graphics into a recorder and makes plain entities from the records. Pieces collect
// in a local array, so a failed replay adds nothing to entitySet.
OdResult OdDbProxyEntity::subExplode(OdRxObjectPtrArray& entitySet) const {
  const std::vector<OdUInt8>& g = proxyGraphics();
  if (g.empty()) return eNotApplicable;
  OdGiRecorder r;
  r.setDatabase(database());
  OdResult res = odgiDrawProxyGraphics(g.data(), g.size(), r.worldDraw()->geometry(), &r.traits(), database());
  if (res != eOk) return res;
  OdRxObjectPtrArray pieces;
  // Gives a piece the traits recorded with it. A true colour wins over the colour index.
  auto keep = [&](OdDbEntityPtr e, const OdGiRecordedTraits& t) {
    if (t.trueColor.isByColor()) {
      OdCmColor c;
      c.setColor(t.trueColor.color());
      e->setColor(c);
    } else {
      e->setColorIndex(t.color);
    }
    // The layer is the recorded one, else the proxy's own, else the database's layer zero; with
    // none of these it is left unset.
    OdDbObjectId layer = t.layer ? OdDbObjectId(t.layer) : layerId();
    if (layer.isNull() && database()) layer = database()->getLayerZeroId();
    if (!layer.isNull()) e->setLayer(layer);
    if (t.lineType) e->setLinetype(OdDbObjectId(t.lineType));
    e->setLineWeight(t.lineWeight);
    e->setLinetypeScale(t.lineTypeScale);
    pieces.push_back(e);
  };
  auto line = [&](const OdGePoint3d& a, const OdGePoint3d& b, const OdGiRecordedTraits& t) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    keep(l, t);
  };
  for (const OdGiRecord& rec : r.records()) {
    const std::vector<OdGePoint3d>& p = rec.points;
    switch (rec.kind) {
      case OdGiRecord::kPolyline:
        // A single point becomes a line of no length, since the loop below makes lines only
        // between neighbours: four points give three lines.
        if (p.size() == 1) line(p[0], p[0], rec.traits);
        for (std::size_t i = 1; i < p.size(); ++i) line(p[i - 1], p[i], rec.traits);
        break;
      case OdGiRecord::kPolygon:
        // Solids have three or four corners, so a filled polygon with more keeps only its outline.
        if (rec.traits.fillType == kOdGiFillAlways && (p.size() == 3 || p.size() == 4)) {
          OdDbSolidPtr s = OdDbSolid::createObject();
          // A solid's corners run 0, 1, 3, 2 round its outline.
          const std::size_t order[4] = {0, 1, p.size() - 1, 2};
          for (int i = 0; i < 4; ++i) s->setPointAt(i, p[order[i]]);
          keep(s, rec.traits);
          break;
        }
        for (std::size_t i = 0; i < p.size(); ++i) line(p[i], p[(i + 1) % p.size()], rec.traits);
        break;
      case OdGiRecord::kCircle:
      case OdGiRecord::kCircularArc: {
        OdGePoint3d c = rec.center;
        double radius = rec.radius;
        OdGeVector3d n = rec.normal, start = rec.startVector;
        double sweep = rec.sweepAngle;
        // Three points replace the recorded centre, radius, normal, start and sweep, so the code
        // below handles both forms alike.
        if (p.size() == 3) {  // through three points
          OdGeCircArc3d a(p[0], p[1], p[2]);
          c = a.center(), radius = a.radius(), n = a.normal(), start = a.refVec(), sweep = a.endAng() - a.startAng();
        }
        if (rec.kind == OdGiRecord::kCircle) {
          OdDbCirclePtr circle = OdDbCircle::createObject();
          circle->setCenter(c);
          circle->setRadius(radius);
          circle->setNormal(n);
          keep(circle, rec.traits);
          break;
        }
        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setCenter(c);
        arc->setRadius(radius);
        arc->setNormal(n);
        // The arc's angles are counted from the normal's perpVector, so the start direction is
        // first turned into an angle from it. A start at 90 degrees with a sweep of 90 ends at
        // 180.
        const OdGeVector3d x = n.perpVector();
        const double a0 = x.angleTo(start, n);
        arc->setStartAngle(a0);
        arc->setEndAngle(a0 + sweep);
        keep(arc, rec.traits);
        break;
      }
      case OdGiRecord::kText: {
        OdDbTextPtr text = OdDbText::createObject();
        text->setNormal(rec.normal);
        text->setPosition(p[0]);
        text->setHeight(rec.height);
        text->setWidthFactor(rec.widthFactor);
        text->setOblique(rec.oblique);
        // Measured from the same axis as an arc's angles, about the text's own normal.
        text->setRotation(rec.normal.perpVector().angleTo(rec.startVector, rec.normal));
        text->setTextString(rec.text);
        keep(text, rec.traits);
        break;
      }
      case OdGiRecord::kShell:
      case OdGiRecord::kMesh:
      case OdGiRecord::kXline:
      case OdGiRecord::kRay:
      default: break;  // surfaces and unbounded lines have no plain entity of the kit's here
    }
  }
  // Appended after the whole list is made; what the caller's array already held stays.
  for (const OdRxObjectPtr& piece : pieces) entitySet.push_back(piece);
  return eOk;
}

// Gives the proxy data of either proxy class, or null for null and for ordinary objects. The cast
// must be dynamic because OdDbProxyData is reached from an OdDbObject pointer across the class
// hierarchy.
const OdDbProxyData* odDbProxyData(const OdDbObject* object) {
  if (!object || !object->isAProxy()) return nullptr;
  return dynamic_cast<const OdDbProxyData*>(object);
}
