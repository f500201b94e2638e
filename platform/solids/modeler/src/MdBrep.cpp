// The B-rep traversal objects over the kernel's topology.
#include "MdBrep.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "DbEntity.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve2d.h"
#include "Ge/GeNurbSurface.h"
#include "Ge/GeRay3d.h"
#include "Ge/GeSurface.h"
#include "MdExternal.h"
#include "MdModeler.h"
#include "OdError.h"
#include "acis_intersect.h"

namespace md {

namespace {

[[noreturn]] void modelingFailure() { throw OdError(eGeneralModelingFailure); }

// The first attribute of the chain whose class at level 3 is type (the chain may close on itself).
ATTRIB* firstOfClass(const ENTITY* e, int type) {
  ATTRIB* first = e ? e->attrib() : nullptr;
  for (ATTRIB* a = first; a; a = a->next()) {
    if (a->identity(3) == type) return a;
    if (a->next() == first) break;
  }
  return nullptr;
}

// Unlike firstOfClass, an attribute whose class number matches but whose C++ type is not A does
// not end the search: the chain is followed until one passes both tests or the chain ends or
// closes.
template <class A>
A* firstAttrib(const ENTITY* e, int type) {
  ATTRIB* first = e ? e->attrib() : nullptr;
  for (ATTRIB* a = first; a; a = a->next()) {
    if (a->identity(3) == type)
      if (auto* m = dynamic_cast<A*>(a)) return m;
    if (a->next() == first) break;
  }
  return nullptr;
}

bool trueColourOf(ENTITY* e, uint32_t& colour) {
  ATTRIB* a = firstOfClass(e, CMdAcadTrueColorAttrib_TYPE);
  if (!a) return false;
  if (auto* t = dynamic_cast<CMdAcadTrueColorAttrib*>(a)) colour = uint32_t(t->trueColour());
  return true;
}

// The comparison is made on the full value from the kernel, before it is narrowed. The index is
// written in either case; 256 is the one value reported as no colour of the entity's own.
bool colourIndexOf(ENTITY* e, uint16_t& colour) {
  const int32_t c = getEntityColor(e, true);
  colour = uint16_t(c);
  return c != 256;
}

template <class T>
T* objectOf(OdIBrEntity* e) {
  return dynamic_cast<T*>(e);
}

// nurbCurveFromEdge hands over a new curve, so it is copied into the caller's object and deleted
// here. On false the caller's curve is left as it was.
bool edgeCurveAsNurb(EDGE* e, OdGeNurbCurve3d& nurb) {
  if (!e || !e->geometry()) return false;
  OdGeNurbCurve3d* c = nurbCurveFromEdge(e);
  if (!c) return false;
  nurb = *c;
  delete c;
  return true;
}

}  // namespace

// The common base ----------------------------------------------------------------------------------------------

int MdBrEntity::init(ENTITY* e, OdIBrFile* file) {
  if (!e) return eInvalidInput;
  m_entity = e;
  m_root = file;
  return eOk;
}

// Null on the root object itself, which makeBrepRoot initialises without a file; the objects that
// wrap makes carry the file that made them.
MdBrFile* MdBrEntity::root() const { return static_cast<MdBrFile*>(m_root); }

bool MdBrEntity::getBoundBlock(OdGeBoundBlock3d& block) const {
  if (!m_entity) return false;
  ENTITY_LIST one;
  one.add(m_entity);
  SPAposition low, high;
  if (!api_get_entity_box(one, low, high).ok()) return false;
  block.set(ge(low), ge(high));
  return true;
}

// An entity is sound when the check itself ran and its problem list is absent or empty. The list
// belongs to the caller of the kernel function, so it is deleted on both outcomes.
bool MdBrEntity::checkKernelEntity() const {
  insanity_list* problems = nullptr;
  outcome r = api_check_entity(m_entity, &problems);
  const bool sound = r.ok() && (!problems || problems->count() == 0);
  delete problems;
  return sound;
}

// A marker packs the one-based position into the upper 32 bits and the kind into the lower ones.
// The third face of its shell, kind 1, gives (3 << 32) | 1 = 12884901889. Kind 0 has no position
// and is stored as plain 0.
int MdBrEntity::appendMarker(OdArray<int64_t>& markers, int kind) {
  if (!m_entity) return eInvalidDictionary;
  if (kind == 0) {
    markers.append(0);
    return eOk;
  }
  // Faces are numbered in their shell. The kernel names an edge's first coedge its owner, which would
  // number every edge 1: edges are numbered in their body.
  ENTITY* owner = m_entity->owner();
  // Climbs to the topmost owner, so an edge's position is counted over everything gathered from
  // there.
  if (kind == 2)
    for (ENTITY* up = owner; up; up = up->owner()) owner = up;
  long position = 0;
  if (owner) {
    try {
      // A root object has no root of its own, so it serves as its own file.
      MdBrFile* file = root() ? root() : dynamic_cast<MdBrFile*>(this);
      const MdBrFile::Collected& c = file->collected(owner, kind == 1 ? FACE_FILTER : EDGE_FILTER);
      // find gives -1 for an entity that is not in the list, which becomes 0 here and is turned
      // down below together with a missing owner and a failed collection.
      position = c.find(m_entity) + 1;
    } catch (const OdError&) {
      position = 0;
    }
  }
  if (position < 1) return eInvalidDictionary;
  markers.append((int64_t(position) << 32) | kind);
  return eOk;
}

int MdBrEntity::checkPath(const OdDbFullSubentPath& path, int expected) {
  const OdDbObjectIdArray& ids = path.objectIds();
  if (ids.isEmpty()) throw OdError(eInvalidIndex);
  const OdDbObjectId id = ids.last();
  if (id.isNull()) return eNullObjectId;
  const int kind = int(path.subentId().type());
  if (kind != expected) return eWrongSubentityType;
  if (path.subentId().index() == 0 && kind != 0) return eDegenerateGeometry;
  OdDbObjectPtr object = id.openObject();
  if (object.isNull()) return eInvalidInput;
  if (OdDbEntity::cast(object.get()).isNull()) throw OdError(eNotThatKindOfClass);
  return eWrongObjectType;
}

// The root ------------------------------------------------------------------------------------------------------

MdBrPool::~MdBrPool() {
  // The objects were built in raw blocks, so their destructors must be called by hand, newest
  // first, while the blocks still exist. Releasing the blocks runs no destructor.
  for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) (*it)->~MdBrEntity();
}

