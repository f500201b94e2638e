// Booleans through the modeler's interface against the same Open CASCADE operations called directly on
// shapes: the union of 100 boxes one after the other, and 100 cylinders subtracted from a plate one
// after the other. Both sides merge faces of one surface after each step, as the kernel does; what the
// pairs of figures show is the cost of the kernel's graph, its blocks and the modeler's wrapper. The
// primitives are made, and the last result freed, outside the timing on both sides (the modeler checks
// each primitive when it is made; freeing a body is no part of a Boolean).
// Saving and restoring a prism of 10,000 faces as SAT text and as SAB, against Open CASCADE writing and
// reading its own text of the same prism.
// Shaded drawing of a closed polyhedron of 10,000 triangles (a faceted torus) into the kit's recorder,
// against meshing the same shape with Open CASCADE and reading its triangulation directly (both at the
// coarse quality of a resolution below 1); and picking its faces under a ray, against Open CASCADE's
// face intersector loaded with the shape and cast the same ray.
// Whole-body walks of the kit's B-rep traversal (faces, edges, vertices) over prisms of 1,000 and 10,000
// faces, against Open CASCADE's explorer over the same shapes (the time per face should not grow with
// the body; the second argument walks faces, edges and vertices alone, 0 all three); and a fillet of a
// box's 12 edges through the modeler against the same fillet called on the shape (the box is made, and
// the result freed, outside the timing on both sides: the modeler's primitive is checked when made, and
// neither is part of the fillet).
#include <benchmark/benchmark.h>

#include <cmath>
#include <array>
#include <cstdint>
#include <vector>
#include <list>
#include <map>
#include <sstream>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <gp_Ax2.hxx>

#include "Ge/GeLineSeg3d.h"
#include "BrInterfaces.h"
#include "GiRecorder.h"
#include "MdModeler.h"
#include "OdStreamBuf.h"

namespace {
const int kCount = 100;

gp_Pnt boxCorner(int i) { return gp_Pnt(0.7 * i, 0.3 * (i % 3), 0.2 * (i % 5)); }
gp_Pnt holeCentre(int i) { return gp_Pnt(1 + 2 * (i % 10), 1 + 2 * (i / 10), -1); }

TopoDS_Shape unified(const TopoDS_Shape& s) {
  ShapeUpgrade_UnifySameDomain u(s, Standard_True, Standard_True, Standard_False);
  u.Build();
  return u.Shape();
}

void BM_ModelerUnite(benchmark::State& state) {
  IModeler* m = createModeler();
  for (auto _ : state) {
    state.PauseTiming();
    ENTITY* acc = nullptr;
    gp_Pnt c = boxCorner(0);
    m->createBox(SPAposition(c.X(), c.Y(), c.Z()), OdGePoint3d(c.X() + 1, c.Y() + 1, c.Z() + 1), nullptr, 256, acc);
    state.ResumeTiming();
    for (int i = 1; i < kCount; ++i) {
      state.PauseTiming();
      ENTITY* b = nullptr;
      c = boxCorner(i);
      m->createBox(SPAposition(c.X(), c.Y(), c.Z()), OdGePoint3d(c.X() + 1, c.Y() + 1, c.Z() + 1), nullptr, 256, b);
      state.ResumeTiming();
      BODY* out = nullptr;
      if (m->unite(static_cast<BODY*>(b), static_cast<BODY*>(acc), out) != 1) {
        state.SkipWithError("unite failed");
        return;
      }
      acc = out;
    }
    state.PauseTiming();
    m->deleteEntity(acc);
    state.ResumeTiming();
  }
  delete m;
}
BENCHMARK(BM_ModelerUnite)->Unit(benchmark::kMillisecond);

void BM_KernelUnite(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    gp_Pnt c = boxCorner(0);
    TopoDS_Shape acc = BRepPrimAPI_MakeBox(c, gp_Pnt(c.X() + 1, c.Y() + 1, c.Z() + 1)).Shape();
    state.ResumeTiming();
    for (int i = 1; i < kCount; ++i) {
      state.PauseTiming();
      c = boxCorner(i);
      TopoDS_Shape b = BRepPrimAPI_MakeBox(c, gp_Pnt(c.X() + 1, c.Y() + 1, c.Z() + 1)).Shape();
      state.ResumeTiming();
      acc = unified(BRepAlgoAPI_Fuse(acc, b).Shape());
    }
    state.PauseTiming();
    benchmark::DoNotOptimize(acc);
    acc.Nullify();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KernelUnite)->Unit(benchmark::kMillisecond);

void BM_ModelerSubtract(benchmark::State& state) {
  IModeler* m = createModeler();
  for (auto _ : state) {
    state.PauseTiming();
    ENTITY* plate = nullptr;
    m->createBox(SPAposition(0, 0, 0), OdGePoint3d(20, 20, 1), nullptr, 256, plate);
    state.ResumeTiming();
    for (int i = 0; i < kCount; ++i) {
      state.PauseTiming();
      gp_Pnt c = holeCentre(i);
      ENTITY* cyl = nullptr;
      m->createCylinder(OdGePoint3d(c.X(), c.Y(), c.Z()), 0.4, OdGePoint3d(c.X(), c.Y(), 2), nullptr, 256, cyl);
      state.ResumeTiming();
      BODY* out = nullptr;
      if (m->subtract(static_cast<BODY*>(cyl), static_cast<BODY*>(plate), out) != 1) {
        state.SkipWithError("subtract failed");
        return;
      }
      plate = out;
    }
    state.PauseTiming();
    m->deleteEntity(plate);
    state.ResumeTiming();
  }
  delete m;
}
BENCHMARK(BM_ModelerSubtract)->Unit(benchmark::kMillisecond);

void BM_KernelSubtract(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(20, 20, 1)).Shape();
    state.ResumeTiming();
    for (int i = 0; i < kCount; ++i) {
      state.PauseTiming();
      TopoDS_Shape cyl = BRepPrimAPI_MakeCylinder(gp_Ax2(holeCentre(i), gp_Dir(0, 0, 1)), 0.4, 3).Shape();
      state.ResumeTiming();
      plate = unified(BRepAlgoAPI_Cut(plate, cyl).Shape());
    }
    state.PauseTiming();
    benchmark::DoNotOptimize(plate);
    plate.Nullify();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KernelSubtract)->Unit(benchmark::kMillisecond);

