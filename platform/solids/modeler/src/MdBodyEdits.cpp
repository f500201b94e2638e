// Whole-body operations, plane and surface cuts, edge blends and chamfers.
#include <algorithm>
#include <functional>
#include <cmath>
#include <map>
#include <unordered_set>

#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlanarEnt.h"
#include "MdEdits.h"
#include "MdModeler.h"

namespace md {

namespace {

// Kernel bodies are cut, reshaped and blended here, with each modeler operation run inside the
// locked() wrapper. Cuts first build a sheet or half-space as a tool body and intersect it with
// the blank. Face edits turn references into kernel faces, refuse those that do not fit the body,
// and then work inside a kernel block. Sweeps of several faces find the next face through marker
// attributes, and blends finish by colouring what is still uncoloured. Many operations only record
// a returned kernel failure in lastError, so a result of 1 alone does not prove that the kernel
// call succeeded.
const SPAposition kOrigin(0, 0, 0);

SPAunit_vector unitOf(const SPAvector& v) { return SPAunit_vector(v.x(), v.y(), v.z()); }

// Null when the face is null or any link of the chain up to the body is missing, as for a face not
// yet wrapped into a body.
BODY* ownerOfFace(FACE* f) {
  return f && f->shell() && f->shell()->lump() ? f->shell()->lump()->body() : nullptr;
}

// A lone face on the surface, wrapped into a body; the face owns the surface.
BODY* bodyOfFace(SURFACE* s, REVBIT sense, int sides) {
  FACE* f = new FACE(nullptr, nullptr, s, sense);
  f->set_sides(sides, true);
  // Containment is set for a double-sided face only: both sides are outside, which makes it a
  // sheet and not the boundary of a solid.
  if (sides == DOUBLE_SIDED) f->set_cont(BOTH_OUTSIDE, true);
  BODY* b = makeBodyFromEntity(f);
  // Raises instead of returning null, so callers run this inside api_block, where the error
  // becomes a failed outcome.
  if (!b) sys_error(ACIS_NO_RESULT);
  return b;
}

// The tool body's transform, the identity when it has none.
SPAtransf transformOf(BODY* b) { return b && b->transform() ? b->transform()->transform() : SPAtransf(); }

// A kernel block in which only a raised kernel error (or an escaping exception) fails.
template <class F>
bool inBlock(F&& work) {
  // When work() returns normally the block gets a good outcome. A failed api_ call that work()
  // merely hands to setLastError therefore does not fail the block; only something thrown does.
  outcome r = api_block([&] {
    work();
    return outcome();
  });
  return r.ok();
}

}  // namespace

// Tool bodies ------------------------------------------------------------------------------------------

BODY* makePlaneSheet(const SPAposition& point, const SPAvector& normal) {
  BODY* b = nullptr;
  outcome r = api_block([&] {
    b = bodyOfFace(new PLANE(plane(point, unitOf(normal))), FORWARD, DOUBLE_SIDED);
    return outcome();
  });
  setLastError(r);
  // After a failed block b may hold a body the block has undone, so the pointer is passed on only
  // on success.
  return r.ok() ? b : nullptr;
}

BODY* makeHalfSpace(const SPAposition& point, const SPAvector& normal, const SPAposition& test) {
  SPAunit_vector n = unitOf(normal);
  double d = side_of_plane(point, n, test);
  // The test point must tell the sides apart.
  if (is_zero(d)) fail();
  BODY* b = nullptr;
  outcome r = api_block([&] {
    // The side is chosen so that the material contains the test point. With the plane z = 0,
    // normal +z and test point (0,0,1), d is 1 and the face is REVERSED, which puts the material
    // at z > 0.
    b = bodyOfFace(new PLANE(plane(point, n)), d > SPAresabs ? REVERSED : FORWARD, SINGLE_SIDED);
    return outcome();
  });
  setLastError(r);
  return r.ok() ? b : nullptr;
}

// The first body fills the side behind the normal, the second the side it points to. Both outputs
// are left untouched on failure, so callers set them to null beforehand.
void makeHalfSpacePair(const SPAposition& point, const SPAvector& normal, BODY*& first, BODY*& second) {
  SPAunit_vector n = unitOf(normal);
  BODY* a = nullptr;
  BODY* b = nullptr;
  outcome r = api_block([&] {
    a = bodyOfFace(new PLANE(plane(point, n)), FORWARD, SINGLE_SIDED);
    b = bodyOfFace(new PLANE(plane(point, n)), REVERSED, SINGLE_SIDED);
    return outcome();
  });
  setLastError(r);
  if (r.ok()) {
    first = a;
    second = b;
  }
}

BODY* makeFaceHalfSpace(BODY* tool) {
  BODY* b = nullptr;
  outcome r = api_block([&] {
    // The face is copied out of its body and so loses the body's transform; it is kept here and
    // applied to the new body below.
    SPAtransf t = transformOf(tool);
    ENTITY* copy = nullptr;
    // check_outcome raises on failure, which ends the block before the missing copy could be used.
    check_outcome(api_copy_entity(firstFaceOfBody(tool), copy));
    auto* f = static_cast<FACE*>(copy);
    // The sense is set outright, whatever the copied face had, so the material lies on the side
    // the surface normal points to.
    f->set_sense(REVERSED);
    f->set_sides(SINGLE_SIDED, true);
    b = makeBodyFromEntity(f);
    if (!b) sys_error(ACIS_NO_RESULT);
    if (!t.identity()) check_outcome(api_transform_entity(b, t));
    return outcome();
  });
  setLastError(r);
  return r.ok() ? b : nullptr;
}

bool makeFaceHalfSpacePair(BODY* tool, BODY*& first, BODY*& second) {
  outcome r = api_block([&] {
    SPAtransf t = transformOf(tool);
    FACE* face = firstFaceOfBody(tool);
    ENTITY* c1 = nullptr;
    ENTITY* c2 = nullptr;
    api_copy_entity(face, c1);
    api_copy_entity(face, c2);
    // Both copies are needed: if one is missing neither output is set, and the one that was made
    // is deleted below.
    if (c1 && c2) {
      auto take = [&](ENTITY* c, REVBIT sense) {
        // The new loopless face takes the copy's surface over; the copy goes without it.
        auto* f = static_cast<FACE*>(c);
        SURFACE* s = f->geometry();
        // Detached before the copy is deleted at the end of the block, as the surface now belongs
        // to the new face.
        f->set_geometry(nullptr);
        BODY* b = bodyOfFace(s, sense, SINGLE_SIDED);
        if (!t.identity()) check_outcome(api_transform_entity(b, t));
        return b;
      };
      first = take(c1, FORWARD);
      second = take(c2, REVERSED);
    }
    if (c1) api_del_entity(c1);
    if (c2) api_del_entity(c2);
    return outcome();
  });
  setLastError(r);
  return true;
}

// Helpers of the edits ------------------------------------------------------------------------------------

void entitiesOfRefs(const MdSubentRefArray& refs, OdArray<ENTITY*>& out) {
  for (unsigned i = 0; i < refs.size(); ++i)
    if (refs[i]) out.append(refs[i]->entity);
}

void entityListFromArray(const OdArray<ENTITY*>& entities, ENTITY_LIST& list) {
  // The kernel list keeps an entity once, so a repeated entity does not lengthen it.
  for (unsigned i = 0; i < entities.size(); ++i) list.add(entities[i]);
}

// Run after blends and chamfers: entities that already have a colour keep it and the new ones take
// the given colour. The callers here ignore the result, so an exception caught here does not fail
// their operation.
bool colorUncoloredFacesAndEdges(ENTITY* e, int32_t colour) {
  try {
    for (auto get : {&getFaces, &getEdges}) {
      ENTITY_LIST list;
      get(e, list);
      for (int i = 0; i < list.count(); ++i)
        if (!colourOf(list[i])) new CMdAcadColorAttrib(list[i], colour);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Whole-body operations ---------------------------------------------------------------------------------

int32_t CMdModeler::transformBody(BODY* body, const OdGeMatrix3d& m) {
  return locked([&] {
    lastError = 0;
    SPAtransf t = transfFromMatrix(m);
    // The outcomes of both steps go to lastError only; the method answers 1 even if the kernel
    // refuses the transform.
    setLastError(api_transform_entity(body, t));
    // The body's transform folded into its geometry: it carries none afterwards.
    setLastError(api_change_body_trans(body, nullptr, false));
    return 1;
  });
}

int32_t CMdModeler::shell(BODY* body, const MdSubentRefArray& faces, double thickness, BODY*& out) {
  return locked([&] {
    int32_t result = 0;
    inBlock([&] {
      std::vector<FACE*> open;
      // Without references nothing is opened and the body is hollowed as a closed shell.
      if (!faces.isEmpty()) {
        // Every face of the body that no face reference names is opened.
        std::unordered_set<const ENTITY*> named;
        // References of another type are passed over. For a box with six faces, naming five of
        // them opens the sixth; a list with no face reference at all opens all six.
        for (unsigned i = 0; i < faces.size(); ++i)
          if (faces[i] && faces[i]->type == 1) named.insert(faces[i]->entity);
        ENTITY_LIST all;
        md::getFaces(body, all);
        for (int i = 0; i < all.count(); ++i)
          if (!named.count(all[i])) open.push_back(static_cast<FACE*>(all[i]));
      }
      BODY* backup = nullptr;
      // Taken before the hollowing, which changes the body in place and may leave nothing of it.
      setLastError(api_copy_body(body, backup));
      setLastError(api_hollow_body(body, (int)open.size(), open.data(), thickness, kOrigin, kOrigin));
      // Remaining lumps decide the result, not the outcome of the hollowing, which is recorded in
      // lastError.
      if (body->lump()) {
        out = body;
        if (backup) api_del_entity(backup);
        result = 1;
      } else {
        // Nothing left: the caller continues with the copy.
        api_del_entity(body);
        // The original body is gone now and the result stays 0, so after a 0 the caller must not
        // use its old pointer.
        out = backup;
      }
    });
    return result;
  });
}

int32_t CMdModeler::offsetBody(BODY* body, double distance) {
  return locked([&] {
    lastError = 0;
    // A zero distance is answered with 0 and leaves the body as it is.
    if (is_zero(distance)) return 0;
    inBlock([&] {
      ENTITY_LIST list;
      md::getFaces(body, list);
      std::vector<FACE*> fs;
      for (int i = 0; i < list.count(); ++i) fs.push_back(static_cast<FACE*>(list[i]));
      // All faces go into one call, so neighbours are offset together. A failure shows in
      // lastError; the method still returns 1.
      setLastError(api_offset_faces((int)fs.size(), fs.data(), distance, kOrigin, kOrigin));
    });
    return 1;
  });
}

int32_t CMdModeler::separate(BODY* body, MdBodyArray& bodies) {
  return locked([&] {
    lastError = 0;
    inBlock([&] {
      int n = 0;
      BODY** pieces = nullptr;
      setLastError(api_separate_body(body, n, pieces));
      // Frees the array of pointers only; the bodies in it are dealt with below.
      std::unique_ptr<BODY*[]> owned(pieces);
      if (pieces && n > 1) {
        // The body keeps the first piece; the caller gets copies of the others, which then go.
        bodies.resize(n - 1);
        for (int i = 1; i < n; ++i) {
          BODY* c = nullptr;
          setLastError(api_copy_body(pieces[i], c));
          // A failed copy leaves a null at this position, so the caller has to expect gaps.
          bodies[i - 1] = c;
        }
        for (int i = 1; i < n; ++i) api_del_entity(pieces[i]);
      }
    });
    return 1;
  });
}

int32_t CMdModeler::clean(BODY* body) {
  return locked([&] {
    lastError = 0;
    inBlock([&] { setLastError(api_clean_body(body)); });
    return 1;
  });
}

int32_t CMdModeler::imprintCurves(BODY* body, const OdArray<const OdGeEntity3d*>& curves) {
  return locked([&] {
    lastError = 0;
    // Curves are imprinted one after another, and a failed outcome does not stop the rest. Only a
    // raised error makes the result 0.
    return inBlock([&] {
      for (unsigned i = 0; i < curves.size(); ++i) {
        BODY* wire = curves[i] ? makeWireFromCurve(*curves[i]) : nullptr;
        setLastError(api_imprint(wire, body));
        // The wire is a temporary of this round and is deleted before the next curve is converted.
        if (wire) setLastError(api_delent(wire));
      }
    }) ? 1 : 0;
  });
}

int32_t CMdModeler::imprintBody(BODY* body, BODY* tool, bool useTool) {
  return locked([&] {
    lastError = 0;
    return inBlock([&] {
      // Without the flag a copy takes part, so the caller's tool stays as it was; the copy goes after.
      TAutoPtr<BODY> copy;
      BODY* t = tool;
      // The copy's holder lives inside the block, so the copy is deleted there on success as well
      // as when the imprint raises.
      if (!useTool) {
        setLastError(api_copy_body(tool, copy.out()));
        t = copy.get();
      }
      setLastError(api_imprint(t, body));
    }) ? 1 : 0;
  });
}

// Plane and surface cuts ----------------------------------------------------------------------------------

namespace {

// A section edge as a new kit curve; null for curves of other kinds.
OdGeCurve3d* sectionCurve(EDGE* e, const SPAtransf* graphTransf) {
  // The edge must have geometry, which the caller checks. The returned curve is new and passes to
  // the caller.
  CURVE* c = e->geometry();
  // The copy of the curve every edge with geometry gets; only the spline case reads it.
  std::unique_ptr<curve> copy(c->equation().make_copy());
  if (graphTransf) {
    copy->apply(*graphTransf);
    if (e->sense() == REVERSED && copy->type() == INTCURVE_TYPE) {
      auto& ic = static_cast<intcurve&>(*copy);
      ic.rev = !ic.rev;
    }
  }
  if (is_STRAIGHT(c)) {
    SPAposition a, b;
    setLastError(api_get_curve_ends(e, a, b));
    return kitNew<OdGeLineSeg3d>(ge(a), ge(b));
  }
  if (is_ELLIPSE(c)) {
    SPAposition centre;
    SPAunit_vector normal;
    SPAvector major;
    double ratio = 1, s = 0, t = 0;
    setLastError(api_get_ellipse_parameters(e, centre, normal, major, ratio, s, t));
    OdGeVector3d majorDir = gev(major), n = gev(normal);
    // The length is read before normalize() changes the vector. A major axis (4,0,0) with ratio
    // 0.5 and normal (0,0,1) gives radius 4, minor direction (0,1,0) and minor radius 2.
    double radius = majorDir.length();
    majorDir.normalize(OdGeContext::gTol);
    OdGeVector3d minorDir = n.crossProduct(majorDir);
    minorDir.normalize(OdGeContext::gTol);
    return kitNew<OdGeEllipArc3d>(ge(centre), majorDir, minorDir, radius, radius * ratio, s, t);
  }
  if (!is_INTCURVE(c)) return nullptr;
  bs3_curve b = static_cast<const intcurve&>(*copy).cur(-1.0, false);
  // No spline form is available, so the edge is left out like a curve of an unsupported kind.
  if (!b) return nullptr;
  int dim = 0, degree = 0, n = 0, nk = 0;
  bool rational = false;
  SPAposition* pts = nullptr;
  double* w = nullptr;
  double* knots = nullptr;
  bs3_curve_to_array(b, dim, degree, rational, n, pts, w, nk, knots);
  // Frees the three arrays on both returns below and when the kit code throws, so the kit curve
  // must hold its own data by then.
  struct Free {
    void* p[3];
    ~Free() {
      for (void* q : p) acis_free(q);
    }
  } release{{pts, w, knots}};
  OdGeKnotVector kv(nk, knots, 1e-9);
  OdGePoint3dArray points;
  points.setGrowLength(8);
  for (int i = 0; i < n; ++i) points.append(ge(pts[i]));
  bool periodic = bs3_curve_periodic(b);
  // Weights are passed on only for a rational curve; otherwise the constructor without weights is
  // used.
  if (rational) {
    OdGeDoubleArray weights;
    for (int i = 0; i < n; ++i) weights.append(w[i]);
    return kitNew<OdGeNurbCurve3d>(degree, kv, points, weights, periodic);
  }
  return kitNew<OdGeNurbCurve3d>(degree, kv, points, periodic);
}

// Intersects the blank with the held tool; the kernel consumes the tool only when it succeeds, and the
// holder deletes it otherwise.
void cutWithTool(THolder<BODY>& tool, BODY* blank) {
  // The blank is changed in place to the common part, so callers that still need the original copy
  // it first.
  outcome r = api_intersect(tool.get(), blank);
  setLastError(r);
  if (r.ok()) tool.release();
}

}  // namespace

int32_t CMdModeler::getSectionCurves(BODY* body, const OdGePlanarEnt& plane, int32_t, MdCurveArray& curves) {
  return locked([&] {
    try {
      lastError = 0;
      TAutoPtr<BODY> copy;
      // The slice works on a copy, which leaves the caller's body alone; copy and sheet are
      // deleted on every way out.
      setLastError(api_copy_body(body, copy.out()));
      TAutoPtr<BODY> sheet(makePlaneSheet(spa(plane.pointOnPlane()), spav(plane.normal())));
      BODY* graph = nullptr;
      setLastError(api_slice(sheet.get(), copy.get(), nullptr, graph));
      TAutoPtr<BODY> graphHolder(graph);
      if (graph) {
        ENTITY_LIST edges;
        md::getEdges(graph, edges);
        SPAtransf gt = transformOf(graph);
        for (int i = 0; i < edges.count(); ++i) {
          auto* e = static_cast<EDGE*>(edges[i]);
          // An edge that is only a point has no curve to convert.
          if (!e->geometry()) continue;
          if (OdGeCurve3d* k = sectionCurve(e, graph->transform() ? &gt : nullptr)) curves.append(k);
        }
        // Released first so that the graph is deleted once, here, with its outcome recorded.
        setLastError(api_delent(graphHolder.release()));
      }
      return 1;
    } catch (const std::exception&) {
      // Curves appended before the exception stay in the caller's array.
      return 0;
    }
  });
}

int32_t CMdModeler::sectionByPlane(BODY* body, const OdGePlanarEnt& plane, int32_t colour, BODY*& out) {
  return locked([&] {
    lastError = 0;
    BODY* copy = nullptr;
    inBlock([&] {
      setLastError(api_copy_body(body, copy));
      THolder<BODY> sheet(makePlaneSheet(spa(plane.pointOnPlane()), spav(plane.normal())));
      // The copy becomes the region where the plane cuts the body; the sheet is consumed.
      cutWithTool(sheet, copy);
    });
    // The result speaks for the copy and its colour. A failed cut is visible in lastError only,
    // and the copy is handed out in that case too.
    bool coloured = copy && setEntityColor(copy, colour);
    out = copy;
    return coloured ? 1 : 0;
  });
}

int32_t CMdModeler::sliceByPlane(BODY* body, const OdGePlanarEnt& plane, bool bothParts, BODY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    SPAposition p = spa(plane.pointOnPlane());
    SPAvector n = spav(plane.normal());
    outcome r = api_block([&] {
      // For a box from z = 0 to 10 cut at z = 4 with normal +z, both parts leave 0 to 4 in the
      // body and 4 to 10 in out. With one part the body keeps 4 to 10, so the side it keeps
      // depends on this flag.
      if (bothParts) {
        BODY* behind = nullptr;
        BODY* front = nullptr;
        makeHalfSpacePair(p, n, behind, front);
        THolder<BODY> holdBehind(behind), holdFront(front);
        BODY* copy = nullptr;
        // Must come before the first cut, which already removes the front part from the body.
        setLastError(api_copy_body(body, copy));
        THolder<BODY> holdCopy(copy);
        cutWithTool(holdBehind, body);
        cutWithTool(holdFront, copy);
        // A plane that misses the front side leaves a copy without lumps; out stays null and the
        // holder deletes the empty copy.
        if (copy && copy->lump()) out = holdCopy.release();
      } else {
        // One unit along the normal keeps the test point clear of the plane and selects the side
        // the normal points to.
        SPAposition test = p + unitOf(n);
        THolder<BODY> half(makeHalfSpace(p, n, test));
        cutWithTool(half, body);
      }
      return outcome();
    });
    setLastError(r);
    return r.ok() ? 1 : 0;
  });
}

int32_t CMdModeler::sliceBySurface(BODY* body, BODY* tool, bool bothParts, BODY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    outcome r = api_block([&] {
      if (bothParts) {
        BODY* forward = nullptr;
        BODY* reversed = nullptr;
        // Only the tool's first face counts. As with a plane, the body keeps the part behind the
        // surface normal and the copy the part in front.
        makeFaceHalfSpacePair(tool, forward, reversed);
        THolder<BODY> holdForward(forward), holdReversed(reversed);
        BODY* copy = nullptr;
        setLastError(api_copy_body(body, copy));
        THolder<BODY> holdCopy(copy);
        // Half-spaces that could not be built stay null, and that cut is then skipped.
        if (forward) cutWithTool(holdForward, body);
        if (reversed) cutWithTool(holdReversed, copy);
        if (copy && copy->lump()) out = holdCopy.release();
      } else {
        THolder<BODY> half(makeFaceHalfSpace(tool));
        cutWithTool(half, body);
      }
      return outcome();
    });
    // A failed block is reported as the kernel's error, which the operation wrapper makes 0.
    if (!r.ok()) sys_error(API_FAILED);
    return 1;
  });
}

