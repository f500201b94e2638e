// Construction and combination of B-reps: primitives, sweeps, Booleans, sections and slices.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS_Vertex.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <NCollection_DataMap.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>

#include "BrepInternal.h"

namespace kitsolid {
namespace {

bool positive(double v) { return std::isfinite(v) && v > 0.0; }

// Any length gives an axis its direction; only none (or one too small to square) gives none.
bool isDirection(const OdGeVector3d& d) { return positive(d.length()); }

// Solids, faces or nothing: a result without either is no shape.
TopoDS_Shape keepKind(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
  if (s.IsNull()) return s;
  if (!TopExp_Explorer(s, kind).More()) return TopoDS_Shape();
  return s;
}

// Merges faces and edges that lie on one surface or curve (the pieces Boolean operations leave).
TopoDS_Shape unified(const TopoDS_Shape& s) {
  if (s.IsNull()) return s;
  ShapeUpgrade_UnifySameDomain u(s, Standard_True, Standard_True, Standard_False);
  u.Build();
  return u.Shape();
}

// A closed ellipse (or circle) wire in the plane z of the frame, radii along x and y.
TopoDS_Wire ellipseWire(double z, double rx, double ry) {
  gp_Pnt c(0.0, 0.0, z);
  TopoDS_Edge e;
  if (rx == ry) {
    e = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(c, gp::DZ(), gp::DX()), rx));
  } else if (rx > ry) {
    e = BRepBuilderAPI_MakeEdge(gp_Elips(gp_Ax2(c, gp::DZ(), gp::DX()), rx, ry));
  } else {
    e = BRepBuilderAPI_MakeEdge(gp_Elips(gp_Ax2(c, gp::DZ(), gp::DY()), ry, rx));
  }
  return BRepBuilderAPI_MakeWire(e);
}

TopoDS_Wire polygonWire(double z, int sides, double r) {
  BRepBuilderAPI_MakePolygon poly;
  for (int i = 0; i < sides; ++i) {
    double a = 2.0 * M_PI * i / sides;
    poly.Add(gp_Pnt(r * std::cos(a), r * std::sin(a), z));
  }
  poly.Close();
  return poly.Wire();
}

// A ruled loft from a bottom wire to a top wire, or to an apex when top is null.
OdResult loft(const TopoDS_Wire& bottom, const TopoDS_Wire* top, const gp_Pnt& apex, TopoDS_Shape& out) {
  BRepOffsetAPI_ThruSections ts(Standard_True, Standard_True);
  ts.AddWire(bottom);
  if (top) ts.AddWire(*top);
  else ts.AddVertex(BRepBuilderAPI_MakeVertex(apex));
  ts.Build();
  if (!ts.IsDone()) return eGeneralModelingFailure;
  out = ts.Shape();
  return eOk;
}

gp_Dir faceNormal(const TopoDS_Face& f) {
  OdGeVector3d n;
  if (!planeNormal(f, n)) throw OdError(eInvalidInput);
  return gp_Dir(n.x, n.y, n.z);
}

// A plane face with the wire as its outer boundary.
TopoDS_Face faceOfWire(const TopoDS_Wire& w) {
  BRepBuilderAPI_MakeFace mf(w, Standard_True);
  if (!mf.IsDone()) throw OdError(eInvalidInput);
  return mf.Face();
}

