// The solid-modelling kernel: topology and geometry in the kernel's own entity graph, the tolerant
// geometry types, outcomes and API blocks that roll back, attributes with their owner events, and the
// api_* calls. Each operation builds Open CASCADE shapes from the graph, runs the algorithm there and
// maps the result back (docs/acis.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#define ACIS_API __attribute__((visibility("default")))

// ---------------------------------------------------------------------------------------------------
// Tolerances and tolerant tests.

// Absolute (a distance) and normal (for unit vectors) resolution; read at each use.
extern ACIS_API double SPAresabs;  // 1e-6
extern ACIS_API double SPAresnor;  // 1e-10

ACIS_API bool is_zero(double value);      // |value| < SPAresabs
ACIS_API bool is_positive(double value);  // value >= SPAresabs
ACIS_API bool is_negative(double value);  // value <= -SPAresabs
ACIS_API bool is_equal(double a, double b);

// ---------------------------------------------------------------------------------------------------
// Geometry values. Points and vectors are rows: a transform applies as p * affine * scaling + translation.

class SPAunit_vector;
class SPAtransf;

class ACIS_API SPAvector {
public:
  SPAvector() : m_c{0.0, 0.0, 0.0} {}
  SPAvector(double x, double y, double z) : m_c{x, y, z} {}
  double x() const { return m_c[0]; }
  double y() const { return m_c[1]; }
  double z() const { return m_c[2]; }
  double component(int i) const { return m_c[i]; }
  double& component(int i) { return m_c[i]; }
  void set_x(double v) { m_c[0] = v; }
  void set_y(double v) { m_c[1] = v; }
  void set_z(double v) { m_c[2] = v; }
  double len() const;
  double len_sq() const { return m_c[0] * m_c[0] + m_c[1] * m_c[1] + m_c[2] * m_c[2]; }
  bool is_zero(double tol = SPAresabs) const { return len() < tol; }

protected:
  double m_c[3];
};

class ACIS_API SPAunit_vector : public SPAvector {
public:
  SPAunit_vector() : SPAvector(0.0, 0.0, 1.0) {}
  // Normalised; a zero vector stays zero.
  SPAunit_vector(double x, double y, double z);
};

class ACIS_API SPAposition {
public:
  SPAposition() : m_c{0.0, 0.0, 0.0} {}
  SPAposition(double x, double y, double z) : m_c{x, y, z} {}
  double x() const { return m_c[0]; }
  double y() const { return m_c[1]; }
  double z() const { return m_c[2]; }
  double coordinate(int i) const { return m_c[i]; }
  double& coordinate(int i) { return m_c[i]; }
  void set_x(double v) { m_c[0] = v; }
  void set_y(double v) { m_c[1] = v; }
  void set_z(double v) { m_c[2] = v; }

private:
  double m_c[3];
};

static_assert(sizeof(SPAposition) == 24 && sizeof(SPAvector) == 24 && sizeof(SPAunit_vector) == 24,
              "the kernel's points and vectors are three doubles");

ACIS_API SPAvector operator-(const SPAposition& a, const SPAposition& b);
ACIS_API SPAposition operator+(const SPAposition& p, const SPAvector& v);
ACIS_API SPAposition operator-(const SPAposition& p, const SPAvector& v);
ACIS_API SPAvector operator+(const SPAvector& a, const SPAvector& b);
ACIS_API SPAvector operator-(const SPAvector& a, const SPAvector& b);
ACIS_API SPAvector operator-(const SPAvector& v);
ACIS_API SPAvector operator*(double s, const SPAvector& v);
ACIS_API SPAvector operator*(const SPAvector& v, double s);
ACIS_API SPAvector operator/(const SPAvector& v, double s);
// Dot product.
ACIS_API double operator%(const SPAvector& a, const SPAvector& b);
ACIS_API double operator%(const SPAposition& p, const SPAvector& v);
// Cross product.
ACIS_API SPAvector operator*(const SPAvector& a, const SPAvector& b);
ACIS_API SPAunit_vector normalise(const SPAvector& v);
ACIS_API bool operator==(const SPAposition& a, const SPAposition& b);  // within SPAresabs
// Directions within tol (sine of the angle).
ACIS_API bool parallel(const SPAvector& a, const SPAvector& b, double tol = SPAresnor);
ACIS_API bool antiparallel(const SPAvector& a, const SPAvector& b, double tol = SPAresnor);
ACIS_API bool biparallel(const SPAvector& a, const SPAvector& b, double tol = SPAresnor);
ACIS_API bool perpendicular(const SPAvector& a, const SPAvector& b, double tol = SPAresnor);

class ACIS_API SPAmatrix {
public:
  SPAmatrix();  // identity
  SPAmatrix(const SPAvector& row0, const SPAvector& row1, const SPAvector& row2);
  double element(int row, int column) const { return m_rows[row].component(column); }
  void set_element(int row, int column, double v) { m_rows[row].component(column) = v; }
  SPAvector row(int i) const { return m_rows[i]; }
  SPAvector column(int j) const;
  double determinant() const;
  SPAmatrix transpose() const;
  SPAmatrix inverse() const;
  bool is_identity() const;

private:
  SPAvector m_rows[3];
};
ACIS_API SPAmatrix operator*(const SPAmatrix& a, const SPAmatrix& b);
ACIS_API SPAmatrix operator*(double s, const SPAmatrix& m);
ACIS_API SPAvector operator*(const SPAvector& v, const SPAmatrix& m);  // row vector times matrix

// A transform: an affine 3x3 part (rotation, reflection or shear, scaled to determinant +-1), a uniform
// scaling and a translation. The flags describe the affine part; they never shorten it: applying a
// transform always uses the whole matrix.
class ACIS_API SPAtransf {
public:
  SPAtransf();  // identity
  const SPAmatrix& affine() const { return m_affine; }
  const SPAvector& translation() const { return m_translation; }
  double scaling() const { return m_scaling; }
  bool rotate() const { return m_rotate; }
  bool reflect() const { return m_reflect; }
  bool shear() const { return m_shear; }
  bool identity() const;
  SPAtransf inverse() const;

private:
  friend ACIS_API SPAtransf restore_transf(const SPAmatrix&, const SPAvector&, double, bool, bool, bool);
  SPAmatrix m_affine;
  SPAvector m_translation;
  double m_scaling = 1.0;
  bool m_rotate = false, m_reflect = false, m_shear = false;
};
ACIS_API SPAtransf restore_transf(const SPAmatrix& affine, const SPAvector& translation, double scaling,
                                  bool rotate, bool reflect, bool shear);
ACIS_API SPAtransf translate_transf(const SPAvector& v);
ACIS_API SPAtransf scale_transf(double s);
ACIS_API SPAtransf rotate_transf(double angle, const SPAvector& axis);
// a * b applies a first, then b.
ACIS_API SPAtransf operator*(const SPAtransf& a, const SPAtransf& b);
ACIS_API SPAposition operator*(const SPAposition& p, const SPAtransf& t);
ACIS_API SPAvector operator*(const SPAvector& v, const SPAtransf& t);  // no translation
ACIS_API SPAposition operator*(const SPAposition& p, const SPAtransf* t);  // null: unchanged

enum interval_type { interval_infinite = 0, interval_finite = 1, interval_finite_below = 2, interval_finite_above = 3 };

class ACIS_API SPAinterval {
public:
  SPAinterval() = default;  // infinite
  SPAinterval(double low, double high) : m_type(interval_finite), m_low(low), m_high(high) {}
  SPAinterval(interval_type type, double low, double high) : m_type(type), m_low(low), m_high(high) {}
  interval_type type() const { return m_type; }
  bool finite() const { return m_type == interval_finite; }
  bool bounded_below() const { return m_type == interval_finite || m_type == interval_finite_below; }
  bool bounded_above() const { return m_type == interval_finite || m_type == interval_finite_above; }
  double start_pt() const { return m_low; }
  double end_pt() const { return m_high; }
  double length() const { return m_high - m_low; }
  double mid_pt() const { return 0.5 * (m_low + m_high); }
  bool contains(double v, double tol = 0.0) const;

private:
  interval_type m_type = interval_infinite;
  double m_low = 0.0, m_high = 0.0;
};
ACIS_API SPAinterval operator-(const SPAinterval& i);  // negated: [-high, -low]

class ACIS_API SPApar_pos {
public:
  SPApar_pos(double u = 0.0, double v = 0.0) : u(u), v(v) {}
  double u, v;
};

class ACIS_API SPApar_box {
public:
  SPApar_box() = default;
  SPApar_box(const SPAinterval& u, const SPAinterval& v) : m_u(u), m_v(v) {}
  const SPAinterval& u_range() const { return m_u; }
  const SPAinterval& v_range() const { return m_v; }

private:
  SPAinterval m_u, m_v;
};

class ACIS_API SPAbox {
public:
  SPAbox() = default;
  SPAbox(const SPAposition& low, const SPAposition& high) : m_low(low), m_high(high), m_empty(false) {}
  SPAposition low() const { return m_low; }
  SPAposition high() const { return m_high; }
  SPAposition mid() const;
  bool empty() const { return m_empty; }

private:
  SPAposition m_low, m_high;
  bool m_empty = true;
};

// Angle into [low, low + period).
ACIS_API double reduce_to_range(const SPAinterval& range, double period, double value);

// ---------------------------------------------------------------------------------------------------
// Outcomes and errors.

typedef int err_mess_type;