// Face editing -----------------------------------------------------------------------------------------

namespace {

// The faces of the references as a plain array the operation deletes; refused (null) when the list is
// empty or names anything but a face of the body.
std::unique_ptr<FACE*[]> facesOf(BODY* body, const MdSubentRefArray& refs) {
  // Callers pass refs.size() as the length of this array, so it must hold one face for each
  // reference.
  FACE** faces = nullptr;
  if (refs.isEmpty() || !facesFromSubentRefs(body, refs, faces)) return nullptr;
  return std::unique_ptr<FACE*[]>(faces);
}

// The check the flag asks for, after the kernel work succeeded.
void checkWhenAsked(bool check, BODY* body) {
  // Has to run inside the kernel block: a failed check throws, and that makes the block fail along
  // with the edit.
  if (check) checkEntityOrThrow(body);
}

// The owner body of every entity, each a face of body; false at the first that is not.
bool allFacesOf(BODY* body, const OdArray<ENTITY*>& entities) {
  // An empty list passes, which lets the extrusions treat no faces as success.
  for (ENTITY* e : entities)
    if (!is_FACE(e) || ownerOfFace(static_cast<FACE*>(e)) != body) return false;
  return true;
}

}  // namespace

int32_t CMdModeler::deleteFaces(BODY* body, const MdSubentRefArray& refs, bool check) {
  return locked([&] {
    lastError = 0;
    auto faces = facesOf(body, refs);
    if (!faces) return 0;
    outcome r = api_block([&] {
      // The outcome is returned from the block itself, so a refused removal makes the method
      // answer 0, unlike edits that only record theirs.
      outcome removed = api_remove_faces((int)refs.size(), faces.get(), kOrigin, kOrigin);
      if (removed.ok()) checkWhenAsked(check, body);
      return removed;
    });
    return r.ok() ? 1 : 0;
  });
}

