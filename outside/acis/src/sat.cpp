// Saving and restoring entity lists as SAT and SAB records (docs/acis.md "Files"): the record of each
// class, the header, and a restore that checks every pointer and ring before the entities are used.
#include <cmath>
#include <cstring>
#include <ctime>
#include <set>
#include <unordered_map>

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include "internal.h"

using namespace acis_internal;

namespace {

// Writes entity lists as numbered records and reads them back into linked entities. Saver first
// numbers the entities of each tree with their live attributes and then writes the records, so a
// pointer may name a later record. Restorer works in the opposite order: it reads the records with
// their pointers as plain numbers, links them, checks chains and rings, and hands out the
// top-level entities. The field order in the record writers and readers must agree, including the
// fields that depend on the version or the binary form. Both run inside fileBlock, which turns
// kernel errors into outcomes.
const enum_table kForm{{0, "open"}, {1, "closed"}, {2, "periodic"}};
// Counts read from data are bounded by what a record can sensibly hold; the data itself runs out first.
constexpr long kMostItems = 10000000;

bool is_ATTRIB(const ENTITY* e) { return e && e->identity(1) == ATTRIB_TYPE; }

// Which classes carry the pattern pointer of version 7.0 (all topology and geometry but transforms).
bool hasPattern(const ENTITY* e) { return !is_ATTRIB(e) && e->identity(1) != TRANSFORM_TYPE; }

// Splits at every dash: "plane-surface" gives "plane" and "surface". A name without a dash, even
// an empty one, gives one part, so the last part can be taken without a test.
std::vector<std::string> splitName(const std::string& name) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    std::size_t dash = name.find('-', at);
    parts.push_back(name.substr(at, dash == std::string::npos ? std::string::npos : dash - at));
    if (dash == std::string::npos) break;
    at = dash + 1;
  }
  return parts;
}

// Lists the attributes in chain order without the lost ones. An attribute that is its own next
// ends the walk, and the guard ends one that runs in a longer circle.
std::vector<ATTRIB*> liveAttribs(const ENTITY* e) {
  std::vector<ATTRIB*> out;
  std::size_t guard = 0;
  for (ATTRIB* a = e->attrib(); a && ++guard < 1000000; a = a->next() == a ? nullptr : a->next())
    if (!a->is_lost()) out.push_back(a);
  return out;
}

// Saving -------------------------------------------------------------------------------------------

class Saver {
public:
  Saver(FileInterface& f, int version) : m_f(f), m_version(version), m_binary(f.binary_target()) {}

  void save(const ENTITY_LIST& list) {
    // Attributes and null entries given by the caller are left out; an attribute is written
    // through the entity that carries it.
    std::vector<ENTITY*> tops;
    for (int i = 0; i < list.count(); ++i)
      if (list[i] && !is_ATTRIB(list[i])) tops.push_back(list[i]);
    for (ENTITY* top : tops) {
      std::vector<ENTITY*> tree;
      collectTree(top, tree);
      for (ENTITY* e : tree) {
        // An entity reached from two listed entities gets one record, and the later pointers to it
        // use the same number.
        if (m_index.count(e)) continue;
        add(e);
        std::vector<ATTRIB*> attrs = liveAttribs(e);
        for (std::size_t k = 0; k < attrs.size(); ++k) {
          // The neighbours come from the list of live attributes rather than from the entity's own
          // links, so the written chain closes up over lost ones. With a, b and c live, b gets a
          // as previous and c as next.
          add(attrs[k]);
          m_prev[attrs[k]] = k ? attrs[k - 1] : nullptr;
          m_next[attrs[k]] = k + 1 < attrs.size() ? attrs[k + 1] : nullptr;
        }
        if (!attrs.empty()) m_first[e] = attrs[0];
      }
    }
    const bool asm_ = m_version >= 21800;
    // The counts stand in the header, which is why all numbering is done before anything is
    // written.
    m_f.write_header(m_version, (int)m_order.size() + (asm_ ? 1 : 0), (int)tops.size() + (asm_ ? 1 : 0), 0);
    FileInfo info;
    api_get_file_info(info);
    char version[40];
    // Versions are major times 100 plus minor: 700 gives "ACIS 7.0 NT".
    std::snprintf(version, sizeof version, "ACIS %d.%d NT", m_version / 100, m_version % 100);
    m_f.write_string(*info.product_id() ? info.product_id() : "Orva ACIS Builder");
    m_f.write_string(version);
    // Restorer::restore skips exactly three strings and three numbers after the header, so adding
    // or removing one here shifts all that follows.
    m_f.write_string(dateText().c_str());
    m_f.write_newline(1);
    m_f.write_double(info.units() > 0 ? info.units() : 1.0);
    m_f.write_double(SPAresabs);
    m_f.write_double(SPAresnor);
    m_f.write_newline(1);
    const bool numbered = !m_binary && api_get_int_option("sequence_save_files") == 1;
    long seq = 0;
    // The extra leading record is the one added to both header counts above.
    if (asm_) {
      if (numbered) m_f.write_sequence(seq);
      ++seq;
      m_f.write_id("asmheader", 1);
      m_f.write_pointer(-1);
      m_f.write_long(-1);
      m_f.write_string("208.0.4.7009");
      m_f.write_terminator();
    }
    for (ENTITY* e : m_order) {
      if (numbered) m_f.write_sequence(seq);
      ++seq;
      record(e);
      m_f.write_terminator();
    }
    // The levels make the four words one name, 2 for a part with more to follow and 1 for the
    // last; the restore stops at the joined name.
    const char* end[] = {"End", "of", asm_ ? "ASM" : "ACIS", "data"};
    for (int i = 0; i < 4; ++i) m_f.write_id(end[i], i < 3 ? 2 : 1);
    m_f.write_newline(1);
  }

private:
  FileInterface& m_f;
  int m_version;
  bool m_binary;
  std::vector<ENTITY*> m_order;
  std::unordered_map<const ENTITY*, long> m_index;
  std::unordered_map<const ENTITY*, ATTRIB*> m_first, m_prev, m_next;