// The wire offset in its plane: outwards for positive distances.
TopoDS_Wire offsetWire(const TopoDS_Face& outerFace, double distance) {
  if (distance == 0.0) return BRepTools::OuterWire(outerFace);
  if (distance < 0.0) {
    // An inward offset beyond the radius of the circle of the loop's area leaves nothing of it (no disc
    // of that size fits inside); the offset algorithm is not asked, as it may crash on it.
    GProp_GProps props;
    BRepGProp::SurfaceProperties(outerFace, props);
    if (!(-distance < std::sqrt(std::fabs(props.Mass()) / M_PI))) throw OdError(eInvalidInput);
  }
  // A loop of one circle is offset as a circle: the offset algorithm crashes on it.
  const TopoDS_Wire loop = BRepTools::OuterWire(outerFace);
  TopExp_Explorer edges(loop, TopAbs_EDGE);
  if (edges.More()) {
    const TopoDS_Edge edge = TopoDS::Edge(edges.Current());
    edges.Next();
    BRepAdaptor_Curve curve(edge);
    if (!edges.More() && curve.GetType() == GeomAbs_Circle) {
      gp_Circ c = curve.Circle();
      const double radius = c.Radius() + distance;
      if (!positive(radius)) throw OdError(eInvalidInput);
      c.SetRadius(radius);
      return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c).Edge()).Wire();
    }
  }
  BRepOffsetAPI_MakeOffset off(outerFace, GeomAbs_Intersection);
  off.Perform(distance);
  if (!off.IsDone()) throw OdError(eGeneralModelingFailure);
  TopExp_Explorer ex(off.Shape(), TopAbs_WIRE);
  if (!ex.More()) throw OdError(eGeneralModelingFailure);
  return TopoDS::Wire(ex.Current());
}

// A tapered extrusion of one face: its outer wire shrinks (positive taper) on the way up while its
// holes grow; each loop is lofted and the holes' lofts are cut out.
TopoDS_Shape taperedPrism(const TopoDS_Face& face, const gp_Vec& dir, double height, double taper) {
  double inset = height * std::tan(taper);
  TopoDS_Wire outer = BRepTools::OuterWire(face);
  TopoDS_Shape result;
  std::vector<TopoDS_Shape> holes;
  gp_Trsf up;
  up.SetTranslation(dir);
  for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More(); ex.Next()) {
    TopoDS_Wire w = TopoDS::Wire(ex.Current());
    bool isOuter = w.IsSame(outer);
    TopoDS_Face loopFace = faceOfWire(isOuter ? w : TopoDS::Wire(w.Reversed()));
    TopoDS_Wire bottom = BRepTools::OuterWire(loopFace);
    TopoDS_Wire top = offsetWire(loopFace, isOuter ? -inset : inset);
    top = TopoDS::Wire(BRepBuilderAPI_Transform(top, up, Standard_True).Shape());
    TopoDS_Shape body;
    if (loft(bottom, &top, gp_Pnt(), body) != eOk) throw OdError(eGeneralModelingFailure);
    if (isOuter) result = body;
    else holes.push_back(body);
  }
  for (const TopoDS_Shape& h : holes) result = BRepAlgoAPI_Cut(result, h).Shape();
  return result;
}

