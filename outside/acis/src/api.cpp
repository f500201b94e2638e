// The kernel's API calls: start and stop, options, deletion and copies, Booleans, checks, collecting,
// edges and wires, transforms, primitives, measures.
#include <algorithm>
#include <memory>
#include <cmath>
#include <map>
#include <set>

#include <BOPAlgo_Options.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_SphericalSurface.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include "acis_test.h"
#include "acis_kit.h"
#include "internal.h"

using namespace acis_internal;

namespace {

// Start and stop ---------------------------------------------------------------------------------------

bool g_started = false;
// Each start or stop call adds its name here, also when it is then made to fail. componentCalls
// hands the list out by reference, so a test can read the order of calls and empty the list
// between cases.
std::vector<std::string> g_calls;
std::string g_failNext;

// The name is recorded before the failure test, so a call that fails still shows in the list. The
// stop functions of the components come through here too and can be made to fail the same way.
// With "initialize_law" armed, initialize_base passes and leaves it armed, initialize_law returns
// false once, and a second try succeeds.
bool startCall(const char* name) {
  g_calls.push_back(name);
  if (!g_failNext.empty() && g_failNext == name) {
    g_failNext.clear();
    return false;
  }
  return true;
}

std::map<std::string, int> g_options;
bool g_logging = true;
int g_saveMajor = 7, g_saveMinor = 0;
FileInfo g_fileInfo;

}  // namespace

std::vector<std::string>& acis_test::componentCalls() { return g_calls; }
void acis_test::failNextStart(const std::string& name) { g_failNext = name; }
bool acis_test::started() { return g_started; }

// This does not go through startCall, so an armed name has no effect on it; the call is recorded
// and the flag that acis_test::started reads is set. The integer is ignored.
outcome api_start_modeller(int) {
  g_calls.push_back("api_start_modeller");
  g_started = true;
  return outcome();
}
outcome api_stop_modeller() {
  g_calls.push_back("api_stop_modeller");
  g_started = false;
  return outcome();
}
bool initialize_base(void*) { return startCall("initialize_base"); }
bool terminate_base() { return startCall("terminate_base"); }
bool initialize_law() { return startCall("initialize_law"); }
bool terminate_law() { return startCall("terminate_law"); }
// The macro defines the start and stop function of a component; running it over
// ACIS_COMPONENT_LIST means a name added to that list gets both bodies here. The recorded name
// carries the full prefix, so failNextStart needs "api_initialize_" and the component's name, not
// the bare component.
#define ACIS_COMPONENT(name)                                                                             \
  outcome api_initialize_##name() { return startCall("api_initialize_" #name) ? outcome() : outcome(API_FAILED); } \
  outcome api_terminate_##name() { return startCall("api_terminate_" #name) ? outcome() : outcome(API_FAILED); }
ACIS_COMPONENT_LIST(ACIS_COMPONENT)
#undef ACIS_COMPONENT

// Options ------------------------------------------------------------------------------------------

outcome api_set_int_option(const char* name, int value) {
  if (!name) return outcome(ACIS_BAD_ARGUMENT);
  g_options[name] = value;
  return outcome();
}
// An option that was never set and a null name both read as 0, so a caller cannot tell them from
// an option set to 0.
int api_get_int_option(const char* name) {
  auto it = name ? g_options.find(name) : g_options.end();
  return it == g_options.end() ? 0 : it->second;
}
outcome api_logging(bool on) {
  g_logging = on;
  return outcome();
}
outcome api_save_version(int major, int minor) {
  // Both numbers are checked before either is stored, so a refused call leaves the earlier pair
  // whole.
  if (major < 1 || minor < 0) return outcome(ACIS_BAD_ARGUMENT);
  g_saveMajor = major;
  g_saveMinor = minor;
  return outcome();
}
outcome api_get_save_version(int& major, int& minor) {
  major = g_saveMajor;
  minor = g_saveMinor;
  return outcome();
}
outcome api_get_version_tag(int& tag) {
  tag = 700;
  return outcome();
}
// Just the fields named in the mask are taken over; the others keep the values of earlier calls,
// so product id and units can be set by separate calls.
outcome api_set_file_info(unsigned mask, const FileInfo& info) {
  if (mask & FileId) g_fileInfo.set_product_id(info.product_id());
  if (mask & FileUnits) g_fileInfo.set_units(info.units());
  return outcome();
}
outcome api_get_file_info(FileInfo& info) {
  info = g_fileInfo;
  return outcome();
}

// Deletion and copies ---------------------------------------------------------------------------------

outcome api_del_entity(ENTITY* e) {
  if (!e) return outcome(ACIS_NULL_ENTITY);
  return api_block([&] {
    // The pointer a is non-null for an attribute alone, which is taken off by its own lose. The
    // else on the next line belongs to this if and sends any other entity through loseTree.
    if (ATTRIB* a = e->identity(1) == ATTRIB_TYPE ? static_cast<ATTRIB*>(e) : nullptr) a->lose();
    else loseTree(e);
    return outcome();
  });
}
outcome api_delent(ENTITY* e) { return api_del_entity(e); }

outcome api_body(BODY*& body) {
  body = new BODY;
  return outcome();
}

// The copy is built in a local pointer and handed over once the block's outcome is known to be
// good, so on failure the caller sees null and not a half-made entity. Most of the calls here that
// make something follow this pattern.
outcome api_copy_entity(ENTITY* e, ENTITY*& copy) {
  copy = nullptr;
  if (!e) return outcome(ACIS_NULL_ENTITY);
  ENTITY* c = nullptr;
  outcome r = api_block([&] {
    c = copyTree(e);
    return outcome();
  });
  if (r.ok()) copy = c;
  return r;
}

outcome api_copy_body(BODY* body, BODY*& copy) {
  copy = nullptr;
  if (!body) return outcome(ACIS_NULL_ENTITY);
  ENTITY* c = nullptr;
  outcome r = api_copy_entity(body, c);
  // api_copy_entity has set c to null on failure, so copy is null then too and r carries the
  // reason.
  copy = static_cast<BODY*>(c);
  return r;
}

outcome api_copy_entity_contents(ENTITY* e, ENTITY*& copy, const SPAtransf& t) {
  copy = nullptr;
  if (!e) return outcome(ACIS_NULL_ENTITY);
  ENTITY* c = nullptr;
  outcome r = api_block([&] {
    // An identity transform is passed as null, which makes this the same plain copy as in
    // api_copy_entity.
    c = copyTree(e, t.identity() ? nullptr : &t);
    return outcome();
  });
  if (r.ok()) copy = c;
  return r;
}

// Booleans ---------------------------------------------------------------------------------------------