// Error numbers of the kernel (texts in find_err_mess, listed in docs/acis.md).
enum : err_mess_type {
  API_FAILED = 100,           // "API call failed"
  ACIS_NULL_ENTITY = 101,     // "null entity given"
  ACIS_WRONG_TYPE = 102,      // "entity of the wrong type"
  ACIS_BAD_ARGUMENT = 103,    // "invalid argument"
  ACIS_NOT_STARTED = 104,     // "modeller not started"
  ACIS_GEOMETRY_FAILED = 105, // "geometry operation failed"
  ACIS_BOOL_FAILED = 106,     // "Boolean operation failed"
  ACIS_CHECK_FAILED = 107,    // "entity check found problems"
  ACIS_WIRE_NOT_CLOSED = 108, // "wire is not closed"
  ACIS_WIRE_NOT_PLANAR = 109, // "wire is not planar"
  ACIS_WIRE_SELF_INT = 110,   // "wire intersects itself"
  ACIS_BAD_SPLINE = 111,      // "invalid spline data"
  ACIS_EXCEPTION = 112,       // "exception in the kernel"
  ACIS_NO_MEMORY = 113,       // "out of memory"
  ACIS_NOT_IMPLEMENTED = 114, // "not implemented"
  ACIS_FEW_SIDES = 115,       // "a pyramid needs 3 sides or more"
  ACIS_DEGENERATE = 116,      // "degenerate geometry"
  ACIS_NOT_ACCURATE = 117,    // "accuracy not reached"
  ACIS_NO_RESULT = 118,       // "the operation gave no result"
  ACIS_BAD_TOPOLOGY = 119,    // "inconsistent topology"
};

ACIS_API const char* find_err_mess(err_mess_type error);

class ACIS_API outcome {
public:
  outcome(err_mess_type error = 0) : m_error(error) {}
  bool ok() const { return m_error == 0; }
  err_mess_type error_number() const { return m_error; }

private:
  err_mess_type m_error;
};

// The kernel's exception: what a failed step throws inside an API block.
class ACIS_API acis_exception {
public:
  explicit acis_exception(err_mess_type e) : m_error(e) {}
  err_mess_type error_number() const { return m_error; }

private:
  err_mess_type m_error;
};
[[noreturn]] ACIS_API void sys_error(err_mess_type error);
// Throws the outcome's error when it failed.
ACIS_API void check_outcome(const outcome& o);

// API blocks (bulletin boards). A block records what its kernel calls create, change (through
// ENTITY::backup) and delete; api_bb_end with a failed outcome, or an exception that leaves the
// block, rolls every change back: new entities are discarded, changed ones restored, deleted ones
// kept. Blocks nest; a successful inner block hands its record to the outer one.
ACIS_API void api_bb_begin(bool linear = true);
ACIS_API outcome api_bb_end(const outcome& result, bool linear = true, bool delete_stack = false);
// Marks the block's new entities as the result (kept for the kernel's interface; nothing else to do).
ACIS_API void update_from_bb();
// The depth of open blocks.
ACIS_API int api_bb_depth();

// Runs f inside a block: a kernel error or any exception becomes the outcome, and the block rolls back.
template <class F>
outcome api_block(F&& f) {
  api_bb_begin();
  outcome r;
  try {
    r = f();
  } catch (const acis_exception& e) {
    r = outcome(e.error_number());
  } catch (const std::bad_alloc&) {
    r = outcome(ACIS_NO_MEMORY);
  } catch (...) {
    r = outcome(ACIS_EXCEPTION);
  }
  return api_bb_end(r);
}

// ---------------------------------------------------------------------------------------------------
// Entities.

enum REVBIT { FORWARD = 0, REVERSED = 1 };
enum { SINGLE_SIDED = 0, DOUBLE_SIDED = 1 };
enum { BOTH_OUTSIDE = 0, BOTH_INSIDE = 1 };

// Type numbers of the kernel's classes; attribute classes registered by others get theirs from
// restore_def (1000 and up).
enum : int {
  ENTITY_TYPE = 1,
  BODY_TYPE,
  LUMP_TYPE,
  SHELL_TYPE,
  SUBSHELL_TYPE,
  FACE_TYPE,
  LOOP_TYPE,
  COEDGE_TYPE,
  EDGE_TYPE,
  VERTEX_TYPE,
  WIRE_TYPE,
  TRANSFORM_TYPE,
  APOINT_TYPE,
  SURFACE_TYPE,
  PLANE_TYPE,
  CONE_TYPE,
  SPHERE_TYPE,
  TORUS_TYPE,
  SPLINE_TYPE,
  CURVE_TYPE,
  STRAIGHT_TYPE,
  ELLIPSE_TYPE,
  INTCURVE_TYPE,
  PCURVE_TYPE,
  ATTRIB_TYPE,
  ATTRIB_COL_TYPE,
  ATTRIB_RGB_TYPE,
  ATTRIB_STORED_TYPE,
};

class ATTRIB;
class ENTITY;
namespace acis_internal {
struct Block;
struct Access;
}  // namespace acis_internal

// The state copy and restore that backup and roll-back use; every concrete class has them.
#define ACIS_STATE_MEMBERS(C)                                                             \
  ENTITY* clone_state() const override { return new C(*this); }                           \
  void assign_state(const ENTITY& s) override { *this = static_cast<const C&>(s); }

class ACIS_API ENTITY {
public:
  virtual ~ENTITY();
  // Type number at a derivation level: 0 (or the class's own level) its own, a higher level -1, a
  // lower level that ancestor's.
  virtual int identity(int level = 0) const;
  virtual const char* type_name() const;
  // The topological owner (a face's shell, an edge's first coedge, an attribute's entity), or null.
  virtual ENTITY* owner() const { return nullptr; }
  // Attributes (of any class) are no part of the graph's topology or geometry.
  virtual bool is_attribute() const { return false; }

  ATTRIB* attrib() const { return m_attrib; }
  // Replaces the head of the attribute chain (the chain's links stay as they are).
  void set_attrib(ATTRIB* a);
  // Adds an attribute at the end of the chain, or takes it out.
  void add_attrib(ATTRIB* a);
  void remove_attrib(ATTRIB* a);

  // Records the entity's state for roll-back by the open block (once per block).
  void backup();
  // Deletes the entity (its attributes go with it); inside a block, when the block ends well.
  virtual void lose();
  bool is_lost() const { return m_lost; }

  // A copy of the entity alone: the class's fields, pointers as they are (backup, copy).
  virtual ENTITY* clone_state() const = 0;
  virtual void assign_state(const ENTITY& state) = 0;

  // Writes the class's own fields through write_int/write_long/write_real/write_string, most derived
  // last (attribute records).
  virtual void save() const {}

  // Entities come from the kernel's own pool: bodies of many thousand entities are made and dropped at
  // every operation, and kept apart from the modelling library's heap they leave its memory compact.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

protected:
  ENTITY();
  ENTITY(const ENTITY& other);
  ENTITY& operator=(const ENTITY& other);
  // A topological or geometric change: backup, and the Open CASCADE forms of bodies go stale.
  void changed();

private:
  friend struct acis_internal::Access;
  ATTRIB* m_attrib = nullptr;
  acis_internal::Block* m_createdIn = nullptr;  // the open block that made it, if any
  // Scratch of the kernel's walks and copies (no part of the entity's state). The walk's mark and the
  // lost flag come last, next to the first fields of the derived class that walks read with them.
  ENTITY* m_copy = nullptr;
  bool m_snapshot = false;  // a state copy, not a live entity
  bool m_lost = false;
  std::uint32_t m_visit = 0;
};

class ACIS_API ENTITY_LIST {
public:
  ENTITY_LIST() = default;
  // Adds an entity not yet in the list; answers its index.
  int add(ENTITY* e, bool check = true);
  int lookup(const ENTITY* e) const;
  void remove(const ENTITY* e);
  int count() const { return (int)m_items.size(); }
  int iteration_count() const { return count(); }
  ENTITY* operator[](int i) const { return i >= 0 && i < count() ? m_items[i] : nullptr; }
  void clear();
  void init() { m_cursor = 0; }
  ENTITY* next();  // null at the end

private:
  std::vector<ENTITY*> m_items;
  // For lookup, made up to date when a lookup needs it (lists run to hundreds of thousands).
  mutable std::unordered_map<const ENTITY*, int> m_index;
  mutable int m_indexed = 0;  // entries in m_index
  int m_cursor = 0;
  void reindex();
};

// Geometry equations ---------------------------------------------------------------------------------

struct bs3_curve_def;
struct bs2_curve_def;
struct bs3_surface_def;
typedef bs3_curve_def* bs3_curve;
typedef bs2_curve_def* bs2_curve;
typedef bs3_surface_def* bs3_surface;

class ACIS_API surface {
public:
  virtual ~surface() = default;
  virtual int type() const = 0;  // PLANE_TYPE ... SPLINE_TYPE
  virtual surface* make_copy() const = 0;
  virtual void apply(const SPAtransf& t) = 0;
  // Point on the surface within tol.
  virtual bool test_point(const SPAposition& p, double tol = SPAresabs) const;
  virtual SPAposition closest(const SPAposition& p) const = 0;
};

class ACIS_API plane : public surface {
public:
  plane() = default;
  plane(const SPAposition& root, const SPAunit_vector& normal) : root_point(root), normal(normal) {}
  int type() const override { return PLANE_TYPE; }
  surface* make_copy() const override { return new plane(*this); }
  void apply(const SPAtransf& t) override;
  SPAposition closest(const SPAposition& p) const override;
  SPAposition root_point;
  SPAunit_vector normal;
  SPAvector u_deriv;  // direction of the u parameter (may be zero: any)
};

class ACIS_API ellipse_def {
public:
  SPAposition centre;
  SPAunit_vector normal;
  SPAvector major_axis;  // its length is the major radius
  double radius_ratio = 1.0;
};

// A cone about the base ellipse's normal; sine 0 makes it a cylinder.
class ACIS_API cone : public surface {
public:
  int type() const override { return CONE_TYPE; }
  surface* make_copy() const override { return new cone(*this); }
  void apply(const SPAtransf& t) override;
  SPAposition closest(const SPAposition& p) const override;
  bool cylinder() const { return sine_angle == 0.0; }
  ellipse_def base;
  double sine_angle = 0.0, cosine_angle = 1.0;
  bool reverse_v = false;
};

class ACIS_API sphere : public surface {
public:
  int type() const override { return SPHERE_TYPE; }
  surface* make_copy() const override { return new sphere(*this); }
  void apply(const SPAtransf& t) override;
  SPAposition closest(const SPAposition& p) const override;
  SPAposition centre;
  double radius = 1.0;
  SPAunit_vector uv_oridir = SPAunit_vector(1, 0, 0);
  SPAunit_vector pole_dir = SPAunit_vector(0, 0, 1);
};