// A big face on the plane that covers the shape wherever it is.
TopoDS_Face planeFace(const TopoDS_Shape& s, const OdGePlane& plane, gp_Ax2& frame, double& size) {
  OdGeVector3d n = plane.normal();
  if (!std::isfinite(n.length()) || n.length() <= 1e-300) throw OdError(eInvalidInput);
  n /= n.length();
  OdGePoint3d o = plane.pointOnPlane();
  Bnd_Box box;
  BRepBndLib::Add(s, box);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  gp_Pnt c((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
  gp_Pnt po(o.x, o.y, o.z);
  size = std::sqrt(box.SquareExtent()) + po.Distance(c) + 1.0;
  frame = gp_Ax2(po, gp_Dir(n.x, n.y, n.z));
  return BRepBuilderAPI_MakeFace(gp_Pln(frame), -size, size, -size, size);
}

}  // namespace

// Primitives are centred on the origin: boxes, wedges and frustums by their bounding box.
OdResult makeBox(double x, double y, double z, TopoDS_Shape& out) {
  if (!positive(x) || !positive(y) || !positive(z)) return eInvalidInput;
  return guarded([&] {
    out = BRepPrimAPI_MakeBox(gp_Pnt(-x / 2, -y / 2, -z / 2), x, y, z).Shape();
    return eOk;
  });
}

OdResult makeFrustum(double h, double rx, double ry, double top, TopoDS_Shape& out) {
  if (!positive(h) || !positive(rx) || !positive(ry) || !std::isfinite(top) || top < 0.0) return eInvalidInput;
  return guarded([&] {
    gp_Ax2 base(gp_Pnt(0.0, 0.0, -h / 2), gp::DZ());
    if (rx == ry) {
      out = top == rx ? BRepPrimAPI_MakeCylinder(base, rx, h).Shape() : BRepPrimAPI_MakeCone(base, rx, top, h).Shape();
      return eOk;
    }
    TopoDS_Wire bottom = ellipseWire(-h / 2, rx, ry);
    if (top == 0.0) return loft(bottom, nullptr, gp_Pnt(0.0, 0.0, h / 2), out);
    TopoDS_Wire upper = ellipseWire(h / 2, top, top * ry / rx);
    return loft(bottom, &upper, gp_Pnt(), out);
  });
}

OdResult makeSphere(double r, TopoDS_Shape& out) {
  if (!positive(r)) return eInvalidInput;
  return guarded([&] {
    out = BRepPrimAPI_MakeSphere(r).Shape();
    return eOk;
  });
}

OdResult makeTorus(double major, double minor, TopoDS_Shape& out) {
  if (!positive(major) || !positive(minor) || minor >= major) return eInvalidInput;
  return guarded([&] {
    out = BRepPrimAPI_MakeTorus(major, minor).Shape();
    return eOk;
  });
}

// The sloped face runs from the top edge at -x down to the bottom edge at +x.
OdResult makeWedge(double x, double y, double z, TopoDS_Shape& out) {
  if (!positive(x) || !positive(y) || !positive(z)) return eInvalidInput;
  return guarded([&] {
    BRepBuilderAPI_MakePolygon tri(gp_Pnt(-x / 2, -y / 2, -z / 2), gp_Pnt(x / 2, -y / 2, -z / 2),
                                   gp_Pnt(-x / 2, -y / 2, z / 2), Standard_True);
    TopoDS_Face f = BRepBuilderAPI_MakeFace(tri.Wire(), Standard_True);
    out = BRepPrimAPI_MakePrism(f, gp_Vec(0.0, y, 0.0)).Shape();
    return eOk;
  });
}

// The base polygon's corners lie on the radius, the first on +x.
OdResult makePyramid(double h, int sides, double r, double top, TopoDS_Shape& out) {
  if (!positive(h) || !positive(r) || sides < 3 || sides > 32 || !std::isfinite(top) || top < 0.0)
    return eInvalidInput;
  return guarded([&] {
    TopoDS_Wire bottom = polygonWire(-h / 2, sides, r);
    if (top == 0.0) return loft(bottom, nullptr, gp_Pnt(0.0, 0.0, h / 2), out);
    TopoDS_Wire upper = polygonWire(h / 2, sides, top);
    return loft(bottom, &upper, gp_Pnt(), out);
  });
}

OdResult extrude(const TopoDS_Shape& region, double height, double taper, TopoDS_Shape& out) {
  if (!std::isfinite(height) || height == 0.0 || !std::isfinite(taper) || std::fabs(taper) >= M_PI / 2)
    return eInvalidInput;
  if (!TopExp_Explorer(region, TopAbs_FACE).More()) return eInvalidInput;
  return guarded([&] {
    TopoDS_Shape result;
    for (TopExp_Explorer ex(region, TopAbs_FACE); ex.More(); ex.Next()) {
      TopoDS_Face f = TopoDS::Face(ex.Current());
      gp_Vec dir = gp_Vec(faceNormal(f)) * height;
      TopoDS_Shape part = taper == 0.0 ? BRepPrimAPI_MakePrism(f, dir).Shape()
                                       : taperedPrism(f, dir, std::fabs(height), taper);
      result = result.IsNull() ? part : BRepAlgoAPI_Fuse(result, part).Shape();
    }
    out = keepKind(unified(result), TopAbs_SOLID);
    return out.IsNull() ? eGeneralModelingFailure : eOk;
  });
}

OdResult extrudeAlongPath(const TopoDS_Shape& region, const OdDbCurve* path, double taper, TopoDS_Shape& out) {
  if (!path || !std::isfinite(taper)) return eInvalidInput;
  // A draft along a path needs a law the sweep does not take here.
  if (taper != 0.0) return eNotImplementedYet;
  if (!TopExp_Explorer(region, TopAbs_FACE).More()) return eInvalidInput;
  return guarded([&] {
    TopoDS_Wire spine;
    OdResult r = curveWire(path, spine);
    if (r != eOk) return r;
    TopoDS_Shape result;
    for (TopExp_Explorer ex(region, TopAbs_FACE); ex.More(); ex.Next()) {
      BRepOffsetAPI_MakePipe pipe(spine, ex.Current());
      pipe.Build();
      if (!pipe.IsDone()) return eGeneralModelingFailure;
      result = result.IsNull() ? pipe.Shape() : BRepAlgoAPI_Fuse(result, pipe.Shape()).Shape();
    }
    out = keepKind(result, TopAbs_SOLID);
    return out.IsNull() ? eGeneralModelingFailure : eOk;
  });
}

OdResult revolve(const TopoDS_Shape& region, const OdGePoint3d& p, const OdGeVector3d& d, double angle,
                 TopoDS_Shape& out) {
  if (!isDirection(d) || !std::isfinite(angle) || angle == 0.0 || std::fabs(angle) > 2 * M_PI + 1e-12)
    return eInvalidInput;
  if (!TopExp_Explorer(region, TopAbs_FACE).More()) return eInvalidInput;
  return guarded([&] {
    gp_Dir dir(d.x, d.y, d.z);
    if (angle < 0) dir.Reverse();
    gp_Ax1 axis(gp_Pnt(p.x, p.y, p.z), dir);
    double a = std::min(std::fabs(angle), 2 * M_PI);
    BRepPrimAPI_MakeRevol rev(region, axis, a);
    rev.Build();
    if (!rev.IsDone()) return eGeneralModelingFailure;
    out = keepKind(rev.Shape(), TopAbs_SOLID);
    return out.IsNull() ? eGeneralModelingFailure : eOk;
  });
}

namespace {
// The records of an operand's faces and edges carried to what each became, first through the Boolean,
// then through the merging of faces and edges of one surface. A piece keeps the first record that
// reaches it (the base's before the other operand's), and every piece of a split takes the record.
using RecordMap = NCollection_DataMap<TopoDS_Shape, std::string, TopTools_ShapeMapHasher>;
void carryRecords(const EditHistory& edit, const Handle(BRepTools_History)& merged, const TopoDS_Shape& operand,
                  const acis_kit::EntityRecords* records, RecordMap& to) {
  if (!records || records->empty()) return;
  std::vector<TopoDS_Shape> faces, edges;
  acis_kit::countedFacesAndEdges(operand, faces, edges);
  if (faces.size() != records->faces.size() || edges.size() != records->edges.size()) return;
  auto pieces = [&](const TopoDS_Shape& s) {
    const TopTools_ListOfShape first = edit(s);
    TopTools_ListOfShape last;
    for (const TopoDS_Shape& p : first) {
      if (merged.IsNull()) {
        last.Append(p);
        continue;
      }
      const TopTools_ListOfShape& mm = merged->Modified(p);
      for (const TopoDS_Shape& q : mm) last.Append(q);
      if (mm.IsEmpty() && !merged->IsRemoved(p)) last.Append(p);
    }
    return last;
  };
  for (auto [list, recs] : {std::pair{&faces, &records->faces}, std::pair{&edges, &records->edges}})
    for (std::size_t i = 0; i < list->size(); ++i) {
      if ((*recs)[i].empty()) continue;
      for (const TopoDS_Shape& p : pieces((*list)[i]))
        if (!to.IsBound(p)) to.Bind(p, (*recs)[i]);
    }
}

acis_kit::EntityRecords recordsOf(const TopoDS_Shape& result, const RecordMap& m) {
  acis_kit::EntityRecords out;
  if (m.IsEmpty()) return out;
  std::vector<TopoDS_Shape> faces, edges;
  acis_kit::countedFacesAndEdges(result, faces, edges);
  for (auto [list, recs] : {std::pair{&faces, &out.faces}, std::pair{&edges, &out.edges}}) {
    recs->resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i)
      if (const std::string* r = m.Seek((*list)[i])) (*recs)[i] = *r;
  }
  if (out.empty()) out = acis_kit::EntityRecords();
  return out;
}

void carryRecords(BRepBuilderAPI_MakeShape& op, const Handle(BRepTools_History)& merged, const TopoDS_Shape& operand,
                  const acis_kit::EntityRecords* records, RecordMap& to) {
  carryRecords(historyOf(op), merged, operand, records, to);
}
}  // namespace