int32_t CMdModeler::moveFaces(BODY* body, const MdSubentRefArray& refs, const OdGeMatrix3d& m, bool check) {
  return locked([&] {
    lastError = 0;
    auto faces = facesOf(body, refs);
    if (!faces) return 0;
    SPAtransf t = transfFromMatrix(m);
    return inBlock([&] {
      setLastError(api_move_faces((int)refs.size(), faces.get(), t, kOrigin, kOrigin));
      setLastError(api_change_body_trans(body, nullptr));
      // The check runs only when lastError is still 0 after the move and the folding of the
      // transform; a failed move is not checked again.
      if (lastError == 0) checkWhenAsked(check, body);
    }) ? 1 : 0;
  });
}

int32_t CMdModeler::rotateFaces(BODY* body, const MdSubentRefArray& refs, const OdGeLinearEnt3d& axis, double angle,
                                bool check) {
  return locked([&] {
    lastError = 0;
    if (is_zero(angle)) return 0;
    auto faces = facesOf(body, refs);
    if (!faces) return 0;
    SPAvector p = spav(axis.pointOnLine().asVector());
    SPAvector d = spav(axis.direction());
    // About the axis: to the origin, turned, and back (the left operand applies first).
    SPAtransf t = translate_transf(-p) * rotate_transf(angle, d) * translate_transf(p);
    return inBlock([&] {
      outcome moved = api_move_faces((int)refs.size(), faces.get(), t, kOrigin, kOrigin);
      setLastError(moved);
      if (moved.ok()) checkWhenAsked(check, body);
    }) ? 1 : 0;
  });
}