  static std::string dateText() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The time is written in UTC, so the text does not depend on the zone of the machine.
    gmtime_r(&now, &tm);
    char b[64];
    std::strftime(b, sizeof b, "%a %b %d %H:%M:%S %Y", &tm);
    return b;
  }
  void add(ENTITY* e) {
    m_index[e] = (long)m_order.size();
    m_order.push_back(e);
  }
  template <class M>
  static const ENTITY* lookup(const M& m, const ENTITY* e) {
    auto it = m.find(e);
    return it == m.end() ? nullptr : it->second;
  }
  // An entity that was given no number is written as -1, the same as a null pointer, so no record
  // refers to something left out of the save.
  void ptr(const ENTITY* e) {
    auto it = e ? m_index.find(e) : m_index.end();
    m_f.write_pointer(it == m_index.end() ? -1 : it->second);
  }
  void name(const std::string& n) {
    // The level counts down to 1 at the last part: "plane-surface" is written as plane at level 2
    // and surface at level 1.
    std::vector<std::string> parts = splitName(n);
    for (std::size_t i = 0; i < parts.size(); ++i) m_f.write_id(parts[i].c_str(), (int)(parts.size() - i));
  }
  // The text for false comes first in write_logical, here "forward", and the one for true second.
  void sense(REVBIT s) { m_f.write_logical(s == REVERSED, "forward", "reversed"); }
  // Writes n unbounded limits. No number follows an "I"; Restorer::interval reads one after an
  // "F".
  void infin(int n) {
    for (int i = 0; i < n; ++i) m_f.write_logical(false, "I", "F");
  }

  // The fields every record begins with, then those of its class. The order of the pointers here
  // is the order of Pending::ptrs, which Restorer::link picks by position, so a change must be
  // made in all three places.
  void record(ENTITY* e) {
    name(e->type_name());
    ptr(lookup(m_first, e));
    // Versions from 7.0 on have this extra number and, but for attributes and transforms, the
    // pattern pointer below. readRecord skips both under the same conditions.
    if (m_version >= 700) m_f.write_long(-1);
    if (is_ATTRIB(e)) return attribRecord(static_cast<ATTRIB*>(e));
    if (hasPattern(e) && m_version >= 700) m_f.write_pointer(-1);
    switch (e->identity(1)) {
      case BODY_TYPE: {
        auto* b = static_cast<BODY*>(e);
        ptr(b->lump());
        ptr(b->wire());
        ptr(b->transform());
        break;
      }
      case LUMP_TYPE: {
        auto* l = static_cast<LUMP*>(e);
        ptr(l->next());
        ptr(l->shell());
        ptr(l->body());
        break;
      }
      case SHELL_TYPE: {
        auto* s = static_cast<SHELL*>(e);
        ptr(s->next());
        ptr(s->subshell());
        ptr(s->face());
        ptr(s->wire());
        ptr(s->lump());
        break;
      }
      case SUBSHELL_TYPE: {
        auto* s = static_cast<SUBSHELL*>(e);
        ptr(s->parent());
        ptr(s->child());
        ptr(s->sibling());
        ptr(s->face());
        ptr(s->wire());
        break;
      }
      case FACE_TYPE: {
        auto* f = static_cast<FACE*>(e);
        ptr(f->next());
        ptr(f->loop());
        ptr(f->shell());
        ptr(f->subshell());
        ptr(f->geometry());
        sense(f->sense());
        m_f.write_logical(f->sides() == DOUBLE_SIDED, "single", "double");
        // The containment is written for double-sided faces alone, and the reader asks for it only
        // after it has read "double".
        if (f->sides() == DOUBLE_SIDED) m_f.write_logical(f->cont() == BOTH_INSIDE, "out", "in");
        break;
      }
      case LOOP_TYPE: {
        auto* l = static_cast<LOOP*>(e);
        ptr(l->next());
        ptr(l->start());
        ptr(l->face());
        break;
      }
      case COEDGE_TYPE: {
        auto* c = static_cast<COEDGE*>(e);
        ptr(c->next());
        ptr(c->previous());
        ptr(c->partner());
        ptr(c->edge());
        sense(c->sense());
        ptr(c->owner());
        // Stands in the binary form only. The reader looks at the type of the next field before
        // taking it, so a binary file without it can be read as well.
        if (m_binary) m_f.write_long(0);
        m_f.write_pointer(-1);  // parameter curves are made again from the surfaces
        break;
      }
      case EDGE_TYPE: {
        auto* d = static_cast<EDGE*>(e);
        SPAinterval r = d->param_range();
        // The two parameters stand between the pointers, each after its vertex. For a reversed
        // edge they run in the edge's direction, and readRecord turns them back to the curve's.
        ptr(d->start());
        if (m_version >= 500) m_f.write_double(r.start_pt());
        ptr(d->end());
        if (m_version >= 500) m_f.write_double(r.end_pt());
        ptr(d->coedge());
        ptr(d->geometry());
        sense(d->sense());
        if (m_version >= 500) m_f.write_string("unknown");
        break;
      }
      case VERTEX_TYPE: {
        auto* v = static_cast<VERTEX*>(e);
        ptr(v->edge());
        if (m_binary) m_f.write_long(v->count_edges());
        ptr(v->geometry());
        break;
      }
      case WIRE_TYPE: {
        auto* w = static_cast<WIRE*>(e);
        ptr(w->next());
        ptr(w->coedge());
        ptr(w->owner());
        break;
      }
      case APOINT_TYPE: m_f.write_position(static_cast<APOINT*>(e)->coords()); break;
      case TRANSFORM_TYPE: {
        const SPAtransf& t = static_cast<TRANSFORM*>(e)->transform();
        // The nine elements are written multiplied by the scale and the scale follows on its own;
        // fromMatrix divides it out again. With scale 2 an unrotated first row is written as 2 0 0
        // and restored as 1 0 0.
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c) m_f.write_double(t.affine().element(r, c) * t.scaling());
        for (int c = 0; c < 3; ++c) m_f.write_double(t.translation().component(c));
        m_f.write_double(t.scaling());
        m_f.write_logical(t.rotate(), "no_rotate", "rotate");
        m_f.write_logical(t.reflect(), "no_reflect", "reflect");
        m_f.write_logical(t.shear(), "no_shear", "shear");
        break;
      }
      case SURFACE_TYPE: surfaceRecord(static_cast<SURFACE*>(e)->equation()); break;
      case CURVE_TYPE: curveRecord(static_cast<CURVE*>(e)->equation()); break;
      default: break;
    }
  }

  void attribRecord(ATTRIB* a) {
    // Next, previous, owner: the link step reads the owner as the third and follows the first.
    ptr(lookup(m_next, a));
    ptr(lookup(m_prev, a));
    ptr(a->owner());
    // save() is given no file, so the record file is set up before the call and stays in scope
    // until it returns.
    RecordFile rf(&m_f);
    a->save();
  }

  void surfaceRecord(const surface& s) {
    switch (s.type()) {
      case PLANE_TYPE: {
        const auto& p = static_cast<const plane&>(s);
        m_f.write_position(p.root_point);
        m_f.write_vector(p.normal);
        SPAvector u = p.u_deriv;
        // A plane without a u direction gets one perpendicular to its normal, as the cross product
        // of an axis and the normal. The y axis is used when the normal lies close to x, where the
        // product with x would nearly vanish. The normal (0, 0, 1) gives (0, -1, 0).
        if (u.len() < SPAresabs) {
          SPAvector n = p.normal;
          u = std::fabs(n.x()) < 0.9 ? SPAvector(1, 0, 0) * n : SPAvector(0, 1, 0) * n;
          u = normalise(u);
        }
        m_f.write_vector(u);
        m_f.write_logical(false, "forward_v", "reverse_v");
        infin(4);
        break;
      }
      case CONE_TYPE: {
        const auto& c = static_cast<const cone&>(s);
        m_f.write_position(c.base.centre);
        m_f.write_vector(c.base.normal);
        m_f.write_vector(c.base.major_axis);
        m_f.write_double(c.base.radius_ratio);
        // These two limits stand in the middle of the cone's record, before the sine, and the
        // reader takes them there; the four at the end it leaves to drain.
        infin(2);
        m_f.write_double(c.sine_angle);
        m_f.write_double(c.cosine_angle);
        if (m_version >= 400) m_f.write_double(c.base.major_axis.len());
        m_f.write_logical(c.reverse_v, "forward", "reversed");
        infin(4);
        break;
      }
      case SPHERE_TYPE: {
        const auto& p = static_cast<const sphere&>(s);
        m_f.write_position(p.centre);
        m_f.write_double(p.radius);
        m_f.write_vector(p.uv_oridir);
        m_f.write_vector(p.pole_dir);
        m_f.write_logical(false, "forward_v", "reverse_v");
        infin(4);
        break;
      }
      case TORUS_TYPE: {
        const auto& t = static_cast<const torus&>(s);
        m_f.write_position(t.centre);
        m_f.write_vector(t.normal);
        m_f.write_double(t.major_radius);
        m_f.write_double(t.minor_radius);
        m_f.write_vector(t.uv_oridir);
        m_f.write_logical(false, "forward_v", "reverse_v");
        infin(4);
        break;
      }
      case SPLINE_TYPE: {
        const auto& p = static_cast<const spline&>(s);
        // A spline without its B-spline surface has nothing to write; the error leaves save and
        // fileBlock reports it.
        if (!p.sur || p.sur->s.IsNull()) sys_error(ACIS_BAD_SPLINE);
        const Handle(Geom_BSplineSurface)& b = p.sur->s;
        m_f.write_logical(false, "forward", "reversed");
        m_f.write_subtype_start();
        m_f.write_id("exactsur", 1);
        // Weights are written when either direction is rational, and the word chosen here tells
        // the reader whether a number follows each pole.
        const bool rational = b->IsURational() || b->IsVRational();
        m_f.write_logical(rational, "nubs", "nurbs");
        m_f.write_long(b->UDegree());
        m_f.write_long(b->VDegree());
        m_f.write_enum(b->IsUPeriodic() ? 2 : b->IsUClosed() ? 1 : 0, kForm);
        m_f.write_enum(b->IsVPeriodic() ? 2 : b->IsVClosed() ? 1 : 0, kForm);
        m_f.write_long(b->NbUKnots());
        m_f.write_long(b->NbVKnots());
        // Each knot is followed by its multiplicity, all of u before v. The number of poles is not
        // written: the reader works it out from the multiplicities, the degree and the form.
        for (int i = 1; i <= b->NbUKnots(); ++i) {
          m_f.write_double(b->UKnot(i));
          m_f.write_long(b->UMultiplicity(i));
        }
        for (int i = 1; i <= b->NbVKnots(); ++i) {
          m_f.write_double(b->VKnot(i));
          m_f.write_long(b->VMultiplicity(i));
        }
        // The v index runs fastest, and splineSurface depends on it when it finds pole (i, j) at i
        // * pv + j.
        for (int i = 1; i <= b->NbUPoles(); ++i)
          for (int j = 1; j <= b->NbVPoles(); ++j) {
            m_f.write_position(pos(b->Pole(i, j)));
            if (rational) m_f.write_double(b->Weight(i, j));
          }
        m_f.write_double(0.0);
        m_f.write_subtype_end();
        infin(4);
        break;
      }
      // A surface of another kind has no record form here, so the whole save fails rather than
      // leaving a record without its geometry.
      default: sys_error(ACIS_NOT_IMPLEMENTED);
    }
  }

  void curveRecord(const curve& c) {
    switch (c.type()) {
      case STRAIGHT_TYPE: {
        const auto& s = static_cast<const straight&>(c);
        m_f.write_position(s.root_point);
        m_f.write_vector(s.direction);
        infin(2);
        break;
      }
      case ELLIPSE_TYPE: {
        const auto& e = static_cast<const ellipse&>(c);
        m_f.write_position(e.centre);
        m_f.write_vector(e.normal);
        m_f.write_vector(e.major_axis);
        m_f.write_double(e.radius_ratio);
        infin(2);
        break;
      }
      case INTCURVE_TYPE: {
        const auto& i = static_cast<const intcurve&>(c);
        if (!i.bs || i.bs->c.IsNull()) sys_error(ACIS_BAD_SPLINE);
        const Handle(Geom_BSplineCurve)& b = i.bs->c;
        // The curve is written as it is stored and its reversal apart, so that the knots and poles
        // need no turning round.
        m_f.write_logical(i.rev, "forward", "reversed");
        m_f.write_subtype_start();
        m_f.write_id("exactcur", 1);
        m_f.write_logical(b->IsRational(), "nubs", "nurbs");
        m_f.write_long(b->Degree());
        // Periodic is tested before closed, since a periodic curve is closed as well and the
        // reader counts the poles of the two forms differently.
        m_f.write_enum(b->IsPeriodic() ? 2 : b->IsClosed() ? 1 : 0, kForm);
        m_f.write_long(b->NbKnots());
        for (int k = 1; k <= b->NbKnots(); ++k) {
          m_f.write_double(b->Knot(k));
          m_f.write_long(b->Multiplicity(k));
        }
        for (int k = 1; k <= b->NbPoles(); ++k) {
          m_f.write_position(pos(b->Pole(k)));
          if (b->IsRational()) m_f.write_double(b->Weight(k));
        }
        m_f.write_double(0.0);
        m_f.write_subtype_end();
        infin(2);
        break;
      }
      default: sys_error(ACIS_NOT_IMPLEMENTED);
    }
  }
};

