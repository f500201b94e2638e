// Measures, placement, drawing and the text form of B-reps.
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_map>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax3.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Trsf.hxx>

#include "BrepInternal.h"
#include "DbEntity.h"
#include "GiWorldDraw.h"

namespace kitsolid {

double volume(const TopoDS_Shape& s) {
  if (!hasSolid(s)) return 0.0;
  GProp_GProps p;
  acis_kit::volumeProperties(s, p);
  return p.Mass();
}

double area(const TopoDS_Shape& s) {
  if (s.IsNull()) return 0.0;
  GProp_GProps p;
  BRepGProp::SurfaceProperties(s, p);
  return p.Mass();
}

double perimeter(const TopoDS_Shape& s) {
  double total = 0.0;
  for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next()) {
    GProp_GProps p;
    BRepGProp::LinearProperties(f.Current(), p);
    total += p.Mass();
  }
  return total;
}

OdGePoint3d volumeCentroid(const TopoDS_Shape& s) {
  GProp_GProps p;
  if (hasSolid(s)) acis_kit::volumeProperties(s, p);
  else if (!s.IsNull()) BRepGProp::SurfaceProperties(s, p);
  gp_Pnt c = p.CentreOfMass();
  return OdGePoint3d(c.X(), c.Y(), c.Z());
}

namespace {
// The kernel's matrix is about the centre of mass with products negated; moments about the world
// origin follow by the parallel-axis rule.
void inertiaOf(const GProp_GProps& p, double moments[3], double products[3], double principal[3],
               OdGeVector3d axes[3]) {
  double m = p.Mass();
  gp_Pnt c = p.CentreOfMass();
  gp_Mat g = p.MatrixOfInertia();
  double cv[3] = {c.X(), c.Y(), c.Z()};
  double d2 = cv[0] * cv[0] + cv[1] * cv[1] + cv[2] * cv[2];
  auto at = [&](int i, int j) { return g(i + 1, j + 1) + m * ((i == j ? d2 : 0.0) - cv[i] * cv[j]); };
  for (int i = 0; i < 3; ++i) moments[i] = at(i, i);
  products[0] = -at(0, 1);
  products[1] = -at(1, 2);
  products[2] = -at(2, 0);
  GProp_PrincipalProps pp = p.PrincipalProperties();
  pp.Moments(principal[0], principal[1], principal[2]);
  gp_Vec a[3] = {pp.FirstAxisOfInertia(), pp.SecondAxisOfInertia(), pp.ThirdAxisOfInertia()};
  for (int i = 0; i < 3; ++i) axes[i] = OdGeVector3d(a[i].X(), a[i].Y(), a[i].Z());
}
}  // namespace

void inertia(const TopoDS_Shape& s, double moments[3], double products[3], double principal[3],
             OdGeVector3d axes[3]) {
  GProp_GProps p;
  acis_kit::volumeProperties(s, p);
  inertiaOf(p, moments, products, principal, axes);
}

void massProps(const TopoDS_Shape& s, double& volume, OdGePoint3d& centroid, double moments[3],
               double products[3], double principal[3], OdGeVector3d axes[3]) {
  if (!hasSolid(s)) {
    volume = 0.0;
    centroid = volumeCentroid(s);
    inertia(s, moments, products, principal, axes);
    return;
  }
  GProp_GProps p;
  acis_kit::volumeProperties(s, p);
  volume = p.Mass();
  const gp_Pnt c = p.CentreOfMass();
  centroid = OdGePoint3d(c.X(), c.Y(), c.Z());
  inertiaOf(p, moments, products, principal, axes);
}

