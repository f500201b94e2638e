// The recording drawing context. One set of traits, one model transform stack and one record list
// serve both the world and the viewport draw, as a display's would.
#include "GiRecorder.h"

#include <cmath>

#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "GiInternal.h"

namespace {

using kitgi::Owned;
using RecTraits = kitgi::Traits;

// Answers from three plain fields that the recorder's setters write directly. Impl holds one of
// these as ownContext and uses it until setContext supplies another.
class RecContext : public Owned<OdGiContext> {
public:
  OdDbDatabase* db = nullptr;
  bool plot = false;
  bool abort = false;
  OdDbDatabase* database() const override { return db; }
  bool isPlotGeneration() const override { return plot; }
  bool regenAbort() const override { return abort; }
};

// Keeps no view state of its own: transforms, pixel density and corners are read from Impl at the
// time of the call, so a pushed model transform or a changed setting shows in the next answer. The
// other answers are constants for a parallel view.
class RecViewport : public Owned<OdGiViewport> {
public:
  explicit RecViewport(OdGiRecorder::Impl* r) : m_r(r) {}
  OdGeMatrix3d getModelToEyeTransform() const override;
  OdGeMatrix3d getEyeToModelTransform() const override { return getModelToEyeTransform().inverse(); }
  OdGeMatrix3d getWorldToEyeTransform() const override;
  OdGeMatrix3d getEyeToWorldTransform() const override { return getWorldToEyeTransform().inverse(); }
  bool isPerspective() const override { return false; }
  // False here and in the inverse means no perspective was applied, and the point passed in is
  // left as it was.
  bool doPerspective(OdGePoint3d&) const override { return false; }
  bool doInversePerspective(OdGePoint3d&) const override { return false; }
  void getNumPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d& pixelArea, bool) const override;
  OdGePoint3d getCameraLocation() const override { return OdGePoint3d(0.0, 0.0, 1.0); }
  OdGePoint3d getCameraTarget() const override { return OdGePoint3d::kOrigin; }
  OdGeVector3d getCameraUpVector() const override { return OdGeVector3d::kYAxis; }
  // The eye's z axis expressed in world coordinates. With worldToEye at identity this is (0,0,1),
  // the direction from the camera target at the origin towards the camera location at (0,0,1).
  OdGeVector3d viewDir() const override { return getEyeToWorldTransform() * OdGeVector3d::kZAxis; }
  OdUInt32 viewportId() const override { return 1; }
  OdInt16 acadWindowId() const override { return 1; }
  void getViewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override;
  // Reports no clipping at either end. The distances are still set to zero, so a caller that
  // ignores the result doesn't read uninitialised values.
  bool getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front, double& back) const override {
    clipFront = clipBack = false;
    front = back = 0.0;
    return false;
  }
  double linetypeScaleMultiplier() const override { return 1.0; }
  double linetypeGenerationCriteria() const override { return 1.0; }
  bool layerVisible(OdDbStub*) const override { return true; }

private:
  OdGiRecorder::Impl* m_r;
};

// One implementation for both geometry interfaces, differing only in the flag handed to the
// constructor. The bodies come after Impl, because they reach into it and it is still an
// incomplete type here.
template <class Base>
class RecGeometry : public Owned<Base> {
public:
  RecGeometry(OdGiRecorder::Impl* r, bool viewport) : m_r(r), m_viewport(viewport) {}

  OdGeMatrix3d getModelToWorldTransform() const override;
  OdGeMatrix3d getWorldToModelTransform() const override;
  void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void circle(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) override;
  void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                   const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) override;
  void circularArc(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3, OdGiArcType arcType) override;
  void polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* pNormal,
                OdGsMarker baseSubEntMarker) override;
  void polygon(OdInt32 numVertices, const OdGePoint3d* vertexList) override;
  void pline(const OdGiPolyline& polyline, OdUInt32 fromIndex, OdUInt32 numSegs) override;
  void shape(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, int shapeNumber,
             const OdGiTextStyle* pTextStyle) override;
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, double height,
            double width, double oblique, const OdString& msg) override;
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
            const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* pTextStyle) override;
  void xline(const OdGePoint3d& p1, const OdGePoint3d& p2) override;
  void ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) override;
  void nurbs(const OdGeNurbCurve3d& nurbsCurve) override;
  void ellipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointsOverrides, OdGiArcType arcType) override;
  void mesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList, const OdGiEdgeData*,
            const OdGiFaceData*, const OdGiVertexData*) override;
  void shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize, const OdInt32* faceList,
             const OdGiEdgeData*, const OdGiFaceData*, const OdGiVertexData*) override;
  void worldLine(const OdGePoint3d points[2]) override;
  void pushModelTransform(const OdGeMatrix3d& xfm) override;
  void pushModelTransform(const OdGeVector3d& normal) override;
  void popModelTransform() override;
  bool pushClipBoundary(OdGiClipBoundary* pBoundary) override;
  void popClipBoundary() override;
  void draw(const OdGiDrawable* pDrawable) override;