// Restoring ----------------------------------------------------------------------------------------

enum Expect { Any = 0 };

// One record between reading and linking. Its position in m_records is the number by which other
// records point at it, so a record that gives no entity still takes a place, with e left null.
struct Pending {
  ENTITY* e = nullptr;
  long attrib = -1;
  std::vector<long> ptrs;  // the class's pointer fields in record order
};

// Reads all records, then links, then checks; entities that no top-level entity owns are dropped
// at the end. Errors leave by sys_error at any stage.
class Restorer {
public:
  explicit Restorer(FileInterface& f) : m_f(f) {}

  // The list is filled in the last step, so an error on the way leaves it as it was.
  void restore(ENTITY_LIST& out) {
    int records = 0, entities = 0, flags = 0;
    // The two counts from the header are not used: reading goes on until an end marker, and the
    // number of records is limited by kMostItems.
    if (!m_f.read_header(m_version, records, entities, flags)) sys_error(ACIS_BAD_ARGUMENT);
    if (m_version < 100 || m_version > 100000) sys_error(ACIS_BAD_ARGUMENT);
    m_binary = m_f.binary_target();
    for (int i = 0; i < 3; ++i) {
      int n = 0;
      // The strings come from the file's allocator and must be given back even though their text
      // is not used.
      acis_free(m_f.read_string(n));
    }
    for (int i = 0; i < 3; ++i) m_f.read_double();
    for (;;) {
      m_f.read_sequence();
      char name[256];
      m_f.read_id(name, sizeof name);
      std::string n = name;
      // A history section ends the reading too, and nothing in it is looked at.
      if (n == "End-of-ACIS-data" || n == "End-of-ASM-data" || n == "Begin-of-ACIS-History-data") break;
      if ((long)m_records.size() >= kMostItems) sys_error(ACIS_BAD_ARGUMENT);
      m_records.emplace_back();
      // A known record may hold fields the reader has no use for, such as the limits at the end of
      // a surface; drain moves past them to the next record. It must not run when the terminator
      // has been read, or it would eat the following record.
      if (!readRecord(n, m_records.back())) drain();
    }
    // Linking must come first as the checks walk the entities' own pointers, and both must come
    // before collectTree, which walks them too.
    link();
    check();
    // The top-level entities in record order; anything no top-level entity owns goes.
    std::vector<ENTITY*> tops;
    for (Pending& p : m_records)
      if (p.e && isTop(p.e)) tops.push_back(p.e);
    // A tree owns what it holds alone: an entity reached from two top-level entities (an edge or an
    // attribute the file links twice) would be freed twice when they are deleted, and one that points
    // out of its tree (a partner, an edge's coedge, a vertex's edge) would point at freed memory once
    // the other tree, or the records nobody owns, are gone.
    std::unordered_map<ENTITY*, ENTITY*> owned;  // entity -> its top-level entity
    std::vector<ENTITY*> tree;
    for (ENTITY* t : tops) {
      tree.clear();
      collectTree(t, tree);
      for (ENTITY* e : tree) {
        // emplace answers false for an entity already there, which means two trees, or two places
        // in one tree, hold it.
        if (!owned.emplace(e, t).second) sys_error(ACIS_BAD_TOPOLOGY);
        for (ATTRIB* a : liveAttribs(e))
          if (a->owner() != e || !owned.emplace(a, t).second) sys_error(ACIS_BAD_TOPOLOGY);
      }
    }
    std::vector<ENTITY*> links;
    // The map must be complete before the links are tested, since a link may point at an entity
    // that is collected later.
    for (const auto& [e, top] : owned) {
      linksOf(e, links);
      for (ENTITY* x : links) {
        auto it = owned.find(x);
        if (it == owned.end() || it->second != top) sys_error(ACIS_BAD_TOPOLOGY);
      }
    }
    // What is left belongs to no tree. The link test above has shown that nothing in the trees
    // points at it, apart from attributes, whose owners were tested on the way.
    for (Pending& p : m_records)
      if (p.e && !owned.count(p.e)) {
        if (is_ATTRIB(p.e)) static_cast<ATTRIB*>(p.e)->unhook();
        p.e->lose();
      }
    for (ENTITY* t : tops) out.add(t);
  }

private:
  FileInterface& m_f;
  int m_version = 700;
  bool m_binary = false;
  std::vector<Pending> m_records;
  // Filled by own(): the number of times a surface, curve, point or transform record was claimed.
  std::unordered_map<const ENTITY*, int> m_uses;  // geometry taken by an owner already

