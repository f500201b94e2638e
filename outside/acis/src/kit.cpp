// The kit's two calls: bodies to Open CASCADE shapes with the attribute records of faces and edges,
// and back.
#include <unordered_map>

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "acis_kit.h"
#include "internal.h"

using namespace acis_internal;

// Lists filled with blank records count as empty too, whatever their length.
bool acis_kit::EntityRecords::empty() const {
  for (auto* list : {&faces, &edges})
    for (const std::string& r : *list)
      if (!r.empty()) return false;
  return true;
}

namespace {
// Vertices are left out, as records exist only for faces and edges. Keys compare by IsSame, so a
// face is found whichever way it is oriented.
ShapeMap<ENTITY*> byShape(const Form& f) {
  ShapeMap<ENTITY*> m;
  for (auto* list : {&f.faces, &f.edges})
    for (auto& p : *list) m.emplace(p.first, p.second);
  return m;
}
}  // namespace

// Exceptions end here as false; shape is assigned only on success.
bool acis_kit::bodyToShape(const BODY* body, TopoDS_Shape& shape, EntityRecords& records) {
  records = EntityRecords();
  if (!body) return false;
  try {
    const Form& f = formOf(const_cast<BODY*>(body));
    if (f.shape.IsNull()) return false;
    auto m = byShape(f);
    std::vector<TopoDS_Shape> faces, edges;
    countedFacesAndEdges(f.shape, faces, edges);
    auto records_of = [&](const std::vector<TopoDS_Shape>& in, std::vector<std::string>& out) {
      // One slot for each counted shape, blank where there is no entity, because a record is tied
      // to its face or edge by position alone.
      out.resize(in.size());
      for (std::size_t i = 0; i < in.size(); ++i) {
        auto it = m.find(in[i]);
        if (it != m.end()) out[i] = save_attribute_records(it->second);
      }
    };
    records_of(faces, records.faces);
    records_of(edges, records.edges);
    if (records.empty()) records = EntityRecords();
    shape = f.shape;
    return true;
  } catch (...) {
    return false;
  }
}

// The caller owns the body. Null comes back for a null shape or a failed block.
BODY* acis_kit::shapeToBody(const TopoDS_Shape& shape, const EntityRecords& records) {
  if (shape.IsNull()) return nullptr;
  BODY* body = nullptr;
  outcome r = api_block([&] {
    body = bodyFromShape(shape);
    if (records.empty()) return outcome();
    // The form is read straight from the body's cache, where bodyFromShape has just put it with
    // its maps.
    auto m = byShape(*static_cast<const Form*>(Access::cache(body)));
    std::vector<TopoDS_Shape> faces, edges;
    countedFacesAndEdges(shape, faces, edges);
    // With differing counts the positions no longer tell which record belongs where, so the body
    // is returned without attributes.
    if (faces.size() != records.faces.size() || edges.size() != records.edges.size()) return outcome();
    auto restore = [&](const std::vector<TopoDS_Shape>& in, const std::vector<std::string>& recs) {
      for (std::size_t i = 0; i < in.size(); ++i) {
        if (recs[i].empty()) continue;
        auto it = m.find(in[i]);
        if (it != m.end()) restore_attribute_records(it->second, recs[i]);
      }
    };
    restore(faces, records.faces);
    restore(edges, records.edges);
    return outcome();
  });
  return r.ok() ? body : nullptr;
}

bool acis_kit::shapeToSat(const TopoDS_Shape& shape, const EntityRecords& records, std::string& text) {
  text.clear();
  BODY* body = shapeToBody(shape, records);
  if (!body) return false;
  int major = 7, minor = 0;
  // The save version is a global setting: it is set to 7.0 for this text and put back afterwards,
  // also after an exception, since the catch below lets control run on.
  api_get_save_version(major, minor);
  api_save_version(7, 0);
  ENTITY_LIST list;
  list.add(body);
  MemoryTextFile f(&text);
  outcome o;
  try {
    o = api_save_entity_list_file(&f, list);
  } catch (...) {
    o = outcome(ACIS_EXCEPTION);
  }
  api_save_version(major, minor);
  api_del_entity(body);
  // A failed save may have written part of the text, which is dropped.
  if (!o.ok()) text.clear();
  return o.ok();
}

// Only the first body restored gives the shape. On failure error carries the restore's own number,
// ACIS_NO_RESULT when there was no body, or ACIS_BAD_TOPOLOGY when the body gave no shape.
bool acis_kit::satToShape(const char* data, std::size_t size, TopoDS_Shape& shape, EntityRecords& records,
                          int& error) {
  error = 0;
  shape.Nullify();
  records = EntityRecords();
  MemoryTextFile f(data, size);
  ENTITY_LIST list;
  outcome o;
  try {
    o = api_restore_entity_list_file(&f, list);
  } catch (...) {
    o = outcome(ACIS_EXCEPTION);
  }
  bool ok = false;
  if (o.ok()) {
    BODY* body = nullptr;
    for (int i = 0; i < list.count() && !body; ++i)
      if (is_BODY(list[i])) body = static_cast<BODY*>(list[i]);
    ok = body && bodyToShape(body, shape, records);
    if (!ok) error = body ? ACIS_BAD_TOPOLOGY : ACIS_NO_RESULT;
  } else {
    error = o.error_number();
  }
  // The restored entities go in every case; the shape lives on, as its handles share ownership of
  // the geometry.
  for (int i = 0; i < list.count(); ++i) api_del_entity(list[i]);
  return ok;
}

void acis_kit::countedFacesAndEdges(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& faces,
                                    std::vector<TopoDS_Shape>& edges) {
  faces.clear();
  edges.clear();
  if (!shape.IsNull()) acis_internal::countedFacesAndEdges(shape, faces, edges);
}

// The loop only picks the method. One face off the five elementary surfaces, say a spline among
// five planes, sends the whole shape to the integration with a 1e-12 tolerance; otherwise the
// plain one at the end runs.
void acis_kit::volumeProperties(const TopoDS_Shape& shape, GProp_GProps& props) {
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
    // Only the surface type is needed, so False spares working out the face's parameter bounds.
    switch (BRepAdaptor_Surface(TopoDS::Face(ex.Current()), Standard_False).GetType()) {
      case GeomAbs_Plane:
      case GeomAbs_Cylinder:
      case GeomAbs_Cone:
      case GeomAbs_Sphere:
      case GeomAbs_Torus:
        continue;
      default:
        BRepGProp::VolumeProperties(shape, props, 1e-12);
        return;
    }
  }
  BRepGProp::VolumeProperties(shape, props);
}