int32_t CMdModeler::taperFaces(BODY* body, const MdSubentRefArray& refs, const OdGePlanarEnt& plane, double angle,
                               bool check) {
  return locked([&] {
    lastError = 0;
    if (is_zero(angle)) return 0;
    auto faces = facesOf(body, refs);
    if (!faces) return 0;
    SPAposition point = spa(plane.pointOnPlane());
    SPAunit_vector direction = unitOf(spav(plane.normal()));
    // Opened by hand, so each path out must close it exactly once: after a failed taper, after the
    // folding, or in the catch.
    api_bb_begin();
    try {
      outcome tapered = api_taper_faces((int)refs.size(), faces.get(), point, direction, angle, kOrigin, kOrigin, 1);
      setLastError(tapered);
      if (!tapered.ok()) {
        // Ending the block with the failed outcome ends it as failed; the folding and the check
        // are not reached.
        api_bb_end(tapered);
        return 0;
      }
      outcome folded = api_change_body_trans(body, nullptr);
      setLastError(folded);
      if (folded.ok()) checkWhenAsked(check, body);
      outcome r = api_bb_end(folded);
      return r.ok() ? 1 : 0;
    } catch (...) {
      // Reached when the check or the kernel throws before the normal end. The block is closed as
      // failed and the exception goes on to the wrapper.
      api_bb_end(outcome(API_FAILED));
      throw;
    }
  });
}

