// 3D solids, regions and bodies: the entities over the modeling kernel, their classes and their filing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <cerrno>
#include <mutex>

#include <BRepAdaptor_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS_Vertex.hxx>
#include <zlib.h>

#include "../ent/EntCommon.h"
#include "../rx/RxClassGroup.h"
#include "Db3dSolid.h"
#include "DbBody.h"
#include "DbCmColor.h"
#include "DbCurve.h"
#include "DbFiler.h"
#include "DbRevolveOptions.h"
#include "DbSweepOptions.h"
#include "DbSurface.h"
#include "Ge/GePoint2d.h"
#include "Ge/GeVector2d.h"
#include "BrepInternal.h"
#include "acis.h"

// Gives the database entities for solids, regions, bodies and surfaces their behaviour over a
// shared boundary-representation holder, Brep. Operations work on the shape inside it: the kernel
// layer fills a local shape, and the entity takes it over once the step has succeeded. Attribute
// records for faces and edges travel beside the shape, and recordsOf notes which shape they
// describe, so code that replaces the shape and carries records sets shape, records and recordsOf
// together. Reading runs from a filer to a text, through readText to a shape, and then into the
// entity; writing goes the other way. Sub-entity ids are 1-based positions in the order that
// Brep::counted gives for the current shape.
#define KITSOLID_CLASSES(X)                                 \
  X(OdDbRegion, OdDbEntity, NEWOBJ_CONSTR, u"REGION")       \
  X(OdDbBody, OdDbEntity, NEWOBJ_CONSTR, u"BODY")           \
  X(OdDb3dSolid, OdDbEntity, NEWOBJ_CONSTR, u"3DSOLID")                 \
  X(OdDbSurface, OdDbEntity, NEWOBJ_CONSTR, u"SURFACE")                 \
  X(OdDbNurbSurface, OdDbSurface, EMPTY_CONSTR, u"")                    \
  X(OdDbRevolvedSurface, OdDbSurface, NEWOBJ_CONSTR, u"REVOLVEDSURFACE") \
  X(OdDbExtrudedSurface, OdDbSurface, NEWOBJ_CONSTR, u"EXTRUDEDSURFACE")

// Each class of the list gets its members here with kitsolid::ensureClasses as the group's hook.
// The class group further down expands the same list, so a class added to the list gets both its
// members and its registration.
#define KITSOLID_DEFINE(ClassName, Parent, Constr, Dxf) \
  KIT_DEFINE_DB_GROUP_MEMBERS(ClassName, Parent, kitsolid::ensureClasses, Constr, Dxf)
KITSOLID_CLASSES(KITSOLID_DEFINE)

namespace {
// Recursive, so that a thread holding it can take it again: asking for a class description while
// the group is being set up may lead back into ensureClasses, and a plain mutex would then
// deadlock.
std::recursive_mutex g_lock;
KIT_DEFINE_CLASS_GROUP(g_classes, KITSOLID_CLASSES);
}  // namespace

void kitsolid::ensureClasses() {
  // The callback asks for the root class and the common parent before the group's own classes,
  // which derive from them. The && stops at the first one missing, so OdDbEntity is not asked for
  // without OdRxObject.
  if (g_classes.ensure(g_lock, [] { return OdRxObject::desc() && OdDbEntity::desc(); })) {
    // A local static is built the first time control reaches it, so the exit hook is set up once,
    // however often ensureClasses is called and from whichever thread.
    static kitrx::UnregisterAtExit unregisterAtExit{g_classes};
  }
}

namespace {
// Statics of one translation unit are initialised in the order they are defined, so g_lock and
// g_classes above come before this object, which is handed the function that uses both.
kitrx::RegisterAtLoad g_atLoad(&kitsolid::ensureClasses);
}  // namespace