protected:
  // The reference points into the record vector, so it holds only until the next record is added.
  // Finish filling one record before starting another.
  OdGiRecord& add(OdGiRecord::Kind kind);
  void addPoints(OdGiRecord::Kind kind, OdInt32 count, const OdGePoint3d* points);
  // A shape or text: placed at a point, in the plane of the normal, along the direction.
  OdGiRecord& addPlaced(OdGiRecord::Kind kind, const OdGePoint3d& position, const OdGeVector3d& normal,
                        const OdGeVector3d& direction);

  OdGiRecorder::Impl* m_r;
  // Copied into the viewportGeometry field of the records made through this object, which is how a
  // reader tells the two sources apart in the single list.
  bool m_viewport;
};

class RecWorldGeometry : public RecGeometry<OdGiWorldGeometry> {
public:
  explicit RecWorldGeometry(OdGiRecorder::Impl* r) : RecGeometry(r, false) {}
};

class RecViewportGeometry : public RecGeometry<OdGiViewportGeometry> {
public:
  explicit RecViewportGeometry(OdGiRecorder::Impl* r) : RecGeometry(r, true) {}
  // Here and in the next three methods the points are stored as passed. Only the record's kind
  // says that they are eye or Dc points, since the record carries the current model transform just
  // as the others do.
  void polylineEye(OdUInt32 n, const OdGePoint3d* v) override { addPoints(OdGiRecord::kPolylineEye, n, v); }
  void polygonEye(OdUInt32 n, const OdGePoint3d* v) override { addPoints(OdGiRecord::kPolygonEye, n, v); }
  void polylineDc(OdUInt32 n, const OdGePoint3d* v) override { addPoints(OdGiRecord::kPolylineDc, n, v); }
  void polygonDc(OdUInt32 n, const OdGePoint3d* v) override { addPoints(OdGiRecord::kPolygonDc, n, v); }
};

// What both draws answer, from the recorder's settings.
template <class Base>
class RecDraw : public Owned<Base> {
public:
  explicit RecDraw(OdGiRecorder::Impl* r) : m_r(r) {}
  OdGiRegenType regenType() const override;
  bool regenAbort() const override;
  OdGiSubEntityTraits& subEntityTraits() const override;
  // Ends in the derived class's geometry(), so the raw geometry and the typed one are the same
  // object. The this-> is required: the name comes from a template-dependent base, which
  // unqualified lookup does not search.
  OdGiGeometry& rawGeometry() const override { return this->geometry(); }
  bool isDragging() const override;
  // One tolerance serves all deviation types and positions; both arguments are ignored.
  double deviation(const OdGiDeviationType, const OdGePoint3d&) const override;
  OdUInt32 numberOfIsolines() const override;
  OdGiContext* context() const override;

protected:
  OdGiRecorder::Impl* m_r;
};

class RecWorldDraw : public RecDraw<OdGiWorldDraw> {
public:
  explicit RecWorldDraw(OdGiRecorder::Impl* r) : RecDraw(r) {}
  OdGiWorldGeometry& geometry() const override;
};

class RecViewportDraw : public RecDraw<OdGiViewportDraw> {
public:
  explicit RecViewportDraw(OdGiRecorder::Impl* r) : RecDraw(r) {}
  OdGiViewport& viewport() const override;
  OdGiViewportGeometry& geometry() const override;
  OdDbStub* viewportObjectId() const override;
};

}  // namespace

