// What the modeler's sources share: the process-wide state, the operation wrapper, the attribute
// classes, the conversions between kit and kernel geometry, the topology builders and the helpers.
#pragma once

#include <cstdint>
#include <exception>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "Ge/GeCompositeCurve3d.h"
#include "Ge/GeCurve2d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeInterval.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Ge/GePolyline3d.h"
#include "Modeler.h"
#include "OdAlloc.h"
#include "OvString.h"

class OdGeCone;
class OdGeCylinder;
class OdGeSphere;
class OdGeTorus;
class OdGeNurbSurface;

namespace md {

// Process-wide state ----------------------------------------------------------------------------------

extern IModeler* modelerInstance;
extern uint32_t componentFlags;
extern int32_t lastError;

// The process-wide operation lock (recursive), made once; valid again after each start.
std::recursive_mutex& getModelerLock();
void initialiseModelerLock();
void deleteModelerLock();

inline void setLastError(const outcome& o) { lastError = o.error_number(); }

// The wrapper of every locked operation: the lock held, any exception the result 0.
template <class F>
int32_t locked(F&& work) {
  std::lock_guard<std::recursive_mutex> guard(getModelerLock());
  try {
    return work();
  } catch (...) {
    return 0;
  }
}

// A failed check inside an operation.
struct Failure : std::exception {};
[[noreturn]] inline void fail() { throw Failure(); }

// Owning holders: delete the kernel entity they still own at scope exit.
struct CDeleteEntity {
  void operator()(ENTITY* e) const {
    if (e) api_del_entity(e);
  }
};
template <class T, class D = CDeleteEntity>
class TAutoPtr {
public:
  explicit TAutoPtr(T* p = nullptr) : m_p(p) {}
  ~TAutoPtr() { reset(); }
  TAutoPtr(const TAutoPtr&) = delete;
  TAutoPtr& operator=(const TAutoPtr&) = delete;
  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T*& out() { return m_p; }
  T* release() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }
  void reset(T* p = nullptr) {
    if (m_p && m_p != p) D()(m_p);
    m_p = p;
  }

private:
  T* m_p;
};
template <class T, class D = CDeleteEntity>
using THolder = TAutoPtr<T, D>;
template <class T>
struct TDelete {
  void operator()(T* p) const { delete p; }
};
template <class T>
struct TDeleteArray {
  void operator()(T* p) const { delete[] p; }
};
// Deletes every entity it still holds.
class TAsDeleteEntityVector : public std::vector<ENTITY*> {
public:
  ~TAsDeleteEntityVector() {
    for (ENTITY* e : *this) CDeleteEntity()(e);
  }
  void releaseAll() { clear(); }
};

// Attribute classes ----------------------------------------------------------------------------------

extern int CMdAcadAttrib_TYPE, CMdAcadColorAttrib_TYPE, CMdAcadTrueColorAttrib_TYPE, CMdAcadMaterialAttrib_TYPE,
    CMdAcadMaterialMapperAttrib_TYPE, CMdAttrib_TYPE, CMdAttribMarker_TYPE, CMdMaterialAttrib_TYPE;

// Identity by derivation level, as the kernel's attribute conventions have it.
#define MD_ATTRIB_IDENTITY(C, Parent, Level, TypeName)            \
  int identity(int level = 0) const override {                    \
    if (level == 0 || level == Level) return C##_TYPE;             \
    if (level > Level) return -1;                                  \
    return Parent::identity(level);                                \
  }                                                                \
  const char* type_name() const override { return TypeName; }     \
  ACIS_STATE_MEMBERS(C)

class CMdAcadAttrib : public ATTRIB {
public:
  MD_ATTRIB_IDENTITY(CMdAcadAttrib, ATTRIB, 2, "adesk-attrib")
  explicit CMdAcadAttrib(ENTITY* owner = nullptr) : ATTRIB(owner) {}
  ATTRIB* make_copy() const override { return new CMdAcadAttrib(); }
};

class CMdAcadColorAttrib : public CMdAcadAttrib {
public:
  MD_ATTRIB_IDENTITY(CMdAcadColorAttrib, CMdAcadAttrib, 3, "color-adesk-attrib")
  explicit CMdAcadColorAttrib(ENTITY* owner = nullptr, int32_t colour = 0) : CMdAcadAttrib(owner), m_colour(colour) {}
  int32_t colour() const { return m_colour; }
  void setColour(int32_t c) {
    backup();
    m_colour = c;
  }
  ATTRIB* make_copy() const override { return new CMdAcadColorAttrib(nullptr, m_colour); }
  void save() const override { write_int(m_colour); }
  bool is_deepcopyable() const override { return false; }
  void split_owner(ENTITY* piece) override;
  void merge_owner(ENTITY* other, bool deleteOwner) override;

private:
  int32_t m_colour;
};