  // The rest of a record up to its terminator, whatever it holds.
  void drain() {
    // read_data answers false at the terminator, which ends the loop; the guard limits a record
    // that never reaches one.
    tagged_data d;
    long guard = 0;
    while (m_f.read_data(d))
      if (++guard > kMostItems) sys_error(ACIS_BAD_ARGUMENT);
  }
  long P() { return m_f.read_pointer(); }
  REVBIT sense() { return m_f.read_logical("forward", "reversed") ? REVERSED : FORWARD; }
  void interval() {
    // The counterpart of infin: a number follows for "F" alone, so it must be read then and the
    // value dropped.
    if (m_f.read_logical("I", "F")) m_f.read_double();
  }
  double fin(double v) {
    // Infinities and NaN are turned away as they are read; a NaN would make the later range
    // comparisons false and slip past some of them.
    if (!std::isfinite(v)) sys_error(ACIS_BAD_ARGUMENT);
    return v;
  }
  SPAposition position() {
    SPAposition p = m_f.read_position();
    for (int i = 0; i < 3; ++i) fin(p.coordinate(i));
    return p;
  }
  SPAvector vector() {
    SPAvector v = m_f.read_vector();
    for (int i = 0; i < 3; ++i) fin(v.component(i));
    return v;
  }
  SPAunit_vector direction() {
    SPAvector v = vector();
    // A vector of almost no length cannot be normalised. vector() has already refused components
    // that are not finite.
    if (v.len() < SPAresnor) sys_error(ACIS_BAD_ARGUMENT);
    return normalise(v);
  }
  long count(long most = kMostItems) {
    // A count is tested before it drives a loop: a negative one or one above the limit fails.
    long n = m_f.read_long();
    if (n < 0 || n > most) sys_error(ACIS_BAD_ARGUMENT);
    return n;
  }

  // Answers whether the record's terminator was read with it.
  bool readRecord(const std::string& n, Pending& p) {
    // Reads the common fields and then those of the class, in the order Saver::record writes them.
    // Pointers are kept as numbers because the record they name may not have been read yet.
    p.attrib = P();
    if (m_version >= 700) m_f.read_long();
    std::vector<std::string> parts = splitName(n);
    const std::string& last = parts.back();
    // The header record has no pattern pointer, so it leaves before that is read; its text is
    // drained and its place in m_records stays without an entity.
    if (n == "asmheader") return false;
    if (last == "attrib") return attribRecord(n, parts, p);
    if (m_version >= 700 && n != "transform") m_f.read_pointer();  // pattern
    auto ptrs = [&](int k) {
      // Appends in file order, so "body" leaves lump, wire and transform at 0, 1 and 2, where link
      // looks for them.
      for (int i = 0; i < k; ++i) p.ptrs.push_back(P());
    };
    if (n == "body") {
      p.e = new BODY;
      ptrs(3);
    } else if (n == "lump") {
      p.e = new LUMP;
      ptrs(3);
    } else if (n == "shell") {
      p.e = new SHELL;
      ptrs(5);
    } else if (n == "subshell") {
      p.e = new SUBSHELL;
      ptrs(5);
    } else if (n == "face") {
      auto* f = new FACE;
      p.e = f;
      ptrs(5);
      f->set_sense(sense());
      bool two = m_f.read_logical("single", "double");
      f->set_sides(two ? DOUBLE_SIDED : SINGLE_SIDED, false);
      if (two) f->set_cont(m_f.read_logical("out", "in") ? BOTH_INSIDE : BOTH_OUTSIDE, false);
    } else if (n == "loop") {
      p.e = new LOOP;
      ptrs(3);
    } else if (n == "coedge") {
      auto* c = new COEDGE;
      p.e = c;
      // Next, previous, partner and edge; the owner follows the sense and becomes the fifth
      // pointer.
      ptrs(4);
      c->set_sense(sense());
      ptrs(1);  // owner
      if (m_binary && peekIsLong()) m_f.read_long();
      P();  // parameter curve: made again from the surface
    } else if (n == "edge") {
      auto* d = new EDGE;
      p.e = d;
      // The 0 to 1 range is a placeholder for files before 5.0, which link replaces from the
      // vertices where it can.
      double a = 0, b = 1;
      ptrs(1);
      if (m_version >= 500) a = fin(m_f.read_double());
      ptrs(1);
      if (m_version >= 500) b = fin(m_f.read_double());
      ptrs(2);
      REVBIT s = sense();
      d->set_sense(s);
      if (m_version >= 500) {
        int length = 0;
        acis_free(m_f.read_string(length));  // convexity
      }
      // The file's parameters run in the edge's direction; the kernel keeps the curve's, low to high.
      SPAinterval r = s == REVERSED ? SPAinterval(-b, -a) : SPAinterval(a, b);
      if (r.start_pt() > r.end_pt()) r = SPAinterval(r.end_pt(), r.start_pt());
      d->set_param_range(r);
      // Remembers whether the range came from the file, so that link leaves it alone.
      m_edgeParams[d] = m_version >= 500;
    } else if (n == "vertex") {
      p.e = new VERTEX;
      ptrs(1);
      if (m_binary && peekIsLong()) m_f.read_long();
      ptrs(1);
    } else if (n == "wire") {
      p.e = new WIRE;
      ptrs(3);
    } else if (n == "point") {
      p.e = new APOINT(position());
    } else if (n == "transform") {
      p.e = new TRANSFORM(transform());
    } else if (last == "surface") {
      p.e = surfaceRecord(n);
    } else if (last == "curve") {
      p.e = curveRecord(n);
    } else if (n == "pcurve") {
      // made again from the surfaces
    } else if (!m_f.unknown_types_ok()) {
      sys_error(ACIS_NOT_IMPLEMENTED);
    }
    return false;
  }

  bool peekIsLong() {
    // Reads one field and returns to the mark, so the caller finds the file where it was whatever
    // the answer.
    FilePosition at = m_f.set_mark();
    tagged_data d;
    bool is = m_f.read_data(d) && d.type == tagged_data::Long;
    m_f.goto_mark(at);
    return is;
  }