class ACIS_API torus : public surface {
public:
  int type() const override { return TORUS_TYPE; }
  surface* make_copy() const override { return new torus(*this); }
  void apply(const SPAtransf& t) override;
  SPAposition closest(const SPAposition& p) const override;
  SPAposition centre;
  SPAunit_vector normal;
  double major_radius = 2.0, minor_radius = 1.0;
  SPAunit_vector uv_oridir = SPAunit_vector(1, 0, 0);
};

// A free-form surface (a B-spline, or any surface Open CASCADE gave that is none of the above).
class ACIS_API spline : public surface {
public:
  spline() = default;
  explicit spline(bs3_surface s) : sur(s) {}
  spline(const spline& o);
  spline& operator=(const spline& o);
  ~spline() override;
  int type() const override { return SPLINE_TYPE; }
  surface* make_copy() const override { return new spline(*this); }
  void apply(const SPAtransf& t) override;
  SPAposition closest(const SPAposition& p) const override;
  bs3_surface sur = nullptr;  // owned
};

class ACIS_API curve {
public:
  virtual ~curve() = default;
  virtual int type() const = 0;  // STRAIGHT_TYPE, ELLIPSE_TYPE, INTCURVE_TYPE
  virtual curve* make_copy() const = 0;
  virtual void apply(const SPAtransf& t) = 0;
  virtual SPAposition eval_position(double t) const = 0;
  virtual SPAvector eval_deriv(double t) const = 0;
  virtual double param(const SPAposition& p) const = 0;
  virtual bool periodic() const { return false; }
  virtual double param_period() const { return 0.0; }
  SPAinterval limit;  // set by curve_limit (infinite: none)
};

class ACIS_API straight : public curve {
public:
  straight() = default;
  straight(const SPAposition& root, const SPAunit_vector& dir) : root_point(root), direction(dir) {}
  int type() const override { return STRAIGHT_TYPE; }
  curve* make_copy() const override { return new straight(*this); }
  void apply(const SPAtransf& t) override;
  SPAposition eval_position(double t) const override;
  SPAvector eval_deriv(double t) const override;
  double param(const SPAposition& p) const override;
  SPAposition root_point;
  SPAunit_vector direction;
};

// An ellipse: centre + major * cos t + (normal x major) * ratio * sin t.
class ACIS_API ellipse : public curve {
public:
  ellipse() = default;
  ellipse(const SPAposition& c, const SPAunit_vector& n, const SPAvector& major, double ratio);
  int type() const override { return ELLIPSE_TYPE; }
  curve* make_copy() const override { return new ellipse(*this); }
  void apply(const SPAtransf& t) override;
  SPAposition eval_position(double t) const override;
  SPAvector eval_deriv(double t) const override;
  double param(const SPAposition& p) const override;
  bool periodic() const override { return true; }
  double param_period() const override { return 6.283185307179586; }
  SPAposition centre;
  SPAunit_vector normal;
  SPAvector major_axis;
  double radius_ratio = 1.0;
};

class ACIS_API intcurve : public curve {
public:
  intcurve() = default;
  explicit intcurve(bs3_curve c, bool reversed = false) : bs(c), rev(reversed) {}
  intcurve(const intcurve& o);
  intcurve& operator=(const intcurve& o);
  ~intcurve() override;
  int type() const override { return INTCURVE_TYPE; }
  curve* make_copy() const override { return new intcurve(*this); }
  void apply(const SPAtransf& t) override;
  SPAposition eval_position(double t) const override;
  SPAvector eval_deriv(double t) const override;
  double param(const SPAposition& p) const override;
  // The B-spline (null when there is none); the arguments are accepted for the kernel's interface.
  bs3_curve cur(double tol = -1.0, bool force = false) const { return bs; }
  bool reversed() const { return rev; }
  bs3_curve bs = nullptr;  // owned
  bool rev = false;
};

// A parameter-space curve of a coedge.
class ACIS_API pcurve {
public:
  pcurve() = default;
  explicit pcurve(bs2_curve c) : bs(c) {}
  pcurve(const pcurve& o);
  pcurve& operator=(const pcurve& o);
  ~pcurve();
  bs2_curve cur() const { return bs; }
  bs2_curve bs = nullptr;  // owned
};

// Topology ---------------------------------------------------------------------------------------------

class BODY;
class LUMP;
class SHELL;
class SUBSHELL;
class FACE;
class LOOP;
class COEDGE;
class EDGE;
class VERTEX;
class WIRE;
class TRANSFORM;
class APOINT;
class SURFACE;
class CURVE;
class PCURVE;

#define ACIS_KERNEL_CLASS(C)                         \
public:                                              \
  int identity(int level = 0) const override;        \
  const char* type_name() const override;            \
  ACIS_STATE_MEMBERS(C)

class ACIS_API TRANSFORM : public ENTITY {
  ACIS_KERNEL_CLASS(TRANSFORM)
  explicit TRANSFORM(const SPAtransf& t = SPAtransf()) : m_transf(t) {}
  const SPAtransf& transform() const { return m_transf; }
  void set_transform(const SPAtransf& t);

private:
  SPAtransf m_transf;
};

class ACIS_API BODY : public ENTITY {
  ACIS_KERNEL_CLASS(BODY)
  BODY() = default;
  explicit BODY(LUMP* lump);
  // State copies leave the Open CASCADE form with the live body.
  BODY(const BODY& o);
  BODY& operator=(const BODY& o);
  ~BODY() override;
  // A Boolean's result has its graph made at the first look at it: a chain of Booleans that only hands
  // each result to the next one never makes it.
  LUMP* lump() const {
    if (m_pending) make_graph();
    return m_lump;
  }
  WIRE* wire() const {
    if (m_pending) make_graph();
    return m_wire;
  }
  TRANSFORM* transform() const { return m_transform; }
  void set_lump(LUMP* l);
  void set_wire(WIRE* w);
  void set_transform(TRANSFORM* t);

private:
  friend struct acis_internal::Access;
  void make_graph() const;
  LUMP* m_lump = nullptr;
  WIRE* m_wire = nullptr;
  TRANSFORM* m_transform = nullptr;
  void* m_cache = nullptr;  // the Open CASCADE form, while the graph is unchanged (kernel's own)
  // The shape a graph not made yet is to come from (kernel's own); part of the state, so that a
  // roll-back gives a body back the contents it had.
  std::shared_ptr<const void> m_pending;
};

class ACIS_API LUMP : public ENTITY {
  ACIS_KERNEL_CLASS(LUMP)
  LUMP() = default;
  LUMP(SHELL* shell, LUMP* next);
  ENTITY* owner() const override;
  LUMP* next() const { return m_next; }
  SHELL* shell() const { return m_shell; }
  BODY* body() const { return m_body; }
  void set_next(LUMP* n);
  void set_shell(SHELL* s);
  void set_body(BODY* b);

private:
  LUMP* m_next = nullptr;
  SHELL* m_shell = nullptr;
  BODY* m_body = nullptr;
};

class ACIS_API SHELL : public ENTITY {
  ACIS_KERNEL_CLASS(SHELL)
  SHELL() = default;
  SHELL(FACE* face, SUBSHELL* subshell, SHELL* next);
  SHELL(WIRE* wire, SUBSHELL* subshell, SHELL* next);
  ENTITY* owner() const override;
  SHELL* next() const { return m_next; }
  FACE* face() const { return m_face; }
  WIRE* wire() const { return m_wire; }
  SUBSHELL* subshell() const { return m_subshell; }
  LUMP* lump() const { return m_lump; }
  void set_next(SHELL* n);
  void set_face(FACE* f);
  void set_wire(WIRE* w);
  void set_subshell(SUBSHELL* s);
  void set_lump(LUMP* l);
  // The first face of the shell or of its subshells.
  FACE* first_face() const;

private:
  SHELL* m_next = nullptr;
  FACE* m_face = nullptr;
  WIRE* m_wire = nullptr;
  SUBSHELL* m_subshell = nullptr;
  LUMP* m_lump = nullptr;
};

class ACIS_API SUBSHELL : public ENTITY {
  ACIS_KERNEL_CLASS(SUBSHELL)
  SUBSHELL() = default;
  ENTITY* owner() const override;
  SUBSHELL* sibling() const { return m_sibling; }
  SUBSHELL* child() const { return m_child; }
  ENTITY* parent() const { return m_parent; }  // a SHELL or a SUBSHELL
  FACE* face() const { return m_face; }
  WIRE* wire() const { return m_wire; }
  void set_sibling(SUBSHELL* s);
  void set_child(SUBSHELL* s);
  void set_parent(ENTITY* p);
  void set_face(FACE* f);
  void set_wire(WIRE* w);

private:
  SUBSHELL* m_sibling = nullptr;
  SUBSHELL* m_child = nullptr;
  ENTITY* m_parent = nullptr;
  FACE* m_face = nullptr;
  WIRE* m_wire = nullptr;
};

class ACIS_API FACE : public ENTITY {
  ACIS_KERNEL_CLASS(FACE)
  FACE() = default;
  FACE(LOOP* loop, FACE* next, SURFACE* geometry, REVBIT sense);
  ~FACE() override;  // its mesh goes with it (acis_render.h)
  ENTITY* owner() const override;
  FACE* next() const { return m_next; }
  LOOP* loop() const { return m_loop; }
  SHELL* shell() const { return m_shell; }
  SUBSHELL* subshell() const { return m_subshell; }
  SURFACE* geometry() const { return m_geometry; }
  REVBIT sense() const { return m_sense; }
  int sides() const { return m_sides; }
  int cont() const { return m_cont; }
  void set_next(FACE* f);
  void set_loop(LOOP* l);
  void set_shell(SHELL* s);
  void set_subshell(SUBSHELL* s);
  void set_geometry(SURFACE* g);
  void set_sense(REVBIT s);
  void set_sides(int sides, bool check = true);
  void set_cont(int cont, bool check = true);

private:
  FACE* m_next = nullptr;
  LOOP* m_loop = nullptr;
  SHELL* m_shell = nullptr;
  SUBSHELL* m_subshell = nullptr;
  SURFACE* m_geometry = nullptr;
  REVBIT m_sense = FORWARD;
  int m_sides = SINGLE_SIDED;
  int m_cont = BOTH_OUTSIDE;
};

