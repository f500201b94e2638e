// The modeler object: factories, the start and stop of the kernel's components, the options the
// constructors set, the process-wide lock, the last error, Booleans and copies, subentity references.
#include <cstring>
#include <new>

#include "MdModeler.h"

namespace md {

// The one modeler of the process, shared by both factories. They set it after construction has
// succeeded, and the base destructor clears it.
IModeler* modelerInstance = nullptr;
// One bit for each component that is running, so a start that breaks off halfway can be undone
// exactly. The factories read 0 as nothing started.
uint32_t componentFlags = 0;
// Shared by the whole process, not kept per object or thread. Many operations reset it on entry,
// so it has to be read before the next call.
int32_t lastError = 0;

// Lock -----------------------------------------------------------------------------------------------

namespace {
// The lock's storage, made once (zero-filled) and kept; the lock itself is made again after each stop.
alignas(std::recursive_mutex) unsigned char g_lockStorage[sizeof(std::recursive_mutex)];
std::recursive_mutex* modelerLock = nullptr;
// Tells whether the storage holds a constructed mutex at the moment; modelerLock alone cannot,
// since it keeps its value after destruction.
bool g_lockLive = false;
std::once_flag g_lockOnce;

// Makes the first lock only. The once flag never fires again, so making a lock after a stop is
// left to initialiseModelerLock.
void makeLock() {
  std::call_once(g_lockOnce, [] {
    std::memset(g_lockStorage, 0, sizeof g_lockStorage);
    modelerLock = ::new (g_lockStorage) std::recursive_mutex;
    g_lockLive = true;
  });
}
}  // namespace

std::recursive_mutex& getModelerLock() {
  makeLock();
  return *modelerLock;
}

// On the first call makeLock has already set the live flag and the rest is skipped. After a stop
// the flag is false, and a new mutex is constructed in the same storage.
void initialiseModelerLock() {
  makeLock();
  if (!g_lockLive) {
    modelerLock = ::new (g_lockStorage) std::recursive_mutex;
    g_lockLive = true;
  }
}

// The mutex came from placement new, so its destructor is called by hand and no memory is freed.
// The flag makes a second call harmless. No thread may hold the mutex at this point, since
// destroying a held one is undefined.
void deleteModelerLock() {
  getModelerLock();
  if (g_lockLive) {
    modelerLock->~recursive_mutex();
    g_lockLive = false;
  }
}

// Components -------------------------------------------------------------------------------------------

namespace {

// The bit must be unique across both tables and differ from 0x1 and 0x2, which startBaseComponents
// uses for the base and law parts.
struct Component {
  uint32_t bit;
  outcome (*start)();
  outcome (*stop)();
};

// Rows are started from top to bottom. The stopping order is a separate list of bits in
// stopBaseComponents, so a new row needs its bit there too or it is never stopped.
const Component kBase[] = {
    {0x4, api_initialize_kernel, api_terminate_kernel},
    {0x8, api_initialize_spline, api_terminate_spline},
    {0x10, api_initialize_faceter, api_terminate_faceter},
    {0x20, api_initialize_rendering, api_terminate_rendering},
};
// The same holds for this table, whose stopping order is listed in stopModelerComponents.
const Component kModeler[] = {
    {0x40, api_initialize_generic_attributes, api_terminate_generic_attributes},
    {0x80, api_initialize_intersectors, api_terminate_intersectors},
    {0x100, api_initialize_constructors, api_terminate_constructors},
    {0x200, api_initialize_sweeping, api_terminate_sweeping},
    {0x400, api_initialize_skinning, api_terminate_skinning},
    {0x800, api_initialize_covering, api_terminate_covering},
    {0x1000, api_initialize_booleans, api_terminate_booleans},
    {0x2000, api_initialize_local_ops, api_terminate_local_ops},
    {0x4000, api_initialize_face_removal, api_terminate_face_removal},
    {0x8000, api_initialize_euler_ops, api_terminate_euler_ops},
    {0x10000, api_initialize_shelling, api_terminate_shelling},
    {0x20000, api_initialize_blending, api_terminate_blending},
};

// Derives from std::exception so that the factories' handlers catch it. It stores only the
// pointer, so the text must outlive the exception, as a string literal does.
struct StartFailure : std::exception {
  explicit StartFailure(const char* what) : m_what(what) {}
  const char* what() const noexcept override { return m_what; }
  const char* m_what;
};

void startBaseComponents() {
  // Has to come first: the kernel must be started before any of its components.
  setLastError(api_start_modeller(0));
  if (!initialize_base(nullptr)) throw StartFailure("initialize_base");
  componentFlags |= 0x1;
  if (!initialize_law()) throw StartFailure("initialize_law");
  componentFlags |= 0x2;
  for (const Component& c : kBase) {
    setLastError(c.start());
    // Set after the start of this one component, so if a later one throws, the stop functions know
    // exactly which have to be undone.
    componentFlags |= c.bit;
  }
}

void stopBaseComponents() {
  // Makes repeated calls cheap. After a full stop, the base destructor calls this again for a
  // CMdModeler, finds no bits and returns.
  if (componentFlags == 0) return;
  try {
    // The reverse of the starting order, except that 0x10 goes before 0x20. Law and base follow,
    // because they were started before the whole table.
    for (uint32_t bit : {0x10u, 0x20u, 0x8u, 0x4u})
      for (const Component& c : kBase)
        if (c.bit == bit && (componentFlags & bit)) {
          setLastError(c.stop());
          componentFlags &= ~bit;
        }
    if (componentFlags & 0x2) {
      terminate_law();
      componentFlags &= ~0x2u;
    }
    if (componentFlags & 0x1) {
      terminate_base();
      componentFlags &= ~0x1u;
    }
    // Reached only when each stop above went through without throwing. Exceptions end here because
    // this also runs from a destructor, where letting one out would terminate the program.
    setLastError(api_stop_modeller());
  } catch (const std::exception&) {
  }
}

void startModelerComponents() {
  // The base components come first because the modeler's own are built on them; the lock is made
  // ready last.
  startBaseComponents();
  for (const Component& c : kModeler) {
    setLastError(c.start());
    componentFlags |= c.bit;
  }
  initialiseModelerLock();
}

void stopModelerComponents() {
  try {
    // The reverse of the table, except that 0x40 comes second instead of last. Bits that are not
    // set are passed over, so this also cleans up after a partial start.
    for (uint32_t bit : {0x20000u, 0x40u, 0x10000u, 0x8000u, 0x4000u, 0x2000u, 0x1000u, 0x800u, 0x400u, 0x200u,
                         0x100u, 0x80u})
      for (const Component& c : kModeler)
        if (c.bit == bit && (componentFlags & bit)) {
          setLastError(c.stop());
          componentFlags &= ~bit;
        }
    stopBaseComponents();
    // The lock goes last, once the components are down. If a stop throws, this is not reached and
    // the lock stays alive.
    deleteModelerLock();
  } catch (const std::exception&) {
  }
}

void setFileInfo(const char* product, double units) {
  FileInfo info;
  info.set_product_id(product);
  info.set_units(units);
  // The mask names the two fields that are taken from info; the rest of the kernel's file
  // information is left alone.
  setLastError(api_set_file_info(FileId | FileUnits, info));
}

}  // namespace

// The object ---------------------------------------------------------------------------------------------

CMdBaseModeler::CMdBaseModeler() {
  // These are settings of the kernel, not of this object, so they hold for the whole process. They
  // need a started kernel, which is why the factories start the components before constructing.
  setLastError(api_logging(false));
  setLastError(api_set_int_option("compress_bb", 1));
  setLastError(api_set_int_option("annotations", 0));
  setLastError(api_save_version(6, 0));
  setLastError(api_set_int_option("check_level", 10));
  setFileInfo("orva", 1000.0);
}

CMdBaseModeler::~CMdBaseModeler() {
  stopBaseComponents();
  // Lets the next factory call build a new modeler instead of returning a deleted one.
  modelerInstance = nullptr;
}

CMdModeler::CMdModeler() {
  // Runs after the base constructor, so these settings are added to the ones made there.
  setLastError(api_set_int_option("lop_repair_self_int", 1));
  setLastError(api_set_int_option("lop_check_invert", 0));
  setLastError(api_set_int_option("lop_ff_int", 0));
  setLastError(api_set_int_option("check_level", 10));
}

// The modeler's components must stop before the base ones. This body runs before the base
// destructor, which then finds the base components already stopped.
CMdModeler::~CMdModeler() { stopModelerComponents(); }

void CMdBaseModeler::addRef() { ++m_useCount; }
void CMdBaseModeler::release() {}
int32_t CMdBaseModeler::getLastError() { return lastError; }
int32_t CMdBaseModeler::getErrorMessage(int32_t error, OvString& text) {
  text = OvString(find_err_mess(error));
  return 1;
}
bool CMdBaseModeler::isFullModeler() { return false; }
bool CMdModeler::isFullModeler() { return true; }

void CMdBaseModeler::deleteEntity(ENTITY*& e) {
  locked([&] {
    if (e) {
      api_delent(e);
      // The caller's pointer is cleared so that a second call with it does nothing.
      e = nullptr;
    }
    return 1;
  });
}

int32_t CMdModeler::setUnits(double units) {
  return locked([&] {
    FileInfo info;
    info.set_product_id("Orvalis");
    info.set_units(units);
    // The mask covers both fields, so changing the units also replaces the product id set by the
    // constructor.
    setLastError(api_set_file_info(FileId | FileUnits, info));
    return 1;
  });
}

int32_t CMdModeler::getUnits(double& units) {
  return locked([&] {
    FileInfo info;
    info.set_product_id("Orvalis");
    setLastError(api_get_file_info(info));
    units = info.units();
    return 1;
  });
}

int32_t CMdModeler::reservedCurvePair(MdCurvePtr, MdCurvePtr) {
  return locked([&] {
    lastError = 0;
    return 1;
  });
}
int32_t CMdModeler::reservedLockFalse() {
  return locked([] { return 0; });
}
int32_t CMdModeler::reservedLockTrue() {
  return locked([] { return 1; });
}

int32_t CMdModeler::getSubentColor(const MdSubentRef& ref, int32_t& colour) {
  return locked([&] {
    lastError = 0;
    colour = getEntityColor(ref.entity, true);
    return 1;
  });
}

// Booleans and copies ----------------------------------------------------------------------------------

namespace {
// Unite and subtract: the kernel's operation on a copy of the blank, in a block of its own; on success
// the copy is the result and the caller's blank goes. The last error after a failure is that of
// deleting the copy (unite) or of the operation (subtract).
int32_t intoCopyOfBlank(outcome (*op)(BODY*, BODY*), bool deletionReports, BODY* tool, BODY* blank, BODY*& result) {
  lastError = 0;
  BODY* copy = nullptr;
  // The copy is made before the block opens, so rolling the block back does not remove it. That is
  // why the failure branch has to delete it.
  setLastError(api_copy_body(blank, copy));
  if (!copy) return 0;
  api_bb_begin();
  outcome r = op(tool, copy);
  setLastError(r);
  // Must come before the block is closed, while its changes can still be read, and only when they
  // are going to be kept. Closing with a failed outcome rolls them back.
  if (r.ok()) update_from_bb();
  api_bb_end(r);
  if (!r.ok()) {
    outcome d = api_del_entity(copy);
    if (deletionReports) setLastError(d);
    return 0;
  }
  // The blank goes only when the result exists, so after a failure the caller still has it. After
  // success the old blank pointer is dead and result takes its place.
  setLastError(api_del_entity(blank));
  result = copy;
  return 1;
}
}  // namespace

int32_t CMdModeler::unite(BODY* tool, BODY* blank, BODY*& result) {
  return locked([&] { return intoCopyOfBlank(api_unite, true, tool, blank, result); });
}

int32_t CMdModeler::subtract(BODY* tool, BODY* blank, BODY*& result) {
  return locked([&] { return intoCopyOfBlank(api_subtract, false, tool, blank, result); });
}

int32_t CMdModeler::intersect(BODY* first, BODY* second, BODY*& result) {
  return locked([&] {
    lastError = 0;
    BODY* a = nullptr;
    BODY* b = nullptr;
    // Both bodies are copied because the kernel's operation uses up its first body and turns the
    // second into the result. Working on copies keeps the originals until the outcome is known.
    setLastError(api_copy_body(first, a));
    if (!a) return 0;
    setLastError(api_copy_body(second, b));
    if (!b) {
      api_del_entity(a);
      return 0;
    }
    api_bb_begin();
    outcome r = api_intersect(a, b);
    setLastError(r);
    if (r.ok()) update_from_bb();
    api_bb_end(r);
    // The operation can succeed and still leave nothing: for two cubes that do not touch, b has no
    // lump. That counts as failure here, and the originals are kept.
    if (r.ok() && b->lump()) {
      setLastError(api_del_entity(first));
      setLastError(api_del_entity(second));
      result = b;
      return 1;
    }
    // An empty common volume, or a failure: both copies go, the caller's bodies stay.
    if (!r.ok()) api_del_entity(a);
    api_del_entity(b);
    // Replaces whatever code the kernel gave, so an empty common volume and a failed operation
    // look the same to the caller.
    lastError = 1;
    return 0;
  });
}

int32_t CMdBaseModeler::copyBody(BODY* body, BODY*& copy) {
  return locked([&] {
    try {
      BODY* c = nullptr;
      outcome r = api_copy_body(body, c);
      setLastError(r);
      // Without a copy this becomes null, so an old pointer does not survive a failed call. Only
      // an exception leaves it as it was.
      copy = c;
      // A copy the kernel did not make is no copy.
      return c ? 1 : 0;
    } catch (const std::exception&) {
      return 0;
    }
  });
}

// Subentity references -----------------------------------------------------------------------------------

int32_t CMdModeler::makeSubentRef(BODY*, ENTITY* e, MdSubentRef& ref) {
  return locked([&] {
    ref.entity = nullptr;
    if (!e) return 0;
    int t = e->identity();
    // Codes: 1 face, 2 edge, 3 vertex; 0 is refused. The reference holds a plain pointer, so it is
    // good only as long as the entity lives.
    int32_t type = t == EDGE_TYPE ? 2 : t == FACE_TYPE ? 1 : t == VERTEX_TYPE ? 3 : 0;
    if (!type) return 0;
    ref.type = type;
    ref.entity = e;
    return 1;
  });
}

int32_t CMdModeler::getSubentEntity(BODY*, const MdSubentRef& ref, ENTITY*& e) {
  return locked([&] {
    e = nullptr;
    // An empty reference is an error here, while getSubentEntityAny passes the null on and reports
    // success.
    if (!ref.entity) return 0;
    e = ref.entity;
    return 1;
  });
}

int32_t CMdModeler::getSubentEntityAny(BODY*, const MdSubentRef& ref, ENTITY*& e) {
  return locked([&] {
    e = ref.entity;
    return 1;
  });
}

int32_t CMdModeler::getFaceSurfaceType(const MdSubentRef& ref, int32_t& kind) {
  return locked([&] {
    lastError = 0;
    if (!is_FACE(ref.entity)) return 0;
    SURFACE* s = static_cast<FACE*>(ref.entity)->geometry();
    if (!s) return 0;
    const surface& eq = s->equation();
    // Kinds: 0 plane, 1 cone, 2 sphere, 3 torus, 4 spline. The kernel has no separate cylinder
    // class, so a cylinder comes out as 1.
    if (is_plane(eq)) kind = 0;
    else if (is_cone(eq)) kind = 1;
    else if (is_sphere(eq)) kind = 2;
    else if (is_torus(eq)) kind = 3;
    else if (is_spline(eq)) kind = 4;
    else return 0;
    return 1;
  });
}

int32_t CMdModeler::getEdgeCurveType(const MdSubentRef& ref, int32_t& kind) {
  return locked([&] {
    lastError = 0;
    if (!is_EDGE(ref.entity)) return 0;
    CURVE* c = static_cast<EDGE*>(ref.entity)->geometry();
    // Kinds: 0 straight, 1 ellipse, 2 interpolated curve. A circle is an ellipse to the kernel and
    // gives 1.
    if (is_STRAIGHT(c)) kind = 0;
    else if (is_ELLIPSE(c)) kind = 1;
    else if (is_INTCURVE(c)) kind = 2;
    else return 0;
    return 1;
  });
}

int32_t CMdModeler::extractFaces(BODY*, const MdSubentRefArray& faces, MdBodyArray& bodies, OdArray<uint8_t>& planar) {
  return locked([&] {
    lastError = 0;
    bodies.clear();
    if (faces.isEmpty()) return 0;
    try {
      planar.resize(faces.size());
      ENTITY_LIST list;
      for (unsigned i = 0; i < faces.size(); ++i) {
        ENTITY* e = faces[i] ? faces[i]->entity : nullptr;
        // The whole list is checked before anything is unhooked, so one wrong entry stops the call
        // with no bodies made.
        if (!is_FACE(e)) return 0;
        planar[i] = static_cast<FACE*>(e)->geometry() && is_PLANE(static_cast<FACE*>(e)->geometry()) ? 1 : 0;
        list.add(e);
      }
      ENTITY_LIST made;
      setLastError(api_unhook_faces(list, true, made));
      for (int i = 0; i < made.count(); ++i) {
        BODY* b = static_cast<BODY*>(made[i]);
        if (FACE* f = firstFaceOfBody(b)) {
          // A lone face bounds no volume, so it is made two-sided with outside on both sides.
          f->set_sides(DOUBLE_SIDED);
          f->set_cont(BOTH_OUTSIDE);
        }
        bodies.append(b);
      }
      return 1;
    } catch (const std::exception&) {
      // Bodies already appended would have no owner once the call reports failure, so they are
      // deleted before the list is emptied.
      for (BODY* b : bodies) api_del_entity(b);
      bodies.clear();
      planar.clear();
      return 0;
    }
  });
}

int32_t CMdBaseModeler::edgesToCurves(BODY*, const MdSubentRefArray& edges, MdCurveArray& curves) {
  return locked([&] {
    lastError = 0;
    if (edges.isEmpty()) return 0;
    curves.clear();
    try {
      for (MdSubentRef* ref : edges) {
        ENTITY* e = ref ? ref->entity : nullptr;
        if (!is_EDGE(e)) return 0;
        EDGE* copy = nullptr;
        setLastError(api_edge(static_cast<EDGE*>(e), copy));
        OdGeCurve3d* c = edgeToCurve(copy);
        api_del_entity(copy);
        // An edge that yields no curve is left out, so curves can be shorter than edges and the
        // indexes need not match.
        if (c) curves.append(c);
      }
      return 1;
    } catch (const std::exception&) {
      for (OdGeCurve3d* c : curves) freeKit(c);
      curves.clear();
      return 0;
    }
  });
}

int32_t CMdModeler::getVertexPositions(BODY* owner, const MdSubentRefArray& vertices, OdGePoint3dArray& points) {
  return locked([&] {
    lastError = 0;
    if (vertices.isEmpty()) return 0;
    points.clear();
    try {
      // Vertices are stored in the body's own coordinates. With a translation of (10, 0, 0), a
      // vertex at (1, 0, 0) is reported at (11, 0, 0); without an owner or a transform the
      // identity applies.
      SPAtransf t = owner && owner->transform() ? owner->transform()->transform() : SPAtransf();
      for (MdSubentRef* ref : vertices) {
        ENTITY* e = ref ? ref->entity : nullptr;
        if (!is_VERTEX(e)) return 0;
        SPAposition p = static_cast<VERTEX*>(e)->geometry()->coords() * t;
        points.append(OdGePoint3d(p.x(), p.y(), p.z()));
      }
      return 1;
    } catch (const std::exception&) {
      points.clear();
      return 0;
    }
  });
}

int32_t CMdModeler::explodeToRegions(ENTITY* e, MdBodyArray& out) {
  // The qualifier is needed: the plain name would find this member first instead of the free
  // function.
  return locked([&] { return md::explodeToRegions(e, out); });
}

}  // namespace md

// Factories --------------------------------------------------------------------------------------------

using namespace md;

extern "C" MODELER_API IModeler* createModeler() {
  try {
    if (componentFlags == 0) startModelerComponents();
    // An existing modeler of either kind is returned, so the factory that ran first decides which
    // kind everyone gets. isFullModeler tells them apart.
    if (modelerInstance) return modelerInstance;
    CMdModeler* m = new CMdModeler;
    modelerInstance = m;
    return m;
  } catch (const std::exception&) {
    // Undoes whatever was started, guided by the component bits, so a later call can begin again.
    // No exception leaves this C interface.
    stopModelerComponents();
    return nullptr;
  }
}

extern "C" MODELER_API IBaseModeler* createBaseModeler() {
  try {
    // Starts only the base set. If the full modeler is already running, its components are left as
    // they are.
    if (componentFlags == 0) startBaseComponents();
    if (modelerInstance) return modelerInstance;
    CMdBaseModeler* m = new CMdBaseModeler;
    modelerInstance = m;
    return m;
  } catch (const std::exception&) {
    stopBaseComponents();
    return nullptr;
  }
}
