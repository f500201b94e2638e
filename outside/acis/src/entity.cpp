// Entities, API blocks with roll-back, entity lists, attributes and their records, the topology classes.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "acis_test.h"
#include "internal.h"

namespace acis_internal {
// g_epoch moves when changed() runs outside a Building scope and on every roll-back. g_changes
// moves on backup() of an entity that is not an attribute, Building scope or not, and on losing,
// destroying or rolling back. A value remembered along with one of these counters is stale once
// the counter differs.
std::uint64_t g_epoch = 1;
std::uint64_t g_changes = 0;
namespace {
// A count and not a flag, so that Building scopes can nest: building() turns false only when the
// outermost one ends.
int g_building = 0;
// Counts real entities only; state copies made for roll-back are left out by the copy constructor
// and the destructor.
long g_live = 0;
// The kernel is used by one thread at a time (the modeler's lock): the block stack is the process's.
std::vector<Block*> g_blocks;
}  // namespace
Building::Building() { ++g_building; }
Building::~Building() { --g_building; }
bool building() { return g_building > 0; }

// Deletes at once, with no snapshot and no roll-back, and takes the whole attribute chain along.
// The next pointer is read before the delete, and an attribute that links to itself counts as the
// last of the chain.
void destroy(ENTITY* e) {
  if (!e) return;
  if (!e->is_attribute()) ++g_changes;
  if (is_BODY(e)) Access::freeCache(static_cast<BODY*>(e));
  for (ATTRIB* a = e->attrib(); a;) {
    ATTRIB* n = a->next();
    if (n == a) n = nullptr;
    delete a;
    a = n;
  }
  delete e;
}
// Turns a state copy into an entity in its own right. The copy constructor left it out of g_live
// and out of the block's list, and carried over the source's lost mark and creating block, so all
// of these are set anew. Registered in the innermost block, it is deleted if that block rolls
// back.
void adopt(ENTITY* e) {
  Access::snapshot(e) = false;
  Access::lost(e) = false;
  Access::createdIn(e) = nullptr;
  ++g_live;
  if (!g_blocks.empty()) {
    Access::createdIn(e) = g_blocks.back();
    g_blocks.back()->created.push_back(e);
  }
}

// Writes the ends directly, without changed(): no snapshot is taken and neither counter moves. The
// caller must not need a roll-back of these fields.
void Access::edgeEnds(EDGE* e, VERTEX* start, VERTEX* end) {
  e->m_start = start;
  e->m_end = end;
  // For a closed edge start and end are the same vertex; the search in the second pass finds the
  // edge and keeps it from being listed twice.
  for (VERTEX* v : {start, end}) {
    if (!v) continue;
    if (std::find(v->m_edges.begin(), v->m_edges.end(), e) == v->m_edges.end()) v->m_edges.push_back(e);
    if (!v->m_edge) v->m_edge = e;
  }
}
}  // namespace acis_internal

using namespace acis_internal;

long acis_test::liveEntities() { return g_live; }

namespace {
// Free lists by size class of 16 bytes up to 512; chunks are kept for the life of the process.
struct EntityPool {
  // 32 classes of 16 bytes cover sizes up to 512. A chunk of 65536 bytes therefore holds at least
  // 128 pieces.
  static constexpr std::size_t kStep = 16, kClasses = 32, kChunk = 64 * 1024;
  std::mutex lock;
  void* free[kClasses] = {};
  char* next = nullptr;
  std::size_t left = 0;
  // Rounds up to a multiple of 16 and counts from zero: 1 and 16 bytes give class 0, 17 gives
  // class 1, 512 gives class 31. Size 0 would wrap below zero, which is why pooled() refuses it.
  static std::size_t classOf(std::size_t n) { return (n + kStep - 1) / kStep - 1; }
  void* take(std::size_t n) {
    const std::size_t c = classOf(n), bytes = (c + 1) * kStep;
    std::lock_guard<std::mutex> g(lock);
    // A free piece holds the pointer to the next free piece in its own first bytes, so the lists
    // need no memory of their own.
    if (void* p = free[c]) {
      free[c] = *static_cast<void**>(p);
      return p;
    }
    // What is left of the old chunk is not used further when it is too small for this request; a
    // new chunk takes its place.
    if (left < bytes) {
      next = static_cast<char*>(::operator new(kChunk));
      left = kChunk;
    }
    void* p = next;
    next += bytes;
    left -= bytes;
    return p;
  }
  // The size must be the one given to take(), since the class is worked out from it again; another
  // size would put the piece on the wrong list.
  void give(void* p, std::size_t n) {
    const std::size_t c = classOf(n);
    std::lock_guard<std::mutex> g(lock);
    *static_cast<void**>(p) = free[c];
    free[c] = p;
  }
};
EntityPool& entityPool() {
  static EntityPool* pool = new EntityPool;  // never destroyed: entities may outlive static destructors
  return *pool;
}

#if defined(__SANITIZE_ADDRESS__)
#define ACIS_ENTITY_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ACIS_ENTITY_POOL 0
#endif
#endif
#ifndef ACIS_ENTITY_POOL
#define ACIS_ENTITY_POOL 1
#endif

// Under the address checker every entity is its own allocation, so that a use after deletion and a
// leak are still found.
bool pooled(std::size_t size) {
  return ACIS_ENTITY_POOL && size > 0 && size <= EntityPool::kStep * EntityPool::kClasses;
}
}  // namespace

void* ENTITY::operator new(std::size_t size) {
  if (!pooled(size)) return ::operator new(size);
  return entityPool().take(size);
}

// Both operators ask pooled() with the same size, so that memory goes back to where it came from:
// above 512 bytes the global heap, otherwise the pool.
void ENTITY::operator delete(void* p, std::size_t size) {
  if (!p) return;
  if (!pooled(size)) return ::operator delete(p);
  entityPool().give(p, size);
}

// ENTITY -------------------------------------------------------------------------------------------

