// What the kernel's sources share: API blocks, the graph's change counter, the Open CASCADE forms.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <BRepTools_History.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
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

// Calls f on each sub-shape of the kind in s, in the order TopExp_Explorer(s, kind, avoid) meets them (s itself
// when it is of that kind; nothing when s is of the kind avoided), without the heap stack every explorer
// allocates: made for each face of a graph, those stacks were most of the graph's allocations.
template <class F>
void forEachBelow(const TopoDS_Shape& s, TopAbs_ShapeEnum kind, TopAbs_ShapeEnum avoid, F& f) {
  for (TopoDS_Iterator it(s); it.More(); it.Next()) {
    const TopoDS_Shape& c = it.Value();
    const TopAbs_ShapeEnum t = c.ShapeType();
    if (t == kind) f(c);
    else if (t != avoid && t < kind) forEachBelow(c, kind, avoid, f);
  }
}
template <class F>
void forEachSubshape(const TopoDS_Shape& s, TopAbs_ShapeEnum kind, TopAbs_ShapeEnum avoid, F&& f) {
  if (s.IsNull()) return;
  if (s.ShapeType() == kind) {
    f(s);
    return;
  }
  if (s.ShapeType() > kind || s.ShapeType() == avoid) return;
  forEachBelow(s, kind, avoid, f);
}

struct Block {
  std::vector<ENTITY*> created;
  std::unordered_map<ENTITY*, ENTITY*> snapshots;  // entity -> its state when first changed
  std::vector<ENTITY*> lost;
};

// Bumped by every change of topology or geometry made from outside the kernel's own builders, and by
// every roll-back: a body's Open CASCADE form is valid while the counter it was made at stands.
extern std::uint64_t g_epoch;
// Bumped by every backup, deletion and roll-back of topology and geometry (kernel_change_count).
extern std::uint64_t g_changes;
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
  // Where an edge keeps its ends (for fetching them ahead).
  static const void* startField(const EDGE* e) { return &e->m_start; }
  static const void* endField(const EDGE* e) { return &e->m_end; }
  // Sets a new edge's ends without touching the vertices its fields held before (a fresh copy's).
  static void edgeEnds(EDGE* e, VERTEX* start, VERTEX* end);
  static void freeCache(BODY* b);
  // The shape a body's graph is still to be made of (null once made).
  static const std::shared_ptr<const void>& pending(const BODY* b) { return b->m_pending; }
  // Sets it as a change of the body (backed up: a roll-back gives the old contents back).
  static void setPending(BODY* b, std::shared_ptr<const void> p) {
    b->backup();
    b->m_pending = std::move(p);
  }
};

// Makes a state copy a live entity of the open block (a real copy).
void adopt(ENTITY* e);
// Everything an entity owns, each once, in the kernel's order (itself first).
void collectTree(ENTITY* root, std::vector<ENTITY*>& out);
// A new number to mark the entities of a walk with (Access::visit); walks do not nest.
std::uint32_t newVisitStamp();
// Deletes an entity now (no block), its attributes with it.
void destroy(ENTITY* e);
// Loses an entity and everything it owns (a body's lumps, shells, faces ... geometry, attributes).
void loseTree(ENTITY* e);

// Drops the mesh and the hidden-line settings kept for a face (a no-op when it has none).
void forgetMesh(const ENTITY* face);
void forgetHiddenLineSettings(const ENTITY* face);

// Conversions.
inline gp_Pnt pnt(const SPAposition& p) { return gp_Pnt(p.x(), p.y(), p.z()); }
inline gp_Vec vec(const SPAvector& v) { return gp_Vec(v.x(), v.y(), v.z()); }
gp_Dir dir(const SPAvector& v);
inline SPAposition pos(const gp_Pnt& p) { return SPAposition(p.X(), p.Y(), p.Z()); }
inline SPAvector spavec(const gp_Vec& v) { return SPAvector(v.X(), v.Y(), v.Z()); }
inline SPAunit_vector unit(const gp_Dir& d) { return SPAunit_vector(d.X(), d.Y(), d.Z()); }
gp_Trsf trsf(const SPAtransf& t);
// Open CASCADE's surface of a kernel surface equation, and its curve of a kernel curve (unbounded: the
// curve's parameters are the kernel's).
Handle(Geom_Surface) geomSurface(const surface& s);
Handle(Geom_Curve) geomCurve(const CURVE* c);
Handle(Geom_Curve) geomCurve(const curve& c);