namespace {

bool hasSolid(const TopoDS_Shape& s) { return TopExp_Explorer(s, TopAbs_SOLID).More(); }

// The op is 0 for unite, 1 for intersect and 2 for subtract. The blank is the body that survives:
// it receives the result in place, so the caller's pointer to it stays good. The tool is used up
// and deleted on success, so its pointer must not be used afterwards.
outcome boolean(int op, BODY* tool, BODY* blank) {
  if (!tool || !blank) return outcome(ACIS_NULL_ENTITY);
  if (tool == blank) return outcome(ACIS_BAD_ARGUMENT);
  return api_block([&] {
    // The inputs' shapes alone where their graphs were never made: nothing is carried from those.
    const Form& fb = formOf(blank, true);
    // A half space or an unbounded sheet cuts as a shape sized to the blank; it carries nothing over.
    TopoDS_Shape b = cutterShape(tool, fb.shape);
    // This lists the forms that attributes can be carried from: the blank's, and the tool's when
    // it is an ordinary body. A tool that went through cutterShape is left out.
    std::vector<const Form*> inputs{&fb};
    // A null shape from cutterShape means the tool is neither a half space nor an unbounded sheet,
    // so its own form is used.
    if (b.IsNull()) {
      inputs.push_back(&formOf(tool, true));
      b = inputs.back()->shape;
    }
    TopoDS_Shape a = fb.shape;
    Handle(BRepTools_History) hist;
    // The answer settles three later steps together: whether the history is copied, whether the
    // result's graph is built at once, and whether carryAttributes runs. hist stays null when it
    // is false, so the steps that use it must keep the same condition.
    bool carries = carriesAttributes(inputs);
    TopoDS_Shape result;
    // Two sheets may be united, but an intersection or a subtraction needs a solid on at least one
    // side. The null tests come first so that hasSolid looks at real shapes. Neither body has been
    // given a result at this point.
    if (a.IsNull() || b.IsNull() || (!hasSolid(a) && !hasSolid(b) && op != 0)) sys_error(ACIS_BOOL_FAILED);
    {
      // The algorithm lives just for this scope, so its shape is taken out and its history is
      // copied before it goes. The blank is the first argument, which makes the cut blank minus
      // tool and not the other way round.
      std::unique_ptr<BRepAlgoAPI_BooleanOperation> algo;
      if (op == 0) algo.reset(new BRepAlgoAPI_Fuse(a, b));
      else if (op == 1) algo.reset(new BRepAlgoAPI_Common(a, b));
      else algo.reset(new BRepAlgoAPI_Cut(a, b));
      if (!algo->IsDone() || algo->HasErrors()) sys_error(ACIS_BOOL_FAILED);
      result = algo->Shape();
      // The history is needed only to carry attributes.
      if (carries) hist = new BRepTools_History(*algo->History());
    }
    // Faces on the same surface and edges on the same curve are merged; the last flag keeps
    // splines from being joined. Two unit boxes side by side fuse into a bar whose long sides are
    // each split in two, and after this step the bar has six faces again.
    ShapeUpgrade_UnifySameDomain unify(result, Standard_True, Standard_True, Standard_False);
    unify.Build();
    result = unify.Shape();
    // The merging step's history is added so that one history leads from the input faces to the
    // final ones. Without it, attributes on a face merged by unify would be looked up on a shape
    // that is no longer in the result.
    if (carries) hist->Merge(unify.History());
    // A result that carries nothing gets its graph when it is first looked at (often never: the next
    // Boolean takes its shape).
    BODY* out = carries ? bodyFromShape(result) : pendingBodyFromShape(result);
    if (carries) carryAttributes(inputs, out, OccHistory(hist));
    // The tool goes last because inputs may hold a pointer to its form, which carryAttributes has
    // just read.
    takeWorldResult(blank, out);
    loseTree(tool);
    return outcome();
  });
}

}  // namespace

outcome api_unite(BODY* tool, BODY* blank) { return boolean(0, tool, blank); }
outcome api_intersect(BODY* tool, BODY* blank) { return boolean(1, tool, blank); }
outcome api_subtract(BODY* tool, BODY* blank) { return boolean(2, tool, blank); }

// Lumps and wires are hung onto the end of the lists of the target as they are; nothing is
// intersected or merged, so overlapping lumps stay separate. On success from is deleted, and its
// pointer must not be used again.
outcome api_combine_body(BODY* from, BODY* to) {
  if (!from || !to) return outcome(ACIS_NULL_ENTITY);
  if (from == to) return outcome(ACIS_BAD_ARGUMENT);
  return api_block([&] {
    // Lumps keep their own coordinates: a transformed source is baked in first.
    BODY* src = from;
    SPAtransf tf = from->transform() ? from->transform()->transform() : SPAtransf();
    SPAtransf tt = to->transform() ? to->transform()->transform() : SPAtransf();
    // A point times a transform moves it, so tf takes it from the source's coordinates to the
    // world and the inverse of tt takes it on into the target's. With from moved by 5 along x and
    // to moved by 2, rel moves by 3, and the target's own 2 brings the lump back to 5.
    SPAtransf rel = tf * tt.inverse();
    if (!rel.identity()) {
      ENTITY* c = nullptr;
      check_outcome(api_copy_entity_contents(from, c, rel));
      src = static_cast<BODY*>(c);
      if (TRANSFORM* t = src->transform()) {
        src->set_transform(nullptr);
        t->lose();
      }
    }
    // The walk ends at the last lump, or at null when the target has none; the loop below then
    // makes the first moved lump the head of the list.
    LUMP* last = to->lump();
    while (last && last->next()) last = last->next();
    for (LUMP* l = src->lump(); l;) {
      LUMP* n = l->next();
      l->set_body(to);
      if (last) last->set_next(l);
      else to->set_lump(l);
      last = l;
      l = n;
    }
    WIRE* lw = to->wire();
    while (lw && lw->next()) lw = lw->next();
    for (WIRE* w = src->wire(); w;) {
      WIRE* n = w->next();
      w->set_owner(to);
      if (lw) lw->set_next(w);
      else to->set_wire(w);
      lw = w;
      w = n;
    }
    // The source lets go of its lists before the deletions below, which would otherwise take the
    // lumps and wires that now belong to the target. When src is a baked copy, both bodies go: the
    // emptied copy, and the untouched original with its contents.
    src->set_lump(nullptr);
    src->set_wire(nullptr);
    if (src != from) loseTree(src);
    loseTree(from);
    return outcome();
  });
}

// Check --------------------------------------------------------------------------------------------------

outcome api_check_entity(const ENTITY* e, insanity_list** list) {
  // With a list pointer the caller gets a list for any non-null entity, empty when no problem was
  // found and also when the block itself failed, so both the outcome and the count matter. Without
  // one the findings are dropped at the end.
  if (list) *list = nullptr;
  if (!e) return outcome(ACIS_NULL_ENTITY);
  insanity_list* problems = new insanity_list;
  outcome r = api_block([&] {
    std::vector<ENTITY*> all;
    collectTree(const_cast<ENTITY*>(e), all);
    for (ENTITY* x : all) {
      if (is_COEDGE(x)) {
        auto* c = static_cast<COEDGE*>(x);
        if (!c->edge()) problems->add(c, ERROR_TYPE, "coedge without edge");
        // The link test applies to all coedges, the meeting test on the next line to those in a
        // loop. wireBody joins the last coedge to the first even when the chain is open, so a wire
        // may rightly have neighbours that do not meet. Meeting is judged by the same vertex, not
        // by position.
        if (!c->next() || c->next()->previous() != c) problems->add(c, ERROR_TYPE, "coedge ring broken");
        else if (c->loop() && c->end() != c->next()->start()) problems->add(c, ERROR_TYPE, "coedges do not meet");
      } else if (is_EDGE(x)) {
        auto* ed = static_cast<EDGE*>(x);
        // An edge without a curve from a vertex to itself is a point (a wire of one point).
        if (!ed->start() || !ed->end() || (!ed->geometry() && ed->start() != ed->end()))
          problems->add(ed, ERROR_TYPE, "edge incomplete");
      } else if (is_FACE(x)) {
        if (!static_cast<FACE*>(x)->geometry()) problems->add(x, ERROR_TYPE, "face without surface");
      } else if (is_VERTEX(x)) {
        if (!static_cast<VERTEX*>(x)->geometry()) problems->add(x, ERROR_TYPE, "vertex without point");
      }
    }
    // This holds when there is at least one edge and no edge has a curve, as in the one-point wire
    // of api_make_wire. The any_of half matters because all_of is also true of a tree without
    // edges, which would then skip the shape check.
    const bool onlyPoints = std::all_of(all.begin(), all.end(), [](ENTITY* x) {
      return !is_EDGE(x) || !static_cast<EDGE*>(x)->geometry();
    }) && std::any_of(all.begin(), all.end(), [](ENTITY* x) { return is_EDGE(x); });
    // The shape is built and analysed just when the links above are sound, so a broken ring is
    // reported as itself and not as a shape that failed because of it.
    if (problems->count() == 0 && !onlyPoints) {
      TopoDS_Shape s = shapeOf(const_cast<ENTITY*>(e));
      if (s.IsNull()) problems->add(e, ERROR_TYPE, "no shape");
      else if (!BRepCheck_Analyzer(s).IsValid()) problems->add(e, ERROR_TYPE, "invalid geometry or topology");
    }
    return outcome();
  });
  if (list) *list = problems;
  else delete problems;
  return r;
}

