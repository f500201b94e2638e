// The modeler's attribute classes: colour, true colour, material and material mapper of the "adesk"
// family, marker and material name of the "qel" family; their registration with the kernel when the
// library loads, their owner events, and the colour conversion for export.
#include <algorithm>

#include "MdInternal.h"

namespace md {

// Attribute classes are tied to the kernel here, from load to export. Loading the library builds
// one registration object, which hands the kernel the type codes below by address together with
// the restore functions that rebuild attributes from a file. While a model is edited, the owner
// events give a new piece its own attribute or move one to the surviving entity, provided that has
// none of the kind. Export is a separate path: it replaces colour-index attributes with RGB ones
// and logs them in a table with the same lifetime as the registration.
int CMdAcadAttrib_TYPE = -1, CMdAcadColorAttrib_TYPE = -1, CMdAcadTrueColorAttrib_TYPE = -1,
    CMdAcadMaterialAttrib_TYPE = -1, CMdAcadMaterialMapperAttrib_TYPE = -1, CMdAttrib_TYPE = -1,
    CMdAttribMarker_TYPE = -1, CMdMaterialAttrib_TYPE = -1;

namespace {

bool has(const ENTITY* e, int family, int type) { return find_attrib(e, family, type) != nullptr; }

// Restore functions: the object without an owner, then the class's own fields in record order.
ENTITY* restoreAcad() { return new CMdAcadAttrib(); }
ENTITY* restoreColor() { return new CMdAcadColorAttrib(nullptr, read_int()); }
ENTITY* restoreTrueColor() { return new CMdAcadTrueColorAttrib(nullptr, read_int()); }
ENTITY* restoreMaterial() {
  long v = read_long();  // the second long (0 when written here) is the kernel's to skip
  return new CMdAcadMaterialAttrib(nullptr, v);
}
// Reads what CMdAcadMaterialMapperAttrib::save() writes: three longs, then the sixteen matrix
// entries row by row. A change to one needs the same change to the other.
ENTITY* restoreMapper() {
  // Separate declarators fix the reading order as a, b, c; calls placed directly in the
  // constructor's argument list could run in another order.
  int32_t a = (int32_t)read_long(), b = (int32_t)read_long(), c = (int32_t)read_long();
  OdGeMatrix3d m;
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) m.entry[r][k] = read_real();
  return new CMdAcadMaterialMapperAttrib(nullptr, a, b, c, m);
}
ENTITY* restoreQel() { return new CMdAttrib(); }
ENTITY* restoreMarker() { return new CMdAttribMarker(); }
ENTITY* restoreMaterialName() {
  std::string n = read_string();
  // This string dies on return, so the attribute has to take the text over and not the pointer.
  OvString name(n.c_str());
  return new CMdMaterialAttrib(nullptr, &name);
}

// Defined ahead of g_atLoad, so these tables exist before the registrations refer to them and
// outlive them at unload.
subclass_table adeskSubclasses, qelSubclasses, noSubclasses[6];

// Registered when the library loads, in this order; gone when it unloads.
struct Registration {
  // Members are built in declaration order and destroyed in reverse, so a family entry is there
  // before its subclasses and goes after them.
  restore_def adesk{ATTRIB_subclasses, "adesk", &CMdAcadAttrib_TYPE, restoreAcad, adeskSubclasses};
  restore_def color{adeskSubclasses, "color", &CMdAcadColorAttrib_TYPE, restoreColor, noSubclasses[0]};
  restore_def material{adeskSubclasses, "material", &CMdAcadMaterialAttrib_TYPE, restoreMaterial, noSubclasses[1]};
  restore_def mapper{adeskSubclasses, "material_mapper", &CMdAcadMaterialMapperAttrib_TYPE, restoreMapper,
                     noSubclasses[2]};
  restore_def truecolor{adeskSubclasses, "truecolor", &CMdAcadTrueColorAttrib_TYPE, restoreTrueColor, noSubclasses[3]};
  restore_def qel{ATTRIB_subclasses, "qel", &CMdAttrib_TYPE, restoreQel, qelSubclasses};
  restore_def marker{qelSubclasses, "marker", &CMdAttribMarker_TYPE, restoreMarker, noSubclasses[4]};
  restore_def materialName{qelSubclasses, "material", &CMdMaterialAttrib_TYPE, restoreMaterialName, noSubclasses[5]};
};
Registration* g_registration = nullptr;
ExportColourTable* g_table = nullptr;

struct AtLoad {
  AtLoad() {
    g_registration = new Registration;
    g_table = new ExportColourTable;
  }
  ~AtLoad() {
    delete g_registration;
    delete g_table;
  }
} g_atLoad;

// A colour-like attribute on the new piece, and on the piece's edges without one when it is a face.
template <class T>
void splitColour(const T& self, ENTITY* piece, int32_t value, int type) {
  try {
    new T(piece, value);
  } catch (const std::bad_alloc&) {
  }
  // An edge piece is done at this point; a face also passes its colour on to its edges.
  if (!is_FACE(piece)) return;
  ENTITY_LIST edges;
  setLastError(api_get_edges(piece, edges));
  for (int i = 0; i < edges.count(); ++i) {
    // An edge shared with a face handled earlier already has the attribute and keeps it. Of four
    // edges with one coloured, three get a new attribute.
    if (has(edges[i], CMdAcadAttrib_TYPE, type)) continue;
    try {
      new T(edges[i], value);
    } catch (const std::bad_alloc&) {
    }
  }
  (void)self;
}

// An attribute already on the other entity wins: this one then stays where it is.
void moveWhenFree(ATTRIB* self, ENTITY* other, bool flag, int family, int type) {
  if (flag && other && !has(other, family, type)) self->move(other);
}

}  // namespace