// The Open CASCADE form of a body (its transform applied) and the graph entity of each face, edge and
// vertex of it; made from the graph when stale. Throws acis_exception when the graph has no form.
struct Form {
  TopoDS_Shape shape;
  // Sub-shape (as in the shape's maps, orientation aside) <-> graph entity.
  std::vector<std::pair<TopoDS_Shape, ENTITY*>> faces, edges, vertices;
  std::uint64_t epoch = 0;
  SPAtransf placed;  // the body transform the shape carries
  const void* pending = nullptr;  // set when the form is the shape alone of a graph not made yet
  // What api_get_entities collected of the body, by filter, at a change count: one array to copy from
  // while the graph stands, wherever its entities lie. Copies of a form start without.
  struct Collected {
    struct List {
      std::uint64_t changes;
      std::vector<ENTITY*> entities;
    };
    std::unordered_map<unsigned, List> lists;
    Collected() = default;
    Collected(const Collected&) {}
    Collected& operator=(const Collected&) {
      lists.clear();
      return *this;
    }
  } collected;
};
// With shapeOnly, a body whose graph is not made yet gives its shape alone (no faces, edges or vertices
// in the maps: such a body carries no attributes on them); otherwise the graph is made first.
const Form& formOf(BODY* body, bool shapeOnly = false);
// A new body of the shape; with the map of its faces, edges and vertices as the form of the body.
BODY* bodyFromShape(const TopoDS_Shape& shape);
// A new body of the shape whose graph is made at the first look at it.
BODY* pendingBodyFromShape(const TopoDS_Shape& shape);
// Puts the lumps of source (a new body) into target in place of target's, and deletes source.
void replaceContents(BODY* target, BODY* source);
// A free edge (with its own vertices) of an Open CASCADE edge.
EDGE* edgeFromShape(const TopoDS_Edge& edge);
// After an operation on shapes: moves and splits the attributes of the input faces, edges and
// vertices onto the result's by the operation's history.
class History {
public:
  virtual ~History() = default;
  virtual void modified(const TopoDS_Shape& s, std::vector<TopoDS_Shape>& out) const = 0;
  virtual bool deleted(const TopoDS_Shape& s) const = 0;
};
// outMap: the result's faces, edges and vertices by shape, when the caller has it already.
void carryAttributes(const std::vector<const Form*>& inputs, BODY* result, const History& history,
                     const ShapeMap<ENTITY*>* outMap = nullptr);
// The graph entity of each face, edge and vertex of a form, by its shape.
ShapeMap<ENTITY*> entitiesByShape(const Form& f);
// The history Open CASCADE keeps of an operation (merged with the faces merged after it).
class OccHistory : public History {
public:
  explicit OccHistory(const Handle(BRepTools_History)& h) : m_h(h) {}
  void modified(const TopoDS_Shape& s, std::vector<TopoDS_Shape>& out) const override {
    if (m_h.IsNull()) return;
    for (const TopoDS_Shape& m : m_h->Modified(s)) out.push_back(m);
  }
  bool deleted(const TopoDS_Shape& s) const override { return !m_h.IsNull() && m_h->IsRemoved(s); }

private:
  Handle(BRepTools_History) m_h;
};
// The shape a tool body of one single-sided face (a half space: the material behind the face) or of
// one unbounded double-sided plane (a sheet) cuts a blank of that shape with; null for other bodies.
TopoDS_Shape cutterShape(BODY* tool, const TopoDS_Shape& blank);
// A face of a body swept (in the body's own coordinates): the body takes the swept solid in, or loses it
// when the sweep went inward (grow false), keeping the identities of what stays.
void sweepIntoOwner(FACE* face, const TopoDS_Shape& swept, bool grow);
// Whether any face, edge or vertex of the forms carries an attribute (a history is kept only then).
bool carriesAttributes(const std::vector<const Form*>& forms);
// Puts the result of an operation in world coordinates (a new body) into target: the target's own
// transform goes.
void takeWorldResult(BODY* target, BODY* result);
// Fills a shape from the graph of any topological entity (a body, a free face, a wire body).
TopoDS_Shape shapeOf(ENTITY* e);
// The same with the map of its faces, edges and vertices in form (a body's own form, copied).
TopoDS_Shape shapeWithMap(ENTITY* e, Form& form);

