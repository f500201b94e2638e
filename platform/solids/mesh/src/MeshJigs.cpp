// The mesh jigs: the radius of cones, cylinders, dishes, domes and tori, the four corners of -MESH, and
// the rotation of the box and the wedge.
#include "MeshJigs.h"

#include <cmath>

#include "EdExceptions.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "win/text.h"

namespace {
// Drives the previews and prompts of the mesh commands. A jig holds its preview entities and the
// value being dragged; while runDrag is under way, sampler acquires a new value and update moves
// the preview to it. The drag methods string several such drags together, with prompts, keywords
// and the stage changed in between, since sampler and update look at that state to know what to
// move. The base points must be set before the drag begins. Afterwards the commands read their
// results from the jig's fields.
OdGeVector3d ucsNormal(OdDbDatabase* database) {
  OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis;
  ovedGetVar(u"UCSXDIR", x, database);
  ovedGetVar(u"UCSYDIR", y, database);
  return x.crossProduct(y);
}
bool samePoint(const OdGePoint3d& a, const OdGePoint3d& b) { return a.isEqualTo(b, OdGeContext::gTol); }
bool sameValue(double a, double b) { return a == b; }
}  // namespace

// ---- the frame

MeshJigBase::MeshJigBase(OdDbDatabase* db) : database(db), resources(&meshResources()) {
  setActiveViewOnly(true);
  setEnterAnswersNull(true);
  setTypedValueAnswers(true);
  OdCmColor color;
  // The colour index changes only if CECOLOR could be read.
  if (ovedGetVar(u"CECOLOR", color, db) == meshio::kNorm) m_colorIndex = color.colorIndex();
}

void MeshJigBase::prepare(OdDbEntity* entity) const {
  entity->setDatabaseDefaults(database);
  // The colour comes after the defaults, which set a colour of their own.
  entity->setColorIndex(m_colorIndex);
}

// ---- the radius

ConeMeshJig::ConeMeshJig(OdDbDatabase* db) : MeshJigBase(db) {
  circle = OdDbCircle::createObject();
  prepare(circle.get());
  circle->setThickness(0.0);
  circle->setNormal(ucsNormal(db));
}

void ConeMeshJig::setPrompts(const OvString& keywords, const OvString& prompt, const OvString& diameterPrompt) {
  keywordText = keywords;
  promptText = prompt;
  diameterPromptText = diameterPrompt;
}

// Keeps the point that distances are measured from and the centre of the drawn circle the same. It
// has to be called before dragRadius.
void ConeMeshJig::setCentre(const OdGePoint3d& world) {
  centre = world;
  circle->setCenter(world);
}

// Runs one drag, and a second one if the first ended with a keyword. The second has no keywords,
// so its status goes straight to the caller.
int32_t ConeMeshJig::dragRadius() {
  setKeywordList(keywordText.c_str());
  setDispPrompt(promptText.c_str());
  setControls(meshjig::kRequest);
  fresh = true;
  int32_t status = runDrag();
  if (status == kKW1) {
    OdString keyword;
    acquireString(keyword);
    // Diameter switches update to halving and changes the prompt; another keyword keeps the radius
    // mode and the old prompt.
    if (win::toUpper(std::u16string(keyword.c_str())) == u"DIAMETER") {
      mode = 1;
      setDispPrompt(diameterPromptText.c_str());
    } else {
      mode = 0;
    }
    setKeywordList(u"");
    status = runDrag();
  }
  return status;
}

OvEdJig::DragStatus ConeMeshJig::sampler() {
  setRubberBand(true, 255);
  double value = radius;
  // The distance is measured from the centre, and the current radius is the value the acquisition
  // starts from.
  const DragStatus status = acquireDist(value, centre);
  return take(status, value, radius, sameValue);
}

bool ConeMeshJig::update() {
  // In diameter mode the acquired distance spans the whole circle, so a distance of 10 gives a
  // radius of 5.
  if (mode == 1) radius *= 0.5;
  circle->setRadius(radius);
  return true;
}

// ---- the four corners

MeshJig::MeshJig(OdDbDatabase* db) : MeshJigBase(db) {
  outline = OdDbPolyline::createObject();
  prepare(outline.get());
  double elevation = 0.0;
  ovedGetVar(u"ELEVATION", elevation, db);
  outline->setElevation(elevation);
  outline->setThickness(0.0);
  outline->setConstantWidth(0.0);
  outline->setNormal(ucsNormal(db));
}

