// Edits of a solid's faces and of its body in place (extrude, offset, taper, remove, imprint, shell,
// clean, separate) and the line picks of faces and edges. Each works on a copy of the shape: the caller
// takes the result only on success.
#include <algorithm>
#include <cmath>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include "BrepInternal.h"

namespace kitsolid {
namespace {

gp_Pnt pnt(const OdGePoint3d& p) { return gp_Pnt(p.x, p.y, p.z); }

// The face's outward normal; false for a face that is not plane.
bool outwardNormal(const TopoDS_Shape& face, gp_Dir& n) {
  OdGeVector3d v;
  if (!planeNormal(face, v) || v.isZeroLength()) return false;
  n = gp_Dir(v.x, v.y, v.z);
  return true;
}

TopoDS_Shape merged(const TopoDS_Shape& s, Handle(BRepTools_History)* history = nullptr) {
  ShapeUpgrade_UnifySameDomain u(s, Standard_True, Standard_True, Standard_False);
  u.Build();
  if (history) *history = u.History();
  return u.Shape();
}

// The edited shape merged, with the input's records carried through the edit and the merging.
TopoDS_Shape mergedWithRecords(const TopoDS_Shape& input, const TopoDS_Shape& edited, const EditHistory& edit,
                               const acis_kit::EntityRecords* records, acis_kit::EntityRecords* outRecords) {
  Handle(BRepTools_History) history;
  TopoDS_Shape s = merged(edited, &history);
  if (outRecords) *outRecords = carriedRecords(input, records, edit, history, s);
  return s;
}

// A result the kit keeps: one or more valid solids.
bool validSolid(const TopoDS_Shape& s);

// The edited shape merged and taken, with its records, when it is a valid solid.
OdResult keepEdited(const TopoDS_Shape& input, const TopoDS_Shape& edited, const EditHistory& edit,
                    const acis_kit::EntityRecords* records, TopoDS_Shape& out, acis_kit::EntityRecords* outRecords) {
  acis_kit::EntityRecords r;
  TopoDS_Shape s = mergedWithRecords(input, edited, edit, records, &r);
  if (!validSolid(s)) return eGeneralModelingFailure;
  out = s;
  if (outRecords) *outRecords = std::move(r);
  return eOk;
}

bool validSolid(const TopoDS_Shape& s) {
  return !s.IsNull() && hasSolid(s) && BRepCheck_Analyzer(s).IsValid() && volume(s) > 0.0;
}

double sizeOf(const TopoDS_Shape& s) {
  Bnd_Box box;
  BRepBndLib::Add(s, box);
  if (box.IsVoid()) return 1.0;
  return std::sqrt(box.SquareExtent());
}

// The kernel's offsets and drafts take a solid, not the compound of one that a Boolean leaves; the faces
// are the same either way.
TopoDS_Shape single(const TopoDS_Shape& s) {
  if (s.IsNull() || s.ShapeType() != TopAbs_COMPOUND) return s;
  TopExp_Explorer ex(s, TopAbs_SOLID);
  if (!ex.More()) return s;
  const TopoDS_Shape first = ex.Current();
  ex.Next();
  return ex.More() ? s : first;
}

}  // namespace

namespace {
// Each face's sweep (made by `sweep` from the face and its outward normal) joined to the solid, or cut from
// it; the records follow the Booleans.
template <class Sweep>
OdResult addSweeps(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces, bool cut, Sweep sweep,
                   TopoDS_Shape& out, const acis_kit::EntityRecords* records, acis_kit::EntityRecords* outRecords) {
  return guarded([&] {
    TopoDS_Shape s = solid;
    acis_kit::EntityRecords r = records ? *records : acis_kit::EntityRecords();
    for (const TopoDS_Shape& f : faces) {
      gp_Dir n;
      if (!outwardNormal(f, n)) return eInvalidInput;
      TopoDS_Shape tool;
      OdResult res = sweep(f, n, tool);
      if (res != eOk) return res;
      TopoDS_Shape next;
      acis_kit::EntityRecords nextRecords;
      res = boolean(cut ? 2 : 0, s, tool, next, r.empty() ? nullptr : &r, nullptr, &nextRecords);
      if (res != eOk) return res;
      s = next;
      r = std::move(nextRecords);
    }
    if (!validSolid(s)) return eGeneralModelingFailure;
    out = s;
    if (outRecords) *outRecords = std::move(r);
    return eOk;
  });
}
}  // namespace

OdResult extrudeFaces(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces, double height, double taper,
                      TopoDS_Shape& out, const acis_kit::EntityRecords* records, acis_kit::EntityRecords* outRecords) {
  if (faces.empty() || !std::isfinite(height) || height == 0.0) return eInvalidInput;
  // The prism of the face along its outward normal; inwards (a negative height) it is cut away.
  const auto prism = [&](const TopoDS_Shape& f, const gp_Dir& n, TopoDS_Shape& tool) {
    OdResult res = extrude(f, std::fabs(height), height > 0 ? taper : -taper, tool);
    if (res == eOk && height < 0) {
      gp_Trsf t;
      t.SetTranslation(gp_Vec(n) * height);
      tool.Move(TopLoc_Location(t));
    }
    return res;
  };
  return addSweeps(solid, faces, height < 0, prism, out, records, outRecords);
}

OdResult extrudeFacesAlongPath(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces, const OdDbCurve* path,
                               TopoDS_Shape& out, const acis_kit::EntityRecords* records,
                               acis_kit::EntityRecords* outRecords) {
  if (faces.empty() || !path) return eInvalidInput;
  const auto pipe = [&](const TopoDS_Shape& f, const gp_Dir&, TopoDS_Shape& tool) {
    return extrudeAlongPath(f, path, 0.0, tool);
  };
  return addSweeps(solid, faces, false, pipe, out, records, outRecords);
}

OdResult offsetFaces(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces,
                     const std::vector<double>& distances, TopoDS_Shape& out, const acis_kit::EntityRecords* records,
                     acis_kit::EntityRecords* outRecords) {
  if (faces.empty() || faces.size() != distances.size()) return eInvalidInput;
  for (double d : distances)
    if (!std::isfinite(d)) return eInvalidInput;
  // Faces that stay where they are need no work.
  if (std::all_of(distances.begin(), distances.end(), [](double d) { return d == 0.0; })) {
    out = solid;
    if (outRecords) *outRecords = records ? *records : acis_kit::EntityRecords();
    return eOk;
  }
  return guarded([&] {
    // The other faces keep their surfaces and are extended or trimmed to meet the moved ones.
    BRepOffset_MakeOffset mo;
    mo.Initialize(single(solid), 0.0, 1e-7, BRepOffset_Skin, Standard_True, Standard_False, GeomAbs_Intersection);
    for (std::size_t i = 0; i < faces.size(); ++i)
      if (distances[i] != 0.0) mo.SetOffsetOnFace(TopoDS::Face(faces[i]), distances[i]);
    mo.MakeOffsetShape();
    if (!mo.IsDone()) return eGeneralModelingFailure;
    // The offset tells what it made of a face as generated or as modified.
    const EditHistory made = [&mo](const TopoDS_Shape& f) {
      TopTools_ListOfShape out = mo.Modified(f);
      if (out.IsEmpty()) out = mo.Generated(f);
      if (out.IsEmpty() && !mo.IsDeleted(f)) out.Append(f);
      return out;
    };
    return keepEdited(solid, mo.Shape(), made, records, out, outRecords);
  });
}

OdResult taperFaces(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces, const OdGePoint3d& base,
                    const OdGeVector3d& direction, double angle, TopoDS_Shape& out,
                    const acis_kit::EntityRecords* records, acis_kit::EntityRecords* outRecords) {
  if (faces.empty() || direction.isZeroLength() || !std::isfinite(angle) || std::fabs(angle) >= M_PI / 2)
    return eInvalidInput;
  if (angle == 0.0) {
    out = solid;
    if (outRecords) *outRecords = records ? *records : acis_kit::EntityRecords();
    return eOk;
  }
  return guarded([&] {
    const gp_Dir d(direction.x, direction.y, direction.z);
    const gp_Pln neutral(pnt(base), d);
    BRepOffsetAPI_DraftAngle draft(single(solid));
    for (const TopoDS_Shape& f : faces) {
      // A positive angle leans the face inwards along the direction.
      draft.Add(TopoDS::Face(f), d, angle, neutral);
      if (!draft.AddDone()) return eGeneralModelingFailure;
    }
    draft.Build();
    if (!draft.IsDone()) return eGeneralModelingFailure;
    return keepEdited(solid, draft.Shape(), historyOf(draft), records, out, outRecords);
  });
}

OdResult rotateFaces(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces, const OdGeMatrix3d& motion,
                     TopoDS_Shape& out, const acis_kit::EntityRecords* records, acis_kit::EntityRecords* outRecords) {
  if (faces.empty()) return eInvalidInput;
  return guarded([&] {
    // Each plane face goes onto the plane the motion takes its plane to, turned about the line where the
    // two planes meet; the neighbours keep their surfaces. A face whose plane the motion keeps (turned
    // about its own normal) changes nothing.
    BRepOffsetAPI_DraftAngle draft(single(solid));
    int turned = 0;
    for (const TopoDS_Shape& f : faces) {
      gp_Dir dir;
      if (!outwardNormal(f, dir)) return eInvalidInput;
      const OdGeVector3d n(dir.X(), dir.Y(), dir.Z());
      const gp_Pnt loc = BRepAdaptor_Surface(TopoDS::Face(f), Standard_False).Plane().Location();
      const OdGePoint3d p(loc.X(), loc.Y(), loc.Z());
      const OdGeVector3d n2 = OdGeVector3d(n).transformBy(motion).normal();
      const OdGePoint3d p2 = OdGePoint3d(p).transformBy(motion);
      const OdGeVector3d u = n.crossProduct(n2);
      const double d1 = n.dotProduct(p.asVector()), d2 = n2.dotProduct(p2.asVector());
      if (u.length() <= 1e-12) {
        // Parallel planes: only the same plane is a turn about a line.
        if (n.dotProduct(n2) > 0 && std::fabs(d2 - d1) <= 1e-9 * (1.0 + sizeOf(solid))) continue;
        return eInvalidInput;
      }
      // A point of both planes, on the line where they meet.
      const OdGeVector3d onLine = (n2.crossProduct(u) * d1 + u.crossProduct(n) * d2) / u.lengthSqrd();
      const OdGeVector3d along = u.crossProduct(n).normal();  // in the face's plane, across the line
      const double tilt = std::atan2(u.length(), n.dotProduct(n2));
      if (tilt >= M_PI / 2) return eInvalidInput;
      // A positive draft leans the face inwards along the direction.
      const double angle = along.dotProduct(n2) > 0 ? tilt : -tilt;
      const gp_Dir d(along.x, along.y, along.z);
      draft.Add(TopoDS::Face(f), d, angle, gp_Pln(gp_Pnt(onLine.x, onLine.y, onLine.z), d));
      if (!draft.AddDone()) return eGeneralModelingFailure;
      ++turned;
    }
    if (turned == 0) {
      out = solid;
      if (outRecords) *outRecords = records ? *records : acis_kit::EntityRecords();
      return eOk;
    }
    draft.Build();
    if (!draft.IsDone()) return eGeneralModelingFailure;
    return keepEdited(solid, draft.Shape(), historyOf(draft), records, out, outRecords);
  });
}

OdResult removeFaces(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces, TopoDS_Shape& out,
                     const acis_kit::EntityRecords* records, acis_kit::EntityRecords* outRecords) {
  if (faces.empty()) return eInvalidInput;
  return guarded([&] {
    // The neighbours close the gap where their surfaces meet; where they cannot, nothing is removed.
    BRepAlgoAPI_Defeaturing df;
    df.SetShape(single(solid));
    for (const TopoDS_Shape& f : faces) df.AddFaceToRemove(f);
    df.SetRunParallel(Standard_False);
    df.SetToFillHistory(Standard_True);
    df.Build();
    if (!df.IsDone() || df.HasErrors() || df.HasWarnings()) return eGeneralModelingFailure;
    acis_kit::EntityRecords r;
    TopoDS_Shape s = mergedWithRecords(solid, df.Shape(), historyOf(df), records, &r);
    if (!validSolid(s)) return eGeneralModelingFailure;
    std::vector<TopoDS_Shape> before, after, e1, e2;
    acis_kit::countedFacesAndEdges(solid, before, e1);
    acis_kit::countedFacesAndEdges(s, after, e2);
    if (after.size() >= before.size()) return eGeneralModelingFailure;
    out = s;
    if (outRecords) *outRecords = std::move(r);
    return eOk;
  });
}

OdResult imprint(const TopoDS_Shape& solid, const TopoDS_Shape& tool, TopoDS_Shape& out,
                 const acis_kit::EntityRecords* records, acis_kit::EntityRecords* outRecords) {
  if (solid.IsNull() || tool.IsNull()) return eInvalidInput;
  return guarded([&] {
    // A body imprints the edges where it meets the solid; curves imprint themselves.
    TopoDS_Shape edges = tool;
    if (TopExp_Explorer(tool, TopAbs_FACE).More()) {
      BRepAlgoAPI_Section sec(solid, tool, Standard_False);
      sec.Approximation(Standard_True);
      sec.Build();
      if (!sec.IsDone()) return eGeneralModelingFailure;
      edges = sec.Shape();
    }
    if (!TopExp_Explorer(edges, TopAbs_EDGE).More()) return eInvalidInput;
    BRepAlgoAPI_Splitter sp;
    TopTools_ListOfShape args, tools;
    args.Append(solid);
    tools.Append(edges);
    sp.SetArguments(args);
    sp.SetTools(tools);
    sp.Build();
    if (!sp.IsDone() || sp.HasErrors()) return eGeneralModelingFailure;
    TopoDS_Shape s = sp.Shape();
    if (!validSolid(s)) return eGeneralModelingFailure;
    std::vector<TopoDS_Shape> before, after, e1, e2;
    acis_kit::countedFacesAndEdges(solid, before, e1);
    acis_kit::countedFacesAndEdges(s, after, e2);
    // Curves that touch no face leave nothing to imprint.
    if (after.size() == before.size() && e2.size() == e1.size()) return eInvalidInput;
    out = s;
    if (outRecords) *outRecords = carriedRecords(solid, records, historyOf(sp), Handle(BRepTools_History)(), s);
    return eOk;
  });
}

OdResult shell(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& keptFaces, double thickness,
               TopoDS_Shape& out, const acis_kit::EntityRecords* records, acis_kit::EntityRecords* outRecords) {
  if (solid.IsNull() || !std::isfinite(thickness) || thickness == 0.0) return eInvalidInput;
  return guarded([&] {
    std::vector<TopoDS_Shape> all, edges;
    acis_kit::countedFacesAndEdges(solid, all, edges);
    TopTools_IndexedMapOfShape kept;
    for (const TopoDS_Shape& f : keptFaces) kept.Add(f);
    TopTools_ListOfShape open;
    for (const TopoDS_Shape& f : all)
      if (!kept.Contains(f)) open.Append(f);
    if (open.Extent() == static_cast<int>(all.size())) return eInvalidInput;
    // A positive thickness goes inwards; the faces of the solid that stay keep their records.
    if (open.IsEmpty()) {
      BRepOffsetAPI_MakeOffsetShape inner;
      inner.PerformByJoin(single(solid), -thickness, 1e-7, BRepOffset_Skin, Standard_False, Standard_False,
                          GeomAbs_Intersection);
      if (!inner.IsDone()) return eGeneralModelingFailure;
      if (thickness > 0) {
        BRepAlgoAPI_Cut cut(solid, inner.Shape());
        return keepEdited(solid, cut.Shape(), historyOf(cut), records, out, outRecords);
      }
      // Outwards every face is the offset's: none keeps a record.
      return keepEdited(solid, BRepAlgoAPI_Cut(inner.Shape(), solid).Shape(), historyOf(inner), nullptr, out,
                        outRecords);
    }
    BRepOffsetAPI_MakeThickSolid thick;
    thick.MakeThickSolidByJoin(single(solid), open, -thickness, 1e-7, BRepOffset_Skin, Standard_False, Standard_False,
                               GeomAbs_Intersection);
    if (!thick.IsDone()) return eGeneralModelingFailure;
    return keepEdited(solid, thick.Shape(), historyOf(thick), records, out, outRecords);
  });
}

OdResult clean(const TopoDS_Shape& solid, TopoDS_Shape& out, const acis_kit::EntityRecords* records,
               acis_kit::EntityRecords* outRecords) {
  if (solid.IsNull()) return eInvalidInput;
  return guarded([&] {
    if (!BRepCheck_Analyzer(solid).IsValid()) return eGeneralModelingFailure;
    return keepEdited(solid, solid, unchanged, records, out, outRecords);
  });
}

OdResult lumps(const TopoDS_Shape& solid, std::vector<TopoDS_Shape>& out) {
  out.clear();
  return guarded([&] {
    for (TopExp_Explorer ex(solid, TopAbs_SOLID); ex.More(); ex.Next()) out.push_back(ex.Current());
    return eOk;
  });
}

OdResult lineHits(const TopoDS_Shape& s, const OdGePoint3d& p, const OdGeVector3d& towardsViewer,
                  std::vector<LineHit>& hits) {
  hits.clear();
  if (s.IsNull() || towardsViewer.isZeroLength()) return eInvalidInput;
  return guarded([&] {
    const OdGeVector3d v = towardsViewer.normal();
    IntCurvesFace_ShapeIntersector x;
    x.Load(s, 1e-7);
    x.Perform(gp_Lin(pnt(p), gp_Dir(v.x, v.y, v.z)), -RealLast(), RealLast());
    if (!x.IsDone()) return eGeneralModelingFailure;
    for (int i = 1; i <= x.NbPnt(); ++i) {
      const gp_Pnt& q = x.Pnt(i);
      hits.push_back({x.Face(i), OdGePoint3d(q.X(), q.Y(), q.Z()), x.WParameter(i)});
    }
    // The viewer looks against the direction: the largest parameter is nearest.
    std::stable_sort(hits.begin(), hits.end(), [](const LineHit& a, const LineHit& b) { return a.depth > b.depth; });
    return eOk;
  });
}

OdResult edgesNearLine(const TopoDS_Shape& s, const OdGePoint3d& p, const OdGeVector3d& towardsViewer,
                       double aperture, std::vector<LineHit>& hits) {
  hits.clear();
  if (s.IsNull() || towardsViewer.isZeroLength()) return eInvalidInput;
  return guarded([&] {
    const OdGeVector3d v = towardsViewer.normal();
    // The line as a long edge across the whole shape.
    const double reach = 10.0 * (sizeOf(s) + OdGeVector3d(p.x, p.y, p.z).length());
    const gp_Pnt a = pnt(p - v * reach), b = pnt(p + v * reach);
    const TopoDS_Edge line = BRepBuilderAPI_MakeEdge(a, b);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(s, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
      BRepExtrema_DistShapeShape d(edges(i), line);
      if (!d.IsDone() || d.NbSolution() < 1 || d.Value() > aperture) continue;
      const gp_Pnt q = d.PointOnShape1(1);
      const OdGePoint3d hit(q.X(), q.Y(), q.Z());
      hits.push_back({edges(i), hit, (hit - p).dotProduct(v)});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const LineHit& x, const LineHit& y) { return x.depth > y.depth; });
    return eOk;
  });
}

