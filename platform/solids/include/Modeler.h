// The solid modeler's interface (Modeler.dll): the one modeler object of the process, behind
// IModelerObject, IBaseModeler and IModeler, with the operations in their slot order. Operations answer
// non-zero when done and 0 when failed, caught or not implemented; the reason is the kernel's last error
// (getLastError, getErrorMessage).
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OdSharedPtr.h"
#include "OdString.h"
#include "RxObject.h"
#include "acis.h"

// Declarations are enough for the geometry, drawing and option classes, since the interface uses
// them only through pointers, references and template arguments. Code that creates, deletes or
// looks into one needs its full header; deleting through an incomplete type would not run the
// right destructor.
class OdGeCurve3d;
class OdGeEntity3d;
class OdGeLinearEnt3d;
class OdGePlanarEnt;
class OdGePlane;
class OdGeCompositeCurve3d;
class OdGeExtents3d;
class OdGiCommonDraw;
class OdGiViewportDraw;
class OdStreamBuf;
class OdDbSweepOptions;
class OdDbLoftOptions;
class OdDbRevolveOptions;
class OdIBrFile;
class OvString;

// Keeps a symbol exported even when the library is built with hidden visibility. Only the two
// factories at the end carry it, because the operations are reached through virtual calls and need
// no exported names.
#define MODELER_API __attribute__((visibility("default")))

// A face (type 1), edge (2) or vertex (3) of a body; made by the modeler, owned by the caller.
struct MdSubentRef {
  // Test the type before casting entity to a kernel class: a cast to EDGE is right for 2 and wrong
  // for 1 and 3.
  int32_t type;
  ENTITY* entity;
};
// On a 64-bit build the 4-byte type is followed by 4 bytes of padding, which puts the pointer at 8
// and the end at 16. A build with 4-byte pointers stops here.
static_assert(sizeof(MdSubentRef) == 16 && offsetof(MdSubentRef, entity) == 8, "type, then the kernel pointer");

// A face of the polyhedron builder: 1-based vertex numbers along its boundary, the fourth 0 for a triangle.
struct AsMeshFace {
  // Since numbering starts at 1, number n means element n - 1 of a zero-based point array, and 0
  // is free to mark the absent corner. A triangle over the first three points is {1, 2, 3, 0}.
  int32_t vertex[4];
};
static_assert(sizeof(AsMeshFace) == 16, "four 32-bit vertex numbers");

// An object-snap point and its snap type (1 end point, 256 tangent).
struct MdSnapPoint {
  double x, y, z;
  // 1 and 256 are separate single bits, so a set of snap types can be held in one integer: both
  // together are 257.
  int32_t type;
};
// Three doubles take 24 bytes, the type 4 more, and 4 bytes of padding bring the record to 32, so
// that the doubles of the next array element are aligned again.
static_assert(offsetof(MdSnapPoint, type) == 24 && sizeof(MdSnapPoint) == 32, "three doubles, then the type");

// Mass properties of solids (31 doubles).
struct MdMassProperties {
  // None of the members has an initial value. A record declared plainly holds undefined numbers
  // until a call has filled it, so read it only after a non-zero answer.
  double boxMin[3], boxMax[3];
  double centroid[3];
  double volume;
  double products[3];          // xy, yz, zx
  double moments[3];           // xx, yy, zz
  double gyration[3];          // radii about x, y, z
  double principalMoments[3];
  double principalAxes[9];     // three unit vectors
};
// Counted in doubles: box 6, centroid 3, volume 1, products 3, moments 3, gyration 3, principal
// moments 3 and axes 9 make 31. The volume follows 6 + 3 = 9 of them, at byte 72; the axes follow
// 22, at byte 176. A member added or moved shows up here.
static_assert(sizeof(MdMassProperties) == 31 * sizeof(double) && offsetof(MdMassProperties, volume) == 9 * 8 &&
                  offsetof(MdMassProperties, principalAxes) == 22 * 8,
              "the mass-property record");

