// Kit curves into kernel edges (regions, sweep paths) and kernel edges back into kit curves.
#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <cfloat>
#include <cmath>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include "../ent/EntCommon.h"
#include "BrepInternal.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCompositeCurve3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeInterval.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve3d.h"

namespace kitsolid {
namespace {

gp_Pnt toGp(const OdGePoint3d& p) { return gp_Pnt(p.x, p.y, p.z); }
gp_Dir toDir(const OdGeVector3d& v) { return gp_Dir(v.x, v.y, v.z); }
OdGePoint3d toGe(const gp_Pnt& p) { return OdGePoint3d(p.X(), p.Y(), p.Z()); }
OdGeVector3d toGe(const gp_Dir& d) { return OdGeVector3d(d.X(), d.Y(), d.Z()); }

// A piece of kernel curve between two parameters.
struct Piece {
  Handle(Geom_Curve) curve;
  double t0 = 0.0, t1 = 0.0;
  gp_Pnt start() const { return curve->Value(t0); }
  gp_Pnt end() const { return curve->Value(t1); }
  Piece reversed() const {
    Piece r;
    r.curve = curve->Reversed();
    r.t0 = curve->ReversedParameter(t1);
    r.t1 = curve->ReversedParameter(t0);
    return r;
  }
};

void addLine(const gp_Pnt& a, const gp_Pnt& b, std::vector<Piece>& out) {
  double len = a.Distance(b);
  if (len <= 1e-12) return;
  Piece p;
  p.curve = new Geom_Line(a, gp_Dir(gp_Vec(a, b)));
  p.t1 = len;
  out.push_back(p);
}

void addGe(const OdGeCurve3d& g, std::vector<Piece>& out) {
  switch (g.type()) {
    case OdGe::kLineSeg3d: {
      const OdGeLineSeg3d& l = static_cast<const OdGeLineSeg3d&>(g);
      addLine(toGp(l.startPoint()), toGp(l.endPoint()), out);
      return;
    }
    case OdGe::kCircArc3d: {
      const OdGeCircArc3d& a = static_cast<const OdGeCircArc3d&>(g);
      Piece p;
      p.curve = new Geom_Circle(gp_Ax2(toGp(a.center()), toDir(a.normal()), toDir(a.refVec())), a.radius());
      p.t0 = a.startAng();
      p.t1 = a.endAng();
      out.push_back(p);
      return;
    }
    case OdGe::kEllipArc3d: {
      const OdGeEllipArc3d& e = static_cast<const OdGeEllipArc3d&>(g);
      gp_Dir n = toDir(e.normal());
      Piece p;
      if (e.majorRadius() >= e.minorRadius()) {
        p.curve = new Geom_Ellipse(gp_Ax2(toGp(e.center()), n, toDir(e.majorAxis())), e.majorRadius(), e.minorRadius());
        p.t0 = e.startAng();
        p.t1 = e.endAng();
      } else {
        // The kernel's first axis must be the longer one: the parameter moves by a quarter turn.
        p.curve = new Geom_Ellipse(gp_Ax2(toGp(e.center()), n, toDir(e.minorAxis())), e.minorRadius(), e.majorRadius());
        p.t0 = e.startAng() - M_PI / 2;
        p.t1 = e.endAng() - M_PI / 2;
      }
      out.push_back(p);
      return;
    }
    case OdGe::kNurbCurve3d: {
      const OdGeNurbCurve3d& nc = static_cast<const OdGeNurbCurve3d&>(g);
      int n = nc.numControlPoints();
      const OdGeKnotVector& k = nc.knots();
      TColgp_Array1OfPnt poles(1, n);
      TColStd_Array1OfReal weights(1, n);
      for (int i = 0; i < n; ++i) {
        poles(i + 1) = toGp(nc.controlPointAt(i));
        weights(i + 1) = nc.isRational() ? nc.weightAt(i) : 1.0;
      }
      std::vector<double> knots;
      std::vector<int> mults;
      for (int i = 0; i < k.length(); ++i) {
        if (!knots.empty() && std::fabs(k[i] - knots.back()) <= 1e-12) ++mults.back();
        else {
          knots.push_back(k[i]);
          mults.push_back(1);
        }
      }
      TColStd_Array1OfReal kn(1, static_cast<int>(knots.size()));
      TColStd_Array1OfInteger mu(1, static_cast<int>(knots.size()));
      for (std::size_t i = 0; i < knots.size(); ++i) {
        kn(static_cast<int>(i) + 1) = knots[i];
        mu(static_cast<int>(i) + 1) = mults[i];
      }
      Piece p;
      p.curve = new Geom_BSplineCurve(poles, weights, kn, mu, nc.degree());
      p.t0 = p.curve->FirstParameter();
      p.t1 = p.curve->LastParameter();
      out.push_back(p);
      return;
    }
    case OdGe::kCompositeCurve3d: {
      OdArray<const OdGeCurve3d*> list;
      static_cast<const OdGeCompositeCurve3d&>(g).getCurveList(list);
      for (const OdGeCurve3d* c : list) addGe(*c, out);
      return;
    }
    default: {
      // Other kinds (polylines of points) become straight pieces through their samples.
      OdGeInterval iv;
      g.getInterval(iv);
      if (!iv.isBounded()) throw OdError(eNotApplicable);
      OdGePoint3dArray pts;
      g.getSamplePoints(iv.lowerBound(), iv.upperBound(), 1e-6, pts);
      for (unsigned int i = 1; i < pts.size(); ++i) addLine(toGp(pts[i - 1]), toGp(pts[i]), out);
    }
  }
}

// The pieces of one kit curve in its own direction; false for an entity that is no curve.
bool curvePieces(const OdDbEntity* e, std::vector<Piece>& out) {
  kitent::Pieces pieces;
  if (!kitent::piecesOf(e, false, pieces)) return false;
  for (const kitent::Piece& p : pieces) addGe(*p.curve, out);
  return !out.empty();
}

// Edges along a chain of pieces sharing their vertices; closed chains end on their first vertex.
TopoDS_Wire chainWire(const std::vector<Piece>& chain, bool closed) {
  BRep_Builder b;
  std::vector<TopoDS_Vertex> v;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    TopoDS_Vertex x;
    b.MakeVertex(x, chain[i].start(), Precision::Confusion());
    v.push_back(x);
  }
  if (!closed) {
    TopoDS_Vertex x;
    b.MakeVertex(x, chain.back().end(), Precision::Confusion());
    v.push_back(x);
  }
  BRepBuilderAPI_MakeWire mw;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const TopoDS_Vertex& a = v[i];
    const TopoDS_Vertex& z = v[(i + 1) % v.size()];
    // The gap to the next piece's start is within the vertex's tolerance.
    double gap = chain[i].end().Distance(BRep_Tool::Pnt(z));
    if (gap > Precision::Confusion()) b.UpdateVertex(z, gap * 1.01);
    BRepBuilderAPI_MakeEdge me(chain[i].curve, a, z, chain[i].t0, chain[i].t1);
    if (!me.IsDone()) throw OdError(eInvalidInput);
    mw.Add(me.Edge());
    if (!mw.IsDone()) throw OdError(eInvalidInput);
  }
  return mw.Wire();
}