int32_t CMdModeler::offsetFaces(BODY* body, const MdSubentRefArray& refs, double distance, bool check) {
  return locked([&] {
    lastError = 0;
    if (is_zero(distance)) return 0;
    auto faces = facesOf(body, refs);
    if (!faces) return 0;
    // Stays 0 unless the offset, the entity check and the folding all succeed.
    int32_t result = 0;
    api_bb_begin();
    try {
      // A failed offset has undone itself; the block still ends well.
      if (api_offset_faces((int)refs.size(), faces.get(), distance, kOrigin, kOrigin).ok()) {
        insanity_list* problems = nullptr;
        // This check runs whatever the flag says; the problem list it returns is deleted here once
        // its count has been read.
        setLastError(api_check_entity(body, &problems));
        bool bad = problems && problems->count() > 0;
        delete problems;
        if (!bad) {
          // A problem found keeps the offset applied and answers 0.
          outcome folded = api_change_body_trans(body, nullptr);
          setLastError(folded);
          if (folded.ok()) checkWhenAsked(check, body);
          result = folded.ok() ? 1 : 0;
        }
      }
    } catch (...) {
      api_bb_end(outcome(API_FAILED));
      throw;
    }
    outcome r = api_bb_end(outcome());
    return r.ok() ? result : 0;
  });
}

