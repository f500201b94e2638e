// YlRcDraw: the one drawing interface of bars and of the cut entities. A routine written against it runs
// in three modes: forwarded to a world-draw context (world draw and save-as), to a viewport-draw context,
// or collecting every primitive as a new kit entity outside any drawing into the caller's array (explode).
// YlRcDrawTraits stands in for a context's sub-entity traits in collect mode, so that the routine sets
// colour, layer and line type as it would on a real context and every collected entity takes them.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "DbPolyline.h"
#include "GiSubEntityTraits.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

class OdDbEntity;

// Lives embedded in a YlRcDraw: never reference counted, and the class registry cannot create one.
class PVREOBAR_API YlRcDrawTraits : public OdGiSubEntityTraits {
  ODRX_DECLARE_MEMBERS(YlRcDrawTraits);

public:
  YlRcDrawTraits();
  ~YlRcDrawTraits() override;

  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 0; }

  void setColor(OdUInt16 color) override;
  void setTrueColor(const OdCmEntityColor& color) override;
  void setLayer(OdDbStub* layerId) override;
  void setLineType(OdDbStub* lineTypeId) override;
  // Collected entities carry no markers.
  void setSelectionMarker(OdGsMarker marker) override;
  void setFillType(OdGiFillType fillType) override;
  void setLineWeight(OdDb::LineWeight lineWeight) override;
  void setLineTypeScale(double lineTypeScale = 1.0) override;
  void setThickness(double thickness) override;
  void setPlotStyleName(OdDb::PlotStyleNameType type, OdDbStub* plotStyleNameId = nullptr) override;
  void setMaterial(OdDbStub* materialId) override;
  void setMapper(const OdGiMapper* mapper) override;
  void setTransparency(const OdCmTransparency& transparency) override;

  OdUInt16 color() const override;
  OdCmEntityColor trueColor() const override;
  OdDbStub* layer() const override;
  OdDbStub* lineType() const override;
  OdGiFillType fillType() const override;
  OdDb::LineWeight lineWeight() const override;
  double lineTypeScale() const override;
  double thickness() const override;
  OdDb::PlotStyleNameType plotStyleNameType() const override;
  OdDbStub* plotStyleNameId() const override;
  OdDbStub* material() const override;
  const OdGiMapper* mapper() const override;
  OdCmTransparency transparency() const override;

private:
  friend class YlRcDraw;
  // Colour index, layer, line type, line type scale and line weight onto an entity being collected.
  void applyTo(OdDbEntity* entity) const;

  OdCmEntityColor m_color;
  OdDbStub* m_layer = nullptr;
  OdDbStub* m_lineType = nullptr;
  OdGiFillType m_fillType = kOdGiFillNever;
  OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLayer;
  double m_lineTypeScale = 1.0;
  double m_thickness = 0.0;
};

class PVREOBAR_API YlRcDraw {
public:
  // Collect mode into the caller's array (not owned; null collects nothing).
  explicit YlRcDraw(OdArray<OdRxObjectPtr>* entities);
  explicit YlRcDraw(OdGiViewportDraw* viewportDraw);
  // World-draw mode; the save-as flag starts set.
  explicit YlRcDraw(OdGiWorldDraw* worldDraw);
  ~YlRcDraw();
  YlRcDraw(const YlRcDraw&) = delete;
  YlRcDraw& operator=(const YlRcDraw&) = delete;

  // Set: polylines are drawn in world-draw mode segment by segment as lines and arcs (save-as and proxy
  // graphics); a world draw that wants them whole clears it right after construction.
  bool getSaveAsFlag() const { return m_saveAsFlag; }
  void setSaveAsFlag(bool saveAs) { m_saveAsFlag = saveAs; }

  // For explode in collect mode; the context's otherwise (invalid without one).
  OdGiRegenType regenType() const;
  // The viewport's camera in viewport-draw mode (the point is left alone without a context); the origin
  // otherwise.
  void getCameraLocation(OdGePoint3d& location) const;
  void getCameraTarget(OdGePoint3d& target) const;
  // The context's traits; the embedded ones in collect mode or without a context.
  OdGiSubEntityTraits& subEntityTraits() const;
  // The host's drag state while there is a context; false in collect mode.
  bool isDragging() const;
  void setSelectionMarker(OdGsMarker marker);

  // Primitives: each answers true. Without a context (drawing modes) or an array (collect mode) they do
  // nothing; what cannot become an entity in collect mode is dropped.
  bool circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal);
  bool circle(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint, const OdGePoint3d& thirdPoint);
  bool circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                   const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType = kOdGiArcSimple);
  bool circularArc(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint, const OdGePoint3d& thirdPoint,
                   OdGiArcType arcType = kOdGiArcSimple);
  bool polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* normal = nullptr,
                OdGsMarker baseSubEntMarker = -1);
  bool polygon(OdInt32 numVertices, const OdGePoint3d* vertexList);
  bool mesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList, const OdGiEdgeData* edgeData = nullptr,
            const OdGiFaceData* faceData = nullptr, const OdGiVertexData* vertexData = nullptr);
  // Collected only for the whole string (a negative length).
  bool text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
            const OdString& msg, OdInt32 length, bool raw, const OdGiTextStyle* textStyle,
            const OdDbObjectId& textStyleId);
  // Drawn as a part of what is drawn; collected as the drawable itself.
  bool draw(const OdGiDrawable* drawable);

  // The numSegs segments of an open polyline from startVertex, or the whole polyline when both are 0;
  // nothing unless startVertex + numSegs is below the vertex count. Drawn whole (a trimmed copy with the
  // polyline's properties), or in save-as piece by piece; collected as a trimmed copy with the traits.
  bool plineSaveAs(const OdDbPolyline* polyline, OdUInt32 startVertex, OdUInt32 numSegs);
  // As plineSaveAs, except that collect mode builds a new polyline of the range's vertices with only the
  // source's normal and elevation.
  bool plineGSMarker(const OdDbPolyline* polyline, OdUInt32 startVertex, OdUInt32 numSegs);

private:
  enum Mode : int32_t { kWorldDraw = 0, kViewportDraw = 1, kCollect = 2 };

  OdGiGeometry* geometry() const;
  // An entity made in collect mode: the traits, then into the array.
  void collect(OdDbEntity* entity);
  // Both polyline operations: the range, then drawn, or collected as a trimmed copy or rebuilt.
  bool polylinePart(const OdDbPolyline* polyline, OdUInt32 startVertex, OdUInt32 numSegs, bool rebuild);
  // The drawing modes' part of it.
  void drawPolylineRange(const OdDbPolyline* polyline, OdUInt32 first, OdUInt32 last);

  OdGiViewportDraw* m_viewportDraw = nullptr;
  OdGiWorldDraw* m_worldDraw = nullptr;
  OdArray<OdRxObjectPtr>* m_entities = nullptr;
  int32_t m_mode;
  bool m_saveAsFlag;
  mutable YlRcDrawTraits m_traits;
};