// Collecting ---------------------------------------------------------------------------------------------

namespace {
// What is found is added to what the list already holds, so one list can collect from several
// entities. The caller has to start with an empty list to get this entity's parts alone.
outcome gather(ENTITY* e, ENTITY_LIST& list, bool (*kind)(const ENTITY*)) {
  if (!e) return outcome(ACIS_NULL_ENTITY);
  std::vector<ENTITY*> all;
  collectTree(e, all);
  for (ENTITY* x : all)
    if (kind(x)) list.add(x);
  return outcome();
}
}  // namespace

outcome api_get_lumps(ENTITY* e, ENTITY_LIST& l) { return gather(e, l, is_LUMP); }
outcome api_get_shells(ENTITY* e, ENTITY_LIST& l) { return gather(e, l, is_SHELL); }
outcome api_get_faces(ENTITY* e, ENTITY_LIST& l) { return gather(e, l, is_FACE); }
outcome api_get_loops(ENTITY* e, ENTITY_LIST& l) { return gather(e, l, is_LOOP); }
outcome api_get_coedges(ENTITY* e, ENTITY_LIST& l) { return gather(e, l, is_COEDGE); }
outcome api_get_edges(ENTITY* e, ENTITY_LIST& l) { return gather(e, l, is_EDGE); }
outcome api_get_vertices(ENTITY* e, ENTITY_LIST& l) { return gather(e, l, is_VERTEX); }
outcome api_get_wires(ENTITY* e, ENTITY_LIST& l) { return gather(e, l, is_WIRE); }

void sg_q_edges_around_vertex(VERTEX* v, ENTITY_LIST* edges) {
  if (!v || !edges) return;
  // Edges already lost can still be listed at the vertex, so they are passed over.
  for (int i = 0; i < v->count_edges(); ++i)
    if (!v->edge(i)->is_lost()) edges->add(v->edge(i));
}

// Edges and wires ------------------------------------------------------------------------------------------

namespace {
VERTEX* vertexAt(const SPAposition& p) { return new VERTEX(new APOINT(p)); }
}  // namespace

outcome api_mk_ed_line(const SPAposition& a, const SPAposition& b, EDGE*& edge) {
  edge = nullptr;
  if ((b - a).len() < SPAresabs) return outcome(ACIS_DEGENERATE);
  EDGE* e = nullptr;
  outcome r = api_block([&] {
    SPAunit_vector d = normalise(b - a);
    // The direction is a unit vector, so the parameter is the distance from a: from (0,0,0) to
    // (3,4,0) the range is 0 to 5. moveGeometry relies on this when it scales the ranges of
    // straight edges.
    SPAinterval range(0.0, (b - a).len());
    e = new EDGE(vertexAt(a), vertexAt(b), new STRAIGHT(straight(a, d)), FORWARD, &range);
    return outcome();
  });
  if (r.ok()) edge = e;
  return r;
}

outcome api_mk_ed_ellipse(const SPAposition& centre, const SPAunit_vector& normal, const SPAvector& major, double ratio,
                          double start, double end, EDGE*& edge) {
  edge = nullptr;
  // The length test on the normal catches a zero unit vector. The ratio may exceed 1 by rounding,
  // up to 1e-12, and is cut back to 1 when the ellipse is built. The range must run upwards.
  if (major.len() < SPAresabs || normal.len() < 0.5 || ratio <= 0.0 || ratio > 1.0 + 1e-12 || end <= start)
    return outcome(ACIS_BAD_ARGUMENT);
  EDGE* e = nullptr;
  outcome r = api_block([&] {
    // The major axis made perpendicular to the normal.
    SPAvector m = major - (major % normal) * normal;
    if (m.len() < SPAresabs) sys_error(ACIS_DEGENERATE);
    ellipse el(centre, normal, m, std::min(ratio, 1.0));
    // A full turn has one vertex for both ends. Two vertices at the same place would read as an
    // open edge wherever ends are compared by pointer, as api_closed_wire does.
    bool full = std::fabs(end - start - 6.283185307179586) < 1e-10;
    VERTEX* v1 = vertexAt(el.eval_position(start));
    VERTEX* v2 = full ? v1 : vertexAt(el.eval_position(end));
    SPAinterval range(start, end);
    e = new EDGE(v1, v2, new ELLIPSE(el), FORWARD, &range);
    return outcome();
  });
  if (r.ok()) edge = e;
  return r;
}

outcome api_mk_ed_int_ctrlpts(int degree, bool rational, bool closed, bool periodic, int n, const SPAposition* pts,
                              const double* weights, double ptol, int nk, const double* knots, double ktol,
                              EDGE*& edge) {
  edge = nullptr;
  bs3_curve c = bs3_curve_from_ctrlpts(degree, rational, closed, periodic, n, pts, weights, ptol, nk, knots, ktol);
  if (!c) return outcome(ACIS_BAD_SPLINE);
  EDGE* e = nullptr;
  outcome r = api_block([&] {
    SPAinterval range = bs3_curve_range(c);
    VERTEX* v1 = vertexAt(pos(c->c->Value(range.start_pt())));
    // A closed spline shares its vertex between both ends, for the same reason as a full ellipse.
    VERTEX* v2 = bs3_curve_closed(c) ? v1 : vertexAt(pos(c->c->Value(range.end_pt())));
    e = new EDGE(v1, v2, new INTCURVE(intcurve(c)), FORWARD, &range);
    return outcome();
  });
  if (r.ok()) edge = e;
  return r;
}

outcome api_edge(EDGE* in, EDGE*& out) {
  out = nullptr;
  if (!is_EDGE(in)) return outcome(in ? ACIS_WRONG_TYPE : ACIS_NULL_ENTITY);
  ENTITY* c = nullptr;
  outcome r = api_block([&] {
    c = copyTree(in);
    return outcome();
  });
  if (r.ok()) out = static_cast<EDGE*>(c);
  return r;
}

namespace {
// A wire body of coedges on the edges in order (FORWARD, or reversed where the chain needs it).
BODY* wireBody(const std::vector<EDGE*>& edges) {
  COEDGE* first = nullptr;
  COEDGE* prev = nullptr;
  // The first edge runs towards the second: edges come in chain order but in either direction.
  auto meets = [](VERTEX* v, EDGE* e) {
    if (!v || !e) return false;
    // Vertices meet when they are the same one or lie within SPAresabs of each other, since edges
    // made one by one have vertices of their own.
    for (VERTEX* w : {e->start(), e->end()})
      if (w && (w == v || (w->geometry()->coords() - v->geometry()->coords()).len() < SPAresabs)) return true;
    return false;
  };
  // The first edge is turned just when its end misses the second edge and its start meets it.
  // Edges 1 to 0 and 1 to 2 make the first one run 0 to 1, and the second then follows forwards.
  // When both ends meet the second edge, the first stays forward.
  const bool firstReversed = edges.size() > 1 && !meets(edges[0]->end(), edges[1]) && meets(edges[0]->start(), edges[1]);
  for (EDGE* e : edges) {
    REVBIT sense = !prev && firstReversed ? REVERSED : FORWARD;
    if (prev) {
      VERTEX* end = prev->end();
      // An edge that arrives by its end is reversed. A closed edge has the same vertex at both
      // ends and stays forward, which is what the second half of the test is for.
      if (e->end() == end && e->start() != end) sense = REVERSED;
      else if (e->start() != end) {
        // Meeting by position only: share the vertex so the chain is one.
        SPAposition at = end->geometry()->coords();
        // The start is tried before the end, so an edge with both ends in reach runs forward. The
        // chain's vertex replaces the edge's own, and the old one is deleted once no edge uses it.
        // An edge that fits by neither end is still chained, and the gap remains.
        if (e->start() && (e->start()->geometry()->coords() - at).len() < SPAresabs) {
          VERTEX* old = e->start();
          e->set_start(end);
          if (old->count_edges() == 0) loseTree(old);
        } else if (e->end() && (e->end()->geometry()->coords() - at).len() < SPAresabs) {
          VERTEX* old = e->end();
          e->set_end(end);
          sense = REVERSED;
          if (old->count_edges() == 0) loseTree(old);
        }
      }
    }
    COEDGE* c = new COEDGE(e, sense, prev, nullptr);
    e->set_coedge(c);
    if (!first) first = c;
    prev = c;
  }
  if (!first) sys_error(ACIS_NO_RESULT);
  // The ring closes; the first coedge's start vertex is shared when the chain closes by position.
  if (prev->end() != first->start() && (prev->end()->geometry()->coords() - first->start()->geometry()->coords()).len() <
                                            SPAresabs && prev->edge() != first->edge()) {
    // The vertex to replace is the one where the last coedge finishes: the edge's end when it runs
    // forward, its start when reversed. The condition above leaves out a wire of a single edge,
    // whose two ends are not joined here.
    EDGE* e = prev->edge();
    VERTEX* old = prev->end();
    if (prev->sense() == FORWARD) e->set_end(first->start());
    else e->set_start(first->start());
    if (old->count_edges() == 0) loseTree(old);
  }
  // The links form a ring even for an open chain, and ringOf uses this to find its stop. Whether a
  // wire is closed therefore has to be read from the vertices, not from next and previous.
  prev->set_next(first);
  first->set_previous(prev);
  // The wire hangs from a shell in a lump, not from the body directly, so code looking for wires
  // has to search the shells too, as bodyHas does. The back links set here let bodyOf climb from
  // an entity to its body.
  WIRE* w = new WIRE(first, nullptr);
  SHELL* s = new SHELL(w, nullptr, nullptr);
  w->set_owner(s);
  LUMP* l = new LUMP(s, nullptr);
  s->set_lump(l);
  BODY* b = new BODY(l);
  l->set_body(b);
  return b;
}
}  // namespace

