// Shared operation helpers: the check of results, colours of faces and edges, the import colour
// conversion, the scaled-down notice, and small geometric and list utilities.
#include <cmath>

#include "MdInternal.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"

namespace md {

// A failed collection does not throw: its error number goes to lastError, which the next such call
// overwrites, and the caller goes on with whatever the list holds.
void getFaces(ENTITY* e, ENTITY_LIST& list) { setLastError(api_get_faces(e, list)); }
void getEdges(ENTITY* e, ENTITY_LIST& list) { setLastError(api_get_edges(e, list)); }

// Turns a check into an exception, so it belongs inside an operation that catches one. A failed
// call and a successful call that lists problems both count as bad.
void checkEntityOrThrow(ENTITY* e) {
  insanity_list* problems = nullptr;
  outcome r = api_check_entity(e, &problems);
  bool bad = !r.ok() || (problems && problems->count() > 0);
  // Freed before the throw, since fail() does not return.
  delete problems;
  if (bad) fail();
}

CMdAcadColorAttrib* colourOf(const ENTITY* e) {
  return static_cast<CMdAcadColorAttrib*>(find_attrib(e, CMdAcadAttrib_TYPE, CMdAcadColorAttrib_TYPE));
}
ATTRIB* firstOfKind(const ENTITY* e, int type, int level) {
  // An attribute whose next is itself ends the chain, which keeps the walk from looping for ever.
  for (ATTRIB* a = e->attrib(); a; a = a->next() == a ? nullptr : a->next())
    if (!a->is_lost() && a->identity(level) == type) return a;
  return nullptr;
}

namespace {
void colourList(ENTITY_LIST& list, int32_t c) {
  for (int i = 0; i < list.count(); ++i) {
    if (CMdAcadColorAttrib* a = colourOf(list[i])) a->setColour(c);
    else {
      // Running out of memory leaves this one entity uncoloured and the rest of the list still
      // gets its colour.
      try {
        new CMdAcadColorAttrib(list[i], c);
      } catch (const std::bad_alloc&) {
      }
    }
  }
}
void uncolourList(ENTITY_LIST& list) {
  for (int i = 0; i < list.count(); ++i)
    if (CMdAcadColorAttrib* a = colourOf(list[i])) {
      // Taken off its owner's chain first, so that the owner keeps no link to a deleted attribute.
      a->unhook();
      api_del_entity(a);
    }
}
}  // namespace

bool setEntityColor(ENTITY* e, int32_t c) {
  // 256 stands for no colour of its own, the value getEntityColor gives when it finds none.
  if (c == 256) return removeEntityColor(e);
  try {
    ENTITY_LIST faces, edges;
    getFaces(e, faces);
    colourList(faces, c);
    getEdges(e, edges);
    colourList(edges, c);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool removeEntityColor(ENTITY* e) {
  try {
    ENTITY_LIST faces, edges;
    getFaces(e, faces);
    uncolourList(faces);
    getEdges(e, edges);
    uncolourList(edges);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Climbs from the entity through its owners and the nearest colour wins; on the same entity the
// modeler's attribute comes before the kernel's.
int32_t getEntityColor(ENTITY* e, bool migrate) {
  for (ENTITY* x = e; x; x = x->owner()) {
    if (CMdAcadColorAttrib* a = colourOf(x)) return a->colour();
    if (ATTRIB* col = firstOfKind(x, ATTRIB_COL_TYPE)) {
      int32_t c = static_cast<ATTRIB_COL*>(col)->colour();
      // The modeler's attribute is made on the face where the colour was found, which may be an
      // owner of e; the kernel's attribute stays.
      if (migrate && is_FACE(x)) {
        try {
          new CMdAcadColorAttrib(x, c);
        } catch (const std::bad_alloc&) {
        }
      }
      return c;
    }
  }
  return 256;
}

namespace {
void importList(ENTITY_LIST& list, int32_t d, const int32_t* palette) {
  ExportColourTable& table = exportColourTable();
  for (int i = 0; i < list.count(); ++i) {
    ENTITY* e = list[i];
    ATTRIB* found = nullptr;
    for (ATTRIB* a = e->attrib(); a; a = a->next() == a ? nullptr : a->next())
      if (!a->is_lost() && (a->identity(2) == ATTRIB_RGB_TYPE || a->identity(2) == ATTRIB_COL_TYPE)) {
        found = a;
        break;
      }
    // Already an index colour, so a second import changes nothing here.
    if (found && found->identity(2) == ATTRIB_COL_TYPE) continue;
    // Kept when the entity has no colour, or has an RGB but no palette was given.
    int32_t c = d;
    if (found) {
      rgb_color rgb = static_cast<ATTRIB_RGB*>(found)->color();
      if (palette) {
        int match = -1;
        // No break on a match: when several entries lie within the tolerance, the last one added
        // wins.
        for (std::size_t k = 0; k < table.rgb.size(); ++k)
          if (std::fabs(table.rgb[k].r - rgb.r) < 1e-4 && std::fabs(table.rgb[k].g - rgb.g) < 1e-4 &&
              std::fabs(table.rgb[k].b - rgb.b) < 1e-4)
            match = (int)k;
        if (match >= 0) c = table.index[match];
        else {
          c = nearestPaletteIndex(palette, rgb.r, rgb.g, rgb.b);
          // Remembered so that later entities with this RGB get the same index without a palette
          // search. Both vectors must grow together, as match indexes the two.
          table.rgb.push_back(rgb);
          table.index.push_back(c);
        }
      }
      found->lose();
    }
    // Unlike in colourList, a failed allocation here ends the whole conversion, and
    // convertColoursOnImport returns false with the earlier entities already converted.
    new ATTRIB_COL(e, c);
  }
}
}  // namespace

bool convertColoursOnImport(ENTITY* e, int32_t d, const int32_t* palette) {
  try {
    ENTITY_LIST faces, edges;
    getFaces(e, faces);
    importList(faces, d, palette);
    getEdges(e, edges);
    importList(edges, d, palette);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void reportScaledResult() {
  if (!getOrvaInterfaces()) return;
  IOrvaIOManager* io = getIOManagerInterface(nullptr);
  if (!io) return;
  __ResourceString text(50175, u"ORVA_RC2");
  io->printMessage(text);
}

bool allFacesCoplanar(ENTITY* e) {
  ENTITY_LIST faces;
  api_get_faces(e, faces);
  // No faces counts as coplanar.
  if (faces.count() == 0) return true;
  const plane* ref = nullptr;
  for (int i = 0; i < faces.count(); ++i) {
    SURFACE* s = static_cast<FACE*>(faces[i])->geometry();
    if (!s || s->identity() != PLANE_TYPE) return false;
    const plane& p = static_cast<PLANE*>(s)->def();
    if (!ref) {
      ref = &p;
      continue;
    }
    // The normals must point the same way: opposite ones give -1, a difference of 2, and fail even
    // in the same plane.
    if (std::fabs(ref->normal % p.normal - 1.0) >= SPAresabs) return false;
    if (!ref->test_point(p.root_point)) return false;
  }
  return true;
}

// Shifts v by whole periods before testing it. With range 0 to 3 and period 4, 9 becomes 1 and is
// inside, while 7.5 becomes -0.5 and is outside. A period within SPAresabs of zero means no
// shifting, so the loops cannot stall on it.
bool isParamInPeriodicRange(double low, double high, double v, double period) {
  if (period > SPAresabs) {
    while (v < low - SPAresabs) v += period;
    while (v > high + SPAresabs) v -= period;
  }
  return low - SPAresabs < v && v < high + SPAresabs;
}

double squaredResabs() {
  static const double cached = SPAresabs * SPAresabs;
  return cached;
}

double resabsOverResnor() { return SPAresabs / SPAresnor; }

double totalEdgeLength(ENTITY* e) {
  ENTITY_LIST edges;
  getEdges(e, edges);
  double sum = 0.0;
  for (int i = 0; i < edges.count(); ++i) sum += static_cast<EDGE*>(edges[i])->length(true);
  return sum;
}

// Seeks an absolute error of at most 1e-4 from a relative accuracy. If an area of 50 comes back at
// 0.01, the error is 0.5, so the next try asks for 1e-4 / 50 = 2e-6. Throws after five tries.
double computeEntityArea(ENTITY* e) {
  double accuracy = 0.01;
  for (int i = 0; i < 5; ++i) {
    double area = 0.0, achieved = 0.0;
    setLastError(api_ent_area(e, accuracy, area, achieved));
    if (achieved * area <= 1e-4) return area;
    accuracy = 1e-4 / area;
  }
  fail();
}

FACE* firstFaceOfBody(BODY* b) {
  if (!b || !b->lump() || !b->lump()->shell()) return nullptr;
  return b->lump()->shell()->face();
}

// Null when the body has a second lump, as the wire would then be ambiguous.
WIRE* singleLumpWire(BODY* b) {
  if (!b || !b->lump() || b->lump()->next() || !b->lump()->shell()) return nullptr;
  return b->lump()->shell()->wire();
}

namespace {
// Throws where the two functions above return null, so the callers need no test.
COEDGE* firstWireCoedge(BODY* w) {
  if (!w || !w->lump() || !w->lump()->shell() || !w->lump()->shell()->wire()) fail();
  COEDGE* c = w->lump()->shell()->wire()->coedge();
  if (!c) fail();
  return c;
}
}  // namespace

SPAposition& wireBodyStartPoint(SPAposition& out, BODY* w) {
  out = firstWireCoedge(w)->start_pos();
  return out;
}

SPAposition& wireBodyEndPoint(SPAposition& out, BODY* w) {
  COEDGE* first = firstWireCoedge(w);
  COEDGE* c = first;
  for (;;) {
    COEDGE* n = c->next();
    if (!n) fail();
    // An open wire ends at a coedge that is its own next, a closed one on coming back to the
    // first.
    if (n == c || n == first) break;
    c = n;
  }
  out = c->end_pos();
  return out;
}

// Moves a copy of the wire rigidly until its nearer end lies on the plane; it does not flatten it.
// Ends at heights 2 and 5 finish at 0 and 3. The source wire is left alone.
int copyWireOntoPlane(BODY* w, const plane& s, BODY*& out) {
  out = nullptr;
  SPAposition a, b;
  wireBodyStartPoint(a, w);
  wireBodyEndPoint(b, w);
  auto dist = [&](const SPAposition& p) { return std::fabs((p - s.root_point) % s.normal); };
  const SPAposition& q = dist(b) > dist(a) ? a : b;
  SPAposition q2 = s.closest(q);
  setLastError(api_copy_body(w, out));
  if (!out) fail();
  setLastError(api_transform_entity(out, translate_transf(q2 - q)));
  return 1;
}

// Of three entities the first two are marked and stay in the vector; the third is removed from it
// and returned unmarked.
ENTITY* takeLastMarkOthers(std::vector<ENTITY*>& entities) {
  if (entities.empty()) return nullptr;
  for (std::size_t i = 0; i + 1 < entities.size(); ++i) {
    try {
      new CMdAttribMarker(entities[i]);
    } catch (const std::bad_alloc&) {
    }
  }
  ENTITY* last = entities.back();
  entities.pop_back();
  return last;
}

void appendEntityList(ENTITY_LIST& destination, const ENTITY_LIST& source) {
  for (int i = 0; i < source.count(); ++i) destination.add(source[i]);
}

// On success out is an array the caller frees with delete[], or null for no references. On failure
// out is left as it was.
bool facesFromSubentRefs(BODY* body, const MdSubentRefArray& refs, FACE**& out) {
  if (refs.isEmpty()) {
    out = nullptr;
    return true;
  }
  FACE** faces = new FACE*[refs.size()];
  for (unsigned i = 0; i < refs.size(); ++i) {
    faces[i] = nullptr;
    // A null reference keeps its place as a null face, so the array stays in step with refs.
    if (!refs[i]) continue;
    ENTITY* e = refs[i]->entity;
    FACE* f = is_FACE(e) ? static_cast<FACE*>(e) : nullptr;
    BODY* owner = f && f->shell() && f->shell()->lump() ? f->shell()->lump()->body() : nullptr;
    // One entity that is not a face, or a face of another body, rejects the whole set.
    if (!f || owner != body) {
      delete[] faces;
      return false;
    }
    faces[i] = f;
  }
  out = faces;
  return true;
}

bool containsSubentRef(const OdArray<MdSubentRef>& records, const MdSubentRef& r) {
  for (const MdSubentRef& x : records)
    if (x.type == r.type && x.entity == r.entity) return true;
  return false;
}

}  // namespace md