namespace kitsolid {

// The one way by which the free functions and templates here reach an entity's m_brep. Nothing is
// checked: the pointer must not be null, and whoever writes through the non-const forms must
// already have called assertWriteEnabled on that entity, because the change is made directly in
// it.
struct Access {
  template <class T>
  static TopoDS_Shape& shape(T* e) {
    return e->m_brep->shape;
  }
  template <class T>
  static const TopoDS_Shape& shape(const T* e) {
    return e->m_brep->shape;
  }
  // Hands out the whole holder, for callers that set the records beside the shape. A caller that
  // changes only the shape can use shape() instead, but then has not tied any records to the new
  // one.
  template <class T>
  static Brep& brep(T* e) {
    return *e->m_brep;
  }
  // A new entity of the class holding the shape, with the source's properties.
  template <class T>
  static OdSmartPtr<T> make(const TopoDS_Shape& s, const OdDbEntity* like) {
    // The new entity gets the shape but no face or edge records. Callers that have records for it,
    // such as sliceInto, booleanUnion and separateBody, set records and recordsOf after this call.
    OdSmartPtr<T> e = kitent::newLike<T>(like);
    // Assigning a TopoDS_Shape copies a handle, a location and an orientation, not the geometry.
    // The new entity may therefore share its geometry with the source, which is why edits must
    // build new shapes rather than change existing geometry in place.
    e->m_brep->shape = s;
    return e;
  }
};

namespace {

// A solid's faces become regions (plane faces) and bodies (others); a region or body of several faces
// becomes one entity a face, of one face its boundary curves.
OdResult explodeShape(const OdDbEntity* self, const TopoDS_Shape& s, bool intoFaces, OdRxObjectPtrArray& out) {
  // An empty entity has nothing to explode into; this is reported as not applicable rather than as
  // success with an empty list.
  if (s.IsNull()) return eNotApplicable;
  return guarded([&] {
    std::vector<TopoDS_Shape> fs;
    std::vector<bool> planar;
    faces(s, fs, planar);
    // With intoFaces false, a shape of one face, or of none such as a bare wire, gives its edges
    // as curves. A region of three faces passes this test and gives three regions, each of which
    // gives its curves when exploded again. A sphere as a solid has intoFaces true, so its single
    // face still becomes a body.
    if (!intoFaces && fs.size() <= 1) return edgesToCurves(s, self, out);
    // faces() pushes one entry to each list for each face, so fs[i] and planar[i] speak of the
    // same face.
    for (std::size_t i = 0; i < fs.size(); ++i) {
      if (planar[i]) out.append(OdRxObjectPtr(Access::make<OdDbRegion>(fs[i], self)));
      else out.append(OdRxObjectPtr(Access::make<OdDbBody>(fs[i], self)));
    }
    return eOk;
  });
}

OdUInt32 textCrc(const std::string& t) {
  // Calling crc32 with a null buffer returns zlib's starting value. An empty text therefore gives
  // that value itself, 0, and compares equal on reading. Writer and reader both use this function,
  // so any change to it makes stored texts fail their check.
  uLong c = crc32(0L, Z_NULL, 0);
  return static_cast<OdUInt32>(crc32(c, reinterpret_cast<const Bytef*>(t.data()), static_cast<uInt>(t.size())));
}

constexpr OdUInt32 kChunk = 65536;

// Fields after the entity part: the version (1: the kernel's text, which drawings saved before SAT hold,
// and which copies and undo carry; 2: SAT 7.0); the text's length and CRC-32 (Int32 each), then the text
// in blocks of at most 64 KiB (a block is only read once the one before it was there).
void writeShapeFields(OdDbDwgFiler* f, const Brep& b) {
  // Only the file filer asks for fileText, which reports through sat which form it returned. For
  // copies and undo sat stays false and the version written is 1. The text has to be fetched
  // before the version is written, since the version depends on it.
  bool sat = false;
  const std::string& t = f->filerType() == OdDb::kFileFiler ? b.fileText(sat) : b.text();
  kitent::writeVersion(f, sat ? 2 : 1);
  f->wrInt32(static_cast<OdInt32>(t.size()));
  f->wrInt32(static_cast<OdInt32>(textCrc(t)));
  // A text of 150000 bytes goes out as blocks of 65536, 65536 and 18928 bytes. An empty text
  // writes no block at all, only its length 0 and its checksum.
  for (std::size_t at = 0; at < t.size(); at += kChunk)
    f->wrBytes(t.data() + at, static_cast<OdUInt32>(std::min<std::size_t>(kChunk, t.size() - at)));
}

OdResult readShapeFields(OdDbDwgFiler* f, Brep& target) {
  // Read directly because two versions are valid here. An unknown version becomes a proxy request
  // instead of an error, before any field whose layout might differ is read.
  const OdInt16 version = f->rdInt16();
  if (version < 1 || version > 2) return eMakeMeProxy;
  OdInt32 len = f->rdInt32();
  OdUInt32 crc = static_cast<OdUInt32>(f->rdInt32());
  if (len < 0) return eInvalidInput;
  std::string t;
  // The block size is worked out from the length in the same way as in writeShapeFields, so the
  // reads fall on the same boundaries as the writes. Length 0 skips the loop and leaves an empty
  // text.
  while (t.size() < static_cast<std::size_t>(len)) {
    std::size_t n = std::min<std::size_t>(kChunk, len - t.size());
    std::string block(n, '\0');
    f->rdBytes(block.data(), static_cast<OdUInt32>(n));
    t += block;
  }
  // The checksum is compared before the text is looked at, so damaged bytes do not get as far as
  // the kernel. The check of the form that follows lets an empty text pass under either version:
  // isSatText is false for it, and version 2 would otherwise refuse an empty shape.
  if (textCrc(t) != crc) return eInvalidInput;
  // Each version holds its own form.
  if ((version == 2) != isSatText(t.data(), t.size()) && !t.empty()) return eInvalidInput;
  // Only drawing files bring texts from outside; copies and undo read what this process wrote.
  const bool fromFile = f->filerType() == OdDb::kFileFiler;
  TopoDS_Shape s;
  acis_kit::EntityRecords records;
  // The fourth argument says whether the text may skip the trial read in survivesKernel. It is
  // true for copies and undo and false for drawing files. A blank text gives eOk with a null
  // shape, so an empty entity survives the round trip.
  OdResult r = readText(t.data(), t.size(), s, !fromFile, &records);
  if (r != eOk) return r;
  // For a file the records come out of the SAT text itself and are tied to the shape just set, so
  // recordsOf must be assigned after setReadFromFile. For other filers they follow as separate
  // fields, which readRecords reads next.
  if (fromFile) {
    target.setReadFromFile(s, std::move(t), version == 2);
    target.records = std::move(records);
    target.recordsOf = target.shape;
  } else {
    target.setRead(s, std::move(t));
  }
  return eOk;
}

// Copies, deep clones and undo (filers other than the file filer) carry the attribute records after the
// text: Int32 counts of face and edge records, then each as an Int32 length and its bytes. Drawing
// files carry them in their SAT.
void writeRecords(OdDbDwgFiler* f, const Brep& b) {
  if (f->filerType() == OdDb::kFileFiler) return;
  // Without live records two zero counts are still written, because readRecords reads two counts
  // in any case. Leaving them out would shift every field that follows.
  const acis_kit::EntityRecords* r = b.liveRecords();
  f->wrInt32(r ? (OdInt32)r->faces.size() : 0);
  f->wrInt32(r ? (OdInt32)r->edges.size() : 0);
  if (!r) return;
  // Faces come first, then edges, in the order of the two counts. For a cube where one face has
  // the record "color-adesk-attrib 1" with its line end, 21 bytes, and the other 5 faces and 12
  // edges have empty ones, this writes 18 lengths and 21 bytes after the counts. An empty record
  // is its length 0 alone.
  for (auto* list : {&r->faces, &r->edges})
    for (const std::string& rec : *list) {
      f->wrInt32((OdInt32)rec.size());
      if (!rec.empty()) f->wrBytes(rec.data(), (OdUInt32)rec.size());
    }
}

OdResult readRecords(OdDbDwgFiler* f, Brep& target) {
  if (f->filerType() == OdDb::kFileFiler) return eOk;
  // The two declarators are evaluated from left to right, so the face count is read before the
  // edge count, as written.
  OdInt32 nf = f->rdInt32(), ne = f->rdInt32();
  // Both counts, and below each record's length, are held to 0 to 16777216 (1 << 24) before
  // anything is allocated for them, so a wrong number ends in eInvalidInput rather than in a huge
  // allocation.
  if (nf < 0 || ne < 0 || nf > (1 << 24) || ne > (1 << 24)) return eInvalidInput;
  acis_kit::EntityRecords r;
  for (auto [list, n] : {std::pair{&r.faces, nf}, std::pair{&r.edges, ne}})
    for (OdInt32 i = 0; i < n; ++i) {
      OdInt32 len = f->rdInt32();
      if (len < 0 || len > (1 << 24)) return eInvalidInput;
      std::string rec((std::size_t)len, '\0');
      if (len) f->rdBytes(rec.data(), (OdUInt32)len);
      list->push_back(std::move(rec));
    }
  // The records reach the target only after every one has been read. recordsOf takes target.shape,
  // so readShapeFields must have filled the same target first.
  target.records = std::move(r);
  target.recordsOf = target.shape;
  return eOk;
}

// The SAT text of the bodies of SAB bytes. The kernel's restore checks every pointer and ring; the text
// it writes of them then goes the way of any text a file brings (tried before it is read).
bool sabToSat(const OdUInt8* data, std::size_t size, std::string& text) {
  // There is no stream to open over zero bytes, and no body to be found in them.
  if (!size) return false;
  // fmemopen takes a non-const buffer, but mode "rb" only reads from it, so the caller's bytes
  // stay as they are.
  FILE* in = fmemopen(const_cast<OdUInt8*>(data), size, "rb");
  if (!in) return false;
  // Declared outside the try block so that whatever was restored, even before an exception, is
  // still listed for deletion at the end.
  ENTITY_LIST list;
  bool saved = false;
  try {
    // The false asks for the binary form on reading; the true in the save below asks for the text
    // form. That pair of flags is the whole conversion.
    const bool restored = api_restore_entity_list(in, false, list).ok();
    if (restored && list.count() > 0) {
      char* buffer = nullptr;
      std::size_t length = 0;
      // open_memstream sets buffer and length reliably only when the stream is flushed or closed,
      // so fclose has to come before text.assign. The buffer belongs to the caller and is released
      // with free, whether or not the save succeeded.
      if (FILE* out = open_memstream(&buffer, &length)) {
        saved = api_save_entity_list(out, true, list).ok();
        std::fclose(out);
        if (saved) text.assign(buffer, length);
      }
      std::free(buffer);
    }
  } catch (...) {
    saved = false;
  }
  std::fclose(in);
  // The restored entities belong to this function and are deleted on success and failure alike;
  // only the text leaves it.
  for (int i = 0; i < list.count(); ++i) api_del_entity(list[i]);
  return saved && !text.empty();
}

const OdString kModelerMarker(u"AcDbModelerGeometry");

// Groups of the modeler part: 70 version 1, the text lines as groups 1 (groups 3 carry on a line past
// 255 characters); SAT, or the kernel's text of a drawing saved before SAT while it is unchanged. The
// ciphered text is printable ASCII, which every code page keeps.
void writeShapeDxf(OdDbDxfFiler* f, const Brep& b) {
  f->wrSubclassMarker(kModelerMarker);
  f->wrInt16(70, 1);
  std::vector<std::string> lines;
  bool sat = false;
  // fileText is the same choice of text as in a drawing file's binary fields. The sat flag it sets
  // is not written here, since the reader tells the form from the text itself.
  cipherLines(b.fileText(sat), lines);
  // Empty lines stay: the kernel's reader counts some of them.
  for (const std::string& l : lines) {
    // A ciphered line of 600 characters becomes a group 1 with the first 255, a group 3 with the
    // next 255 and a group 3 with the last 90. An empty line becomes a group 1 with an empty
    // string, which keeps the line count.
    f->wrString(1, OdString(l.substr(0, 255).c_str()));
    for (std::size_t at = 255; at < l.size(); at += 255) f->wrString(3, OdString(l.substr(at, 255).c_str()));
  }
}

OdResult readShapeDxf(OdDbDxfFiler* f, Brep& target) {
  // The modeler part is required: without its marker there is no shape to read, and the entity
  // reports a bad sequence.
  if (!f->atSubclassData(kModelerMarker)) return eBadDxfSequence;
  std::vector<std::string> lines;
  while (!f->atEOF()) {
    int code = f->nextItem();
    if (code == 70) f->rdInt16();
    else if (code == 1 || code == 3) {
      OdAnsiString a(f->rdString());
      // Group 1 starts a new line and group 3 lengthens the last one. A group 3 before any group 1
      // starts a line, because there is nothing yet to append to.
      if (code == 1 || lines.empty()) lines.emplace_back(a.c_str());
      else lines.back() += a.c_str();
    } else {
      // The first foreign group is handed back so that the next reader sees it. It is normally the
      // marker that readDxfTail looks for.
      f->pushBackItem();
      break;
    }
  }
  std::string text = decipherLines(lines);
  TopoDS_Shape s;
  acis_kit::EntityRecords records;
  // A DXF text comes from outside in every case, so it is passed as not trusted and is tried
  // before this process reads it.
  OdResult r = readText(text.data(), text.size(), s, false, &records);
  if (r != eOk) return r;
  // Worked out before the text is moved away on the next line. Asked for inside that call, it
  // could see a string already emptied.
  const bool sat = isSatText(text.data(), text.size());
  target.setReadFromFile(s, std::move(text), sat);
  target.records = std::move(records);
  target.recordsOf = target.shape;
  return eOk;
}

// What follows the modeler part in DXF: solids their subclass marker (and history handles, 350, which
// are read over), surfaces theirs with the isoline counts (71, 72; not kept).
enum class DxfTail { none, solid, surface };

void writeDxfTail(OdDbDxfFiler* f, DxfTail tail) {
  if (tail == DxfTail::solid) f->wrSubclassMarker(OdString(u"AcDb3dSolid"));
  // Only surfaces have more than a marker to write. The two isoline counts go out as 0 because the
  // entity does not store any.
  if (tail != DxfTail::surface) return;
  f->wrSubclassMarker(OdString(u"AcDbSurface"));
  f->wrInt16(71, 0);
  f->wrInt16(72, 0);
}

void readDxfTail(OdDbDxfFiler* f, DxfTail tail) {
  if (tail == DxfTail::none) return;
  // A missing tail is no error: the shape has been read by then, and the tail holds nothing that
  // is kept. The function leaves without consuming an item.
  if (!f->atSubclassData(OdString(tail == DxfTail::solid ? u"AcDb3dSolid" : u"AcDbSurface"))) return;
  while (!f->atEOF()) {
    const int code = f->nextItem();
    // For a solid any code but 350 ends the tail; for a surface any code but 71 and 72 does. The
    // item that ends it is pushed back, since it may be the marker of a derived class:
    // OdDbRevolvedSurface and OdDbExtrudedSurface look for theirs straight after this.
    if (tail == DxfTail::solid ? code != 350 : code != 71 && code != 72) {
      f->pushBackItem();
      break;
    }
  }
}

// A measure of the shape, the kernel's exceptions turned into a status.
OdResult measure(const Brep& b, double& value, double (*f)(const TopoDS_Shape&)) {
  // The value is assigned after f has returned, so an exception from the kernel leaves the
  // caller's number as it was and comes back as a status.
  return guarded([&] {
    value = f(b.shape);
    return eOk;
  });
}

OdGePoint3d centroidOf(const TopoDS_Shape& s) {
  OdGePoint3d c;
  // The status is dropped on purpose of the signature: callers get a point in every case, and a
  // failed measure leaves the default-constructed one.
  guarded([&] {
    c = volumeCentroid(s);
    return eOk;
  });
  return c;
}

}  // namespace
}  // namespace kitsolid

using kitsolid::Access;

// What the three entities share. Grips: one, at the centroid, moving the whole shape.
#define KITSOLID_COMMON(C, IntoFaces, Tail)                                                              \
  C::C() : m_brep(new kitsolid::Brep) {}                                                                     \
  C::~C() = default;                                                                                         \
  bool C::isNull() const {                                                                                   \
    assertReadEnabled();                                                                                     \
    return m_brep->isNull();                                                                                 \
  }                                                                                                          \
  OdResult C::subGetGeomExtents(OdGeExtents3d& ext) const { return kitsolid::extents(m_brep->shape, ext); } \
  OdResult C::subTransformBy(const OdGeMatrix3d& m) {                                                        \
    bool kept = m_brep->liveRecords() != nullptr;                                                            \
    OdResult r = kitsolid::transform(m_brep->shape, m);                                                      \
    if (r == eOk && kept) m_brep->recordsOf = m_brep->shape;                                                 \
    return r;                                                                                                \
  }                                                                                                          \
  void* C::body() const {                                                                                    \
    assertReadEnabled();                                                                                     \
    if (m_brep->isNull()) return nullptr;                                                                    \
    const acis_kit::EntityRecords* r = m_brep->liveRecords();                                                \
    return acis_kit::shapeToBody(m_brep->shape, r ? *r : acis_kit::EntityRecords());                         \
  }                                                                                                          \
  OdResult C::setBody(const void* b) {                                                                       \
    assertWriteEnabled();                                                                                    \
    TopoDS_Shape s;                                                                                          \
    acis_kit::EntityRecords r;                                                                               \
    if (!b || !acis_kit::bodyToShape(static_cast<const BODY*>(b), s, r)) return eInvalidInput;               \
    m_brep->shape = s;                                                                                       \
    m_brep->records = std::move(r);                                                                          \
    m_brep->recordsOf = s;                                                                                   \
    return eOk;                                                                                              \
  }                                                                                                          \
  OdResult C::subExplode(OdRxObjectPtrArray& set) const {                                                    \
    return kitsolid::explodeShape(this, m_brep->shape, IntoFaces, set);                                      \
  }                                                                                                          \
  bool C::subWorldDraw(OdGiWorldDraw* wd) const {                                                            \
    kitsolid::guarded([&] {                                                                                  \
      kitsolid::draw(m_brep->shape, wd);                                                                     \
      return eOk;                                                                                            \
    });                                                                                                      \
    return true;                                                                                             \
  }                                                                                                          \
  OdResult C::subGetGripPoints(OdGePoint3dArray& pts) const {                                                \
    if (!m_brep->isNull()) pts.append(kitsolid::centroidOf(m_brep->shape));                                  \
    return eOk;                                                                                              \
  }                                                                                                          \
  OdResult C::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {                   \
    for (int i : indices)                                                                                    \
      if (i != 0) return eInvalidIndex;                                                                      \
    if (indices.isEmpty()) return eOk;                                                                       \
    return kitsolid::transform(m_brep->shape, OdGeMatrix3d::translation(offset));                           \
  }                                                                                                          \
  OdResult C::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }            \
  OdResult C::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {                \
    return subMoveGripPointsAt(indices, offset);                                                             \
  }                                                                                                          \
  OdResult C::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,    \
                                const OdGeMatrix3d&, OdGePoint3dArray& pts, OdIntArray&) const {             \
    return kitsolid::guarded([&] {                                                                           \
      kitsolid::edgeSnaps(m_brep->shape, mode, pts);                                                         \
      return eOk;                                                                                            \
    });                                                                                                      \
  }                                                                                                          \
  OdResult C::dwgInFields(OdDbDwgFiler* filer) {                                                             \
    OdResult r = OdDbEntity::dwgInFields(filer);                                                             \
    if (r != eOk) return r;                                                                                  \
    kitsolid::Brep b;                                                                                        \
    if ((r = kitsolid::readShapeFields(filer, b)) != eOk) return r;                                          \
    if ((r = kitsolid::readRecords(filer, b)) != eOk) return r;                                              \
    *m_brep = b;                                                                                             \
    return eOk;                                                                                              \
  }                                                                                                          \
  void C::dwgOutFields(OdDbDwgFiler* filer) const {                                                          \
    OdDbEntity::dwgOutFields(filer);                                                                         \
    kitsolid::writeShapeFields(filer, *m_brep);                                                        \
    kitsolid::writeRecords(filer, *m_brep);                                                            \
  }                                                                                                          \
  OdResult C::dxfInFields(OdDbDxfFiler* filer) {                                                             \
    OdResult r = OdDbEntity::dxfInFields(filer);                                                             \
    if (r != eOk) return r;                                                                                  \
    kitsolid::Brep b;                                                                                        \
    if ((r = kitsolid::readShapeDxf(filer, b)) != eOk) return r;                                             \
    kitsolid::readDxfTail(filer, Tail);                                                                      \
    *m_brep = b;                                                                                             \
    return eOk;                                                                                              \
  }                                                                                                          \
  void C::dxfOutFields(OdDbDxfFiler* filer) const {                                                          \
    OdDbEntity::dxfOutFields(filer);                                                                         \
    kitsolid::writeShapeDxf(filer, *m_brep);                                                           \
    kitsolid::writeDxfTail(filer, Tail);                                                                     \
  }