class ACIS_API LOOP : public ENTITY {
  ACIS_KERNEL_CLASS(LOOP)
  LOOP() = default;
  LOOP(COEDGE* start, LOOP* next);
  ENTITY* owner() const override;
  LOOP* next() const { return m_next; }
  COEDGE* start() const { return m_start; }
  FACE* face() const { return m_face; }
  void set_next(LOOP* l);
  void set_start(COEDGE* c);
  void set_face(FACE* f);
  // What classify_loop_box found the loop to be (loop_unknown before).
  int get_classification() const { return m_classification; }

private:
  friend void classify_loop_box(LOOP*);
  LOOP* m_next = nullptr;
  COEDGE* m_start = nullptr;
  FACE* m_face = nullptr;
  int m_classification = 0;  // a loop_type; a finding, not state of the graph
};

class ACIS_API COEDGE : public ENTITY {
  ACIS_KERNEL_CLASS(COEDGE)
  COEDGE() = default;
  COEDGE(EDGE* edge, REVBIT sense, COEDGE* previous, COEDGE* next);
  ENTITY* owner() const override { return m_owner; }
  COEDGE* next() const { return m_next; }
  COEDGE* previous() const { return m_previous; }
  COEDGE* partner() const { return m_partner; }
  EDGE* edge() const { return m_edge; }
  REVBIT sense() const { return m_sense; }
  LOOP* loop() const;
  WIRE* wire() const;
  PCURVE* geometry() const { return m_geometry; }
  // Vertices in the coedge's direction.
  VERTEX* start() const;
  VERTEX* end() const;
  SPAposition start_pos() const;
  SPAposition end_pos() const;
  void set_next(COEDGE* c);
  void set_previous(COEDGE* c);
  void set_partner(COEDGE* c);
  void set_edge(EDGE* e);
  void set_sense(REVBIT s);
  void set_owner(ENTITY* o);
  void set_geometry(PCURVE* p);

private:
  // The ring's link and the edge first: a walk round a loop reads both of each coedge.
  COEDGE* m_next = nullptr;
  EDGE* m_edge = nullptr;
  COEDGE* m_previous = nullptr;
  COEDGE* m_partner = nullptr;
  REVBIT m_sense = FORWARD;
  ENTITY* m_owner = nullptr;
  PCURVE* m_geometry = nullptr;
};

class ACIS_API EDGE : public ENTITY {
  ACIS_KERNEL_CLASS(EDGE)
  EDGE() = default;
  // Parameters in the curve's own terms; a null range takes the parameters of the vertices.
  EDGE(VERTEX* start, VERTEX* end, CURVE* geometry, REVBIT sense, const SPAinterval* range = nullptr);
  ENTITY* owner() const override;
  VERTEX* start() const { return m_start; }
  VERTEX* end() const { return m_end; }
  COEDGE* coedge() const { return m_coedge; }
  CURVE* geometry() const { return m_geometry; }
  REVBIT sense() const { return m_sense; }
  // In the edge's direction: for a reversed edge the negated curve range.
  SPAinterval param_range() const;
  double start_param() const { return m_param.start_pt(); }  // curve parameter at the start vertex's end
  double end_param() const { return m_param.end_pt(); }
  SPAposition start_pos() const;
  SPAposition end_pos() const;
  bool closed() const { return m_start == m_end; }
  double length(bool approx = true) const;
  void set_start(VERTEX* v);
  void set_end(VERTEX* v);
  void set_coedge(COEDGE* c);
  void set_geometry(CURVE* g);
  void set_sense(REVBIT s);
  // The curve's parameter range, low to high.
  void set_param_range(const SPAinterval& r);
  const SPAinterval& curve_range() const { return m_param; }

private:
  friend struct acis_internal::Access;
  VERTEX* m_start = nullptr;
  VERTEX* m_end = nullptr;
  COEDGE* m_coedge = nullptr;
  CURVE* m_geometry = nullptr;
  REVBIT m_sense = FORWARD;
  SPAinterval m_param = SPAinterval(0.0, 1.0);
};

class ACIS_API VERTEX : public ENTITY {
  ACIS_KERNEL_CLASS(VERTEX)
  VERTEX() = default;
  explicit VERTEX(APOINT* point);
  ENTITY* owner() const override { return m_edge; }
  EDGE* edge() const { return m_edge; }
  APOINT* geometry() const { return m_point; }
  void set_edge(EDGE* e);
  void set_geometry(APOINT* p);
  // Every edge that starts or ends here (kept by the edges themselves).
  int count_edges() const { return (int)m_edges.size(); }
  EDGE* edge(int i) const { return m_edges[i]; }

private:
  friend class EDGE;
  friend struct acis_internal::Access;
  EDGE* m_edge = nullptr;
  APOINT* m_point = nullptr;
  std::vector<EDGE*> m_edges;
};

class ACIS_API WIRE : public ENTITY {
  ACIS_KERNEL_CLASS(WIRE)
  WIRE() = default;
  WIRE(COEDGE* coedge, WIRE* next);
  ENTITY* owner() const override { return m_owner; }
  WIRE* next() const { return m_next; }
  COEDGE* coedge() const { return m_coedge; }
  BODY* body() const;
  SHELL* shell() const;
  void set_next(WIRE* w);
  void set_coedge(COEDGE* c);
  void set_owner(ENTITY* o);  // a BODY, SHELL or SUBSHELL

private:
  WIRE* m_next = nullptr;
  COEDGE* m_coedge = nullptr;
  ENTITY* m_owner = nullptr;
};

class ACIS_API APOINT : public ENTITY {
  ACIS_KERNEL_CLASS(APOINT)
  APOINT() = default;
  explicit APOINT(const SPAposition& p) : m_coords(p) {}
  APOINT(double x, double y, double z) : m_coords(x, y, z) {}
  const SPAposition& coords() const { return m_coords; }
  void set_coords(const SPAposition& p);

private:
  SPAposition m_coords;
};

class ACIS_API SURFACE : public ENTITY {
public:
  int identity(int level = 0) const override;
  const char* type_name() const override;
  virtual const surface& equation() const = 0;
  virtual surface& equation_for_update() = 0;
};

#define ACIS_SURFACE_CLASS(C, E)                                               \
  class ACIS_API C : public SURFACE {                                          \
    ACIS_KERNEL_CLASS(C)                                                       \
    C() = default;                                                             \
    explicit C(const E& def) : m_def(def) {}                                   \
    const E& def() const { return m_def; }                                     \
    const surface& equation() const override { return m_def; }                \
    surface& equation_for_update() override { changed(); return m_def; }       \
                                                                               \
  private:                                                                     \
    E m_def;                                                                   \
  };
ACIS_SURFACE_CLASS(PLANE, plane)
ACIS_SURFACE_CLASS(CONE, cone)
ACIS_SURFACE_CLASS(SPHERE, sphere)
ACIS_SURFACE_CLASS(TORUS, torus)
ACIS_SURFACE_CLASS(SPLINE, spline)

class ACIS_API CURVE : public ENTITY {
public:
  int identity(int level = 0) const override;
  const char* type_name() const override;
  virtual const curve& equation() const = 0;
  virtual curve& equation_for_update() = 0;
};

#define ACIS_CURVE_CLASS(C, E)                                                 \
  class ACIS_API C : public CURVE {                                            \
    ACIS_KERNEL_CLASS(C)                                                       \
    C() = default;                                                             \
    explicit C(const E& def) : m_def(def) {}                                   \
    const E& def() const { return m_def; }                                     \
    const curve& equation() const override { return m_def; }                   \
    curve& equation_for_update() override { changed(); return m_def; }         \
                                                                               \
  private:                                                                     \
    E m_def;                                                                   \
  };
ACIS_CURVE_CLASS(STRAIGHT, straight)
ACIS_CURVE_CLASS(ELLIPSE, ellipse)
ACIS_CURVE_CLASS(INTCURVE, intcurve)

class ACIS_API PCURVE : public ENTITY {
  ACIS_KERNEL_CLASS(PCURVE)
  PCURVE() = default;
  explicit PCURVE(const pcurve& def) : m_def(def) {}
  const pcurve& equation() const { return m_def; }

private:
  pcurve m_def;
};

// Kind tests (null answers false).
ACIS_API bool is_BODY(const ENTITY* e);
ACIS_API bool is_LUMP(const ENTITY* e);
ACIS_API bool is_SHELL(const ENTITY* e);
ACIS_API bool is_SUBSHELL(const ENTITY* e);
ACIS_API bool is_FACE(const ENTITY* e);
ACIS_API bool is_LOOP(const ENTITY* e);
ACIS_API bool is_COEDGE(const ENTITY* e);
ACIS_API bool is_EDGE(const ENTITY* e);
ACIS_API bool is_VERTEX(const ENTITY* e);
ACIS_API bool is_WIRE(const ENTITY* e);
ACIS_API bool is_PLANE(const ENTITY* e);
ACIS_API bool is_CONE(const ENTITY* e);
ACIS_API bool is_SPHERE(const ENTITY* e);
ACIS_API bool is_TORUS(const ENTITY* e);
ACIS_API bool is_SPLINE(const ENTITY* e);
ACIS_API bool is_STRAIGHT(const ENTITY* e);
ACIS_API bool is_ELLIPSE(const ENTITY* e);
ACIS_API bool is_INTCURVE(const ENTITY* e);
// Surface equation kinds.
ACIS_API bool is_cylinder(const surface& s);
ACIS_API bool is_cone(const surface& s);
ACIS_API bool is_sphere(const surface& s);
ACIS_API bool is_torus(const surface& s);
ACIS_API bool is_spline(const surface& s);
ACIS_API bool is_plane(const surface& s);

// Attributes -------------------------------------------------------------------------------------------

// What happens to an attribute when its owner splits or is copied: 0 nothing happens to the new piece
// or the copy, 1 the attribute is lost, 2 a copy goes on the new piece or the copy.
enum { SplitKeep = 0, SplitLose = 1, SplitCopy = 2 };
enum { CopyKeep = 0, CopyLose = 1, CopyCopy = 2 };

