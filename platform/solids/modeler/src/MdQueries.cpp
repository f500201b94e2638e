// Read-only questions about bodies and their faces and edges: extents, placement, plane, first point,
// subentity references, loops as kit curves, body kinds, materials, mappers and colours.
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"
#include "MdDraw.h"
#include "MdModeler.h"
#include "acis_render.h"

namespace md {

namespace {

// Runs work in one API block, its outcome in lastError; when work throws, the block rolls back.
template <class F>
outcome inApiBlock(F&& work) {
  // Begin and end must pair on both paths. The catch ends the block with a failing outcome, which
  // makes the kernel undo the work, and skips setLastError because the exception itself carries
  // the news.
  api_bb_begin();
  try {
    work();
  } catch (...) {
    api_bb_end(outcome(ACIS_EXCEPTION));
    throw;
  }
  outcome r = api_bb_end(outcome());
  setLastError(r);
  return r;
}

// One new reference of the type per entity of the list, appended.
void appendRefs(const ENTITY_LIST& list, int32_t type, MdSubentRefArray& refs) {
  // The array holds raw pointers and owns nothing by itself: whoever drops a record must delete
  // it. The callers below pass 1 for faces and 2 for edges.
  for (int i = 0; i < list.count(); ++i) refs.append(new MdSubentRef{type, list[i]});
}

// Empties a reference array, deleting its records, when an exception leaves fill.
template <class F>
void fillOrEmpty(MdSubentRefArray& refs, F&& fill) {
  try {
    fill();
  } catch (...) {
    // The records appended before the exception have no other owner yet, and clearing afterwards
    // keeps the caller from seeing dangling pointers.
    for (MdSubentRef* r : refs) delete r;
    refs.clear();
    throw;
  }
}

}  // namespace

// The result 0 or 1 only tells whether a body was given; the outcome of the kernel work is left in
// lastError.
int32_t CMdModeler::getBoundingBox(BODY* body, OdGeExtents3d& box, const OdGeMatrix3d* m) {
  return locked([&] {
    lastError = 0;
    if (!body) return 0;
    inApiBlock([&] {
      SPAtransf t = body->transform() ? body->transform()->transform() : SPAtransf();
      // Kernel transforms compose from left to right, so the body's own placement acts first and m
      // acts on the placed body.
      if (m) t = t * transfFromMatrix(*m);
      SPAbox b = get_body_box(body, &t);
      box.set(ge(b.low()), ge(b.high()));
    });
    return 1;
  });
}

int32_t CMdModeler::getBodyTransform(BODY* body, OdGeMatrix3d& m) {
  return locked([&] {
    lastError = 0;
    return inApiBlock([&] { bodyTransformMatrix(body, m); }).ok() ? 1 : 0;
  });
}

int32_t CMdModeler::getPlane(BODY* body, OdGePlane& plane) {
  return locked([&] {
    lastError = 0;
    FACE* f = firstFaceOfBody(body);
    // Only the first face is examined. A missing face, a face without geometry or a curved surface
    // answers 0 and leaves plane as it was.
    if (!f || !f->geometry() || f->geometry()->equation().type() != PLANE_TYPE) return 0;
    SPAtransf t;
    bool placed = body->transform() != nullptr;
    if (placed) t = body->transform()->transform();
    // The face's own equation stays unchanged: the moved surface is a separate object, deleted
    // here when the function returns. A body without a transform passes null.
    std::unique_ptr<surface> moved(trans_surface(f->geometry()->equation(), placed ? &t : nullptr));
    // The leading :: is needed because the parameter named plane hides the kernel class. The cast
    // relies on the type test above, as moving a plane leaves it a plane.
    const ::plane& p = static_cast<const ::plane&>(*moved);
    OdGeVector3d normal = gev(p.normal);
    OdGeVector3d u = gev(p.u_deriv);
    // A plane that keeps no u direction takes one perpendicular to its normal.
    if (u.isZeroLength()) u = normal.perpVector();
    u.normalize(OdGeContext::gTol);
    // The second axis is normal x u, so u x v gives the normal back. With normal (0,0,1) and u
    // (1,0,0) it is (0,1,0).
    plane.set(ge(p.root_point), u, normal.crossProduct(u));
    return 1;
  });
}

int32_t CMdModeler::getStartPoint(ENTITY* e, SPAposition& point) {
  return locked([&] {
    lastError = 0;
    ENTITY_LIST edges;
    md::getEdges(e, edges);
    // Without an edge there is no start.
    if (edges.count() == 0) return 0;
    // The call wants both ends; this one is dropped. The start is that of the first edge in the
    // list, and lastError tells whether the call succeeded.
    SPAposition end;
    setLastError(api_get_curve_ends(static_cast<EDGE*>(edges[0]), point, end));
    return 1;
  });
}

int32_t CMdModeler::getFaces(BODY* body, MdSubentRefArray& refs) {
  return locked([&] {
    lastError = 0;
    refs.clear();
    if (!body) return 0;
    // This alters the body: its transform is folded into the geometry and then removed, so the
    // body stays in place while its faces carry placed coordinates. It comes before the faces are
    // collected so that the references describe the placed geometry.
    setLastError(api_change_body_trans(body, nullptr));
    ENTITY_LIST faces;
    md::getFaces(body, faces);
    appendRefs(faces, 1, refs);
    return 1;
  });
}

int32_t CMdModeler::getFaceCount(ENTITY* e, int32_t& count) {
  return locked([&] {
    lastError = 0;
    count = 0;
    ENTITY_LIST faces;
    md::getFaces(e, faces);
    count = faces.count();
    return 1;
  });
}

int32_t CMdModeler::getEdges(ENTITY* e, MdSubentRefArray& refs) {
  return locked([&] {
    lastError = 0;
    refs.clear();
    fillOrEmpty(refs, [&] {
      ENTITY_LIST edges;
      md::getEdges(e, edges);
      appendRefs(edges, 2, refs);
    });
    return 1;
  });
}

int32_t CMdModeler::getFaceEdges(const MdSubentRef& face, MdSubentRefArray& refs) {
  return locked([&] {
    lastError = 0;
    refs.clear();
    fillOrEmpty(refs, [&] {
      ENTITY_LIST edges;
      md::getEdges(face.entity, edges);
      appendRefs(edges, 2, refs);
    });
    return 1;
  });
}

int32_t CMdModeler::getSubentIds(const MdSubentRef& ref, MdEntityArray& entities) {
  return locked([&] {
    lastError = 0;
    // The results are appended to whatever the caller's array already holds, edges before faces.
    // Any type other than 1, 2 or 3 adds nothing and still answers 1.
    if (ref.type == 1 || ref.type == 3) {
      ENTITY_LIST edges, faces;
      md::getEdges(ref.entity, edges);
      for (int i = 0; i < edges.count(); ++i) entities.append(edges[i]);
      md::getFaces(ref.entity, faces);
      for (int i = 0; i < faces.count(); ++i) entities.append(faces[i]);
    } else if (ref.type == 2) {
      entities.append(ref.entity);
    }
    return 1;
  });
}

int32_t CMdModeler::getLoopCurves(ENTITY* e, OdArray<OdGeCompositeCurve3d*>& curves) {
  return locked([&] {
    lastError = 0;
    // Curves already in the array are freed on entry, so the caller must not keep pointers to
    // them. The same step runs when a conversion throws, which leaves no half-filled array.
    auto empty = [&] {
      for (OdGeCompositeCurve3d* c : curves) freeKit(c);
      curves.clear();
    };
    empty();
    try {
      ENTITY_LIST loops;
      setLastError(api_get_loops(e, loops));
      // A loop that yields no curve is skipped, so the array can be shorter than the list and its
      // indices need not match the loops.
      for (int i = 0; i < loops.count(); ++i)
        if (OdGeCompositeCurve3d* c = loopToCompositeCurve(static_cast<LOOP*>(loops[i]))) curves.append(c);
    } catch (...) {
      empty();
      throw;
    }
    return 1;
  });
}

// The codes are 0 for no faces, 1 for wires, mixed bodies and whatever fits no other case, 2 for a
// closed solid, 3 for planar regions and 4 for a single face that is not a plane.
int32_t CMdModeler::getBodyType(ENTITY* e, int32_t& code) {
  return locked([&] {
    lastError = 0;
    code = 0;
    if (!e) return 0;
    BODY* body = is_BODY(e) ? static_cast<BODY*>(e) : nullptr;
    // This test comes first because a mixed body can also have faces and would otherwise be
    // classified by them.
    if (is_WIRE(e) || is_wire_body(body) || is_mixed_body(body)) {
      code = 1;
      return 1;
    }
    ENTITY_LIST faces;
    md::getFaces(e, faces);
    // Nothing to classify.
    if (faces.count() == 0) return 1;
    auto* first = static_cast<FACE*>(faces[0]);
    if (faces.count() == 1) {
      code = is_PLANE(first->geometry()) ? 3 : 4;
      return 1;
    }
    bool region = is_PLANE(first->geometry());
    for (int i = 1; i < faces.count() && region; ++i) {
      auto* f = static_cast<FACE*>(faces[i]);
      // Geometry is compared by pointer: the faces must share one PLANE object, and equal but
      // separate planes do not count. A box with six separate planes fails at its second face and
      // goes on to the solid test.
      region = is_PLANE(f->geometry()) && f->geometry() == first->geometry();
    }
    if (region) code = 3;
    else code = body && is_closed_solid_body(body) ? 2 : 1;
    return 1;
  });
}

int32_t CMdModeler::isPlanarFace(const MdSubentRef& face, bool& planar) {
  return locked([&] {
    lastError = 0;
    // The face test guards the cast. An entity that is no face gives false in planar, with the
    // result still 1.
    planar = is_FACE(face.entity) && is_planar_face(static_cast<FACE*>(face.entity));
    return 1;
  });
}

int32_t CMdModeler::getSubentMaterial(const MdSubentRef& ref, int32_t& material) {
  return locked([&] {
    lastError = 0;
    if (!ref.entity) return 0;
    // The cast turns a missing attribute into null as well, so one check covers both cases. On 0
    // the caller's material keeps its old value.
    auto* a = dynamic_cast<CMdAcadMaterialAttrib*>(find_attrib(ref.entity, CMdAcadAttrib_TYPE, CMdAcadMaterialAttrib_TYPE));
    if (!a) return 0;
    material = a->material();
    return 1;
  });
}

int32_t CMdModeler::getSubentMaterialMapper(const MdSubentRef& ref, MdMaterialMapper& mapper) {
  return locked([&] {
    lastError = 0;
    if (!ref.entity) return 0;
    auto* a = dynamic_cast<CMdAcadMaterialMapperAttrib*>(
        find_attrib(ref.entity, CMdAcadAttrib_TYPE, CMdAcadMaterialMapperAttrib_TYPE));
    if (!a) return 0;
    mapper.values[0] = a->a();
    mapper.values[1] = a->b();
    mapper.values[2] = a->b();
    mapper.values[3] = a->c();
    mapper.transform = a->transform();
    return 1;
  });
}

int32_t CMdModeler::hasSubentColor(const MdSubentRef& ref, int32_t& colour) {
  return locked([&] {
    lastError = 0;
    colour = getEntityColor(ref.entity, true);
    // The value 256 counts as having no colour here. The parameter colour is written in both
    // cases, so callers must go by the result.
    return colour != 256 ? 1 : 0;
  });
}

int32_t CMdModeler::hasFaceColors(ENTITY* e) {
  return locked([&] {
    lastError = 0;
    ENTITY_LIST faces;
    md::getFaces(e, faces);
    // The first face with a nonzero colour settles the answer; an entity without faces gives 0.
    for (int i = 0; i < faces.count(); ++i)
      if (colourOf(faces[i])) return 1;
    return 0;
  });
}

}  // namespace md