// All the state of a recorder. The viewport, geometry and draw objects are members that point back
// to it, and context may point to its own ownContext, so an Impl has to stay at one address. A
// plain copy or move would leave those pointers aimed at the old object.
struct OdGiRecorder::Impl {
  // The members receive this before Impl is fully built. That works because their constructors
  // only store the pointer; reading fields such as transform or records through it there would be
  // too early.
  Impl() : viewport(this), worldGeometry(this), viewportGeometry(this), worldDraw(this), viewportDraw(this) {}

  RecTraits traits;
  RecContext ownContext;
  // Not null at any time: it starts at ownContext, and setContext goes back to that when given
  // null.
  OdGiContext* context = &ownContext;
  RecViewport viewport;
  RecWorldGeometry worldGeometry;
  RecViewportGeometry viewportGeometry;
  RecWorldDraw worldDraw;
  RecViewportDraw viewportDraw;

  // Grows across draws until clear() is called, in the order in which the primitives were drawn.
  std::vector<OdGiRecord> records;
  // Point lists of cleared records, kept for the next ones: a recorder cleared per entity (the proxy
  // graphics of a save) would otherwise allocate and free one list per primitive.
  std::vector<std::vector<OdGePoint3d>> sparePoints;
  // Caps the number of spare lists. As clear() keeps only lists with room for at most 1024 points,
  // the pool holds room for at most 4096 * 1024, about 4.2 million points.
  static constexpr std::size_t kSpareLimit = 4096;
  // The product of the pushes in force. The transforms vector holds the earlier values to go back
  // to, so a pop is a plain copy and needs no inverse.
  OdGeMatrix3d transform;
  std::vector<OdGeMatrix3d> transforms;
  // Counts nested drawables, not pushed transforms: 0 for what the top drawable draws itself, 1
  // for its parts, and so on. The number of pushes is transforms.size().
  int depth = 0;

  OdGiRegenType regenType = kOdGiStandardDisplay;
  bool dragging = false;
  double deviation = 0.01;
  OdUInt32 isolines = 4;
  double pixelsPerUnit = 1.0;
  OdGeMatrix3d worldToEye;
  OdDbStub* viewportObjectId = nullptr;
  OdGePoint2d dcLowerLeft;
  OdGePoint2d dcUpperRight;

  // Takes a snapshot of the traits, transform and depth as they are now, so later changes don't
  // reach records already made. The geometry filled in afterwards stays in model coordinates;
  // whoever reads the record has to apply modelTransform.
  OdGiRecord& add(OdGiRecord::Kind kind, bool fromViewport) {
    OdGiRecord& record = records.emplace_back();  // made in place: a record is large
    record.kind = kind;
    record.traits = traits.t;
    record.modelTransform = transform;
    record.viewportGeometry = fromViewport;
    record.depth = depth;
    return record;
  }

  void push(const OdGeMatrix3d& xfm) {
    transforms.push_back(transform);
    // The new matrix goes on the right, so it acts on a point first and the outer ones follow.
    // With a move by (10,0,0) in force and a scale by 2 pushed, (1,0,0) becomes (2,0,0) and then
    // (12,0,0).
    transform = transform * xfm;
  }
  void pop() {
    if (transforms.empty()) return;  // an unbalanced pop leaves the identity in force
    transform = transforms.back();
    transforms.pop_back();
  }

  // A drawable inside the one being drawn: the outer traits, transforms and depth come back afterwards,
  // whatever it left behind.
  // As a display draws a part, whichever context asks: its world draw, and its viewport draw when that
  // answers false.
  void drawNested(const OdGiDrawable* drawable) {
    if (!drawable) return;
    // The traits are saved but not reset, so a nested drawable starts from the outer one's traits
    // and setAttributes changes only what it sets.
    const OdGiRecordedTraits savedTraits = traits.t;
    const OdGeMatrix3d savedTransform = transform;
    // The size of the stack is enough to drop pushes the part did not pop: if it was 2 on entry
    // and the part leaves 3, the resize in restore cuts it back to 2.
    const std::size_t savedDepth = transforms.size();
    ++depth;
    auto restore = [&] {
      --depth;
      traits.t = savedTraits;
      transforms.resize(savedDepth);
      transform = savedTransform;
    };
    try {
      // Has to come before the draw calls, because records copy the traits at the moment they are
      // added.
      drawable->setAttributes(&traits);
      if (!drawable->worldDraw(&worldDraw)) drawable->viewportDraw(&viewportDraw);
    } catch (...) {
      // Restored before the exception travels on, so an outer drawable that catches it can
      // continue with its own traits and transform. Records the part had already added stay in the
      // list.
      restore();
      throw;
    }
    restore();
  }
};