// The prism: a polygon of 9,998 corners on a circle, extruded by 5.
const int kSides = 9998;
gp_Pnt corner(int i) {
  const double a = 2 * M_PI * i / kSides;
  return gp_Pnt(100 * std::cos(a), 100 * std::sin(a), 0);
}

ENTITY* modelerPrism(IModeler* m) {
  OdArray<MdCurvePtr> curves;
  for (int i = 0; i < kSides; ++i) {
    gp_Pnt a = corner(i), b = corner((i + 1) % kSides);
    curves.append(MdCurvePtr(new OdGeLineSeg3d(OdGePoint3d(a.X(), a.Y(), 0), OdGePoint3d(b.X(), b.Y(), 0))));
  }
  MdBodyArray regions;
  std::list<MdCurvePtr> used;
  m->createRegions(curves, 256, regions, used, OdRxObjectPtrArray());
  if (regions.size() != 1) return nullptr;
  ENTITY* prism = nullptr;
  m->extrude(regions[0], 5, 0, 256, prism);
  ENTITY* r = regions[0];
  m->deleteEntity(r);
  return prism;
}

TopoDS_Shape kernelPrism() {
  BRepBuilderAPI_MakePolygon poly;
  for (int i = 0; i < kSides; ++i) poly.Add(corner(i));
  poly.Close();
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire()).Face(), gp_Vec(0, 0, 5)).Shape();
}

const std::uint32_t kSab = 0x2000000u;

