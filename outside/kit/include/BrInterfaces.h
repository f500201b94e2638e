// The B-rep traversal interfaces a modeler implements so that the kit can walk a body's topology:
// the root (a file over one body) and its body, complexes (lumps), shells, faces, loops, coedges, edges
// and vertices. They are no run-time classes and count no references: the root owns every object made
// under it, and the kit holds plain pointers that live as long as the root.
//
// Stepping (every operation named next...): first is an element of the sequence or null, current a
// pointer the answer is written into. The element stepped from is current when set, else first; with
// neither, the answer is the first element. After the last element the sequence starts again, so the
// kit sees the end when the answer is the element it started from.
#pragma once

#include <cstdint>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "OdResult.h"

class OdGeEntity3d;
class OdGeExternalBoundedSurface;
class OdGeExternalCurve2d;
class OdGeNurbCurve2d;
class OdGeNurbCurve3d;
class OdGeNurbSurface;
class OdGeSurface;
class OdIBrFile;
class OdIBrBrep;
class OdIBrComplex;
class OdIBrShell;
class OdIBrFace;
class OdIBrLoop;
class OdIBrCoedge;
class OdIBrEdge;
class OdIBrVertex;

class ORVA_KIT_API OdIBrEntity {
public:
  virtual ~OdIBrEntity();
  // Identity of the two objects (a root gives one object per kernel entity).
  virtual bool isEqual(const OdIBrEntity* other) const { return this == other; }
  virtual bool isEmpty() const { return false; }
  virtual bool isOfExpectedKind() const { return true; }
  virtual OdIBrFile* getBrepFile() { return nullptr; }
  virtual bool isValid() const { return true; }
  virtual OdResult extension1() { return eNotImplementedYet; }
  virtual OdResult extension2() { return eNotImplementedYet; }
  virtual OdResult extension3() { return eNotImplementedYet; }
};

class ORVA_KIT_API OdIBrFile : public OdIBrEntity {
public:
  // Whole-body walks.
  virtual void nextComplex(OdIBrComplex* first, OdIBrComplex*& current) = 0;
  virtual void nextEdge(OdIBrEdge* first, OdIBrEdge*& current) = 0;
  virtual void nextFace(OdIBrFace* first, OdIBrFace*& current) = 0;
  virtual void nextShell(OdIBrShell* first, OdIBrShell*& current) = 0;
  virtual void nextVertex(OdIBrVertex* first, OdIBrVertex*& current) = 0;
  virtual void nextBrep(OdIBrBrep* first, OdIBrBrep*& current) = 0;
  virtual int fileExtension() { return 0; }
};

class ORVA_KIT_API OdIBrBrep : public OdIBrEntity {
public:
  // The body's placement; false (matrix left) when it has none.
  virtual bool getTransformation(OdGeMatrix3d& matrix) const = 0;
};

class ORVA_KIT_API OdIBrComplex : public OdIBrEntity {
public:
  virtual void nextShell(OdIBrShell* first, OdIBrShell*& current) = 0;
};

class ORVA_KIT_API OdIBrShell : public OdIBrEntity {
public:
  virtual OdIBrComplex* getComplex() = 0;
  virtual void nextFace(OdIBrFace* first, OdIBrFace*& current) = 0;
};

class ORVA_KIT_API OdIBrFace : public OdIBrEntity {
public:
  virtual bool getSurfaceAsNurb(OdGeNurbSurface& nurb, double fitTolerance = 0.0) = 0;
  // A new surface (the caller frees it), null without one.
  virtual OdGeSurface* getSurface() = 0;
  // An OdGe::EntityId of the surface's kind.
  virtual bool getSurfaceType(int& type) = 0;
  virtual bool isSenseReversed() = 0;
  virtual OdIBrShell* getShell() = 0;
  virtual void nextLoop(OdIBrLoop* first, OdIBrLoop*& current) = 0;
  virtual bool getTrueColor(uint32_t& colour) = 0;
  // A colour index; false for the layer's colour.
  virtual bool getColor(uint16_t& colour) = 0;
  virtual bool faceExtension() { return false; }
  virtual bool getMaterialMapper(OdGeMatrix3d& transform, uint8_t& projection, uint8_t& tiling, uint8_t& autoTransform) = 0;
  // count new patches in a new array, both the caller's.
  virtual bool getSplinePatches(uint32_t& count, OdGeExternalBoundedSurface**& patches) = 0;
};

class ORVA_KIT_API OdIBrLoop : public OdIBrEntity {
public:
  virtual OdIBrFace* getFace() = 0;
  virtual void nextCoedge(OdIBrCoedge* first, OdIBrCoedge*& current) = 0;
  virtual void nextVertex(OdIBrVertex* first, OdIBrVertex*& current) = 0;
  virtual OdIBrCoedge* getEdgeCoedge(OdIBrEdge* edge) = 0;
  // The edge's curve in the face's parameters (new; the caller frees it).
  virtual OdGeExternalCurve2d* getEdgeParamCurve(OdIBrEdge* edge) = 0;
  virtual bool getEdgeParamCurveAsNurb(OdIBrEdge* edge, OdGeNurbCurve2d& nurb) = 0;
  // The edge's curve (new; the caller frees it).
  virtual OdGeEntity3d* getEdgeCurve(OdIBrEdge* edge) = 0;
  virtual bool getEdgeCurveAsNurb(OdIBrEdge* edge, OdGeNurbCurve3d& nurb) = 0;
  virtual bool isCoedgeForward(OdIBrCoedge* coedge) = 0;
  // 1 outer, 2 inner, 3 a loop that cuts a closed face, 0 unknown.
  virtual int getLoopType() = 0;
};

class ORVA_KIT_API OdIBrCoedge : public OdIBrEntity {
public:
  virtual OdIBrEdge* getEdge() = 0;
  virtual OdIBrLoop* getLoop() = 0;
  virtual void nextPartner(OdIBrCoedge* first, OdIBrCoedge*& current) = 0;
};

class ORVA_KIT_API OdIBrEdge : public OdIBrEntity {
public:
  virtual OdIBrVertex* getStartVertex() = 0;
  virtual OdIBrVertex* getEndVertex() = 0;
  // An OdGe::EntityId of the curve's kind.
  virtual int getCurveType() = 0;
  // The curve (new; the caller frees it): eOk, or 147 when the edge has none.
  virtual int getCurve(OdGeEntity3d*& curve) = 0;
  virtual OdGeEntity3d* makeEdgeCurve() = 0;
  virtual bool getCurveAsNurb(OdGeNurbCurve3d& nurb) = 0;
  virtual bool isSameSenseAsCurve() = 0;
  virtual void nextCoedge(OdIBrCoedge* first, OdIBrCoedge*& current) = 0;
  virtual bool edgeExtension() { return true; }
  virtual bool getTrueColor(uint32_t& colour) = 0;
  virtual bool getColor(uint16_t& colour) = 0;
};

class ORVA_KIT_API OdIBrVertex : public OdIBrEntity {
public:
  virtual OdGePoint3d getPoint() = 0;
  virtual void nextEdge(OdIBrEdge* first, OdIBrEdge*& current) = 0;
  virtual void nextLoop(OdIBrLoop* first, OdIBrLoop*& current) = 0;
  // The vertex's parameters on the loop's face; false for an object that is no loop of this modeler.
  virtual bool getParamOnLoopFace(OdGePoint2d& params, OdIBrLoop* loop) = 0;
};