ENTITY::ENTITY() {
  // A new entity belongs to the innermost open block, which deletes it on roll-back. Outside
  // blocks m_createdIn is not set here and nothing tracks the entity.
  ++g_live;
  if (!g_blocks.empty()) {
    m_createdIn = g_blocks.back();
    m_createdIn->created.push_back(this);
  }
}
// Copying makes a state copy, not a second entity: it is marked as a snapshot, is not counted as
// live and is not put on a block's list. adopt() is the way to make such a copy real.
ENTITY::ENTITY(const ENTITY& o) : m_attrib(o.m_attrib), m_createdIn(o.m_createdIn), m_snapshot(true), m_lost(o.m_lost) {}
// Used to put a saved state back. m_createdIn and m_snapshot are left alone on purpose of the
// roll-back: they describe the object itself and not its state.
ENTITY& ENTITY::operator=(const ENTITY& o) {
  m_attrib = o.m_attrib;
  m_lost = o.m_lost;
  return *this;
}
ENTITY::~ENTITY() {
  if (!m_snapshot) --g_live;
}
int ENTITY::identity(int) const { return ENTITY_TYPE; }
const char* ENTITY::type_name() const { return "entity"; }

// Must run before a field is written, as it saves the state as it is now. No copy is taken for an
// entity made in the innermost block, because roll-back deletes it, nor for one already saved
// there, because the first copy holds the state at the block's start.
void ENTITY::backup() {
  if (!is_attribute()) ++g_changes;  // every setter backs up first
  if (m_snapshot || g_blocks.empty()) return;
  Block* b = g_blocks.back();
  if (m_createdIn == b || b->snapshots.count(this)) return;
  b->snapshots.emplace(this, clone_state());
}

// For changes of topology and geometry: does the work of backup() and also moves the epoch, unless
// a Building scope is open. Attribute setters call backup() alone.
void ENTITY::changed() {
  backup();
  if (!building()) ++g_epoch;
}

void ENTITY::set_attrib(ATTRIB* a) {
  // Attributes are no change of the graph: what was collected of it stands.
  const std::uint64_t changes = g_changes;
  backup();
  // backup() has just counted a change if this is no attribute; putting the counter back hides
  // that, while the snapshot stays taken.
  g_changes = changes;
  m_attrib = a;
}

// Appends at the end of the chain, so attributes keep the order in which they were added. The
// owner pointer of the attribute is not touched here; the ATTRIB constructor and move() set it.
void ENTITY::add_attrib(ATTRIB* a) {
  if (!a) return;
  ATTRIB* last = m_attrib;
  while (last && last->next() && last->next() != last) last = last->next();
  a->backup();
  if (!last) set_attrib(a);
  else last->set_next(a);
  a->set_previous(last);
  a->set_next(nullptr);
}

// Joins the neighbours and clears the attribute's own links, but not its owner; unhook() does that
// afterwards. The head of the chain moves only if the attribute had no predecessor and was the
// head.
void ENTITY::remove_attrib(ATTRIB* a) {
  if (!a) return;
  ATTRIB* p = a->previous();
  ATTRIB* n = a->next();
  if (n == a) n = nullptr;
  if (p) p->set_next(n);
  else if (m_attrib == a) set_attrib(n);
  if (n) n->set_previous(p);
  a->set_next(nullptr);
  a->set_previous(nullptr);
}

// Inside a block the entity is only marked and stays readable until the outermost block commits.
// Outside blocks it is deleted here, so the caller's pointer is dead on return. A second call
// inside a block does nothing, which keeps the entity from being listed, and later deleted, twice.
void ENTITY::lose() {
  if (m_lost) return;
  if (!is_attribute()) ++g_changes;
  if (g_blocks.empty()) {
    destroy(this);
    return;
  }
  // Nothing of a lost entity changes: a roll-back only takes the mark off, no state copy needed.
  m_lost = true;
  g_blocks.back()->lost.push_back(this);
}

// Blocks ---------------------------------------------------------------------------------------------

namespace {
// Threads inside blocks: each thread's own depth, and how many are inside at once.
thread_local int t_depth = 0;
std::atomic<int> g_inside{0}, g_most{0};
}  // namespace

int acis_test::mostThreadsInside() { return g_most.load(); }
// Starts again from the number of threads inside now, not from zero, so threads already in a block
// still count.
void acis_test::resetThreadsInside() { g_most = g_inside.load(); }

// Only a thread's outermost block counts it as inside; nested blocks just raise its own depth.
void api_bb_begin(bool) {
  if (t_depth++ == 0) {
    int now = ++g_inside;
    int m = g_most.load();
    // A failed exchange loads the current maximum into m, so the loop ends either by storing this
    // value or by seeing that another thread has stored one at least as high.
    while (now > m && !g_most.compare_exchange_weak(m, now)) {
    }
  }
  g_blocks.push_back(new Block);
}

// The depth of the process's block stack, not the calling thread's own t_depth.
int api_bb_depth() { return (int)g_blocks.size(); }

void update_from_bb() {}

namespace {
// Puts back the state at the block's start. Saved states go first, so that older entities hold
// their former pointers again before what the block made is deleted.
void rollBack(Block* b) {
  for (auto& [e, snap] : b->snapshots) {
    e->assign_state(*snap);
    delete snap;
  }
  // Must come before the deletions below: an entity made and lost in this block is on both lists,
  // and its mark could not be written once it is gone.
  for (ENTITY* e : b->lost) Access::lost(e) = false;
  // What the block made goes; a made entity lost in the block goes the same way.
  for (auto it = b->created.rbegin(); it != b->created.rend(); ++it) {
    ENTITY* e = *it;
    if (is_BODY(e)) Access::freeCache(static_cast<BODY*>(e));
    delete e;
  }
  // Pointers and fields have gone back without passing through the setters, so both counters are
  // moved by hand.
  ++g_epoch;
  ++g_changes;
}

// With no outer block the changes become final: saved states are dropped and lost entities
// deleted. With one, everything is handed over, since the outer block may still roll back.
void commit(Block* b, Block* outer) {
  if (!outer) {
    // Made entities first: one made and lost in the block is deleted with the lost ones below.
    for (ENTITY* e : b->created) Access::createdIn(e) = nullptr;
    for (auto& kv : b->snapshots) delete kv.second;
    for (ENTITY* e : b->lost) {
      if (is_BODY(e)) Access::freeCache(static_cast<BODY*>(e));
      delete e;  // attributes are entities of their own: lost with their owner by loseTree
    }
    return;
  }
  for (ENTITY* e : b->created) {
    // From now on the outer block counts as the maker, so backup() there takes no copy of the
    // entity.
    Access::createdIn(e) = outer;
    outer->created.push_back(e);
  }
  for (auto& [e, snap] : b->snapshots) {
    // The outer block needs the oldest state. If it already has a copy, that one is older and the
    // inner one is dropped; if it made the entity, roll-back deletes it and no copy is needed.
    // Otherwise the inner copy is also the state at the outer block's start and moves up.
    if (Access::createdIn(e) == outer || outer->snapshots.count(e)) delete snap;
    else outer->snapshots.emplace(e, snap);
  }
  for (ENTITY* e : b->lost) outer->lost.push_back(e);
}
}  // namespace