acis_kit::EntityRecords carriedRecords(const TopoDS_Shape& input, const acis_kit::EntityRecords* records,
                                       const EditHistory& edit, const Handle(BRepTools_History)& merged,
                                       const TopoDS_Shape& result) {
  RecordMap m;
  carryRecords(edit, merged, input, records, m);
  return result.IsNull() ? acis_kit::EntityRecords() : recordsOf(result, m);
}

OdResult boolean(int operation, const TopoDS_Shape& a, const TopoDS_Shape& b, TopoDS_Shape& out,
                 const acis_kit::EntityRecords* ra, const acis_kit::EntityRecords* rb,
                 acis_kit::EntityRecords* rout) {
  if (operation < 0 || operation > 2) return eInvalidInput;
  return guarded([&] {
    TopAbs_ShapeEnum kind = hasSolid(a) || hasSolid(b) ? TopAbs_SOLID : TopAbs_FACE;
    if (a.IsNull() || b.IsNull()) {
      // Empty operands: the union keeps the other, intersection gives nothing, subtraction keeps a.
      out = operation == 0 ? (a.IsNull() ? b : a) : operation == 1 ? TopoDS_Shape() : a;
      if (rout) {
        const acis_kit::EntityRecords* kept = out.IsNull() ? nullptr : operation == 0 && a.IsNull() ? rb : ra;
        *rout = kept ? *kept : acis_kit::EntityRecords();
      }
      return eOk;
    }
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
    if (operation == 0) op = std::make_unique<BRepAlgoAPI_Fuse>(a, b);
    else if (operation == 1) op = std::make_unique<BRepAlgoAPI_Common>(a, b);
    else op = std::make_unique<BRepAlgoAPI_Cut>(a, b);
    if (!op->IsDone() || op->HasErrors()) return eGeneralModelingFailure;
    ShapeUpgrade_UnifySameDomain u(op->Shape(), Standard_True, Standard_True, Standard_False);
    u.Build();
    out = keepKind(u.Shape(), kind);
    if (rout) {
      RecordMap m;
      carryRecords(*op, u.History(), a, ra, m);
      carryRecords(*op, u.History(), b, rb, m);
      *rout = out.IsNull() ? acis_kit::EntityRecords() : recordsOf(out, m);
    }
    return eOk;
  });
}