namespace {

// Read from right to left: model to world through the pushed transforms, then world to eye.
OdGeMatrix3d RecViewport::getModelToEyeTransform() const { return m_r->worldToEye * m_r->transform; }
OdGeMatrix3d RecViewport::getWorldToEyeTransform() const { return m_r->worldToEye; }

void RecViewport::getNumPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d& pixelArea, bool) const {
  // The same density on both axes and at any point; the position doesn't matter without
  // perspective. The default of 1.0 gives (1,1).
  pixelArea.set(m_r->pixelsPerUnit, m_r->pixelsPerUnit);
}

void RecViewport::getViewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const {
  lowerLeft = m_r->dcLowerLeft;
  upperRight = m_r->dcUpperRight;
}

template <class Base>
OdGiRecord& RecGeometry<Base>::add(OdGiRecord::Kind kind) {
  return m_r->add(kind, m_viewport);
}

template <class Base>
void RecGeometry<Base>::addPoints(OdGiRecord::Kind kind, OdInt32 count, const OdGePoint3d* points) {
  // The record is added before the input is checked, so a null or empty list still leaves a
  // record, one without points. polyline, mesh and shell rely on this when they take
  // records.back() as their own record straight after this call.
  OdGiRecord& record = add(kind);
  if (!points || count <= 0) return;
  if (!m_r->sparePoints.empty()) {
    // A spare list arrives empty but with its capacity intact, so the assign below allocates only
    // if this primitive has more points than the list has room for.
    record.points = std::move(m_r->sparePoints.back());
    m_r->sparePoints.pop_back();
  }
  record.points.assign(points, points + count);
}

template <class Base>
OdGeMatrix3d RecGeometry<Base>::getModelToWorldTransform() const {
  return m_r->transform;
}

template <class Base>
OdGeMatrix3d RecGeometry<Base>::getWorldToModelTransform() const {
  return m_r->transform.inverse();
}

template <class Base>
void RecGeometry<Base>::circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) {
  // The points list stays empty in this form, whereas the three-point form fills it, so a reader
  // can tell which call was made.
  OdGiRecord& record = add(OdGiRecord::kCircle);
  record.center = center;
  record.radius = radius;
  record.normal = normal;
}

template <class Base>
void RecGeometry<Base>::circle(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) {
  OdGiRecord& record = add(OdGiRecord::kCircle);
  // Stored before the arc is computed, so the points given survive even when no circle can be
  // built from them.
  record.points = {p1, p2, p3};
  try {
    const OdGeCircArc3d arc(p1, p2, p3);
    record.center = arc.center();
    record.radius = arc.radius();
    record.normal = arc.normal();
  } catch (...) {
    record.radius = 0.0;  // collinear points: no circle
  }
}

template <class Base>
void RecGeometry<Base>::circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                    const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) {
  OdGiRecord& record = add(OdGiRecord::kCircularArc);
  record.center = center;
  record.radius = radius;
  record.normal = normal;
  record.startVector = startVector;
  record.sweepAngle = sweepAngle;
  record.arcType = arcType;
}

template <class Base>
void RecGeometry<Base>::circularArc(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3,
                                    OdGiArcType arcType) {
  OdGiRecord& record = add(OdGiRecord::kCircularArc);
  record.points = {p1, p2, p3};
  record.arcType = arcType;
  try {
    const OdGeCircArc3d arc(p1, p2, p3);
    record.center = arc.center();
    record.radius = arc.radius();
    record.normal = arc.normal();
    // Runs from the centre to p1, so its length is the radius and not 1. For (1,0,0), (0,1,0),
    // (-1,0,0) the centre is the origin, the start vector (1,0,0) and the sweep pi.
    record.startVector = p1 - arc.center();
    record.sweepAngle = arc.endAng() - arc.startAng();
  } catch (...) {
    // The arc could not be built. The zero radius marks this, while the three points and the arc
    // type set above remain in the record.
    record.radius = 0.0;
  }
}