class ACIS_API ATTRIB : public ENTITY {
public:
  int identity(int level = 0) const override;
  const char* type_name() const override;
  ENTITY* owner() const override { return m_owner; }
  bool is_attribute() const override { return true; }
  ATTRIB* next() const { return m_next; }
  ATTRIB* previous() const { return m_previous; }
  void set_next(ATTRIB* a);
  void set_previous(ATTRIB* a);
  void set_owner(ENTITY* e);
  // Takes the attribute off its owner and puts it on another.
  void move(ENTITY* new_owner);
  // Takes the attribute off its owner (it is then free).
  void unhook();
  void lose() override;

  int split_action() const { return m_split; }
  int copy_action() const { return m_copy; }
  void set_split_owner_action(int a) { m_split = a; }
  void set_copy_owner_action(int a) { m_copy = a; }

  // Owner events, called by the operations. Defaults follow the split and copy actions; merge and
  // replace do nothing.
  virtual void split_owner(ENTITY* new_piece);
  virtual void merge_owner(ENTITY* other, bool delete_owner);
  virtual void replace_owner(ENTITY* other, bool replace_owner);
  virtual void copy_owner(ENTITY* copy);
  // A new attribute of the same class and fields, on no owner.
  virtual ATTRIB* make_copy() const;
  virtual bool is_deepcopyable() const { return true; }

protected:
  explicit ATTRIB(ENTITY* owner = nullptr);

private:
  ENTITY* m_owner = nullptr;
  ATTRIB* m_next = nullptr;
  ATTRIB* m_previous = nullptr;
  int m_split = SplitKeep;
  int m_copy = CopyCopy;
};

// The first attribute of the owner matching the type numbers at levels 2 to 5 (-1: any).
ACIS_API ATTRIB* find_attrib(const ENTITY* owner, int subtype = -1, int subsubtype = -1, int subsubsubtype = -1,
                             int subsubsubsubtype = -1);
// The next attribute after a found one, matching the same types.
ACIS_API ATTRIB* find_next_attrib(const ATTRIB* after, int subtype = -1, int subsubtype = -1,
                                  int subsubsubtype = -1, int subsubsubsubtype = -1);

// The kernel's colour-index attribute.
class ACIS_API ATTRIB_COL : public ATTRIB {
  ACIS_KERNEL_CLASS(ATTRIB_COL)
  explicit ATTRIB_COL(ENTITY* owner = nullptr, int colour = 1);
  int colour() const { return m_colour; }
  void set_colour(int c);
  ATTRIB* make_copy() const override { return new ATTRIB_COL(nullptr, m_colour); }
  void save() const override;

private:
  int m_colour;
};

struct ACIS_API rgb_color {
  rgb_color(double r = 0.0, double g = 0.0, double b = 0.0) : r(r), g(g), b(b) {}
  double red() const { return r; }
  double green() const { return g; }
  double blue() const { return b; }
  double r, g, b;
};

// The kernel's RGB attribute (components 0..1).
class ACIS_API ATTRIB_RGB : public ATTRIB {
  ACIS_KERNEL_CLASS(ATTRIB_RGB)
  explicit ATTRIB_RGB(ENTITY* owner = nullptr, const rgb_color& colour = rgb_color());
  const rgb_color& color() const { return m_colour; }
  void set_color(const rgb_color& c);
  ATTRIB* make_copy() const override { return new ATTRIB_RGB(nullptr, m_colour); }
  void save() const override;

private:
  rgb_color m_colour;
};

// Restore tables: a class's name, the variable that receives its type number, the function that
// restores a record (reading its fields with read_int and the rest) and the table of its subclasses.
class restore_def;
class ACIS_API subclass_table {
public:
  const restore_def* find(const char* name) const;
  std::vector<const restore_def*> defs;
};
extern ACIS_API subclass_table ATTRIB_subclasses;

class ACIS_API restore_def {
public:
  typedef ENTITY* (*restore_fn)();
  restore_def(subclass_table& parent, const char* name, int* type_number, restore_fn restore,
              subclass_table& subclasses);
  ~restore_def();
  const std::string& name() const { return m_name; }
  restore_fn restore() const { return m_restore; }
  const subclass_table& subclasses() const { return *m_subclasses; }
  int type_number() const { return *m_type; }

private:
  subclass_table* m_parent;
  std::string m_name;
  int* m_type;
  restore_fn m_restore;
  subclass_table* m_subclasses;
};

// Record fields, written and read through the active record stream (attribute records).
ACIS_API void write_int(int v);
ACIS_API void write_long(long v);
ACIS_API void write_real(double v);
ACIS_API void write_string(const char* s);
ACIS_API int read_int();
ACIS_API long read_long();
ACIS_API double read_real();
ACIS_API std::string read_string();

// The attribute records of an entity (one line each, in chain order: type names most derived first
// joined by '-', then the fields) and their restoring onto an entity. Attributes whose classes have no
// restore_def are skipped on restore; the count of restored attributes is answered.
ACIS_API std::string save_attribute_records(const ENTITY* owner);
ACIS_API int restore_attribute_records(ENTITY* owner, const std::string& records);

// Entity check -------------------------------------------------------------------------------------

enum insanity_type { ERROR_TYPE = 0, WARNING_TYPE = 1, INFO_TYPE = 2 };

class ACIS_API insanity_list {
public:
  struct entry {
    const ENTITY* entity;
    insanity_type type;
    std::string message;
  };
  int count(int type = -1) const;
  const std::vector<entry>& entries() const { return m_entries; }
  void add(const ENTITY* e, insanity_type t, const std::string& message) { m_entries.push_back({e, t, message}); }

private:
  std::vector<entry> m_entries;
};

// Mass properties --------------------------------------------------------------------------------------

class ACIS_API tensor {
public:
  tensor() : m_e{} {}
  double element(int row, int column) const { return m_e[row][column]; }
  double& element(int row, int column) { return m_e[row][column]; }

private:
  double m_e[3][3];
};

class ACIS_API FileInfo {
public:
  void set_product_id(const char* id) { m_product = id ? id : ""; }
  void set_units(double u) { m_units = u; }
  const char* product_id() const { return m_product.c_str(); }
  double units() const { return m_units; }
  void reset() { m_product.clear(); m_units = -1.0; }

private:
  std::string m_product;
  double m_units = -1.0;
};
enum { FileId = 1, FileUnits = 2 };

// ---------------------------------------------------------------------------------------------------
// The API.

// Start and stop. initialize_base and initialize_law answer false when they fail.
ACIS_API outcome api_start_modeller(int memory);
ACIS_API outcome api_stop_modeller();
ACIS_API bool initialize_base(void* configuration = nullptr);
ACIS_API bool terminate_base();
ACIS_API bool initialize_law();
ACIS_API bool terminate_law();
// The components with their api_initialize_* and api_terminate_* calls.
#define ACIS_COMPONENT_LIST(X)                                                                           \
  X(kernel) X(spline) X(faceter) X(rendering) X(generic_attributes) X(intersectors) X(constructors)      \
  X(sweeping) X(skinning) X(covering) X(booleans) X(local_ops) X(face_removal) X(euler_ops) X(shelling)  \
  X(blending)
#define ACIS_COMPONENT(name) \
  ACIS_API outcome api_initialize_##name(); \
  ACIS_API outcome api_terminate_##name();
ACIS_COMPONENT_LIST(ACIS_COMPONENT)
#undef ACIS_COMPONENT

// Options and file information.
ACIS_API outcome api_set_int_option(const char* name, int value);
ACIS_API int api_get_int_option(const char* name);  // 0 when never set
ACIS_API outcome api_logging(bool on);
ACIS_API outcome api_save_version(int major, int minor);
ACIS_API outcome api_get_save_version(int& major, int& minor);
// The kernel's own version times 100 plus the minor version (7.0 is 700).
ACIS_API outcome api_get_version_tag(int& tag);
ACIS_API outcome api_set_file_info(unsigned mask, const FileInfo& info);
ACIS_API outcome api_get_file_info(FileInfo& info);

// Deletion and copies.
ACIS_API outcome api_del_entity(ENTITY* e);
ACIS_API outcome api_delent(ENTITY* e);
ACIS_API outcome api_body(BODY*& body);  // an empty body
ACIS_API outcome api_copy_body(BODY* body, BODY*& copy);
ACIS_API outcome api_copy_entity(ENTITY* e, ENTITY*& copy);
// A copy of a face (or other topology) without its owners, transformed.
ACIS_API outcome api_copy_entity_contents(ENTITY* e, ENTITY*& copy, const SPAtransf& t = SPAtransf());

// Booleans: the result goes into the blank, the tool is deleted. An empty result leaves a body
// without lumps.
ACIS_API outcome api_unite(BODY* tool, BODY* blank);
ACIS_API outcome api_subtract(BODY* tool, BODY* blank);
ACIS_API outcome api_intersect(BODY* tool, BODY* blank);
// Moves the lumps (and wires) of from into to and deletes from.
ACIS_API outcome api_combine_body(BODY* from, BODY* to);

// Whole-body and local operations (docs/acis.md, Local operations). The box corners are not read.
// The signed distance of p from the plane through root with the normal.
ACIS_API double side_of_plane(const SPAposition& root, const SPAunit_vector& normal, const SPAposition& p);
// Hollows the body: a wall of the thickness inside it (positive), the open faces removed; no open face
// leaves a closed hollow.
ACIS_API outcome api_hollow_body(BODY* body, int nopen, FACE* open[], double thickness, const SPAposition& box_low,
                                 const SPAposition& box_high);
// Offsets faces of one body along their normals (outward for a positive distance).
ACIS_API outcome api_offset_faces(int n, FACE* faces[], double distance, const SPAposition& box_low,
                                  const SPAposition& box_high);