// Hands out the next piece of the current block. Sizes are rounded up to the strictest standard
// alignment, so each piece starts aligned: with an alignment of 16, a request for 40 bytes takes
// 48. Pieces are not given back one by one, and earlier blocks stay where they are, so pointers
// into them remain valid.
void* MdBrPool::take(std::size_t size) {
  const std::size_t align = alignof(std::max_align_t);
  size = (size + align - 1) / align * align;
  if (m_blocks.empty() || m_used + size > m_blockSize) {
    // Blocks double up to a ceiling: a box's root stays small, a large body's takes few blocks.
    m_blockSize = std::max(size, m_blocks.empty() ? std::size_t(4096) : std::min<std::size_t>(m_blockSize * 2, 1 << 18));
    // What was left of the previous block is given up. A request larger than the planned size gets
    // a block of exactly its own size.
    m_blocks.emplace_back(new unsigned char[m_blockSize]);
    m_used = 0;
  }
  void* at = m_blocks.back().get() + m_used;
  m_used += size;
  return at;
}

// Multiplicative hashing: the product's top bits choose the slot, because the low bits of an
// address are mostly alignment zeros. With 16 slots m_shift is 60, which leaves a value from 0 to
// 15.
std::size_t MdBrIndex::first(const ENTITY* e) const {
  return std::size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(e)) * 0x9E3779B97F4A7C15ull) >> m_shift);
}

// Linear probing. The first empty slot proves the key absent, and the walk is sure to meet one
// because reserve keeps at least half the slots free.
MdBrEntity* MdBrIndex::find(const ENTITY* e) const {
  if (m_slots.empty()) return nullptr;
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = first(e);; i = (i + 1) & mask) {
    const Slot& s = m_slots[i];
    if (s.key == e) return s.object;
    if (!s.key) return nullptr;
  }
}

void MdBrIndex::put(ENTITY* e, MdBrEntity* object) {
  // Must come before the mask and the first slot are worked out, since growing changes both the
  // table and m_shift.
  reserve(m_count + 1);
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = first(e);; i = (i + 1) & mask) {
    Slot& s = m_slots[i];
    // An entity already present has its object replaced and the count stays as it is.
    if (s.key == e) {
      s.object = object;
      return;
    }
    if (!s.key) {
      s = Slot{e, object};
      ++m_count;
      return;
    }
  }
}

// Keeps the table at most half full and its size a power of two, which the masks rely on. Eight
// entries fit 16 slots; asking for nine makes 18 exceed 16 and grows the table to 32.
void MdBrIndex::reserve(std::size_t n) {
  if (2 * n <= m_slots.size()) return;
  std::size_t capacity = 16;
  while (capacity < 2 * n) capacity *= 2;
  regrow(capacity);
}

// Every key is placed anew because its slot depends on m_shift, which must therefore be set before
// the first put: a capacity of 16 is halved four times, giving 64 - 4 = 60. The put calls do not
// come back here, as the new capacity already holds the old entries and one more.
void MdBrIndex::regrow(std::size_t capacity) {
  std::vector<Slot> old(capacity);
  old.swap(m_slots);
  m_shift = 64;
  for (std::size_t c = capacity; c > 1; c /= 2) --m_shift;
  m_count = 0;
  for (const Slot& s : old)
    if (s.key) put(s.key, s.object);
}

MdBrFile::~MdBrFile() = default;