outcome api_make_ewire(int n, EDGE* edges[], BODY*& wire) {
  wire = nullptr;
  if (n <= 0 || !edges) return outcome(ACIS_BAD_ARGUMENT);
  // The edges go into the wire themselves, not as copies, and may lose vertices to their
  // neighbours. One that already has a coedge is refused, since wireBody sets the edge's coedge
  // and would take it from its present wire or face.
  for (int i = 0; i < n; ++i)
    if (!is_EDGE(edges[i]) || edges[i]->coedge()) return outcome(ACIS_WRONG_TYPE);
  BODY* b = nullptr;
  outcome r = api_block([&] {
    b = wireBody(std::vector<EDGE*>(edges, edges + n));
    return outcome();
  });
  if (r.ok()) wire = b;
  return r;
}

outcome api_make_wire(BODY* body, int n, const SPAposition pts[], BODY*& wire) {
  wire = nullptr;
  if (n < 1 || !pts) return outcome(ACIS_BAD_ARGUMENT);
  if (n == 1) {
    // A wire of one point: an edge without a curve from the point to itself (the point of a skin).
    if (body) return outcome(ACIS_BAD_ARGUMENT);
    BODY* b = nullptr;
    outcome r = api_block([&] {
      VERTEX* v = new VERTEX(new APOINT(pts[0]));
      // The edge has neither curve nor range, and one vertex at both ends. api_check_entity knows
      // this form and does not report it as incomplete.
      EDGE* e = new EDGE(v, v, nullptr, FORWARD, nullptr);
      v->set_edge(e);
      COEDGE* c = new COEDGE(e, FORWARD, nullptr, nullptr);
      e->set_coedge(c);
      // A ring of one: the coedge is its own neighbour on both sides, which satisfies the ring
      // test of api_check_entity.
      c->set_next(c);
      c->set_previous(c);
      WIRE* w = new WIRE(c, nullptr);
      SHELL* s = new SHELL(w, nullptr, nullptr);
      w->set_owner(s);
      LUMP* l = new LUMP(s, nullptr);
      s->set_lump(l);
      b = new BODY(l);
      l->set_body(b);
      return outcome();
    });
    if (r.ok()) wire = b;
    return r;
  }
  BODY* b = nullptr;
  outcome r = api_block([&] {
    std::vector<EDGE*> edges;
    VERTEX* prev = vertexAt(pts[0]);
    for (int i = 1; i < n; ++i) {
      if ((pts[i] - pts[i - 1]).len() < SPAresabs) sys_error(ACIS_DEGENERATE);
      // When the last point falls on the first, the last edge ends at the first vertex and the
      // wire is closed by topology. The five points of a square with the first repeated give four
      // edges and four vertices. Two points cannot close; they would have failed the length test
      // above.
      bool closes = i == n - 1 && n > 2 && (pts[i] - pts[0]).len() < SPAresabs;
      VERTEX* v = closes ? edges.front()->start() : vertexAt(pts[i]);
      double len = (pts[i] - pts[i - 1]).len();
      SPAinterval range(0.0, len);
      edges.push_back(new EDGE(prev, v, new STRAIGHT(straight(pts[i - 1], normalise(pts[i] - pts[i - 1]))), FORWARD, &range));
      prev = v;
    }
    b = wireBody(edges);
    if (body) {
      // The new wire has no transform, so its points count as placed coordinates: with the body
      // moved by 10 along x, a point at x = 12 is stored as 2. The wire's own body is deleted by
      // the call, so the caller gets back the body that was passed in.
      check_outcome(api_combine_body(b, body));
      b = body;
    }
    return outcome();
  });
  if (r.ok()) wire = b;
  return r;
}

outcome api_get_curve_ends(EDGE* e, SPAposition& start, SPAposition& end) {
  if (!is_EDGE(e)) return outcome(e ? ACIS_WRONG_TYPE : ACIS_NULL_ENTITY);
  start = e->start_pos();
  end = e->end_pos();
  return outcome();
}

outcome api_get_ellipse_parameters(EDGE* e, SPAposition& centre, SPAunit_vector& normal, SPAvector& major,
                                   double& ratio, double& start, double& end) {
  if (!is_EDGE(e)) return outcome(e ? ACIS_WRONG_TYPE : ACIS_NULL_ENTITY);
  if (!is_ELLIPSE(e->geometry())) return outcome(ACIS_WRONG_TYPE);
  // The values are those of the stored curve with the edge's range; the transform of a body around
  // the edge is not applied. get_owner_transf gives that transform.
  const ellipse& el = static_cast<const ELLIPSE*>(e->geometry())->def();
  centre = el.centre;
  normal = el.normal;
  major = el.major_axis;
  ratio = el.radius_ratio;
  start = e->curve_range().start_pt();
  end = e->curve_range().end_pt();
  return outcome();
}

namespace {
// The ring is gathered before it is used, so callers can relink coedges while going through it.
// The walk stops at a null link, on coming back to first, or at the cap, which ends a damaged
// chain that circles without reaching first again.
std::vector<COEDGE*> ringOf(COEDGE* first) {
  std::vector<COEDGE*> r;
  for (COEDGE* c = first; c;) {
    r.push_back(c);
    c = c->next();
    if (c == first || r.size() > 10000000) break;
  }
  return r;
}
// A body answers itself, and a free entity gives null.
BODY* bodyOf(ENTITY* e) {
  for (; e; e = e->owner())
    if (is_BODY(e)) return static_cast<BODY*>(e);
  return nullptr;
}
}  // namespace