// Saving (range 0) or restoring (range 1) the prism in the form of range 1's flags.
void BM_ModelerSaveRestore(benchmark::State& state) {
  IModeler* m = createModeler();
  const bool restore = state.range(0) == 1;
  const std::uint32_t flags = state.range(1) ? 700u | kSab : 700u;
  ENTITY* prism = modelerPrism(m);
  if (!prism) {
    state.SkipWithError("no prism");
    delete m;
    return;
  }
  MdEntityArray one;
  one.append(prism);
  OdMemoryStreamPtr saved = OdMemoryStream::createNew();
  m->saveToStream(one, saved.get(), flags);
  for (auto _ : state) {
    if (restore) {
      saved->rewind();
      MdBodyArray back;
      if (m->restoreBodiesFromStream(saved.get(), flags & kSab, back) != 1 || back.size() != 1) {
        state.SkipWithError("restore failed");
        break;
      }
      ENTITY* e = back[0];
      m->deleteEntity(e);
    } else {
      OdMemoryStreamPtr out = OdMemoryStream::createNew();
      if (m->saveToStream(one, out.get(), flags) != 1) {
        state.SkipWithError("save failed");
        break;
      }
    }
  }
  m->deleteEntity(prism);
  delete m;
}
BENCHMARK(BM_ModelerSaveRestore)->ArgNames({"restore", "sab"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_KernelWriteReadText(benchmark::State& state) {
  const bool read = state.range(0) == 1;
  TopoDS_Shape prism = kernelPrism();
  std::ostringstream text;
  BRepTools::Write(prism, text);
  const std::string written = text.str();
  for (auto _ : state) {
    if (read) {
      std::istringstream is(written);
      BRep_Builder b;
      TopoDS_Shape s;
      BRepTools::Read(s, is, b);
      benchmark::DoNotOptimize(s);
    } else {
      std::ostringstream os;
      BRepTools::Write(prism, os);
      benchmark::DoNotOptimize(os);
    }
  }
}
BENCHMARK(BM_KernelWriteReadText)->ArgName("read")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The faceted torus: 100 steps about the axis by 50 about the tube, each cell two triangles.
const int kAround = 100, kTube = 50;
const double kMajor = 100, kMinor = 30;
gp_Pnt torusNode(int i, int j) {
  const double u = 2 * M_PI * (i % kAround) / kAround, v = 2 * M_PI * (j % kTube) / kTube;
  const double r = kMajor + kMinor * std::cos(v);
  return gp_Pnt(r * std::cos(u), r * std::sin(u), kMinor * std::sin(v));
}
int torusIndex(int i, int j) { return (i % kAround) * kTube + (j % kTube); }
// The triangles as node index triples (0-based), turned outwards.
std::vector<std::array<int, 3>> torusTriangles() {
  std::vector<std::array<int, 3>> t;
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kTube; ++j) {
      const int a = torusIndex(i, j), b = torusIndex(i + 1, j), c = torusIndex(i + 1, j + 1), d = torusIndex(i, j + 1);
      t.push_back({a, b, c});
      t.push_back({a, c, d});
    }
  return t;
}

ENTITY* modelerTorus(IModeler* m) {
  OdGePoint3dArray nodes;
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kTube; ++j) {
      gp_Pnt p = torusNode(i, j);
      nodes.append(OdGePoint3d(p.X(), p.Y(), p.Z()));
    }
  OdArray<int32_t> faces;
  for (const auto& t : torusTriangles()) {
    for (int k : t) faces.append(k + 1);
    faces.append(0);
  }
  ENTITY* body = nullptr;
  m->createPolyhedron(nodes, faces, 256, body);
  return body;
}

TopoDS_Shape kernelTorus() {
  BRepBuilderAPI_Sewing sewing;
  for (const auto& t : torusTriangles()) {
    gp_Pnt p[3];
    for (int k = 0; k < 3; ++k) p[k] = torusNode(t[k] / kTube, t[k] % kTube);
    sewing.Add(BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakePolygon(p[0], p[1], p[2], Standard_True).Wire()).Face());
  }
  sewing.Perform();
  return sewing.SewedShape();
}

// A modeler with the polyhedral torus, both gone at the end of the benchmark.
struct ModelerTorus {
  IModeler* m = createModeler();
  ENTITY* body = modelerTorus(m);
  ~ModelerTorus() {
    if (body) m->deleteEntity(body);
    delete m;
  }
};

void BM_ModelerDrawShaded(benchmark::State& state) {
  ModelerTorus torus;
  if (!torus.body) return state.SkipWithError("no polyhedron");
  state.SetLabel("peer BM_KernelMeshRead");
  OdGiRecorder rec;
  for (auto _ : state) {
    rec.clear();
    if (torus.m->drawShaded(static_cast<BODY*>(torus.body), 0.5, rec.worldDraw(), false) != 1) {
      state.SkipWithError("drawShaded failed");
      break;
    }
  }
}
BENCHMARK(BM_ModelerDrawShaded)->Unit(benchmark::kMillisecond);