// Gives one object per kernel entity, so walks that reach the same entity by different ways return
// the same pointer and callers can compare pointers. The pool owns the objects; they live as long
// as the file. If the indexed object is not a T, a new one takes its place in the index while the
// old one stays in the pool.
template <class T>
T* MdBrFile::wrap(ENTITY* e) {
  if (!e) return nullptr;
  if (T* found = dynamic_cast<T*>(m_objects.find(e))) return found;
  T* made = m_pool.make<T>();
  made->init(e, this);
  m_objects.put(e, made);
  return made;
}

// Short lists are scanned; beyond 16 entries a map is built on the first question and kept until
// collected refills the list. Both ways give the first position of an entity listed twice, and -1
// for one not listed.
long MdBrFile::Collected::find(ENTITY* e) const {
  if (list.size() > 16) {
    if (at.empty())
      for (std::size_t i = 0; i < list.size(); ++i) at.emplace(list[i], i);
    auto it = at.find(e);
    return it == at.end() ? -1 : long(it->second);
  }
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == e) return long(i);
  return -1;
}

// Keeps the entities reachable from one starting entity under one filter, and gathers them again
// when the kernel's change count has moved since. The reference is to a cached entry, whose
// contents a later call may refill.
MdBrFile::Collected& MdBrFile::collected(ENTITY* from, unsigned filter) {
  const Key key{from, filter};
  // Walks ask for the same collection step after step, so the last one is kept at hand and the map
  // lookup skipped. m_last points into m_collected, whose elements must therefore not move when
  // others are added.
  if (!m_last || !(m_lastKey == key)) {
    m_last = &m_collected[key];
    m_lastKey = key;
  }
  Collected& c = *m_last;
  if (c.stamp == kernel_change_count()) return c;
  ENTITY_LIST found;
  outcome r = api_block([&] { return api_get_entities(from, found, filter); });
  if (!r.ok()) {
    // A failed gathering marks the entry stale, so that the next call tries again instead of
    // returning the old list.
    c.stamp = ~std::uint64_t(0);
    modelingFailure();
  }
  c.list.clear();
  // The position map, the wrapped objects and the last answer all refer to places in the old list
  // and must go with it.
  c.at.clear();
  c.objects.clear();
  c.last = nullptr;
  for (int i = 0; i < found.count(); ++i) c.list.push_back(found[i]);
  c.objects.assign(c.list.size(), nullptr);
  // Room for the whole list at once, so that wrapping it step by step does not regrow the index on
  // the way.
  m_objects.reserve(m_objects.size() + c.list.size());
  // Read again after the gathering: should that itself move the count, a stamp taken earlier would
  // make the list stale at once.
  c.stamp = kernel_change_count();
  return c;
}

// Records the loop's coedges in next order and, for each start vertex, the place of its coedge.
// The order is reused until the kernel's change count moves; nextVertex depends on it to step
// without walking the ring again.
const MdBrFile::LoopOrder& MdBrFile::loopOrder(LOOP* loop) {
  LoopOrder& o = m_loops[loop];
  if (o.stamp == kernel_change_count()) return o;
  o.coedges.clear();
  o.startOf.clear();
  COEDGE* first = loop->start();
  std::size_t guard = 0;
  for (COEDGE* c = first; c; c = c->next()) {
    // emplace keeps the first place of a vertex at which several coedges start.
    o.startOf.emplace(c->start(), o.coedges.size());
    o.coedges.push_back(c);
    // The ring normally closes on its first coedge. The guard ends a walk through a chain that
    // loops without coming back to it.
    if (c->next() == first || ++guard > 100000000) break;
  }
  o.stamp = kernel_change_count();
  return o;
}

namespace {
const std::size_t kLookAhead = 16;
}  // namespace

// The common step of the walks over a collection. It moves from current, or from first when there
// is no current, to the following entry and wraps at the end: in a list of three, place 2 leads to
// (2 + 1) % 3 = 0, so the walk comes round to where it began. With neither given it starts at
// place 0; an empty list leaves current alone.
template <class T, class I>
void MdBrFile::step(ENTITY* from, unsigned filter, I* first, I*& current) {
  Collected& c = collected(from, filter);
  if (c.list.empty()) return;
  I* at = current ? current : first;
  // The last answer is recognised by its pointer, which spares the dynamic_cast in the usual case
  // of a walk going straight on.
  T* element = c.last && static_cast<I*>(static_cast<T*>(c.last)) == at ? static_cast<T*>(c.last) : objectOf<T>(at);
  std::size_t next = 0;
  if (element) {
    ENTITY* e = element->getEntity();
    // m_place is just a hint: the same object may stand at another place in another collection, so
    // it counts only if the list holds this entity there. Otherwise the entity is searched for.
    long i = element->m_place < c.list.size() && c.list[element->m_place] == e ? long(element->m_place) : c.find(e);
    // The entity is not part of this collection, so there is no following entry; current becomes
    // the entity's own object.
    if (i < 0) {
      current = wrap<T>(e);
      return;
    }
    next = (std::size_t(i) + 1) % c.list.size();
  }
  // The index is far larger than the caches on a large body: the entry a few steps on is looked up
  // ahead, so that its miss overlaps this step's.
  if (next + kLookAhead < c.list.size() && !c.objects[next + kLookAhead]) m_objects.prefetch(c.list[next + kLookAhead]);
  // Each entry wrapped once per collection: later walks step without looking anything up.
  MdBrEntity*& known = c.objects[next];
  if (!known) known = wrap<T>(c.list[next]);
  T* answer = static_cast<T*>(known);
  // Leaves the hint for the next step, which then finds its place without a search.
  answer->m_place = next;
  c.last = answer;
  current = answer;
}