// The kernel's section edges joined into loops; each loop bounds a face on the plane. A loop inside an
// odd number of others is a hole: the faces of such loops are cut out of the others.
OdResult section(const TopoDS_Shape& solid, const OdGePlane& plane, TopoDS_Shape& out) {
  out.Nullify();
  // An empty solid has nothing to cut.
  if (solid.IsNull()) return eOk;
  if (!hasSolid(solid)) return eInvalidInput;
  return guarded([&] {
    gp_Ax2 frame;
    double size;
    planeFace(solid, plane, frame, size);
    gp_Pln pln(frame);
    BRepAlgoAPI_Section sec(solid, pln, Standard_False);
    sec.Approximation(Standard_False);
    sec.ComputePCurveOn1(Standard_False);
    sec.ComputePCurveOn2(Standard_False);
    sec.Build();
    if (!sec.IsDone() || sec.HasErrors()) return eGeneralModelingFailure;
    if (!TopExp_Explorer(sec.Shape(), TopAbs_EDGE).More()) return eOk;
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape, wires;
    for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More(); ex.Next()) edges->Append(ex.Current());
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, Precision::Confusion(), Standard_True, wires);
    std::vector<TopoDS_Face> loops;
    for (int k = 1; k <= wires->Length(); ++k) {
      const TopoDS_Wire& w = TopoDS::Wire(wires->Value(k));
      if (!BRep_Tool::IsClosed(w)) continue;
      BRepBuilderAPI_MakeFace mf(pln, w, Standard_True);
      if (!mf.IsDone()) continue;
      // A loop running the other way round bounds the plane outside it: turn it.
      if (area(mf.Face()) < 0.0) mf = BRepBuilderAPI_MakeFace(pln, TopoDS::Wire(w.Reversed()), Standard_True);
      if (mf.IsDone()) loops.push_back(mf.Face());
    }
    TopoDS_Compound kept, holes;
    BRep_Builder b;
    b.MakeCompound(kept);
    b.MakeCompound(holes);
    bool anyHole = false, any = false;
    for (std::size_t i = 0; i < loops.size(); ++i) {
      TopExp_Explorer v(loops[i], TopAbs_VERTEX);
      gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
      int depth = 0;
      for (std::size_t j = 0; j < loops.size(); ++j)
        if (j != i && BRepClass_FaceClassifier(loops[j], p, Precision::Confusion()).State() == TopAbs_IN) ++depth;
      if (depth % 2) {
        b.Add(holes, loops[i]);
        anyHole = true;
      } else {
        b.Add(kept, loops[i]);
        any = true;
      }
    }
    if (!any) return eOk;
    TopoDS_Shape r = kept;
    if (anyHole) {
      BRepAlgoAPI_Cut cut(kept, holes);
      if (!cut.IsDone() || cut.HasErrors()) return eGeneralModelingFailure;
      r = unified(cut.Shape());
    }
    out = keepKind(r, TopAbs_FACE);
    return eOk;
  });
}