namespace {

// Sweeps the last face and then, one at a time, the face that still carries a marker (the others are
// marked first: a sweep may replace the body's faces). sweep(face) sweeps one face into the body.
int32_t sweepMarkedFaces(OdArray<ENTITY*>& faces, const std::function<void(FACE*)>& sweep) {
  if (faces.isEmpty()) return 0;
  const bool several = faces.size() > 1;
  std::vector<ENTITY*> list(faces.begin(), faces.end());
  auto* face = static_cast<FACE*>(takeLastMarkOthers(list));
  if (!face) return 0;
  // Looked up before the first sweep, since the face may no longer exist afterwards while the body
  // is still needed for the search.
  BODY* owner = ownerOfFace(face);
  while (face) {
    sweep(face);
    checkEntityOrThrow(owner);
    face = nullptr;
    // A single face has no marked companions, so there is nothing to search for.
    if (!several) break;
    // Collected afresh in each round, because the sweep just done may have replaced faces of the
    // body.
    ENTITY_LIST now;
    md::getFaces(owner, now);
    for (int i = 0; i < now.count() && !face; ++i)
      if (ATTRIB* mark = find_attrib(now[i], CMdAttrib_TYPE, CMdAttribMarker_TYPE)) {
        // The marker goes before the face is swept, so the search does not pick it again and the
        // loop ends when none is left. With three faces, the last is swept first and two marked
        // ones follow. A marked face that a sweep splits passes its marker to the piece, which is
        // then swept as well.
        mark->lose();
        face = static_cast<FACE*>(now[i]);
      }
  }
  return 1;
}

}  // namespace