OdResult areaProps(const TopoDS_Shape& s, const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                   AreaProps& out) {
  if (s.IsNull() || !TopExp_Explorer(s, TopAbs_FACE).More()) return eInvalidInput;
  const double tol = 1e-9;
  if (std::fabs(x.length() - 1) > 1e-6 || std::fabs(y.length() - 1) > 1e-6 || std::fabs(x.dotProduct(y)) > 1e-6)
    return eInvalidInput;
  OdGeVector3d n;
  if (!planeNormal(s, n) || !n.isParallelTo(x.crossProduct(y), OdGeTol(1e-6))) return eInvalidInput;
  return guarded([&] {
    // The shape in the frame's coordinates: the frame is the XY plane there.
    const OdGeVector3d z = x.crossProduct(y);
    gp_Trsf toFrame;
    toFrame.SetTransformation(gp_Ax3(gp_Pnt(origin.x, origin.y, origin.z), gp_Dir(z.x, z.y, z.z), gp_Dir(x.x, x.y, x.z)));
    TopoDS_Shape local = BRepBuilderAPI_Transform(s, toFrame, Standard_True).Shape();
    Bnd_Box box;
    BRepBndLib::AddOptimal(local, box, Standard_False, Standard_False);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // A region off the frame's plane.
    if (std::fabs(z0) > 1e-6 * std::max(1.0, x1 - x0 + y1 - y0) + tol ||
        std::fabs(z1) > 1e-6 * std::max(1.0, x1 - x0 + y1 - y0) + tol)
      return eInvalidInput;
    GProp_GProps p;
    BRepGProp::SurfaceProperties(local, p);
    const double a = p.Mass();
    if (!(a > 0)) return eInvalidInput;
    const gp_Pnt c = p.CentreOfMass();
    const gp_Mat g = p.MatrixOfInertia();  // about the centroid; z is 0 in the plane
    const double ix = g(1, 1), iy = g(2, 2), pxy = -g(1, 2);
    out.area = a;
    out.centroid[0] = c.X();
    out.centroid[1] = c.Y();
    out.moments[0] = ix + a * c.Y() * c.Y();
    out.moments[1] = iy + a * c.X() * c.X();
    out.product = pxy + a * c.X() * c.Y();
    // About the axis through the centroid at angle t: ix cos^2 + iy sin^2 - 2 pxy sin cos.
    const double t = 0.5 * std::atan2(-2 * pxy, ix - iy);
    for (int k = 0; k < 2; ++k) {
      const double u = t + k * M_PI / 2, co = std::cos(u), si = std::sin(u);
      out.axes[k][0] = co;
      out.axes[k][1] = si;
      out.principal[k] = ix * co * co + iy * si * si - 2 * pxy * si * co;
    }
    out.low[0] = x0;
    out.low[1] = y0;
    out.high[0] = x1;
    out.high[1] = y1;
    return eOk;
  });
}

bool planeNormal(const TopoDS_Shape& s, OdGeVector3d& normal) {
  bool first = true;
  gp_Pln ref;
  for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face& f = TopoDS::Face(ex.Current());
    BRepAdaptor_Surface surf(f, Standard_False);
    if (surf.GetType() != GeomAbs_Plane) return false;
    gp_Pln pln = surf.Plane();
    if (first) {
      gp_Dir d = pln.Axis().Direction();
      if (f.Orientation() == TopAbs_REVERSED) d.Reverse();
      normal = OdGeVector3d(d.X(), d.Y(), d.Z());
      ref = pln;
      first = false;
    } else if (!pln.Axis().IsParallel(ref.Axis(), 1e-9) || ref.Distance(pln.Location()) > 1e-7) {
      return false;
    }
  }
  return !first;
}

bool isPlanarRegion(const TopoDS_Shape& s) {
  OdGeVector3d n;
  return !hasSolid(s) && planeNormal(s, n);
}

void faces(const TopoDS_Shape& s, std::vector<TopoDS_Shape>& out, std::vector<bool>& planar) {
  for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
    out.push_back(ex.Current());
    planar.push_back(BRepAdaptor_Surface(TopoDS::Face(ex.Current()), Standard_False).GetType() == GeomAbs_Plane);
  }
}

OdResult extents(const TopoDS_Shape& s, OdGeExtents3d& ext) {
  if (s.IsNull()) return eInvalidExtents;
  return guarded([&] {
    Bnd_Box box;
    BRepBndLib::AddOptimal(s, box, Standard_False, Standard_False);
    if (box.IsVoid()) return eInvalidExtents;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    ext.set(OdGePoint3d(x0, y0, z0), OdGePoint3d(x1, y1, z1));
    return eOk;
  });
}