void MdBrFile::nextComplex(OdIBrComplex* f, OdIBrComplex*& c) { step<MdBrComplex>(m_entity, LUMP_FILTER, f, c); }
void MdBrFile::nextEdge(OdIBrEdge* f, OdIBrEdge*& c) { step<MdBrEdge>(m_entity, EDGE_FILTER, f, c); }
void MdBrFile::nextFace(OdIBrFace* f, OdIBrFace*& c) { step<MdBrFace>(m_entity, FACE_FILTER, f, c); }
void MdBrFile::nextShell(OdIBrShell* f, OdIBrShell*& c) { step<MdBrShell>(m_entity, SHELL_FILTER, f, c); }
void MdBrFile::nextVertex(OdIBrVertex* f, OdIBrVertex*& c) { step<MdBrVertex>(m_entity, VERTEX_FILTER, f, c); }
void MdBrFile::nextBrep(OdIBrBrep* f, OdIBrBrep*& c) { step<MdBrBrep>(m_entity, BODY_FILTER, f, c); }

int MdBrFile::appendSelectionMarker(OdArray<int64_t>& markers) { return appendMarker(markers, 0); }

OdIBrFile* makeBrepRoot(ENTITY* e) {
  MdBrFile* file = new OdRxObjectImpl<MdBrFile>();
  file->init(e, nullptr);
  return file;
}

// file is cleared first, so it stays null if making the root throws.
int32_t CMdModeler::createBrep(ENTITY* e, OdIBrFile*& file) {
  file = nullptr;
  return locked([&]() -> int32_t {
    file = makeBrepRoot(e);
    return 1;
  });
}

// Bodies, lumps and shells -------------------------------------------------------------------------------------

bool MdBrBrep::getTransformation(OdGeMatrix3d& matrix) const {
  // An entity that is not a body and a body without a transform both give false, with matrix
  // untouched; callers take that as no transformation to apply.
  TRANSFORM* t = is_BODY(m_entity) ? static_cast<BODY*>(m_entity)->transform() : nullptr;
  if (!t) return false;
  matrix = matrixFromTransf(t->transform());
  return true;
}

// Without first, the walk starts at the lump's first shell. Otherwise it follows the kernel's own
// chain, and the end of the chain leads back to the first shell, so a lump with one shell yields
// that shell again.
void MdBrComplex::nextShell(OdIBrShell* first, OdIBrShell*& current) {
  auto* lump = static_cast<LUMP*>(m_entity);
  if (!first) {
    if (lump->shell()) current = root()->wrap<MdBrShell>(lump->shell());
    return;
  }
  MdBrShell* from = objectOf<MdBrShell>(current ? current : first);
  SHELL* next = from ? static_cast<SHELL*>(from->getEntity())->next() : nullptr;
  if (!next) next = lump->shell();
  current = root()->wrap<MdBrShell>(next);
}

OdIBrComplex* MdBrShell::getComplex() {
  return m_entity ? root()->wrap<MdBrComplex>(static_cast<SHELL*>(m_entity)->lump()) : nullptr;
}

// Steps like nextShell of the lump, over the shell's chain of faces: past the last face it returns
// to the first.
void MdBrShell::nextFace(OdIBrFace* first, OdIBrFace*& current) {
  auto* shell = static_cast<SHELL*>(m_entity);
  if (!first) {
    if (shell->first_face()) current = root()->wrap<MdBrFace>(shell->first_face());
    return;
  }
  MdBrFace* from = objectOf<MdBrFace>(current ? current : first);
  FACE* next = from ? static_cast<FACE*>(from->getEntity())->next() : nullptr;
  if (!next) next = shell->first_face();
  current = root()->wrap<MdBrFace>(next);
}

// Faces ---------------------------------------------------------------------------------------------------------

bool MdBrFace::getSurfaceAsNurb(OdGeNurbSurface& nurb, double) {
  if (!m_entity || !static_cast<FACE*>(m_entity)->geometry()) return false;
  return convertSurfaceToNurb(nurb);
}

// The surface is new and belongs to the caller. Null means the face has no geometry; a geometry
// that cannot be converted throws instead.
OdGeSurface* MdBrFace::getSurface() {
  if (!m_entity || !static_cast<FACE*>(m_entity)->geometry()) return nullptr;
  // The conversion only reads the face, and a closed face copied out of its body has no box of its own
  // in the kernel: the face is converted where it stands.
  MdGeExternalSurface wrapper(m_entity, 0, false);
  OdGeSurface* s = wrapper.convertToKitSurface();
  if (!s) modelingFailure();
  return s;
}