// The true given to OdDb3dSolid alone makes explode split even a one-face shape into faces; the
// last argument picks the DXF tail. In the shared members, subTransformBy asks for live records
// before the transform, because afterwards the shape no longer matches recordsOf, and ties them
// again on success. Both field readers fill a local Brep and assign it at the end, so a failed
// read keeps the old shape. Grip and stretch edits accept index 0 only; an empty index list is a
// successful no-op.
KITSOLID_COMMON(OdDbRegion, false, kitsolid::DxfTail::none)
KITSOLID_COMMON(OdDbBody, false, kitsolid::DxfTail::none)
KITSOLID_COMMON(OdDb3dSolid, true, kitsolid::DxfTail::solid)
KITSOLID_COMMON(OdDbSurface, false, kitsolid::DxfTail::surface)

// Regions.

OdResult OdDbRegion::createFromCurves(const OdRxObjectPtrArray& curves, OdRxObjectPtrArray& regions) {
  // The short form runs the full one and throws away the list of curves used.
  OdRxObjectPtrArray used;
  return createFromCurves(curves, regions, used);
}

OdResult OdDbRegion::createFromCurves(const OdRxObjectPtrArray& curves, OdRxObjectPtrArray& regions,
                                      OdRxObjectPtrArray& usedCurves) {
  std::vector<TopoDS_Shape> faces;
  // Runs parallel to faces: used[i] holds the positions in the input array of the curves that
  // bound faces[i].
  std::vector<std::vector<unsigned int>> used;
  OdResult r = kitsolid::regionsFromCurves(curves, faces, used);
  // Both output arrays are appended to, not cleared, and a failure here returns before either has
  // been touched.
  if (r != eOk) return r;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    // Layer, colour and the other entity properties come from the first curve of the loop, so
    // used[i] must name at least one curve. A curve that bounds two of the faces is added to
    // usedCurves once for each.
    const OdDbEntity* first = OdDbEntity::cast(curves[used[i].front()].get()).get();
    regions.append(OdRxObjectPtr(Access::make<OdDbRegion>(faces[i], first)));
    for (unsigned int k : used[i]) usedCurves.append(curves[k]);
  }
  return eOk;
}

OdResult OdDbRegion::getArea(double& a) const {
  assertReadEnabled();
  return kitsolid::measure(*m_brep, a, kitsolid::area);
}

OdResult OdDbRegion::getPerimeter(double& p) const {
  assertReadEnabled();
  // The perimeter is summed face by face, so an edge shared by two faces of the region counts
  // twice.
  return kitsolid::measure(*m_brep, p, kitsolid::perimeter);
}

OdResult OdDbRegion::getNormal(OdGeVector3d& n) const {
  assertReadEnabled();
  // Fails when there is no face, when a face is not flat, or when the faces do not lie in one
  // plane. The direction is that of the first face met, turned round if that face is reversed.
  // Since it is set at the first face, n may have changed even when eNotApplicable comes back.
  return kitsolid::guarded([&] { return kitsolid::planeNormal(m_brep->shape, n) ? eOk : eNotApplicable; });
}

OdResult OdDbRegion::subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const {
  OdGeVector3d n;
  OdGePoint3dArray pts;
  // The plane needs a normal and a point on it; the point is the region's first vertex. A boundary
  // without vertices leaves nothing to anchor the plane to and counts as not applicable. Both
  // outputs are set only after this has succeeded.
  OdResult r = kitsolid::guarded([&] {
    if (!kitsolid::planeNormal(m_brep->shape, n)) return eNotApplicable;
    kitsolid::vertices(m_brep->shape, pts);
    return pts.isEmpty() ? eNotApplicable : eOk;
  });
  if (r != eOk) return r;
  plane.set(pts[0], n);
  planarity = OdDb::kPlanar;
  return eOk;
}

OdResult OdDbRegion::subIntersectWith(const OdDbEntity* other, OdDb::Intersect type, OdGePoint3dArray& points,
                                      OdGsMarker, OdGsMarker) const {
  if (!other) return eInvalidInput;
  // The boundary curves are never extended themselves. A request to extend the other entity, or
  // both, becomes one to extend the other only; a request to extend this region falls back to no
  // extension.
  const OdDb::Intersect loops =
      type == OdDb::kExtendArg || type == OdDb::kExtendBoth ? OdDb::kExtendArg : OdDb::kOnBothOperands;
  // The crossing points are those of the region's boundary, found piece by piece on the exploded
  // curves. A line that passes through the inside of the region without meeting the boundary gives
  // no point.
  OdRxObjectPtrArray parts;
  OdResult r = explode(parts);
  if (r != eOk) return r;
  for (const OdRxObjectPtr& part : parts) {
    // A region of several faces explodes into one region a face, which gives its boundary in turn.
    OdDbEntityPtr e = OdDbEntity::cast(part);
    if (e.isNull()) continue;
    OdGePoint3dArray found;
    // A piece that cannot be intersected is passed over and the others still count, so eOk with no
    // points is a possible result.
    if (e->intersectWith(other, loops, found) != eOk) continue;
    // Two boundary curves that meet at a corner both report it; the point is added once. The
    // comparison also covers points that the caller already had in the array.
    for (const OdGePoint3d& p : found)
      if (std::none_of(points.begin(), points.end(), [&](const OdGePoint3d& q) { return q.isEqualTo(p); }))
        points.append(p);
  }
  return eOk;
}

OdResult OdDbRegion::getAreaProp(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis,
                                  double& perimeter, double& area, OdGePoint2d& centroid, double momInertia[2],
                                  double& prodInertia, double prinMoments[2], OdGeVector2d prinAxes[2],
                                  double radiiGyration[2], OdGePoint2d& extentsLow, OdGePoint2d& extentsHigh) const {
  assertReadEnabled();
  kitsolid::AreaProps p;
  // Everything below is expressed in the caller's frame. areaProps refuses axes that are not of
  // unit length or not at right angles, a region off the frame's plane, and an area that is not
  // above zero.
  OdResult r = kitsolid::areaProps(m_brep->shape, origin, xAxis, yAxis, p);
  if (r != eOk) return r;
  // Measured before the other outputs are written. If this fails, they still hold what the caller
  // had in them.
  r = kitsolid::measure(*m_brep, perimeter, kitsolid::perimeter);
  if (r != eOk) return r;
  area = p.area;
  centroid.set(p.centroid[0], p.centroid[1]);
  for (int i = 0; i < 2; ++i) {
    momInertia[i] = p.moments[i];
    prinMoments[i] = p.principal[i];
    prinAxes[i].set(p.axes[i][0], p.axes[i][1]);
    // The division is sound because areaProps has already refused an area of zero. For a rectangle
    // 4 wide and 2 high with a corner at the origin, the moment about the x axis is 2.667 about
    // the centroid plus 8 for the shift, 10.667 in all; divided by the area 8 and rooted, the
    // radius is 1.155.
    radiiGyration[i] = std::sqrt(std::fabs(p.moments[i]) / p.area);
  }
  prodInertia = p.product;
  extentsLow.set(p.low[0], p.low[1]);
  extentsHigh.set(p.high[0], p.high[1]);
  return eOk;
}

OdResult OdDbRegion::booleanOper(OdDb::BoolOperType op, OdDbRegion* other) {
  assertWriteEnabled();
  // Combining a region with itself is refused, since the operand is emptied at the end and that
  // would empty the result.
  if (!other || other == this) return eInvalidInput;
  other->assertWriteEnabled();
  // These are references into the two entities, so the assignments at the end of the function
  // change the regions themselves.
  TopoDS_Shape& a = m_brep->shape;
  TopoDS_Shape& b = Access::shape(other);
  OdResult r = kitsolid::guarded([&] {
    // Empty operands have no plane to compare; they go on to kitsolid::boolean, which decides what
    // they mean for the operation.
    if (a.IsNull() || b.IsNull()) return eOk;
    // Both regions are put in one compound so that planeNormal tests all their faces against one
    // plane. Regions facing opposite ways still pass, because it compares the axes for being
    // parallel. Regions in parallel planes 1 apart fail by the distance test.
    TopoDS_Compound both;
    BRep_Builder builder;
    builder.MakeCompound(both);
    builder.Add(both, a);
    builder.Add(both, b);
    OdGeVector3d n;
    return kitsolid::planeNormal(both, n) ? eOk : eInvalidInput;
  });
  if (r != eOk) return r;
  // The result is built apart, so a failed operation leaves both regions intact. On success the
  // other region gives up its shape and stays as an empty entity.
  TopoDS_Shape out;
  if ((r = kitsolid::boolean(op, a, b, out)) != eOk) return r;
  a = out;
  b.Nullify();
  return eOk;
}

// Bodies.

OdResult OdDbBody::getArea(double& a) const {
  assertReadEnabled();
  return kitsolid::measure(*m_brep, a, kitsolid::area);
}

// Solids.