template <class Base>
void RecGeometry<Base>::polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* pNormal,
                                 OdGsMarker baseSubEntMarker) {
  addPoints(OdGiRecord::kPolyline, numVertices, vertexList);
  // Picks up the record addPoints has just made. No other record may be added between the two
  // lines.
  OdGiRecord& record = m_r->records.back();
  if (pNormal) record.normal = *pNormal;
  record.baseSubEntMarker = baseSubEntMarker;
}

template <class Base>
void RecGeometry<Base>::polygon(OdInt32 numVertices, const OdGePoint3d* vertexList) {
  addPoints(OdGiRecord::kPolygon, numVertices, vertexList);
}

template <class Base>
void RecGeometry<Base>::pline(const OdGiPolyline& polyline, OdUInt32 fromIndex, OdUInt32 numSegs) {
  // Stores the whole polyline whatever part is asked for; fromIndex and numSegs are only noted,
  // and the reader has to apply them. Points and bulges run in parallel, so bulges[i] belongs to
  // points[i].
  OdGiRecord& record = add(OdGiRecord::kPline);
  const double elevation = polyline.elevation();
  for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
    OdGePoint2d p;
    polyline.getPointAt(i, p);
    // The 2D vertex gets the polyline's elevation as z: (2,3) at elevation 5 is stored as (2,3,5).
    // These are coordinates in the plane of the normal recorded below, not yet turned into model
    // space.
    record.points.emplace_back(p.x, p.y, elevation);
    record.bulges.push_back(polyline.getBulgeAt(i));
  }
  record.normal = polyline.normal();
  record.closed = polyline.isClosed();
  record.fromIndex = fromIndex;
  record.numSegs = numSegs;
}

template <class Base>
OdGiRecord& RecGeometry<Base>::addPlaced(OdGiRecord::Kind kind, const OdGePoint3d& position,
                                         const OdGeVector3d& normal, const OdGeVector3d& direction) {
  OdGiRecord& record = add(kind);
  record.points = {position};
  record.normal = normal;
  // startVector does double duty: the start direction for arcs, the writing direction for shapes
  // and text.
  record.startVector = direction;
  return record;
}

namespace {
// The style a shape or text is drawn in, with the height it gives.
void recordStyle(OdGiRecord& record, const OdGiTextStyle& style) {
  record.hasStyle = true;
  record.style = style;
  // Copied out of the style so that a reader finds the height in the same field as for text given
  // with an explicit height.
  record.height = style.textSize();
}
}  // namespace

template <class Base>
void RecGeometry<Base>::shape(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                              int shapeNumber, const OdGiTextStyle* pTextStyle) {
  OdGiRecord& record = addPlaced(OdGiRecord::kShape, position, normal, direction);
  record.shapeNumber = shapeNumber;
  if (pTextStyle) recordStyle(record, *pTextStyle);
}

template <class Base>
void RecGeometry<Base>::text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                             double height, double width, double oblique, const OdString& msg) {
  // This form has no style, so hasStyle is not set here and the three sizes come from the
  // arguments.
  OdGiRecord& record = addPlaced(OdGiRecord::kText, position, normal, direction);
  record.height = height;
  record.widthFactor = width;
  record.oblique = oblique;
  record.text = msg;
}

template <class Base>
void RecGeometry<Base>::text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                             const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* pTextStyle) {
  OdGiRecord& record = addPlaced(OdGiRecord::kText, position, normal, direction);
  // Counts the characters to copy. A negative length means up to the terminator; otherwise
  // whichever comes first ends it. "ABC" gives 2 for length 2, and 3 for length 10 or -1. The
  // length is tested before the character is read, so an unterminated buffer is not read past its
  // stated length.
  int n = 0;
  if (msg) {
    while ((length < 0 || n < length) && msg[n] != 0) ++n;
    record.text = OdString(msg, n);
  }
  record.raw = raw;
  // Width factor and slant come from the style too, into the fields the other text form fills from
  // its arguments. Without a style these and the height keep the record's initial values.
  if (pTextStyle) {
    recordStyle(record, *pTextStyle);
    record.widthFactor = pTextStyle->xScale();
    record.oblique = pTextStyle->obliquingAngle();
  }
}