bool MdBrFace::getSurfaceType(int& type) {
  SURFACE* g = m_entity ? static_cast<FACE*>(m_entity)->geometry() : nullptr;
  if (!g) return false;
  const surface& s = g->equation();
  // The cylinder test has to come before the cone test, because the kernel represents a cylinder
  // as a cone whose sides are parallel. A surface that no test takes is still an answer,
  // kNotDefined with true; false is kept for a face without geometry.
  if (is_plane(s)) type = OdGe::kPlane;
  else if (is_cylinder(s)) type = OdGe::kCylinder;
  else if (is_cone(s)) type = OdGe::kCone;
  else if (is_sphere(s)) type = OdGe::kSphere;
  else if (is_torus(s)) type = OdGe::kTorus;
  else if (is_spline(s)) type = OdGe::kNurbSurface;
  else type = OdGe::kNotDefined;
  return true;
}

bool MdBrFace::isSenseReversed() { return static_cast<FACE*>(m_entity)->sense() != FORWARD; }

OdIBrShell* MdBrFace::getShell() { return root()->wrap<MdBrShell>(static_cast<FACE*>(m_entity)->shell()); }

// A missing starting loop and the end of the chain both lead to the face's first loop. A face with
// no loops leaves current unchanged.
void MdBrFace::nextLoop(OdIBrLoop* first, OdIBrLoop*& current) {
  auto* face = static_cast<FACE*>(m_entity);
  MdBrLoop* from = objectOf<MdBrLoop>(current ? current : first);
  LOOP* next = from ? static_cast<LOOP*>(from->getEntity())->next() : face->loop();
  if (!next) next = face->loop();
  if (next) current = root()->wrap<MdBrLoop>(next);
}

bool MdBrFace::getTrueColor(uint32_t& colour) { return trueColourOf(m_entity, colour); }
bool MdBrFace::getColor(uint16_t& colour) { return colourIndexOf(m_entity, colour); }

bool MdBrFace::getMaterialMapper(OdGeMatrix3d& transform, uint8_t& a, uint8_t& b, uint8_t& c) {
  auto* m = firstAttrib<CMdAcadMaterialMapperAttrib>(m_entity, CMdAcadMaterialMapperAttrib_TYPE);
  if (!m) return false;
  a = uint8_t(m->a());
  b = uint8_t(m->b());
  c = uint8_t(m->c());
  transform = m->transform();
  return true;
}

// On true the caller owns both the array, which comes from odrxAlloc, and each patch in it. The
// outputs are set last, so a failure leaves them as they were.
bool MdBrFace::getSplinePatches(uint32_t& count, OdGeExternalBoundedSurface**& patches) {
  if (!m_entity) return false;
  ENTITY* converted = nullptr;
  ENTITY_LIST faces;
  outcome r = api_block([&] {
    check_outcome(api_convert_to_spline(m_entity, converted));
    return api_get_entities(converted, faces, FACE_FILTER);
  });
  if (!r.ok()) return false;
  // The converted copy serves only to cut the patches from: each patch holds its own copy of a face.
  struct Drop {
    ENTITY* e;
    ~Drop() { api_del_entity(e); }
  } drop{converted};
  // At least one slot is asked for, so a null result means a failed allocation even when there are
  // no faces.
  auto** out = static_cast<OdGeExternalBoundedSurface**>(odrxAlloc(sizeof(void*) * std::max(1, faces.count())));
  if (!out) throw std::bad_alloc();
  int made = 0;
  try {
    for (; made < faces.count(); ++made) {
      std::unique_ptr<OdGeExternalBoundedSurface> temporary(makeExternalBoundedSurface(faces[made], 0, true));
      if (!temporary->getExternalSurface()) modelingFailure();
      // The patch is made as a copy, since the temporary goes at the end of this pass and the
      // converted body at the end of the call.
      out[made] = kitNew<OdGeExternalBoundedSurface>(temporary->getExternalSurface(), OdGe::kAcisEntity, true);
    }
  } catch (...) {
    // made counts the finished patches, so exactly the slots that were filled are deleted.
    for (int i = 0; i < made; ++i) delete out[i];
    odrxFree(out);
    throw;
  }
  count = uint32_t(made);
  patches = out;
  return true;
}

bool MdBrFace::getMaterial(uint32_t& material) {
  auto* m = firstAttrib<CMdAcadMaterialAttrib>(m_entity, CMdAcadMaterialAttrib_TYPE);
  if (!m) return false;
  material = uint32_t(m->material());
  return true;
}

bool MdBrFace::convertSurfaceToNurb(OdGeNurbSurface& target) {
  if (!m_entity || !static_cast<FACE*>(m_entity)->geometry()) return false;
  OdGeNurbSurface* s = faceNurbSurface(static_cast<FACE*>(m_entity));
  if (!s) return false;
  target = *s;
  delete s;
  return true;
}