// Asks until a count from 2 to 256 is given. Enter is answered with the range message and another
// round, whereas an error or a cancel is thrown.
void MeshJig::askCount(uint32_t id, const OdChar* prompt, int32_t& count) {
  const OvString text = meshText(id, prompt);
  for (;;) {
    count = 0;
    const int32_t rc = ovedGetInt(text.c_str(), count);
    if (rc == meshio::kError) throw OdError(eInvalidInput);
    if (rc == meshio::kCancel) throw OdEdCancel();
    if (rc == meshio::kNorm && count >= 2 && count <= 256) return;
    ovPrintError(meshText(4221, u"The mesh size can be any integer between 2 and 256.").c_str());
  }
}

// The first two corners come from plain point prompts, the last two from drags, and then the two
// counts are asked for. A failed step throws, so a return means that the outline has four vertices
// and both counts are in range.
int32_t MeshJig::dragCorners() {
  setControls(meshjig::kRequest);
  setKeywordList(u"");
  ovSetKeywords(nullptr);
  // The stage is the number of corners fixed so far, and so also the index of the vertex that a
  // drag moves: 2 for the third corner, 3 for the last.
  stage = 0;
  outline->setClosed(false);
  OdGePoint3d first, second;
  if (ovedGetPoint(nullptr, meshText(4222, u"\nFirst of four corners for polygon mesh: ").c_str(), first) !=
      meshio::kNorm)
    throw OdError(eInvalidInput);
  outline->addVertexAt(0, OdGePoint2d(first.x, first.y));
  stage = 1;
  second = first;
  if (ovedGetPoint(&first, meshText(4223, u"\nSecond corner point of mesh: ").c_str(), second) != meshio::kNorm)
    throw OdError(eInvalidInput);
  outline->addVertexAt(1, OdGePoint2d(second.x, second.y));
  stage = 2;
  setDispPrompt(meshText(4224, u"\nThird corner point of mesh: ").c_str());
  // The third vertex starts on top of the second, so update has a vertex to move from the first
  // sample on.
  outline->addVertexAt(2, OdGePoint2d(second.x, second.y));
  fresh = true;
  if (runDrag() != kNormal) throw OdError(eInvalidInput);
  stage = 3;
  setDispPrompt(meshText(4225, u"\nLast corner for mesh: ").c_str());
  // The last vertex starts where the third was dropped. The outline is closed now, so the preview
  // shows all four sides.
  outline->addVertexAt(3, OdGePoint2d(cursor.x, cursor.y));
  outline->setClosed(true);
  fresh = true;
  if (runDrag() != kNormal) throw OdError(eInvalidInput);
  askCount(4226, u"\nNumber of divisions along primary axis (between 2 and 256): ", primaryCount);
  askCount(4227, u"\nNumber of divisions along secondary axis (between 2 and 256): ", secondaryCount);
  return 0;
}

OvEdJig::DragStatus MeshJig::sampler() {
  OdGePoint3d point = cursor;
  const DragStatus status = acquirePoint(point);
  return take(status, point, cursor, samePoint);
}

bool MeshJig::update() {
  // The outline is flat, so just x and y are taken over; its height is the elevation set in the
  // constructor.
  if (stage == 2 || stage == 3) outline->setPointAt(stage, OdGePoint2d(cursor.x, cursor.y));
  return true;
}

// ---- the box and the wedge

RotatedMeshJig::RotatedMeshJig(OdDbDatabase* db, const Form& form) : MeshJigBase(db), m_form(form) {
  ovedGetVar(u"CECOLOR", colour, db);
  previewList = OvEdEntityListDrawable::createListObject();
  // All corners lie at the origin until place fills them in.
  corners.assign(form.cornerCount, OdGePoint3d::kOrigin);
  for (size_t p = 0; p < form.polylines.size(); ++p) {
    OdDb3dPolylinePtr polyline = OdDb3dPolyline::createObject();
    prepare(polyline.get());
    polyline->setClosed(form.closed[p]);
    // Each polyline has its own vertices, so a corner used by several polylines has several
    // vertices. In the box, corner 1 belongs to the lower outline and to the upright from 1 to 5.
    // The pairs record which corner each vertex follows, so update can move them together.
    std::vector<std::pair<OdDb3dPolylineVertexPtr, int>> own;
    for (int corner : form.polylines[p]) {
      OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
      polyline->appendVertex(v.get());
      own.emplace_back(v, corner);
    }
    vertices.push_back(own);
    polylines.push_back(polyline);
    previewList->append(polyline.get());
  }
}