  SPAtransf transform() {
    double m[12];
    if (m_binary && peekIsLiteral()) {
      // Some writers put the whole transform into one literal text.
      int n = 0;
      char* s = m_f.read_string(n);
      // The length comes apart from the text, and strtod needs a terminated string, so the text is
      // copied before its buffer is freed.
      std::string text(s, (std::size_t)n);
      acis_free(s);
      const char* at = text.c_str();
      for (double& v : m) {
        char* end = nullptr;
        v = std::strtod(at, &end);
        // strtod that moves nowhere found no number: the text holds fewer than the twelve needed.
        if (end == at) sys_error(ACIS_BAD_ARGUMENT);
        at = end;
      }
      // The text carries no scale, so it is taken as the cube root of the determinant's size: a
      // diagonal of 2, 2, 2 has determinant 8 and scale 2.
      return fromMatrix(m, std::cbrt(std::fabs(det(m))), false, false, false);
    }
    for (double& v : m) v = fin(m_f.read_double());
    double scale = fin(m_f.read_double());
    bool rot = m_f.read_logical("no_rotate", "rotate");
    bool refl = m_f.read_logical("no_reflect", "reflect");
    bool shear = m_f.read_logical("no_shear", "shear");
    return fromMatrix(m, scale, rot, refl, shear);
  }
  bool peekIsLiteral() {
    FilePosition at = m_f.set_mark();
    tagged_data d;
    bool is = m_f.read_data(d) && (d.type == tagged_data::Literal || d.type == tagged_data::String);
    m_f.goto_mark(at);
    return is;
  }
  static double det(const double* m) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
  }
  static SPAtransf fromMatrix(const double* m, double scale, bool rot, bool refl, bool shear) {
    // Written as a negated comparison so that a NaN fails as well as zero; the scale is divided by
    // next.
    if (!(std::fabs(scale) > 1e-300)) sys_error(ACIS_BAD_ARGUMENT);
    SPAmatrix a(SPAvector(m[0], m[1], m[2]) / scale, SPAvector(m[3], m[4], m[5]) / scale,
                SPAvector(m[6], m[7], m[8]) / scale);
    // Tested after the scale is divided out, so that a very small but proper scaling is not
    // mistaken for a matrix that flattens space.
    if (std::fabs(a.determinant()) < 1e-12) sys_error(ACIS_BAD_ARGUMENT);
    return restore_transf(a, SPAvector(m[9], m[10], m[11]), scale, rot, refl, shear);
  }

  // Reads the fields in the order surfaceRecord of Saver writes them and stops after the last one
  // it needs; the limits after it are drained by restore.
  ENTITY* surfaceRecord(const std::string& n) {
    if (n == "plane-surface") {
      plane p;
      p.root_point = position();
      p.normal = direction();
      p.u_deriv = vector();
      m_f.read_logical("forward_v", "reverse_v");
      return new PLANE(p);
    }
    if (n == "cone-surface") {
      cone c;
      c.base.centre = position();
      c.base.normal = direction();
      c.base.major_axis = vector();
      c.base.radius_ratio = fin(m_f.read_double());
      interval();
      interval();
      c.sine_angle = fin(m_f.read_double());
      c.cosine_angle = fin(m_f.read_double());
      // The number is the length of the major axis, which is already known from the vector, so it
      // is read to keep the place and dropped.
      if (m_version >= 400) m_f.read_double();
      c.reverse_v = m_f.read_logical("forward", "reversed");
      // The ratio is minor to major and must lie above 0 and not above 1; the small allowance
      // accepts a circle whose ratio was rounded just over 1.
      if (c.base.major_axis.len() < SPAresabs || !(c.base.radius_ratio > 0) || c.base.radius_ratio > 1 + 1e-12)
        sys_error(ACIS_DEGENERATE);
      return new CONE(c);
    }
    if (n == "sphere-surface") {
      sphere s;
      s.centre = position();
      s.radius = fin(m_f.read_double());
      s.uv_oridir = direction();
      s.pole_dir = direction();
      // The sign of the radius is let through; the size alone decides whether there is a sphere.
      if (!(std::fabs(s.radius) > SPAresabs)) sys_error(ACIS_DEGENERATE);
      return new SPHERE(s);
    }
    if (n == "torus-surface") {
      torus t;
      t.centre = position();
      t.normal = direction();
      t.major_radius = fin(m_f.read_double());
      t.minor_radius = fin(m_f.read_double());
      t.uv_oridir = direction();
      if (!(std::fabs(t.minor_radius) > SPAresabs)) sys_error(ACIS_DEGENERATE);
      return new TORUS(t);
    }
    if (n == "spline-surface") return splineSurface();
    sys_error(ACIS_BAD_SPLINE);  // a surface the kernel cannot make a shape of
  }

  ENTITY* curveRecord(const std::string& n) {
    if (n == "straight-curve") {
      straight s;
      s.root_point = position();
      s.direction = direction();
      return new STRAIGHT(s);
    }
    if (n == "ellipse-curve") {
      ellipse e;
      e.centre = position();
      e.normal = direction();
      e.major_axis = vector();
      e.radius_ratio = fin(m_f.read_double());
      if (e.major_axis.len() < SPAresabs || !(e.radius_ratio > 0) || e.radius_ratio > 1 + 1e-12)
        sys_error(ACIS_DEGENERATE);
      return new ELLIPSE(e);
    }
    if (n == "intcurve-curve") return splineCurve();
    sys_error(ACIS_BAD_SPLINE);
  }

  // The subtype's name must be the exact B-spline form the kernel writes.
  void splineHead(const char* form) {
    if (!m_f.read_subtype_start()) sys_error(ACIS_BAD_SPLINE);
    char name[256];
    m_f.read_id(name, sizeof name);
    if (std::strcmp(name, form) != 0) sys_error(ACIS_BAD_SPLINE);
  }
  void knots(long n, std::vector<double>& k, std::vector<int>& m) {
    for (long i = 0; i < n; ++i) {
      k.push_back(fin(m_f.read_double()));
      long mult = m_f.read_long();
      // Knots must rise strictly, as a repeated knot is expressed by its multiplicity. The highest
      // multiplicity is 26, one more than the highest degree accepted, 25.
      if (mult < 1 || mult > 26 || (i && !(k[i] > k[i - 1]))) sys_error(ACIS_BAD_SPLINE);
      m.push_back((int)mult);
    }
  }
  static int poleCount(const std::vector<int>& m, int degree, bool periodic) {
    // An open or closed form has the sum of the multiplicities less degree and one: a cubic with
    // 4, 1, 4 has 9 - 3 - 1 = 5 poles. A periodic one leaves out the last knot, which repeats the
    // first: 1, 1, 1, 1, 1 gives 4. At most 10000000 knots of 26 each sum to 260000000, so the
    // result fits an int.
    long sum = 0;
    for (int x : m) sum += x;
    return (int)(periodic ? sum - m.back() : sum - degree - 1);
  }

  ENTITY* splineCurve() {
    bool rev = m_f.read_logical("forward", "reversed");
    splineHead("exactcur");
    bool rational = m_f.read_logical("nubs", "nurbs");
    long degree = m_f.read_long();
    int form = m_f.read_enum(kForm);
    long nk = count();
    // Tested before the knots are read, since poleCount relies on at least two of them and a
    // sensible degree.
    if (degree < 1 || degree > 25 || nk < 2 || form < 0 || form > 2) sys_error(ACIS_BAD_SPLINE);
    std::vector<double> k;
    std::vector<int> mu;
    knots(nk, k, mu);
    int np = poleCount(mu, (int)degree, form == 2);
    if (np < 2) sys_error(ACIS_BAD_SPLINE);
    // The vectors grow as values arrive instead of being sized from the count, so a large count
    // with little data behind it takes little memory.
    std::vector<SPAposition> poles;
    std::vector<double> w;
    for (int i = 0; i < np; ++i) {
      poles.push_back(position());
      if (rational) w.push_back(fin(m_f.read_double()));
    }
    m_f.read_double();
    if (!m_f.read_subtype_end()) sys_error(ACIS_BAD_SPLINE);
    try {
      // The kernel's arrays count from 1, hence the shift by one. They are filled after the whole
      // subtype has been read.
      TColgp_Array1OfPnt P(1, np);
      TColStd_Array1OfReal W(1, np), K(1, (int)nk);
      TColStd_Array1OfInteger M(1, (int)nk);
      for (int i = 0; i < np; ++i) {
        P(i + 1) = pnt(poles[i]);
        W(i + 1) = rational ? w[i] : 1.0;
        // Zero and negative weights are refused here, before the curve is built.
        if (!(W(i + 1) > 0)) sys_error(ACIS_BAD_SPLINE);
      }
      for (long i = 0; i < nk; ++i) {
        K((int)i + 1) = k[i];
        M((int)i + 1) = mu[i];
      }
      Handle(Geom_BSplineCurve) c = rational ? new Geom_BSplineCurve(P, W, K, M, (int)degree, form == 2)
                                             : new Geom_BSplineCurve(P, K, M, (int)degree, form == 2);
      auto* def = new bs3_curve_def{c};
      return new INTCURVE(intcurve(def, rev));
    } catch (const Standard_Failure&) {
      sys_error(ACIS_BAD_SPLINE);
    }
  }

  ENTITY* splineSurface() {
    m_f.read_logical("forward", "reversed");
    splineHead("exactsur");
    bool rational = m_f.read_logical("nubs", "nurbs");
    long du = m_f.read_long(), dv = m_f.read_long();
    int fu = m_f.read_enum(kForm), fv = m_f.read_enum(kForm);
    long nu = count(), nv = count();
    if (du < 1 || du > 25 || dv < 1 || dv > 25 || nu < 2 || nv < 2 || fu < 0 || fu > 2 || fv < 0 || fv > 2)
      sys_error(ACIS_BAD_SPLINE);
    std::vector<double> ku, kv;
    std::vector<int> mu, mv;
    knots(nu, ku, mu);
    knots(nv, kv, mv);
    int pu = poleCount(mu, (int)du, fu == 2), pv = poleCount(mv, (int)dv, fv == 2);
    // The product is formed as a double because two large counts could overflow an int before the
    // comparison.
    if (pu < 2 || pv < 2 || (double)pu * pv > kMostItems) sys_error(ACIS_BAD_SPLINE);
    std::vector<SPAposition> poles;
    std::vector<double> w;
    for (long i = 0; i < (long)pu * pv; ++i) {
      poles.push_back(position());
      if (rational) w.push_back(fin(m_f.read_double()));
    }
    m_f.read_double();
    if (!m_f.read_subtype_end()) sys_error(ACIS_BAD_SPLINE);
    try {
      TColgp_Array2OfPnt P(1, pu, 1, pv);
      TColStd_Array2OfReal W(1, pu, 1, pv);
      for (int i = 0; i < pu; ++i)
        for (int j = 0; j < pv; ++j) {
          // Poles were read row by row with v running fastest: with 4 in v, the pole at i = 1, j =
          // 2 is number 6.
          P(i + 1, j + 1) = pnt(poles[(std::size_t)i * pv + j]);
          W(i + 1, j + 1) = rational ? w[(std::size_t)i * pv + j] : 1.0;
          if (!(W(i + 1, j + 1) > 0)) sys_error(ACIS_BAD_SPLINE);
        }
      TColStd_Array1OfReal KU(1, (int)nu), KV(1, (int)nv);
      TColStd_Array1OfInteger MU(1, (int)nu), MV(1, (int)nv);
      for (long i = 0; i < nu; ++i) {
        KU((int)i + 1) = ku[i];
        MU((int)i + 1) = mu[i];
      }
      for (long i = 0; i < nv; ++i) {
        KV((int)i + 1) = kv[i];
        MV((int)i + 1) = mv[i];
      }
      Handle(Geom_BSplineSurface) s =
          rational ? new Geom_BSplineSurface(P, W, KU, KV, MU, MV, (int)du, (int)dv, fu == 2, fv == 2)
                   : new Geom_BSplineSurface(P, KU, KV, MU, MV, (int)du, (int)dv, fu == 2, fv == 2);
      return new SPLINE(spline(new bs3_surface_def{s}));
    } catch (const Standard_Failure&) {
      sys_error(ACIS_BAD_SPLINE);
    }
  }

  bool attribRecord(const std::string& n, const std::vector<std::string>& parts, Pending& p) {
    // The order matters to link, which follows ptrs[0] and compares ptrs[2] with the record that
    // lists the attribute.
    p.ptrs.push_back(P());  // next
    p.ptrs.push_back(P());  // previous
    p.ptrs.push_back(P());  // owner
    // Resolve the name from its root: "color-adesk-attrib" is adesk in the attribute table, then color.
    const subclass_table* table = &ATTRIB_subclasses;
    const restore_def* def = nullptr;
    // Starts before the last part, "attrib", and goes leftwards, each found class giving the table
    // for the next. A part that is not found leaves def null, so a known parent does not read the
    // record of an unknown child.
    for (int i = (int)parts.size() - 2; i >= 0 && table; --i) {
      def = table->find(parts[i].c_str());
      if (!def) break;
      table = &def->subclasses();
    }
    if (def && def->restore()) {
      // The mark lets a failed restore function be undone: the same data is then read again as
      // plain fields.
      FilePosition at = m_f.set_mark();
      ENTITY* e = nullptr;
      try {
        RecordFile rf(&m_f);
        e = def->restore()();
      } catch (const acis_exception&) {
        // A kernel error in the attribute's own reader does not end the restore; the attribute can
        // still be kept as stored data.
        e = nullptr;
      }
      if (e && is_ATTRIB(e)) {
        p.e = e;
        return false;
      }
      // The function made an entity that is not an attribute, which has no place here and is given
      // up before the record is read again.
      if (e) e->lose();
      m_f.goto_mark(at);
    }
    if (!m_f.unknown_types_ok()) sys_error(ACIS_NOT_IMPLEMENTED);
    std::vector<tagged_data> data;
    tagged_data d;
    // Reads through the terminator, which is why the method answers true and the caller must not
    // drain.
    while (m_f.read_data(d)) {
      if ((long)data.size() >= kMostItems) sys_error(ACIS_BAD_ARGUMENT);
      if (d.type == tagged_data::Pointer) d.l = -1;  // record numbers of another file
      data.push_back(d);
    }
    p.e = new ATTRIB_STORED(n, data);
    return true;
  }
  // For each edge, whether its record held parameters.
  std::unordered_map<const ENTITY*, bool> m_edgeParams;

  // Linking -------------------------------------------------------------------------------------------

  template <class T>
  T* get(long i, bool (*test)(const ENTITY*)) {
    // Turns a record number into an entity of the expected class. -1 is null, a number outside the
    // records or an entity of another class is an error, and the class test is what makes the cast
    // below valid.
    if (i == -1) return nullptr;
    if (i < 0 || i >= (long)m_records.size()) sys_error(ACIS_BAD_TOPOLOGY);
    ENTITY* e = m_records[(std::size_t)i].e;
    if (!e) return nullptr;  // a record the kernel keeps no entity of (parameter curves, headers)
    if (!test(e)) sys_error(ACIS_BAD_TOPOLOGY);
    return static_cast<T*>(e);
  }
  static bool anyTopology(const ENTITY* e) { return !is_ATTRIB(e); }
  static bool isSurface(const ENTITY* e) { return e->identity(1) == SURFACE_TYPE; }
  static bool isCurve(const ENTITY* e) { return e->identity(1) == CURVE_TYPE; }
  static bool isPoint(const ENTITY* e) { return e->identity(1) == APOINT_TYPE; }
  static bool isTransform(const ENTITY* e) { return e->identity(1) == TRANSFORM_TYPE; }
  static bool isAttrib(const ENTITY* e) { return is_ATTRIB(e); }
  static bool loopOrWire(const ENTITY* e) { return is_LOOP(e) || is_WIRE(e); }
  static bool shellOrSub(const ENTITY* e) { return is_SHELL(e) || is_SUBSHELL(e); }
  static bool wireOwner(const ENTITY* e) { return is_BODY(e) || is_SHELL(e) || is_SUBSHELL(e); }

  // Geometry belongs to one owner: a second owner takes a copy.
  template <class G>
  G* own(G* g) {
    if (!g) return nullptr;
    // Two faces that name one plane record would both free it: the first takes the entity itself,
    // and the second gets a clone. That also keeps shared geometry from failing the one-owner test
    // in restore.
    if (m_uses[g]++ == 0) return g;
    ENTITY* c = g->clone_state();
    adopt(c);
    return static_cast<G*>(c);
  }

  void link() {
    // Three passes: pointers, then ranges for edges without parameters, then attribute chains. The
    // second needs the curves and points that the first sets, wherever their records stand in the
    // file.
    Building building;
    for (Pending& p : m_records) {
      ENTITY* e = p.e;
      if (!e) continue;
      const auto& q = p.ptrs;
      switch (e->identity(1)) {
        case BODY_TYPE: {
          auto* b = static_cast<BODY*>(e);
          b->set_lump(get<LUMP>(q[0], is_LUMP));
          b->set_wire(get<WIRE>(q[1], is_WIRE));
          b->set_transform(own(get<TRANSFORM>(q[2], isTransform)));
          break;
        }
        case LUMP_TYPE: {
          auto* l = static_cast<LUMP*>(e);
          l->set_next(get<LUMP>(q[0], is_LUMP));
          l->set_shell(get<SHELL>(q[1], is_SHELL));
          l->set_body(get<BODY>(q[2], is_BODY));
          break;
        }
        case SHELL_TYPE: {
          auto* s = static_cast<SHELL*>(e);
          s->set_next(get<SHELL>(q[0], is_SHELL));
          s->set_subshell(get<SUBSHELL>(q[1], is_SUBSHELL));
          s->set_face(get<FACE>(q[2], is_FACE));
          s->set_wire(get<WIRE>(q[3], is_WIRE));
          s->set_lump(get<LUMP>(q[4], is_LUMP));
          break;
        }
        case SUBSHELL_TYPE: {
          auto* s = static_cast<SUBSHELL*>(e);
          s->set_parent(get<ENTITY>(q[0], shellOrSub));
          s->set_child(get<SUBSHELL>(q[1], is_SUBSHELL));
          s->set_sibling(get<SUBSHELL>(q[2], is_SUBSHELL));
          s->set_face(get<FACE>(q[3], is_FACE));
          s->set_wire(get<WIRE>(q[4], is_WIRE));
          break;
        }
        case FACE_TYPE: {
          auto* f = static_cast<FACE*>(e);
          f->set_next(get<FACE>(q[0], is_FACE));
          f->set_loop(get<LOOP>(q[1], is_LOOP));
          f->set_shell(get<SHELL>(q[2], is_SHELL));
          f->set_subshell(get<SUBSHELL>(q[3], is_SUBSHELL));
          f->set_geometry(own(get<SURFACE>(q[4], isSurface)));
          break;
        }
        case LOOP_TYPE: {
          auto* l = static_cast<LOOP*>(e);
          l->set_next(get<LOOP>(q[0], is_LOOP));
          l->set_start(get<COEDGE>(q[1], is_COEDGE));
          l->set_face(get<FACE>(q[2], is_FACE));
          break;
        }
        case COEDGE_TYPE: {
          auto* c = static_cast<COEDGE*>(e);
          c->set_next(get<COEDGE>(q[0], is_COEDGE));
          c->set_previous(get<COEDGE>(q[1], is_COEDGE));
          c->set_partner(get<COEDGE>(q[2], is_COEDGE));
          c->set_edge(get<EDGE>(q[3], is_EDGE));
          c->set_owner(get<ENTITY>(q[4], loopOrWire));
          break;
        }
        case EDGE_TYPE: {
          auto* d = static_cast<EDGE*>(e);
          d->set_start(get<VERTEX>(q[0], is_VERTEX));
          d->set_end(get<VERTEX>(q[1], is_VERTEX));
          d->set_coedge(get<COEDGE>(q[2], is_COEDGE));
          d->set_geometry(own(get<CURVE>(q[3], isCurve)));
          break;
        }
        case VERTEX_TYPE: {
          auto* v = static_cast<VERTEX*>(e);
          v->set_edge(get<EDGE>(q[0], is_EDGE));
          v->set_geometry(own(get<APOINT>(q[1], isPoint)));
          break;
        }
        case WIRE_TYPE: {
          auto* w = static_cast<WIRE*>(e);
          w->set_next(get<WIRE>(q[0], is_WIRE));
          w->set_coedge(get<COEDGE>(q[1], is_COEDGE));
          w->set_owner(get<ENTITY>(q[2], wireOwner));
          break;
        }
        default: break;
      }
    }
    // Files before 5.0 hold no edge parameters: take the vertices' (once every vertex has its point).
    for (Pending& p : m_records) {
      if (!p.e || !is_EDGE(p.e) || m_edgeParams[p.e]) continue;
      auto* d = static_cast<EDGE*>(p.e);
      // An edge without a curve, a vertex or a point offers nothing to measure and keeps the range
      // it was read with.
      if (!d->geometry() || !d->start() || !d->end() || !d->start()->geometry() || !d->end()->geometry()) continue;
      const curve& c = d->geometry()->equation();
      double a = c.param(d->start()->geometry()->coords()), b = c.param(d->end()->geometry()->coords());
      // A reversed edge runs down the curve, so its end vertex has the low parameter.
      if (d->sense() == REVERSED) std::swap(a, b);
      // An edge across the seam of a closed curve, or all the way round it, ends at or below its
      // start: on a circle with period 6.28, 5 to 1 becomes 5 to 7.28, and equal ends become a
      // full turn.
      if (c.periodic() && b <= a + SPAresnor) b += c.param_period();
      d->set_param_range(SPAinterval(std::min(a, b), std::max(a, b)));
    }
    // Attribute chains, from each entity's first attribute along the next pointers.
    const long bound = (long)m_records.size() + 1;
    for (Pending& p : m_records) {
      if (!p.e || p.attrib == -1 || is_ATTRIB(p.e)) continue;
      long i = p.attrib;
      // Follows the next numbers from the file, not the entities' links, which move() is about to
      // set. The step limit ends a chain that runs in a circle.
      for (long steps = 0; i != -1; ++steps) {
        if (steps > bound) sys_error(ACIS_BAD_TOPOLOGY);
        auto* a = get<ATTRIB>(i, isAttrib);
        if (!a) break;
        const Pending& ap = m_records[(std::size_t)i];
        // The attribute must name this record as its owner and must not have been claimed yet, so
        // two entities cannot share one and a chain cannot return to itself.
        if (ap.ptrs[2] != (&p - m_records.data()) || a->owner()) sys_error(ACIS_BAD_TOPOLOGY);
        a->move(p.e);
        i = ap.ptrs[0];
      }
    }
  }

  // Checks: every ring closes, every chain ends, every entity has the one owner that lists it.
  void check() {
    // No proper chain can be longer than the number of records, so a walk beyond the bound is
    // going round in a circle.
    const long bound = (long)m_records.size() + 1;
    // fail throws and does not return; the lines after a call rely on that when they use the
    // pointer just tested.
    auto fail = [] { sys_error(ACIS_BAD_TOPOLOGY); };
    std::unordered_map<const COEDGE*, bool> partnerWalks;  // a coedge's partner walk checked: whether it ended
    for (Pending& p : m_records) {
      ENTITY* e = p.e;
      if (!e) continue;
      switch (e->identity(1)) {
        case BODY_TYPE: {
          long n = 0;
          for (LUMP* l = static_cast<BODY*>(e)->lump(); l; l = l->next())
            if (++n > bound || l->body() != e) fail();
          n = 0;
          for (WIRE* w = static_cast<BODY*>(e)->wire(); w; w = w->next())
            if (++n > bound || w->owner() != e) fail();
          break;
        }
        case LUMP_TYPE: {
          long n = 0;
          for (SHELL* s = static_cast<LUMP*>(e)->shell(); s; s = s->next())
            if (++n > bound || s->lump() != e) fail();
          break;
        }
        case SHELL_TYPE: {
          auto* s = static_cast<SHELL*>(e);
          long n = 0;
          // Faces listed by the shell itself must name no subshell; those of a subshell are
          // checked in its own case below.
          for (FACE* f = s->face(); f; f = f->next())
            if (++n > bound || f->shell() != e || f->subshell()) fail();
          n = 0;
          for (WIRE* w = s->wire(); w; w = w->next())
            if (++n > bound || w->owner() != e) fail();
          if (s->subshell() && s->subshell()->parent() != e) fail();
          break;
        }
        case SUBSHELL_TYPE: {
          auto* s = static_cast<SUBSHELL*>(e);
          long n = 0;
          for (FACE* f = s->face(); f; f = f->next())
            if (++n > bound || f->subshell() != e) fail();
          n = 0;
          for (SUBSHELL* c = s->child(); c; c = c->sibling())
            if (++n > bound || c->parent() != e) fail();
          break;
        }
        case FACE_TYPE: {
          auto* f = static_cast<FACE*>(e);
          if (!f->geometry()) fail();
          long n = 0;
          for (LOOP* l = f->loop(); l; l = l->next())
            if (++n > bound || l->face() != e) fail();
          break;
        }
        case LOOP_TYPE:
        case WIRE_TYPE: {
          COEDGE* first = is_LOOP(e) ? static_cast<LOOP*>(e)->start() : static_cast<WIRE*>(e)->coedge();
          if (!first) fail();
          long n = 0;
          COEDGE* c = first;
          do {
            if (++n > bound || c->owner() != e || !c->edge()) fail();
            COEDGE* next = c->next();
            // A loop must close, and each coedge's next must point back to it. A wire may be open,
            // so there a null next ends the walk; one that circles without meeting its first
            // coedge is stopped by the bound.
            if (is_LOOP(e) && (!next || next->previous() != c)) fail();
            c = next;
          } while (c && c != first);
          break;
        }
        case COEDGE_TYPE: {
          auto* c = static_cast<COEDGE*>(e);
          if (!c->owner() || !c->edge()) fail();
          // The partner walk from each coedge must come back to it or end, all met on its edge. The coedges
          // of a ring share their edge, so walking it from each of them would cost its length squared: a
          // walk stops at a coedge whose own walk is known, which is right only when that one ended.
          if (partnerWalks.count(c)) break;
          std::vector<const COEDGE*> walked{c};
          bool ends = false;
          long n = 0;
          for (COEDGE* q = c->partner(); q != c; q = q->partner()) {
            if (!q) {
              ends = true;
              break;
            }
            if (++n > bound || q->edge() != c->edge()) fail();
            const auto known = partnerWalks.find(q);
            if (known != partnerWalks.end()) {
              // A walked ring that closes has marked all its coedges. Reaching one from a coedge
              // without a mark means that this one leads into the ring but is not part of it, so
              // its walk could never come back.
              if (!known->second) fail();
              ends = true;
              break;
            }
            walked.push_back(q);
          }
          // The result holds for the whole walk, because each coedge on it ends or closes in the
          // same way.
          for (const COEDGE* w : walked) partnerWalks[w] = ends;
          break;
        }
        case EDGE_TYPE: {
          auto* d = static_cast<EDGE*>(e);
          if (!d->start() || !d->end()) fail();
          if (d->coedge() && d->coedge()->edge() != d) fail();
          // An edge may lack a curve only when it starts and ends at the same vertex, as at the
          // tip of a cone.
          if (!d->geometry() && d->start() != d->end()) fail();
          break;
        }
        case VERTEX_TYPE: {
          auto* v = static_cast<VERTEX*>(e);
          if (!v->geometry() || !v->edge()) fail();
          break;
        }
        default: break;
      }
    }
    // Every coedge that a loop owns is in that loop's ring (a stray one would be walked from nowhere).
    std::unordered_map<const ENTITY*, long> inRing;
    for (Pending& p : m_records)
      if (p.e && (is_LOOP(p.e) || is_WIRE(p.e))) {
        // These walks have no step limit: the pass above has shown that each ring closes or ends
        // and has a first coedge.
        COEDGE* first = is_LOOP(p.e) ? static_cast<LOOP*>(p.e)->start() : static_cast<WIRE*>(p.e)->coedge();
        COEDGE* c = first;
        do {
          inRing[c]++;
          c = c->next();
        } while (c && c != first);
      }
    for (Pending& p : m_records)
      if (p.e && is_COEDGE(p.e) && inRing[p.e] != 1) fail();
  }

  // Every entity an entity of the topology points at, owned or not (null pointers left out).
  static void linksOf(ENTITY* e, std::vector<ENTITY*>& out) {
    // Emptied on each call, so the caller can use one vector for all entities.
    out.clear();
    auto put = [&](std::initializer_list<ENTITY*> l) {
      for (ENTITY* x : l)
        if (x) out.push_back(x);
    };
    switch (e->identity(1)) {
      case BODY_TYPE: {
        auto* b = static_cast<BODY*>(e);
        put({b->lump(), b->wire(), b->transform()});
        break;
      }
      case LUMP_TYPE: {
        auto* l = static_cast<LUMP*>(e);
        put({l->next(), l->shell(), l->body()});
        break;
      }
      case SHELL_TYPE: {
        auto* s = static_cast<SHELL*>(e);
        put({s->next(), s->face(), s->wire(), s->subshell(), s->lump()});
        break;
      }
      case SUBSHELL_TYPE: {
        auto* s = static_cast<SUBSHELL*>(e);
        put({s->sibling(), s->child(), s->parent(), s->face(), s->wire()});
        break;
      }
      case FACE_TYPE: {
        auto* f = static_cast<FACE*>(e);
        put({f->next(), f->loop(), f->shell(), f->subshell(), f->geometry()});
        break;
      }
      case LOOP_TYPE: {
        auto* l = static_cast<LOOP*>(e);
        put({l->next(), l->start(), l->face()});
        break;
      }
      case COEDGE_TYPE: {
        auto* c = static_cast<COEDGE*>(e);
        put({c->next(), c->previous(), c->partner(), c->edge(), c->owner(), c->geometry()});
        break;
      }
      case EDGE_TYPE: {
        auto* d = static_cast<EDGE*>(e);
        put({d->start(), d->end(), d->coedge(), d->geometry()});
        break;
      }
      case VERTEX_TYPE: {
        auto* v = static_cast<VERTEX*>(e);
        put({v->edge(), v->geometry()});
        // A vertex can hold several edges, one for each group that meets there, and v->edge()
        // gives just one; a link to another tree could hide in the rest.
        for (EDGE* d : Access::edges(v)) put({d});
        break;
      }
      case WIRE_TYPE: {
        auto* w = static_cast<WIRE*>(e);
        put({w->next(), w->coedge(), w->owner()});
        break;
      }
      default: break;
    }
  }
  // A body always counts; a lump, shell, face or wire counts when nothing above it is named.
  // Loops, coedges, edges and vertices on their own are never handed out and are dropped by
  // restore.
  static bool isTop(const ENTITY* e) {
    switch (e->identity(1)) {
      case BODY_TYPE: return true;
      case LUMP_TYPE: return !static_cast<const LUMP*>(e)->body();
      case SHELL_TYPE: return !static_cast<const SHELL*>(e)->lump();
      case FACE_TYPE: return !static_cast<const FACE*>(e)->shell() && !static_cast<const FACE*>(e)->subshell();
      case WIRE_TYPE: return !static_cast<const WIRE*>(e)->owner();
      default: return false;
    }
  }
};