OdResult slice(const TopoDS_Shape& solid, const OdGePlane& plane, TopoDS_Shape& pos, TopoDS_Shape& neg,
               const acis_kit::EntityRecords* records, acis_kit::EntityRecords* posRecords,
               acis_kit::EntityRecords* negRecords) {
  if (!hasSolid(solid)) return eInvalidInput;
  return guarded([&] {
    gp_Ax2 frame;
    double size;
    planeFace(solid, plane, frame, size);
    gp_Pnt corner = frame.Location().Translated(gp_Vec(frame.XDirection()) * -size + gp_Vec(frame.YDirection()) * -size);
    TopoDS_Shape half = BRepPrimAPI_MakeBox(gp_Ax2(corner, frame.Direction(), frame.XDirection()), 2 * size, 2 * size, size).Shape();
    BRepAlgoAPI_Common common(solid, half);
    BRepAlgoAPI_Cut cut(solid, half);
    if (!common.IsDone() || common.HasErrors() || !cut.IsDone() || cut.HasErrors()) return eGeneralModelingFailure;
    // Each part with the records of the faces and edges it kept; the cut faces have none.
    auto part = [&](BRepAlgoAPI_BooleanOperation& op, TopoDS_Shape& out, acis_kit::EntityRecords* r) {
      ShapeUpgrade_UnifySameDomain u(op.Shape(), Standard_True, Standard_True, Standard_False);
      u.Build();
      out = keepKind(u.Shape(), TopAbs_SOLID);
      if (!r) return;
      RecordMap m;
      carryRecords(op, u.History(), solid, records, m);
      *r = out.IsNull() ? acis_kit::EntityRecords() : recordsOf(out, m);
    };
    part(common, pos, posRecords);
    part(cut, neg, negRecords);
    return eOk;
  });
}