// One curve entity in a chain: its pieces, kept or turned round.
struct Segment {
  std::vector<Piece> pieces;
  unsigned int index = 0;
  gp_Pnt start() const { return pieces.front().start(); }
  gp_Pnt end() const { return pieces.back().end(); }
};

// The segments' end points in cells a few tolerances wide, so that the chaining finds the next segment
// among the few near a point rather than among all of them (a drawing's thousands of lines).
class EndGrid {
public:
  EndGrid(const std::vector<Segment>& segs, double tol) : m_segs(segs), m_tol(tol), m_cell(4 * tol) {
    for (std::size_t i = 0; i < segs.size(); ++i) {
      m_cells[keyOf(segs[i].start(), 0, 0, 0)].push_back(i);
      m_cells[keyOf(segs[i].end(), 0, 0, 0)].push_back(i);
    }
  }
  // The lowest-numbered segment not taken with an end within the tolerance of p, as a walk of the list
  // in order would find it; flip when it is its end, not its start, that lies there. The count when none.
  std::size_t firstAt(const gp_Pnt& p, const std::vector<bool>& taken, bool& flip) const {
    std::size_t best = m_segs.size();
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          const auto it = m_cells.find(keyOf(p, dx, dy, dz));
          if (it == m_cells.end()) continue;
          for (std::size_t j : it->second) {
            if (j >= best || taken[j]) continue;
            if (m_segs[j].start().Distance(p) <= m_tol) best = j, flip = false;
            else if (m_segs[j].end().Distance(p) <= m_tol) best = j, flip = true;
          }
        }
    return best;
  }

private:
  using Key = std::array<std::int64_t, 3>;
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      // Cells far out run to the clamp: the products wrap, as unsigned arithmetic may.
      return std::size_t(std::uint64_t(k[0]) * 73856093u) ^ std::size_t(std::uint64_t(k[1]) * 19349663u) ^
             std::size_t(std::uint64_t(k[2]) * 83492791u);
    }
  };
  Key keyOf(const gp_Pnt& p, int dx, int dy, int dz) const {
    auto cell = [&](double v) {
      const double c = std::floor(v / m_cell);
      return std::int64_t(std::max(-4e18, std::min(4e18, c)));
    };
    return Key{cell(p.X()) + dx, cell(p.Y()) + dy, cell(p.Z()) + dz};
  }
  const std::vector<Segment>& m_segs;
  double m_tol, m_cell;
  std::unordered_map<Key, std::vector<std::size_t>, KeyHash> m_cells;
};