// Builds the corners in UCS coordinates, the rectangle's four at z0 and the others above them at
// z1, then moves them and the base point to the world. The rectangle must already have its four
// vertices.
void RotatedMeshJig::place(const OdGePoint3d& base, OdDbPolyline* rect, const OdGeMatrix3d& matrix, double h,
                           double z0, double z1) {
  setControls(meshjig::kPlace);
  basePoint = base;
  rectangle = rect;
  ucsToWorld = matrix;
  for (int i = 0; i < 4; ++i) {
    OdGePoint2d p;
    rect->getPointAt(i, p);
    corners[i] = OdGePoint3d(p.x, p.y, z0);
  }
  // Corner i stands above corner i - 4: for the box 4 to 7 lie above 0 to 3, for the wedge 4 and 5
  // lie above 0 and 1. The copy has to come before the transformation, while z is still the height
  // over the UCS plane.
  for (int i = 4; i < m_form.cornerCount; ++i) corners[i] = OdGePoint3d(corners[i - 4].x, corners[i - 4].y, z1);
  basePoint.transformBy(matrix);
  for (OdGePoint3d& c : corners) c.transformBy(matrix);
  height = h;
}

// Drags the rotation about the base point and leaves the result in the corners and the rectangle.
// place must have run first.
int32_t RotatedMeshJig::dragRotation() {
  fresh = true;
  setDispPrompt(meshText(m_form.promptId, m_form.prompt).c_str());
  setControls(m_form.dragControls);
  // The shape where it stands before the drag.
  for (const auto& [a, b] : m_form.edges) {
    const double from[3] = {corners[a].x, corners[a].y, corners[a].z};
    const double to[3] = {corners[b].x, corners[b].y, corners[b].z};
    ovedGrDraw(from, to, colour.colorIndex(), 0);
  }
  // Saved before the drag because update rewrites the rectangle at each sample.
  OdGePoint2d saved[4];
  for (int i = 0; i < 4; ++i) rectangle->getPointAt(i, saved[i]);
  int32_t result = runDrag();
  if (result == kNull && m_form.cancelReturned) {
    // An empty answer keeps the rectangle as it was; the corners keep the last sample's rotation.
    for (int i = 0; i < 4; ++i) rectangle->setPointAt(i, saved[i]);
    result = kNormal;
  } else if (result != kNormal && !(result == kCancel && m_form.cancelReturned)) {
    throw OdError(eInvalidInput);
  }
  previewList->clear();
  return result;
}

OvEdJig::DragStatus RotatedMeshJig::sampler() {
  setRubberBand(true, 255);
  double value = angle;
  const DragStatus status = acquireAngle(value, basePoint);
  const double before = angle;
  const DragStatus taken = take(status, value, angle, sameValue);
  // The corners are turned on from where they stand, so update needs the difference to the last
  // angle and not the angle itself. After 30 degrees, a sample at 45 gives a delta of 15.
  if (taken == kNormal) delta = angle - before;
  return taken;
}

bool RotatedMeshJig::update() {
  OdGeVector3d axis = OdGeVector3d::kZAxis;
  // The UCS Z axis in world terms, since the corners and the base point are world points. As a
  // vector it is turned but not shifted.
  axis.transformBy(ucsToWorld);
  for (OdGePoint3d& c : corners) c.rotateBy(delta, axis, basePoint);
  // The rectangle is kept in UCS coordinates, so the turned lower corners go back through the
  // inverse before their x and y are stored.
  const OdGeMatrix3d back = ucsToWorld.inverse();
  for (int i = 0; i < 4; ++i) {
    OdGePoint3d p = corners[i];
    p.transformBy(back);
    rectangle->setPointAt(i, OdGePoint2d(p.x, p.y));
  }
  for (auto& own : vertices)
    for (auto& [v, corner] : own) v->setPosition(corners[corner]);
  return true;
}