// The outcome decides: ok commits, anything else rolls back, and the same outcome is passed on.
// With no open block it is returned untouched.
outcome api_bb_end(const outcome& result, bool, bool) {
  if (t_depth > 0 && --t_depth == 0) --g_inside;
  if (g_blocks.empty()) return result;
  Block* b = g_blocks.back();
  // Popped before commit() so that the back of the stack is then the enclosing block, or the stack
  // is empty for the outermost.
  g_blocks.pop_back();
  if (result.ok()) commit(b, g_blocks.empty() ? nullptr : g_blocks.back());
  else rollBack(b);
  delete b;
  return result;
}

void sys_error(err_mess_type e) { throw acis_exception(e); }
// Turns a failed outcome into an acis_exception with the same error number; a good one passes
// without effect.
void check_outcome(const outcome& o) {
  if (!o.ok()) sys_error(o.error_number());
}

// Gives string literals, so the caller neither frees nor copies them. Numbers not listed get a
// general text and never null.
const char* find_err_mess(err_mess_type e) {
  switch (e) {
    case 0: return "";
    case API_FAILED: return "API call failed";
    case ACIS_NULL_ENTITY: return "null entity given";
    case ACIS_WRONG_TYPE: return "entity of the wrong type";
    case ACIS_BAD_ARGUMENT: return "invalid argument";
    case ACIS_NOT_STARTED: return "modeller not started";
    case ACIS_GEOMETRY_FAILED: return "geometry operation failed";
    case ACIS_BOOL_FAILED: return "Boolean operation failed";
    case ACIS_CHECK_FAILED: return "entity check found problems";
    case ACIS_WIRE_NOT_CLOSED: return "wire is not closed";
    case ACIS_WIRE_NOT_PLANAR: return "wire is not planar";
    case ACIS_WIRE_SELF_INT: return "wire intersects itself";
    case ACIS_BAD_SPLINE: return "invalid spline data";
    case ACIS_EXCEPTION: return "exception in the kernel";
    case ACIS_NO_MEMORY: return "out of memory";
    case ACIS_NOT_IMPLEMENTED: return "not implemented";
    case ACIS_FEW_SIDES: return "a pyramid needs 3 sides or more";
    case ACIS_DEGENERATE: return "degenerate geometry";
    case ACIS_NOT_ACCURATE: return "accuracy not reached";
    case ACIS_NO_RESULT: return "the operation gave no result";
    case ACIS_BAD_TOPOLOGY: return "inconsistent topology";
    default: return "unknown error";
  }
}

// ENTITY_LIST ----------------------------------------------------------------------------------------

void ENTITY_LIST::reindex() {
  // Removing an item shifts the places of those behind it, so the index is dropped whole; lookup()
  // fills it again when next asked.
  m_index.clear();
  m_indexed = 0;
}

int ENTITY_LIST::lookup(const ENTITY* e) const {
  // The entries added since the last lookup go into the index first (the first place of each).
  for (; m_indexed < count(); ++m_indexed) m_index.emplace(m_items[m_indexed], m_indexed);
  auto it = m_index.find(e);
  return it != m_index.end() ? it->second : -1;
}

// Returns the place of the entity, or -1 for null. Without check duplicates are let in and no
// search is made: with A and B in the list, add(A, true) gives 0, while add(A, false) appends and
// gives 2. A lookup of A still finds 0.
int ENTITY_LIST::add(ENTITY* e, bool check) {
  if (!e) return -1;
  if (check) {
    int at = lookup(e);
    if (at >= 0) return at;
  }
  m_items.push_back(e);
  return count() - 1;
}

void ENTITY_LIST::remove(const ENTITY* e) {
  auto it = std::find(m_items.begin(), m_items.end(), e);
  if (it == m_items.end()) return;
  m_items.erase(it);
  reindex();
}

void ENTITY_LIST::clear() {
  m_items.clear();
  m_index.clear();
  m_indexed = 0;
  m_cursor = 0;
}

// Hands out the items one after another; null means the end, as add() takes no null items. clear()
// sets the cursor back to the start.
ENTITY* ENTITY_LIST::next() { return m_cursor < count() ? m_items[m_cursor++] : nullptr; }

// Kind tests -----------------------------------------------------------------------------------------

#define KIND_TEST(N)                                                       \
  bool is_##N(const ENTITY* e) { return e && e->identity(0) == N##_TYPE; }
// Level 0 gives the exact class, so these tests do not accept a class derived from the one asked
// for. Null gives false.
KIND_TEST(BODY)
KIND_TEST(LUMP)
KIND_TEST(SHELL)
KIND_TEST(SUBSHELL)
KIND_TEST(FACE)
KIND_TEST(LOOP)
KIND_TEST(COEDGE)
KIND_TEST(EDGE)
KIND_TEST(VERTEX)
KIND_TEST(WIRE)
KIND_TEST(PLANE)
KIND_TEST(CONE)
KIND_TEST(SPHERE)
KIND_TEST(TORUS)
KIND_TEST(SPLINE)
KIND_TEST(STRAIGHT)
KIND_TEST(ELLIPSE)
KIND_TEST(INTCURVE)
#undef KIND_TEST

bool is_plane(const surface& s) { return s.type() == PLANE_TYPE; }
bool is_cone(const surface& s) { return s.type() == CONE_TYPE; }
// A cylinder is held as a cone surface, so is_cone() is true for it as well; code that treats the
// two apart must ask for the cylinder first.
bool is_cylinder(const surface& s) { return s.type() == CONE_TYPE && static_cast<const cone&>(s).cylinder(); }
bool is_sphere(const surface& s) { return s.type() == SPHERE_TYPE; }
bool is_torus(const surface& s) { return s.type() == TORUS_TYPE; }
bool is_spline(const surface& s) { return s.type() == SPLINE_TYPE; }