namespace {
// Replaces the solid's shape with what the construction makes; a failure leaves it as it was.
template <class Make>
OdResult build(TopoDS_Shape& target, Make make) {
  TopoDS_Shape s;
  OdResult r = make(s);
  if (r == eOk) target = s;
  return r;
}

// One null result stands for both a missing and an empty region, so callers need a single test.
// The pointer leads into the region's own shape and is good only while the region lives and keeps
// that shape.
const TopoDS_Shape* regionShape(const OdDbRegion* region) {
  if (!region) return nullptr;
  region->assertReadEnabled();
  return region->isNull() ? nullptr : &Access::shape(region);
}
}  // namespace

bool kitsolid::entityShape(const OdDbEntity* entity, TopoDS_Shape& shape) {
  if (!entity) return false;
  // A shape is copied out for the first class that fits, even when it is null, and then the
  // function returns false. Derived surfaces are caught by the OdDbSurface cast. For an entity of
  // some other class the argument is left untouched.
  entity->assertReadEnabled();
  if (const OdDb3dSolid* solid = OdDb3dSolid::cast(entity).get()) shape = Access::shape(solid);
  else if (const OdDbRegion* region = OdDbRegion::cast(entity).get()) shape = Access::shape(region);
  else if (const OdDbBody* body = OdDbBody::cast(entity).get()) shape = Access::shape(body);
  else if (const OdDbSurface* surface = OdDbSurface::cast(entity).get()) shape = Access::shape(surface);
  else return false;
  return !shape.IsNull();
}

OdResult kitsolid::takeSabOfFile(OdDbEntity* entity, const OdUInt8* data, std::size_t size) {
  // Stays null for an entity that holds no Brep, which then ends in eNotApplicable before its
  // bytes are looked at.
  Brep* target = nullptr;
  if (OdDb3dSolid* solid = OdDb3dSolid::cast(entity).get()) target = &Access::brep(solid);
  else if (OdDbRegion* region = OdDbRegion::cast(entity).get()) target = &Access::brep(region);
  else if (OdDbBody* body = OdDbBody::cast(entity).get()) target = &Access::brep(body);
  else if (OdDbSurface* surface = OdDbSurface::cast(entity).get()) target = &Access::brep(surface);
  if (!target) return eNotApplicable;
  entity->assertWriteEnabled();
  std::string text;
  // The binary form is turned into SAT text first, so that it takes the same road as other texts
  // from a file: the trial, the parse and the records.
  if (!sabToSat(data, size, text)) return eInvalidInput;
  TopoDS_Shape s;
  acis_kit::EntityRecords records;
  const OdResult r = readText(text.data(), text.size(), s, false, &records);
  if (r != eOk) return r;
  // readText accepts a blank text as an empty shape. Here the file did bring bytes, so an empty
  // result is an error, and the entity keeps what it had until this test has passed.
  if (s.IsNull()) return eInvalidInput;
  target->setReadFromFile(s, std::move(text), true);
  target->records = std::move(records);
  target->recordsOf = target->shape;
  return eOk;
}

OdResult OdDb3dSolid::createBox(double x, double y, double z) {
  // This and the makers down to createPyramid share one pattern: the construction fills a fresh
  // shape inside build, and the solid takes it on eOk only. The dimensions are not checked at this
  // level; the status of the construction goes back to the caller unchanged.
  assertWriteEnabled();
  return build(m_brep->shape, [&](TopoDS_Shape& s) { return kitsolid::makeBox(x, y, z, s); });
}

OdResult OdDb3dSolid::createFrustum(double h, double rx, double ry, double top) {
  assertWriteEnabled();
  return build(m_brep->shape, [&](TopoDS_Shape& s) { return kitsolid::makeFrustum(h, rx, ry, top, s); });
}

OdResult OdDb3dSolid::createSphere(double r) {
  assertWriteEnabled();
  return build(m_brep->shape, [&](TopoDS_Shape& s) { return kitsolid::makeSphere(r, s); });
}

OdResult OdDb3dSolid::createTorus(double major, double minor) {
  assertWriteEnabled();
  return build(m_brep->shape, [&](TopoDS_Shape& s) { return kitsolid::makeTorus(major, minor, s); });
}

OdResult OdDb3dSolid::createWedge(double x, double y, double z) {
  assertWriteEnabled();
  return build(m_brep->shape, [&](TopoDS_Shape& s) { return kitsolid::makeWedge(x, y, z, s); });
}

OdResult OdDb3dSolid::createPyramid(double h, int sides, double r, double top) {
  assertWriteEnabled();
  return build(m_brep->shape, [&](TopoDS_Shape& s) { return kitsolid::makePyramid(h, sides, r, top, s); });
}

OdResult OdDb3dSolid::extrude(const OdDbRegion* region, double height, double taper) {
  assertWriteEnabled();
  // The profile is looked at in place, not copied. A null pointer covers both no region and an
  // empty one.
  const TopoDS_Shape* profile = regionShape(region);
  if (!profile) return eInvalidInput;
  return build(m_brep->shape, [&](TopoDS_Shape& s) { return kitsolid::extrude(*profile, height, taper, s); });
}

OdResult OdDb3dSolid::extrudeAlongPath(const OdDbRegion* region, const OdDbCurve* path, double taper) {
  assertWriteEnabled();
  const TopoDS_Shape* profile = regionShape(region);
  if (!profile || !path) return eInvalidInput;
  return build(m_brep->shape,
               [&](TopoDS_Shape& s) { return kitsolid::extrudeAlongPath(*profile, path, taper, s); });
}

OdResult OdDb3dSolid::revolve(const OdDbRegion* region, const OdGePoint3d& p, const OdGeVector3d& d, double angle) {
  assertWriteEnabled();
  const TopoDS_Shape* profile = regionShape(region);
  if (!profile) return eInvalidInput;
  return build(m_brep->shape, [&](TopoDS_Shape& s) { return kitsolid::revolve(*profile, p, d, angle, s); });
}

OdResult OdDb3dSolid::revolve(const OdDbEntity* entity, const OdGePoint3d& p, const OdGeVector3d& d, double angle,
                              double start, const OdDbRevolveOptions& options) {
  assertWriteEnabled();
  if (!entity) return eInvalidInput;
  // Options that the revolve below cannot follow are refused at the start, rather than ignored and
  // answered with a solid of another form.
  if (options.draftAngle() != 0.0 || options.twistAngle() != 0.0) return eNotImplementedYet;
  OdDbRegionPtr profile;
  if (const OdDbRegion* region = OdDbRegion::cast(entity).get()) {
    if (region->isNull()) return eInvalidInput;
    // A separate region over the same shape, because a start angle turns the profile and the
    // caller's region is const and must stay where it is.
    profile = Access::make<OdDbRegion>(Access::shape(region), region);
  } else {
    OdRxObjectPtrArray curves, regions;
    // The array takes non-const pointers, hence the cast; createFromCurves gets the array as
    // const. The one entity must close exactly one region by itself, so an open curve or one that
    // gives several regions is refused.
    curves.append(OdRxObjectPtr(const_cast<OdDbEntity*>(entity)));
    if (OdDbRegion::createFromCurves(curves, regions) != eOk || regions.size() != 1) return eInvalidInput;
    profile = OdDbRegion::cast(regions[0]);
  }
  // A start angle is had by turning the profile about the axis before the sweep. With a start of
  // 90 degrees and an angle of 180, the profile is turned to 90 and then swept from there to 270.
  // A zero axis gives no direction to turn about.
  if (start != 0.0) {
    // Any length of the axis gives its direction (a small solid's axis is short).
    if (!(d.length() > 0.0)) return eInvalidInput;
    OdResult r = profile->transformBy(OdGeMatrix3d::rotation(start, d, p));
    if (r != eOk) return r;
  }
  return revolve(profile, p, d, angle);
}

OdResult OdDb3dSolid::booleanOper(OdDb::BoolOperType op, OdDb3dSolid* other) {
  assertWriteEnabled();
  if (!other || other == this) return eInvalidInput;
  other->assertWriteEnabled();
  kitsolid::Brep& b = Access::brep(other);
  // The face and edge records (their colours among them) follow the kernel's history.
  TopoDS_Shape s;
  acis_kit::EntityRecords records;
  // The records of both solids go in and the result's come out in a separate object, since the
  // input pointers may lead into the very records that are replaced below.
  OdResult r = kitsolid::boolean(op, m_brep->shape, b.shape, s, m_brep->liveRecords(), b.liveRecords(), &records);
  if (r != eOk) return r;
  // Nothing was changed up to this point. Shape, records and recordsOf are now replaced together,
  // and the other solid is emptied last; its entity remains.
  m_brep->shape = s;
  m_brep->records = std::move(records);
  m_brep->recordsOf = s;
  b.shape.Nullify();
  return eOk;
}

OdResult OdDb3dSolid::getSection(const OdGePlane& plane, OdDbRegionPtr& region) const {
  assertReadEnabled();
  // Dropped first, so that a failure cannot leave an older region in the caller's pointer. eOk
  // with a null region means that the section came out empty.
  region.release();
  TopoDS_Shape s;
  OdResult r = kitsolid::section(m_brep->shape, plane, s);
  if (r == eOk && !s.IsNull()) region = Access::make<OdDbRegion>(s, this);
  return r;
}

namespace {
// A slice by `cut` (positive part, negative part, the solid's records and each part's): the solid keeps
// the part away from the normal, the part on the normal's side is the other one. Both keep the colours
// of the faces and edges they took.
template <class Cut>
OdResult sliceInto(const OdDb3dSolid* self, kitsolid::Brep& own, bool getNegHalfToo, OdDb3dSolidPtr& negHalf, Cut cut) {
  negHalf.release();
  TopoDS_Shape pos, neg;
  acis_kit::EntityRecords posRecords, negRecords;
  // The cut only reads the solid and writes to locals, so when it fails the solid is whole and
  // negHalf is null.
  OdResult r = cut(pos, neg, own.liveRecords(), &posRecords, &negRecords);
  if (r != eOk) return r;
  own.shape = neg;
  own.records = std::move(negRecords);
  own.recordsOf = neg;
  // The part on the normal's side is handed over only when it is wanted and there is one. A null
  // negHalf with eOk is therefore a valid answer, and when the part is not asked for it is simply
  // lost.
  if (getNegHalfToo && !pos.IsNull()) {
    negHalf = Access::make<OdDb3dSolid>(pos, self);
    kitsolid::Brep& b = Access::brep(negHalf.get());
    b.records = std::move(posRecords);
    b.recordsOf = pos;
  }
  return eOk;
}
}  // namespace

OdResult OdDb3dSolid::getSlice(const OdGePlane& plane, bool getNegHalfToo, OdDb3dSolidPtr& negHalf) {
  assertWriteEnabled();
  // A reference to the shape that sliceInto overwrites. That works because the lambda has returned
  // before the overwrite. The parameter pack passes on the two parts, the live records and the two
  // record outputs in the order in which sliceInto gives them.
  const TopoDS_Shape& solid = m_brep->shape;
  return sliceInto(this, *m_brep, getNegHalfToo, negHalf, [&](auto&&... parts) {
    return kitsolid::slice(solid, plane, parts...);
  });
}