namespace {
// Each edge of the shape once, as a curve; the degenerate ones (a sphere's poles) left out.
template <class F>
void forEachEdgeCurve(const TopoDS_Shape& s, F&& f) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(s, TopAbs_EDGE, map);
  for (int i = 1; i <= map.Extent(); ++i) {
    const TopoDS_Edge& e = TopoDS::Edge(map(i));
    if (!BRep_Tool::Degenerated(e)) f(BRepAdaptor_Curve(e));
  }
}

double shortestEdge(const TopoDS_Shape& s) {
  double shortest = std::numeric_limits<double>::infinity();
  forEachEdgeCurve(s, [&](const BRepAdaptor_Curve& c) { shortest = std::min(shortest, GCPnts_AbscissaPoint::Length(c)); });
  return shortest;
}

// The shape's width along a unit direction, from its box (control points and tolerances: never less than
// the true width) in axes whose z is that direction.
double widthAlong(const TopoDS_Shape& s, const gp_Dir& d) {
  gp_Trsf toLocal;
  toLocal.SetTransformation(gp_Ax3(gp_Pnt(0, 0, 0), d));
  Bnd_Box box;
  BRepBndLib::Add(s.Moved(TopLoc_Location(toLocal)), box, Standard_False);
  if (box.IsVoid()) return 0.0;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  return z1 - z0;
}
}  // namespace

// Rigid motions, mirrorings and uniform scalings keep the geometry's kind; other matrices turn it into
// free-form geometry.
OdResult transform(TopoDS_Shape& s, const OdGeMatrix3d& m) {
  if (s.IsNull()) return eOk;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(m(i, j))) return eInvalidInput;
  if (m(3, 0) != 0.0 || m(3, 1) != 0.0 || m(3, 2) != 0.0 || m(3, 3) != 1.0) return eInvalidInput;
  OdGeVector3d x(m(0, 0), m(1, 0), m(2, 0)), y(m(0, 1), m(1, 1), m(2, 1)), z(m(0, 2), m(1, 2), m(2, 2));
  double det = x.dotProduct(y.crossProduct(z));
  double lx = x.length(), ly = y.length(), lz = z.length();
  // Flat or worse for its shape alone, at any size and any stretch: the parallelepiped of the columns is
  // no thinner (its least height) than 1e-12 of its longest column.
  const double lmax = std::max(lx, std::max(ly, lz));
  const double widest = std::max(x.crossProduct(y).length(), std::max(y.crossProduct(z).length(), z.crossProduct(x).length()));
  if (!(std::fabs(det) > 1e-12 * lmax * widest)) return eInvalidInput;
  double tol = 1e-9 * lmax;
  bool conformal = std::fabs(lx - ly) <= tol && std::fabs(lx - lz) <= tol && std::fabs(x.dotProduct(y)) <= tol * lx &&
                   std::fabs(y.dotProduct(z)) <= tol * lx && std::fabs(z.dotProduct(x)) <= tol * lx;
  return guarded([&] {
    TopoDS_Shape moved;
    if (conformal) {
      gp_Trsf t;
      t.SetValues(m(0, 0), m(0, 1), m(0, 2), m(0, 3), m(1, 0), m(1, 1), m(1, 2), m(1, 3), m(2, 0), m(2, 1), m(2, 2),
                  m(2, 3));
      BRepBuilderAPI_Transform op(s, t, Standard_True);
      if (!op.IsDone()) return eGeneralModelingFailure;
      moved = op.Shape();
    } else {
      gp_GTrsf g;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) g.SetValue(i + 1, j + 1, m(i, j));
      BRepBuilderAPI_GTransform op(s, g, Standard_True);
      if (!op.IsDone()) return eGeneralModelingFailure;
      moved = op.Shape();
    }
    // Only a matrix that can shorten an edge is measured, and only shortening is refused: a solid that
    // already holds a short edge still moves and grows.
    if (!(conformal && lx >= 1.0 - 1e-9)) {
      const double after = shortestEdge(moved);
      if (after < shortestEdgeAllowed() && after < (1.0 - 1e-9) * shortestEdge(s)) return eInvalidInput;
      // A squash across a turned solid keeps every edge long and can still leave it thinner than the
      // kernel reaches. Measured across each face of the columns' parallelepiped (the thinnest is across
      // its widest face): along a unit n the width after is |Mt n| times the width before along Mt n.
      // Sheets and wires have no thickness to lose.
      if (hasSolid(s)) {
        for (const OdGeVector3d& face : {x.crossProduct(y), y.crossProduct(z), z.crossProduct(x)}) {
          if (!(face.length() > 0.0)) continue;
          const OdGeVector3d n = face / face.length();
          const double shrink = OdGeVector3d(x.dotProduct(n), y.dotProduct(n), z.dotProduct(n)).length();
          if (!(shrink < 1.0 - 1e-9)) continue;
          const double thick = widthAlong(moved, gp_Dir(n.x, n.y, n.z));
          if (thick < shortestEdgeAllowed() && thick >= shrink * shortestEdgeAllowed()) return eInvalidInput;
        }
      }
    }
    s = moved;
    return eOk;
  });
}