// Loops ---------------------------------------------------------------------------------------------------------

OdIBrFace* MdBrLoop::getFace() { return root()->wrap<MdBrFace>(static_cast<LOOP*>(m_entity)->face()); }

// Follows the ring of the loop from current, or from first if there is no current; with neither it
// begins at the loop's start coedge, and a loop without coedges leaves current as it is.
void MdBrLoop::nextCoedge(OdIBrCoedge* first, OdIBrCoedge*& current) {
  auto* loop = static_cast<LOOP*>(m_entity);
  MdBrCoedge* from = objectOf<MdBrCoedge>(current ? current : first);
  COEDGE* next = from ? static_cast<COEDGE*>(from->getEntity())->next() : loop->start();
  if (!next) next = loop->start();
  if (next) current = root()->wrap<MdBrCoedge>(next);
}

// Without first, the walk begins at the start vertex of the loop's first coedge. After that it
// steps by places in loopOrder, each vertex standing for the coedge that starts at it.
void MdBrLoop::nextVertex(OdIBrVertex* first, OdIBrVertex*& current) {
  auto* loop = static_cast<LOOP*>(m_entity);
  MdBrVertex* start = objectOf<MdBrVertex>(first);
  if (!start) {
    if (loop->start()) current = root()->wrap<MdBrVertex>(loop->start()->start());
    return;
  }
  const MdBrFile::LoopOrder& order = root()->loopOrder(loop);
  if (order.coedges.empty()) return;
  auto placeOf = [&](MdBrVertex* v) -> long {
    auto it = v ? order.startOf.find(v->getEntity()) : order.startOf.end();
    return it == order.startOf.end() ? -1 : long(it->second);
  };
  const long s = placeOf(start);
  MdBrVertex* at = objectOf<MdBrVertex>(current);
  // A current vertex that does not start a coedge of this loop gives -1, and the walk then resumes
  // at place 0.
  const long k = at ? placeOf(at) : s;
  // In loop order, as nextCoedge steps.
  const long n = k < 0 ? 0 : long((std::size_t(k) + 1) % order.coedges.size());
  // Coming round, the caller gets back the very pointer it passed as first, which is how it can
  // tell the end. With four coedges and first at place 0, a current at place 3 gives (3 + 1) % 4 =
  // 0 and ends there; a loop of one closed edge ends on its first step.
  if (n == s) current = first;
  else current = root()->wrap<MdBrVertex>(order.coedges[std::size_t(n)]->start());
}

OdIBrCoedge* MdBrLoop::getEdgeCoedge(OdIBrEdge* edge) {
  MdBrEdge* e = objectOf<MdBrEdge>(edge);
  if (!e || !e->getEntity()) return nullptr;
  return root()->wrap<MdBrCoedge>(static_cast<EDGE*>(e->getEntity())->coedge());
}

// An edge shared by several faces has one coedge in each loop it bounds, linked as partners. The
// one lying in this loop is looked for; if none does, the edge's first coedge is returned. A free
// edge may have no partner, which ends the walk.
COEDGE* MdBrLoop::coedgeOf(OdIBrEdge* edge) const {
  MdBrEdge* e = objectOf<MdBrEdge>(edge);
  if (!e || !e->getEntity()) return nullptr;
  COEDGE* first = static_cast<EDGE*>(e->getEntity())->coedge();
  std::size_t guard = 0;
  for (COEDGE* c = first; c; c = c->partner()) {
    if (c->loop() == m_entity) return c;
    if (c->partner() == first || ++guard > 1000000) break;
  }
  return first;
}

namespace {
// Runs f with the coedge's parameter curve, put on for the call when it has none and taken off again.
template <class F>
auto withPcurve(COEDGE* c, F&& f) -> decltype(f(static_cast<PCURVE*>(nullptr))) {
  // Remembered before the curve is put on, so that a curve the coedge already had is not removed.
  const bool added = !c->geometry();
  if (added && !sg_add_pcurve_to_coedge(c, false, 0, false, true).ok()) modelingFailure();
  struct Remove {
    COEDGE* c;
    bool added;
    ~Remove() {
      if (added) sg_rm_pcurves_from_entity(c, false, false, true);
    }
  } remove{c, added};
  // f runs before Remove is destroyed, and Remove acts on a throw as well. The result of f must
  // not refer to the parameter curve, which may be gone by the time the caller sees it.
  return f(c->geometry());
}
}  // namespace

// The curve returned is a copy owned by the caller. Null means there was no edge or no coedge; a
// missing parameter curve throws, while getEdgeParamCurveAsNurb answers false to it.
OdGeExternalCurve2d* MdBrLoop::getEdgeParamCurve(OdIBrEdge* edge) {
  COEDGE* c = coedgeOf(edge);
  if (!c) return nullptr;
  return withPcurve(c, [&](PCURVE* p) -> OdGeExternalCurve2d* {
    if (!p) modelingFailure();
    MdGeExternalCurve2d wrapper(p, 0, true);
    return kitNew<OdGeExternalCurve2d>(&wrapper, OdGe::kAcisEntity, true);
  });
}