int32_t extrudeMarkedFaces(OdArray<ENTITY*>& faces, double distance, double taper) {
  sweep_options options;
  options.set_solid(true);
  options.set_two_sided(false);
  // Brought into the range from -pi to pi by whole turns: 1.5 pi becomes -0.5 pi.
  options.set_draft_angle(reduce_to_range(SPAinterval(-M_PI, M_PI), 2 * M_PI, taper));
  return sweepMarkedFaces(faces, [&](FACE* f) {
    BODY* unused = nullptr;
    setLastError(api_sweep_with_options(f, distance, &options, unused));
  });
}

int32_t extrudeMarkedFacesAlongPath(OdArray<ENTITY*>& faces, BODY* wire) {
  sweep_options options;
  options.set_solid(true);
  options.set_two_sided(false);
  return sweepMarkedFaces(faces, [&](FACE* f) {
    // The path moved so that one of its ends lies on the face's plane (the surface read as a plane).
    BODY* placed = nullptr;
    copyWireOntoPlane(wire, static_cast<const plane&>(f->geometry()->equation()), placed);
    // Each face gets its own placed copy, deleted after its sweep, so the original wire can serve
    // the next face. Without a placed copy the wire itself is swept along.
    TAutoPtr<BODY> hold(placed);
    BODY* unused = nullptr;
    setLastError(api_sweep_with_options(f, placed ? (ENTITY*)placed : wire, &options, unused));
  });
}

int32_t CMdModeler::extrudeFaces(BODY* body, const MdSubentRefArray& refs, double distance, double taper) {
  return locked([&] {
    lastError = 0;
    OdArray<ENTITY*> faces;
    entitiesOfRefs(refs, faces);
    // Checked before any face is marked or swept, so a face of another body leaves this one
    // unchanged.
    if (!allFacesOf(body, faces)) return 0;
    int32_t result = 0;
    bool ok = inBlock([&] { result = extrudeMarkedFaces(faces, distance, taper); });
    // The sweep answers 0 for an empty list, but having nothing to extrude counts as success here.
    return ok && (result || faces.isEmpty()) ? 1 : 0;
  });
}

int32_t CMdModeler::extrudeFacesAlongPath(BODY* body, const MdSubentRefArray& refs, const OdGeEntity3d* path) {
  return locked([&] {
    lastError = 0;
    // Held outside the block, so the wire lasts through all sweeps and is deleted on the early
    // return too.
    TAutoPtr<BODY> wire(path ? makeWireFromCurve(*path) : nullptr);
    OdArray<ENTITY*> faces;
    entitiesOfRefs(refs, faces);
    if (!allFacesOf(body, faces)) return 0;
    int32_t result = 0;
    bool ok = inBlock([&] { result = extrudeMarkedFacesAlongPath(faces, wire.get()); });
    return ok && (result || faces.isEmpty()) ? 1 : 0;
  });
}