// Identities of the kernel's classes: level 1 the class itself, level 2 the kinds of surfaces and curves.
#define KERNEL_IDENTITY(C, Level, Parent, Name)                  \
  int C::identity(int level) const {                            \
    if (level == 0 || level == Level) return C##_TYPE;          \
    if (level > Level) return -1;                               \
    return Parent::identity(level);                             \
  }                                                             \
  const char* C::type_name() const { return Name; }
// Level 0 is the entity's exact type, a lower level is passed to the parent, and a level below the
// class gives -1. A PLANE answers levels 0 and 2 with PLANE_TYPE, level 1 with SURFACE_TYPE
// through its parent, and level 3 with -1.
KERNEL_IDENTITY(TRANSFORM, 1, ENTITY, "transform")
KERNEL_IDENTITY(BODY, 1, ENTITY, "body")
KERNEL_IDENTITY(LUMP, 1, ENTITY, "lump")
KERNEL_IDENTITY(SHELL, 1, ENTITY, "shell")
KERNEL_IDENTITY(SUBSHELL, 1, ENTITY, "subshell")
KERNEL_IDENTITY(FACE, 1, ENTITY, "face")
KERNEL_IDENTITY(LOOP, 1, ENTITY, "loop")
KERNEL_IDENTITY(COEDGE, 1, ENTITY, "coedge")
KERNEL_IDENTITY(EDGE, 1, ENTITY, "edge")
KERNEL_IDENTITY(VERTEX, 1, ENTITY, "vertex")
KERNEL_IDENTITY(WIRE, 1, ENTITY, "wire")
KERNEL_IDENTITY(APOINT, 1, ENTITY, "point")
KERNEL_IDENTITY(SURFACE, 1, ENTITY, "surface")
KERNEL_IDENTITY(PLANE, 2, SURFACE, "plane-surface")
KERNEL_IDENTITY(CONE, 2, SURFACE, "cone-surface")
KERNEL_IDENTITY(SPHERE, 2, SURFACE, "sphere-surface")
KERNEL_IDENTITY(TORUS, 2, SURFACE, "torus-surface")
KERNEL_IDENTITY(SPLINE, 2, SURFACE, "spline-surface")
KERNEL_IDENTITY(CURVE, 1, ENTITY, "curve")
KERNEL_IDENTITY(STRAIGHT, 2, CURVE, "straight-curve")
KERNEL_IDENTITY(ELLIPSE, 2, CURVE, "ellipse-curve")
KERNEL_IDENTITY(INTCURVE, 2, CURVE, "intcurve-curve")
KERNEL_IDENTITY(PCURVE, 1, ENTITY, "pcurve")
KERNEL_IDENTITY(ATTRIB, 1, ENTITY, "attrib")
KERNEL_IDENTITY(ATTRIB_COL, 2, ATTRIB, "colour-attrib")
KERNEL_IDENTITY(ATTRIB_RGB, 2, ATTRIB, "rgb_color-attrib")
#undef KERNEL_IDENTITY

// Topology -------------------------------------------------------------------------------------------

void TRANSFORM::set_transform(const SPAtransf& t) {
  changed();
  m_transf = t;
}

BODY::BODY(LUMP* lump) : m_lump(lump) {}
// A shallow copy: the lump, wire and transform are shared with the original. That is enough for a
// roll-back, because the entities of the graph save their own states when they change.
BODY::BODY(const BODY& o)
    : ENTITY(o), m_lump(o.m_lump), m_wire(o.m_wire), m_transform(o.m_transform), m_pending(o.m_pending) {}
BODY& BODY::operator=(const BODY& o) {
  ENTITY::operator=(o);
  m_lump = o.m_lump;
  m_wire = o.m_wire;
  m_transform = o.m_transform;
  m_pending = o.m_pending;
  return *this;
}
BODY::~BODY() = default;
// A change starts from the graph the body stands for.
void BODY::set_lump(LUMP* l) {
  if (m_pending) make_graph();
  changed();
  m_lump = l;
}
void BODY::set_wire(WIRE* w) {
  if (m_pending) make_graph();
  changed();
  m_wire = w;
}
void BODY::set_transform(TRANSFORM* t) {
  if (m_pending) make_graph();
  changed();
  m_transform = t;
}

// Links downwards and sideways only. The shell's pointer back to this lump is not set here and
// needs set_lump(), unlike in FACE, LOOP and WIRE, whose constructors set it for what they are
// given.
LUMP::LUMP(SHELL* shell, LUMP* next) : m_next(next), m_shell(shell) {}
ENTITY* LUMP::owner() const { return m_body; }
// In this setter and those like it changed() comes first: after the assignment the snapshot would
// hold the new value and a roll-back would restore nothing.
void LUMP::set_next(LUMP* n) { changed(); m_next = n; }
void LUMP::set_shell(SHELL* s) { changed(); m_shell = s; }
void LUMP::set_body(BODY* b) { changed(); m_body = b; }

SHELL::SHELL(FACE* face, SUBSHELL* sub, SHELL* next) : m_next(next), m_face(face), m_subshell(sub) {}
SHELL::SHELL(WIRE* wire, SUBSHELL* sub, SHELL* next) : m_next(next), m_wire(wire), m_subshell(sub) {}
ENTITY* SHELL::owner() const { return m_lump; }
void SHELL::set_next(SHELL* n) { changed(); m_next = n; }
void SHELL::set_face(FACE* f) { changed(); m_face = f; }
void SHELL::set_wire(WIRE* w) { changed(); m_wire = w; }
void SHELL::set_subshell(SUBSHELL* s) { changed(); m_subshell = s; }
void SHELL::set_lump(LUMP* l) { changed(); m_lump = l; }
// Looks at the shell's own faces first and then at the subshell tree, depth first with a stack of
// its own instead of recursion. The child is pushed last and so comes out before the sibling: for
// a subshell without faces that has sibling B and child C, C is visited first.
FACE* SHELL::first_face() const {
  if (m_face) return m_face;
  std::vector<const SUBSHELL*> todo;
  if (m_subshell) todo.push_back(m_subshell);
  while (!todo.empty()) {
    const SUBSHELL* s = todo.back();
    todo.pop_back();
    if (s->face()) return s->face();
    if (s->sibling()) todo.push_back(s->sibling());
    if (s->child()) todo.push_back(s->child());
  }
  return nullptr;
}