class CMdAcadTrueColorAttrib : public CMdAcadAttrib {
public:
  MD_ATTRIB_IDENTITY(CMdAcadTrueColorAttrib, CMdAcadAttrib, 3, "truecolor-adesk-attrib")
  explicit CMdAcadTrueColorAttrib(ENTITY* owner = nullptr, int32_t colour = 0) : CMdAcadAttrib(owner), m_colour(colour) {}
  int32_t trueColour() const { return m_colour; }
  ATTRIB* make_copy() const override { return new CMdAcadTrueColorAttrib(nullptr, m_colour); }
  void save() const override { write_int(m_colour); }
  bool is_deepcopyable() const override { return false; }
  void split_owner(ENTITY* piece) override;
  void merge_owner(ENTITY* other, bool deleteOwner) override;

private:
  int32_t m_colour;
};

class CMdAcadMaterialAttrib : public CMdAcadAttrib {
public:
  MD_ATTRIB_IDENTITY(CMdAcadMaterialAttrib, CMdAcadAttrib, 3, "material-adesk-attrib")
  explicit CMdAcadMaterialAttrib(ENTITY* owner = nullptr, int64_t material = 0);
  int32_t material() const { return m_material; }
  void setMaterial(int32_t material) {
    backup();
    m_material = material;
  }
  int32_t reserved() const { return m_reserved; }
  ATTRIB* make_copy() const override { return new CMdAcadMaterialAttrib(nullptr, m_material); }
  void save() const override {
    write_long(m_material);
    write_long(0);
  }
  bool is_deepcopyable() const override { return false; }
  void merge_owner(ENTITY* other, bool deleteOwner) override;
  void replace_owner(ENTITY* other, bool flag) override { merge_owner(other, flag); }

private:
  int32_t m_material;
  int32_t m_reserved = 0;
};

class CMdAcadMaterialMapperAttrib : public CMdAcadAttrib {
public:
  MD_ATTRIB_IDENTITY(CMdAcadMaterialMapperAttrib, CMdAcadAttrib, 3, "material_mapper-adesk-attrib")
  CMdAcadMaterialMapperAttrib(ENTITY* owner = nullptr, int32_t a = 0, int32_t b = 0, int32_t c = 0,
                              const OdGeMatrix3d& transform = OdGeMatrix3d());
  int32_t a() const { return m_a; }
  int32_t b() const { return m_b; }
  int32_t c() const { return m_c; }
  const OdGeMatrix3d& transform() const { return m_transform; }
  void setA(int32_t v) {
    backup();
    m_a = v;
  }
  void setB(int32_t v) {
    backup();
    m_b = v;
  }
  void setC(int32_t v) {
    backup();
    m_c = v;
  }
  void setTransform(const OdGeMatrix3d& t) {
    backup();
    m_transform = t;
  }
  ATTRIB* make_copy() const override { return new CMdAcadMaterialMapperAttrib(nullptr, m_a, m_b, m_c, m_transform); }
  void save() const override;
  bool is_deepcopyable() const override { return false; }
  void merge_owner(ENTITY* other, bool deleteOwner) override;
  void replace_owner(ENTITY* other, bool flag) override { merge_owner(other, flag); }

private:
  int32_t m_a, m_b, m_c;
  OdGeMatrix3d m_transform;
};

class CMdAttrib : public ATTRIB {
public:
  MD_ATTRIB_IDENTITY(CMdAttrib, ATTRIB, 2, "qel-attrib")
  explicit CMdAttrib(ENTITY* owner = nullptr) : ATTRIB(owner) {}
  ATTRIB* make_copy() const override { return new CMdAttrib(); }
};

class CMdAttribMarker : public CMdAttrib {
public:
  MD_ATTRIB_IDENTITY(CMdAttribMarker, CMdAttrib, 3, "marker-qel-attrib")
  explicit CMdAttribMarker(ENTITY* owner = nullptr) : CMdAttrib(owner) {}
  ATTRIB* make_copy() const override { return new CMdAttribMarker(); }
  bool is_deepcopyable() const override { return false; }
  void split_owner(ENTITY* piece) override;
  void merge_owner(ENTITY* other, bool deleteOwner) override;
  void copy_owner(ENTITY* copy) override { split_owner(copy); }
};