// One body a lump: the first is the body itself; the array (n entries) is the caller's, freed with
// delete[].
ACIS_API outcome api_separate_body(BODY* body, int& n, BODY**& bodies);
// Merges faces and edges of one surface or curve.
ACIS_API outcome api_clean_body(BODY* body);
// Splits the faces of both bodies along the curves where they meet (of the blank along a wire tool).
ACIS_API outcome api_imprint(BODY* tool, BODY* blank);
// The intersection graph of tool and blank: a new wire body (normal not read; null allowed).
ACIS_API outcome api_slice(BODY* tool, BODY* blank, const SPAunit_vector* normal, BODY*& graph);
// Face edits on faces of one body: removal (the neighbours close the gap), a rigid move of planar faces
// (onto parallel planes by offsets, onto others turned about the line where the planes meet; other
// faces ACIS_NOT_IMPLEMENTED), and a taper about the neutral plane through the point, normal to the
// direction (the vent type is not read).
ACIS_API outcome api_remove_faces(int n, FACE* faces[], const SPAposition& box_low, const SPAposition& box_high);
ACIS_API outcome api_move_faces(int n, FACE* faces[], const SPAtransf& t, const SPAposition& box_low,
                                const SPAposition& box_high);
ACIS_API outcome api_taper_faces(int n, FACE* faces[], const SPAposition& point, const SPAunit_vector& direction,
                                 double angle, const SPAposition& box_low, const SPAposition& box_high, int vent_type);
// Rounds or bevels edges of one body; the new faces and edges carry no attributes.
ACIS_API outcome api_blend_edges(const ENTITY_LIST& edges, double radius);
ACIS_API outcome api_chamfer_edges(const ENTITY_LIST& edges, double first, double second);

// Check: problems go into the list (made when list is given).
ACIS_API outcome api_check_entity(const ENTITY* e, insanity_list** list = nullptr);

// Collecting, in the kernel's order (lumps, shells, faces, loops, coedges).
ACIS_API outcome api_get_lumps(ENTITY* e, ENTITY_LIST& list);
ACIS_API outcome api_get_shells(ENTITY* e, ENTITY_LIST& list);
ACIS_API outcome api_get_faces(ENTITY* e, ENTITY_LIST& list);
ACIS_API outcome api_get_loops(ENTITY* e, ENTITY_LIST& list);
ACIS_API outcome api_get_coedges(ENTITY* e, ENTITY_LIST& list);
ACIS_API outcome api_get_edges(ENTITY* e, ENTITY_LIST& list);
ACIS_API outcome api_get_vertices(ENTITY* e, ENTITY_LIST& list);
ACIS_API outcome api_get_wires(ENTITY* e, ENTITY_LIST& list);
// The edges that start or end at the vertex.
ACIS_API void sg_q_edges_around_vertex(VERTEX* v, ENTITY_LIST* edges);

// Edges and wires.
ACIS_API outcome api_mk_ed_line(const SPAposition& start, const SPAposition& end, EDGE*& edge);
ACIS_API outcome api_mk_ed_ellipse(const SPAposition& centre, const SPAunit_vector& normal, const SPAvector& major,
                                   double ratio, double start, double end, EDGE*& edge);
ACIS_API outcome api_mk_ed_int_ctrlpts(int degree, bool rational, bool closed, bool periodic, int num_ctrlpts,
                                       const SPAposition* ctrlpts, const double* weights, double point_tol,
                                       int num_knots, const double* knots, double knot_tol, EDGE*& edge);
// A free copy of an edge (its own vertices).
ACIS_API outcome api_edge(EDGE* in, EDGE*& out);
ACIS_API outcome api_make_ewire(int n, EDGE* edges[], BODY*& wire);
// Straight edges between consecutive points; into body when given (null: a new wire body).
ACIS_API outcome api_make_wire(BODY* body, int n, const SPAposition points[], BODY*& wire);
ACIS_API outcome api_get_curve_ends(EDGE* e, SPAposition& start, SPAposition& end);
ACIS_API outcome api_get_ellipse_parameters(EDGE* e, SPAposition& centre, SPAunit_vector& normal,
                                            SPAvector& major, double& ratio, double& start, double& end);
// The position at the middle of the edge's parameter range.
ACIS_API SPAposition edge_mid_pos(EDGE* edge);
// A ray through a picked point along the view direction.
class ACIS_API pick_ray {
public:
  pick_ray(const SPAposition& root, const SPAunit_vector& direction) : m_root(root), m_direction(direction) {}
  const SPAposition& root_point() const { return m_root; }
  const SPAunit_vector& direction() const { return m_direction; }

private:
  SPAposition m_root;
  SPAunit_vector m_direction;
};
// An edge's curve between its ends, in the curve's parameters. Periodic when it runs a whole period.
class ACIS_API bounded_curve {
public:
  bounded_curve(const curve& c, const SPAinterval& range);
  ~bounded_curve();
  bounded_curve(const bounded_curve&) = delete;
  bounded_curve& operator=(const bounded_curve&) = delete;
  const SPAinterval& range() const { return m_range; }
  bool periodic() const;
  SPAposition eval_position(double t) const;
  // The parameter of the point nearest to the ray's line: on the whole line for a straight curve, on the
  // whole period for an ellipse, within the range otherwise. False when there is none (parallel).
  bool param_nearest_to_ray(const pick_ray& ray, double& t) const;
  // The foot of the perpendicular from a point and its parameter (found as for the ray; an ellipse's
  // parameter from the range's start on).
  bool perpendicular_foot(const SPAposition& from, SPAposition& foot, double& t) const;

private:
  curve* m_curve;
  SPAinterval m_range;
};
// The edge's bounded curve (null without a curve); the caller deletes it. The placement of the edge's
// body is applied when asked.
ACIS_API bounded_curve* get_bounded_curve(EDGE* edge, bool apply_transf = true);
ACIS_API bool is_planar_wire(WIRE* w, SPAposition& centroid, SPAunit_vector& normal, bool apply_transf = true,
                             bool use_winding = true);
ACIS_API outcome api_closed_wire(BODY* wire_body);
ACIS_API outcome api_check_wire_self_inters(BODY* wire_body);
// Covers a closed planar wire with a face of its plane (into the wire's body).
ACIS_API outcome api_cover_wire(WIRE* wire, const surface* surf, FACE*& face);
ACIS_API outcome api_reverse_face(FACE* face);
// Faces out of their bodies into sheet bodies of their own (one body a face).
ACIS_API outcome api_unhook_faces(ENTITY_LIST& faces, bool heal, ENTITY_LIST& bodies);

// Transforms.
ACIS_API outcome api_transform_entity(ENTITY* e, const SPAtransf& t);
// The transform of the body owning e (identity when none).
ACIS_API SPAtransf get_owner_transf(const ENTITY* e);
// Folds a body's transform into its geometry and gives it new_transform instead (none: null); negate is
// not offered (ACIS_NOT_IMPLEMENTED).
ACIS_API outcome api_change_body_trans(BODY* body, TRANSFORM* new_transform, bool negate = false);
// A copy of a surface moved by t (null: not moved); the caller deletes it.
ACIS_API surface* trans_surface(const surface& s, const SPAtransf* t);
// Body kinds: every lump a closed solid of single-sided faces; faces and wires both; wires and no faces.
ACIS_API bool is_closed_solid_body(const BODY* body);
ACIS_API bool is_mixed_body(const BODY* body);
ACIS_API bool is_wire_body(const BODY* body);

// Primitives.
ACIS_API outcome api_solid_block(const SPAposition& a, const SPAposition& b, BODY*& body);
ACIS_API outcome api_solid_sphere(const SPAposition& centre, double radius, BODY*& body);
ACIS_API outcome api_solid_torus(const SPAposition& centre, double major, double minor, BODY*& body);
// From bottom to top; base radii major and minor (minor along normal x (xpt - bottom)), top major radius;
// xpt null: any direction.
ACIS_API outcome api_solid_cylinder_cone(const SPAposition& bottom, const SPAposition& top, double major,
                                         double minor, double top_major, const SPAposition* xpt, BODY*& body);
// Along z from -height/2 to height/2, sides corners on an ellipse of radii 1 and 2 (first on +x).
ACIS_API outcome api_make_pyramid(double height, double radius1, double radius2, double top, int sides, BODY*& body);
ACIS_API outcome api_make_frustum(double height, double radius1, double radius2, double top, BODY*& body);
// A free spherical face: latitude from slat to elat (0 the equator, towards the pole positive),
// longitude from slon to elon about the pole, from the reference direction.
ACIS_API outcome api_make_spface(const SPAposition& centre, double radius, const SPAunit_vector& reference,
                                 const SPAunit_vector& pole, double slat, double elat, double slon, double elon,
                                 FACE*& face);
// A sheet body of copies of the faces.
ACIS_API outcome api_sheet_from_ff(int n, FACE* faces[], BODY*& body);

// Measures. The box of a body in its own placement, or placed by t instead when t is given.
ACIS_API SPAbox get_body_box(const BODY* body, const SPAtransf* t = nullptr);
ACIS_API SPApar_box get_face_box(const FACE* face, const SPAtransf* t = nullptr);
// Volume, centroid, inertia tensor about the world axes (moments on the diagonal, products of inertia
// off it), principal moments and axes about the centroid. Sheets count as plates of sheet_thickness.
// root, normal and selector are accepted as the kernel's interface has them.
ACIS_API outcome api_body_mass_pr(BODY* body, const SPAposition& root, const SPAunit_vector& normal, int selector,
                                  double req_rel_accy, double& volume, SPAposition& centroid, tensor& inertia,
                                  double principal_moments[3], SPAunit_vector principal_axes[3],
                                  double& est_rel_accy, double sheet_thickness = 0.0);
ACIS_API outcome api_ent_area(ENTITY* e, double req_rel_accy, double& area, double& est_rel_accy);

// Spline arrays -----------------------------------------------------------------------------------------
// Arrays handed out by the *_to_array calls of curves are freed with acis_free; those of surfaces and
// parameter curves with delete[].

ACIS_API void acis_free(void* p);
ACIS_API bs3_curve bs3_curve_copy(bs3_curve c);
ACIS_API void bs3_curve_delete(bs3_curve& c);
ACIS_API SPAinterval bs3_curve_range(bs3_curve c);
ACIS_API bool bs3_curve_closed(bs3_curve c);
ACIS_API bool bs3_curve_periodic(bs3_curve c);
// Planar within tol: the normal of the plane.
ACIS_API bool bs3_curve_planar(bs3_curve c, SPAunit_vector& normal, double tol = SPAresabs);
ACIS_API bs3_curve bs3_curve_subset(bs3_curve c, const SPAinterval& range, double fit, double& actual_fit);
ACIS_API bs3_curve bs3_curve_from_ctrlpts(int degree, bool rational, bool closed, bool periodic, int num_ctrlpts,
                                          const SPAposition* ctrlpts, const double* weights, double point_tol,
                                          int num_knots, const double* knots, double knot_tol);
