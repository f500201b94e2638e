// What the kernel's sources share: API blocks, the graph's change counter, the Open CASCADE forms.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Dir.hxx>
#include <gp_Vec.hxx>
#include <gp_Trsf.hxx>

#include "acis.h"

struct bs3_curve_def {
  Handle(Geom_BSplineCurve) c;
};
struct bs2_curve_def {
  Handle(Geom2d_BSplineCurve) c;
};
struct bs3_surface_def {
  Handle(Geom_BSplineSurface) s;
};

namespace acis_internal {

// Maps keyed by sub-shapes as Open CASCADE tells them apart (the same shape at another location is
// another one: a prism's top is its bottom moved).
struct ShapeKeyHash {
  std::size_t operator()(const TopoDS_Shape& s) const { return (std::size_t)TopTools_ShapeMapHasher::HashCode(s, 0x7fffffff); }
};
struct ShapeKeyEq {
  bool operator()(const TopoDS_Shape& a, const TopoDS_Shape& b) const { return a.IsSame(b); }
};
template <class V>
using ShapeMap = std::unordered_map<TopoDS_Shape, V, ShapeKeyHash, ShapeKeyEq>;

struct Block {
  std::vector<ENTITY*> created;
  std::unordered_map<ENTITY*, ENTITY*> snapshots;  // entity -> its state when first changed
  std::vector<ENTITY*> lost;
};

// Bumped by every change of topology or geometry made from outside the kernel's own builders, and by
// every roll-back: a body's Open CASCADE form is valid while the counter it was made at stands.
extern std::uint64_t g_epoch;
// Inside the kernel's builders changes do not bump the counter (they make the graph the form describes).
struct Building {
  Building();
  ~Building();
};
bool building();

struct Access {
  static bool& snapshot(ENTITY* e) { return e->m_snapshot; }
  static bool& lost(ENTITY* e) { return e->m_lost; }
  static Block*& createdIn(ENTITY* e) { return e->m_createdIn; }
  static void*& cache(BODY* b) { return b->m_cache; }
  static std::uint32_t& visit(ENTITY* e) { return e->m_visit; }
  static ENTITY*& copyOf(ENTITY* e) { return e->m_copy; }
  static std::vector<EDGE*>& edges(VERTEX* v) { return v->m_edges; }
  static EDGE*& primaryEdge(VERTEX* v) { return v->m_edge; }
  // Sets a new edge's ends without touching the vertices its fields held before (a fresh copy's).
  static void edgeEnds(EDGE* e, VERTEX* start, VERTEX* end);
  static void freeCache(BODY* b);
};

// Makes a state copy a live entity of the open block (a real copy).
void adopt(ENTITY* e);
// Everything an entity owns, each once, in the kernel's order (itself first).
void collectTree(ENTITY* root, std::vector<ENTITY*>& out);
// Deletes an entity now (no block), its attributes with it.
void destroy(ENTITY* e);
// Loses an entity and everything it owns (a body's lumps, shells, faces ... geometry, attributes).
void loseTree(ENTITY* e);

// Conversions.
inline gp_Pnt pnt(const SPAposition& p) { return gp_Pnt(p.x(), p.y(), p.z()); }
inline gp_Vec vec(const SPAvector& v) { return gp_Vec(v.x(), v.y(), v.z()); }
gp_Dir dir(const SPAvector& v);
inline SPAposition pos(const gp_Pnt& p) { return SPAposition(p.X(), p.Y(), p.Z()); }
inline SPAvector spavec(const gp_Vec& v) { return SPAvector(v.X(), v.Y(), v.Z()); }
inline SPAunit_vector unit(const gp_Dir& d) { return SPAunit_vector(d.X(), d.Y(), d.Z()); }
gp_Trsf trsf(const SPAtransf& t);
// Open CASCADE's surface of a kernel surface equation.
Handle(Geom_Surface) geomSurface(const surface& s);

// The Open CASCADE form of a body (its transform applied) and the graph entity of each face, edge and
// vertex of it; made from the graph when stale. Throws acis_exception when the graph has no form.
struct Form {
  TopoDS_Shape shape;
  // Sub-shape (as in the shape's maps, orientation aside) <-> graph entity.
  std::vector<std::pair<TopoDS_Shape, ENTITY*>> faces, edges, vertices;
  std::uint64_t epoch = 0;
  SPAtransf placed;  // the body transform the shape carries
};
const Form& formOf(BODY* body);
// A new body of the shape; with the map of its faces, edges and vertices as the form of the body.
BODY* bodyFromShape(const TopoDS_Shape& shape);
// Puts the lumps of source (a new body) into target in place of target's, and deletes source.
void replaceContents(BODY* target, BODY* source);
// After an operation on shapes: moves and splits the attributes of the input faces, edges and
// vertices onto the result's by the operation's history.
class History {
public:
  virtual ~History() = default;
  virtual void modified(const TopoDS_Shape& s, std::vector<TopoDS_Shape>& out) const = 0;
  virtual bool deleted(const TopoDS_Shape& s) const = 0;
};
void carryAttributes(const std::vector<const Form*>& inputs, BODY* result, const History& history);
// Fills a shape from the graph of any topological entity (a body, a free face, a wire body).
TopoDS_Shape shapeOf(ENTITY* e);

// The face's and edge's shapes in the order the kit counts them (docs/acis.md).
void countedFacesAndEdges(const TopoDS_Shape& s, std::vector<TopoDS_Shape>& faces, std::vector<TopoDS_Shape>& edges);

// Copies an entity tree (with attributes through copy_owner).
ENTITY* copyTree(ENTITY* e, const SPAtransf* t = nullptr);

}  // namespace acis_internal