template <class Base>
void RecGeometry<Base>::xline(const OdGePoint3d& p1, const OdGePoint3d& p2) {
  add(OdGiRecord::kXline).points = {p1, p2};
}

template <class Base>
void RecGeometry<Base>::ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) {
  // The order matters: the first point is where the ray begins, the second only gives its
  // direction.
  add(OdGiRecord::kRay).points = {basePoint, throughPoint};
}

template <class Base>
void RecGeometry<Base>::nurbs(const OdGeNurbCurve3d& nurbsCurve) {
  OdGiRecord& record = add(OdGiRecord::kNurbs);
  // Only the control points are taken, in curve order; degree, knots and weights are not copied
  // into the record.
  for (int i = 0; i < nurbsCurve.numControlPoints(); ++i) record.points.push_back(nurbsCurve.controlPointAt(i));
}

template <class Base>
void RecGeometry<Base>::ellipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointsOverrides,
                                 OdGiArcType arcType) {
  OdGiRecord& record = add(OdGiRecord::kEllipArc);
  record.center = ellipArc.center();
  record.normal = ellipArc.normal();
  record.arcType = arcType;
  // The overrides replace just the two recorded end points. The sampled curve below still follows
  // the arc itself, so its ends can differ slightly from points.
  if (endPointsOverrides) {
    record.points = {endPointsOverrides[0], endPointsOverrides[1]};
  } else {
    record.points = {ellipArc.startPoint(), ellipArc.endPoint()};
  }
  // The arc itself, for what draws the records of a block's entities, which are no curves of their own.
  constexpr int kSteps = 128;
  // Samples at equal steps of the angle parameter, both ends included, hence 129 points for 128
  // steps. From 0 to pi, i = 64 gives pi/2. The product with i is formed in double before the
  // division, so no step is lost to integer division.
  const double from = ellipArc.startAng(), to = ellipArc.endAng();
  record.curve.reserve(kSteps + 1);
  for (int i = 0; i <= kSteps; ++i) record.curve.push_back(ellipArc.evalPoint(from + (to - from) * i / kSteps));
}

template <class Base>
void RecGeometry<Base>::mesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList, const OdGiEdgeData*,
                             const OdGiFaceData*, const OdGiVertexData* vertexData) {
  // Vertices form one flat list of rows times columns: 3 rows of 4 give 12 points, and 12 normals
  // if there are any. The edge and face data of a mesh are not recorded.
  addPoints(OdGiRecord::kMesh, numRows * numColumns, vertexList);
  OdGiRecord& record = m_r->records.back();
  record.rows = numRows;
  record.columns = numColumns;
  if (vertexData && vertexData->normals() && numRows > 0 && numColumns > 0)
    record.vertexNormals.assign(vertexData->normals(), vertexData->normals() + numRows * numColumns);
}

template <class Base>
void RecGeometry<Base>::shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                              const OdInt32* faceList, const OdGiEdgeData* pEdgeData, const OdGiFaceData* pFaceData,
                              const OdGiVertexData* pVertexData) {
  addPoints(OdGiRecord::kShell, numVertices, vertexList);
  OdGiRecord& record = m_r->records.back();
  if (pVertexData && pVertexData->normals() && numVertices > 0)
    record.vertexNormals.assign(pVertexData->normals(), pVertexData->normals() + numVertices);
  // Without a face list there is nothing to count edges or faces by, so the record keeps just the
  // vertices and their normals.
  if (!faceList || faceListSize <= 0) return;
  record.faceList.assign(faceList, faceList + faceListSize);
  // Faces and sides: a loop of count k has k sides; a negative count is a hole of the face before it.
  OdInt32 faces = 0, sides = 0;
  // Example: {4,0,1,2,3,-3,4,5,6} has a loop of 4 and a hole of 3. At i = 0, faces becomes 1 and
  // sides 4; at i = 5, only sides grows, to 7. So 7 edge visibilities and 1 face colour are copied
  // below.
  for (OdInt32 i = 0; i < faceListSize;) {
    const OdInt32 count = faceList[i];
    const OdInt32 k = count < 0 ? -count : count;
    // Checked before anything is counted. In {3,0,1,2,4,0,1} the second loop wants 4 indices and 2
    // remain, so the walk stops with 1 face and 3 sides. The recorded faceList still holds all 7
    // numbers.
    if (k > faceListSize - i - 1) break;  // a loop cut short: no sides of it
    if (count > 0) ++faces;
    sides += k;
    i += 1 + k;
  }
  // The visibility array carries no length of its own; sides is what tells how many entries to
  // read, holes included.
  if (pEdgeData && pEdgeData->visibility())
    record.edgeVisibility.assign(pEdgeData->visibility(), pEdgeData->visibility() + sides);
  if (pFaceData && pFaceData->colors()) record.faceColors.assign(pFaceData->colors(), pFaceData->colors() + faces);
}