bool is_planar_wire(WIRE* w, SPAposition& centroid, SPAunit_vector& normal, bool, bool) {
  if (!w || !w->coedge()) return false;
  std::vector<SPAposition> pts;
  for (COEDGE* c : ringOf(w->coedge())) {
    EDGE* e = c->edge();
    const SPAinterval& r = e->curve_range();
    // Eight points at even steps from the start of the range let curved edges show whether they
    // leave the plane. A range of 0 to 8 is sampled at 0, 1, up to 7; the far end is left out
    // here.
    for (int k = 0; k < 8; ++k) pts.push_back(e->geometry()->equation().eval_position(r.start_pt() + r.length() * k / 8.0));
  }
  pts.push_back(w->coedge()->end_pos());
  // Newell's normal and the mean point; planar when every point lies on that plane.
  SPAvector n;
  SPAposition c;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const SPAposition& a = pts[i];
    const SPAposition& b = pts[(i + 1) % pts.size()];
    // The sum over neighbouring points is twice the enclosed area along the normal, whatever point
    // it starts from. For the unit square run counter-clockwise in z = 0, just the side from (1,1)
    // to (0,1) adds to z, with 1 times 2, so the normal is +z with length 2.
    n = n + SPAvector((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()), (a.x() - b.x()) * (a.y() + b.y()));
    c = c + SPAvector(a.x(), a.y(), a.z()) / (double)pts.size();
  }
  // The length of n is an area, which is why the tolerance is squared.
  if (n.len() < SPAresabs * SPAresabs) {
    // No enclosed area (a figure eight): the plane of its widest triangle.
    std::size_t far = 0;
    for (std::size_t i = 1; i < pts.size(); ++i)
      if ((pts[i] - pts[0]).len() > (pts[far] - pts[0]).len()) far = i;
    for (std::size_t i = 1; i < pts.size(); ++i) {
      SPAvector x = (pts[far] - pts[0]) * (pts[i] - pts[0]);
      if (x.len() > n.len()) n = x;
    }
    // Straight: not a face's boundary.
    if (n.len() < SPAresabs * SPAresabs) return false;
  }
  // Both results are written before the plane test, so they may have changed even when the answer
  // is false. The centroid is the mean of the sampled points, not the centre of the area.
  normal = normalise(n);
  centroid = c;
  for (const SPAposition& p : pts)
    if (std::fabs((p - c) % normal) > SPAresabs * 10) return false;
  return true;
}

// The first wire alone is looked at, and its coedges must share vertices; ends that merely lie at
// the same place do not count, which is why wireBody merges them. A ring of one compares the
// edge's own end and start. A null body has no wires and reads as not closed.
outcome api_closed_wire(BODY* b) {
  ENTITY_LIST ws;
  api_get_wires(b, ws);
  if (ws.count() == 0) return outcome(ACIS_WIRE_NOT_CLOSED);
  WIRE* w = static_cast<WIRE*>(ws[0]);
  auto ring = ringOf(w->coedge());
  for (std::size_t i = 0; i < ring.size(); ++i)
    if (ring[i]->end() != ring[(i + 1) % ring.size()]->start()) return outcome(ACIS_WIRE_NOT_CLOSED);
  return outcome();
}

outcome api_check_wire_self_inters(BODY* b) {
  ENTITY_LIST ws;
  api_get_wires(b, ws);
  if (ws.count() == 0) return outcome(ACIS_NULL_ENTITY);
  return api_block([&] {
    TopoDS_Shape s = shapeOf(ws[0]);
    TopoDS_Wire w = TopoDS::Wire(s);
    // A wire of a plane: a face on it is valid only when the wire does not cross itself.
    BRepBuilderAPI_MakeFace mk(w, Standard_True);
    // Faces are asked for on planes alone, so a wire for which no plane is found ends here with
    // the same error number as one that crosses itself.
    if (!mk.IsDone()) sys_error(ACIS_WIRE_SELF_INT);
    BRepCheck_Analyzer check(mk.Face());
    if (!check.IsValid()) sys_error(ACIS_WIRE_SELF_INT);
    return outcome();
  });
}

outcome api_cover_wire(WIRE* w, const surface* surf, FACE*& face) {
  face = nullptr;
  if (!w) return outcome(ACIS_NULL_ENTITY);
  FACE* f = nullptr;
  outcome r = api_block([&] {
    SPAposition c;
    SPAunit_vector n;
    // From a given plane just the normal is used; the face's plane is laid through the wire's
    // first point below. With no surface, or one of another kind, the normal is worked out from
    // the wire itself.
    if (surf && surf->type() == PLANE_TYPE) n = static_cast<const plane*>(surf)->normal;
    else if (!is_planar_wire(w, c, n)) sys_error(ACIS_WIRE_NOT_PLANAR);
    SHELL* shell = w->shell();
    if (!shell) sys_error(ACIS_BAD_TOPOLOGY);
    // The wire's coedges become the face's loop.
    COEDGE* first = w->coedge();
    // The wire is taken out of the shell's list, either by moving the head or by linking its
    // predecessor past it. The new face then goes into the same shell, so it stays part of the
    // wire's body.
    SHELL* s = shell;
    if (s->wire() == w) s->set_wire(w->next());
    else
      for (WIRE* x = s->wire(); x; x = x->next())
        if (x->next() == w) {
          x->set_next(w->next());
          break;
        }
    LOOP* loop = new LOOP(first, nullptr);
    plane pl(first->start_pos(), n);
    f = new FACE(loop, s->face(), new PLANE(pl), FORWARD);
    f->set_shell(s);
    s->set_face(f);
    // The coedges belong to the loop now, so the wire lets go of them before it is deleted.
    w->set_coedge(nullptr);
    w->lose();
    // The loop runs counter-clockwise about the normal: the face's sense follows.
    SPAvector area;
    // The cross products of successive vertices add up to twice the area vector. A unit square run
    // counter-clockwise about +z gives 0, 1, 1 and 0, so 2 along z, and the sense stays forward;
    // run clockwise it gives -2 and the face is reversed.
    for (COEDGE* co : ringOf(first)) {
      SPAposition a = co->start_pos(), b = co->end_pos();
      area = area + SPAvector(a.x(), a.y(), a.z()) * SPAvector(b.x(), b.y(), b.z());
    }
    if (area % n < 0) f->set_sense(REVERSED);
    return outcome();
  });
  if (r.ok()) face = f;
  return r;
}

outcome api_reverse_face(FACE* f) {
  if (!f) return outcome(ACIS_NULL_ENTITY);
  return api_block([&] {
    f->set_sense(f->sense() == FORWARD ? REVERSED : FORWARD);
    for (LOOP* l = f->loop(); l; l = l->next()) {
      // The ring is collected first because the loop below swaps the links it would otherwise be
      // following. In a ring A, B, C, coedge A ends with C as next and B as previous. The edges
      // and their curves are shared with neighbouring faces and are left alone.
      auto ring = ringOf(l->start());
      for (COEDGE* c : ring) {
        COEDGE* n = c->next();
        c->set_next(c->previous());
        c->set_previous(n);
        c->set_sense(c->sense() == FORWARD ? REVERSED : FORWARD);
      }
    }
    return outcome();
  });
}