namespace {
// Corners 0 to 3 are the base and 4 to 7 the top, in the same order. The edge list names all 12
// edges for the drawing made before the drag, while the polylines are what moves during it.
RotatedMeshJig::Form boxForm() {
  return {8,
          {{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 5}, {2, 6}, {3, 7}},
          {true, true, false, false, false},
          {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {4, 0}, {5, 1}, {6, 2}, {7, 3}},
          4015,
          u"\nSpecify rotation angle of box about the Z axis: ",
          meshjig::kRotate,
          true};
}
// Corners 0 to 3 are the base, with 4 and 5 above 0 and 1. The open polyline 3, 4, 5, 2 therefore
// outlines the slope, which falls from the high edge 4-5 to the base edge 3-2. The nine edges are
// four of the base, the top one, two uprights and two along the slope.
RotatedMeshJig::Form wedgeForm() {
  return {6,
          {{0, 1, 2, 3}, {3, 4, 5, 2}, {1, 5}},
          {true, false, false},
          {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {4, 0}, {5, 1}, {5, 2}, {4, 3}},
          4155,
          u"\nSpecify rotation angle of wedge about the Z axis: ",
          meshjig::kRequest,
          false};
}
}  // namespace

BoxMeshJig::BoxMeshJig(OdDbDatabase* db) : RotatedMeshJig(db, boxForm()) {}

void BoxMeshJig::setUp(const OdGePoint3d& base, OdDbPolyline* rect, const OdGeMatrix3d& matrix, double h) {
  // The box starts at the height of its base point: z 2 with a height of 3 gives corners at 2 and
  // 5.
  place(base, rect, matrix, h, base.z, base.z + h);
}

WedgeMeshJig::WedgeMeshJig(OdDbDatabase* db) : RotatedMeshJig(db, wedgeForm()) {}

// The wedge stands on the UCS plane: the base point's z plays no part.
void WedgeMeshJig::setUp(const OdGePoint3d& base, OdDbPolyline* rect, double h, const OdGeMatrix3d& matrix) {
  place(base, rect, matrix, h, 0.0, h);
}

// ---- the pyramid

PyramidMeshJig::PyramidMeshJig(OdDbDatabase* db) : MeshJigBase(db) {
  previewList = OvEdEntityListDrawable::createListObject();
  base = OdDb3dPolyline::createObject();
  top = OdDb3dPolyline::createObject();
  prepare(base.get());
  prepare(top.get());
  const OdGeVector3d normal = ucsNormal(db);
  // The four side lines are made here but join the preview in startLine, once they have a start
  // point.
  for (OdDbLinePtr& line : lines) {
    line = OdDbLine::createObject();
    prepare(line.get());
    line->setThickness(0.0);
    line->setNormal(normal);
  }
}

// Gives the base its first two vertices and starts the cursor at the second. It must run once
// before dragShape, which adds the third vertex at the cursor and moves it by its index 2.
void PyramidMeshJig::setBasePoints(const OdGePoint3d& first, const OdGePoint3d& second) {
  setControls(meshjig::kPlace);
  cursor = second;
  appendAt(base.get(), first);
  appendAt(base.get(), second);
  stage = 2;
}

void PyramidMeshJig::appendAt(OdDb3dPolyline* polyline, const OdGePoint3d& point) {
  OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
  vertex->setPosition(point);
  polyline->appendVertex(vertex.get());
}

// Makes a new polyline from the first count points, which is how a vertex is taken off the end.
// The colour is read again here, so a changed CECOLOR applies to the copy and to what prepare sets
// up later.
OdDb3dPolylinePtr PyramidMeshJig::copied(OdDb3dPolyline* from, int count) {
  OdCmColor color;
  if (ovedGetVar(u"CECOLOR", color, database) == meshio::kNorm) m_colorIndex = color.colorIndex();
  OdDb3dPolylinePtr polyline = OdDb3dPolyline::createObject();
  prepare(polyline.get());
  const OdGePoint3dArray points = from->points();
  for (int i = 0; i < count && i < int(points.size()); ++i) appendAt(polyline.get(), points[i]);
  return polyline;
}

void PyramidMeshJig::startLine(int index, const OdGePoint3d& point) {
  lines[index]->setStartPoint(point);
  previewList->append(lines[index].get());
}

void PyramidMeshJig::dragPoint() {
  if (runDrag() != kNormal) throw OdError(eInvalidInput);
}