ENTITY* SUBSHELL::owner() const { return m_parent; }
void SUBSHELL::set_sibling(SUBSHELL* s) { changed(); m_sibling = s; }
void SUBSHELL::set_child(SUBSHELL* s) { changed(); m_child = s; }
void SUBSHELL::set_parent(ENTITY* p) { changed(); m_parent = p; }
void SUBSHELL::set_face(FACE* f) { changed(); m_face = f; }
void SUBSHELL::set_wire(WIRE* w) { changed(); m_wire = w; }

FACE::~FACE() { forgetMesh(this); }
FACE::FACE(LOOP* loop, FACE* next, SURFACE* geometry, REVBIT sense)
    : m_next(next), m_loop(loop), m_geometry(geometry), m_sense(sense) {
  // The loops must already be linked to each other, and the chain must end in null; loops added
  // later need set_face() by the caller.
  for (LOOP* l = loop; l; l = l->next()) l->set_face(this);
}
// A face hangs under a shell or a subshell; the shell wins if both are set, and the result is null
// if neither is.
ENTITY* FACE::owner() const { return m_shell ? static_cast<ENTITY*>(m_shell) : m_subshell; }
void FACE::set_next(FACE* f) { changed(); m_next = f; }
void FACE::set_loop(LOOP* l) { changed(); m_loop = l; }
void FACE::set_shell(SHELL* s) { changed(); m_shell = s; }
void FACE::set_subshell(SUBSHELL* s) { changed(); m_subshell = s; }
void FACE::set_geometry(SURFACE* g) { changed(); m_geometry = g; }
void FACE::set_sense(REVBIT s) { changed(); m_sense = s; }
void FACE::set_sides(int s, bool) { changed(); m_sides = s; }
void FACE::set_cont(int c, bool) { changed(); m_cont = c; }

LOOP::LOOP(COEDGE* start, LOOP* next) : m_next(next), m_start(start) {
  if (!start) return;
  COEDGE* c = start;
  // Works for a closed ring and for an open chain, which ends in null. The test comes after the
  // step because the walk begins at the start itself; a ring of one coedge is done after one pass.
  // The coedges must be linked beforehand.
  do {
    c->set_owner(this);
    c = c->next();
  } while (c && c != start);
}
ENTITY* LOOP::owner() const { return m_face; }
void LOOP::set_next(LOOP* l) { changed(); m_next = l; }
void LOOP::set_start(COEDGE* c) { changed(); m_start = c; }
void LOOP::set_face(FACE* f) { changed(); m_face = f; }

COEDGE::COEDGE(EDGE* edge, REVBIT sense, COEDGE* previous, COEDGE* next)
    : m_next(next), m_edge(edge), m_previous(previous), m_sense(sense) {
  // The neighbours are linked back here, so a ring can be built by giving each new coedge its
  // predecessor. Partners are not set.
  if (previous) previous->set_next(this);
  if (next) next->set_previous(this);
  // The edge keeps the first coedge made on it; later ones do not replace it.
  if (edge && !edge->coedge()) edge->set_coedge(this);
}
// One owner pointer serves loops and wires, so the kind is tested before the cast; the accessor
// for the other kind gives null.
LOOP* COEDGE::loop() const { return is_LOOP(m_owner) ? static_cast<LOOP*>(m_owner) : nullptr; }
WIRE* COEDGE::wire() const { return is_WIRE(m_owner) ? static_cast<WIRE*>(m_owner) : nullptr; }
// A reversed coedge runs against its edge, so its start is the edge's end. Without an edge the
// vertices are null, whereas start_pos() and end_pos() require an edge.
VERTEX* COEDGE::start() const { return m_edge ? (m_sense == FORWARD ? m_edge->start() : m_edge->end()) : nullptr; }
VERTEX* COEDGE::end() const { return m_edge ? (m_sense == FORWARD ? m_edge->end() : m_edge->start()) : nullptr; }
SPAposition COEDGE::start_pos() const { return m_sense == FORWARD ? m_edge->start_pos() : m_edge->end_pos(); }
SPAposition COEDGE::end_pos() const { return m_sense == FORWARD ? m_edge->end_pos() : m_edge->start_pos(); }
void COEDGE::set_next(COEDGE* c) { changed(); m_next = c; }
void COEDGE::set_previous(COEDGE* c) { changed(); m_previous = c; }
void COEDGE::set_partner(COEDGE* c) { changed(); m_partner = c; }
void COEDGE::set_edge(EDGE* e) { changed(); m_edge = e; }
void COEDGE::set_sense(REVBIT s) { changed(); m_sense = s; }
void COEDGE::set_owner(ENTITY* o) { changed(); m_owner = o; }
void COEDGE::set_geometry(PCURVE* p) { changed(); m_geometry = p; }

namespace {
// The snapshot is taken only if the list is really about to grow. A vertex without an edge gets
// this one as its first.
void attachEdge(VERTEX* v, EDGE* e) {
  if (!v) return;
  auto& list = Access::edges(v);
  if (std::find(list.begin(), list.end(), e) == list.end()) {
    v->backup();
    list.push_back(e);
  }
  if (!v->edge()) v->set_edge(e);
}
// If the other end of the edge is the same vertex, the edge still uses it and must stay in its
// list.
void detachEdge(VERTEX* v, EDGE* e, VERTEX* other) {
  if (!v || v == other) return;
  auto& list = Access::edges(v);
  auto it = std::find(list.begin(), list.end(), e);
  if (it != list.end()) {
    v->backup();
    list.erase(it);
  }
}
}  // namespace