// The new bodies hold copies, and the faces passed in are deleted, so the entries of faces must
// not be used after a successful call. The flag is ignored.
outcome api_unhook_faces(ENTITY_LIST& faces, bool, ENTITY_LIST& bodies) {
  return api_block([&] {
    for (int i = 0; i < faces.count(); ++i) {
      if (!is_FACE(faces[i])) sys_error(ACIS_WRONG_TYPE);
      FACE* f = static_cast<FACE*>(faces[i]);
      BODY* owner = bodyOf(f);
      // The old body's transform is worked into the copy, because the new body gets none and the
      // face has to stay where it was.
      SPAtransf t = owner && owner->transform() ? owner->transform()->transform() : SPAtransf();
      ENTITY* c = nullptr;
      check_outcome(api_copy_entity_contents(f, c, t));
      FACE* nf = static_cast<FACE*>(c);
      // Partners of the copy are the copy's own.
      for (LOOP* l = nf->loop(); l; l = l->next())
        for (COEDGE* co : ringOf(l->start())) co->set_partner(nullptr);
      SHELL* s = new SHELL(nf, nullptr, nullptr);
      nf->set_shell(s);
      LUMP* lp = new LUMP(s, nullptr);
      s->set_lump(lp);
      BODY* b = new BODY(lp);
      lp->set_body(b);
      bodies.add(b);
      // Out of the old body: off its shell's list, out of its edges' partner rings.
      if (SHELL* sh = f->shell()) {
        if (sh->face() == f) sh->set_face(f->next());
        else
          for (FACE* x = sh->face(); x; x = x->next())
            if (x->next() == f) {
              x->set_next(f->next());
              break;
            }
      }
      for (LOOP* l = f->loop(); l; l = l->next())
        for (COEDGE* co : ringOf(l->start())) {
          EDGE* e = co->edge();
          COEDGE* p = co->partner();
          if (p && p != co) {
            // Partners form a ring around the edge, so the walk finds the coedge that points at co
            // and links it past co. In a ring p, q, co, q ends up pointing at p. With just p and
            // co, p would point at itself and gets null instead, which marks a free edge.
            COEDGE* before = p;
            while (before->partner() != co) before = before->partner();
            before->set_partner(co->partner() == before ? nullptr : co->partner());
            // The edge stays with the neighbours, so it must not point at the departing coedge,
            // and the departing coedge lets go of it so that deleting the face does not reach it.
            if (e->coedge() == co) e->set_coedge(p);
            co->set_edge(nullptr);
          } else if (e) {
            // The edge was this face's alone and goes with it; a vertex that other edges still use
            // stays with them.
            for (VERTEX* v : {e->start(), e->end()}) {
              if (!v || v->count_edges() < 2) continue;
              // Both ends are tested because a closed edge has the vertex twice. The vertex then
              // has to name one of the edges that stay as its own.
              if (e->start() == v) e->set_start(nullptr);
              if (e->end() == v) e->set_end(nullptr);
              if (v->edge() == e) v->set_edge(v->edge(0));
            }
          }
        }
      // The face is cut from the next face and from its shell, so the deletion stays within this
      // face.
      f->set_next(nullptr);
      f->set_shell(nullptr);
      loseTree(f);
    }
    return outcome();
  });
}

// Transforms ------------------------------------------------------------------------------------------

namespace {
// Moves the geometry an entity owns (points, surfaces, curves, straight edges' ranges by the scale).
void moveGeometry(ENTITY* e, const SPAtransf& t) {
  // A point or curve can be shared by several owners and must move once, so this depends on
  // collectTree listing an entity a single time.
  std::vector<ENTITY*> all;
  collectTree(e, all);
  for (ENTITY* x : all) {
    if (auto* p = dynamic_cast<APOINT*>(x)) p->set_coords(p->coords() * t);
    else if (auto* s = dynamic_cast<SURFACE*>(x)) s->equation_for_update().apply(t);
    else if (auto* c = dynamic_cast<CURVE*>(x)) c->equation_for_update().apply(t);
  }
  // A straight edge's parameter is a distance, so its range grows with the scale: 0 to 5 under a
  // scaling of 2 becomes 0 to 10. An ellipse's parameter is an angle and needs no change.
  for (ENTITY* x : all)
    if (is_EDGE(x) && is_STRAIGHT(static_cast<EDGE*>(x)->geometry())) {
      auto* ed = static_cast<EDGE*>(x);
      const SPAinterval& r = ed->curve_range();
      ed->set_param_range(SPAinterval(r.start_pt() * t.scaling(), r.end_pt() * t.scaling()));
    }
  ++g_epoch;
}
}  // namespace

outcome api_transform_entity(ENTITY* e, const SPAtransf& t) {
  if (!e) return outcome(ACIS_NULL_ENTITY);
  return api_block([&] {
    Building building;
    if (is_BODY(e)) {
      BODY* b = static_cast<BODY*>(e);
      // The new transform is applied after the one the body has. A body moved by 2 along x and
      // then turned 90 degrees about z has its origin at (0,2,0), not at (2,0,0). The geometry
      // itself is not touched.
      if (TRANSFORM* tr = b->transform()) tr->set_transform(tr->transform() * t);
      else b->set_transform(new TRANSFORM(t));
      return outcome();
    }
    // Free topology takes the transform into its geometry.
    moveGeometry(e, t);
    return outcome();
  });
}

outcome api_change_body_trans(BODY* body, TRANSFORM* t, bool negate) {
  if (!body) return outcome(ACIS_NULL_ENTITY);
  if (!is_BODY(body)) return outcome(ACIS_WRONG_TYPE);
  if (negate) return outcome(ACIS_NOT_IMPLEMENTED);
  return api_block([&] {
    Building building;
    TRANSFORM* old = body->transform();
    // The old transform is worked into the geometry, so the new one acts on the body as it was
    // placed. It is copied out first because the entity that holds it is deleted. A null t leaves
    // the body where it was, without a transform.
    if (old) {
      SPAtransf folded = old->transform();
      body->set_transform(nullptr);
      old->lose();
      moveGeometry(body, folded);
    }
    body->set_transform(t);
    ++g_epoch;
    return outcome();
  });
}

surface* trans_surface(const surface& s, const SPAtransf* t) {
  // The copy is new and belongs to the caller; s is not changed, and a null t gives a plain copy.
  surface* copy = s.make_copy();
  if (t) copy->apply(*t);
  return copy;
}

bool is_closed_solid_body(const BODY* body) {
  if (!body || !body->lump() || body->wire()) return false;
  for (const LUMP* l = body->lump(); l; l = l->next()) {
    if (!l->shell()) return false;
    for (const SHELL* s = l->shell(); s; s = s->next()) {
      if (s->wire() || !s->face()) return false;
      for (const FACE* f = s->face(); f; f = f->next())
        if (f->sides() == DOUBLE_SIDED) return false;
    }
  }
  // Closed: every edge between two of the faces' coedges (as the shape's shells tell).
  try {
    // A lump counts as closed when the shape has a solid for it. One closed and one open lump give
    // one solid against two lumps, so the answer is false. A body whose shape cannot be made also
    // answers false, as the exception is caught here.
    const Form& form = formOf(const_cast<BODY*>(body));
    int solids = 0;
    for (TopExp_Explorer ex(form.shape, TopAbs_SOLID); ex.More(); ex.Next()) ++solids;
    int lumps = 0;
    for (const LUMP* l = body->lump(); l; l = l->next()) ++lumps;
    return solids == lumps;
  } catch (...) {
    return false;
  }
}

namespace {
// Wires can hang from the body or from a shell, so both places are searched. A subshell counts as
// faces without being opened. A null body has neither, which makes is_mixed_body and is_wire_body
// answer false for it.
void bodyHas(const BODY* body, bool& faces, bool& wires) {
  faces = wires = false;
  if (!body) return;
  if (body->wire()) wires = true;
  for (const LUMP* l = body->lump(); l; l = l->next())
    for (const SHELL* s = l->shell(); s; s = s->next()) {
      if (s->face() || s->subshell()) faces = true;
      if (s->wire()) wires = true;
    }
}
}  // namespace

bool is_mixed_body(const BODY* body) {
  bool faces, wires;
  bodyHas(body, faces, wires);
  return faces && wires;
}

bool is_wire_body(const BODY* body) {
  bool faces, wires;
  bodyHas(body, faces, wires);
  return wires && !faces;
}

SPAtransf get_owner_transf(const ENTITY* e) {
  BODY* b = bodyOf(const_cast<ENTITY*>(e));
  return b && b->transform() ? b->transform()->transform() : SPAtransf();
}

// Primitives -------------------------------------------------------------------------------------------

