// OdDb3dSolid: a closed volume held as a B-rep of the kit's modeling kernel. Primitives are made
// centred on the origin (place them with transformBy); operations answer kit statuses: eInvalidInput
// for sizes and arguments the construction cannot take, eGeneralModelingFailure when the kernel
// fails, and leave the solid as it was.
#pragma once

#include "DbRegion.h"
#include "DbSubentId.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"

class OdCmColor;
class OdDbCurve;
class OdDbRevolveOptions;
class OdDbSurface;
class OdDb3dSolid;
typedef OdSmartPtr<OdDb3dSolid> OdDb3dSolidPtr;

class ORVA_KIT_API OdDb3dSolid : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDb3dSolid);

public:
  OdDb3dSolid();
  ~OdDb3dSolid() override;

  OdResult createBox(double xLen, double yLen, double zLen);
  // A cone, cylinder or frustum along Z: base radii along X and Y (an elliptic base when they differ),
  // the top's X radius (0 for a cone, its Y radius in proportion).
  OdResult createFrustum(double height, double xRadius, double yRadius, double topXRadius);
  OdResult createSphere(double radius);
  // Tube radius below the ring radius.
  OdResult createTorus(double majorRadius, double minorRadius);
  // A box cut by the plane through its top edge at -X and its bottom edge at +X.
  OdResult createWedge(double xLen, double yLen, double zLen);
  // A pyramid along Z with 3 to 32 sides: the base corners on the radius (the first on +X), a top of the
  // top radius (0 for an apex).
  OdResult createPyramid(double height, int sides, double radius, double topRadius = 0.0);
  // Along the region's normal by the height (a negative height goes the other way); a positive taper
  // angle narrows the solid towards its top.
  OdResult extrude(const OdDbRegion* region, double height, double taperAngle = 0.0);
  // Along a path curve; a taper along a path is not done (eNotImplementedYet).
  OdResult extrudeAlongPath(const OdDbRegion* region, const OdDbCurve* path, double taperAngle = 0.0);
  // About the axis by the angle (radians, counter-clockwise seen from the axis direction's tip; at most
  // a full turn).
  OdResult revolve(const OdDbRegion* region, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir,
                   double angleOfRevolution);
  // An entity (a region, or a closed curve made into one) about the axis, turned first by the start angle,
  // then swept by the angle of revolution; the entity stays as it is. eInvalidInput for an entity that
  // gives no region; a draft or twist in the options is not done (eNotImplementedYet).
  OdResult revolve(const OdDbEntity* entity, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir,
                   double angleOfRevolution, double startAngle, const OdDbRevolveOptions& options);

  // Union, intersection or subtraction; on success the other solid is left empty (null).
  OdResult booleanOper(OdDb::BoolOperType operation, OdDb3dSolid* solid);
  // The region where the plane cuts the solid (oriented like the plane's normal; only its direction
  // counts); a null region when the plane misses or the solid is empty.
  OdResult getSection(const OdGePlane& plane, OdDbRegionPtr& sectionRegion) const;
  // Keeps the part on the side away from the plane's normal; the part on the normal's side goes to
  // negHalfSolid when asked for (null when nothing is there). A solid wholly on the normal's side becomes
  // null.
  OdResult getSlice(const OdGePlane& plane, bool getNegHalfToo, OdDb3dSolidPtr& negHalfSolid);
  // The same by a surface: the parts on the side of its normal go to negHalfSolid (one solid of them
  // all); a surface that cuts nothing leaves one of the two empty.
  OdResult getSlice(const OdDbSurface* surface, bool getNegHalfToo, OdDb3dSolidPtr& negHalfSolid);
  // Whether the solids share volume (touching is not enough), and that volume as a new solid.
  OdResult checkInterference(const OdDb3dSolid* otherSolid, bool createNewSolid, bool& solidsInterfere,
                             OdDb3dSolidPtr& commonVolumeSolid) const;

  // Volume, centroid, moments and products of inertia about the world axes, principal moments and
  // axes (about the centroid), radii of gyration, extents.
  OdResult getMassProp(double& volume, OdGePoint3d& centroid, double momInertia[3], double prodInertia[3],
                       double prinMoments[3], OdGeVector3d prinAxes[3], double radiiGyration[3],
                       OdGeExtents3d& extents) const;
  OdResult getVolume(double& volume) const;
  // The surface area.
  OdResult getArea(double& area) const;
  // Faces and edges as sub-entities: indices 1 .. count in the kernel's order, the order their records
  // take in the stored form; a Boolean, a transform or a new shape can renumber them. eInvalidInput for
  // another type or an index out of range.
  OdResult getSubentIds(OdDb::SubentType type, OdArray<OdDbSubentId>& ids) const;
  // The edges bounding a face, each once, in the face's order.
  OdResult getEdgesOfFace(const OdDbSubentId& face, OdArray<OdDbSubentId>& edges) const;
  OdResult isPlanarFace(const OdDbSubentId& face, bool& planar) const;
  // A face's or edge's own colour (by layer when it has none), filed as its colour record and carried
  // through copies, undo, transforms and Booleans. Index, RGB, by layer (no colour of its own) and by
  // block colours are taken; others answer eInvalidInput.
  OdResult getSubentColor(const OdDbSubentId& subentId, OdCmColor& color) const;
  OdResult setSubentColor(const OdDbSubentId& subentId, const OdCmColor& color);
  // Sub-entities are not selected apart from their solid: eNotImplementedYet, and nothing changes.
  OdResult convertToBrepAtSubentPaths(const OdArray<OdDbFullSubentPath>& paths);

  // Edits in place. Faces and edges by their ids (getSubentIds); an id that names none, or a curved face
  // where a plane one is needed, answers eInvalidInput. A failure leaves the solid as it was.
  // The plane faces along their outward normals by the height (negative: into the solid), narrowed by
  // a positive taper angle.
  OdResult extrudeFaces(const OdArray<OdDbSubentId*>& faceSubentIds, double height, double taper);
  OdResult extrudeFacesAlongPath(const OdArray<OdDbSubentId*>& faceSubentIds, const OdDbCurve* path);
  // A translation of plane faces: each goes along its normal by its part of the move, the neighbours
  // keeping their surfaces (a move within a face's plane leaves it). Other transforms: eNotImplementedYet.
  OdResult transformFaces(const OdArray<OdDbSubentId*>& faceSubentIds, const OdGeMatrix3d& matrix);
  OdResult offsetFaces(const OdArray<OdDbSubentId*>& faceSubentIds, double offsetDistance);
  // Leans the faces about the plane through the base point normal to the draft vector, by the angle
  // (radians, below a right angle; positive inwards along the vector).
  OdResult taperFaces(const OdArray<OdDbSubentId*>& faceSubentIds, const OdGePoint3d& basePoint,
                      const OdGeVector3d& draftVector, double draftAngle);
  // eGeneralModelingFailure where the neighbouring faces cannot close the gap.
  OdResult removeFaces(const OdArray<OdDbSubentId*>& faceSubentIds);
  // A face as a new region (plane) or body; an edge as a new curve. The solid is unchanged.
  OdResult copyFace(const OdDbSubentId& faceSubentId, OdDbEntityPtr& newEntity) const;
  OdResult copyEdge(const OdDbSubentId& edgeSubentId, OdDbEntityPtr& newEntity) const;
  // The edges of a curve, or where a solid, region or body meets this one, imprinted on its faces;
  // eInvalidInput when the entity meets no face.
  OdResult imprintEntity(const OdDbEntity* entity);
  // The solid keeps its first lump; the others become new solids. A single lump: eInvalidInput.
  OdResult separateBody(OdArray<OdDb3dSolidPtr>& newSolids);
  // A shell of the thickness (positive inwards) over the given faces; the solid's other faces are left
  // open. eInvalidInput when no face is given.
  OdResult shellBody(const OdArray<OdDbSubentId*>& faceSubentIds, double offsetDistance);
  // Merges faces and edges that lie on one surface or curve (imprints among them); failure for a solid
  // the kernel finds invalid.
  OdResult cleanBody();
  // The sub-entity of a path as a new entity (copyFace, copyEdge); null when there is none.
  OdDbEntityPtr subentPtr(const OdDbFullSubentPath& path) const;
  // Where the line through the point along the direction meets the face, nearest to the direction's tip;
  // eInvalidInput when it misses.
  OdResult intersectFaceWithLine(const OdDbSubentId& face, const OdGePoint3d& point, const OdGeVector3d& direction,
                                 OdGePoint3d& hit) const;
  // Marker 0: the faces (edges) that the line through the pick point along the view direction (the z
  // axis of viewXform, eye to world) crosses (passes within a hundredth of the solid's size), nearest to
  // the viewer first. eInvalidInput for another marker or type.
  OdResult subGetSubentPathsAtGsMarker(OdDb::SubentType type, OdGsMarker gsMark, const OdGePoint3d& pickPoint,
                                       const OdGeMatrix3d& viewXform, int& numPaths, OdDbFullSubentPath*& subentPaths,
                                       int numInserts, OdDbObjectId* entAndInsertStack) const override;
  // The points where a curve or another modeler entity meets the solid.
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                            OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const override;

  ODDB_MODELER_ENTITY_MEMBERS
};