std::vector<Piece> reversedPieces(const std::vector<Piece>& in) {
  std::vector<Piece> r;
  for (auto it = in.rbegin(); it != in.rend(); ++it) r.push_back(it->reversed());
  return r;
}

// Whether the face of a closed loop encloses an area: a loop on one line, or one crossing itself so that
// its lobes cancel, does not, and would make a region (and solids from it) of nothing. Measured against
// the perimeter's square, so that the loop's size does not count (a strip of a millionth of its length
// passes), and never below the rounding of the points themselves at the drawing's reach.
bool enclosesArea(const TopoDS_Face& face, double reach) {
  const double a = std::fabs(area(face)), p = perimeter(face);
  return a > std::max(1e-14 * p * p, 4 * DBL_EPSILON * reach * p);
}

}  // namespace

OdResult curveWire(const OdDbCurve* curve, TopoDS_Wire& wire) {
  std::vector<Piece> pieces;
  if (!curvePieces(curve, pieces)) return eInvalidInput;
  bool closed = pieces.front().start().Distance(pieces.back().end()) <= 1e-9 * (1.0 + pieces.front().start().XYZ().Modulus());
  wire = chainWire(pieces, closed);
  return eOk;
}

OdResult regionsFromCurves(const OdRxObjectPtrArray& curves, std::vector<TopoDS_Shape>& regions,
                           std::vector<std::vector<unsigned int>>& used) {
  return guarded([&] {
    std::vector<Segment> segs;
    double scale = 1e3;
    OdGeVector3d ref(0.0, 0.0, 1.0);
    bool haveRef = false;
    for (unsigned int i = 0; i < curves.size(); ++i) {
      OdDbCurvePtr c = OdDbCurve::cast(curves[i].get());
      if (c.isNull()) return eInvalidInput;
      Segment s;
      s.index = i;
      // Unbounded curves (rays, construction lines) close no loop.
      bool bounded = guarded([&] { return curvePieces(c.get(), s.pieces) ? eOk : eNotApplicable; }) == eOk;
      if (!bounded) continue;
      scale = std::max({scale, s.start().XYZ().Modulus(), s.end().XYZ().Modulus()});
      OdGePlane pl;
      OdDb::Planarity kind;
      if (!haveRef && c->getPlane(pl, kind) == eOk && kind == OdDb::kPlanar) {
        ref = pl.normal();
        haveRef = true;
      }
      segs.push_back(std::move(s));
    }
    const double tol = 1e-9 * scale;
    std::vector<bool> taken(segs.size(), false);
    std::size_t withoutArea = 0;
    const EndGrid ends(segs, tol);
    for (std::size_t i = 0; i < segs.size(); ++i) {
      if (taken[i]) continue;
      std::vector<std::size_t> chain{i};
      std::vector<Piece> pieces = segs[i].pieces;
      taken[i] = true;
      bool closed = segs[i].start().Distance(segs[i].end()) <= tol;
      while (!closed) {
        gp_Pnt end = pieces.back().end();
        bool flip = false;
        const std::size_t next = ends.firstAt(end, taken, flip);
        if (next == segs.size()) break;
        taken[next] = true;
        chain.push_back(next);
        std::vector<Piece> add = flip ? reversedPieces(segs[next].pieces) : segs[next].pieces;
        pieces.insert(pieces.end(), add.begin(), add.end());
        closed = pieces.front().start().Distance(pieces.back().end()) <= tol;
      }
      if (!closed) {
        // An open chain: its other curves may still close a loop with others.
        for (std::size_t k = 1; k < chain.size(); ++k) taken[chain[k]] = false;
        continue;
      }
      TopoDS_Wire w = chainWire(pieces, true);
      BRepBuilderAPI_MakeFace mf(w, Standard_True);
      if (!mf.IsDone()) continue;  // not flat
      TopoDS_Face f = mf.Face();
      if (!enclosesArea(f, scale)) {
        ++withoutArea;
        continue;
      }
      OdGeVector3d n;
      if (planeNormal(f, n) && n.dotProduct(ref) < 0.0) f.Reverse();
      regions.push_back(f);
      used.emplace_back();
      for (std::size_t k : chain) used.back().push_back(segs[k].index);
    }
    // Loops were found, but none encloses anything: an error, not a quiet nothing.
    return regions.empty() && withoutArea > 0 ? eInvalidInput : eOk;
  });
}

