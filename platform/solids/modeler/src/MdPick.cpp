// Ray picking of vertices, edges, loops and faces of a body, and the ray test of one face.
#include <algorithm>

#include "MdModeler.h"
#include "MdPick.h"

namespace md {

namespace {

// The kernel's ray test; its parameters freed at once.
void rayTest(BODY* body, const SPAposition& p, const SPAunit_vector& d, double radius, ENTITY_LIST& hits) {
  double* params = nullptr;
  setLastError(api_ray_test_body(p, d, radius, 0, body, hits, params));
  acis_free(params);
}

bool holds(const MdSubentRefArray& out, int32_t type, ENTITY* e) {
  for (const MdSubentRef* r : out)
    if (r && r->type == type && r->entity == e) return true;
  return false;
}

// Fills out by fill; an exception deletes the records made here and empties it.
template <class F>
int32_t picking(MdSubentRefArray& out, F&& fill) {
  // Clearing drops the pointers a caller left in the array without deleting their records, so the
  // handler below deletes only what fill has added. A fill that returns 0 gets no such cleanup;
  // those in this file return 0 only before their first add.
  out.clear();
  try {
    return fill();
  } catch (...) {
    for (MdSubentRef* r : out) delete r;
    out.clear();
    throw;
  }
}

// The type number goes with the kind of entity: 1 with a face, 2 with an edge, 3 with a vertex.
// holds compares both number and pointer.
void add(MdSubentRefArray& out, int32_t type, ENTITY* e) { out.append(new MdSubentRef{type, e}); }

// The entities of the hits in order, or from the last to the first.
std::vector<ENTITY*> inOrder(const ENTITY_LIST& hits, bool backwards) {
  std::vector<ENTITY*> out;
  for (int i = 0; i < hits.count(); ++i) out.push_back(hits[i]);
  if (backwards) std::reverse(out.begin(), out.end());
  return out;
}

bool anyEdge(const ENTITY_LIST& hits) {
  for (int i = 0; i < hits.count(); ++i)
    if (is_EDGE(hits[i])) return true;
  return false;
}

// The faces an edge bounds, through its coedges (the kernel's face walk goes down from an entity, not
// up from an edge).
std::vector<FACE*> facesOfEdge(EDGE* e) {
  std::vector<FACE*> out;
  COEDGE* first = e->coedge();
  // The partners of a coedge form a ring, or end in null when the edge bounds one face only, so
  // the walk has to stop on either. A seam edge has two coedges in the same face; the search in
  // out keeps that face from being listed twice.
  for (COEDGE* c = first; c;) {
    if (LOOP* l = dynamic_cast<LOOP*>(c->owner()))
      if (l->face() && std::find(out.begin(), out.end(), l->face()) == out.end()) out.push_back(l->face());
    c = c->partner();
    if (c == first) break;
  }
  return out;
}

}  // namespace

// From outside the body's box on the side the pick direction points to, back along d (the reversed
// direction), through the pick point's foot on that side.
ray makePickRay(BODY* body, const SPAposition& pick, const SPAunit_vector& d, double radius) {
  SPAbox box = get_body_box(body);
  SPAvector diagonal = box.high() - box.low();
  double h = 0.5 * diagonal.len();
  // Half the diagonal reaches any corner of the box from its middle, and the extra 1.0 keeps the
  // start plane clear of it. For a box from (0,0,0) to (3,4,12) the diagonal is 13 and h is 6.5;
  // with d = (0,0,1) the plane lies at z = 6 - 7.5 = -1.5, and a pick at (1,1,50) gives a ray
  // starting at (1,1,-1.5).
  SPAposition root = box.mid() - (h + 1.0) * d;
  return ray(proj_pt_to_plane(pick, root, d), d, radius, 0);
}

// The hits of type hit_entity of the ray on every face of the body; none when it misses the box.
void collectFaceHits(BODY* body, const ray& r, std::vector<hit*>& hits) {
  if (!rayxbox(r, get_body_box(body))) return;
  ENTITY_LIST faces;
  getFaces(body, faces);
  for (int i = 0; i < faces.count(); ++i) {
    hit* h = raytest_face(r, static_cast<FACE*>(faces[i]));
    while (h) {
      // The kernel returns a linked list. The link is read before the hit is kept or deleted, and
      // cut so that each kept hit stands alone; the caller then owns the hits in the vector and
      // deletes them one by one.
      hit* next = h->next;
      h->next = nullptr;
      if (h->type_of_hit == hit_entity) hits.push_back(h);
      else delete h;
      h = next;
    }
  }
}

bool compareHitParameter(const hit* a, const hit* b) { return a->ray_param < b->ray_param; }

int32_t CMdModeler::pickVertices(BODY* body, ENTITY* hint, const OdGePoint3d& pick, const SPAvector& direction,
                                 double radius, MdSubentRefArray& out) {
  return locked([&] {
    lastError = 0;
    return picking(out, [&] {
      // A hint replaces the ray test altogether: an edge gives its two end vertices, and any other
      // entity gives 0 with out empty.
      if (hint) {
        if (!is_EDGE(hint)) return 0;
        add(out, 3, static_cast<EDGE*>(hint)->start());
        add(out, 3, static_cast<EDGE*>(hint)->end());
        return 1;
      }
      // Moves the body's transform into its geometry without moving the body in space, so that the
      // ray and the geometry share one coordinate system. The pick therefore modifies the body,
      // though not its position.
      setLastError(api_change_body_trans(body, nullptr));
      SPAunit_vector d = normalise(direction);
      ENTITY_LIST hits;
      rayTest(body, spa(pick), d, radius, hits);
      bool backwards = false;
      // The opposite direction is tried only when the first cast met nothing whatever. A first
      // cast that met other entities but no vertex stands, and the result is then 1 with out
      // empty.
      if (hits.count() == 0) {
        rayTest(body, spa(pick), normalise(-direction), radius, hits);
        backwards = true;
      }
      for (ENTITY* e : inOrder(hits, backwards))
        if (is_VERTEX(e)) add(out, 3, e);
      return 1;
    });
  });
}

int32_t CMdModeler::pickEdges(BODY* body, EDGE* hint, const OdGePoint3d& pick, const OdGeVector3d& direction,
                              double radius, bool chain, MdSubentRefArray& out) {
  return locked([&] {
    lastError = 0;
    return picking(out, [&] {
      // Unlike the vertex pick, a hint that is not an edge is ignored here and the ray decides.
      if (hint && is_EDGE(hint)) {
        if (!chain) {
          add(out, 2, hint);
          return 1;
        }
        ENTITY_LIST seq;
        setLastError(api_smooth_edge_seq(hint, seq));
        for (int i = 0; i < seq.count(); ++i) add(out, 2, seq[i]);
        return 1;
      }
      setLastError(api_change_body_trans(body, nullptr));
      OdGeVector3d unit = direction;
      unit.normalize();
      ENTITY_LIST hits;
      rayTest(body, spa(pick), SPAunit_vector(unit.x, unit.y, unit.z), radius, hits);
      bool backwards = false;
      // A first cast that met only faces or vertices counts as a miss here. Its hits must be
      // cleared before the second cast, or the two would be mixed and then reversed together.
      if (!anyEdge(hits)) {
        hits.clear();
        rayTest(body, spa(pick), SPAunit_vector(-unit.x, -unit.y, -unit.z), radius, hits);
        backwards = true;
      }
      std::vector<ENTITY*> visit = inOrder(hits, backwards);
      // Chains go to the end of the list and are visited in turn, each edge once.
      ENTITY_LIST seen;
      for (ENTITY* e : visit) seen.add(e);
      // The loop goes by index because visit grows inside it, which would invalidate iterators.
      // With hits E1 and F1 and a smooth chain E1, E2, E3, visit becomes E1, F1, E2, E3; F1 is
      // skipped, and E2 and E3 add nothing further because seen already has them.
      for (std::size_t i = 0; i < visit.size(); ++i) {
        ENTITY* e = visit[i];
        if (!is_EDGE(e)) continue;
        if (chain) {
          ENTITY_LIST seq;
          setLastError(api_smooth_edge_seq(static_cast<EDGE*>(e), seq));
          for (int k = 0; k < seq.count(); ++k)
            if (seen.lookup(seq[k]) < 0) {
              seen.add(seq[k]);
              visit.push_back(seq[k]);
            }
        }
        if (!holds(out, 2, e)) add(out, 2, e);
      }
      return 1;
    });
  });
}

int32_t CMdModeler::pickLoops(BODY* body, ENTITY* hint, const OdGePoint3d& pick, const OdGeVector3d& direction,
                              double radius, const MdSubentRef& face, MdSubentRefArray& out) {
  return locked([&] {
    lastError = 0;
    return picking(out, [&] {
      if (hint) {
        COEDGE* first = nullptr;
        if (is_COEDGE(hint)) {
          // A coedge in a loop is replaced by the loop's start, so the edges come out in the
          // loop's own order whichever coedge was given. A coedge whose owner is not a loop starts
          // the walk itself.
          LOOP* loop = dynamic_cast<LOOP*>(static_cast<COEDGE*>(hint)->owner());
          first = loop ? loop->start() : static_cast<COEDGE*>(hint);
        } else if (is_EDGE(hint)) {
          first = static_cast<EDGE*>(hint)->coedge();
        }
        // Ends at null for an open chain and at first for a closed one. A hint that is neither
        // coedge nor edge leaves first null, so the answer is 1 with no edges.
        for (COEDGE* c = first; c;) {
          if (c->edge()) add(out, 2, c->edge());
          c = c->next();
          if (c == first) break;
        }
        return 1;
      }
      setLastError(api_change_body_trans(body, nullptr));
      SPAvector d = spav(direction);
      ENTITY_LIST hits;
      rayTest(body, spa(pick), normalise(d), radius, hits);
      if (hits.count() == 0) rayTest(body, spa(pick), normalise(-d), radius, hits);
      // Only a loop on the given face may answer; loops of neighbouring faces that share the
      // picked edge are turned down.
      auto onFace = [&](ENTITY* owner) -> LOOP* {
        LOOP* l = dynamic_cast<LOOP*>(owner);
        return l && l->face() == face.entity ? l : nullptr;
      };
      for (int i = 0; i < hits.count(); ++i) {
        LOOP* answer = nullptr;
        if (is_EDGE(hits[i])) {
          COEDGE* first = static_cast<EDGE*>(hits[i])->coedge();
          // An edge between two faces has one coedge in the loop of each, so the partners are
          // tried until one lies on the wanted face. The first hit that yields such a loop settles
          // the pick, and later hits are not looked at.
          for (COEDGE* c = first; c && !answer;) {
            answer = onFace(c->owner());
            c = c->partner();
            if (c == first) break;
          }
        } else if (is_LOOP(hits[i])) {
          answer = onFace(hits[i]);
        }
        if (!answer) continue;
        ENTITY_LIST edges;
        md::getEdges(answer, edges);
        for (int k = 0; k < edges.count(); ++k) add(out, 2, edges[k]);
        return 1;
      }
      return 1;
    });
  });
}

int32_t CMdModeler::pickFaces(BODY* body, ENTITY* hint, const OdGePoint3d& pick, const OdGeVector3d& direction,
                              double radius, MdSubentRefArray& out) {
  return locked([&] {
    lastError = 0;
    std::vector<hit*> hits;
    // The hits are bare pointers owned by this vector, so they are freed both on success and when
    // an exception passes. Clearing the vector afterwards keeps a second call from deleting them
    // twice.
    auto freeHits = [&] {
      for (hit* h : hits) delete h;
      hits.clear();
    };
    try {
      return picking(out, [&] {
        if (hint) {
          LOOP* loop = is_COEDGE(hint) ? dynamic_cast<LOOP*>(static_cast<COEDGE*>(hint)->owner()) : nullptr;
          if (!loop) return 1;
          add(out, 1, loop->face());
          for (LOOP* l = loop->next(); l; l = l->next()) add(out, 1, loop->face());
          return 1;
        }
        setLastError(api_change_body_trans(body, nullptr));
        // The ray runs against the pick direction, from the side that direction points to. The
        // faces are therefore listed starting with the one farthest along the pick direction.
        SPAunit_vector d = normalise(-spav(direction));
        ray r = makePickRay(body, spa(pick), d, radius);
        collectFaceHits(body, r, hits);
        if (hits.empty()) return 0;
        // The hits were collected face by face, so they must be sorted to follow the ray. The
        // stable sort keeps hits with equal parameters in the order of the body's faces.
        std::stable_sort(hits.begin(), hits.end(), compareHitParameter);
        for (hit* h : hits) {
          if (is_FACE(h->entity_hit)) {
            if (!holds(out, 1, h->entity_hit)) add(out, 1, h->entity_hit);
          } else if (is_EDGE(h->entity_hit)) {
            // A ray through an edge reports the edge instead of a face, and the faces it bounds
            // are taken in its place. On a box this gives two faces for one hit; holds drops those
            // that were already added by an earlier hit.
            for (FACE* f : facesOfEdge(static_cast<EDGE*>(h->entity_hit)))
              if (!holds(out, 1, f)) add(out, 1, f);
          }
        }
        freeHits();
        return 1;
      });
    } catch (...) {
      freeHits();
      throw;
    }
  });
}

int32_t CMdModeler::rayTestFaces(BODY* body, const OdGePoint3d& point, const OdGeVector3d& direction, double radius,
                                 MdSubentRef& face, OdGePoint3d& hitPoint) {
  return locked([&] {
    lastError = 0;
    if (!body || !face.entity) return 0;
    SPAunit_vector u = normalise(-spav(direction));
    SPAbox box = get_body_box(body);
    double length = (box.high() - box.low()).len();
    SPAposition q = box.mid() - (0.5 * length + 1.0) * u;
    SPAposition p = spa(point);
    // The same start as in makePickRay: the foot of the point on a plane just outside the body's
    // box, with the direction reversed.
    SPAposition root = proj_pt_to_plane(p, q, u);
    ray r(root, u, radius, 0);
    ENTITY* only[1] = {face.entity};
    ENTITY_LIST hits;
    double* params = nullptr;
    setLastError(api_ray_test_ents(p, u, radius, 0, 1, only, hits, params));
    // The hit along the ray that was cast.
    if (params) hitPoint = ge(p + params[0] * u);
    acis_free(params);
    if (is_FACE(face.entity)) {
      hit* h = raytest_face(r, static_cast<FACE*>(face.entity));
      while (h) {
        // ray_param counts from root, where r starts, while params[0] above counts from p. Each
        // distance has to be applied to its own start point, or the result would be off by the
        // distance between the two.
        hitPoint = ge(root + h->ray_param * u);
        hit* next = h->next;
        delete h;
        h = next;
      }
    }
    return 1;
  });
}

}  // namespace md
