// The kit's two calls: bodies to Open CASCADE shapes with the attribute records of faces and edges,
// and back.
#include <unordered_map>

#include "acis_kit.h"
#include "internal.h"

using namespace acis_internal;

bool acis_kit::EntityRecords::empty() const {
  for (auto* list : {&faces, &edges})
    for (const std::string& r : *list)
      if (!r.empty()) return false;
  return true;
}

namespace {
ShapeMap<ENTITY*> byShape(const Form& f) {
  ShapeMap<ENTITY*> m;
  for (auto* list : {&f.faces, &f.edges})
    for (auto& p : *list) m.emplace(p.first, p.second);
  return m;
}
}  // namespace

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

BODY* acis_kit::shapeToBody(const TopoDS_Shape& shape, const EntityRecords& records) {
  if (shape.IsNull()) return nullptr;
  BODY* body = nullptr;
  outcome r = api_block([&] {
    body = bodyFromShape(shape);
    if (records.empty()) return outcome();
    auto m = byShape(*static_cast<const Form*>(Access::cache(body)));
    std::vector<TopoDS_Shape> faces, edges;
    countedFacesAndEdges(shape, faces, edges);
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
