// Taking a body apart for display and export: into face bodies, into its edges' curves, into the
// parameter lines of its curved faces, and its hidden-line segments.
#include <memory>
#include <vector>

#include "MdExplode.h"
#include "MdModeler.h"
#include "acis_render.h"

namespace md {

namespace {

// Frees the kit curves from index first on and shortens the array to it.
void dropCurvesFrom(MdCurveArray& curves, unsigned first) {
  for (unsigned i = first; i < curves.size(); ++i) freeKit(curves[i]);
  curves.resize(first);
}

}  // namespace

int32_t splitIntoFaceBodies(BODY* body, MdBodyArray& bodies, OdArray<uint8_t>* flags) {
  BODY* copied = nullptr;
  setLastError(api_copy_body(body, copied));
  TAutoPtr<BODY> copy(copied);
  if (!copy.get()) fail();
  setLastError(api_change_body_trans(copy.get(), nullptr, false));
  ENTITY_LIST faces;
  md::getFaces(copy.get(), faces);
  const int n = faces.count();
  std::vector<BODY*> made(n, nullptr);
  std::vector<uint8_t> planar(n, 0);
  // One block for all the faces: a face that fails discards every body made before it.
  outcome r = api_block([&] {
    for (int i = 0; i < n; ++i) {
      FACE* f = static_cast<FACE*>(faces[i]);
      // Asked before the face leaves the copy (the copy's face goes with it).
      planar[i] = f->geometry() && is_PLANE(f->geometry()) ? 1 : 0;
      outcome u = api_unhook_face(f, made[i]);
      setLastError(u);
      // A face that gives no body fails the whole: no null body is handed out.
      if (!made[i]) return u.ok() ? outcome(ACIS_NO_RESULT) : u;
      setLastError(api_body_to_2d(made[i]));
    }
    if (copy->lump() && copy->lump()->shell()) copy->lump()->shell()->set_face(nullptr);
    return outcome();
  });
  if (!r.ok()) {
    setLastError(r);
    fail();
  }
  // Handed over first: from here on the caller's clean-up covers them.
  for (BODY* one : made) bodies.append(one);
  if (flags) {
    flags->resize(n);
    for (int i = 0; i < n; ++i) (*flags)[i] = planar[i];
  }
  return 1;
}

namespace {
// Takes the body's transform off without applying it (and frees it).
void dropTransform(BODY* body) {
  if (TRANSFORM* t = body->transform()) {
    body->set_transform(nullptr);
    api_del_entity(t);
  }
}
}  // namespace

bool addFaceIsolines(BODY* body, FACE* face, MdCurveArray& curves, int32_t count, unsigned first) {
  dropTransform(body);
  if (is_planar_face(face)) return curves.size() > first;
  const bool oneWay = is_cylindrical_face(face) || is_conical_face(face);
  ENTITY_LIST lines;
  setLastError(api_face_nu_nv_isolines(count, oneWay ? 0 : count, face, SPAtransf(), &lines));
  struct Release {
    ENTITY_LIST& l;
    ~Release() { api_del_entity_list(l); }
  } release{lines};
  if (lastError != 0) return false;
  // Only curves: a line that gives none adds nothing (callers walk the array).
  for (int i = 0; i < lines.count(); ++i)
    if (OdGeCurve3d* c = edgeToCurve(static_cast<EDGE*>(lines[i]))) curves.append(c);
  return curves.size() > first;
}

int32_t CMdModeler::explode(BODY* body, MdBodyArray& bodies, OdArray<uint8_t>* flags) {
  return locked([&] {
    lastError = 0;
    bodies.clear();
    if (!body || allFacesCoplanar(body)) return 0;
    MdBodyArray working;
    try {
      splitIntoFaceBodies(body, working, flags);
      if (working.isEmpty()) return 0;
      bodies = working;
      return 1;
    } catch (const std::exception&) {
      for (BODY* b : working) api_del_entity(b);
      bodies.clear();
      return 0;
    }
  });
}

int32_t CMdModeler::explodeToCurves(BODY* body, MdCurveArray& curves) {
  return locked([&] {
    lastError = 0;
    curves.clear();
    if (!body) return 0;
    try {
      setLastError(api_change_body_trans(body, nullptr, false));
      ENTITY_LIST faces;
      md::getFaces(body, faces);
      for (int i = 0; i < faces.count(); ++i) {
        ENTITY_LIST edges;
        md::getEdges(faces[i], edges);
        for (int j = 0; j < edges.count(); ++j)
          if (OdGeCurve3d* c = edgeToCurve(static_cast<EDGE*>(edges[j]))) curves.append(c);
        if (curves.isEmpty()) throw std::exception();
      }
      return 1;
    } catch (const std::exception&) {
      dropCurvesFrom(curves, 0);
      return 0;
    }
  });
}

int32_t CMdModeler::getIsolineCurves(BODY* body, MdCurveArray& curves, int32_t perDirection) {
  return locked([&] {
    lastError = 0;
    if (!body) return 0;
    // The curves already in the array are the caller's: a failure frees only those made here.
    const unsigned first = curves.size();
    try {
      setLastError(api_change_body_trans(body, nullptr, false));
      ENTITY_LIST faces;
      md::getFaces(body, faces);
      for (int i = 0; i < faces.count(); ++i)
        if (!addFaceIsolines(body, static_cast<FACE*>(faces[i]), curves, perDirection, first)) throw std::exception();
      return 1;
    } catch (const std::exception&) {
      dropCurvesFrom(curves, first);
      return 0;
    }
  });
}

// The kernel takes its first position as the eye: the operation's second is passed first.
int32_t CMdModeler::computeHiddenLines(const MdBodyArray& bodies, MdCurveArray& curves, const SPAposition& first,
                                       const SPAposition& second) {
  return locked([&] {
    lastError = 0;
    curves.clear();
    // Everything made for the computation goes when it is done.
    struct Working : ENTITY_LIST {
      ~Working() {
        for (int i = 0; i < count(); ++i) api_del_entity((*this)[i]);
      }
    } working;
    std::unique_ptr<REFINEMENT> refinement;
    std::unique_ptr<IHL_OUTPUT_MANAGER> output;
    std::vector<std::unique_ptr<VERTEX_TEMPLATE>> templates;
    try {
      setLastError(api_initialize_interactive_hidden_line());
      REFINEMENT* r = nullptr;
      setLastError(api_create_refinement(r));
      refinement.reset(r);
      if (!refinement) throw std::exception();
      refinement->set_surf_mode(0);
      refinement->set_adjust_mode(0);
      refinement->set_triang_mode(1);
      refinement->set_surface_tol(0.5);
      output.reset(new IHL_OUTPUT_MANAGER);
      setLastError(api_ihl_set_output_manager(output.get()));
      for (BODY* b : bodies) {
        BODY* copy = nullptr;
        setLastError(api_copy_body(b, copy));
        if (!copy) throw std::exception();
        working.add(copy);
        // In the body's own coordinates: its placement is not applied.
        dropTransform(copy);
        setLastError(api_set_entity_refinement(copy, refinement.get(), true));
        const int tokens[2] = {0, 1};
        templates.emplace_back(new VERTEX_TEMPLATE(2, tokens));
        setLastError(api_set_entity_vertex_template(copy, templates.back().get(), true));
        facet_options_visualization options;
        setLastError(api_facet_entity(copy, &options));
      }
      std::vector<ihl_segment> segments;
      setLastError(api_ihl_compute(working, 0, second, first, 0, 0, 0, 0, 0, segments));
      for (const ihl_segment& s : segments) curves.append(kitNew<OdGeLineSeg3d>(ge(s.start), ge(s.end)));
      api_ihl_set_output_manager(nullptr);
      return 1;
    } catch (const std::exception&) {
      api_ihl_set_output_manager(nullptr);
      dropCurvesFrom(curves, 0);
      return 0;
    }
  });
}

}  // namespace md