template <class Base>
void RecGeometry<Base>::worldLine(const OdGePoint3d points[2]) {
  addPoints(OdGiRecord::kWorldLine, 2, points);
}

template <class Base>
void RecGeometry<Base>::pushModelTransform(const OdGeMatrix3d& xfm) {
  m_r->push(xfm);
}

template <class Base>
void RecGeometry<Base>::pushModelTransform(const OdGeVector3d& normal) {
  // Goes onto the same stack as a matrix push, so one popModelTransform undoes either kind.
  m_r->push(OdGeMatrix3d::planeToWorld(normal));
}

template <class Base>
void RecGeometry<Base>::popModelTransform() {
  m_r->pop();
}

template <class Base>
bool RecGeometry<Base>::pushClipBoundary(OdGiClipBoundary* pBoundary) {
  // Nothing is clipped here. The push and the pop become records among the primitives, and their
  // place in the list tells which primitives lie inside the boundary. A null boundary still adds
  // its record, so pushes and pops can be paired.
  OdGiRecord& record = add(OdGiRecord::kPushClipBoundary);
  if (pBoundary) {
    // The boundary is two-dimensional, so z is filled with 0; the normal and the reference point,
    // kept in center, are stored beside it.
    for (const OdGePoint2d& p : pBoundary->m_Points) record.points.emplace_back(p.x, p.y, 0.0);
    record.normal = pBoundary->m_vNormal;
    record.center = pBoundary->m_ptPoint;
  }
  return true;
}

template <class Base>
void RecGeometry<Base>::popClipBoundary() {
  add(OdGiRecord::kPopClipBoundary);
}

template <class Base>
void RecGeometry<Base>::draw(const OdGiDrawable* pDrawable) {
  m_r->drawNested(pDrawable);
}

template <class Base>
OdGiRegenType RecDraw<Base>::regenType() const {
  return m_r->regenType;
}
template <class Base>
bool RecDraw<Base>::regenAbort() const {
  // Asks the context in force now, so a context given through setContext decides and not the
  // recorder's own abort flag.
  return m_r->context && m_r->context->regenAbort();
}
template <class Base>
OdGiSubEntityTraits& RecDraw<Base>::subEntityTraits() const {
  // Hands out the live traits. A change affects the records added after it, not those already in
  // the list.
  return m_r->traits;
}
template <class Base>
bool RecDraw<Base>::isDragging() const {
  return m_r->dragging;
}
template <class Base>
double RecDraw<Base>::deviation(const OdGiDeviationType, const OdGePoint3d&) const {
  return m_r->deviation;
}
template <class Base>
OdUInt32 RecDraw<Base>::numberOfIsolines() const {
  return m_r->isolines;
}
template <class Base>
OdGiContext* RecDraw<Base>::context() const {
  return m_r->context;
}

OdGiWorldGeometry& RecWorldDraw::geometry() const { return m_r->worldGeometry; }
OdGiViewport& RecViewportDraw::viewport() const { return m_r->viewport; }
OdGiViewportGeometry& RecViewportDraw::geometry() const { return m_r->viewportGeometry; }
OdDbStub* RecViewportDraw::viewportObjectId() const { return m_r->viewportObjectId; }

}  // namespace