// The faceter's coarse quality (relative deflection 0.01, angle 0.5), every face's nodes and triangles
// read into arrays as a drawing would take them.
void BM_KernelMeshRead(benchmark::State& state) {
  TopoDS_Shape shape = kernelTorus();
  std::vector<gp_Pnt> nodes;
  std::vector<int> triangles;
  for (auto _ : state) {
    BRepTools::Clean(shape);
    BRepMesh_IncrementalMesh mesher(shape, 0.01, true, 0.5);
    nodes.clear();
    triangles.clear();
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
      TopLoc_Location loc;
      Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
      if (tri.IsNull()) continue;
      const int base = (int)nodes.size();
      for (int i = 1; i <= tri->NbNodes(); ++i) nodes.push_back(tri->Node(i).Transformed(loc.Transformation()));
      for (int i = 1; i <= tri->NbTriangles(); ++i) {
        int a, b, c;
        tri->Triangle(i).Get(a, b, c);
        triangles.insert(triangles.end(), {base + a - 1, base + b - 1, base + c - 1});
      }
    }
    benchmark::DoNotOptimize(triangles.data());
  }
}
BENCHMARK(BM_KernelMeshRead)->Unit(benchmark::kMillisecond);

// A ray along the x axis a little off the torus's plane, through its tube on both sides (four faces).
const gp_Pnt kRayFrom(300, 0.3, 2.5);
const gp_Dir kRayDir(-1, 0, 0);

void BM_ModelerPickFaces(benchmark::State& state) {
  ModelerTorus torus;
  if (!torus.body) return state.SkipWithError("no polyhedron");
  state.SetLabel("peer BM_KernelRayTest");
  for (auto _ : state) {
    MdSubentRefArray picked;
    if (torus.m->pickFaces(static_cast<BODY*>(torus.body), nullptr,
                           OdGePoint3d(kRayFrom.X(), kRayFrom.Y(), kRayFrom.Z()),
                           OdGeVector3d(kRayDir.X(), kRayDir.Y(), kRayDir.Z()), 0.01, picked) != 1 ||
        picked.isEmpty()) {
      state.SkipWithError("pickFaces found nothing");
      break;
    }
    for (MdSubentRef* r : picked) delete r;
  }
}
BENCHMARK(BM_ModelerPickFaces)->Unit(benchmark::kMillisecond);

void BM_KernelRayTest(benchmark::State& state) {
  TopoDS_Shape shape = kernelTorus();
  for (auto _ : state) {
    IntCurvesFace_ShapeIntersector hits;
    hits.Load(shape, 0.01);
    hits.Perform(gp_Lin(kRayFrom, kRayDir), 0, 1e300);
    if (!hits.IsDone() || hits.NbPnt() == 0) {
      state.SkipWithError("no hit");
      break;
    }
    benchmark::DoNotOptimize(hits.NbPnt());
  }
}
BENCHMARK(BM_KernelRayTest)->Unit(benchmark::kMillisecond);
// Prisms of `faces` faces: a polygon of faces - 2 corners extruded by 5.
gp_Pnt polygonCorner(int i, int sides) {
  const double a = 2 * M_PI * i / sides;
  return gp_Pnt(100 * std::cos(a), 100 * std::sin(a), 0);
}

ENTITY* modelerPrismOf(IModeler* m, int faces) {
  const int sides = faces - 2;
  OdArray<MdCurvePtr> curves;
  for (int i = 0; i < sides; ++i) {
    gp_Pnt a = polygonCorner(i, sides), b = polygonCorner((i + 1) % sides, sides);
    curves.append(MdCurvePtr(new OdGeLineSeg3d(OdGePoint3d(a.X(), a.Y(), 0), OdGePoint3d(b.X(), b.Y(), 0))));
  }
  MdBodyArray regions;
  std::list<MdCurvePtr> used;
  m->createRegions(curves, 256, regions, used, OdRxObjectPtrArray());
  if (regions.size() != 1) return nullptr;
  ENTITY* prism = nullptr;
  m->extrude(regions[0], 5, 0, 256, prism);
  ENTITY* r = regions[0];
  m->deleteEntity(r);
  return prism;
}

TopoDS_Shape kernelPrismOf(int faces) {
  const int sides = faces - 2;
  BRepBuilderAPI_MakePolygon poly;
  for (int i = 0; i < sides; ++i) poly.Add(polygonCorner(i, sides));
  poly.Close();
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire()).Face(), gp_Vec(0, 0, 5)).Shape();
}