EDGE::EDGE(VERTEX* start, VERTEX* end, CURVE* geometry, REVBIT sense, const SPAinterval* range)
    : m_geometry(geometry), m_sense(sense) {
  set_start(start);
  set_end(end);
  if (range) m_param = *range;
  else if (geometry && start && end) {
    const curve& c = geometry->equation();
    // Both vertices need a point here. The interval is kept in the curve's own direction, so for a
    // reversed edge the two parameters are swapped.
    double a = c.param(start->geometry()->coords()), b = c.param(end->geometry()->coords());
    if (sense == REVERSED) std::swap(a, b);
    if (c.periodic()) {
      // On a periodic curve the end is moved up by whole periods until it lies beyond the start.
      // With period 6.28, a = 4.71 and b = 1.57 give the range 4.71 to 7.85; a closed edge with a
      // equal to b gets one full period.
      double p = c.param_period();
      while (b <= a + SPAresnor) b += p;
    }
    m_param = SPAinterval(a, b);
  }
}
ENTITY* EDGE::owner() const { return m_coedge; }
// m_param follows the curve; for a reversed edge the range is negated so that it grows from the
// edge's start to its end, and 1 to 3 is seen as -3 to -1.
SPAinterval EDGE::param_range() const { return m_sense == FORWARD ? m_param : -m_param; }
// The vertex's point goes before the curve. Without one the curve is evaluated at the end of the
// range where the edge begins, which for a reversed edge is the upper one.
SPAposition EDGE::start_pos() const {
  if (m_start && m_start->geometry()) return m_start->geometry()->coords();
  return m_geometry ? m_geometry->equation().eval_position(m_sense == FORWARD ? m_param.start_pt() : m_param.end_pt())
                    : SPAposition();
}
SPAposition EDGE::end_pos() const {
  if (m_end && m_end->geometry()) return m_end->geometry()->coords();
  return m_geometry ? m_geometry->equation().eval_position(m_sense == FORWARD ? m_param.end_pt() : m_param.start_pt())
                    : SPAposition();
}
double EDGE::length(bool) const {
  if (!m_geometry) return 0.0;
  const curve& c = m_geometry->equation();
  // A straight edge needs no integration; the distance of its end positions is its length.
  if (c.type() == STRAIGHT_TYPE) return (end_pos() - start_pos()).len();
  // Gauss-Legendre over 64 pieces: well within the kernel's resolution for the curves here.
  static const double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
  static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                              0.2369268850561891};
  const int n = 64;
  double a = m_param.start_pt(), b = m_param.end_pt(), h = (b - a) / n, sum = 0.0;
  for (int i = 0; i < n; ++i) {
    // m is the middle of piece i and the nodes x lie in -1 to 1, so they are scaled by half the
    // piece. The weights add up to 2, which the factor 0.5 * h at the end makes good: range 0 to
    // 64 at speed 1 gives a sum of 128 and a length of 64.
    double m = a + (i + 0.5) * h;
    for (int k = 0; k < 5; ++k) sum += w[k] * c.eval_deriv(m + 0.5 * h * x[k]).len();
  }
  return sum * 0.5 * h;
}
void EDGE::set_start(VERTEX* v) {
  changed();
  // Runs while m_start is still the old vertex. For an edge from A to A whose start moves to B, A
  // stays in place because it is also m_end.
  detachEdge(m_start, this, m_end);
  m_start = v;
  attachEdge(v, this);
}
void EDGE::set_end(VERTEX* v) {
  changed();
  detachEdge(m_end, this, m_start);
  m_end = v;
  attachEdge(v, this);
}
void EDGE::set_coedge(COEDGE* c) { changed(); m_coedge = c; }
void EDGE::set_geometry(CURVE* g) { changed(); m_geometry = g; }
void EDGE::set_sense(REVBIT s) { changed(); m_sense = s; }
void EDGE::set_param_range(const SPAinterval& r) { changed(); m_param = r; }

VERTEX::VERTEX(APOINT* p) : m_point(p) {}
void VERTEX::set_edge(EDGE* e) {
  changed();
  m_edge = e;
  // The vertex's list of edges must contain its m_edge, so a new one is added; a null edge leaves
  // the list as it is.
  if (e && std::find(m_edges.begin(), m_edges.end(), e) == m_edges.end()) m_edges.push_back(e);
}
void VERTEX::set_geometry(APOINT* p) { changed(); m_point = p; }

WIRE::WIRE(COEDGE* coedge, WIRE* next) : m_next(next), m_coedge(coedge) {
  if (!coedge) return;
  COEDGE* c = coedge;
  do {
    c->set_owner(this);
    c = c->next();
  } while (c && c != coedge);
}
// Climbs the owners until it meets a body, so it works for a wire directly under a body and for
// one deeper in the topology. A wire that hangs under no body gives null.
BODY* WIRE::body() const {
  for (ENTITY* o = m_owner; o; o = o->owner())
    if (is_BODY(o)) return static_cast<BODY*>(o);
  return nullptr;
}
SHELL* WIRE::shell() const { return is_SHELL(m_owner) ? static_cast<SHELL*>(m_owner) : nullptr; }
void WIRE::set_next(WIRE* w) { changed(); m_next = w; }
void WIRE::set_coedge(COEDGE* c) { changed(); m_coedge = c; }
void WIRE::set_owner(ENTITY* o) { changed(); m_owner = o; }

void APOINT::set_coords(const SPAposition& p) { changed(); m_coords = p; }

// Attributes -----------------------------------------------------------------------------------------

ATTRIB::ATTRIB(ENTITY* owner) {
  // A null owner is allowed: the restore functions make attributes that way, and move() hangs them
  // on an entity later.
  if (owner) {
    m_owner = owner;
    owner->add_attrib(this);
  }
}
// The attribute setters call backup() and not changed(), so they can be rolled back without moving
// the epoch.
void ATTRIB::set_next(ATTRIB* a) { backup(); m_next = a; }
void ATTRIB::set_previous(ATTRIB* a) { backup(); m_previous = a; }
void ATTRIB::set_owner(ENTITY* e) { backup(); m_owner = e; }
void ATTRIB::unhook() {
  if (!m_owner) return;
  // The removal goes through the owner, so the pointer may be cleared only after it.
  m_owner->remove_attrib(this);
  set_owner(nullptr);
}
// Leaves the old owner before joining the new one, as an attribute can be in one chain only. A
// null target just takes it off.
void ATTRIB::move(ENTITY* to) {
  unhook();
  if (!to) return;
  set_owner(to);
  to->add_attrib(this);
}
void ATTRIB::lose() {
  // Must come first: outside a block ENTITY::lose() deletes the attribute at once, and the chain
  // would keep a dangling pointer. Inside a block the links changed here are saved for the
  // roll-back.
  unhook();
  ENTITY::lose();
}
// With null as the answer, split_owner() and copy_owner() copy nothing, even if the attribute is
// set to be copied.
ATTRIB* ATTRIB::make_copy() const { return nullptr; }
void ATTRIB::split_owner(ENTITY* piece) {
  if (m_split == SplitLose) lose();
  else if (m_split == SplitCopy && piece)
    if (ATTRIB* c = make_copy()) c->move(piece);
}
void ATTRIB::merge_owner(ENTITY*, bool) {}
void ATTRIB::replace_owner(ENTITY*, bool) {}
void ATTRIB::copy_owner(ENTITY* copy) {
  if (m_copy == CopyCopy && copy)
    if (ATTRIB* c = make_copy()) c->move(copy);
}