// Area properties of planar regions (19 doubles; plane quantities x and y).
struct MdRegionProperties {
  // Two numbers to a corner, against three in the solids' record, so the two records cannot be
  // read through one another although both begin with a box.
  double boxMin[2], boxMax[2];
  double area, perimeter;
  double centroid[2];
  double moments[2];           // xx, yy
  double product;              // xy
  double gyration[2];
  double principalMoments[2];
  double axis1[2], axis2[2];
};
// Counted in doubles: box 4, area and perimeter 2, centroid 2, moments 2, product 1, gyration 2,
// principal moments 2 and axes 4 make 19. The area is at byte 4 * 8 = 32 and the second axis at 17
// * 8 = 136.
static_assert(sizeof(MdRegionProperties) == 19 * sizeof(double) && offsetof(MdRegionProperties, area) == 4 * 8 &&
                  offsetof(MdRegionProperties, axis2) == 17 * 8,
              "the region-property record");

// A material mapper as the caller sets it: four integers and a transform.
struct MdMaterialMapper {
  // These integers have no initial values; set all four before handing the mapper over.
  int32_t values[4];
  OdGeMatrix3d transform;
};

// Passed by value in most of the curve operations, which gives the call its own share: the curve
// lives at least until the call returns. A raw curve that another owner will delete must not be
// wrapped in one of these, or it is deleted twice.
typedef OdSharedPtr<OdGeCurve3d> MdCurvePtr;
// The elements are pointers to records. Clearing the array frees its own buffer but not the
// records, so the owner deletes those one by one. Deleting a record leaves the kernel entity it
// names alone, since the record has no destructor.
typedef OdArray<MdSubentRef*> MdSubentRefArray;
typedef OdArray<ENTITY*> MdEntityArray;
typedef OdArray<BODY*> MdBodyArray;
// Raw pointers, unlike the shared ones of MdCurvePtr: the array neither keeps the curves alive nor
// deletes them.
typedef OdArray<OdGeCurve3d*> MdCurveArray;

// Users of the one modeler object share it by count. Pair an addRef with one release and leave its
// end to the count; a direct delete would pull it away from the other holders.
class IModelerObject {
public:
  virtual ~IModelerObject() = default;  // 0
  virtual void addRef() = 0;            // 1
  virtual void release() = 0;           // 2
};

// The numbers at the line ends run on through the inheritance: 0 to 2 in the base, 3 to 24 here,
// 25 and up in IModeler. Callers built separately reach a method by its position, so a virtual
// inserted, removed or moved here shifts the ones below it, those of IModeler included, and they
// have to be rebuilt.
class IBaseModeler : public IModelerObject {
public:
  // There is no out parameter: the body itself is changed. Take a copy with copyBody first if the
  // old placement is still wanted.
  virtual int32_t transformBody(BODY* body, const OdGeMatrix3d& m) = 0;                                        // 3
  virtual int32_t drawWireframe(ENTITY* e, int32_t uCount, int32_t vCount, OdGiCommonDraw* draw) = 0;          // 4
  virtual int32_t drawShaded(BODY* body, double deviation, OdGiCommonDraw* draw, bool flag) = 0;              // 5
  virtual int32_t drawIsolines(ENTITY* e, int32_t uCount, int32_t vCount, OdGiCommonDraw* draw) = 0;           // 6
  virtual int32_t drawEdges(BODY* body, OdGiCommonDraw* draw) = 0;                                             // 7
  virtual int32_t drawLoops(ENTITY* e, OdGiCommonDraw* draw) = 0;                                              // 8
  virtual int32_t drawSilhouette(BODY* body, OdGiViewportDraw* draw) = 0;                                      // 9
  virtual int32_t getBoundingBox(BODY* body, OdGeExtents3d& box, const OdGeMatrix3d* m) = 0;                   // 10
  // A tangent point depends on where the line comes from, which the picked point alone does not
  // tell; last supplies that.
  virtual int32_t getOsnapPoints(BODY* body, int32_t modes, const OdGePoint3d& pick, const OdGePoint3d& last,
                                 const OdGeVector3d& viewDir, OdArray<MdSnapPoint>& points) = 0;               // 11
  virtual int32_t getGripPoints(BODY* body, OdGePoint3dArray& points) = 0;                                     // 12
  // The array is passed by value, but its elements are pointers: the entities are the caller's
  // own, not copies of them.
  virtual int32_t saveToStream(MdEntityArray entities, OdStreamBuf* stream, uint32_t flags) = 0;               // 13
  virtual int32_t saveToString(MdEntityArray entities, int32_t version, OdString& text) = 0;                   // 14
  virtual int32_t saveEntityToString(ENTITY* e, int32_t version, OdString& text) = 0;                          // 15
  virtual int32_t getSubentIds(const MdSubentRef& body, MdEntityArray& entities) = 0;                          // 16
  virtual int32_t restoreBodiesFromStream(OdStreamBuf* stream, uint32_t flags, MdBodyArray& bodies) = 0;       // 17
  // Gives subentity records where restoreBodiesFromStream gives plain bodies, so here the caller
  // has the records to delete as well.
  virtual int32_t restoreFromStream(OdStreamBuf* stream, uint32_t flags, MdSubentRefArray& refs) = 0;          // 18
  // Ask for it right after the operation that answered 0, before a further operation can replace
  // it, and hand the number to getErrorMessage for the text.
  virtual int32_t getLastError() = 0;                                                                          // 19
  virtual int32_t getErrorMessage(int32_t error, OvString& text) = 0;                                          // 20
  virtual int32_t getBodyType(ENTITY* e, int32_t& code) = 0;                                                   // 21
  virtual int32_t getLoopCurves(ENTITY* e, OdArray<OdGeCompositeCurve3d*>& curves) = 0;                        // 22
  // A plain bool in place of the usual status, so false cannot be told from a failed call.
  virtual bool isFullModeler() = 0;                                                                            // 23
  // Takes the pointer by reference, so the callee can change the caller's variable; other copies
  // of the pointer are left dangling. A BODY* variable does not bind to ENTITY*&: put it into an
  // ENTITY* first, and then do not use the BODY* any more.
  virtual void deleteEntity(ENTITY*& e) = 0;                                                                   // 24
};