OdResult meetingPoints(const TopoDS_Shape& a, const TopoDS_Shape& b, OdGePoint3dArray& points) {
  if (a.IsNull() || b.IsNull()) return eInvalidInput;
  return guarded([&] {
    const double tol = 1e-7 * (1.0 + sizeOf(a));
    auto add = [&](const gp_Pnt& q) {
      const OdGePoint3d p(q.X(), q.Y(), q.Z());
      if (std::none_of(points.begin(), points.end(), [&](const OdGePoint3d& o) { return o.distanceTo(p) <= tol; }))
        points.append(p);
    };
    BRepAlgoAPI_Section sec(a, b, Standard_False);
    sec.Build();
    if (sec.IsDone())
      for (TopExp_Explorer ex(sec.Shape(), TopAbs_VERTEX); ex.More(); ex.Next())
        add(BRep_Tool::Pnt(TopoDS::Vertex(ex.Current())));
    if (points.isEmpty()) {
      // A curve on a face or inside the solid crosses no boundary: where they touch counts.
      BRepExtrema_DistShapeShape d(a, b);
      if (d.IsDone() && d.Value() <= tol)
        for (int i = 1; i <= d.NbSolution(); ++i) add(d.PointOnShape2(i));
    }
    return eOk;
  });
}

double pickAperture(const TopoDS_Shape& s) { return s.IsNull() ? 0.0 : 0.01 * sizeOf(s); }

}  // namespace kitsolid