OdResult interference(const TopoDS_Shape& a, const TopoDS_Shape& b, bool& interferes, TopoDS_Shape& common) {
  interferes = false;
  common.Nullify();
  if (!hasSolid(a) || !hasSolid(b)) return eInvalidInput;
  return guarded([&] {
    BRepAlgoAPI_Common op(a, b);
    if (!op.IsDone() || op.HasErrors()) return eGeneralModelingFailure;
    TopoDS_Shape r = keepKind(unified(op.Shape()), TopAbs_SOLID);
    // Solids that only touch leave no volume worth the name.
    double scale = std::min(volume(a), volume(b));
    if (!r.IsNull() && volume(r) > 1e-9 * scale) {
      interferes = true;
      common = r;
    }
    return eOk;
  });
}

OdResult revolveSheet(const TopoDS_Wire& profile, const OdGePoint3d& p, const OdGeVector3d& d, double angle,
                      double start, TopoDS_Shape& out) {
  if (!isDirection(d) || !std::isfinite(angle) || angle == 0.0 || !std::isfinite(start) ||
      std::fabs(angle) > 2 * M_PI + 1e-12)
    return eInvalidInput;
  if (profile.IsNull()) return eInvalidInput;
  return guarded([&] {
    gp_Ax1 axis(gp_Pnt(p.x, p.y, p.z), gp_Dir(d.x, d.y, d.z));
    TopoDS_Shape wire = profile;
    if (start != 0.0) {
      gp_Trsf turn;
      turn.SetRotation(axis, start);
      wire = BRepBuilderAPI_Transform(profile, turn, Standard_True).Shape();
    }
    if (angle < 0) axis.Reverse();
    BRepPrimAPI_MakeRevol rev(wire, axis, std::min(std::fabs(angle), 2 * M_PI));
    rev.Build();
    if (!rev.IsDone()) return eGeneralModelingFailure;
    // The kernel's faces of revolution face along the sweep crossed with the profile; turned, the normal
    // is the profile's direction crossed with the sweep's.
    out = keepKind(rev.Shape().Reversed(), TopAbs_FACE);
    return out.IsNull() ? eGeneralModelingFailure : eOk;
  });
}

OdResult extrudeSheet(const TopoDS_Wire& profile, const OdGeVector3d& d, TopoDS_Shape& out) {
  if (profile.IsNull()) return eInvalidInput;
  return guarded([&] {
    // The sweep makes edges of its length: no shorter than the kernel allows, and longer than the
    // rounding of the profile's coordinates wherever it lies.
    Bnd_Box box;
    BRepBndLib::Add(profile, box);
    if (box.IsVoid()) return eInvalidInput;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const double reach = std::max({std::fabs(x0), std::fabs(y0), std::fabs(z0), std::fabs(x1), std::fabs(y1), std::fabs(z1)});
    const double len = d.length();
    if (!std::isfinite(len) || !(len >= shortestEdgeAllowed() && len > 1e-12 * reach)) return eInvalidInput;
    BRepPrimAPI_MakePrism prism(profile, gp_Vec(d.x, d.y, d.z));
    prism.Build();
    if (!prism.IsDone()) return eGeneralModelingFailure;
    out = keepKind(prism.Shape(), TopAbs_FACE);
    return out.IsNull() ? eGeneralModelingFailure : eOk;
  });
}

namespace {
// One offset of the sheet made solid: the sheet to the offset along its normal (negative: against it).
TopoDS_Shape thickOnce(const TopoDS_Shape& sheet, double offset) {
  BRepOffset_MakeOffset mo;
  mo.Initialize(sheet, offset, Precision::Confusion(), BRepOffset_Skin, Standard_False, Standard_False,
                GeomAbs_Intersection, Standard_True);
  mo.MakeOffsetShape();
  if (!mo.IsDone()) return TopoDS_Shape();
  return keepKind(mo.Shape(), TopAbs_SOLID);
}
}  // namespace