OdResult OdDb3dSolid::checkInterference(const OdDb3dSolid* other, bool createNewSolid, bool& interferes,
                                        OdDb3dSolidPtr& common) const {
  assertReadEnabled();
  // Both outputs are reset before the arguments are checked, so the caller reads a clear "no"
  // after any early return.
  interferes = false;
  common.release();
  if (!other) return eInvalidInput;
  other->assertReadEnabled();
  TopoDS_Shape s;
  // The common shape is worked out in either case; createNewSolid only decides whether it becomes
  // an entity.
  OdResult r = kitsolid::interference(m_brep->shape, Access::shape(other), interferes, s);
  if (r == eOk && interferes && createNewSolid) common = Access::make<OdDb3dSolid>(s, this);
  return r;
}

OdResult OdDb3dSolid::getMassProp(double& volume, OdGePoint3d& centroid, double mom[3], double prod[3],
                                  double prin[3], OdGeVector3d axes[3], double gyr[3], OdGeExtents3d& ext) const {
  assertReadEnabled();
  if (m_brep->isNull()) return eInvalidInput;
  return kitsolid::guarded([&] {
    // One call fills volume, centroid, moments, products, principal moments and axes, so a solid's
    // volume integral is run once. The moments are about the world origin, not about the centroid.
    kitsolid::massProps(m_brep->shape, volume, centroid, mom, prod, prin, axes);
    // The test for a volume above zero avoids a division by zero. For a box from the origin to (2,
    // 3, 4) the volume is 24 and the moment about x is 24 * (9 + 16) / 3 = 200, so the radius is
    // the root of 200 / 24, about 2.887.
    for (int i = 0; i < 3; ++i) gyr[i] = volume > 0.0 ? std::sqrt(std::fabs(mom[i]) / volume) : 0.0;
    return kitsolid::extents(m_brep->shape, ext);
  });
}

OdResult OdDb3dSolid::getVolume(double& v) const {
  assertReadEnabled();
  // A shape without a solid in it measures 0 with eOk, so an empty entity answers 0 here while
  // getMassProp refuses it.
  return kitsolid::measure(*m_brep, v, kitsolid::volume);
}

OdResult OdDb3dSolid::getArea(double& a) const {
  assertReadEnabled();
  return kitsolid::measure(*m_brep, a, kitsolid::area);
}

// ---- faces and edges as sub-entities

namespace kitsolid {
namespace {

// A record is a line holding a name, a blank and a decimal number. These two names are used for
// finding the lines and for writing them, so both sides change together.
const char kColourRecord[] = "color-adesk-attrib";
const char kTrueColourRecord[] = "truecolor-adesk-attrib";

bool startsRecord(const std::string& line, const char* name) {
  const std::size_t n = std::strlen(name);
  // The name must be matched whole: after it comes the line's end or a blank, so
  // "color-adesk-attribute 5" is not taken for a colour. A true colour line contains the shorter
  // name too, but not at its start, so the two kinds stay apart.
  return line.compare(0, n, name) == 0 && (line.size() == n || line[n] == ' ');
}

std::vector<std::string> recordLines(const std::string& records) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // Empty lines are left out and the last line needs no line end: "a", two line ends and "b" give
  // just "a" and "b". withColour can thus add a line end to each one without gathering blanks.
  while (at < records.size()) {
    std::size_t end = records.find('\n', at);
    if (end == std::string::npos) end = records.size();
    if (end > at) lines.push_back(records.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

bool recordValue(const std::string& line, const char* name, long& value) {
  if (!startsRecord(line, name)) return false;
  // strtol skips the blank after the name. errno is cleared first because strtol sets it on
  // overflow but does not reset it. A line with the name and no number leaves end at begin and
  // counts as no value; text after the number is ignored.
  const char* begin = line.c_str() + std::strlen(name);
  char* end = nullptr;
  errno = 0;
  value = std::strtol(begin, &end, 10);
  return end != begin && errno == 0;
}

// The colour of a face's or edge's records: the true colour where one is recorded, else the index (256
// by layer, 0 by block); by layer without either.
OdCmEntityColor recordColour(const std::string& records) {
  OdCmEntityColor index, trueColour;
  bool haveTrue = false;
  for (const std::string& line : recordLines(records)) {
    long v = 0;
    if (recordValue(line, kTrueColourRecord, v)) {
      OdCmEntityColor c;
      // withColour writes the 32-bit colour as a signed number, so one with its top bit set is
      // stored as negative. This cast brings the same bits back. A value that does not turn out to
      // be an RGB colour is passed over and the index stands.
      c.setColor(static_cast<OdUInt32>(v));
      if (c.isByColor()) {
        trueColour = c;
        haveTrue = true;
      }
    } else if (recordValue(line, kColourRecord, v) && v >= 0 && v <= 256) {
      // Only 0 to 256 get here. Where several lines of one kind are present the last valid one
      // wins, while a true colour beats an index wherever either stands in the text.
      index.setColorIndex(static_cast<OdInt16>(v));
    }
  }
  return haveTrue ? trueColour : index;
}

// The records with their colour replaced: by layer keeps none; an RGB colour records its nearest index
// too, for readers that take only indices.
std::string withColour(const std::string& records, const OdCmEntityColor& c) {
  std::string out;
  // Lines of other kinds are kept, in their order; only the two colour lines are taken out, so
  // setting a colour again replaces it rather than adding a second.
  for (const std::string& line : recordLines(records))
    if (!startsRecord(line, kColourRecord) && !startsRecord(line, kTrueColourRecord)) out += line + '\n';
  // By layer is what recordColour returns when it finds no colour line, so it needs none. A record
  // that held nothing but a colour becomes an empty string.
  if (c.isByLayer()) return out;
  out += std::string(kColourRecord) + ' ' + std::to_string(c.isByColor() ? OdCmEntityColor::lookUpACI(c.red(), c.green(), c.blue()) : c.colorIndex()) + '\n';
  // The true colour line goes out beside the index line, and recordColour prefers it on reading,
  // so the RGB value survives exactly and the nearest index serves only as a stand-by.
  if (c.isByColor())
    out += std::string(kTrueColourRecord) + ' ' + std::to_string(static_cast<OdInt32>(c.color())) + '\n';
  return out;
}

}  // namespace

// Lists the faces and edges that count as sub-entities and keeps the lists until the shape
// changes. IsEqual compares geometry handle, location and orientation, so even a moved shape is
// counted afresh. The edge map is filled from the edge list in the same pass, which lets
// edgePosition answer with a position in that list. The returned reference shows the new lists
// after a later recount, so positions and references should not be held across an edit.
const std::pair<std::vector<TopoDS_Shape>, std::vector<TopoDS_Shape>>& Brep::counted() const {
  if (!m_countedValid || !m_countedOf.IsEqual(shape)) {
    m_counted.first.clear();
    m_counted.second.clear();
    m_edgeIndex.Clear();
    acis_kit::countedFacesAndEdges(shape, m_counted.first, m_counted.second);
    for (const TopoDS_Shape& e : m_counted.second) m_edgeIndex.Add(e);
    m_countedOf = shape;
    m_countedValid = true;
  }
  return m_counted;
}

// The call to counted() brings the map up to date before it is asked. The map counts from 1 and
// answers 0 for an unknown edge, so taking off 1 gives a position from 0, or -1 for an edge that
// is no sub-entity, such as a seam.
long Brep::edgePosition(const TopoDS_Shape& edge) const {
  counted();
  return static_cast<long>(m_edgeIndex.FindIndex(edge)) - 1;
}

namespace {

// The position of a face or edge id in the kernel's order; -1 when there is none.
long subentPosition(const OdDbSubentId& id, const std::vector<TopoDS_Shape>& faces, const std::vector<TopoDS_Shape>& edges) {
  // An id of some other type gets a count of 0 and so fails the range test. For a cube with 6
  // faces, face ids 1 to 6 give positions 0 to 5, while 0 and 7 give -1.
  const std::size_t n = id.type() == OdDb::kFaceSubentType ? faces.size() : id.type() == OdDb::kEdgeSubentType ? edges.size() : 0;
  if (id.index() < 1 || static_cast<std::size_t>(id.index()) > n) return -1;
  return static_cast<long>(id.index() - 1);
}

}  // namespace
}  // namespace kitsolid

OdResult OdDb3dSolid::getSubentIds(OdDb::SubentType type, OdArray<OdDbSubentId>& ids) const {
  assertReadEnabled();
  ids.clear();
  // Only faces and edges can be listed. The caller's array has been emptied by then, so it holds
  // no ids from an earlier call.
  if (type != OdDb::kFaceSubentType && type != OdDb::kEdgeSubentType) return eInvalidInput;
  return kitsolid::guarded([&] {
    const std::vector<TopoDS_Shape>& faces = m_brep->countedFaces();
    const std::vector<TopoDS_Shape>& edges = m_brep->countedEdges();
    const std::size_t n = type == OdDb::kFaceSubentType ? faces.size() : edges.size();
    // Ids are positions plus one in the order of the current shape, not lasting names. After an
    // edit that replaces the shape they have to be fetched again.
    for (std::size_t i = 0; i < n; ++i) ids.append(OdDbSubentId(type, static_cast<OdGsMarkerIndex>(i + 1)));
    return eOk;
  });
}

OdResult OdDb3dSolid::getEdgesOfFace(const OdDbSubentId& face, OdArray<OdDbSubentId>& edgeIds) const {
  assertReadEnabled();
  edgeIds.clear();
  return kitsolid::guarded([&] {
    const std::vector<TopoDS_Shape>& faces = m_brep->countedFaces();
    const std::vector<TopoDS_Shape>& edges = m_brep->countedEdges();
    if (face.type() != OdDb::kFaceSubentType) return eInvalidInput;
    const long at = kitsolid::subentPosition(face, faces, edges);
    if (at < 0) return eInvalidInput;
    // In the face's own order, each once; seams and degenerate edges are no sub-entities.
    std::vector<long> seen;
    // The explorer can meet the same edge more than once in a face, hence the list of those seen.
    // An edge outside the counted list has position -1 and is skipped.
    for (TopExp_Explorer ex(faces[at], TopAbs_EDGE); ex.More(); ex.Next()) {
      const long i = m_brep->edgePosition(ex.Current());
      if (i < 0 || std::find(seen.begin(), seen.end(), i) != seen.end()) continue;
      seen.push_back(i);
      edgeIds.append(OdDbSubentId(OdDb::kEdgeSubentType, static_cast<OdGsMarkerIndex>(i + 1)));
    }
    return eOk;
  });
}

OdResult OdDb3dSolid::isPlanarFace(const OdDbSubentId& face, bool& planar) const {
  assertReadEnabled();
  planar = false;
  return kitsolid::guarded([&] {
    const std::vector<TopoDS_Shape>& faces = m_brep->countedFaces();
    const std::vector<TopoDS_Shape>& edges = m_brep->countedEdges();
    if (face.type() != OdDb::kFaceSubentType) return eInvalidInput;
    const long at = kitsolid::subentPosition(face, faces, edges);
    if (at < 0) return eInvalidInput;
    // The surface is taken without its trimming to the face (Standard_False), which saves working
    // out the bounds when only its kind is asked for.
    planar = BRepAdaptor_Surface(TopoDS::Face(faces[at]), Standard_False).GetType() == GeomAbs_Plane;
    return eOk;
  });
}

OdResult OdDb3dSolid::getSubentColor(const OdDbSubentId& id, OdCmColor& colour) const {
  assertReadEnabled();
  return kitsolid::guarded([&] {
    const std::vector<TopoDS_Shape>& faces = m_brep->countedFaces();
    const std::vector<TopoDS_Shape>& edges = m_brep->countedEdges();
    const long at = kitsolid::subentPosition(id, faces, edges);
    if (at < 0) return eInvalidInput;
    const acis_kit::EntityRecords* r = m_brep->liveRecords();
    // The list may be missing or shorter than the number of faces or edges. Either case yields an
    // empty record below, which reads as by layer.
    const std::vector<std::string>* list = r ? (id.type() == OdDb::kFaceSubentType ? &r->faces : &r->edges) : nullptr;
    colour = OdCmColor(kitsolid::recordColour(list && (std::size_t)at < list->size() ? (*list)[at] : std::string()));
    return eOk;
  });
}

OdResult OdDb3dSolid::setSubentColor(const OdDbSubentId& id, const OdCmColor& colour) {
  assertWriteEnabled();
  return kitsolid::guarded([&] {
    const std::vector<TopoDS_Shape>& faces = m_brep->countedFaces();
    const std::vector<TopoDS_Shape>& edges = m_brep->countedEdges();
    const long at = kitsolid::subentPosition(id, faces, edges);
    if (at < 0) return eInvalidInput;
    const OdCmEntityColor& c = colour.entityColor();
    // Only the four colour methods that a record can hold are accepted. Others are refused before
    // any record is changed.
    if (!c.isByLayer() && !c.isByBlock() && !c.isByACI() && !c.isByColor()) return eInvalidInput;
    acis_kit::EntityRecords records;
    if (const acis_kit::EntityRecords* live = m_brep->liveRecords()) records = *live;
    // The edit is made on a copy with one slot for each face and edge, so that position at exists
    // even when there were no live records. A cube then has 6 face and 12 edge slots, most of them
    // empty at first; records already there keep their places.
    records.faces.resize(faces.size());
    records.edges.resize(edges.size());
    std::string& rec = id.type() == OdDb::kFaceSubentType ? records.faces[at] : records.edges[at];
    rec = kitsolid::withColour(rec, c);
    // The shape stays the same and only its records are replaced. recordsOf is set again because
    // the solid may have had no live records before this.
    m_brep->records = std::move(records);
    m_brep->recordsOf = m_brep->shape;
    return eOk;
  });
}

// ---- surfaces

OdDbNurbSurface::OdDbNurbSurface() = default;
OdDbNurbSurface::~OdDbNurbSurface() = default;

OdResult OdDbSurface::getArea(double& a) const {
  assertReadEnabled();
  return kitsolid::measure(*m_brep, a, kitsolid::area);
}

OdResult OdDbSurface::thicken(double thickness, bool bothSides, OdDb3dSolidPtr& solid) const {
  assertReadEnabled();
  solid.release();
  TopoDS_Shape s;
  // The surface itself is only read. The solid is made with the surface's properties, and the
  // pointer stays null when the kernel fails.
  OdResult r = kitsolid::thicken(m_brep->shape, thickness, bothSides, s);
  if (r == eOk) solid = Access::make<OdDb3dSolid>(s, this);
  return r;
}

OdResult OdDbSurface::booleanUnion(const OdDbSurface* other, OdDbSurfacePtr& newSurface) const {
  assertReadEnabled();
  newSurface.release();
  if (!other || m_brep->isNull()) return eInvalidInput;
  other->assertReadEnabled();
  // Access::brep has no const form, so the const is cast away; the operand is only read through
  // it. Unlike the solids' booleanOper, this leaves both operands as they were.
  const kitsolid::Brep& b = Access::brep(const_cast<OdDbSurface*>(other));
  if (b.isNull()) return eInvalidInput;
  TopoDS_Shape s;
  acis_kit::EntityRecords records;
  OdResult r = kitsolid::boolean(0, m_brep->shape, b.shape, s, m_brep->liveRecords(), b.liveRecords(), &records);
  if (r != eOk) return r;
  // A union of two surfaces that are not empty cannot rightly be empty, so a null shape is
  // reported as a failure rather than returned as an empty surface.
  if (s.IsNull()) return eGeneralModelingFailure;
  // The union is a surface of no particular making.
  OdDbSurfacePtr made = Access::make<OdDbSurface>(s, this);
  kitsolid::Brep& mb = Access::brep(made.get());
  mb.records = std::move(records);
  mb.recordsOf = s;
  newSurface = made;
  return eOk;
}

OdDbRevolvedSurface::OdDbRevolvedSurface() = default;
OdDbRevolvedSurface::~OdDbRevolvedSurface() = default;

OdResult OdDbRevolvedSurface::createRevolvedSurface(const OdDbEntity* entity, const OdGePoint3d& p,
                                                    const OdGeVector3d& d, double angle, double start,
                                                    const OdDbRevolveOptions& options, bool) {
  assertWriteEnabled();
  const OdDbCurve* curve = OdDbCurve::cast(entity).get();
  if (!curve) return eInvalidInput;
  // Draft and twist are refused, since the sheet below is made from the axis and the two angles
  // alone.
  if (options.draftAngle() != 0.0 || options.twistAngle() != 0.0) return eNotImplementedYet;
  TopoDS_Wire wire;
  OdResult r = kitsolid::guarded([&] { return kitsolid::curveWire(curve, wire); });
  if (r != eOk) return r;
  TopoDS_Shape s;
  if ((r = kitsolid::revolveSheet(wire, p, d, angle, start, s)) != eOk) return r;
  // Shape and sweep data are set together at the very end. The axis and angle getters and the
  // filers answer from m_sweep and do not derive it from the shape, so the two must be kept in
  // step by whoever changes either.
  Access::brep(this).shape = s;
  m_sweep = Sweep{p, d, angle, start};
  return eOk;
}

OdGePoint3d OdDbRevolvedSurface::axisPnt() const {
  assertReadEnabled();
  return m_sweep.axisPoint;
}
OdGeVector3d OdDbRevolvedSurface::axisVec() const {
  assertReadEnabled();
  return m_sweep.axisDir;
}
double OdDbRevolvedSurface::revolveAngle() const {
  assertReadEnabled();
  return m_sweep.revolveAngle;
}
double OdDbRevolvedSurface::startAngle() const {
  assertReadEnabled();
  return m_sweep.startAngle;
}

OdResult OdDbRevolvedSurface::subTransformBy(const OdGeMatrix3d& m) {
  // The base goes first, because it refuses matrices that the shape cannot take. The sweep data
  // then stay with the untouched shape.
  OdResult r = OdDbSurface::subTransformBy(m);
  if (r != eOk) return r;
  m_sweep.axisPoint.transformBy(m);
  // A vector takes the linear part of the matrix only, so a move leaves it alone and a scaling by
  // 2 turns (0, 0, 1) into (0, 0, 2). The axis is therefore not kept at unit length. The two
  // angles are left as they are.
  m_sweep.axisDir.transformBy(m);
  return eOk;
}

// DWG fields after the surface's: version 1, the axis point and direction, the revolve and start angles.
OdResult OdDbRevolvedSurface::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbSurface::dwgInFields(filer);
  if (r != eOk) return r;
  if ((r = kitent::readVersion(filer, 1)) != eOk) return r;
  // Read into a local and assigned at the end. The order of the reads must be that of
  // dwgOutFields, since DWG fields carry no codes to tell them apart.
  Sweep read;
  read.axisPoint = filer->rdPoint3d();
  read.axisDir = filer->rdVector3d();
  read.revolveAngle = filer->rdDouble();
  read.startAngle = filer->rdDouble();
  m_sweep = read;
  return eOk;
}

void OdDbRevolvedSurface::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbSurface::dwgOutFields(filer);
  kitent::writeVersion(filer, 1);
  filer->wrPoint3d(m_sweep.axisPoint);
  filer->wrVector3d(m_sweep.axisDir);
  filer->wrDouble(m_sweep.revolveAngle);
  filer->wrDouble(m_sweep.startAngle);
}