class CMdMaterialAttrib : public CMdAttrib {
public:
  MD_ATTRIB_IDENTITY(CMdMaterialAttrib, CMdAttrib, 3, "material-qel-attrib")
  explicit CMdMaterialAttrib(ENTITY* owner = nullptr, const OvString* name = nullptr)
      : CMdAttrib(owner), m_name(name ? *name : OvString()) {}
  const OvString& name() const { return m_name; }
  ATTRIB* make_copy() const override { return new CMdMaterialAttrib(nullptr, &m_name); }
  void save() const override;
  bool is_deepcopyable() const override { return false; }
  void split_owner(ENTITY* piece) override;
  void merge_owner(ENTITY* other, bool deleteOwner) override;

private:
  OvString m_name;
};

// The export colour table: the RGB that replaced each colour index on export, in step.
struct ExportColourTable {
  std::vector<rgb_color> rgb;
  std::vector<int32_t> index;
  void clear() {
    rgb.clear();
    index.clear();
  }
};
ExportColourTable& exportColourTable();
bool convertColoursForExport(ENTITY* e, int32_t layerColour, const int32_t* palette);

// Kit geometry to kernel geometry ----------------------------------------------------------------------

EDGE* makeEdgeFromCurve(const OdGeEntity3d& curve);
EDGE* makeLineEdge(const OdGeLineSeg3d& line);
EDGE* makeEllipseEdge(const OdGeEllipArc3d& arc);
EDGE* makeSplineEdge(const OdGeNurbCurve3d& curve);
double ellipseParamFromAngle(double angle, double ratio);
double nearestEquivalentAngle(double angle, double reference);
SPAposition* fitPointPositions(const OdGePolyline3d& polyline);
BODY* makeFitPointWire(const OdGePolyline3d& polyline);
void makeEdgesFromCurve(const OdGeEntity3d& curve, std::vector<EDGE*>& edges);
void copyEdgesSingly(ENTITY* e, std::vector<EDGE*>& edges);
BODY* makeWireFromEdges(ENTITY_LIST& edges);
BODY* makeWireFromCurve(const OdGeEntity3d& curve);
SPAtransf transfFromMatrix(const OdGeMatrix3d& m);
OdGeMatrix3d matrixFromTransf(const SPAtransf& t);

// Kernel geometry to kit geometry ----------------------------------------------------------------------

OdGeNurbCurve3d* nurbCurveFromIntcurve(const intcurve& c, double lower, double upper);
OdGeNurbCurve3d* nurbCurveFromEdge(EDGE* e);
OdGeCurve2d* nurbCurve2dFromPcurve(const pcurve& p);
OdGeInterval intervalFromAcis(const SPAinterval& i);
OdGeCone* makeGeCone(const cone& c, const OdGeInterval& u, const OdGeInterval& v);
OdGeCylinder* makeGeCylinder(const cone& c, const OdGeInterval& u, const OdGeInterval& v);
OdGeSphere* makeGeSphere(const sphere& s, const OdGeInterval& u, const OdGeInterval& v);
OdGeTorus* makeGeTorus(const torus& t, const OdGeInterval& u, const OdGeInterval& v);
OdGeNurbSurface* faceNurbSurface(FACE* f);
// Kit and kernel points and vectors.
inline SPAposition spa(const OdGePoint3d& p) { return SPAposition(p.x, p.y, p.z); }
inline SPAvector spav(const OdGeVector3d& v) { return SPAvector(v.x, v.y, v.z); }
inline OdGePoint3d ge(const SPAposition& p) { return OdGePoint3d(p.x(), p.y(), p.z()); }
inline OdGeVector3d gev(const SPAvector& v) { return OdGeVector3d(v.x(), v.y(), v.z()); }

// A kit object constructed in memory from the kit's allocator (freed with freeKit).
template <class T, class... A>
T* kitNew(A&&... args) {
  void* p = odrxAlloc(sizeof(T));
  if (!p) throw std::bad_alloc();
  try {
    return ::new (p) T(std::forward<A>(args)...);
  } catch (...) {
    odrxFree(p);
    throw;
  }
}
// Destroys a kit object made with odrxAlloc.
template <class T>
void freeKit(T* p) {
  if (!p) return;
  p->~T();
  odrxFree(p);
}

// Topology builders ----------------------------------------------------------------------------------