bool MdBrLoop::getEdgeParamCurveAsNurb(OdIBrEdge* edge, OdGeNurbCurve2d& nurb) {
  COEDGE* c = coedgeOf(edge);
  if (!c) return false;
  return withPcurve(c, [&](PCURVE* p) {
    if (!p) return false;
    OdGeCurve2d* made = nurbCurve2dFromPcurve(p->equation());
    // A conversion that yields some other kind of 2d curve counts as no result: it is deleted and
    // nurb is left alone.
    auto* n = dynamic_cast<OdGeNurbCurve2d*>(made);
    if (n) nurb = *n;
    delete made;
    return n != nullptr;
  });
}

OdGeEntity3d* MdBrLoop::getEdgeCurve(OdIBrEdge* edge) {
  MdBrEdge* e = objectOf<MdBrEdge>(edge);
  return e ? e->makeEdgeCurve() : nullptr;
}

bool MdBrLoop::getEdgeCurveAsNurb(OdIBrEdge* edge, OdGeNurbCurve3d& nurb) {
  MdBrEdge* e = objectOf<MdBrEdge>(edge);
  return e && edgeCurveAsNurb(static_cast<EDGE*>(e->getEntity()), nurb);
}

bool MdBrLoop::isCoedgeForward(OdIBrCoedge* coedge) {
  MdBrCoedge* c = objectOf<MdBrCoedge>(coedge);
  return c && c->getEntity() && static_cast<COEDGE*>(c->getEntity())->sense() == FORWARD;
}

int MdBrLoop::getLoopType() {
  auto* loop = static_cast<LOOP*>(m_entity);
  // The class read below is the one this call works out, so it has to come first.
  classify_loop_box(loop);
  // The answers are 1 for an outer boundary, 2 for a hole, 3 for the separation loops, whichever
  // parameter direction they separate, and 0 for the rest.
  switch (loop->get_classification()) {
    case loop_periphery: return 1;
    case loop_hole: return 2;
    case loop_separation:
    case loop_u_separation:
    case loop_v_separation:
    case loop_uv_separation: return 3;
    default: return 0;
  }
}

// Coedges ---------------------------------------------------------------------------------------------------------

OdIBrEdge* MdBrCoedge::getEdge() { return root()->wrap<MdBrEdge>(static_cast<COEDGE*>(m_entity)->edge()); }
OdIBrLoop* MdBrCoedge::getLoop() { return root()->wrap<MdBrLoop>(static_cast<COEDGE*>(m_entity)->loop()); }

// The walk begins with this coedge itself. Later steps go through the coedges gathered from the
// edge, in collection order and round to the start, not along the partner links as
// MdBrEdge::nextCoedge does.
void MdBrCoedge::nextPartner(OdIBrCoedge* first, OdIBrCoedge*& current) {
  if (!first) {
    current = this;
    return;
  }
  EDGE* edge = static_cast<COEDGE*>(m_entity)->edge();
  if (!edge) return;
  root()->step<MdBrCoedge>(edge, COEDGE_FILTER, first, current);
}

// Edges -----------------------------------------------------------------------------------------------------------

OdIBrVertex* MdBrEdge::getStartVertex() { return root()->wrap<MdBrVertex>(static_cast<EDGE*>(m_entity)->start()); }
OdIBrVertex* MdBrEdge::getEndVertex() { return root()->wrap<MdBrVertex>(static_cast<EDGE*>(m_entity)->end()); }

// Reports the kind from the kernel's tests without building a curve. An edge that no test takes is
// reported as external here.
int MdBrEdge::getCurveType() {
  auto* e = static_cast<EDGE*>(m_entity);
  if (is_linear_edge(e)) return OdGe::kLineSeg3d;
  if (is_elliptical_edge(e)) return OdGe::kEllipArc3d;
  if (is_intcurve_edge(e)) return OdGe::kNurbCurve3d;
  return OdGe::kExternalCurve3d;
}

// makeEdgeCurve returns null just for a missing edge or geometry, which gives the error code; a
// conversion that fails throws out of this method.
int MdBrEdge::getCurve(OdGeEntity3d*& curve) {
  curve = makeEdgeCurve();
  return curve ? eOk : 147;
}