// DXF: the subclass with the sweep (90 the profile's id, none here; 42 the profile's transform, the
// identity; 43 to 46 draft and twist, 0; 290 and 291 flags, false); only 10, 11, 40 and 41 are kept.
OdResult OdDbRevolvedSurface::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbSurface::dxfInFields(filer);
  if (r != eOk) return r;
  // Works because the reading of the surface's tail stops at this marker and pushes it back.
  if (!filer->atSubclassData(OdString(u"AcDbRevolvedSurface"))) return eBadDxfSequence;
  Sweep read;
  // The groups may come in any order and run to the end of the entity's data. A group that is
  // absent leaves the value that a fresh Sweep starts with.
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 10: filer->rdPoint3d(read.axisPoint); break;
      case 11: filer->rdVector3d(read.axisDir); break;
      case 40: read.revolveAngle = filer->rdDouble(); break;
      case 41: read.startAngle = filer->rdDouble(); break;
      default: break;  // the fields not kept
    }
  }
  m_sweep = read;
  return eOk;
}

void OdDbRevolvedSurface::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbSurface::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbRevolvedSurface"));
  filer->wrInt32(90, 0);
  filer->wrPoint3d(10, m_sweep.axisPoint);
  filer->wrVector3d(11, m_sweep.axisDir);
  filer->wrDouble(40, m_sweep.revolveAngle);
  filer->wrDouble(41, m_sweep.startAngle);
  // The 16 values are a 4 by 4 matrix written in a row: i % 5 is 0 at 0, 5, 10 and 15, which are
  // the places of the diagonal.
  for (int i = 0; i < 16; ++i) filer->wrDouble(42, i % 5 == 0 ? 1.0 : 0.0);
  for (int code : {43, 44, 45, 46}) filer->wrDouble(code, 0.0);
  filer->wrBool(290, false);
  filer->wrBool(291, false);
}

OdDbExtrudedSurface::OdDbExtrudedSurface() = default;
OdDbExtrudedSurface::~OdDbExtrudedSurface() = default;

OdResult OdDbExtrudedSurface::createExtrudedSurface(const OdDbEntity* entity, const OdGeVector3d& d,
                                                    const OdDbSweepOptions& options, OdStreamBuf* sat) {
  assertWriteEnabled();
  const OdDbCurve* curve = OdDbCurve::cast(entity).get();
  if (!curve) return eInvalidInput;
  // A stream for SAT output and any draft, twist or scale are refused, because the sheet is a
  // plain extrusion of the curve along d.
  if (sat || options.draftAngle() != 0.0 || options.twistAngle() != 0.0 || options.scaleFactor() != 1.0)
    return eNotImplementedYet;
  TopoDS_Wire wire;
  OdResult r = kitsolid::guarded([&] { return kitsolid::curveWire(curve, wire); });
  if (r != eOk) return r;
  TopoDS_Shape s;
  if ((r = kitsolid::extrudeSheet(wire, d, s)) != eOk) return r;
  Access::brep(this).shape = s;
  // Kept beside the shape for getSweepVec, getHeight and the filers, which read it from here and
  // not from the shape.
  m_sweepVec = d;
  return eOk;
}