namespace {
// A negative type matches anything. An attribute whose class is not as deep as a level asked for
// answers -1 there and so fails against a real type.
bool matches(const ATTRIB* a, int t2, int t3, int t4, int t5) {
  return (t2 < 0 || a->identity(2) == t2) && (t3 < 0 || a->identity(3) == t3) && (t4 < 0 || a->identity(4) == t4) &&
         (t5 < 0 || a->identity(5) == t5);
}
}  // namespace

// Attributes marked as lost are passed over although they may still be in the chain. An attribute
// whose next is itself ends the walk.
ATTRIB* find_attrib(const ENTITY* owner, int t2, int t3, int t4, int t5) {
  if (!owner) return nullptr;
  for (ATTRIB* a = owner->attrib(); a; a = a->next() == a ? nullptr : a->next())
    if (!a->is_lost() && matches(a, t2, t3, t4, t5)) return a;
  return nullptr;
}
ATTRIB* find_next_attrib(const ATTRIB* after, int t2, int t3, int t4, int t5) {
  if (!after) return nullptr;
  for (ATTRIB* a = after->next(); a && a != after; a = a->next() == a ? nullptr : a->next())
    if (!a->is_lost() && matches(a, t2, t3, t4, t5)) return a;
  return nullptr;
}

ATTRIB_COL::ATTRIB_COL(ENTITY* owner, int colour) : ATTRIB(owner), m_colour(colour) {}
void ATTRIB_COL::set_colour(int c) { backup(); m_colour = c; }
void ATTRIB_COL::save() const { write_int(m_colour); }
ATTRIB_RGB::ATTRIB_RGB(ENTITY* owner, const rgb_color& c) : ATTRIB(owner), m_colour(c) {}
void ATTRIB_RGB::set_color(const rgb_color& c) { backup(); m_colour = c; }
// The order of the fields is the record's format: restoreRgb() reads red, green and blue in the
// same order.
void ATTRIB_RGB::save() const {
  write_real(m_colour.r);
  write_real(m_colour.g);
  write_real(m_colour.b);
}

// Restore tables and records ---------------------------------------------------------------------------

subclass_table ATTRIB_subclasses;

const restore_def* subclass_table::find(const char* name) const {
  for (const restore_def* d : defs)
    if (d->name() == name) return d;
  return nullptr;
}

namespace {
int g_nextType = 1000;
}

restore_def::restore_def(subclass_table& parent, const char* name, int* type, restore_fn restore,
                         subclass_table& subclasses)
    : m_parent(&parent), m_name(name), m_type(type), m_restore(restore), m_subclasses(&subclasses) {
  *m_type = g_nextType++;
  // Being in the parent's table is what lets restore_attribute_records() find the class; the
  // destructor takes the entry out again, so the parent table must outlive the definition.
  parent.defs.push_back(this);
}
restore_def::~restore_def() {
  auto& d = m_parent->defs;
  d.erase(std::remove(d.begin(), d.end(), this), d.end());
}

namespace {
// The kernel's own attribute classes restore through the same tables.
int g_colType = ATTRIB_COL_TYPE, g_rgbType = ATTRIB_RGB_TYPE;
subclass_table g_noSubclasses;
ENTITY* restoreCol() { return new ATTRIB_COL(nullptr, read_int()); }
ENTITY* restoreRgb() {
  double r = read_real(), g = read_real(), b = read_real();
  return new ATTRIB_RGB(nullptr, rgb_color(r, g, b));
}
// The restore_def members are built before the constructor's body runs and overwrite both type
// variables with running numbers. The body puts the fixed numbers back and returns the two used:
// 1000 and 1001 are drawn, and the next class gets 1000 again. Another definition added here must
// raise the 2.
struct KernelDefs {
  restore_def col{ATTRIB_subclasses, "colour", &g_colType, restoreCol, g_noSubclasses};
  restore_def rgb{ATTRIB_subclasses, "rgb_color", &g_rgbType, restoreRgb, g_noSubclasses};
  KernelDefs() {
    g_colType = ATTRIB_COL_TYPE;  // fixed numbers for the kernel's own
    g_rgbType = ATTRIB_RGB_TYPE;
    g_nextType -= 2;
  }
} g_kernelDefs;

// The active record stream: fields separated by blanks, strings as @<length> <bytes>.
std::string* g_out = nullptr;
const char* g_in = nullptr;
const char* g_inEnd = nullptr;

// Puts a blank before each field, so fields can follow the type name directly. Fails if no record
// is being written.
void put(const std::string& s) {
  if (!g_out) sys_error(API_FAILED);
  *g_out += ' ';
  *g_out += s;
}
// Skips leading blanks and reads up to the next blank or the end. A missing field is an error and
// not an empty string.
std::string token() {
  if (!g_in) sys_error(API_FAILED);
  while (g_in < g_inEnd && *g_in == ' ') ++g_in;
  const char* s = g_in;
  while (g_in < g_inEnd && *g_in != ' ') ++g_in;
  if (s == g_in) sys_error(API_FAILED);
  return std::string(s, g_in);
}
FileInterface* g_file = nullptr;  // the record stream is this file while saving or restoring one
}  // namespace

// Remembers the file that was active and puts it back on destruction, so these scopes can nest.
// While a file is set, the read and write functions use it and not the text record.
RecordFile::RecordFile(FileInterface* f) : m_saved(g_file) { g_file = f; }
RecordFile::~RecordFile() { g_file = m_saved; }

namespace {
long parseLong(const std::string& t) {
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  // The whole field must be a number: 12 passes, 12x fails.
  if (t.empty() || *end) sys_error(API_FAILED);
  return v;
}
}  // namespace