ACIS_API void bs3_curve_to_array(bs3_curve c, int& dim, int& degree, bool& rational, int& num_ctrlpts,
                                 SPAposition*& ctrlpts, double*& weights, int& num_knots, double*& knots);
// Points on the curve whose tangent line passes through the point; at most max; false when it fails.
ACIS_API bool bs3_curve_line_tan_pt_crv(bs3_curve c, const SPAposition& p, int max, int& found, SPAposition*& points);

ACIS_API bs2_curve bs2_curve_from_ctrlpts(int degree, bool rational, bool closed, bool periodic, int num_ctrlpts,
                                          const SPAposition* ctrlpts, const double* weights, double point_tol,
                                          int num_knots, const double* knots, double knot_tol);
ACIS_API void bs2_curve_delete(bs2_curve& c);
ACIS_API SPAinterval bs2_curve_range(bs2_curve c);
ACIS_API bool bs2_curve_closed(bs2_curve c);
ACIS_API void bs2_curve_to_array(bs2_curve c, int& dim, int& degree, bool& rational, int& num_ctrlpts,
                                 SPAposition*& ctrlpts, double*& weights, int& num_knots, double*& knots);

// A B-spline approximation of a surface over a parameter box (fit 0: the kernel's own).
ACIS_API bs3_surface bs3_surface_make_sur(const surface& s, const SPApar_box& box, double fit = 0.0,
                                          double* actual_fit = nullptr);
ACIS_API void bs3_surface_delete(bs3_surface& s);
// Control points u-major (all v of the first u first), weights, form codes (0 open, 1 closed, 2 periodic).
ACIS_API void bs3_surface_to_array(bs3_surface s, int& dim, bool& rational_u, bool& rational_v, int& form_u,
                                   int& form_v, int& pole_u, int& pole_v, int& num_u, int& num_v,
                                   SPAposition*& ctrlpts, double*& weights, int& degree_u, int& num_uknots,
                                   double*& uknots, int& degree_v, int& num_vknots, double*& vknots);

// ---------------------------------------------------------------------------------------------------
// Sweeping, skinning, covering and thickening (docs/acis.md "Sweeps").

// A law of the sweep: the scale of the profile along the path (a vector law (sx, sy, sz): the profile
// ends scaled by sx; the kernel scales uniformly).
class ACIS_API law {
public:
  virtual ~law() = default;
  virtual SPAvector value() const = 0;
};
class ACIS_API vector_law : public law {
public:
  explicit vector_law(const SPAvector& v) : m_v(v) {}
  SPAvector value() const override { return m_v; }

private:
  SPAvector m_v;
};

enum miter_type { default_miter = 0, new_miter = 1, old_miter = 2, crease_miter = 3, bend_miter = 4 };

class ACIS_API sweep_options {
public:
  sweep_options() = default;
  sweep_options(const sweep_options&) = delete;
  sweep_options& operator=(const sweep_options&) = delete;
  ~sweep_options();
  void set_solid(bool v) { m_solid = v; }
  void set_two_sided(bool v) { m_twoSided = v; }
  void set_sweep_angle(double a) { m_sweepAngle = a; }
  void set_draft_angle(double a) { m_draftAngle = a; }
  void set_start_draft_dist(double d) { m_startDraft = d; }
  void set_end_draft_dist(double d) { m_endDraft = d; }
  void set_twist_angle(double a) { m_twist = a; }
  // The options own the law.
  void set_scale_law(law* l);
  void set_miter(miter_type m) { m_miter = m; }
  void set_self_int_test(bool v) { m_selfInt = v; }
  bool solid() const { return m_solid; }
  bool two_sided() const { return m_twoSided; }
  double sweep_angle() const { return m_sweepAngle; }
  double draft_angle() const { return m_draftAngle; }
  double start_draft_dist() const { return m_startDraft; }
  double end_draft_dist() const { return m_endDraft; }
  double twist_angle() const { return m_twist; }
  const law* scale_law() const { return m_scale; }
  miter_type miter() const { return m_miter; }
  bool self_int_test() const { return m_selfInt; }

private:
  bool m_solid = true, m_twoSided = false, m_selfInt = true;
  double m_sweepAngle = 6.283185307179586, m_draftAngle = 0.0, m_startDraft = 0.0, m_endDraft = 0.0, m_twist = 0.0;
  law* m_scale = nullptr;
  miter_type m_miter = default_miter;
};

// Sweeps a profile (a body of faces or wires, or a free edge) in place: by a distance along its faces'
// normal, along a vector, about an axis (by the options' sweep angle) or along a path (a wire body or
// edge). A body profile becomes the result; an edge's result is the new body.
ACIS_API outcome api_sweep_with_options(ENTITY* profile, double distance, sweep_options* opts, BODY*& new_body);
ACIS_API outcome api_sweep_with_options(ENTITY* profile, const SPAvector& direction, sweep_options* opts,
                                        BODY*& new_body);
ACIS_API outcome api_sweep_with_options(ENTITY* profile, const SPAposition& root, const SPAvector& axis,
                                        sweep_options* opts, BODY*& new_body);
ACIS_API outcome api_sweep_with_options(ENTITY* profile, ENTITY* path, sweep_options* opts, BODY*& new_body);

class ACIS_API skin_options {
public:
  void set_solid(bool v) { m_solid = v; }
  void set_closed(bool v) { m_closed = v; }
  void set_simplify(bool v) { m_simplify = v; }
  void set_virtualGuides(bool v) { m_virtualGuides = v; }
  void set_arc_length(bool v) { m_arcLength = v; }
  void set_arc_length_u(bool v) { m_arcLengthU = v; }
  void set_no_twist(bool v) { m_noTwist = v; }
  void set_align(bool v) { m_align = v; }
  void set_perpendicular(bool v) { m_perpendicular = v; }
  bool solid() const { return m_solid; }
  bool closed() const { return m_closed; }
  bool simplify() const { return m_simplify; }
  bool virtualGuides() const { return m_virtualGuides; }
  bool arc_length() const { return m_arcLength; }
  bool arc_length_u() const { return m_arcLengthU; }
  bool no_twist() const { return m_noTwist; }
  bool align() const { return m_align; }
  bool perpendicular() const { return m_perpendicular; }

private:
  bool m_solid = true, m_closed = false, m_simplify = true, m_virtualGuides = false, m_arcLength = false,
       m_arcLengthU = false, m_noTwist = true, m_align = true, m_perpendicular = false;
};

// Skins a surface (or a solid) through wire bodies in order; the wires stay the caller's. A one-point
// wire body is a point of the skin (a ruled surface to a point).
ACIS_API outcome api_skin_wires(int n, BODY* wires[], BODY*& body, skin_options* opts = nullptr);
ACIS_API outcome api_skin_wires(int n, BODY* wires[], BODY* path, BODY*& body, skin_options* opts = nullptr);
// The older form: the flags arc_length, no_twist, align, perpendicular, simplify, closed.
ACIS_API outcome api_skin_wires(int n, BODY* wires[], BODY*& body, bool arc_length, bool no_twist, bool align,
                                bool perpendicular, bool simplify, bool closed);

// A sheet made a solid of the thickness (both sides: half each way); box corners are accepted.
ACIS_API outcome api_sheet_thicken(BODY* sheet, double thickness, bool both, SPAposition& box_low,
                                   SPAposition& box_high, bool approx_ok = true);
// The body's faces made double-sided, both sides outside (a sheet).
ACIS_API outcome api_body_to_2d(BODY* body);

// Planes and lines of entities.
ACIS_API outcome api_face_plane(FACE* face, SPAposition& root, SPAunit_vector& normal);
// The plane an entity (edge, wire, body) lies in; false when it lies in none (a straight edge alone
// fits many: with use_line false it answers none).
ACIS_API bool get_plane_from_entity(ENTITY* e, bool apply_transf, bool use_line, SPAposition& root,
                                    SPAunit_vector& normal);
ACIS_API bool get_plane_from_list_of_entities(ENTITY_LIST& list, bool apply_transf, bool use_line,
                                              SPAposition& root, SPAunit_vector& normal);
// Whether the edge's curve is straight; its point and direction.
ACIS_API bool is_curve_linear(EDGE* e, SPAposition& root, SPAunit_vector& direction);
ACIS_API bool is_on_line(const SPAposition& p, const SPAposition& root, const SPAunit_vector& direction,
                         double tol = SPAresabs);
// The length of the wire body's edges.
ACIS_API outcome api_wire_len(BODY* wire, double& length);

// ---------------------------------------------------------------------------------------------------
// SAT and SAB data (docs/acis.md "Files").

// Names of an enumeration's values.
struct ACIS_API enum_entry {
  int value;
  const char* name;
};
class ACIS_API enum_table {
public:
  enum_table(std::initializer_list<enum_entry> entries) : m_entries(entries) {}
  const char* name(int value) const;  // null when the value has none
  bool value(const char* name, int& value) const;
  const std::vector<enum_entry>& entries() const { return m_entries; }

private:
  std::vector<enum_entry> m_entries;
};

// One datum as the kernel reads a record of a class it does not know, or writes one it kept. The type
// numbers are SAB's tags.
struct ACIS_API tagged_data {
  enum : int {
    Char = 1, UChar = 2, Short = 3, Long = 4, Float = 5, Double = 6, String = 7, String2 = 8, String3 = 9,
    True = 10, False = 11, Pointer = 12, Id = 13, IdPart = 14, SubtypeStart = 15, SubtypeEnd = 16,
    Terminator = 17, Literal = 18, Position = 19, Vector = 20, Enum = 21,
  };
  int type = 0;
  long l = 0;  // Char ... Long, Pointer, Enum
  double d = 0.0;  // Float, Double
  std::string s;  // strings, ids, literal text
  SPAposition p;  // Position
  SPAvector v;  // Vector
};

typedef long FilePosition;
class FileData;