namespace {
// This is the common frame of the solid makers: make returns a shape or leaves through sys_error,
// and body stays null unless the whole block succeeds.
template <class Make>
outcome primitive(BODY*& body, Make make) {
  body = nullptr;
  BODY* b = nullptr;
  outcome r = api_block([&] {
    TopoDS_Shape s = make();
    if (s.IsNull()) sys_error(ACIS_NO_RESULT);
    b = bodyFromShape(s);
    return outcome();
  });
  if (r.ok()) body = b;
  return r;
}

// A direction perpendicular to the axis: along xpt when given.
gp_Dir referenceDir(const gp_Dir& axis, const SPAvector* towards) {
  // The part along the axis is removed: for the z axis, (3,0,4) becomes (3,0,0) and gives x. A
  // vector parallel to the axis leaves nothing, so the choice falls to the frame Open CASCADE
  // picks, as it does when no vector is given.
  if (towards) {
    gp_Vec v = vec(*towards);
    v -= gp_Vec(axis) * v.Dot(gp_Vec(axis));
    if (v.Magnitude() > 1e-12) return gp_Dir(v);
  }
  gp_Ax2 ax(gp_Pnt(0, 0, 0), axis);
  return ax.XDirection();
}

// An elliptic section: major along x of the frame, minor along y.
TopoDS_Wire ellipseWire(const gp_Ax2& ax, double major, double minor) {
  TopoDS_Edge e;
  if (std::fabs(major - minor) < 1e-12) e = BRepBuilderAPI_MakeEdge(gp_Circ(ax, major));
  else if (major > minor) e = BRepBuilderAPI_MakeEdge(gp_Elips(ax, major, minor));
  else {
    // gp_Elips needs its first radius to be the larger one. When minor is larger, the frame is
    // turned so that its x is the old y and the radii change places: major 2 and minor 3 give a
    // radius of 3 along the old y, the same outline as asked for.
    gp_Ax2 turned(ax.Location(), ax.Direction(), ax.YDirection());
    e = BRepBuilderAPI_MakeEdge(gp_Elips(turned, minor, major));
  }
  return BRepBuilderAPI_MakeWire(e);
}

TopoDS_Shape coneShape(const gp_Pnt& bottom, const gp_Pnt& top, double major, double minor, double topMajor,
                       const SPAvector* towards) {
  gp_Vec axisV(bottom, top);
  double h = axisV.Magnitude();
  if (h < SPAresabs || major < SPAresabs || minor < SPAresabs || topMajor < 0) sys_error(ACIS_DEGENERATE);
  gp_Dir axis(axisV);
  gp_Ax2 ax(bottom, axis, referenceDir(axis, towards));
  // Round sections use the exact cylinder or cone. An elliptic base with an equal top is pushed
  // along the axis as a prism, and one that tapers is lofted between two sections.
  if (std::fabs(major - minor) < 1e-12) {
    if (std::fabs(topMajor - major) < 1e-12) return BRepPrimAPI_MakeCylinder(ax, major, h).Shape();
    return BRepPrimAPI_MakeCone(ax, major, topMajor, h).Shape();
  }
  TopoDS_Wire base = ellipseWire(ax, major, minor);
  if (std::fabs(topMajor - major) < 1e-12) {
    TopoDS_Face f = BRepBuilderAPI_MakeFace(base, Standard_True);
    return BRepPrimAPI_MakePrism(f, axisV).Shape();
  }
  BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True);
  loft.AddWire(base);
  // The top section takes its x direction from the bottom one, so the two ellipses line up and the
  // loft does not twist. Its minor radius keeps the base's ratio: 4 by 2 with a top of 2 gives 2
  // by 1. A top below SPAresabs becomes an apex.
  gp_Ax2 tax(top, axis, ax.XDirection());
  if (topMajor < SPAresabs) loft.AddVertex(BRepBuilderAPI_MakeVertex(top));
  else loft.AddWire(ellipseWire(tax, topMajor, minor * topMajor / major));
  loft.Build();
  if (!loft.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
  return loft.Shape();
}
}  // namespace

outcome api_solid_block(const SPAposition& a, const SPAposition& b, BODY*& body) {
  return primitive(body, [&] {
    // The corners may be any two opposite ones; they are sorted per axis first, so the size test
    // below sees no negative lengths.
    gp_Pnt lo(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z()));
    gp_Pnt hi(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z()));
    if (hi.X() - lo.X() < SPAresabs || hi.Y() - lo.Y() < SPAresabs || hi.Z() - lo.Z() < SPAresabs)
      sys_error(ACIS_DEGENERATE);
    return BRepPrimAPI_MakeBox(lo, hi).Shape();
  });
}

outcome api_solid_sphere(const SPAposition& c, double r, BODY*& body) {
  return primitive(body, [&] {
    if (r < SPAresabs) sys_error(ACIS_DEGENERATE);
    return BRepPrimAPI_MakeSphere(pnt(c), r).Shape();
  });
}

outcome api_solid_torus(const SPAposition& c, double major, double minor, BODY*& body) {
  return primitive(body, [&] {
    // The tube has to stay clear of the axis, so a major radius of 5 with a minor of 5 is refused.
    if (minor < SPAresabs || major - minor < SPAresabs) sys_error(ACIS_DEGENERATE);
    return BRepPrimAPI_MakeTorus(gp_Ax2(pnt(c), gp_Dir(0, 0, 1)), major, minor).Shape();
  });
}

outcome api_solid_cylinder_cone(const SPAposition& bottom, const SPAposition& top, double major, double minor,
                                double topMajor, const SPAposition* xpt, BODY*& body) {
  return primitive(body, [&] {
    SPAvector towards = xpt ? *xpt - bottom : SPAvector();
    return coneShape(pnt(bottom), pnt(top), major, minor, topMajor, xpt ? &towards : nullptr);
  });
}

outcome api_make_frustum(double h, double r1, double r2, double top, BODY*& body) {
  return primitive(body, [&] {
    if (h < SPAresabs) sys_error(ACIS_DEGENERATE);
    return coneShape(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, h), r1, r2, top, nullptr);
  });
}

outcome api_make_pyramid(double h, double r1, double r2, double top, int sides, BODY*& body) {
  if (sides < 3) {
    // primitive, which otherwise clears body, is not reached on this path.
    body = nullptr;
    return outcome(ACIS_FEW_SIDES);
  }
  return primitive(body, [&] {
    // The height may be negative here, which builds the pyramid down along -z; api_make_frustum
    // refuses that.
    if (std::fabs(h) < SPAresabs || r1 < SPAresabs || r2 < SPAresabs || top < 0) sys_error(ACIS_DEGENERATE);
    auto polygon = [&](double z, double scale) {
      BRepBuilderAPI_MakePolygon p;
      for (int i = 0; i < sides; ++i) {
        // The corners lie on an ellipse with radii r1 and r2, the first on +x. Four sides with
        // radii 2 and 1 give (2,0), (0,1), (-2,0) and (0,-1).
        double a = 2 * M_PI * i / sides;
        p.Add(gp_Pnt(r1 * scale * std::cos(a), r2 * scale * std::sin(a), z));
      }
      p.Close();
      return p.Wire();
    };
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True);
    loft.AddWire(polygon(0.0, 1.0));
    // top is the radius along x at height h, and the other radius shrinks with it: r1 = 4 and top
    // = 2 scale the whole polygon by 0.5. A top below SPAresabs ends in a point.
    if (top < SPAresabs) loft.AddVertex(BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, h)));
    else loft.AddWire(polygon(h, top / r1));
    loft.Build();
    if (!loft.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
    return loft.Shape();
  });
}