BODY* makeBodyFromEntity(ENTITY* e);
BODY* makeBodyFromMesh(const OdGePoint3dArray& vertices, const std::vector<AsMeshFace>& faces);
FACE* makeMeshFace(const std::vector<VERTEX*>& vertices, const AsMeshFace& record);
EDGE* makeStraightEdge(VERTEX* a, VERTEX* b);
PLANE* makePlaneFromLoop(LOOP* loop);
int coverPlanarWire(ENTITY* e, const double* direction);
int32_t explodeToRegions(ENTITY* e, MdBodyArray& out);

// One candidate loop of the region builder: its curves, the result of covering it, and the normal it
// is covered along (owned; null when none is known).
class AsLoop : public std::list<MdCurvePtr> {
public:
  AsLoop() = default;
  AsLoop(const AsLoop&) = delete;
  AsLoop& operator=(const AsLoop&) = delete;
  virtual ~AsLoop() { delete normal; }
  int32_t status = 1;
  SPAvector* normal = nullptr;
};
// Closed curves as loops of their own, open curves chained end to end into loops (oriented by the
// normals of the source entities when there is one a curve).
void buildCurveLoops(const OdArray<MdCurvePtr>& curves, const OdRxObjectPtrArray& sources,
                     std::vector<std::unique_ptr<AsLoop>>& loops);

// Shared helpers ---------------------------------------------------------------------------------------

// The SAT text of the entity alone (its save error in lastError), in a buffer the caller frees with
// acis_free.
char* saveEntityToSatText(ENTITY* e);

void checkEntityOrThrow(ENTITY* e);
bool setEntityColor(ENTITY* e, int32_t colour);
// Colours a face or an edge: the kernel's colour attribute when it has one (and the modeler's too when
// it has that), else the modeler's, made when missing.
void colorFaceOrEdge(ENTITY* e, int32_t colour);
// The entity's modeler colour attribute, null when it has none.
CMdAcadColorAttrib* colourOf(const ENTITY* e);
// The first live attribute of e whose type number at that level (2: the family) is type.
ATTRIB* firstOfKind(const ENTITY* e, int type, int level = 2);
bool removeEntityColor(ENTITY* e);
int32_t getEntityColor(ENTITY* e, bool migrate);
bool convertColoursOnImport(ENTITY* e, int32_t defaultColour, const int32_t* palette);
void reportScaledResult();
// 1, or the power of ten that brings a finite size measure down to the kernel's limit.
double reductionFactor(double measure);
bool allFacesCoplanar(ENTITY* e);
bool isParamInPeriodicRange(double low, double high, double value, double period);
double squaredResabs();
double resabsOverResnor();
double totalEdgeLength(ENTITY* e);
double computeEntityArea(ENTITY* e);
FACE* firstFaceOfBody(BODY* b);
WIRE* singleLumpWire(BODY* b);
SPAposition& wireBodyStartPoint(SPAposition& out, BODY* wire);
SPAposition& wireBodyEndPoint(SPAposition& out, BODY* wire);
int copyWireOntoPlane(BODY* wire, const plane& surface, BODY*& out);
ENTITY* takeLastMarkOthers(std::vector<ENTITY*>& entities);
void appendEntityList(ENTITY_LIST& destination, const ENTITY_LIST& source);
bool facesFromSubentRefs(BODY* body, const MdSubentRefArray& refs, FACE**& out);
bool containsSubentRef(const OdArray<MdSubentRef>& records, const MdSubentRef& record);
// The kernel's collecting call with its error number kept.
void getFaces(ENTITY* e, ENTITY_LIST& list);
void getEdges(ENTITY* e, ENTITY_LIST& list);

// Edge curves, snap points, palettes ---------------------------------------------------------------------

OdGeCurve3d* edgeToCurve(EDGE* e);
OdGeCompositeCurve3d* loopToCompositeCurve(LOOP* loop);
int addVertexSnapPoints(ENTITY* e, OdArray<MdSnapPoint>& points);
int addEllipseTangentPoints(EDGE* e, const SPAposition& point, OdArray<MdSnapPoint>& points);
int addSplineTangentPoints(EDGE* e, const SPAposition& point, OdArray<MdSnapPoint>& points);
// Palette entries are 0x00RRGGBB here (blue in the low byte, red in the third: the byte order blue,
// green, red of the palette records).
int32_t nearestPaletteIndex(const int32_t* palette, double red, double green, double blue);
void sortKnots(int count, double* knots);

}  // namespace md