namespace {

OdGeNurbCurve3d* toNurbs(const Handle(Geom_BSplineCurve)& bs) {
  OdGeKnotVector knots;
  for (int i = 1; i <= bs->NbKnots(); ++i)
    for (int m = 0; m < bs->Multiplicity(i); ++m) knots.append(bs->Knot(i));
  OdGePoint3dArray poles;
  OdGeDoubleArray weights;
  for (int i = 1; i <= bs->NbPoles(); ++i) {
    poles.append(toGe(bs->Pole(i)));
    weights.append(bs->Weight(i));
  }
  if (bs->IsRational()) return new OdGeNurbCurve3d(bs->Degree(), knots, poles, weights, false);
  return new OdGeNurbCurve3d(bs->Degree(), knots, poles, false);
}

// The edge as kit geometry, from its start to its end as the face runs it.
OdGeCurve3d* edgeGeometry(const TopoDS_Edge& e) {
  BRepAdaptor_Curve c(e);
  double t0 = c.FirstParameter(), t1 = c.LastParameter();
  bool rev = e.Orientation() == TopAbs_REVERSED;
  switch (c.GetType()) {
    case GeomAbs_Line: {
      gp_Pnt a = c.Value(t0), b = c.Value(t1);
      return rev ? new OdGeLineSeg3d(toGe(b), toGe(a)) : new OdGeLineSeg3d(toGe(a), toGe(b));
    }
    case GeomAbs_Circle: {
      gp_Circ ci = c.Circle();
      const gp_Ax2& ax = ci.Position();
      return new OdGeCircArc3d(toGe(ax.Location()), toGe(ax.Direction()), toGe(ax.XDirection()), ci.Radius(), t0, t1);
    }
    case GeomAbs_Ellipse: {
      gp_Elips el = c.Ellipse();
      const gp_Ax2& ax = el.Position();
      return new OdGeEllipArc3d(toGe(ax.Location()), toGe(ax.XDirection()), toGe(ax.YDirection()), el.MajorRadius(),
                                el.MinorRadius(), t0, t1);
    }
    case GeomAbs_BSplineCurve: {
      Handle(Geom_BSplineCurve) bs = Handle(Geom_BSplineCurve)::DownCast(c.BSpline()->Copy());
      if (t0 > bs->FirstParameter() + 1e-12 || t1 < bs->LastParameter() - 1e-12) bs->Segment(t0, t1);
      if (rev) bs->Reverse();
      return toNurbs(bs);
    }
    default: {
      TopLoc_Location loc;
      double f, l;
      Handle(Geom_Curve) g = BRep_Tool::Curve(e, loc, f, l);
      if (g.IsNull()) return nullptr;
      g = Handle(Geom_Curve)::DownCast(g->Transformed(loc.Transformation()));
      Handle(Geom_TrimmedCurve) tc = new Geom_TrimmedCurve(g, t0, t1);
      GeomConvert_ApproxCurve approx(tc, 1e-7, GeomAbs_C2, 64, 8);
      if (!approx.HasResult()) return nullptr;
      Handle(Geom_BSplineCurve) bs = approx.Curve();
      if (rev) bs->Reverse();
      return toNurbs(bs);
    }
  }
}

void addEdgeCurve(const TopoDS_Edge& e, const OdDbEntity* like, OdRxObjectPtrArray& out) {
  if (BRep_Tool::Degenerated(e)) return;
  std::unique_ptr<OdGeCurve3d> g(edgeGeometry(e));
  if (!g) return;
  OdDbCurve* c = nullptr;
  if (OdDbCurve::createFromOdGeCurve(*g, c) != eOk || !c) return;
  OdDbCurvePtr keep(c, kOdRxObjAttach);
  if (like) keep->setPropertiesFrom(like);
  out.append(OdRxObjectPtr(keep));
}

}  // namespace

OdResult edgesToCurves(const TopoDS_Shape& s, const OdDbEntity* like, OdRxObjectPtrArray& curves) {
  if (s.IsNull()) return eOk;
  return guarded([&] {
    bool anyFace = false;
    for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next()) {
      anyFace = true;
      const TopoDS_Face& face = TopoDS::Face(f.Current());
      for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        // Along the wire where its edges share their vertices, else in the order they are stored.
        const TopoDS_Wire& wire = TopoDS::Wire(w.Current());
        int all = 0, along = 0;
        for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next()) ++all;
        for (BRepTools_WireExplorer we(wire, face); we.More(); we.Next()) ++along;
        if (along == all)
          for (BRepTools_WireExplorer we(wire, face); we.More(); we.Next()) addEdgeCurve(we.Current(), like, curves);
        else
          for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next()) addEdgeCurve(TopoDS::Edge(e.Current()), like, curves);
      }
    }
    if (!anyFace)
      for (TopExp_Explorer e(s, TopAbs_EDGE); e.More(); e.Next()) addEdgeCurve(TopoDS::Edge(e.Current()), like, curves);
    return eOk;
  });
}

}  // namespace kitsolid