OdGiRecorder::OdGiRecorder() : m_impl(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which only this source
// file has.
OdGiRecorder::~OdGiRecorder() = default;

// Drawing directly through this object or the viewport one skips the reset that draw() does:
// traits, transform and pushes carry on from whatever was there.
OdGiWorldDraw* OdGiRecorder::worldDraw() { return &m_impl->worldDraw; }
OdGiViewportDraw* OdGiRecorder::viewportDraw() { return &m_impl->viewportDraw; }

// Returns what worldDraw answered. False therefore means either a null drawable, with nothing
// done, or that viewportDraw was called as well. New records are appended to the earlier ones;
// call clear() first to get only this drawable's.
bool OdGiRecorder::draw(const OdGiDrawable* drawable) {
  if (!drawable) return false;
  Impl& r = *m_impl;
  // An earlier draw may have ended with pushes left over, or by an exception, as nothing is
  // restored at this level. The traits and transform state start afresh, while the settings made
  // through the setters stay.
  r.traits.t = OdGiRecordedTraits();
  r.transform = OdGeMatrix3d();
  r.transforms.clear();
  r.depth = 0;
  drawable->setAttributes(&r.traits);
  const bool done = drawable->worldDraw(&r.worldDraw);
  if (!done) drawable->viewportDraw(&r.viewportDraw);
  return done;
}

// A view of the live list, not a copy: further drawing adds to it, and clear() empties it and
// invalidates references to its records.
const std::vector<OdGiRecord>& OdGiRecorder::records() const { return m_impl->records; }
void OdGiRecorder::clear() {
  Impl& r = *m_impl;
  for (OdGiRecord& record : r.records) {
    // Once the pool is full, the remaining lists are simply freed with their records below.
    if (r.sparePoints.size() >= Impl::kSpareLimit) break;
    // A list without storage is not worth keeping, and one with room for more than 1024 points is
    // let go so that a single large primitive doesn't hold its memory for good.
    if (record.points.capacity() == 0 || record.points.capacity() > 1024) continue;
    // Empties the list but keeps its capacity, which is the part worth saving. addPoints later
    // takes it back from the end of the pool.
    record.points.clear();
    r.sparePoints.push_back(std::move(record.points));
  }
  r.records.clear();
}

OdGiSubEntityTraits& OdGiRecorder::traits() { return m_impl->traits; }
// A copy, unlike traits() above, so it doesn't follow later changes.
OdGiRecordedTraits OdGiRecorder::currentTraits() const { return m_impl->traits.t; }
OdGeMatrix3d OdGiRecorder::modelTransform() const { return m_impl->transform; }
int OdGiRecorder::transformDepth() const { return static_cast<int>(m_impl->transforms.size()); }

void OdGiRecorder::setRegenType(OdGiRegenType regenType) { m_impl->regenType = regenType; }
void OdGiRecorder::setDragging(bool dragging) { m_impl->dragging = dragging; }
void OdGiRecorder::setDeviation(double deviation) { m_impl->deviation = deviation; }
void OdGiRecorder::setNumberOfIsolines(OdUInt32 isolines) { m_impl->isolines = isolines; }
// Writes to the recorder's own context, as do setDatabase and setPlotGeneration. While another
// context is set these values are kept but not seen by drawables.
void OdGiRecorder::setRegenAbort(bool abort) { m_impl->ownContext.abort = abort; }
void OdGiRecorder::setPixelsPerUnit(double pixels) { m_impl->pixelsPerUnit = pixels; }
// Only stored. The viewport's transforms and view direction are worked out from it when asked for,
// so there is nothing else to update.
void OdGiRecorder::setWorldToEye(const OdGeMatrix3d& worldToEye) { m_impl->worldToEye = worldToEye; }
void OdGiRecorder::setViewportObjectId(OdDbStub* viewportId) { m_impl->viewportObjectId = viewportId; }
void OdGiRecorder::setViewportDcCorners(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight) {
  m_impl->dcLowerLeft = lowerLeft;
  m_impl->dcUpperRight = upperRight;
}
// Keeps the bare pointer, so the context has to outlive its use here or be replaced first. Null
// switches back to the recorder's own context, with the values last set on it.
void OdGiRecorder::setContext(OdGiContext* context) { m_impl->context = context ? context : &m_impl->ownContext; }
void OdGiRecorder::setDatabase(OdDbDatabase* database) { m_impl->ownContext.db = database; }
void OdGiRecorder::setPlotGeneration(bool plot) { m_impl->ownContext.plot = plot; }