// Valid only between the construction and destruction of g_atLoad, since the table is reached
// through a plain pointer.
ExportColourTable& exportColourTable() { return *g_table; }

void CMdAcadColorAttrib::split_owner(ENTITY* piece) { splitColour(*this, piece, m_colour, CMdAcadColorAttrib_TYPE); }
void CMdAcadColorAttrib::merge_owner(ENTITY* other, bool flag) {
  moveWhenFree(this, other, flag, CMdAcadAttrib_TYPE, CMdAcadColorAttrib_TYPE);
}
void CMdAcadTrueColorAttrib::split_owner(ENTITY* piece) {
  splitColour(*this, piece, m_colour, CMdAcadTrueColorAttrib_TYPE);
}
void CMdAcadTrueColorAttrib::merge_owner(ENTITY* other, bool flag) {
  moveWhenFree(this, other, flag, CMdAcadAttrib_TYPE, CMdAcadTrueColorAttrib_TYPE);
}

CMdAcadMaterialAttrib::CMdAcadMaterialAttrib(ENTITY* owner, int64_t material)
    : CMdAcadAttrib(owner), m_material((int32_t)material) {
  // Set in the constructor, so restored attributes and those made directly on an owner have the
  // same split and copy actions.
  set_split_owner_action(2);
  set_copy_owner_action(2);
}
void CMdAcadMaterialAttrib::merge_owner(ENTITY* other, bool flag) {
  moveWhenFree(this, other, flag, CMdAcadAttrib_TYPE, CMdAcadMaterialAttrib_TYPE);
}

CMdAcadMaterialMapperAttrib::CMdAcadMaterialMapperAttrib(ENTITY* owner, int32_t a, int32_t b, int32_t c,
                                                         const OdGeMatrix3d& t)
    : CMdAcadAttrib(owner), m_a(a), m_b(b), m_c(c), m_transform(t) {
  set_split_owner_action(2);
  set_copy_owner_action(2);
}
void CMdAcadMaterialMapperAttrib::save() const {
  write_long(m_a);
  write_long(m_b);
  write_long(m_c);
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) write_real(m_transform.entry[r][k]);
}
void CMdAcadMaterialMapperAttrib::merge_owner(ENTITY* other, bool flag) {
  moveWhenFree(this, other, flag, CMdAcadAttrib_TYPE, CMdAcadMaterialMapperAttrib_TYPE);
}

void CMdAttribMarker::split_owner(ENTITY* piece) {
  try {
    if (piece) new CMdAttribMarker(piece);
  } catch (const std::bad_alloc&) {
  }
}
void CMdAttribMarker::merge_owner(ENTITY* other, bool flag) {
  moveWhenFree(this, other, flag, CMdAttrib_TYPE, CMdAttribMarker_TYPE);
}

void CMdMaterialAttrib::save() const {
  OdAnsiString n(m_name);
  write_string(n.c_str());
}
// The piece gets an attribute of its own with the same name; when memory runs out it goes without
// one and the split continues.
void CMdMaterialAttrib::split_owner(ENTITY* piece) {
  try {
    if (piece) new CMdMaterialAttrib(piece, &m_name);
  } catch (const std::bad_alloc&) {
  }
}
void CMdMaterialAttrib::merge_owner(ENTITY* other, bool flag) {
  moveWhenFree(this, other, flag, CMdAttrib_TYPE, CMdMaterialAttrib_TYPE);
}

namespace {
// Swaps the first kernel colour-index attribute of each entity for an RGB one.
void exportList(ENTITY_LIST& list, int32_t layerColour, const int32_t* palette) {
  for (int i = 0; i < list.count(); ++i) {
    ENTITY* e = list[i];
    ATTRIB_COL* col = nullptr;
    // The walk ends at a null link and also at an attribute linked to itself, which would
    // otherwise loop forever.
    for (ATTRIB* a = e->attrib(); a; a = a->next() == a ? nullptr : a->next())
      if (a->identity(2) == ATTRIB_COL_TYPE && !a->is_lost()) {
        col = static_cast<ATTRIB_COL*>(a);
        break;
      }
    if (!col) continue;
    int32_t c = col->colour();
    // With layerColour 3, a stored 256 becomes 3 and reads palette[2]. The palette needs 256
    // entries, because a layerColour of 256 reaches palette[255].
    if (c == 256) c = layerColour;
    // Indices without a palette entry keep their kernel colour.
    if (c < 1 || c > 256) continue;
    // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0xFF8000 gives 1.0, about 0.502
    // and 0.
    uint32_t v = (uint32_t)palette[c - 1];
    col->lose();
    auto clamp = [](double x) { return std::min(1.0, std::max(0.0, x)); };
    rgb_color rgb(clamp(((v >> 16) & 0xFF) / 255.0), clamp(((v >> 8) & 0xFF) / 255.0), clamp((v & 0xFF) / 255.0));
    // Both arrays grow together, so one position describes one converted entity; repeated colours
    // are entered again.
    exportColourTable().rgb.push_back(rgb);
    exportColourTable().index.push_back(c);
    try {
      new ATTRIB_RGB(e, rgb);
    } catch (const std::bad_alloc&) {
    }
  }
}
}  // namespace

// Answers false for a null palette or for an exception on the way; entities converted before the
// exception stay converted.
bool convertColoursForExport(ENTITY* e, int32_t layerColour, const int32_t* palette) {
  if (!palette) return false;
  try {
    ENTITY_LIST faces, edges;
    getFaces(e, faces);
    exportList(faces, layerColour, palette);
    getEdges(e, edges);
    exportList(edges, layerColour, palette);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace md