void PyramidMeshJig::moveVertex(bool onTop, int index, const OdGePoint3d& point) {
  // Vertices are reached by walking the polyline, so the index is a position counted from 0; an
  // index beyond the end changes nothing.
  int at = 0;
  for (OdDbObjectIteratorPtr it = (onTop ? top : base)->vertexIterator(); !it->done(); it->step(), ++at)
    if (at == index) {
      OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::cast(it->entity(OdDb::kForWrite));
      if (!vertex.isNull()) vertex->setPosition(point);
      return;
    }
}

OdGePoint3d PyramidMeshJig::basePoint(int index) const {
  const OdGePoint3dArray points = base->points();
  // An index outside the base yields the origin instead of reading past the points.
  return index >= 0 && index < int(points.size()) ? points[index] : OdGePoint3d::kOrigin;
}

// Leads through the whole shape: third base point, fourth or tetrahedron, then an apex, a top
// surface or a ridge. The base points end up in base; top receives one point for an apex, two for
// a ridge, and three or four for a surface. Returns 0 when the shape is complete.
int32_t PyramidMeshJig::dragShape() {
  setControls(meshjig::kCorner);
  fresh = true;
  previewList->append(base.get());
  int32_t result = 0;
  auto finish = [&](int32_t r) {
    previewList->clear();
    return r;
  };

  stage = 2;
  setKeywordList(u"");
  setDispPrompt(meshText(4173, u"\nThird point: ").c_str());
  // The new vertex starts at the cursor, which setBasePoints left on the second point, and the
  // drag then moves it.
  appendAt(base.get(), cursor);
  base->setClosed(true);
  if ((result = runDrag()) != kNormal) return finish(result);

  stage = 3;
  setKeywordList(meshText(4174, u"Tetrahedron ~_Tetrahedron").c_str());
  setDispPrompt(meshText(4175, u"\nTetrahedron/<Last point for base>: ").c_str());
  appendAt(base.get(), cursor);
  base->setClosed(true);
  result = runDrag();
  int count = 4;
  // An unchanged point counts as an answer, so the fourth base point may stay where the cursor
  // was.
  if (result == kNormal || result == kNoChange) {
    tetrahedron = false;
    setKeywordList(meshText(4180, u"Ridge Top_surface|Top ~_Ridge ~_Top").c_str());
    setDispPrompt(meshText(4181, u"\nRidge/Top surface/<Apex of pyramid>: ").c_str());
  } else if (result == kKW1 || result == kNull) {
    tetrahedron = true;
    // The fourth vertex was already added for the drag, so a tetrahedron needs a copy without it.
    // The preview has to swap the old base for the new one as well.
    OdDb3dPolylinePtr three = copied(base.get(), 3);
    previewList->remove(base.get());
    base = three;
    base->setClosed(true);
    previewList->append(base.get());
    setKeywordList(meshText(4176, u"Top_surface|Top ~_Top").c_str());
    setDispPrompt(meshText(4177, u"\nTop surface/<Apex of tetrahedron>: ").c_str());
    count = 3;
  } else {
    previewList->clear();
    throw OdError(eInvalidInput);
  }

  stage = 4;
  const OdGePoint3d p0 = basePoint(0), p1 = basePoint(1), p2 = basePoint(2);
  // For a tetrahedron the fourth point is the origin, which adds nothing to the sums, and the
  // division is by 3. The base points (0,0,0), (3,0,0) and (0,3,0) give the centre (1,1,0).
  const OdGePoint3d p3 = count == 4 ? basePoint(3) : OdGePoint3d::kOrigin;
  rubberBase = OdGePoint3d((p1.x + p0.x + p2.x + p3.x) / count, (p1.y + p0.y + p2.y + p3.y) / count,
                           (p1.z + p0.z + p2.z + p3.z) / count);
  // update has no case for this stage: the apex drag moves no vertex, and the rubber band from the
  // base's centre is what follows the cursor.
  result = runDrag();
  if (result == kNormal) {
    appendAt(top.get(), cursor);
    return finish(0);
  }
  // Past this point lies the keyword path alone; a cancel, for example, goes back to the caller
  // after the preview is cleared.
  if (result != kKW1 && result != kKW2) return finish(result);
  OdString keyword;
  acquireString(keyword);
  const bool topSurface = win::toUpper(std::u16string(keyword.c_str())) == u"TOP";

  try {
    setKeywordList(u"");
    if (topSurface) {
      stage = 5;
      setDispPrompt(tetrahedron ? meshText(4178, u"\nFirst point on top surface of tetrahedron: ").c_str()
                                : meshText(4184, u"\nFirst point on top surface of pyramid: ").c_str());
      rubberBase = p0;
      // Each top vertex starts on the base corner below it, and a line from that corner follows
      // it. Stages 5 to 8 stand for top vertices 0 to 3, so stage - 5 is the index of both the
      // vertex and the line.
      appendAt(top.get(), p0);
      previewList->append(top.get());
      startLine(0, p0);
      dragPoint();

      stage = 6;
      setDispPrompt(meshText(4172, u"\nSecond point: ").c_str());
      appendAt(top.get(), p1);
      startLine(1, p1);
      dragPoint();

      stage = 7;
      if (tetrahedron) {
        setDispPrompt(meshText(4179, u"\nLast point of top surface: ").c_str());
        // A tetrahedron's top is closed before its third and last vertex goes in, so the drag
        // already shows a triangle.
        top->setClosed(true);
      } else {
        setDispPrompt(meshText(4173, u"\nThird point: ").c_str());
      }
      appendAt(top.get(), p2);
      startLine(2, p2);
      dragPoint();

      if (!tetrahedron) {
        stage = 8;
        setDispPrompt(meshText(4179, u"\nLast point of top surface: ").c_str());
        appendAt(top.get(), p3);
        startLine(3, p3);
        dragPoint();
      }
    } else {
      // Vertices 0 and 3 share the start of the ridge, 1 and 2 its end. Dragging the start moves
      // the first pair and dragging the end the second, so the outline folds into one line.
      for (const OdGePoint3d& p : {p0, p1, p1, p0}) appendAt(top.get(), p);
      stage = 9;
      setDispPrompt(meshText(4182, u"\nStart of ridge: ").c_str());
      rubberBase = p0;
      startLine(0, p0);
      startLine(1, p3);
      dragPoint();

      stage = 10;
      setDispPrompt(meshText(4183, u"\nEnd of ridge: ").c_str());
      // The cursor now holds the start of the ridge, so the rubber band for its end begins there.
      rubberBase = cursor;
      startLine(2, p1);
      startLine(3, p2);
      dragPoint();

      // The ridge is its two ends; the four vertices only served the drags.
      OdDb3dPolylinePtr ridge = copied(top.get(), 2);
      previewList->remove(top.get());
      top = ridge;
      previewList->append(top.get());
    }
  } catch (...) {
    // dragPoint throws when a drag does not end normally; the preview is emptied before the
    // exception goes on.
    previewList->clear();
    throw;
  }
  return finish(0);
}