void vertices(const TopoDS_Shape& s, OdGePoint3dArray& points) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(s, TopAbs_VERTEX, map);
  for (int i = 1; i <= map.Extent(); ++i) {
    gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(map(i)));
    points.append(OdGePoint3d(p.X(), p.Y(), p.Z()));
  }
}

void edgeSnaps(const TopoDS_Shape& s, int mode, OdGePoint3dArray& points) {
  if (mode == OdDb::kOsModeEnd) {
    vertices(s, points);
    return;
  }
  forEachEdgeCurve(s, [&](const BRepAdaptor_Curve& c) {
    gp_Pnt p;
    if (mode == OdDb::kOsModeMid && c.GetType() == GeomAbs_Line) p = c.Value((c.FirstParameter() + c.LastParameter()) / 2);
    else if (mode == OdDb::kOsModeCen && c.GetType() == GeomAbs_Circle) p = c.Circle().Location();
    else return;
    points.append(OdGePoint3d(p.X(), p.Y(), p.Z()));
  });
}

// Outward unit normals at the nodes of a face's triangulation (`faces`: the shell's list, outward winding).
void vertexNormals(const TopoDS_Face& face, const Handle(Poly_Triangulation)& tri, const OdGePoint3dArray& pts,
                   const std::vector<OdInt32>& faces, std::vector<OdGeVector3d>& normals) {
  const size_t count = pts.size();
  normals.assign(count, OdGeVector3d());
  for (size_t i = 0; i + 3 < faces.size(); i += 4) {
    const OdInt32 a = faces[i + 1], b = faces[i + 2], c = faces[i + 3];
    const OdGeVector3d n = (pts[b] - pts[a]).crossProduct(pts[c] - pts[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  const bool reversed = face.Orientation() == TopAbs_REVERSED;
  std::unique_ptr<BRepAdaptor_Surface> surface;
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  if (tri->HasUVNodes()) {
    surface = std::make_unique<BRepAdaptor_Surface>(face, Standard_False);
    BRepTools::UVBounds(face, u0, u1, v0, v1);
  }
  const auto surfaceNormal = [&](double u, double v) {
    gp_Pnt p;
    gp_Vec du, dv;
    surface->D1(u, v, p, du, dv);
    const gp_Vec sn = du.Crossed(dv);
    return OdGeVector3d(sn.X(), sn.Y(), sn.Z()) * (reversed ? -1.0 : 1.0);
  };
  for (size_t i = 0; i < count; ++i) {
    OdGeVector3d n = normals[i];
    if (surface) {
      const gp_Pnt2d uv = tri->UVNode(static_cast<int>(i) + 1);
      OdGeVector3d s = surfaceNormal(uv.X(), uv.Y());
      // At a pole the derivatives vanish: the normal a hair's breadth inside the face.
      if (s.length() <= 1e-12)
        s = surfaceNormal(uv.X() + ((u0 + u1) / 2 - uv.X()) * 1e-7, uv.Y() + ((v0 + v1) / 2 - uv.Y()) * 1e-7);
      // A normal still undefined, or against the triangles', keeps the triangles'.
      if (s.length() > 1e-12 && (n.length() <= 1e-300 || s.dotProduct(n) > 0.0)) n = s;
    }
    const double length = n.length();
    normals[i] = length > 1e-300 ? n / length : OdGeVector3d(0.0, 0.0, 1.0);
  }
}

// The deflection follows the size, so a drawing shows small and large solids alike. Without a draw it
// only tessellates.
void draw(const TopoDS_Shape& s, OdGiWorldDraw* wd) {
  if (s.IsNull()) return;
  Bnd_Box box;
  BRepBndLib::Add(s, box);
  if (box.IsVoid()) return;
  double deflection = std::max(1e-6, std::sqrt(box.SquareExtent()) * 1e-3);
  BRepMesh_IncrementalMesh mesh(s, deflection, Standard_False, 0.3);
  OdGiWorldGeometry* geom = wd ? &wd->geometry() : nullptr;
  // Solids give their shells vertex normals for shading; regions and sheets draw plain faces, as
  // their callers take them.
  const bool withNormals = TopExp_Explorer(s, TopAbs_SOLID).More();
  for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face& f = TopoDS::Face(ex.Current());
    TopLoc_Location loc;
    Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(f, loc);
    if (tri.IsNull() || tri->NbTriangles() == 0 || !geom) continue;
    OdGePoint3dArray pts;
    pts.reserve(tri->NbNodes());
    for (int i = 1; i <= tri->NbNodes(); ++i) {
      gp_Pnt p = tri->Node(i).Transformed(loc.Transformation());
      pts.append(OdGePoint3d(p.X(), p.Y(), p.Z()));
    }
    std::vector<OdInt32> list;
    list.reserve(4 * tri->NbTriangles());
    bool reversed = f.Orientation() == TopAbs_REVERSED;
    for (int i = 1; i <= tri->NbTriangles(); ++i) {
      int a, b, c;
      tri->Triangle(i).Get(a, b, c);
      if (reversed) std::swap(b, c);
      list.insert(list.end(), {3, a - 1, b - 1, c - 1});
    }
    // Renderers shade by the vertex normals: those of the surface where it has them, else the
    // area-weighted normals of the face's triangles at the node.
    std::vector<OdGeVector3d> normals;
    OdGiVertexData vertexData;
    if (withNormals) {
      vertexNormals(f, tri, pts, list, normals);
      vertexData.setNormals(normals.data());
    }
    geom->shell(static_cast<OdInt32>(pts.size()), pts.getPtr(), static_cast<OdInt32>(list.size()), list.data(),
                nullptr, nullptr, withNormals ? &vertexData : nullptr);
  }
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(s, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& e = TopoDS::Edge(edges(i));
    if (BRep_Tool::Degenerated(e)) continue;
    BRepAdaptor_Curve c(e);
    GCPnts_TangentialDeflection td(c, 0.3, deflection);
    OdGePoint3dArray pts;
    for (int k = 1; k <= td.NbPoints(); ++k) {
      gp_Pnt p = td.Value(k);
      pts.append(OdGePoint3d(p.X(), p.Y(), p.Z()));
    }
    if (pts.size() >= 2 && geom) geom->polyline(static_cast<OdInt32>(pts.size()), pts.getPtr());
  }
}

// Without triangulations, so that the text depends on the shape alone (drawing meshes it).
std::string writeText(const TopoDS_Shape& s) {
  if (s.IsNull()) return std::string();
  std::ostringstream os;
  BRepTools::Write(s, os, Standard_False, Standard_False, TopTools_FormatVersion_VERSION_1);
  return os.str();
}

bool writeSat(const TopoDS_Shape& s, const acis_kit::EntityRecords* records, std::string& text) {
  text.clear();
  if (s.IsNull()) return true;
  try {
    if (!acis_kit::shapeToSat(s, records ? *records : acis_kit::EntityRecords(), text)) return false;
    // The SAT must give the shape back whole (the modelling kernel cannot rebuild every free-form face
    // from its records, such as an elliptic cone's side at its apex); otherwise the kernel's text stays.
    TopoDS_Shape back;
    acis_kit::EntityRecords backRecords;
    int error = 0;
    if (!acis_kit::satToShape(text.data(), text.size(), back, backRecords, error)) return text.clear(), false;
    const double a = area(s), b = area(back);
    if (std::fabs(a - b) > 1e-7 * std::max(1.0, std::fabs(a)) || std::fabs(volume(s) - volume(back)) > 1e-7 * std::max(1.0, std::fabs(volume(s))))
      return text.clear(), false;
    return true;
  } catch (...) {
    text.clear();
    return false;
  }
}

bool isSatText(const char* text, std::size_t size) {
  std::size_t lead = 0;
  while (lead < size && std::isspace(static_cast<unsigned char>(text[lead]))) ++lead;
  return lead < size && std::isdigit(static_cast<unsigned char>(text[lead]));
}

namespace {
const char kHeader[] = "CASCADE Topology V1, (c) Matra-Datavision";

// The kernel's reader trusts the counts of its tables: a count that the rest of the text cannot hold
// (each entry takes at least two characters) marks a damaged text before any table is allocated.
bool countsFit(const char* text, std::size_t size) {
  static const char* const kTables[] = {"Locations", "Curve2ds", "Curves", "Polygon3D", "PolygonOnTriangulations",
                                        "Surfaces", "Triangulations", "TShapes", "Polygon2D"};
  std::string t(text, size);
  for (const char* name : kTables) {
    std::string key = std::string("\n") + name + " ";
    for (std::size_t at = t.find(key); at != std::string::npos; at = t.find(key, at + 1)) {
      std::size_t p = at + key.size();
      char* end = nullptr;
      errno = 0;
      long long n = std::strtoll(t.c_str() + p, &end, 10);
      if (end == t.c_str() + p || errno != 0 || n < 0) return false;
      if (static_cast<unsigned long long>(n) > (size - p) / 2) return false;
    }
  }
  return true;
}
}  // namespace

namespace {
OdResult parse(const char* text, std::size_t size, TopoDS_Shape& out, acis_kit::EntityRecords* records = nullptr) {
  if (isSatText(text, size))
    return guarded(
        [&] {
          acis_kit::EntityRecords r;
          int error = 0;
          if (!acis_kit::satToShape(text, size, out, r, error)) return eInvalidInput;
          if (records) *records = std::move(r);
          return eOk;
        },
        eInvalidInput);
  return guarded(
      [&] {
        std::istringstream is(std::string(text, size));
        // The kernel's reader goes on reading from a stream that has failed (some of its loops never end
        // then): a failed read throws instead.
        is.exceptions(std::ios::failbit | std::ios::badbit);
        BRep_Builder b;
        TopoDS_Shape s;
        BRepTools::Read(s, is, b);
        if (s.IsNull()) return eInvalidInput;
        out = s;
        return eOk;
      },
      eInvalidInput);
}

}  // namespace

bool readAndUse(const char* text, std::size_t size) {
  TopoDS_Shape s;
  if (parse(text, size, s) != eOk) return false;
  return guarded([&] {
           OdGeExtents3d ext;
           extents(s, ext);
           volume(s);
           area(s);
           draw(s, nullptr);
           return eOk;
         }) == eOk;
}

namespace {
// How long a trial may take: 30 seconds, or fewer from ORVA_SOLID_CHECK_SECONDS (1 to 30; anything else is
// ignored). The fuzzing script sets it below its own limit per input, so that a text the kernel would work
// on for ever is refused as it is in use, not reported as a hang of the reader.
unsigned trialSeconds() {
  static const unsigned seconds = [] {
    const char* text = std::getenv("ORVA_SOLID_CHECK_SECONDS");
    if (!text || !*text) return 30u;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 1 && value <= 30 ? static_cast<unsigned>(value) : 30u;
  }();
  return seconds;
}
}  // namespace

// The kernel's reader trusts its text: a crafted one can make it, or what is done with the shape it
// gives, read through null pointers or run on for ever. So a child process reads the text first and
// does what the kit will do with the shape (extents, measures, tessellation); only when that ends well
// within its time does this process read it.
bool trialInChild(const char* text, std::size_t size, bool& definite) {
  definite = false;
  const unsigned seconds = trialSeconds();  // read before the fork: the child only calls alarm
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // A fault ends the child quietly; the kernel's complaints about a bad text go nowhere.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, SIG_DFL);
    int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      dup2(devNull, 1);
      dup2(devNull, 2);
    }
    alarm(seconds);
    _exit(readAndUse(text, size) ? 0 : 1);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  definite = WIFEXITED(status) || WIFSIGNALED(status);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// The verdicts on texts already tried, by the whole text: a drawing is read again and again (open, undo,
// copies, the save check) with the same solids, and a child process per solid and read costs far more
// than the read. Bounded in bytes, the oldest forgotten first; a trial that did not end (no child, lost
// wait) is not kept.
struct Verdicts {
  std::mutex lock;
  std::unordered_map<std::string, bool> byText;
  std::deque<std::string> order;
  std::size_t bytes = 0;
};
constexpr std::size_t kVerdictBytes = std::size_t(16) << 20;

bool survivesKernel(const char* text, std::size_t size) {
  static Verdicts* verdicts = new Verdicts;  // never freed: a read may come during the process's end
  std::string key(text, size);
  {
    std::lock_guard<std::mutex> guard(verdicts->lock);
    auto it = verdicts->byText.find(key);
    if (it != verdicts->byText.end()) return it->second;
  }
  bool definite = false;
  bool survives = false;
  switch (trialByChecker(text, size)) {
    case CheckerVerdict::survives: survives = definite = true; break;
    case CheckerVerdict::fails: definite = true; break;
    case CheckerVerdict::none: survives = trialInChild(text, size, definite); break;
  }
  if (definite && size <= kVerdictBytes / 4) {
    std::lock_guard<std::mutex> guard(verdicts->lock);
    if (verdicts->byText.emplace(key, survives).second) {
      verdicts->order.push_back(std::move(key));
      verdicts->bytes += size;
      while (verdicts->bytes > kVerdictBytes) {
        verdicts->bytes -= verdicts->order.front().size();
        verdicts->byText.erase(verdicts->order.front());
        verdicts->order.pop_front();
      }
    }
  }
  return survives;
}
}  // namespace

OdResult readText(const char* text, std::size_t size, TopoDS_Shape& out, bool trusted,
                  acis_kit::EntityRecords* records) {
  out.Nullify();
  // The kernel starts its text on a new line.
  std::size_t lead = 0;
  while (lead < size && std::isspace(static_cast<unsigned char>(text[lead]))) ++lead;
  if (lead == size) return eOk;
  if (isSatText(text, size)) {
    if (std::memchr(text, '\0', size)) return eInvalidInput;
    if (!trusted && !survivesKernel(text, size)) return eInvalidInput;
    return parse(text, size, out, records);
  }
  if (size - lead < sizeof(kHeader) - 1 || std::memcmp(text + lead, kHeader, sizeof(kHeader) - 1) != 0)
    return eInvalidInput;
  if (std::memchr(text, '\0', size) || !countsFit(text, size)) return eInvalidInput;
  if (!trusted && !survivesKernel(text, size)) return eInvalidInput;
  return parse(text, size, out);
}

// Every printable character but the blank becomes 159 minus its code, as the format's data groups keep
// them; the result of 'A' ('^') is followed by a blank. Lines are cut at 255 characters: a group 3
// continues the line of the group before it.
void cipherLines(const std::string& text, std::vector<std::string>& lines) {
  std::istringstream is(text);
  std::string line;
  while (std::getline(is, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    std::string c;
    for (char ch : line) {
      unsigned char u = static_cast<unsigned char>(ch);
      if (u == ' ') c += ' ';
      else if (u > 32 && u < 127) {
        c += static_cast<char>(159 - u);
        if (ch == 'A') c += ' ';
      } else c += ch;
    }
    lines.push_back(c);
  }
}

std::string decipherLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    for (std::size_t i = 0; i < l.size(); ++i) {
      unsigned char u = static_cast<unsigned char>(l[i]);
      if (u == ' ') out += ' ';
      else if (u > 32 && u < 127) {
        out += static_cast<char>(159 - u);
        if (u == '^' && i + 1 < l.size() && l[i + 1] == ' ') ++i;
      } else out += l[i];
    }
    out += '\n';
  }
  return out;
}

}  // namespace kitsolid