// The file calls run as a block: a kernel error rolls back; any other exception too, and goes on.
template <class F>
outcome fileBlock(F&& f) {
  // Each way out below passes through api_bb_end once, with the error or with success, so the
  // block opened here is never left open.
  api_bb_begin();
  try {
    f();
  } catch (const acis_exception& e) {
    return api_bb_end(outcome(e.error_number()));
  } catch (const std::bad_alloc&) {
    return api_bb_end(outcome(ACIS_NO_MEMORY));
  } catch (...) {
    // An exception of an unknown kind, for example one thrown by the caller's file object, closes
    // the block as failed and then reaches the caller unchanged.
    api_bb_end(outcome(ACIS_EXCEPTION));
    throw;
  }
  return api_bb_end(outcome());
}

}  // namespace

outcome api_save_entity_list_file(FileInterface* file, const ENTITY_LIST& entities) {
  if (!file) return outcome(ACIS_BAD_ARGUMENT);
  // Used when the option call leaves them as they are. Major 7 and minor 0 give 700, and major 218
  // gives 21800, the first version written with the extra header record.
  int major = 7, minor = 0;
  api_get_save_version(major, minor);
  return fileBlock([&] { Saver(*file, major * 100 + minor).save(entities); });
}

outcome api_restore_entity_list_file(FileInterface* file, ENTITY_LIST& entities) {
  if (!file) return outcome(ACIS_BAD_ARGUMENT);
  // Entities are collected in a list of their own and passed on after success, so a failed and
  // rolled back restore puts nothing into the caller's list.
  ENTITY_LIST restored;
  outcome o = fileBlock([&] { Restorer(*file).restore(restored); });
  if (o.ok())
    for (int i = 0; i < restored.count(); ++i) entities.add(restored[i]);
  return o;
}