OdResult thicken(const TopoDS_Shape& sheet, double t, bool both, TopoDS_Shape& out) {
  if (!positive(t) || sheet.IsNull() || !TopExp_Explorer(sheet, TopAbs_FACE).More()) return eInvalidInput;
  return guarded([&] {
    // The faces sewn into one shell, so that the offset runs across their common edges.
    BRepBuilderAPI_Sewing sew(Precision::Confusion());
    for (TopExp_Explorer ex(sheet, TopAbs_FACE); ex.More(); ex.Next()) sew.Add(ex.Current());
    sew.Perform();
    TopoDS_Shape shell = sew.SewedShape();
    TopoDS_Shape up = thickOnce(shell, t);
    if (up.IsNull()) return eGeneralModelingFailure;
    if (both) {
      TopoDS_Shape down = thickOnce(shell, -t);
      if (down.IsNull()) return eGeneralModelingFailure;
      BRepAlgoAPI_Fuse fuse(up, down);
      if (!fuse.IsDone() || fuse.HasErrors()) return eGeneralModelingFailure;
      up = keepKind(unified(fuse.Shape()), TopAbs_SOLID);
      if (up.IsNull()) return eGeneralModelingFailure;
    }
    out = up;
    return eOk;
  });
}

namespace {
// Whether a point lies on the side the sheet's normal points to, measured at the sheet's nearest face.
bool onNormalSide(const TopoDS_Shape& sheet, const gp_Pnt& c) {
  double best = -1.0;
  bool side = false;
  for (TopExp_Explorer ex(sheet, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face& f = TopoDS::Face(ex.Current());
    Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
    GeomAPI_ProjectPointOnSurf proj(c, surface);
    if (!proj.IsDone() || proj.NbPoints() == 0) continue;
    const double dist = proj.LowerDistance();
    if (best >= 0.0 && dist >= best) continue;
    double u, v;
    proj.LowerDistanceParameters(u, v);
    gp_Pnt at;
    gp_Vec du, dv;
    surface->D1(u, v, at, du, dv);
    gp_Vec n = du.Crossed(dv);
    if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
    best = dist;
    side = gp_Vec(at, c).Dot(n) > 0.0;
  }
  return side;
}
}  // namespace

OdResult sliceBySheet(const TopoDS_Shape& solid, const TopoDS_Shape& sheet, TopoDS_Shape& pos, TopoDS_Shape& neg,
                      const acis_kit::EntityRecords* records, acis_kit::EntityRecords* posRecords,
                      acis_kit::EntityRecords* negRecords) {
  pos.Nullify();
  neg.Nullify();
  if (!hasSolid(solid) || sheet.IsNull() || !TopExp_Explorer(sheet, TopAbs_FACE).More()) return eInvalidInput;
  return guarded([&] {
    BRepAlgoAPI_Splitter split;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(solid);
    tools.Append(sheet);
    split.SetArguments(arguments);
    split.SetTools(tools);
    split.Build();
    if (!split.IsDone() || split.HasErrors()) return eGeneralModelingFailure;
    // Each piece goes to the side of the sheet its centre of volume lies on.
    BRep_Builder b;
    TopoDS_Compound sides[2];
    bool any[2] = {false, false};
    b.MakeCompound(sides[0]);
    b.MakeCompound(sides[1]);
    for (TopExp_Explorer ex(split.Shape(), TopAbs_SOLID); ex.More(); ex.Next()) {
      const int k = onNormalSide(sheet, [&] {
        const OdGePoint3d c = volumeCentroid(ex.Current());
        return gp_Pnt(c.x, c.y, c.z);
      }()) ? 0 : 1;
      b.Add(sides[k], ex.Current());
      any[k] = true;
    }
    RecordMap m;
    carryRecords(split, Handle(BRepTools_History)(), solid, records, m);
    auto part = [&](int k, TopoDS_Shape& out, acis_kit::EntityRecords* r) {
      out = any[k] ? TopoDS_Shape(sides[k]) : TopoDS_Shape();
      if (r) *r = out.IsNull() ? acis_kit::EntityRecords() : recordsOf(out, m);
    };
    part(0, pos, posRecords);
    part(1, neg, negRecords);
    return eOk;
  });
}

bool hasSolid(const TopoDS_Shape& s) { return !s.IsNull() && TopExp_Explorer(s, TopAbs_SOLID).More(); }

}  // namespace kitsolid