OdGeVector3d OdDbExtrudedSurface::getSweepVec() const {
  assertReadEnabled();
  return m_sweepVec;
}
double OdDbExtrudedSurface::getHeight() const {
  assertReadEnabled();
  // The height is the length of the sweep vector, so it is not negative whichever way the sweep
  // goes: (0, 3, 4) gives 5.
  return m_sweepVec.length();
}

OdResult OdDbExtrudedSurface::subTransformBy(const OdGeMatrix3d& m) {
  OdResult r = OdDbSurface::subTransformBy(m);
  if (r != eOk) return r;
  // Follows the shape only once the shape has taken the matrix. Turning or moving keeps the
  // height, while a scaling by 2 doubles it.
  m_sweepVec.transformBy(m);
  return eOk;
}

// DWG fields after the surface's: version 1, the sweep vector.
OdResult OdDbExtrudedSurface::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbSurface::dwgInFields(filer);
  if (r != eOk) return r;
  if ((r = kitent::readVersion(filer, 1)) != eOk) return r;
  OdGeVector3d read = filer->rdVector3d();
  m_sweepVec = read;
  return eOk;
}

void OdDbExtrudedSurface::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbSurface::dwgOutFields(filer);
  kitent::writeVersion(filer, 1);
  filer->wrVector3d(m_sweepVec);
}

// DXF: the subclass with the sweep (90 the profile's id, none here; 10 the sweep vector; 40, 46 and 47
// the profile's, sweep's and path's transforms, the identity; 42 to 45 draft and twist, 0; 48 the scale,
// 49 the align angle; 11 the twist reference; 290 and 292 to 296 flags, 70 the alignment); only 10 is kept.
OdResult OdDbExtrudedSurface::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbSurface::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbExtrudedSurface"))) return eBadDxfSequence;
  OdGeVector3d read;
  while (!filer->atEOF()) {
    // Items with other codes are not read; the next nextItem goes past them. Group 11 is a vector
    // too but does not replace the sweep vector.
    if (filer->nextItem() == 10) filer->rdVector3d(read);  // the others are not kept
  }
  m_sweepVec = read;
  return eOk;
}

void OdDbExtrudedSurface::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbSurface::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbExtrudedSurface"));
  filer->wrInt32(90, 0);
  filer->wrVector3d(10, m_sweepVec);
  // Writes 16 values under one code, with ones on the diagonal places 0, 5, 10 and 15. Three codes
  // below repeat the same matrix for the profile, the sweep and the path.
  auto identity = [filer](int code) {
    for (int i = 0; i < 16; ++i) filer->wrDouble(code, i % 5 == 0 ? 1.0 : 0.0);
  };
  identity(40);
  for (int code : {42, 43, 44, 45}) filer->wrDouble(code, 0.0);
  filer->wrDouble(48, 1.0);
  filer->wrDouble(49, 0.0);
  identity(46);
  identity(47);
  filer->wrBool(290, false);
  filer->wrInt16(70, 0);
  filer->wrBool(292, true);
  filer->wrBool(293, false);
  filer->wrBool(294, false);
  filer->wrBool(295, false);
  filer->wrBool(296, false);
  filer->wrVector3d(11, OdGeVector3d());
}

// ---- slices by a surface

OdResult OdDb3dSolid::getSlice(const OdDbSurface* surface, bool getNegHalfToo, OdDb3dSolidPtr& negHalf) {
  assertWriteEnabled();
  if (!surface) {
    // This early return does not reach sliceInto, which otherwise drops the old pointer, so it is
    // done here to keep the same promise to the caller.
    negHalf.release();
    return eInvalidInput;
  }
  surface->assertReadEnabled();
  const TopoDS_Shape& solid = m_brep->shape;
  return sliceInto(this, *m_brep, getNegHalfToo, negHalf, [&](auto&&... parts) {
    return kitsolid::sliceBySheet(solid, Access::shape(surface), parts...);
  });
}

// ---- edits of faces, edges and the body in place

namespace {

// The faces (edges) of the ids in the solid's order; false when an id names none.
bool subentShapes(const kitsolid::Brep& b, const OdArray<OdDbSubentId*>& ids, OdDb::SubentType type,
                  std::vector<TopoDS_Shape>& out) {
  const std::vector<TopoDS_Shape>& faces = b.countedFaces();
  const std::vector<TopoDS_Shape>& edges = b.countedEdges();
  // One null, mistyped or out of range id refuses the whole list, by which time out may hold some
  // shapes, so callers discard it on false. An empty list is refused as well. An id given twice
  // puts its shape in twice.
  for (const OdDbSubentId* id : ids) {
    if (!id || id->type() != type) return false;
    const long at = kitsolid::subentPosition(*id, faces, edges);
    if (at < 0) return false;
    out.push_back(type == OdDb::kFaceSubentType ? faces[at] : edges[at]);
  }
  return !out.empty();
}

// The face or edge of one id; false when it names none.
bool oneSubent(const kitsolid::Brep& b, const OdDbSubentId& id, OdDb::SubentType type, TopoDS_Shape& out) {
  // The list form takes pointers to non-const ids, so a local copy is pointed at instead of
  // casting away the caller's const.
  OdDbSubentId copy = id;
  OdArray<OdDbSubentId*> ids;
  ids.append(&copy);
  std::vector<TopoDS_Shape> found;
  if (b.isNull() || !subentShapes(b, ids, type, found)) return false;
  out = found.front();
  return true;
}

// Runs an edit of the shape on the listed faces; the solid takes the result on success only. Without
// records of their own the edit drops the faces' and edges' records (they name the old faces).
template <class Edit>
OdResult editFaces(kitsolid::Brep& b, const OdArray<OdDbSubentId*>& ids, Edit edit) {
  return kitsolid::guarded([&] {
    std::vector<TopoDS_Shape> faces;
    // At least one face must be named, and the solid must not be empty. The shapes are copied out
    // of the counted lists, so they stay valid when the shape is replaced further down.
    if (b.isNull() || !subentShapes(b, ids, OdDb::kFaceSubentType, faces)) return eInvalidInput;
    TopoDS_Shape out;
    acis_kit::EntityRecords records;
    bool carried = false;
    // The edit reads the solid through m_brep, which is the same object as b, so it must write to
    // the local out and not to b.shape.
    const OdResult r = edit(faces, out, records, carried);
    if (r != eOk) return r;
    b.shape = out;
    // An edit that sets carried vouches for the records it filled. Otherwise the solid ends up
    // with an empty set, tied to the new shape so that it does not pass for that of the old one.
    b.records = carried ? std::move(records) : acis_kit::EntityRecords();
    b.recordsOf = out;
    return eOk;
  });
}

// The entity's shape as the kernel takes it: a modeler entity's, else a curve's edges.
bool toolShape(const OdDbEntity* entity, TopoDS_Shape& shape) {
  // An empty modeler entity also fails here and then fails the cast to a curve, so it ends as
  // false, not as an empty tool.
  if (kitsolid::entityShape(entity, shape)) return true;
  const OdDbCurve* curve = OdDbCurve::cast(entity).get();
  if (!curve) return false;
  TopoDS_Wire wire;
  if (kitsolid::guarded([&] { return kitsolid::curveWire(curve, wire); }) != eOk) return false;
  shape = wire;
  return !shape.IsNull();
}

}  // namespace

OdResult OdDb3dSolid::extrudeFaces(const OdArray<OdDbSubentId*>& ids, double height, double taper) {
  assertWriteEnabled();
  const acis_kit::EntityRecords* live = m_brep->liveRecords();
  // A copy, so that the records handed to the kernel layer do not depend on the solid during the
  // edit. An empty set is passed on as a null pointer, the same as having no records.
  const acis_kit::EntityRecords records = live ? *live : acis_kit::EntityRecords();
  return editFaces(*m_brep, ids, [&](const std::vector<TopoDS_Shape>& faces, TopoDS_Shape& out,
                                     acis_kit::EntityRecords& r, bool& carried) {
    // Set before the call, but it matters only on success: editFaces returns on a failed status
    // before it looks at it.
    carried = true;
    return kitsolid::extrudeFaces(m_brep->shape, faces, height, taper, out, records.empty() ? nullptr : &records, &r);
  });
}

OdResult OdDb3dSolid::extrudeFacesAlongPath(const OdArray<OdDbSubentId*>& ids, const OdDbCurve* path) {
  assertWriteEnabled();
  const acis_kit::EntityRecords* live = m_brep->liveRecords();
  const acis_kit::EntityRecords records = live ? *live : acis_kit::EntityRecords();
  return editFaces(*m_brep, ids, [&](const std::vector<TopoDS_Shape>& faces, TopoDS_Shape& out,
                                     acis_kit::EntityRecords& r, bool& carried) {
    carried = true;
    return kitsolid::extrudeFacesAlongPath(m_brep->shape, faces, path, out, records.empty() ? nullptr : &records, &r);
  });
}

OdResult OdDb3dSolid::transformFaces(const OdArray<OdDbSubentId*>& ids, const OdGeMatrix3d& m) {
  assertWriteEnabled();
  // The translation is removed so that the test below sees the linear part alone. When that is the
  // identity, the matrix is a pure move, which is handled as an offset of each face.
  OdGeMatrix3d linear = m;
  linear.setTranslation(OdGeVector3d::kIdentity);
  const bool translation = linear.isEqualTo(OdGeMatrix3d::kIdentity);
  // Otherwise a rigid turn: the linear part keeps lengths and handedness.
  if (!translation && !(linear.isUniScaledOrtho() && std::fabs(linear.scale() - 1.0) <= 1e-9 && linear.det() > 0))
    return eInvalidInput;
  return editFaces(*m_brep, ids, [&](const std::vector<TopoDS_Shape>& faces, TopoDS_Shape& out,
                                     acis_kit::EntityRecords& r, bool& carried) {
    const acis_kit::EntityRecords* live = m_brep->liveRecords();
    carried = true;
    // The whole matrix goes along here, including its translation, so a turn about an axis away
    // from the origin works.
    if (!translation) return kitsolid::rotateFaces(m_brep->shape, faces, m, out, live, &r);
    // Moving a plane face by any vector moves it along its normal by that part of the vector.
    const OdGeVector3d move = m.translation();
    std::vector<double> distances;
    for (const TopoDS_Shape& f : faces) {
      OdGeVector3d n;
      // One curved face refuses the whole edit, since a move along a single normal has no meaning
      // for it. The normal is turned outward for reversed faces, so the sign of the distance is
      // right.
      if (!kitsolid::planeNormal(f, n)) return eInvalidInput;
      // A move by (3, 0, 4) shifts a face with normal (0, 0, 1) by 4 and one with normal (1, 0, 0)
      // by 3. A face with normal (0, 1, 0) gets 0, since it would only slide within its own plane.
      distances.push_back(move.dotProduct(n.normal()));
    }
    return kitsolid::offsetFaces(m_brep->shape, faces, distances, out, live, &r);
  });
}

OdResult OdDb3dSolid::offsetFaces(const OdArray<OdDbSubentId*>& ids, double distance) {
  assertWriteEnabled();
  return editFaces(*m_brep, ids, [&](const std::vector<TopoDS_Shape>& faces, TopoDS_Shape& out,
                                     acis_kit::EntityRecords& r, bool& carried) {
    carried = true;
    // offsetFaces of the kernel layer takes one distance for each face; here they are all the
    // same, in a list as long as that of the faces.
    return kitsolid::offsetFaces(m_brep->shape, faces, std::vector<double>(faces.size(), distance), out,
                                 m_brep->liveRecords(), &r);
  });
}