// The face's and edge's shapes in the order the kit counts them (docs/acis.md).
void countedFacesAndEdges(const TopoDS_Shape& s, std::vector<TopoDS_Shape>& faces, std::vector<TopoDS_Shape>& edges);

// Copies an entity tree (with attributes through copy_owner).
ENTITY* copyTree(ENTITY* e, const SPAtransf* t = nullptr);


// The kernel's SAT text over a byte source and sink (C files, memory).
class SatTextFile : public FileInterface {
public:
  void write_logical(bool value, const char* f = "F", const char* t = "T") override;
  bool read_logical(const char* f = "F", const char* t = "T") override;
  void write_enum(int value, const enum_table& table) override;
  int read_enum(const enum_table& table) override;
  void write_char(char c) override;
  char read_char() override;
  void write_short(short v) override;
  short read_short() override;
  void write_long(long v) override;
  long read_long() override;
  void write_float(float v) override;
  float read_float() override;
  void write_double(double v) override;
  double read_double() override;
  void write_string(const char* text, std::size_t length = 0) override;
  std::size_t read_string(char* buffer, std::size_t size) override;
  char* read_string(int& length) override;
  void write_literal_string(const char* text, std::size_t length = 0) override;
  void write_position(const SPAposition& p) override;
  SPAposition read_position() override;
  void write_vector(const SPAvector& v) override;
  SPAvector read_vector() override;
  void write_pointer(long index) override;
  long read_pointer() override;
  void write_header(int version, int records, int entities, int flags) override;
  bool read_header(int& version, int& records, int& entities, int& flags) override;
  void write_id(const char* name, int level) override;
  int read_id(char* buffer, int size) override;
  void write_sequence(long number) override;
  long read_sequence() override;
  void write_newline(int count = 1) override;
  void write_subtype_start() override;
  bool read_subtype_start() override;
  void write_subtype_end() override;
  bool read_subtype_end() override;
  void write_data(const tagged_data& datum) override;
  bool read_data(tagged_data& datum) override;
  FilePosition set_mark() override;
  FilePosition goto_mark(FilePosition position) override;
  void write_terminator() override;

protected:
  virtual void putBytes(const char* s, std::size_t n) = 0;
  virtual int getByte() = 0;  // -1 at the end
  virtual int peekByte() = 0;
  virtual std::size_t remaining() = 0;
  virtual FilePosition tellPos() = 0;
  virtual void seekPos(FilePosition p) = 0;

private:
  void put(const char* s, std::size_t n);
  void put(const char* s) { put(s, std::strlen(s)); }
  void put(const std::string& s);
  int skipBlanks();
  std::string token();
  std::string counted();
  int m_version = 700;
};

class MemoryTextFile : public SatTextFile {
public:
  explicit MemoryTextFile(std::string* out) : m_out(out) {}
  MemoryTextFile(const char* data, std::size_t size) : m_data(data), m_size(size) {}

protected:
  void putBytes(const char* s, std::size_t n) override;
  int getByte() override;
  int peekByte() override;
  std::size_t remaining() override;
  FilePosition tellPos() override;
  void seekPos(FilePosition p) override;

private:
  std::string* m_out = nullptr;
  const char* m_data = nullptr;
  std::size_t m_size = 0, m_at = 0;
};

// The record stream of attribute fields goes to this file while it is set (saving and restoring).
class RecordFile {
public:
  explicit RecordFile(FileInterface* f);
  ~RecordFile();

private:
  FileInterface* m_saved;
};

}  // namespace acis_internal