void write_int(int v) {
  if (g_file) g_file->write_long(v);
  else put(std::to_string(v));
}
void write_long(long v) {
  if (g_file) g_file->write_long(v);
  else put(std::to_string(v));
}
void write_real(double v) {
  if (g_file) return g_file->write_double(v);
  char b[40];
  // 17 significant digits are enough to read back exactly the same double.
  std::snprintf(b, sizeof b, "%.17g", v);
  put(b);
}
void write_string(const char* s) {
  std::string t = s ? s : "";
  if (g_file) return g_file->write_string(t.c_str(), t.size());
  // The length comes first, so a string may contain blanks: "a b" is written as @3 a b. A null
  // string is written like an empty one.
  put("@" + std::to_string(t.size()) + " " + t);
}
int read_int() { return g_file ? (int)g_file->read_long() : (int)parseLong(token()); }
long read_long() { return g_file ? g_file->read_long() : parseLong(token()); }
double read_real() {
  if (g_file) return g_file->read_double();
  std::string t = token();
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (*end) sys_error(API_FAILED);
  return v;
}
std::string read_string() {
  if (g_file) {
    int n = 0;
    char* p = g_file->read_string(n);
    std::string s(p, (std::size_t)n);
    // The buffer from the file interface belongs to the caller, so it is freed once its n bytes
    // are copied.
    acis_free(p);
    return s;
  }
  std::string t = token();
  if (t.size() < 2 || t[0] != '@') sys_error(API_FAILED);
  char* end = nullptr;
  unsigned long n = std::strtoul(t.c_str() + 1, &end, 10);
  // After the length g_in stands on the separating blank, so the bytes left are one less than the
  // distance to the end. The test for the end comes first, because a negative distance would
  // become a huge unsigned number.
  if (*end || g_in >= g_inEnd || (std::size_t)(g_inEnd - g_in - 1) < n) sys_error(API_FAILED);
  ++g_in;  // the blank
  std::string s(g_in, n);
  g_in += n;
  return s;
}

int ATTRIB_STORED::identity(int level) const {
  if (level == 0 || level == 2) return ATTRIB_STORED_TYPE;
  if (level > 2) return -1;
  return ATTRIB::identity(level);
}

void ATTRIB_STORED::save() const {
  if (g_file) {
    for (const tagged_data& d : m_data)
      if (d.type == tagged_data::Pointer) g_file->write_pointer(-1);
      else g_file->write_data(d);
    return;
  }
  for (const tagged_data& d : m_data) switch (d.type) {
      case tagged_data::Double:
      case tagged_data::Float: write_real(d.d); break;
      case tagged_data::String:
      case tagged_data::String2:
      case tagged_data::String3: write_string(d.s.c_str()); break;
      // Text kept from an unknown record is split at blanks and written field by field, since
      // put() adds the separating blank itself.
      case tagged_data::Literal: {
        std::stringstream ss(d.s);
        for (std::string t; ss >> t;) put(t);
        break;
      }
      case tagged_data::Pointer:
      case tagged_data::SubtypeStart:
      case tagged_data::SubtypeEnd:
      case tagged_data::Position:
      case tagged_data::Vector:
      case tagged_data::Terminator:
      case tagged_data::Id:
      case tagged_data::IdPart: break;
      default: write_long(d.l);
    }
}

std::string save_attribute_records(const ENTITY* owner) {
  std::string all;
  if (!owner) return all;
  for (const ATTRIB* a = owner->attrib(); a; a = a->next() == a ? nullptr : a->next()) {
    if (a->is_lost()) continue;
    std::string line = a->type_name();  // the type names, most derived first: "color-adesk-attrib"
    // The active stream is put back on both ways out, also when save() throws; otherwise g_out
    // would point to a line that no longer exists.
    std::string* saved = g_out;
    g_out = &line;
    try {
      a->save();
    } catch (...) {
      g_out = saved;
      throw;
    }
    g_out = saved;
    all += line;
    all += '\n';
  }
  return all;
}

int restore_attribute_records(ENTITY* owner, const std::string& records) {
  int restored = 0;
  std::size_t at = 0;
  while (at < records.size()) {
    std::size_t end = records.find('\n', at);
    if (end == std::string::npos) end = records.size();
    std::string line = records.substr(at, end - at);
    at = end + 1;
    std::size_t sp = line.find(' ');
    std::string chain = line.substr(0, sp);
    // Resolve the chain from its root: "color-adesk-attrib" is adesk in the attribute table, then color.
    std::vector<std::string> names;
    std::stringstream ss(chain);
    for (std::string n; std::getline(ss, n, '-');) names.push_back(n);
    if (names.empty() || names.back() != "attrib") continue;
    const subclass_table* table = &ATTRIB_subclasses;
    const restore_def* def = nullptr;
    // Begins at the name before "attrib" and goes to the left, each definition giving the table
    // for the next name. If a name is not found, def is null and the record is kept as stored; the
    // same holds for a bare "attrib", where the loop does not run.
    for (int i = (int)names.size() - 2; i >= 0 && table; --i) {
      def = table->find(names[i].c_str());
      if (!def) break;
      table = &def->subclasses();
    }
    if (!def || !def->restore()) {
      // Kept as stored: the fields as written (strings counted, the rest as text).
      std::vector<tagged_data> data;
      if (sp != std::string::npos) {
        tagged_data text;
        text.type = tagged_data::Literal;
        text.s = line.substr(sp + 1) + " ";
        data.push_back(text);
      }
      (new ATTRIB_STORED(chain, data))->move(owner);
      ++restored;
      continue;
    }
    const char* savedIn = g_in;
    const char* savedEnd = g_inEnd;
    // Without fields both pointers meet at the end of the line, so the first read fails instead of
    // running into other memory.
    g_in = line.c_str() + (sp == std::string::npos ? line.size() : sp);
    g_inEnd = line.c_str() + line.size();
    ENTITY* e = nullptr;
    try {
      e = def->restore()();
    } catch (const acis_exception&) {
      // A record that cannot be read is left out and not counted; the records after it are still
      // restored.
      e = nullptr;
    }
    g_in = savedIn;
    g_inEnd = savedEnd;
    // A restore function may return any entity, so the kind is tested before the cast, and one
    // that is no attribute is destroyed.
    ATTRIB* a = e && e->identity(1) == ATTRIB_TYPE ? static_cast<ATTRIB*>(e) : nullptr;
    if (!a) {
      if (e) destroy(e);
      continue;
    }
    a->move(owner);
    ++restored;
  }
  return restored;
}

// A negative type counts all the entries.
int insanity_list::count(int type) const {
  if (type < 0) return (int)m_entries.size();
  return (int)std::count_if(m_entries.begin(), m_entries.end(), [&](const entry& e) { return e.type == type; });
}
