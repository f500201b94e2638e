// The two calls the drawing kit makes of the kernel: a body into an Open CASCADE shape with the
// attribute records of its faces and edges, and back. Faces and edges are counted in the order of
// TopExp::MapShapes over the shape, seams and degenerate edges left out (docs/acis.md).
#pragma once

#include <string>
#include <vector>

#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include "acis.h"

namespace acis_kit {

struct ACIS_API EntityRecords {
  std::vector<std::string> faces;  // save_attribute_records of each face
  std::vector<std::string> edges;  // ... of each edge
  bool empty() const;
};

// The body's shape (its transform applied) and the records of its faces and edges; false for a null
// or broken body.
ACIS_API bool bodyToShape(const BODY* body, TopoDS_Shape& shape, EntityRecords& records);
// A new body of the shape, its faces and edges given the records (counts that do not match the shape
// leave the attributes out); null for a null shape or one the kernel cannot take.
ACIS_API BODY* shapeToBody(const TopoDS_Shape& shape, const EntityRecords& records);

// The SAT text (version 7.0, whatever the save version) of a body of the shape with the records; false
// when the kernel cannot write it.
ACIS_API bool shapeToSat(const TopoDS_Shape& shape, const EntityRecords& records, std::string& text);
// The shape and records of the first body of a SAT text; false with the kernel's error number when the
// text holds no body the kernel can take.
ACIS_API bool satToShape(const char* data, std::size_t size, TopoDS_Shape& shape, EntityRecords& records,
                         int& error);

// The faces and edges of the shape in the order the records are counted in.
ACIS_API void countedFacesAndEdges(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& faces,
                                   std::vector<TopoDS_Shape>& edges);

// The volume properties of the shape's solids: by the fixed rule of integration, exact on plane and
// quadric faces; a shape with other faces (stretched, swept, lofted: the rule is a percent out on them)
// to a precision, moments within 1e-6 of their value.
ACIS_API void volumeProperties(const TopoDS_Shape& shape, GProp_GProps& props);

}  // namespace acis_kit