OdResult OdDb3dSolid::taperFaces(const OdArray<OdDbSubentId*>& ids, const OdGePoint3d& base, const OdGeVector3d& dir,
                                 double angle) {
  assertWriteEnabled();
  return editFaces(*m_brep, ids, [&](const std::vector<TopoDS_Shape>& faces, TopoDS_Shape& out,
                                     acis_kit::EntityRecords& r, bool& carried) {
    carried = true;
    return kitsolid::taperFaces(m_brep->shape, faces, base, dir, angle, out, m_brep->liveRecords(), &r);
  });
}

OdResult OdDb3dSolid::removeFaces(const OdArray<OdDbSubentId*>& ids) {
  assertWriteEnabled();
  return editFaces(*m_brep, ids, [&](const std::vector<TopoDS_Shape>& faces, TopoDS_Shape& out,
                                     acis_kit::EntityRecords& r, bool& carried) {
    carried = true;
    return kitsolid::removeFaces(m_brep->shape, faces, out, m_brep->liveRecords(), &r);
  });
}

OdResult OdDb3dSolid::shellBody(const OdArray<OdDbSubentId*>& ids, double distance) {
  assertWriteEnabled();
  return editFaces(*m_brep, ids, [&](const std::vector<TopoDS_Shape>& faces, TopoDS_Shape& out,
                                     acis_kit::EntityRecords& r, bool& carried) {
    carried = true;
    // The listed faces go through editFaces like those of the other edits, so shelling with an
    // empty list is refused there.
    return kitsolid::shell(m_brep->shape, faces, distance, out, m_brep->liveRecords(), &r);
  });
}

OdResult OdDb3dSolid::copyFace(const OdDbSubentId& id, OdDbEntityPtr& entity) const {
  assertReadEnabled();
  entity.release();
  return kitsolid::guarded([&] {
    TopoDS_Shape face;
    if (!oneSubent(*m_brep, id, OdDb::kFaceSubentType, face)) return eInvalidInput;
    OdGeVector3d n;
    // Flat faces become regions and others bodies, the same split as when a solid is exploded. The
    // copy takes the solid's properties; a colour recorded for the face itself is not carried
    // over, because make sets only the shape.
    if (kitsolid::planeNormal(face, n)) entity = Access::make<OdDbRegion>(face, this);
    else entity = Access::make<OdDbBody>(face, this);
    return eOk;
  });
}

OdResult OdDb3dSolid::copyEdge(const OdDbSubentId& id, OdDbEntityPtr& entity) const {
  assertReadEnabled();
  entity.release();
  return kitsolid::guarded([&] {
    TopoDS_Shape edge;
    if (!oneSubent(*m_brep, id, OdDb::kEdgeSubentType, edge)) return eInvalidInput;
    OdRxObjectPtrArray curves;
    OdResult r = kitsolid::edgesToCurves(edge, this, curves);
    if (r != eOk) return r;
    // One edge must give exactly one curve; anything else could not be returned in the single
    // pointer.
    if (curves.size() != 1) return eGeneralModelingFailure;
    entity = OdDbEntity::cast(curves[0]);
    return entity.isNull() ? eGeneralModelingFailure : eOk;
  });
}

OdDbEntityPtr OdDb3dSolid::subentPtr(const OdDbFullSubentPath& path) const {
  // The status of either copy is dropped: the caller learns of a failure, or of a type other than
  // face or edge, from the null pointer.
  OdDbEntityPtr e;
  const OdDbSubentId& id = path.subentId();
  if (id.type() == OdDb::kFaceSubentType) copyFace(id, e);
  else if (id.type() == OdDb::kEdgeSubentType) copyEdge(id, e);
  return e;
}

OdResult OdDb3dSolid::imprintEntity(const OdDbEntity* entity) {
  assertWriteEnabled();
  if (!entity || entity == this) return eInvalidInput;
  entity->assertReadEnabled();
  return kitsolid::guarded([&] {
    TopoDS_Shape tool, out;
    // The tool may be another modeler entity or a curve, which is turned into a wire. The solid
    // keeps its shape and records until the imprint has succeeded.
    if (m_brep->isNull() || !toolShape(entity, tool)) return eInvalidInput;
    acis_kit::EntityRecords records;
    OdResult r = kitsolid::imprint(m_brep->shape, tool, out, m_brep->liveRecords(), &records);
    if (r != eOk) return r;
    m_brep->shape = out;
    m_brep->records = std::move(records);
    m_brep->recordsOf = out;
    return eOk;
  });
}

OdResult OdDb3dSolid::separateBody(OdArray<OdDb3dSolidPtr>& newSolids) {
  assertWriteEnabled();
  newSolids.clear();
  return kitsolid::guarded([&] {
    std::vector<TopoDS_Shape> parts;
    OdResult r = kitsolid::lumps(m_brep->shape, parts);
    if (r != eOk) return r;
    // A solid in one piece has nothing to separate and is refused; it stays unchanged and
    // newSolids stays empty.
    if (parts.size() < 2) return eInvalidInput;
    // Each lump keeps the faces and edges it had, with their records.
    const kitsolid::EditHistory kept = kitsolid::unchanged;
    const acis_kit::EntityRecords* live = m_brep->liveRecords();
    OdArray<OdDb3dSolidPtr> made;
    // Starts at 1 because part 0 stays in this solid. Three lumps give two new solids.
    for (std::size_t i = 1; i < parts.size(); ++i) {
      OdDb3dSolidPtr part = Access::make<OdDb3dSolid>(parts[i], this);
      if (live) {
        kitsolid::Brep& b = Access::brep(part.get());
        b.records = kitsolid::carriedRecords(m_brep->shape, live, kept, Handle(BRepTools_History)(), parts[i]);
        b.recordsOf = b.shape;
      }
      made.append(part);
    }
    // Worked out before the shape is replaced below, because it reads both the old shape and the
    // live records. The same holds for the parts above, so a failure anywhere before the
    // assignments leaves this solid whole.
    acis_kit::EntityRecords first =
        live ? kitsolid::carriedRecords(m_brep->shape, live, kept, Handle(BRepTools_History)(), parts[0])
             : acis_kit::EntityRecords();
    m_brep->shape = parts[0];
    m_brep->records = std::move(first);
    m_brep->recordsOf = parts[0];
    newSolids = made;
    return eOk;
  });
}

OdResult OdDb3dSolid::cleanBody() {
  assertWriteEnabled();
  return kitsolid::guarded([&] {
    TopoDS_Shape out;
    acis_kit::EntityRecords records;
    OdResult r = kitsolid::clean(m_brep->shape, out, m_brep->liveRecords(), &records);
    if (r != eOk) return r;
    // A clean solid keeps its records when nothing merged.
    const bool same = out.IsSame(m_brep->shape);
    m_brep->shape = out;
    if (same) return eOk;
    m_brep->records = std::move(records);
    m_brep->recordsOf = out;
    return eOk;
  });
}

OdResult OdDb3dSolid::intersectFaceWithLine(const OdDbSubentId& id, const OdGePoint3d& point, const OdGeVector3d& dir,
                                            OdGePoint3d& hit) const {
  assertReadEnabled();
  return kitsolid::guarded([&] {
    TopoDS_Shape face;
    if (!oneSubent(*m_brep, id, OdDb::kFaceSubentType, face)) return eInvalidInput;
    std::vector<kitsolid::LineHit> hits;
    OdResult r = kitsolid::lineHits(face, point, dir, hits);
    if (r != eOk) return r;
    // A line that misses the face is reported as invalid input and hit is left as it was. With
    // several hits the first in the order of lineHits is given.
    if (hits.empty()) return eInvalidInput;
    hit = hits.front().point;
    return eOk;
  });
}

OdResult OdDb3dSolid::subGetSubentPathsAtGsMarker(OdDb::SubentType type, OdGsMarker marker, const OdGePoint3d& pick,
                                                  const OdGeMatrix3d& viewXform, int& numPaths,
                                                  OdDbFullSubentPath*& paths, int, OdDbObjectId*) const {
  assertReadEnabled();
  numPaths = 0;
  paths = nullptr;
  // The solid is drawn without markers of its own for faces and edges, so only 0 is accepted and
  // the pick point and view direction do the finding.
  if (marker != 0 || (type != OdDb::kFaceSubentType && type != OdDb::kEdgeSubentType)) return eInvalidInput;
  std::vector<long> found;
  OdResult r = kitsolid::guarded([&] {
    if (m_brep->isNull()) return eInvalidInput;
    // The line of sight runs through the pick point along the z axis as turned by the view matrix.
    const OdGeVector3d towardsViewer = OdGeVector3d(OdGeVector3d::kZAxis).transformBy(viewXform);
    std::vector<kitsolid::LineHit> hits;
    const bool faces = type == OdDb::kFaceSubentType;
    OdResult res = faces ? kitsolid::lineHits(m_brep->shape, pick, towardsViewer, hits)
                         : kitsolid::edgesNearLine(m_brep->shape, pick, towardsViewer,
                                                   kitsolid::pickAperture(m_brep->shape), hits);
    if (res != eOk) return res;
    // A shape map finds a face by its geometry and location whatever its orientation, so a hit
    // matches the counted face even if it comes back reversed.
    TopTools_IndexedMapOfShape faceIndex;
    if (faces)
      for (const TopoDS_Shape& f : m_brep->countedFaces()) faceIndex.Add(f);
    for (const kitsolid::LineHit& h : hits) {
      const long at = faces ? static_cast<long>(faceIndex.FindIndex(h.shape)) - 1 : m_brep->edgePosition(h.shape);
      // The line can pass through one face twice, as through the side of a cylinder; the face is
      // listed once, at its first hit. Shapes that are no sub-entities have position -1 and drop
      // out.
      if (at >= 0 && std::find(found.begin(), found.end(), at) == found.end()) found.push_back(at);
    }
    return eOk;
  });
  if (r != eOk) return r;
  // Finding nothing is a success with a count of 0 and a null array, so callers go by numPaths and
  // not by the status.
  if (found.empty()) return eOk;
  // Allocated with new[] and handed to the caller, who has to release it with delete[].
  paths = new OdDbFullSubentPath[found.size()];
  for (std::size_t i = 0; i < found.size(); ++i)
    paths[i] = OdDbFullSubentPath(objectId(), type, static_cast<OdGsMarkerIndex>(found[i] + 1));
  numPaths = static_cast<int>(found.size());
  return eOk;
}

OdResult OdDb3dSolid::subIntersectWith(const OdDbEntity* other, OdDb::Intersect, OdGePoint3dArray& points,
                                       OdGsMarker, OdGsMarker) const {
  assertReadEnabled();
  if (!other || other == this) return eInvalidInput;
  other->assertReadEnabled();
  return kitsolid::guarded([&] {
    TopoDS_Shape tool;
    // An empty solid, or an entity that gives neither a shape nor a wire, is reported as not
    // applicable. The way of extending is not named in the parameters and plays no part: the
    // shapes meet as they are.
    if (m_brep->isNull() || !toolShape(other, tool)) return eNotApplicable;
    return kitsolid::meetingPoints(m_brep->shape, tool, points);
  });
}