outcome api_make_spface(const SPAposition& centre, double radius, const SPAunit_vector& reference,
                        const SPAunit_vector& pole, double slat, double elat, double slon, double elon, FACE*& face) {
  face = nullptr;
  if (radius < SPAresabs || elat <= slat || elon <= slon) return outcome(ACIS_BAD_ARGUMENT);
  FACE* f = nullptr;
  outcome r = api_block([&] {
    gp_Dir p = dir(pole);
    gp_Dir x = referenceDir(p, &reference);
    Handle(Geom_SphericalSurface) s = new Geom_SphericalSurface(gp_Ax3(pnt(centre), p, x), radius);
    // Longitude is the surface's u, counted from the reference made perpendicular to the pole, and
    // latitude is v. Latitudes are cut to the poles, so a start of -2 becomes -pi/2.
    BRepBuilderAPI_MakeFace mk(s, slon, elon, std::max(slat, -M_PI / 2), std::min(elat, M_PI / 2), Precision::Confusion());
    if (!mk.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
    BODY* b = bodyFromShape(mk.Face());
    // The face alone: its containers go.
    f = b->lump()->shell()->face();
    Building building;
    // The face and its shell let go of each other before the body is deleted, otherwise the face
    // would go with it. The caller receives a free face.
    f->set_shell(nullptr);
    f->set_sides(SINGLE_SIDED);
    b->lump()->shell()->set_face(nullptr);
    loseTree(b);
    return outcome();
  });
  if (r.ok()) face = f;
  return r;
}

outcome api_sheet_from_ff(int n, FACE* faces[], BODY*& body) {
  body = nullptr;
  if (n <= 0 || !faces) return outcome(ACIS_BAD_ARGUMENT);
  BODY* b = nullptr;
  outcome r = api_block([&] {
    SHELL* s = new SHELL;
    FACE* last = nullptr;
    for (int i = 0; i < n; ++i) {
      if (!is_FACE(faces[i])) sys_error(ACIS_WRONG_TYPE);
      // The faces are copied, so the caller keeps the originals. They are copied one at a time and
      // placed in one shell without sewing, so faces that touch do not come to share an edge.
      FACE* c = static_cast<FACE*>(copyTree(faces[i]));
      c->set_shell(s);
      if (last) last->set_next(c);
      else s->set_face(c);
      last = c;
    }
    LUMP* l = new LUMP(s, nullptr);
    s->set_lump(l);
    b = new BODY(l);
    l->set_body(b);
    return outcome();
  });
  if (r.ok()) body = b;
  return r;
}

// Measures ---------------------------------------------------------------------------------------------

SPAbox get_body_box(const BODY* body, const SPAtransf* t) {
  if (!body) return SPAbox();
  try {
    const Form& form = formOf(const_cast<BODY*>(body));
    TopoDS_Shape s = form.shape;
    if (t) {
      // The form's shape already has a placement in it. With t given, that placement is undone
      // first and t applied in its place, not on top: placed by 10 along x and asked for 3, the
      // shape moves by -7.
      gp_Trsf instead = trsf(*t) * trsf(form.placed).Inverted();
      if (instead.Form() != gp_Identity) s = BRepBuilderAPI_Transform(s, instead, Standard_True).Shape();
    }
    Bnd_Box box;
    // The box is computed from the exact geometry, without triangulation and without the shape's
    // tolerances added, which keeps it tight. A null body, an empty shape or a failure gives the
    // default box.
    BRepBndLib::AddOptimal(s, box, Standard_False, Standard_False);
    if (box.IsVoid()) return SPAbox();
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return SPAbox(SPAposition(x0, y0, z0), SPAposition(x1, y1, z1));
  } catch (...) {
    return SPAbox();
  }
}

SPApar_box get_face_box(const FACE* face, const SPAtransf*) {
  if (!face) return SPApar_box();
  try {
    // A face of a body: as its body's form has it (closed faces need their neighbours' seams).
    TopoDS_Shape s;
    ENTITY* top = const_cast<FACE*>(face);
    while (top->owner()) top = top->owner();
    if (is_BODY(top)) {
      // A failure to build the body's form is not final: the shape is cleared and the face is
      // built on its own below.
      try {
        for (const auto& [shape, e] : formOf(static_cast<BODY*>(top)).faces)
          if (e == face) s = shape;
      } catch (...) {
        s.Nullify();
      }
    }
    if (s.IsNull()) s = shapeOf(const_cast<FACE*>(face));
    double u0, u1, v0, v1;
    BRepTools::UVBounds(TopoDS::Face(s), u0, u1, v0, v1);
    return SPApar_box(SPAinterval(u0, u1), SPAinterval(v0, v1));
  } catch (...) {
    return SPApar_box();
  }
}

outcome api_body_mass_pr(BODY* body, const SPAposition&, const SPAunit_vector&, int, double accy, double& volume,
                         SPAposition& centroid, tensor& inertia, double pm[3], SPAunit_vector pa[3], double& est,
                         double thickness) {
  if (!body) return outcome(ACIS_NULL_ENTITY);
  return api_block([&] {
    TopoDS_Shape s = shapeOf(body);
    GProp_GProps all;
    double err = 0.0;
    (void)accy;
    // Solids by volume, sheets as plates of the thickness.
    for (TopExp_Explorer ex(s, TopAbs_SOLID); ex.More(); ex.Next()) {
      GProp_GProps p;
      acis_kit::volumeProperties(ex.Current(), p);
      all.Add(p);
    }
    if (thickness > 0.0) {
      BRep_Builder bb;
      TopoDS_Compound sheets;
      bb.MakeCompound(sheets);
      bool any = false;
      // Faces inside solids are passed over, so the skin of a solid is not counted again as a
      // plate. A thickness of 0 or less leaves sheets out altogether.
      for (TopExp_Explorer ex(s, TopAbs_FACE, TopAbs_SOLID); ex.More(); ex.Next()) {
        bb.Add(sheets, ex.Current());
        any = true;
      }
      if (any) {
        // The surface's mass is its area, so a sheet of area 6 with thickness 0.5 adds 3 to the
        // volume.
        GProp_GProps p;
        BRepGProp::SurfaceProperties(sheets, p);
        // A plate's properties: the area's, scaled by the thickness (density one).
        all.Add(p, thickness);
      }
    }
    volume = all.Mass();
    // Without mass there is no centre to ask for, and the origin stands in.
    gp_Pnt c = volume != 0.0 ? all.CentreOfMass() : gp_Pnt(0, 0, 0);
    centroid = pos(c);
    // About the world axes: moments on the diagonal, products of inertia off it.
    gp_Mat g = all.MatrixOfInertia();  // about the centre of mass, products negated
    double cx[3] = {c.X(), c.Y(), c.Z()};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // The parallel axis rule moves the values from the centre of mass to the world axes. With
        // volume 2 and centre (3,4,0), the moment about x grows by 2 times 16, or 32, and the one
        // about z by 50. The xy product changes sign and gains 24. The matrix counts from 1, the
        // tensor from 0.
        double about = g(i + 1, j + 1);
        if (i == j) {
          double d2 = 0;
          for (int k = 0; k < 3; ++k)
            if (k != i) d2 += cx[k] * cx[k];
          inertia.element(i, j) = about + volume * d2;
        } else {
          inertia.element(i, j) = -about + volume * cx[i] * cx[j];
        }
      }
    if (volume != 0.0) {
      // The principal moments and directions belong to the centre of mass, unlike the tensor
      // above, which is about the world axes.
      GProp_PrincipalProps pp = all.PrincipalProperties();
      pp.Moments(pm[0], pm[1], pm[2]);
      gp_Vec a1 = pp.FirstAxisOfInertia(), a2 = pp.SecondAxisOfInertia(), a3 = pp.ThirdAxisOfInertia();
      pa[0] = SPAunit_vector(a1.X(), a1.Y(), a1.Z());
      pa[1] = SPAunit_vector(a2.X(), a2.Y(), a2.Z());
      pa[2] = SPAunit_vector(a3.X(), a3.Y(), a3.Z());
    } else {
      // A body without mass gets zero moments and the world axes, so the outputs are defined in
      // this case too.
      pm[0] = pm[1] = pm[2] = 0.0;
      pa[0] = SPAunit_vector(1, 0, 0);
      pa[1] = SPAunit_vector(0, 1, 0);
      pa[2] = SPAunit_vector(0, 0, 1);
    }
    est = err;
    return outcome();
  });
}

outcome api_ent_area(ENTITY* e, double accy, double& area, double& est) {
  // The results are cleared before the null test, so a failed call leaves zeros and not old
  // values.
  area = 0.0;
  est = 0.0;
  if (!e) return outcome(ACIS_NULL_ENTITY);
  return api_block([&] {
    TopoDS_Shape s = shapeOf(e);
    GProp_GProps p;
    BRepGProp::SurfaceProperties(s, p);
    // With surface properties the mass is the area, summed over the faces of the shape; for a
    // solid that is its whole skin.
    area = p.Mass();
    est = 0.0;  // Gauss integration of the faces: exact for the analytic ones
    (void)accy;
    return outcome();
  });
}
