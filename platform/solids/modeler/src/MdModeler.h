// The modeler object: CMdBaseModeler (the base modeler, stubs for the operations of the full one) and
// CMdModeler (the full modeler). Operations of later work answer 0 without a lock until they land.
#pragma once

#include "MdInternal.h"

namespace md {

class CMdBaseModeler : public IModeler {
public:
  CMdBaseModeler();
  ~CMdBaseModeler() override;

  void addRef() override;  // 1
  void release() override;  // 2
  int32_t transformBody(BODY* body, const OdGeMatrix3d& m) override { return 0; }  // 3
  int32_t drawWireframe(ENTITY* e, int32_t uCount, int32_t vCount, OdGiCommonDraw* draw) override;  // 4
  int32_t drawShaded(BODY* body, double resolution, OdGiCommonDraw* draw, bool hideFacetEdges) override;  // 5
  int32_t drawIsolines(ENTITY* e, int32_t uCount, int32_t vCount, OdGiCommonDraw* draw) override;  // 6
  int32_t drawEdges(BODY* body, OdGiCommonDraw* draw) override;  // 7
  int32_t drawLoops(ENTITY* e, OdGiCommonDraw* draw) override;  // 8
  int32_t drawSilhouette(BODY* body, OdGiViewportDraw* draw) override;  // 9
  int32_t getBoundingBox(BODY* body, OdGeExtents3d& box, const OdGeMatrix3d* m) override { return 0; }  // 10
  int32_t getOsnapPoints(BODY* body, int32_t modes, const OdGePoint3d& pick, const OdGePoint3d& last, const OdGeVector3d& viewDir, OdArray<MdSnapPoint>& points) override { return 0; }  // 11
  int32_t getGripPoints(BODY* body, OdGePoint3dArray& points) override { return 0; }  // 12
  int32_t saveToStream(MdEntityArray entities, OdStreamBuf* stream, uint32_t flags) override;  // 13
  int32_t saveToString(MdEntityArray entities, int32_t version, OdString& text) override;  // 14
  int32_t saveEntityToString(ENTITY* e, int32_t version, OdString& text) override;  // 15
  int32_t getSubentIds(const MdSubentRef& body, MdEntityArray& entities) override { return 0; }  // 16
  int32_t restoreBodiesFromStream(OdStreamBuf* stream, uint32_t flags, MdBodyArray& bodies) override;  // 17
  int32_t restoreFromStream(OdStreamBuf* stream, uint32_t flags, MdSubentRefArray& refs) override;  // 18
  int32_t getLastError() override;  // 19
  int32_t getErrorMessage(int32_t error, OvString& text) override;  // 20
  int32_t getBodyType(ENTITY* e, int32_t& code) override { return 0; }  // 21
  int32_t getLoopCurves(ENTITY* e, OdArray<OdGeCompositeCurve3d*>& curves) override { return 0; }  // 22
  bool isFullModeler() override;  // 23
  void deleteEntity(ENTITY*& e) override;  // 24
  int32_t createBox(const SPAposition& corner, const OdGePoint3d& opposite, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 25
  int32_t createSphere(const SPAposition& centre, double radius, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 26
  int32_t createTorus(const SPAposition& centre, double major, double minor, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 27
  int32_t createWedge(const OdGePoint3d& corner, const OdGePoint3d& opposite, double height, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 28
  int32_t createEllipticCone(const SPAposition& base, const SPAvector& majorAxis, double ratio, const OdGePoint3d& apex, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 29
  int32_t createCone(const OdGePoint3d& base, double baseRadius, const OdGePoint3d& top, double topRadius, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 30
  int32_t createEllipticCylinder(const OdGePoint3d& base, const OdGeVector3d& majorAxis, double ratio, const OdGePoint3d& top, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 31
  int32_t createCylinder(const OdGePoint3d& base, double radius, const OdGePoint3d& top, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 32
  int32_t createDish(const OdGePoint3d& centre, double radius, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 33
  int32_t createDome(const OdGePoint3d& centre, double radius, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 34
  int32_t createPyramid(double height, int32_t sides, double radius, double topRadius, int32_t colour, ENTITY*& out) override { return 0; }  // 35
  int32_t createWedgeFromPoints(const OdGePoint3d points[6], const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 36
  int32_t createTetrahedron(const OdGePoint3d points[4], const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 37
  int32_t createPyramidFromPoints(const OdGePoint3d base[4], const OdGePoint3d& apex, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 38
  int32_t createRidgePyramidFromPoints(const OdGePoint3d base[4], const OdGePoint3d& ridgeStart, double ridgeLength, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 39
  int32_t createHexahedron(const OdGePoint3d points[8], const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 40
  int32_t createPolyhedron(const OdGePoint3dArray& vertices, const OdArray<int32_t>& faces, int32_t colour, ENTITY*& out) override { return 0; }  // 41
  int32_t extrudeAlongVector(BODY* profile, const SPAvector& direction, OdDbSweepOptions* options, int32_t colour, ENTITY*& out) override { return 0; }  // 42
  int32_t loftSolid(const OdArray<MdCurvePtr>& sections, int32_t unused, MdCurvePtr path, OdDbLoftOptions* options, int32_t colour, ENTITY*& out) override { return 0; }  // 43
  int32_t revolveCurve(const OdGeEntity3d* curve, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir, double angle, double startAngle, OdDbRevolveOptions* options, int32_t colour, ENTITY*& out) override { return 0; }  // 44
  int32_t revolveBody(BODY* profile, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir, double angle, double startAngle, OdDbRevolveOptions* options, int32_t colour, ENTITY*& out) override { return 0; }  // 45
  int32_t sweepAlongPath(BODY* profile, MdCurvePtr path, OdDbSweepOptions* options, int32_t colour, ENTITY*& out) override { return 0; }  // 46
  int32_t thicken(BODY* sheet, double thickness, bool bothSides, BODY*& out) override { return 0; }  // 47
  int32_t createRuledSurfaceToPoint(const SPAposition& point, MdCurvePtr curve, int32_t colour, BODY*& out) override { return 0; }  // 48
  int32_t createRuledSurface(MdCurvePtr first, MdCurvePtr second, int32_t colour, BODY*& out) override { return 0; }  // 49
  int32_t createPlanarSurface(const OdArray<MdCurvePtr>& curves, int32_t colour, BODY*& out) override { return 0; }  // 50
  int32_t loftSurface(const OdArray<MdCurvePtr>& sections, int32_t unused, int32_t colour, ENTITY*& out, OdDbLoftOptions* options) override { return 0; }  // 51
  int32_t loftSurfaceAlongPath(const OdArray<MdCurvePtr>& sections, MdCurvePtr path, int32_t colour, ENTITY*& out, OdDbLoftOptions* options) override { return 0; }  // 52
  int32_t createRevolvedSurface(MdCurvePtr profile, const OdGeLinearEnt3d& axis, double startAngle, double angle, int32_t colour, BODY*& out) override { return 0; }  // 53
  int32_t extrudeCurve(MdCurvePtr profile, const SPAvector& direction, int32_t colour, BODY*& out, OdDbSweepOptions* options) override { return 0; }  // 54
  int32_t createTabulatedSurface(MdCurvePtr profile, MdCurvePtr direction, int32_t colour, BODY*& out) override { return 0; }  // 55
  int32_t reserved56() override { return 0; }  // 56
  int32_t reservedCurvePair(MdCurvePtr first, MdCurvePtr second) override { return 0; }  // 57
  int32_t faceToRegion(BODY* owner, const MdSubentRef& face, int32_t colour, BODY*& out) override { return 0; }  // 58
  int32_t createRegionFromCurve(MdCurvePtr curve, int32_t colour, ENTITY*& out) override { return 0; }  // 59
  int32_t createRegions(const OdArray<MdCurvePtr>& curves, int32_t colour, MdBodyArray& bodies, std::list<MdCurvePtr>& usedCurves, const OdRxObjectPtrArray& sources) override { return 0; }  // 60
  int32_t explodeToRegions(ENTITY* e, MdBodyArray& bodies) override { return 0; }  // 61
  int32_t createFrustum(double height, double radius1, double radius2, double topRadius, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override { return 0; }  // 62
  int32_t unite(BODY* tool, BODY* blank, BODY*& out) override { return 0; }  // 63
  int32_t intersect(BODY* first, BODY* second, BODY*& out) override { return 0; }  // 64
  int32_t subtract(BODY* tool, BODY* blank, BODY*& out) override { return 0; }  // 65
  int32_t copyBody(BODY* body, BODY*& copy) override;  // 66
  int32_t extractFaces(BODY* unused, const MdSubentRefArray& faces, MdBodyArray& bodies, OdArray<uint8_t>& planar) override { return 0; }  // 67
  int32_t edgesToCurves(BODY* unused, const MdSubentRefArray& edges, MdCurveArray& curves) override;  // 68
  int32_t getVertexPositions(BODY* owner, const MdSubentRefArray& vertices, OdGePoint3dArray& points) override { return 0; }  // 69
  int32_t shell(BODY* body, const MdSubentRefArray& faces, double thickness, BODY*& out) override { return 0; }  // 70
  int32_t offsetBody(BODY* body, double distance) override { return 0; }  // 71
  int32_t getSectionCurves(BODY* body, const OdGePlanarEnt& plane, int32_t unused, MdCurveArray& curves) override { return 0; }  // 72
  int32_t sectionByPlane(BODY* body, const OdGePlanarEnt& plane, int32_t colour, BODY*& out) override { return 0; }  // 73
  int32_t sliceBySurface(BODY* body, BODY* tool, bool bothParts, BODY*& out) override { return 0; }  // 74
  int32_t sliceByPlane(BODY* body, const OdGePlanarEnt& plane, bool bothParts, BODY*& out) override { return 0; }  // 75
  int32_t separate(BODY* body, MdBodyArray& bodies) override { return 0; }  // 76
  int32_t clean(BODY* body) override { return 0; }  // 77
  int32_t setSubentMaterial(const MdSubentRef& ref, int64_t material) override { return 0; }  // 78
  int32_t setSubentMaterialMapper(const MdSubentRef& ref, const MdMaterialMapper& mapper) override { return 0; }  // 79
  int32_t extrudeCurveByHeight(const OdGeEntity3d* curve, double height, double taper, int32_t colour, BODY*& out) override { return 0; }  // 80
  int32_t extrudeAlongPath(BODY* profile, const OdGeEntity3d* path, double taper, int32_t colour, ENTITY*& out) override { return 0; }  // 81
  int32_t extrude(BODY* profile, double height, double taper, int32_t colour, ENTITY*& out) override { return 0; }  // 82
  int32_t revolve(BODY* profile, const OdGeLinearEnt3d& axis, double angle, int32_t colour, ENTITY*& out) override { return 0; }  // 83
  int32_t explode(BODY* body, MdBodyArray& bodies, OdArray<uint8_t>* flags) override { return 0; }  // 84
  int32_t explodeToCurves(BODY* body, MdCurveArray& curves) override { return 0; }  // 85
  int32_t getIsolineCurves(BODY* body, MdCurveArray& curves, int32_t perDirection) override { return 0; }  // 86
  int32_t pickVertices(BODY* body, ENTITY* hint, const OdGePoint3d& pick, const SPAvector& direction, double radius, MdSubentRefArray& out) override { return 0; }  // 87
  int32_t pickEdges(BODY* body, EDGE* hint, const OdGePoint3d& pick, const OdGeVector3d& direction, double radius, bool chain, MdSubentRefArray& out) override { return 0; }  // 88
  int32_t pickLoops(BODY* body, ENTITY* hint, const OdGePoint3d& pick, const OdGeVector3d& direction, double radius, const MdSubentRef& face, MdSubentRefArray& out) override { return 0; }  // 89
  int32_t pickFaces(BODY* body, ENTITY* hint, const OdGePoint3d& pick, const OdGeVector3d& direction, double radius, MdSubentRefArray& out) override { return 0; }  // 90
  int32_t deleteFaces(BODY* body, const MdSubentRefArray& faces, bool check) override { return 0; }  // 91
  int32_t moveFaces(BODY* body, const MdSubentRefArray& faces, const OdGeMatrix3d& m, bool check) override { return 0; }  // 92
  int32_t taperFaces(BODY* body, const MdSubentRefArray& faces, const OdGePlanarEnt& plane, double angle, bool check) override { return 0; }  // 93
  int32_t offsetFaces(BODY* body, const MdSubentRefArray& faces, double distance, bool check) override { return 0; }  // 94
  int32_t rotateFaces(BODY* body, const MdSubentRefArray& faces, const OdGeLinearEnt3d& axis, double angle, bool check) override { return 0; }  // 95
  int32_t extrudeFaces(BODY* body, const MdSubentRefArray& faces, double distance, double taper) override { return 0; }  // 96
  int32_t extrudeFacesAlongPath(BODY* body, const MdSubentRefArray& faces, const OdGeEntity3d* path) override { return 0; }  // 97
  int32_t imprintCurves(BODY* body, const OdArray<const OdGeEntity3d*>& curves) override { return 0; }  // 98
  int32_t imprintBody(BODY* body, BODY* tool, bool useTool) override { return 0; }  // 99
  int32_t filletEdges(BODY* body, const MdSubentRefArray& edges, const OdArray<double>& radii, int32_t unused1, int32_t unused2, int32_t colour) override { return 0; }  // 100
  int32_t filletEdgesVariable(BODY* body, const OdArray<std::pair<EDGE*, double>>& edges, int32_t colour) override { return 0; }  // 101
  int32_t filletEdgesUniform(BODY* body, const MdSubentRefArray& edges, double radius, int32_t colour) override { return 0; }  // 102
  int32_t chamferEdges(MdSubentRef baseFace, const MdSubentRefArray& edges, double first, double second, int32_t colour) override { return 0; }  // 103
  int32_t setColor(ENTITY* e, int32_t colour) override { return 0; }  // 104
  int32_t setFaceColor(BODY* unused, const MdSubentRefArray& faces, int32_t colour) override { return 0; }  // 105
  int32_t setEdgeColor(BODY* unused, const MdSubentRefArray& edges, int32_t colour) override { return 0; }  // 106
  int32_t getFaces(BODY* body, MdSubentRefArray& refs) override { return 0; }  // 107
  int32_t getFaceCount(ENTITY* e, int32_t& count) override { return 0; }  // 108
  int32_t getEdges(ENTITY* e, MdSubentRefArray& refs) override { return 0; }  // 109
  int32_t getFaceEdges(const MdSubentRef& face, MdSubentRefArray& refs) override { return 0; }  // 110
  int32_t getSubentEntity(BODY* unused, const MdSubentRef& ref, ENTITY*& e) override { return 0; }  // 111
  int32_t makeSubentRef(BODY* unused, ENTITY* e, MdSubentRef& ref) override { return 0; }  // 112
  int32_t getSubentEntityAny(BODY* unused, const MdSubentRef& ref, ENTITY*& e) override { return 0; }  // 113
  int32_t getSubentMaterial(const MdSubentRef& ref, int32_t& material) override { return 0; }  // 114
  int32_t getSubentMaterialMapper(const MdSubentRef& ref, MdMaterialMapper& mapper) override { return 0; }  // 115
  int32_t getStartPoint(ENTITY* e, SPAposition& point) override { return 0; }  // 116
  int32_t getPerimeter(ENTITY* e, double& length) override;  // 117
  int32_t getArea(ENTITY* e, double& area) override { return 0; }  // 118
  int32_t getPlane(BODY* body, OdGePlane& plane) override { return 0; }  // 119
  int32_t getMassProperties(const MdBodyArray& bodies, const OdGeMatrix3d& m, MdMassProperties& record) override { return 0; }  // 120
  int32_t getRegionProperties(const MdBodyArray& bodies, const OdGeMatrix3d& m, MdRegionProperties& record) override { return 0; }  // 121
  int32_t getSubentColor(const MdSubentRef& ref, int32_t& colour) override { return 0; }  // 122
  int32_t hasSubentColor(const MdSubentRef& ref, int32_t& colour) override { return 0; }  // 123
  int32_t hasFaceColors(ENTITY* e) override { return 0; }  // 124
  int32_t getFaceSurfaceType(const MdSubentRef& face, int32_t& kind) override { return 0; }  // 125
  int32_t getEdgeCurveType(const MdSubentRef& edge, int32_t& kind) override { return 0; }  // 126
  int32_t getBodyTransform(BODY* body, OdGeMatrix3d& m) override { return 0; }  // 127
  int32_t computeHiddenLines(const MdBodyArray& bodies, MdCurveArray& curves, const SPAposition& eye, const SPAposition& target) override { return 0; }  // 128
  int32_t isPlanarFace(const MdSubentRef& face, bool& planar) override { return 0; }  // 129
  int32_t rayTestFaces(BODY* body, const OdGePoint3d& point, const OdGeVector3d& direction, double radius, MdSubentRef& face, OdGePoint3d& hit) override { return 0; }  // 130
  int32_t reserved131() override { return 0; }  // 131
  int32_t reserved132() override { return 0; }  // 132
  int32_t createBrep(ENTITY* e, OdIBrFile*& file) override {  // 133
    file = nullptr;
    return 0;
  }
  int32_t restoreFromFile(const OdString& fileName, int32_t defaultColour, const int32_t* palette, MdEntityArray& entities) override { return 0; }  // 134
  int32_t saveToFile(const OdString& fileName, const MdEntityArray& entities, const OdArray<int32_t>& layerColours, const int32_t* palette, int32_t version) override { return 0; }  // 135
  int32_t checkInterference(BODY* first, BODY* second, bool wantBody, int32_t colour, bool& interferes, BODY*& out) override { return 0; }  // 136
  int32_t checkEntity(ENTITY* e, bool& problems, OdString& report) override { return 0; }  // 137
  int32_t checkLoftSections(const OdArray<MdCurvePtr>& sections, bool& allClosed, bool& allOpen, bool& nonePlanar) override { return 0; }  // 138
  int32_t checkCurvesConvertible(const OdArray<MdCurvePtr>& curves, bool unused) override { return 0; }  // 139
  int32_t reservedLockFalse() override { return 0; }  // 140
  int32_t analyzeCurve(MdCurvePtr& curve, int32_t& kind, OdGePoint3d& point, OdGeVector3d& direction, bool& closed, double& length) override { return 0; }  // 141
  int32_t reservedLockTrue() override { return 0; }  // 142
  int32_t checkRevolveProfile(OdGeCurve3d*& curve, const SPAposition& axisPoint, const SPAunit_vector& axisDir, bool& closed, bool& endsOnAxis, bool& planar) override { return 0; }  // 143
  int32_t reservedCurve144(int32_t unused, MdCurvePtr curve) override { return 0; }  // 144
  int32_t reservedCurve145(int32_t unused, MdCurvePtr curve) override { return 0; }  // 145
  int32_t setUnits(double units) override { return 0; }  // 146
  int32_t getUnits(double& units) override { return 0; }  // 147
  int32_t reserved148() override { return 0; }  // 148

protected:
  int32_t m_useCount = 1;
};

class CMdModeler : public CMdBaseModeler {
public:
  CMdModeler();
  ~CMdModeler() override;

  bool isFullModeler() override;  // 23
  int32_t createBox(const SPAposition& corner, const OdGePoint3d& opposite, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 25
  int32_t createSphere(const SPAposition& centre, double radius, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 26
  int32_t createTorus(const SPAposition& centre, double major, double minor, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 27
  int32_t createWedge(const OdGePoint3d& corner, const OdGePoint3d& opposite, double height, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 28
  int32_t createEllipticCone(const SPAposition& base, const SPAvector& majorAxis, double ratio, const OdGePoint3d& apex, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 29
  int32_t createCone(const OdGePoint3d& base, double baseRadius, const OdGePoint3d& top, double topRadius, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 30
  int32_t createEllipticCylinder(const OdGePoint3d& base, const OdGeVector3d& majorAxis, double ratio, const OdGePoint3d& top, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 31
  int32_t createCylinder(const OdGePoint3d& base, double radius, const OdGePoint3d& top, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 32
  int32_t createDish(const OdGePoint3d& centre, double radius, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 33
  int32_t createDome(const OdGePoint3d& centre, double radius, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 34
  int32_t createPyramid(double height, int32_t sides, double radius, double topRadius, int32_t colour, ENTITY*& out) override;  // 35
  int32_t createWedgeFromPoints(const OdGePoint3d points[6], const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 36
  int32_t createTetrahedron(const OdGePoint3d points[4], const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 37
  int32_t createPyramidFromPoints(const OdGePoint3d base[4], const OdGePoint3d& apex, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 38
  int32_t createRidgePyramidFromPoints(const OdGePoint3d base[4], const OdGePoint3d& ridgeStart, double ridgeLength, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 39
  int32_t createHexahedron(const OdGePoint3d points[8], const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 40
  int32_t createPolyhedron(const OdGePoint3dArray& vertices, const OdArray<int32_t>& faces, int32_t colour, ENTITY*& out) override;  // 41
  int32_t extrudeAlongVector(BODY* profile, const SPAvector& direction, OdDbSweepOptions* options, int32_t colour, ENTITY*& out) override;  // 42
  int32_t revolveCurve(const OdGeEntity3d* curve, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir, double angle, double startAngle, OdDbRevolveOptions* options, int32_t colour, ENTITY*& out) override;  // 44
  int32_t revolveBody(BODY* profile, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir, double angle, double startAngle, OdDbRevolveOptions* options, int32_t colour, ENTITY*& out) override;  // 45
  int32_t sweepAlongPath(BODY* profile, MdCurvePtr path, OdDbSweepOptions* options, int32_t colour, ENTITY*& out) override;  // 46
  int32_t loftSolid(const OdArray<MdCurvePtr>& sections, int32_t unused, MdCurvePtr path, OdDbLoftOptions* options, int32_t colour, ENTITY*& out) override;  // 43
  int32_t thicken(BODY* sheet, double thickness, bool bothSides, BODY*& out) override;  // 47
  int32_t createRuledSurfaceToPoint(const SPAposition& point, MdCurvePtr curve, int32_t colour, BODY*& out) override;  // 48
  int32_t createRuledSurface(MdCurvePtr first, MdCurvePtr second, int32_t colour, BODY*& out) override;  // 49
  int32_t createPlanarSurface(const OdArray<MdCurvePtr>& curves, int32_t colour, BODY*& out) override;  // 50
  int32_t loftSurface(const OdArray<MdCurvePtr>& sections, int32_t unused, int32_t colour, ENTITY*& out, OdDbLoftOptions* options) override;  // 51
  int32_t loftSurfaceAlongPath(const OdArray<MdCurvePtr>& sections, MdCurvePtr path, int32_t colour, ENTITY*& out, OdDbLoftOptions* options) override;  // 52
  int32_t createRevolvedSurface(MdCurvePtr profile, const OdGeLinearEnt3d& axis, double startAngle, double angle, int32_t colour, BODY*& out) override;  // 53
  int32_t extrudeCurve(MdCurvePtr profile, const SPAvector& direction, int32_t colour, BODY*& out, OdDbSweepOptions* options) override;  // 54
  int32_t createTabulatedSurface(MdCurvePtr profile, MdCurvePtr direction, int32_t colour, BODY*& out) override;  // 55
  int32_t reservedCurvePair(MdCurvePtr first, MdCurvePtr second) override;  // 57
  int32_t faceToRegion(BODY* owner, const MdSubentRef& face, int32_t colour, BODY*& out) override;  // 58
  int32_t createRegionFromCurve(MdCurvePtr curve, int32_t colour, ENTITY*& out) override;  // 59
  int32_t createRegions(const OdArray<MdCurvePtr>& curves, int32_t colour, MdBodyArray& bodies, std::list<MdCurvePtr>& usedCurves, const OdRxObjectPtrArray& sources) override;  // 60
  int32_t explodeToRegions(ENTITY* e, MdBodyArray& bodies) override;  // 61
  int32_t explode(BODY* body, MdBodyArray& bodies, OdArray<uint8_t>* flags) override;  // 84
  int32_t explodeToCurves(BODY* body, MdCurveArray& curves) override;  // 85
  int32_t getIsolineCurves(BODY* body, MdCurveArray& curves, int32_t perDirection) override;  // 86
  int32_t computeHiddenLines(const MdBodyArray& bodies, MdCurveArray& curves, const SPAposition& first, const SPAposition& second) override;  // 128
  int32_t createFrustum(double height, double radius1, double radius2, double topRadius, const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) override;  // 62
  int32_t unite(BODY* tool, BODY* blank, BODY*& out) override;  // 63
  int32_t intersect(BODY* first, BODY* second, BODY*& out) override;  // 64
  int32_t subtract(BODY* tool, BODY* blank, BODY*& out) override;  // 65
  int32_t extractFaces(BODY* unused, const MdSubentRefArray& faces, MdBodyArray& bodies, OdArray<uint8_t>& planar) override;  // 67
  int32_t getVertexPositions(BODY* owner, const MdSubentRefArray& vertices, OdGePoint3dArray& points) override;  // 69
  int32_t setSubentMaterial(const MdSubentRef& ref, int64_t material) override;  // 78
  int32_t setSubentMaterialMapper(const MdSubentRef& ref, const MdMaterialMapper& mapper) override;  // 79
  int32_t setColor(ENTITY* e, int32_t colour) override;  // 104
  int32_t setFaceColor(BODY* unused, const MdSubentRefArray& faces, int32_t colour) override;  // 105
  int32_t setEdgeColor(BODY* unused, const MdSubentRefArray& edges, int32_t colour) override;  // 106
  int32_t getBoundingBox(BODY* body, OdGeExtents3d& box, const OdGeMatrix3d* m) override;  // 10
  int32_t getOsnapPoints(BODY* body, int32_t modes, const OdGePoint3d& pick, const OdGePoint3d& last, const OdGeVector3d& viewDir, OdArray<MdSnapPoint>& points) override;  // 11
  int32_t getGripPoints(BODY* body, OdGePoint3dArray& points) override;  // 12
  int32_t pickVertices(BODY* body, ENTITY* hint, const OdGePoint3d& pick, const SPAvector& direction, double radius, MdSubentRefArray& out) override;  // 87
  int32_t pickEdges(BODY* body, EDGE* hint, const OdGePoint3d& pick, const OdGeVector3d& direction, double radius, bool chain, MdSubentRefArray& out) override;  // 88
  int32_t pickLoops(BODY* body, ENTITY* hint, const OdGePoint3d& pick, const OdGeVector3d& direction, double radius, const MdSubentRef& face, MdSubentRefArray& out) override;  // 89
  int32_t pickFaces(BODY* body, ENTITY* hint, const OdGePoint3d& pick, const OdGeVector3d& direction, double radius, MdSubentRefArray& out) override;  // 90
  int32_t rayTestFaces(BODY* body, const OdGePoint3d& point, const OdGeVector3d& direction, double radius, MdSubentRef& face, OdGePoint3d& hit) override;  // 130
  int32_t checkInterference(BODY* first, BODY* second, bool wantBody, int32_t colour, bool& interferes, BODY*& out) override;  // 136
  int32_t checkEntity(ENTITY* e, bool& problems, OdString& report) override;  // 137
  int32_t getSubentIds(const MdSubentRef& body, MdEntityArray& entities) override;  // 16
  int32_t getBodyType(ENTITY* e, int32_t& code) override;  // 21
  int32_t getLoopCurves(ENTITY* e, OdArray<OdGeCompositeCurve3d*>& curves) override;  // 22
  int32_t getFaces(BODY* body, MdSubentRefArray& refs) override;  // 107
  int32_t getFaceCount(ENTITY* e, int32_t& count) override;  // 108
  int32_t getEdges(ENTITY* e, MdSubentRefArray& refs) override;  // 109
  int32_t getFaceEdges(const MdSubentRef& face, MdSubentRefArray& refs) override;  // 110
  int32_t getSubentMaterial(const MdSubentRef& ref, int32_t& material) override;  // 114
  int32_t getSubentMaterialMapper(const MdSubentRef& ref, MdMaterialMapper& mapper) override;  // 115
  int32_t getStartPoint(ENTITY* e, SPAposition& point) override;  // 116
  int32_t getPlane(BODY* body, OdGePlane& plane) override;  // 119
  int32_t hasSubentColor(const MdSubentRef& ref, int32_t& colour) override;  // 123
  int32_t hasFaceColors(ENTITY* e) override;  // 124
  int32_t getBodyTransform(BODY* body, OdGeMatrix3d& m) override;  // 127
  int32_t isPlanarFace(const MdSubentRef& face, bool& planar) override;  // 129
  int32_t getSubentEntity(BODY* unused, const MdSubentRef& ref, ENTITY*& e) override;  // 111
  int32_t makeSubentRef(BODY* unused, ENTITY* e, MdSubentRef& ref) override;  // 112
  int32_t getSubentEntityAny(BODY* unused, const MdSubentRef& ref, ENTITY*& e) override;  // 113
  int32_t getArea(ENTITY* e, double& area) override;  // 118
  int32_t getMassProperties(const MdBodyArray& bodies, const OdGeMatrix3d& m, MdMassProperties& record) override;  // 120
  int32_t getRegionProperties(const MdBodyArray& bodies, const OdGeMatrix3d& m, MdRegionProperties& record) override;  // 121
  int32_t getSubentColor(const MdSubentRef& ref, int32_t& colour) override;  // 122
  int32_t getFaceSurfaceType(const MdSubentRef& face, int32_t& kind) override;  // 125
  int32_t getEdgeCurveType(const MdSubentRef& edge, int32_t& kind) override;  // 126
  int32_t extrudeCurveByHeight(const OdGeEntity3d* curve, double height, double taper, int32_t colour, BODY*& out) override;  // 80
  int32_t extrudeAlongPath(BODY* profile, const OdGeEntity3d* path, double taper, int32_t colour, ENTITY*& out) override;  // 81
  int32_t extrude(BODY* profile, double height, double taper, int32_t colour, ENTITY*& out) override;  // 82
  int32_t revolve(BODY* profile, const OdGeLinearEnt3d& axis, double angle, int32_t colour, ENTITY*& out) override;  // 83
  int32_t checkLoftSections(const OdArray<MdCurvePtr>& sections, bool& allClosed, bool& allOpen, bool& nonePlanar) override;  // 138
  int32_t checkCurvesConvertible(const OdArray<MdCurvePtr>& curves, bool unused) override;  // 139
  int32_t reservedLockFalse() override;  // 140
  int32_t analyzeCurve(MdCurvePtr& curve, int32_t& kind, OdGePoint3d& point, OdGeVector3d& direction, bool& closed, double& length) override;  // 141
  int32_t checkRevolveProfile(OdGeCurve3d*& curve, const SPAposition& axisPoint, const SPAunit_vector& axisDir, bool& closed, bool& endsOnAxis, bool& planar) override;  // 143
  int32_t reservedLockTrue() override;  // 142
  int32_t setUnits(double units) override;  // 146
  int32_t getUnits(double& units) override;  // 147
  int32_t restoreFromFile(const OdString& fileName, int32_t defaultColour, const int32_t* palette, MdEntityArray& entities) override;  // 134
  int32_t saveToFile(const OdString& fileName, const MdEntityArray& entities, const OdArray<int32_t>& layerColours, const int32_t* palette, int32_t version) override;  // 135
  int32_t transformBody(BODY* body, const OdGeMatrix3d& m) override;  // 3
  int32_t shell(BODY* body, const MdSubentRefArray& faces, double thickness, BODY*& out) override;  // 70
  int32_t offsetBody(BODY* body, double distance) override;  // 71
  int32_t getSectionCurves(BODY* body, const OdGePlanarEnt& plane, int32_t unused, MdCurveArray& curves) override;  // 72
  int32_t sectionByPlane(BODY* body, const OdGePlanarEnt& plane, int32_t colour, BODY*& out) override;  // 73
  int32_t sliceBySurface(BODY* body, BODY* tool, bool bothParts, BODY*& out) override;  // 74
  int32_t sliceByPlane(BODY* body, const OdGePlanarEnt& plane, bool bothParts, BODY*& out) override;  // 75
  int32_t separate(BODY* body, MdBodyArray& bodies) override;  // 76
  int32_t clean(BODY* body) override;  // 77
  int32_t deleteFaces(BODY* body, const MdSubentRefArray& faces, bool check) override;  // 91
  int32_t moveFaces(BODY* body, const MdSubentRefArray& faces, const OdGeMatrix3d& m, bool check) override;  // 92
  int32_t taperFaces(BODY* body, const MdSubentRefArray& faces, const OdGePlanarEnt& plane, double angle, bool check) override;  // 93
  int32_t offsetFaces(BODY* body, const MdSubentRefArray& faces, double distance, bool check) override;  // 94
  int32_t rotateFaces(BODY* body, const MdSubentRefArray& faces, const OdGeLinearEnt3d& axis, double angle, bool check) override;  // 95
  int32_t extrudeFaces(BODY* body, const MdSubentRefArray& faces, double distance, double taper) override;  // 96
  int32_t extrudeFacesAlongPath(BODY* body, const MdSubentRefArray& faces, const OdGeEntity3d* path) override;  // 97
  int32_t imprintCurves(BODY* body, const OdArray<const OdGeEntity3d*>& curves) override;  // 98
  int32_t imprintBody(BODY* body, BODY* tool, bool useTool) override;  // 99
  int32_t filletEdges(BODY* body, const MdSubentRefArray& edges, const OdArray<double>& radii, int32_t unused1, int32_t unused2, int32_t colour) override;  // 100
  int32_t filletEdgesVariable(BODY* body, const OdArray<std::pair<EDGE*, double>>& edges, int32_t colour) override;  // 101
  int32_t filletEdgesUniform(BODY* body, const MdSubentRefArray& edges, double radius, int32_t colour) override;  // 102
  int32_t chamferEdges(MdSubentRef baseFace, const MdSubentRefArray& edges, double first, double second, int32_t colour) override;  // 103
  int32_t createBrep(ENTITY* e, OdIBrFile*& file) override;  // 133
  // 149 and 150: intersection points of an entity and a curve.
  virtual int32_t intersectWithProjected(ENTITY* e, MdCurvePtr curve, int32_t kind, const OdGePlanarEnt& plane,
                                         OdGePoint3dArray& points, int32_t marker1, int32_t marker2);
  virtual int32_t intersectWith(ENTITY* e, MdCurvePtr curve, int32_t kind, OdGePoint3dArray& points, int32_t marker1,
                                int32_t marker2);
};

}  // namespace md