// Builds a new curve, owned by the caller, of the kind that suits the edge: ray, elliptical arc,
// segment or line, or NURBS. The conversions work on a copy of the edge.
OdGeEntity3d* MdBrEdge::makeEdgeCurve() {
  auto* edge = static_cast<EDGE*>(m_entity);
  if (!edge || !edge->geometry()) return nullptr;
  MdGeExternalCurve3d copy(edge, 0, true);
  EDGE* e = copy.edge();
  OdGeEntity3d* made = nullptr;
  // Each conversion in a block of its own: a kernel error releases what it made and gives nothing.
  auto convert = [&](auto&& make) {
    outcome r = api_block([&] {
      made = make();
      return outcome();
    });
    // make may have set its result before the error came, so it is released here; the null left
    // behind makes the method throw at its end.
    if (!r.ok()) {
      delete made;
      made = nullptr;
    }
  };
  auto ends = [&](SPAposition& a, SPAposition& b) { check_outcome(api_get_curve_ends(e, a, b)); };
  auto arc = [&e]() -> OdGeEntity3d* {
    SPAposition centre;
    SPAunit_vector normal;
    SPAvector major;
    double ratio = 1.0, start = 0.0, end = 0.0;
    check_outcome(api_get_ellipse_parameters(e, centre, normal, major, ratio, start, end));
    // The major axis vector carries the radius in its length, and the second radius is that length
    // times the ratio: a length of 4 with a ratio of 0.5 gives radii 4 and 2. The second axis is
    // the normal crossed with the major axis.
    const double r = major.len();
    return kitNew<OdGeEllipArc3d>(ge(centre), gev(major), gev(normal * major), r, r * ratio, start, end);
  };
  // Rays are asked for first, because the linear branch tells apart just two cases, a finite range
  // and any other, and would turn a half-bounded edge into a full line.
  if (copy.isRayEdge()) {
    convert([&]() -> OdGeEntity3d* {
      SPAposition a, b;
      ends(a, b);
      return kitNew<OdGeRay3d>(ge(a), ge(b));
    });
  } else if (is_elliptical_edge(e)) {
    // The kernel's elliptical test takes circles too: they come as elliptical arcs of equal radii.
    convert(arc);
  } else if (is_linear_edge(e)) {
    SPAinterval range;
    get_edge_box(e, nullptr, false, &range);
    // A finite range gives a segment between the two ends; otherwise the two points merely fix the
    // position and direction of an unbounded line.
    const bool finite = range.type() == interval_finite;
    convert([&]() -> OdGeEntity3d* {
      SPAposition a, b;
      ends(a, b);
      if (finite) return kitNew<OdGeLineSeg3d>(ge(a), ge(b));
      return kitNew<OdGeLine3d>(ge(a), ge(b));
    });
  } else if (is_intcurve_edge(e)) {
    convert([&]() -> OdGeEntity3d* { return nurbCurveFromEdge(e); });
  } else {
    modelingFailure();
  }
  if (!made) modelingFailure();
  return made;
}

bool MdBrEdge::getCurveAsNurb(OdGeNurbCurve3d& nurb) { return edgeCurveAsNurb(static_cast<EDGE*>(m_entity), nurb); }
bool MdBrEdge::isSameSenseAsCurve() { return static_cast<EDGE*>(m_entity)->sense() == FORWARD; }

// Follows the partner links from current and returns to the edge's first coedge where a link is
// missing, so an edge with a single coedge yields that one again.
void MdBrEdge::nextCoedge(OdIBrCoedge* first, OdIBrCoedge*& current) {
  auto* edge = static_cast<EDGE*>(m_entity);
  if (!first) {
    if (edge->coedge()) current = root()->wrap<MdBrCoedge>(edge->coedge());
    return;
  }
  MdBrCoedge* from = objectOf<MdBrCoedge>(current ? current : first);
  COEDGE* next = from ? static_cast<COEDGE*>(from->getEntity())->partner() : nullptr;
  if (!next) next = edge->coedge();
  current = root()->wrap<MdBrCoedge>(next);
}

bool MdBrEdge::getTrueColor(uint32_t& colour) { return trueColourOf(m_entity, colour); }
bool MdBrEdge::getColor(uint16_t& colour) { return colourIndexOf(m_entity, colour); }

// Vertices ----------------------------------------------------------------------------------------------------------

OdGePoint3d MdBrVertex::getPoint() {
  APOINT* p = static_cast<VERTEX*>(m_entity)->geometry();
  // A vertex without a point gives a default-constructed one, which the caller cannot tell from a
  // real vertex at that place.
  return p ? ge(p->coords()) : OdGePoint3d();
}

// A vertex holds no ordered ring of its edges that could be followed here, so they are gathered
// from it and walked by step.
void MdBrVertex::nextEdge(OdIBrEdge* first, OdIBrEdge*& current) {
  root()->step<MdBrEdge>(m_entity, EDGE_FILTER, first, current);
}

void MdBrVertex::nextLoop(OdIBrLoop* first, OdIBrLoop*& current) {
  root()->step<MdBrLoop>(m_entity, LOOP_FILTER, first, current);
}

bool MdBrVertex::getParamOnLoopFace(OdGePoint2d& params, OdIBrLoop* loop) {
  MdBrLoop* l = objectOf<MdBrLoop>(loop);
  if (!l) return false;
  OdIBrFace* face = l->getFace();
  // getSurface hands over a new surface, so it is held here for the length of the call. A loop
  // without a face, or a face without geometry, ends in false with params untouched.
  std::unique_ptr<OdGeSurface> s(face ? face->getSurface() : nullptr);
  if (!s) return false;
  params = s->paramOf(getPoint(), OdGeContext::gTol);
  return true;
}

}  // namespace md