template <class I, class Step>
std::size_t stepAround(Step step) {
  I* first = nullptr;
  step(nullptr, first);
  if (!first) return 0;
  std::size_t n = 1;
  I* c = nullptr;
  for (step(first, c); c && c != first; step(first, c)) ++n;
  return n;
}

// The walks' prisms, made once per size for the whole run (the benchmark is entered several times, and a
// prism of 10,000 faces takes seconds to make); left to the end of the process.
struct WalkPrisms {
  IModeler* m = createModeler();
  std::map<int, ENTITY*> made;
  ENTITY* of(int faces) {
    auto it = made.find(faces);
    return it != made.end() ? it->second : made[faces] = modelerPrismOf(m, faces);
  }
};
WalkPrisms& walkPrisms() {
  static WalkPrisms* w = new WalkPrisms;
  return *w;
}

// A new root each time: the walks collect the body once and then step through it.
void BM_ModelerWalk(benchmark::State& state) {
  const int faces = int(state.range(0));
  IModeler* m = walkPrisms().m;
  ENTITY* prism = walkPrisms().of(faces);
  if (!prism) {
    state.SkipWithError("no prism");
    return;
  }
  std::size_t seen = 0;
  for (auto _ : state) {
    OdIBrFile* f = nullptr;
    m->createBrep(prism, f);
    const int which = int(state.range(1));
    seen = 0;
    if (which == 0 || which == 1) seen += stepAround<OdIBrFace>([&](OdIBrFace* a, OdIBrFace*& c) { f->nextFace(a, c); });
    if (which == 0 || which == 2) seen += stepAround<OdIBrEdge>([&](OdIBrEdge* a, OdIBrEdge*& c) { f->nextEdge(a, c); });
    if (which == 0 || which == 3) seen += stepAround<OdIBrVertex>([&](OdIBrVertex* a, OdIBrVertex*& c) { f->nextVertex(a, c); });
    delete f;
    benchmark::DoNotOptimize(seen);
  }
  if (state.range(1) == 0 && seen != std::size_t(faces) * 6 - 10) state.SkipWithError("wrong counts");
  state.counters["per_face"] = benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ModelerWalk)->ArgsProduct({{1000, 10000}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

void BM_KernelExplore(benchmark::State& state) {
  const int faces = int(state.range(0));
  TopoDS_Shape prism = kernelPrismOf(faces);
  for (auto _ : state) {
    std::size_t seen = 0;
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX})
      for (TopExp_Explorer ex(prism, kind); ex.More(); ex.Next()) ++seen;
    benchmark::DoNotOptimize(seen);
  }
  state.counters["per_face"] = benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KernelExplore)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ModelerFilletBox(benchmark::State& state) {
  IModeler* m = createModeler();
  for (auto _ : state) {
    state.PauseTiming();
    ENTITY* b = nullptr;
    m->createBox(SPAposition(0, 0, 0), OdGePoint3d(10, 10, 10), nullptr, 256, b);
    state.ResumeTiming();
    ENTITY_LIST edges;
    api_get_edges(b, edges);
    std::vector<MdSubentRef> records(std::size_t(edges.count()));
    MdSubentRefArray refs;
    for (int i = 0; i < edges.count(); ++i) {
      records[std::size_t(i)] = MdSubentRef{2, edges[i]};
      refs.append(&records[std::size_t(i)]);
    }
    if (m->filletEdgesUniform(static_cast<BODY*>(b), refs, 1, 256) != 1) {
      state.SkipWithError("fillet failed");
      break;
    }
    state.PauseTiming();
    m->deleteEntity(b);
    state.ResumeTiming();
  }
  delete m;
}
BENCHMARK(BM_ModelerFilletBox)->Unit(benchmark::kMillisecond);

void BM_KernelFilletBox(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 10)).Shape();
    state.ResumeTiming();
    TopoDS_Shape result;
    {
      BRepFilletAPI_MakeFillet fillet(box);
      TopTools_IndexedMapOfShape edges;
      TopExp::MapShapes(box, TopAbs_EDGE, edges);
      for (int i = 1; i <= edges.Extent(); ++i) fillet.Add(1, TopoDS::Edge(edges(i)));
      fillet.Build();
      result = fillet.Shape();
    }
    state.PauseTiming();
    benchmark::DoNotOptimize(result);
    result.Nullify();
    box.Nullify();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KernelFilletBox)->Unit(benchmark::kMillisecond);
}  // namespace