// Edge blends and chamfers -----------------------------------------------------------------------------

int32_t CMdModeler::filletEdges(BODY* body, const MdSubentRefArray& edges, const OdArray<double>& radii, int32_t,
                                int32_t, int32_t colour) {
  return locked([&] {
    lastError = 0;
    OdArray<ENTITY*> entities;
    entitiesOfRefs(edges, entities);
    // A radius for every edge, checked before the first blend: the body stays as it was otherwise.
    if (radii.size() < entities.size()) return 0;
    return inBlock([&] {
      for (unsigned i = 0; i < entities.size(); ++i) {
        // One kernel call for each edge, since a call takes a single radius.
        ENTITY_LIST one;
        one.add(entities[i]);
        setLastError(api_blend_edges(one, radii[i]));
      }
      // Done once after the last blend, so the new faces and edges of all blends are covered.
      colorUncoloredFacesAndEdges(body, colour);
    }) ? 1 : 0;
  });
}

int32_t CMdModeler::filletEdgesVariable(BODY* body, const OdArray<std::pair<EDGE*, double>>& edges, int32_t colour) {
  return locked([&] {
    lastError = 0;
    // Groups of equal radius (within the squared tolerance), smallest first, edges in input order.
    std::vector<std::pair<double, std::vector<ENTITY*>>> groups;
    const double tol = squaredResabs();
    for (unsigned i = 0; i < edges.size(); ++i) {
      double r = edges[i].second;
      // Finds the first group whose radius is not below r - tol, which is either the matching
      // group or the place to insert a new one. Radii 2, 1, 2 give group 1 with the second edge
      // and group 2 with the first and third.
      auto at = std::lower_bound(groups.begin(), groups.end(), r - tol,
                                 [](const std::pair<double, std::vector<ENTITY*>>& g, double v) { return g.first < v; });
      // The iterator returned by insert replaces the old one, which the insertion makes invalid.
      // Inserting at this place keeps the groups sorted, as the search requires.
      if (at == groups.end() || std::fabs(at->first - r) > tol) at = groups.insert(at, {r, {}});
      // The grouping finishes before any kernel work, so an entry that is not an edge leaves the
      // body unchanged.
      if (!is_EDGE(edges[i].first)) return 0;
      at->second.push_back(edges[i].first);
    }
    return inBlock([&] {
      for (auto& g : groups) {
        ENTITY_LIST list;
        for (ENTITY* e : g.second) list.add(e);
        // A group an earlier blend took an edge of is skipped whole.
        ENTITY_LIST current;
        // Read again for each group, because the previous blend has changed the body's edges.
        md::getEdges(body, current);
        bool present = true;
        for (int i = 0; i < list.count() && present; ++i) present = current.lookup(list[i]) >= 0;
        if (present) setLastError(api_blend_edges(list, g.first));
      }
      colorUncoloredFacesAndEdges(body, colour);
    }) ? 1 : 0;
  });
}

int32_t CMdModeler::filletEdgesUniform(BODY* body, const MdSubentRefArray& edges, double radius, int32_t colour) {
  return locked([&] {
    lastError = 0;
    return inBlock([&] {
      OdArray<ENTITY*> entities;
      entitiesOfRefs(edges, entities);
      ENTITY_LIST list;
      entityListFromArray(entities, list);
      // All edges share one call and one radius, so they are blended together and not one after
      // another as in filletEdges.
      setLastError(api_blend_edges(list, radius));
      colorUncoloredFacesAndEdges(body, colour);
    }) ? 1 : 0;
  });
}

int32_t CMdModeler::chamferEdges(MdSubentRef baseFace, const MdSubentRefArray& edges, double first, double second,
                                 int32_t colour) {
  return locked([&] {
    lastError = 0;
    if (!baseFace.entity) return 0;
    // The base face only tells the body; the kernel decides which distance goes on which side.
    BODY* body = is_FACE(baseFace.entity) ? ownerOfFace(static_cast<FACE*>(baseFace.entity)) : nullptr;
    OdArray<ENTITY*> entities;
    entitiesOfRefs(edges, entities);
    ENTITY_LIST list;
    entityListFromArray(entities, list);
    return inBlock([&] {
      // Both distances go to the kernel in the order given. A refused chamfer is recorded in
      // lastError, and the result is 0 only when something is raised.
      setLastError(api_chamfer_edges(list, first, second));
      colorUncoloredFacesAndEdges(body, colour);
    }) ? 1 : 0;
  });
}

}  // namespace md