OvEdJig::DragStatus PyramidMeshJig::sampler() {
  OdGePoint3d point = cursor;
  DragStatus status;
  // The apex and the end of the ridge are drawn with a rubber band from rubberBase; the other
  // points are acquired without one.
  if (stage == 4 || stage == 10) {
    setRubberBand(true, 255);
    status = acquirePoint(point, rubberBase);
  } else {
    setRubberBand(false, 0);
    status = acquirePoint(point);
  }
  // The cursor changes on a normal sample alone, so a keyword or cancel leaves the last point in
  // place.
  if (status != kNormal) return status;
  // Every sample is drawn again, a repeat too.
  fresh = false;
  cursor = point;
  return kNormal;
}

bool PyramidMeshJig::update() {
  switch (stage) {
    case 2: moveVertex(false, 2, cursor); break;
    case 3:
      if (!tetrahedron) moveVertex(false, 3, cursor);
      break;
    case 5: case 6: case 7: case 8:
      if (stage == 8 && tetrahedron) break;
      moveVertex(true, stage - 5, cursor);
      // The line keeps its start on the base corner while its end follows the top vertex.
      lines[stage - 5]->setEndPoint(cursor);
      break;
    case 9:
      // Both vertices at the start of the ridge move together, along with the lines rising from
      // base points 0 and 3; the next stage does the same for the end with base points 1 and 2.
      moveVertex(true, 0, cursor);
      moveVertex(true, 3, cursor);
      lines[0]->setEndPoint(cursor);
      lines[1]->setEndPoint(cursor);
      break;
    case 10:
      moveVertex(true, 1, cursor);
      moveVertex(true, 2, cursor);
      lines[2]->setEndPoint(cursor);
      lines[3]->setEndPoint(cursor);
      break;
    default: break;
  }
  return true;
}
