// Basic types of the graphics interface: the enumerations that drawing code passes to a drawing context
// and the forward declarations of the interface classes.
#pragma once

#include "OdaCommon.h"

class OdGiDrawable;
class OdGiDrawableTraits;
class OdGiSubEntityTraits;
class OdGiCommonDraw;
class OdGiWorldDraw;
class OdGiViewportDraw;
class OdGiGeometry;
class OdGiWorldGeometry;
class OdGiViewportGeometry;
class OdGiViewport;
class OdGiContext;
class OdGiTextStyle;
class OdGiPolyline;
class OdGiEdgeData;
class OdGiFaceData;
class OdGiVertexData;
struct OdGiClipBoundary;
class OdDbStub;
class OdDbDatabase;

// A selection marker: the sub-entity that the following primitives belong to.
typedef OdIntPtr OdGsMarker;

// Why the drawing is made. Entities draw less (or differently) for some of them.
enum OdGiRegenType {
  eOdGiRegenTypeInvalid = 0,
  kOdGiStandardDisplay = 2,
  kOdGiHideOrShadeCommand = 3,
  kOdGiRenderCommand = 4,
  kOdGiForExplode = 5,
  kOdGiSaveWorldDrawForProxy = 6,
  kOdGiForExtents = 7,
};

enum OdGiFillType { kOdGiFillAlways = 1, kOdGiFillNever = 2 };

// How an arc is closed: not at all, through its centre (a pie) or by its chord.
enum OdGiArcType { kOdGiArcSimple = 0, kOdGiArcSector = 1, kOdGiArcChord = 2 };

// The tolerances a drawing context answers through deviation().
enum OdGiDeviationType {
  kOdGiMaxDevForCircle = 0,
  kOdGiMaxDevForCurve = 1,
  kOdGiMaxDevForBoundary = 2,
  kOdGiMaxDevForIsoline = 3,
  kOdGiMaxDevForFacet = 4,
};

// Vertex order of shell and mesh faces.
enum OdGiOrientationType { kOdGiCounterClockwise = -1, kOdGiNoOrientation = 0, kOdGiClockwise = 1 };

// Flags of text measurement (textExtentsBox and the fast extents calculator).
enum OdGiTextExtentsFlags {
  kOdGiRawText = 1,        // "%%" control sequences are measured as the characters they are
  kOdGiIncludePenups = 2,  // trailing blanks widen the box
};

namespace OdDb {
// Where an entity's plot style comes from.
enum PlotStyleNameType {
  kPlotStyleNameByLayer = 0,
  kPlotStyleNameByBlock = 1,
  kPlotStyleNameIsDictDefault = 2,
  kPlotStyleNameById = 3,
};
}  // namespace OdDb
