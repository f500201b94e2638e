// Colours of whole entities, faces and edges, and the material and material mapping of one face or
// edge, as attributes the kernel's blocks can undo.
#include "MdModeler.h"

namespace md {

namespace {

// The first live attribute of e whose own class is that type number.
ATTRIB* ownClassAttrib(const ENTITY* e, int type) { return firstOfKind(e, type, 0); }

// Runs work in one API block. work answers false to stop early: the block ends as it stands.
template <class F>
bool blockEndedWell(F&& work, bool& stopped) {
  api_bb_begin();
  try {
    stopped = !work();
  } catch (...) {
    api_bb_end(outcome(ACIS_EXCEPTION));
    throw;
  }
  outcome r = api_bb_end(outcome());
  setLastError(r);
  return r.ok();
}

// Colours each reference of one kind (and, for faces, their edges): 0 at the first reference of
// another kind, else whether the block ended well (or 1 whatever it did, when the block does not count).
int32_t colourReferences(const MdSubentRefArray& refs, int32_t colour, bool (*kind)(const ENTITY*), bool withEdges,
                         bool blockCounts) {
  lastError = 0;
  if (refs.isEmpty()) return 1;
  bool stopped = false;
  bool ended = blockEndedWell(
      [&] {
        for (MdSubentRef* ref : refs) {
          ENTITY* e = ref ? ref->entity : nullptr;
          if (!kind(e)) return false;
          colorFaceOrEdge(e, colour);
          if (!withEdges) continue;
          ENTITY_LIST edges;
          api_get_edges(e, edges);
          for (int i = 0; i < edges.count(); ++i) colorFaceOrEdge(edges[i], colour);
        }
        return true;
      },
      stopped);
  if (stopped) return 0;
  return ended || !blockCounts ? 1 : 0;
}

}  // namespace

void colorFaceOrEdge(ENTITY* e, int32_t colour) {
  for (ATTRIB* a = e->attrib(); a; a = a->next() == a ? nullptr : a->next()) {
    auto* kernel = a->is_lost() ? nullptr : dynamic_cast<ATTRIB_COL*>(a);
    if (!kernel) continue;
    kernel->set_colour(colour);
    if (CMdAcadColorAttrib* own = colourOf(e)) own->setColour(colour);
    return;
  }
  if (CMdAcadColorAttrib* own = colourOf(e)) own->setColour(colour);
  else new CMdAcadColorAttrib(e, colour);
}

int32_t CMdModeler::setColor(ENTITY* e, int32_t colour) {
  return locked([&] {
    lastError = 0;
    bool stopped = false;
    bool ended = blockEndedWell([&] { return setEntityColor(e, colour); }, stopped);
    return !stopped && ended ? 1 : 0;
  });
}

int32_t CMdModeler::setFaceColor(BODY*, const MdSubentRefArray& faces, int32_t colour) {
  return locked([&] { return colourReferences(faces, colour, is_FACE, true, true); });
}

int32_t CMdModeler::setEdgeColor(BODY*, const MdSubentRefArray& edges, int32_t colour) {
  return locked([&] { return colourReferences(edges, colour, is_EDGE, false, false); });
}

int32_t CMdModeler::setSubentMaterial(const MdSubentRef& ref, int64_t material) {
  return locked([&] {
    lastError = 0;
    // Nothing referenced gets no material: not a success.
    if (!ref.entity) return 0;
    outcome r = api_block([&] {
      if (auto* a = static_cast<CMdAcadMaterialAttrib*>(ownClassAttrib(ref.entity, CMdAcadMaterialAttrib_TYPE)))
        a->setMaterial((int32_t)material);
      else
        new CMdAcadMaterialAttrib(ref.entity, material);
      return outcome();
    });
    setLastError(r);
    return 1;
  });
}

int32_t CMdModeler::setSubentMaterialMapper(const MdSubentRef& ref, const MdMaterialMapper& mapper) {
  return locked([&] {
    lastError = 0;
    if (!ref.entity) return 0;
    outcome r = api_block([&] {
      auto* a = static_cast<CMdAcadMaterialMapperAttrib*>(ownClassAttrib(ref.entity, CMdAcadMaterialMapperAttrib_TYPE));
      if (a) {
        // The third value is the second's again (both tilings): it is not kept.
        a->setA(mapper.values[0]);
        a->setB(mapper.values[1]);
        a->setC(mapper.values[3]);
        a->setTransform(mapper.transform);
      } else {
        new CMdAcadMaterialMapperAttrib(ref.entity, mapper.values[0], mapper.values[1], mapper.values[3],
                                        mapper.transform);
      }
      return outcome();
    });
    setLastError(r);
    return 1;
  });
}

}  // namespace md