// Results come back in two forms. Where out is an ENTITY*&, the caller has to cast the result to
// BODY before passing it to the operations that take a body, such as transformBody or unite. Where
// out is a BODY*&, it can be passed on as it is.
class IModeler : public IBaseModeler {
public:
  // The two corners have different types, the first the kernel's position class and the second the
  // geometry library's point.
  virtual int32_t createBox(const SPAposition& corner, const OdGePoint3d& opposite, const OdGeMatrix3d* placement,
                            int32_t colour, ENTITY*& out) = 0;                                                 // 25
  virtual int32_t createSphere(const SPAposition& centre, double radius, const OdGeMatrix3d* placement,
                               int32_t colour, ENTITY*& out) = 0;                                              // 26
  // The major radius runs from the centre to the middle of the tube, the minor one is the tube's
  // own. With 5 and 2 the torus reaches out to 7 and leaves a hole of radius 3. Both are doubles,
  // so swapped arguments still compile.
  virtual int32_t createTorus(const SPAposition& centre, double major, double minor, const OdGeMatrix3d* placement,
                              int32_t colour, ENTITY*& out) = 0;                                               // 27
  virtual int32_t createWedge(const OdGePoint3d& corner, const OdGePoint3d& opposite, double height,
                              const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) = 0;                // 28
  // The length of majorAxis is the larger radius and ratio scales it to the smaller one: an axis
  // of (4, 0, 0) with ratio 0.5 gives radii 4 and 2.
  virtual int32_t createEllipticCone(const SPAposition& base, const SPAvector& majorAxis, double ratio,
                                     const OdGePoint3d& apex, const OdGeMatrix3d* placement, int32_t colour,
                                     ENTITY*& out) = 0;                                                        // 29
  virtual int32_t createCone(const OdGePoint3d& base, double baseRadius, const OdGePoint3d& top, double topRadius,
                             const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) = 0;                 // 30
  virtual int32_t createEllipticCylinder(const OdGePoint3d& base, const OdGeVector3d& majorAxis, double ratio,
                                         const OdGePoint3d& top, const OdGeMatrix3d* placement, int32_t colour,
                                         ENTITY*& out) = 0;                                                    // 31
  virtual int32_t createCylinder(const OdGePoint3d& base, double radius, const OdGePoint3d& top,
                                 const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) = 0;             // 32
  virtual int32_t createDish(const OdGePoint3d& centre, double radius, const OdGeMatrix3d* placement, int32_t colour,
                             ENTITY*& out) = 0;                                                                // 33
  virtual int32_t createDome(const OdGePoint3d& centre, double radius, const OdGeMatrix3d* placement, int32_t colour,
                             ENTITY*& out) = 0;                                                                // 34
  // Unlike its neighbours it takes no placement, so the caller moves the result afterwards, for
  // instance with transformBody.
  virtual int32_t createPyramid(double height, int32_t sides, double radius, double topRadius, int32_t colour,
                                ENTITY*& out) = 0;                                                             // 35
  // An array parameter is only a pointer in C++: the 6 is not checked, and a shorter array would
  // be read past its end. The same goes for the 4 and 8 points of the operations below.
  virtual int32_t createWedgeFromPoints(const OdGePoint3d points[6], const OdGeMatrix3d* placement, int32_t colour,
                                        ENTITY*& out) = 0;                                                     // 36
  virtual int32_t createTetrahedron(const OdGePoint3d points[4], const OdGeMatrix3d* placement, int32_t colour,
                                    ENTITY*& out) = 0;                                                         // 37
  virtual int32_t createPyramidFromPoints(const OdGePoint3d base[4], const OdGePoint3d& apex,
                                          const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) = 0;    // 38
  virtual int32_t createRidgePyramidFromPoints(const OdGePoint3d base[4], const OdGePoint3d& ridgeStart,
                                               double ridgeLength, const OdGeMatrix3d* placement, int32_t colour,
                                               ENTITY*& out) = 0;                                              // 39
  virtual int32_t createHexahedron(const OdGePoint3d points[8], const OdGeMatrix3d* placement, int32_t colour,
                                   ENTITY*& out) = 0;                                                          // 40
  // The faces come as one flat array of 32-bit integers, and an AsMeshFace is exactly four of
  // those. There is no placement here either, so the vertices must already be where the body is
  // wanted.
  virtual int32_t createPolyhedron(const OdGePoint3dArray& vertices, const OdArray<int32_t>& faces, int32_t colour,
                                   ENTITY*& out) = 0;                                                          // 41
  // No height is passed, so the vector has to carry the distance as well as the way: (0, 0, 5)
  // stands for 5 along Z. A unit vector would give an extrusion of length 1.
  virtual int32_t extrudeAlongVector(BODY* profile, const SPAvector& direction, OdDbSweepOptions* options,
                                     int32_t colour, ENTITY*& out) = 0;                                        // 42
  virtual int32_t loftSolid(const OdArray<MdCurvePtr>& sections, int32_t unused, MdCurvePtr path, OdDbLoftOptions* options,
                            int32_t colour, ENTITY*& out) = 0;                                                 // 43
  // The swept angle comes before the start angle here and in revolveBody, but after it in
  // createRevolvedSurface. All are doubles, so the compiler does not notice a mix-up.
  virtual int32_t revolveCurve(const OdGeEntity3d* curve, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir,
                               double angle, double startAngle, OdDbRevolveOptions* options, int32_t colour,
                               ENTITY*& out) = 0;                                                              // 44
  virtual int32_t revolveBody(BODY* profile, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir, double angle,
                              double startAngle, OdDbRevolveOptions* options, int32_t colour, ENTITY*& out) = 0; // 45
  virtual int32_t sweepAlongPath(BODY* profile, MdCurvePtr path, OdDbSweepOptions* options, int32_t colour,
                                 ENTITY*& out) = 0;                                                            // 46
  // The sheet and the result are separate bodies to the caller: the new one comes back through
  // out, so keep both pointers until it is settled which are still needed.
  virtual int32_t thicken(BODY* sheet, double thickness, bool bothSides, BODY*& out) = 0;                      // 47
  virtual int32_t createRuledSurfaceToPoint(const SPAposition& point, MdCurvePtr curve, int32_t colour,
                                            BODY*& out) = 0;                                                   // 48
  virtual int32_t createRuledSurface(MdCurvePtr first, MdCurvePtr second, int32_t colour, BODY*& out) = 0;     // 49
  virtual int32_t createPlanarSurface(const OdArray<MdCurvePtr>& curves, int32_t colour, BODY*& out) = 0;      // 50
  virtual int32_t loftSurface(const OdArray<MdCurvePtr>& sections, int32_t unused, int32_t colour, ENTITY*& out,
                              OdDbLoftOptions* options) = 0;                                                   // 51
  virtual int32_t loftSurfaceAlongPath(const OdArray<MdCurvePtr>& sections, MdCurvePtr path, int32_t colour, ENTITY*& out,
                                       OdDbLoftOptions* options) = 0;                                          // 52
  // Start angle first, then the swept angle, the reverse of revolveCurve. To sweep 1.5 from 0.5,
  // pass 0.5, 1.5 here and 1.5, 0.5 there.
  virtual int32_t createRevolvedSurface(MdCurvePtr profile, const OdGeLinearEnt3d& axis, double startAngle,
                                        double angle, int32_t colour, BODY*& out) = 0;                         // 53
  // The options come last, after out, while extrudeAlongVector has them before the colour. As
  // there, the vector has to give the distance too.
  virtual int32_t extrudeCurve(MdCurvePtr profile, const SPAvector& direction, int32_t colour, BODY*& out,
                               OdDbSweepOptions* options) = 0;                                                 // 54
  // Profile and direction are both curves of one type, so swapped arguments compile and describe a
  // different surface.
  virtual int32_t createTabulatedSurface(MdCurvePtr profile, MdCurvePtr direction, int32_t colour, BODY*& out) = 0; // 55
  // Holds its place in the table. Taking it out would move reservedCurvePair from 57 to 56 and
  // shift the operations after it likewise.
  virtual int32_t reserved56() = 0;                                                                            // 56
  virtual int32_t reservedCurvePair(MdCurvePtr first, MdCurvePtr second) = 0;                                  // 57
  virtual int32_t faceToRegion(BODY* owner, const MdSubentRef& face, int32_t colour, BODY*& out) = 0;          // 58
  virtual int32_t createRegionFromCurve(MdCurvePtr curve, int32_t colour, ENTITY*& out) = 0;                   // 59
  // A std::list crosses the library border here, as a std::pair does in filletEdgesVariable, so
  // the caller and the modeler must be built with the same standard library.
  virtual int32_t createRegions(const OdArray<MdCurvePtr>& curves, int32_t colour, MdBodyArray& bodies,
                                std::list<MdCurvePtr>& usedCurves, const OdRxObjectPtrArray& sources) = 0;                     // 60
  virtual int32_t explodeToRegions(ENTITY* e, MdBodyArray& bodies) = 0;                                        // 61
  virtual int32_t createFrustum(double height, double radius1, double radius2, double topRadius,
                                const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) = 0;              // 62
  // For a union the roles of tool and blank do not matter to the shape; the order is the one
  // subtract uses, where they do.
  virtual int32_t unite(BODY* tool, BODY* blank, BODY*& out) = 0;                                              // 63
  virtual int32_t intersect(BODY* first, BODY* second, BODY*& out) = 0;                                        // 64
  // The tool is taken away from the blank, and it comes first: to drill a plate, pass the drill as
  // tool and the plate as blank. Swapped, the result is what is left of the drill.
  virtual int32_t subtract(BODY* tool, BODY* blank, BODY*& out) = 0;                                           // 65
  // Worth calling before the operations that have no out parameter, since those leave the caller
  // no other way back to the earlier shape.
  virtual int32_t copyBody(BODY* body, BODY*& copy) = 0;                                                       // 66
  virtual int32_t extractFaces(BODY* unused, const MdSubentRefArray& faces, MdBodyArray& bodies,
                               OdArray<uint8_t>& planar) = 0;                                                  // 67
  virtual int32_t edgesToCurves(BODY* unused, const MdSubentRefArray& edges, MdCurveArray& curves) = 0;        // 68
  virtual int32_t getVertexPositions(BODY* owner, const MdSubentRefArray& vertices, OdGePoint3dArray& points) = 0; // 69
  virtual int32_t shell(BODY* body, const MdSubentRefArray& faces, double thickness, BODY*& out) = 0;          // 70
  // Changes the body in place, while shell just above returns a new one through out.
  virtual int32_t offsetBody(BODY* body, double distance) = 0;                                                 // 71
  // Gives the section as loose curves; sectionByPlane gives it as a body, which can go on into
  // further body operations.
  virtual int32_t getSectionCurves(BODY* body, const OdGePlanarEnt& plane, int32_t unused, MdCurveArray& curves) = 0; // 72
  virtual int32_t sectionByPlane(BODY* body, const OdGePlanarEnt& plane, int32_t colour, BODY*& out) = 0;      // 73
  virtual int32_t sliceBySurface(BODY* body, BODY* tool, bool bothParts, BODY*& out) = 0;                      // 74
  virtual int32_t sliceByPlane(BODY* body, const OdGePlanarEnt& plane, bool bothParts, BODY*& out) = 0;        // 75
  virtual int32_t separate(BODY* body, MdBodyArray& bodies) = 0;                                               // 76
  virtual int32_t clean(BODY* body) = 0;                                                                       // 77
  virtual int32_t setSubentMaterial(const MdSubentRef& ref, int64_t material) = 0;                             // 78
  virtual int32_t setSubentMaterialMapper(const MdSubentRef& ref, const MdMaterialMapper& mapper) = 0;         // 79
  virtual int32_t extrudeCurveByHeight(const OdGeEntity3d* curve, double height, double taper, int32_t colour,
                                       BODY*& out) = 0;                                                        // 80
  virtual int32_t extrudeAlongPath(BODY* profile, const OdGeEntity3d* path, double taper, int32_t colour,
                                   ENTITY*& out) = 0;                                                          // 81
  // With neither a vector nor a path among the arguments, the direction has to come from the
  // profile itself.
  virtual int32_t extrude(BODY* profile, double height, double taper, int32_t colour, ENTITY*& out) = 0;       // 82
  virtual int32_t revolve(BODY* profile, const OdGeLinearEnt3d& axis, double angle, int32_t colour, ENTITY*& out) = 0; // 83
  virtual int32_t explode(BODY* body, MdBodyArray& bodies, OdArray<uint8_t>* flags) = 0;                       // 84
  virtual int32_t explodeToCurves(BODY* body, MdCurveArray& curves) = 0;                                       // 85
  virtual int32_t getIsolineCurves(BODY* body, MdCurveArray& curves, int32_t perDirection) = 0;                // 86
  // One point on the screen stands for a whole line of sight, so a pick is a point, a direction
  // and a radius about that line. The vertex version takes the direction as a kernel vector, the
  // three after it as a geometry library vector.
  virtual int32_t pickVertices(BODY* body, ENTITY* hint, const OdGePoint3d& pick, const SPAvector& direction,
                               double radius, MdSubentRefArray& out) = 0;                                      // 87
  virtual int32_t pickEdges(BODY* body, EDGE* hint, const OdGePoint3d& pick, const OdGeVector3d& direction,
                            double radius, bool chain, MdSubentRefArray& out) = 0;                             // 88
  // An edge can border two faces and so lie on a loop of each; the face argument settles which one
  // is meant.
  virtual int32_t pickLoops(BODY* body, ENTITY* hint, const OdGePoint3d& pick, const OdGeVector3d& direction,
                            double radius, const MdSubentRef& face, MdSubentRefArray& out) = 0;               // 89
  virtual int32_t pickFaces(BODY* body, ENTITY* hint, const OdGePoint3d& pick, const OdGeVector3d& direction,
                            double radius, MdSubentRefArray& out) = 0;                                         // 90
  // The face operations from here to extrudeFacesAlongPath edit the body in place. Their records
  // point at kernel faces that the edit may remove or replace, so fetch fresh ones with getFaces
  // before the next edit.
  virtual int32_t deleteFaces(BODY* body, const MdSubentRefArray& faces, bool check) = 0;                      // 91
  virtual int32_t moveFaces(BODY* body, const MdSubentRefArray& faces, const OdGeMatrix3d& m, bool check) = 0; // 92
  virtual int32_t taperFaces(BODY* body, const MdSubentRefArray& faces, const OdGePlanarEnt& plane, double angle,
                             bool check) = 0;                                                                  // 93
  virtual int32_t offsetFaces(BODY* body, const MdSubentRefArray& faces, double distance, bool check) = 0;     // 94
  virtual int32_t rotateFaces(BODY* body, const MdSubentRefArray& faces, const OdGeLinearEnt3d& axis, double angle,
                              bool check) = 0;                                                                 // 95
  virtual int32_t extrudeFaces(BODY* body, const MdSubentRefArray& faces, double distance, double taper) = 0;  // 96
  virtual int32_t extrudeFacesAlongPath(BODY* body, const MdSubentRefArray& faces, const OdGeEntity3d* path) = 0; // 97
  // The curves are raw const pointers: the call takes no share in them, and the caller keeps them
  // alive until it returns.
  virtual int32_t imprintCurves(BODY* body, const OdArray<const OdGeEntity3d*>& curves) = 0;                   // 98
  virtual int32_t imprintBody(BODY* body, BODY* tool, bool useTool) = 0;                                       // 99
  // The radii travel in an array of their own, so nothing in the types ties a radius to its edge;
  // keep the two arrays in step when building them.
  virtual int32_t filletEdges(BODY* body, const MdSubentRefArray& edges, const OdArray<double>& radii, int32_t unused1,
                              int32_t unused2, int32_t colour) = 0;                                            // 100
  // Pairs each edge with its number and takes kernel EDGE pointers instead of subentity records,
  // so the entity of a record has to be cast first.
  virtual int32_t filletEdgesVariable(BODY* body, const OdArray<std::pair<EDGE*, double>>& edges,
                                      int32_t colour) = 0;                                                     // 101
  virtual int32_t filletEdgesUniform(BODY* body, const MdSubentRefArray& edges, double radius, int32_t colour) = 0; // 102
  // Two unequal distances, say 1 and 3, make a lopsided chamfer, and the base face is there to
  // tell which side gets which. No body is passed; it has to be found through the face and the
  // edges.
  virtual int32_t chamferEdges(MdSubentRef baseFace, const MdSubentRefArray& edges, double first, double second,
                               int32_t colour) = 0;                                                            // 103
  virtual int32_t setColor(ENTITY* e, int32_t colour) = 0;                                                     // 104
  virtual int32_t setFaceColor(BODY* unused, const MdSubentRefArray& faces, int32_t colour) = 0;               // 105
  virtual int32_t setEdgeColor(BODY* unused, const MdSubentRefArray& edges, int32_t colour) = 0;               // 106
  virtual int32_t getFaces(BODY* body, MdSubentRefArray& refs) = 0;                                            // 107
  // The count comes through the reference and the return value is only the status, so a count of 0
  // and a failed call stay apart.
  virtual int32_t getFaceCount(ENTITY* e, int32_t& count) = 0;                                                 // 108
  virtual int32_t getEdges(ENTITY* e, MdSubentRefArray& refs) = 0;                                             // 109
  virtual int32_t getFaceEdges(const MdSubentRef& face, MdSubentRefArray& refs) = 0;                           // 110
  virtual int32_t getSubentEntity(BODY* unused, const MdSubentRef& ref, ENTITY*& e) = 0;                       // 111
  // The opposite of getSubentEntity: from an entity to a record. It fills a record of the caller's
  // own, so there is nothing to delete afterwards.
  virtual int32_t makeSubentRef(BODY* unused, ENTITY* e, MdSubentRef& ref) = 0;                                // 112
  virtual int32_t getSubentEntityAny(BODY* unused, const MdSubentRef& ref, ENTITY*& e) = 0;                    // 113
  virtual int32_t getSubentMaterial(const MdSubentRef& ref, int32_t& material) = 0;                            // 114
  virtual int32_t getSubentMaterialMapper(const MdSubentRef& ref, MdMaterialMapper& mapper) = 0;               // 115
  virtual int32_t getStartPoint(ENTITY* e, SPAposition& point) = 0;                                            // 116
  virtual int32_t getPerimeter(ENTITY* e, double& length) = 0;                                                 // 117
  virtual int32_t getArea(ENTITY* e, double& area) = 0;                                                        // 118
  virtual int32_t getPlane(BODY* body, OdGePlane& plane) = 0;                                                  // 119
  // One record serves the whole array: two solids give one volume and one common centroid. For
  // separate figures, call it once for each body.
  virtual int32_t getMassProperties(const MdBodyArray& bodies, const OdGeMatrix3d& m, MdMassProperties& record) = 0; // 120
  virtual int32_t getRegionProperties(const MdBodyArray& bodies, const OdGeMatrix3d& m,
                                      MdRegionProperties& record) = 0;                                         // 121
  virtual int32_t getSubentColor(const MdSubentRef& ref, int32_t& colour) = 0;                                 // 122
  virtual int32_t hasSubentColor(const MdSubentRef& ref, int32_t& colour) = 0;                                 // 123
  // Without an out parameter the one number is both answer and status, so 0 may be a plain no or a
  // failure.
  virtual int32_t hasFaceColors(ENTITY* e) = 0;                                                                // 124
  virtual int32_t getFaceSurfaceType(const MdSubentRef& face, int32_t& kind) = 0;                              // 125
  virtual int32_t getEdgeCurveType(const MdSubentRef& edge, int32_t& kind) = 0;                                // 126
  virtual int32_t getBodyTransform(BODY* body, OdGeMatrix3d& m) = 0;                                           // 127
  // Eye and target have the same type. With the eye at (0, 0, 10) and the target at the origin the
  // view runs down Z; swapped, it looks up from below and other edges are hidden.
  virtual int32_t computeHiddenLines(const MdBodyArray& bodies, MdCurveArray& curves, const SPAposition& eye,
                                     const SPAposition& target) = 0;                                           // 128
  // The answer is in planar. A curved face is a successful call with planar false, so testing the
  // return value alone would take it for planar.
  virtual int32_t isPlanarFace(const MdSubentRef& face, bool& planar) = 0;                                     // 129
  // Fills one record supplied by the caller, unlike the pick operations, whose arrays hold records
  // that have to be deleted.
  virtual int32_t rayTestFaces(BODY* body, const OdGePoint3d& point, const OdGeVector3d& direction, double radius,
                               MdSubentRef& face, OdGePoint3d& hit) = 0;                                       // 130
  virtual int32_t reserved131() = 0;                                                                           // 131
  virtual int32_t reserved132() = 0;                                                                           // 132
  virtual int32_t createBrep(ENTITY* e, OdIBrFile*& file) = 0;                                                 // 133
  // The palette is a bare pointer with no length beside it, here and in saveToFile, so the
  // compiler cannot check that it has enough entries.
  virtual int32_t restoreFromFile(const OdString& fileName, int32_t defaultColour, const int32_t* palette,
                                  MdEntityArray& entities) = 0;                                                // 134
  virtual int32_t saveToFile(const OdString& fileName, const MdEntityArray& entities,
                             const OdArray<int32_t>& layerColours, const int32_t* palette, int32_t version) = 0; // 135
  // Two bodies that do not touch are still a successful call: read interferes, not the return
  // value, and look at out only when a body was asked for and there is a clash.
  virtual int32_t checkInterference(BODY* first, BODY* second, bool wantBody, int32_t colour, bool& interferes,
                                    BODY*& out) = 0;                                                           // 136
  // A non-zero answer means that the check ran, not that the entity passed it; that is told by
  // problems.
  virtual int32_t checkEntity(ENTITY* e, bool& problems, OdString& report) = 0;                                // 137
  // Two flags for closed and open are needed because a mix is neither: of three sections with two
  // closed and one open, both are false.
  virtual int32_t checkLoftSections(const OdArray<MdCurvePtr>& sections, bool& allClosed, bool& allOpen,
                                    bool& nonePlanar) = 0;                                                     // 138
  virtual int32_t checkCurvesConvertible(const OdArray<MdCurvePtr>& curves, bool unused) = 0;                  // 139
  virtual int32_t reservedLockFalse() = 0;                                                                     // 140
  // The shared pointer goes in by non-const reference, so the call is free to put another curve in
  // its place. Go on with the pointer as it stands after the call.
  virtual int32_t analyzeCurve(MdCurvePtr& curve, int32_t& kind, OdGePoint3d& point, OdGeVector3d& direction,
                               bool& closed, double& length) = 0;                                              // 141
  virtual int32_t reservedLockTrue() = 0;                                                                      // 142
  // The raw curve pointer is passed by reference too and may come back changed, so keep a copy if
  // the original still has to be deleted or compared.
  virtual int32_t checkRevolveProfile(OdGeCurve3d*& curve, const SPAposition& axisPoint,
                                      const SPAunit_vector& axisDir, bool& closed, bool& endsOnAxis,
                                      bool& planar) = 0;                                                       // 143
  virtual int32_t reservedCurve144(int32_t unused, MdCurvePtr curve) = 0;                                      // 144
  virtual int32_t reservedCurve145(int32_t unused, MdCurvePtr curve) = 0;                                      // 145
  // No body is named, so the setting belongs to the one modeler object and reaches its other
  // users. For a temporary change, read the old value with getUnits first and put it back
  // afterwards.
  virtual int32_t setUnits(double units) = 0;                                                                  // 146
  virtual int32_t getUnits(double& units) = 0;                                                                 // 147
  virtual int32_t reserved148() = 0;                                                                           // 148
};

extern "C" {
// The one modeler object of the process (null when the kernel would not start); the first factory
// called decides its class and the kernel components started.
MODELER_API IModeler* createModeler();
// The type gives access to slots 0 to 24 only; a caller that needs the operations from 25 on has
// to use createModeler. Test the pointer for null before the first call.
MODELER_API IBaseModeler* createBaseModeler();
}