// The kernel writes and reads SAT and SAB through this: it decides what to write and calls one typed
// operation per field; the file interface decides how each field looks. Slot order is the kernel's.
class ACIS_API FileInterface {
public:
  virtual ~FileInterface();
  virtual void write_logical(bool value, const char* false_text = "F", const char* true_text = "T") = 0;
  virtual bool read_logical(const char* false_text = "F", const char* true_text = "T") = 0;
  virtual void write_enum(int value, const enum_table& table) = 0;
  virtual int read_enum(const enum_table& table) = 0;
  virtual void write_char(char c) = 0;
  virtual char read_char() = 0;
  virtual void write_short(short v) = 0;
  virtual short read_short() = 0;
  virtual void write_long(long v) = 0;
  virtual long read_long() = 0;
  virtual void write_float(float v) = 0;
  virtual float read_float() = 0;
  virtual void write_double(double v) = 0;
  virtual double read_double() = 0;
  virtual void write_string(const char* text, std::size_t length = 0) = 0;
  // Into the caller's buffer of size bytes (0: no limit); answers the bytes stored.
  virtual std::size_t read_string(char* buffer, std::size_t size) = 0;
  // A new buffer (freed with acis_free); its length out.
  virtual char* read_string(int& length) = 0;
  virtual void write_literal_string(const char* text, std::size_t length = 0) = 0;
  virtual void write_position(const SPAposition& p) = 0;
  virtual SPAposition read_position() = 0;
  virtual void write_vector(const SPAvector& v) = 0;
  virtual SPAvector read_vector() = 0;
  // Wide strings as UTF-8 through write_string and read_string.
  virtual void write_wstring(const wchar_t* text);
  virtual wchar_t* read_wstring();  // freed with acis_free
  virtual void write_pointer(long index) = 0;
  virtual long read_pointer() = 0;
  // The four numbers of the first header line: version (times 100), records, entities, flags.
  virtual void write_header(int version, int records, int entities, int flags);
  virtual bool read_header(int& version, int& records, int& entities, int& flags);
  // One part of a type name: level 1 is the last ("surface" of "plane-surface").
  virtual void write_id(const char* name, int level) = 0;
  // The whole type name ("color-adesk-attrib"); answers its length.
  virtual int read_id(char* buffer, int size) = 0;
  virtual void write_sequence(long number) = 0;
  virtual long read_sequence();  // -1: none
  virtual void write_newline(int count = 1) = 0;
  virtual void write_subtype_start() = 0;
  virtual bool read_subtype_start() = 0;
  virtual void write_subtype_end() = 0;
  virtual bool read_subtype_end() = 0;
  virtual void write_data(const tagged_data& datum);
  // The next datum of the record; false at its end (the terminator is consumed).
  virtual bool read_data(tagged_data& datum) = 0;
  virtual FilePosition set_mark() = 0;
  virtual FilePosition goto_mark(FilePosition position) = 0;
  virtual FileData* get_file_data();
  // Records of classes the kernel does not know are kept as stored (else the restore fails).
  virtual bool unknown_types_ok();
  virtual const char* file_type_name();
  virtual bool binary_target();
  virtual void write_terminator() = 0;
};

// SAB: every field tagged (the tags of tagged_data), little-endian, over a raw byte transfer.
class ACIS_API BinaryFile : public FileInterface {
public:
  void write_logical(bool value, const char* false_text = "F", const char* true_text = "T") override;
  bool read_logical(const char* false_text = "F", const char* true_text = "T") override;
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
  void write_sequence(long number) override {}
  long read_sequence() override { return -1; }
  void write_newline(int count = 1) override {}
  void write_subtype_start() override;
  bool read_subtype_start() override;
  void write_subtype_end() override;
  bool read_subtype_end() override;
  bool read_data(tagged_data& datum) override;
  bool binary_target() override { return true; }
  const char* file_type_name() override { return "sab"; }
  void write_terminator() override;

  // The raw transfer: read answers the bytes read (fewer at the end of the data).
  virtual std::size_t read(void* buffer, std::size_t length) = 0;
  virtual void write(const void* buffer, std::size_t length) = 0;

protected:
  // The next tag, and the byte after it looked at without taking it.
  int read_tag();
  int peek_tag();
  void read_exact(void* buffer, std::size_t length);
  std::string read_counted(int tag);

private:
  int m_peeked = -1;
};

// Saving and restoring entity lists. The text flag chooses SAT or SAB for C files. The save version
// (api_save_version) decides the layout; "sequence_save_files" 1 numbers SAT records. A restore checks
// every pointer and ring and fails with ACIS_BAD_TOPOLOGY (or ACIS_BAD_SPLINE, ACIS_BAD_ARGUMENT for
// data that is no SAT) leaving nothing behind.
ACIS_API outcome api_save_entity_list(FILE* file, bool text, const ENTITY_LIST& entities);
ACIS_API outcome api_restore_entity_list(FILE* file, bool text, ENTITY_LIST& entities);
ACIS_API outcome api_save_entity_list_file(FileInterface* file, const ENTITY_LIST& entities);
ACIS_API outcome api_restore_entity_list_file(FileInterface* file, ENTITY_LIST& entities);

// An attribute of a class the kernel did not know when it read it: written back as it was read.
class ACIS_API ATTRIB_STORED : public ATTRIB {
public:
  ATTRIB_STORED(const std::string& name, const std::vector<tagged_data>& data) : m_name(name), m_data(data) {}
  int identity(int level = 0) const override;
  const char* type_name() const override { return m_name.c_str(); }  // the name as read
  ACIS_STATE_MEMBERS(ATTRIB_STORED)
  const std::vector<tagged_data>& data() const { return m_data; }
  ATTRIB* make_copy() const override { return new ATTRIB_STORED(m_name, m_data); }
  // The fields through the record stream (pointers are not kept there).
  void save() const override;

private:
  std::string m_name;
  std::vector<tagged_data> m_data;
};

// ---------------------------------------------------------------------------------------------------
// B-rep walks and the geometry questions of a traversal (docs/acis.md "Walks and parameter curves").

// Counts every change of the graph's topology and geometry (deletions and roll-backs included;
// attributes are not counted): what was collected from it stands while the count does.
ACIS_API std::uint64_t kernel_change_count();

// Topology filters of api_get_entities, by kind; or-ed together they collect several kinds, each kind
// in the kernel's order, the kinds from the body down (body, lump, shell, face, loop, coedge, edge, vertex).
enum : unsigned {
  VERTEX_FILTER = 0x2,
  EDGE_FILTER = 0x400,
  COEDGE_FILTER = 0x1000,
  LOOP_FILTER = 0x4000,
  FACE_FILTER = 0x800000,
  SHELL_FILTER = 0x2000000,
  LUMP_FILTER = 0x4000000,
  BODY_FILTER = 0x10000000,
};
// The entities of the filtered kinds about an entity: those it owns, and for a vertex or an edge also
// those that use it (the edges, coedges, loops and faces at a vertex; the coedges, loops and faces of
// an edge). The geometry filter and the pattern handling are accepted as the kernel's interface has them.
ACIS_API outcome api_get_entities(ENTITY* from, ENTITY_LIST& list, unsigned topology_filter,
                                  unsigned geometry_filter = 0, int pattern = 0);

// Edge kinds by their curve: straight; elliptical (circles included); a spline.
ACIS_API bool is_linear_edge(const EDGE* e);
ACIS_API bool is_elliptical_edge(const EDGE* e);
ACIS_API bool is_intcurve_edge(const EDGE* e);
// The box of an edge (its body's placement applied when t is null) and the parameter range of its curve
// within it (always finite here: every edge runs between two vertices).
ACIS_API SPAbox get_edge_box(EDGE* e, const SPAtransf* t = nullptr, bool tight = false, SPAinterval* range = nullptr);

// Reverses a curve's direction: the point at t is the old one at -t (ranges negate with it).
ACIS_API void curve_reverse(curve& c);
// Limits a curve to a range of its parameter (the bounded curves of edges keep within it).
ACIS_API void curve_limit(curve& c, const SPAinterval& range);
// The limit set on a curve (infinite when none).
ACIS_API SPAinterval curve_limits(const curve& c);
// The second derivative of a curve at t.
ACIS_API SPAvector curve_eval_curvature_deriv(const curve& c, double t);

// Surfaces in the parameters of their faces' boxes (get_face_box): the point at (u, v), the parameters
// of the surface point nearest to a point, and whether the surface closes on itself in u or in v.
ACIS_API SPAposition surface_eval_position(const surface& s, const SPApar_pos& uv);
ACIS_API SPApar_pos surface_param(const surface& s, const SPAposition& p);
ACIS_API bool surface_closed_u(const surface& s);
ACIS_API bool surface_closed_v(const surface& s);

// Parameter curves: the point of a 2D spline at t with its first two derivatives (null: not wanted),
// and the parameter of the curve point nearest to a point.
ACIS_API SPApar_pos bs2_curve_eval(bs2_curve c, double t, SPApar_pos* first = nullptr, SPApar_pos* second = nullptr);
ACIS_API double bs2_curve_param(bs2_curve c, const SPApar_pos& p);
// Puts on a coedge the curve of its edge in its face's parameters (nothing when it has one; a coedge of
// no face fails). The flags are accepted as the kernel's interface has them.
ACIS_API outcome sg_add_pcurve_to_coedge(COEDGE* c, bool reverse = false, int type = 0, bool check = false,
                                         bool refine = true);
// Takes the parameter curves off the coedges of an entity (itself when a coedge).
ACIS_API outcome sg_rm_pcurves_from_entity(ENTITY* e, bool a = false, bool b = false, bool c = true);

// Loop classes (docs/acis.md): the outer loop of a face, a hole, loops that cut a closed face in two.
enum loop_type {
  loop_unknown = 0,
  loop_periphery = 1,
  loop_hole = 2,
  loop_separation = 3,
  loop_u_separation = 4,
  loop_v_separation = 5,
  loop_uv_separation = 6,
};
// Finds the loop's class (read with get_classification).
ACIS_API void classify_loop_box(LOOP* loop);

// A copy of an entity (a face or a body) whose faces' surfaces are splines over their faces' boxes.
ACIS_API outcome api_convert_to_spline(ENTITY* e, ENTITY*& converted);
