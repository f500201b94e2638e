// Reference lines of a description: leaders from the description to the bars it describes, one node of
// lines per attach segment, and the end-mark settings of all of them. The node array is the last block
// of a description's DWG record.
#pragma once

#include <memory>
#include <vector>

#include <functional>

#include "DbLine.h"
#include "DbObject.h"
#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OdResult.h"
#include "PvReoDescriptionApi.h"

class OdDbDwgFiler;
class OdDbDxfFiler;
class OdGiWorldDraw;
class TZDataIteming;
class YlRcBarCut;
class YlShBarRowDimension;

// Where the lines of a node end: at a point, or on the outline of the description's bubble.
class PVREODESCRIPTION_API CAttachParam {
public:
  explicit CAttachParam(const OdGePoint3d& point);
  CAttachParam(const OdGePoint3d& center, double radius);

  OdGePoint3d point;
  OdGePoint3d center;
  OdGeVector3d radiusVector;  // x holds the radius
  OdGeVector3d spareVector;
  bool isPoint = false;
  bool isCircle = false;
};

class PVREODESCRIPTION_API YlShRefLine {
public:
  YlShRefLine();
  YlShRefLine(const OdGePoint3d& first, const OdGePoint3d& second, OdInt32 marker);
  YlShRefLine(const YlShRefLine& other);
  YlShRefLine& operator=(const YlShRefLine& other);
  virtual ~YlShRefLine();

  // Draws the leader from `end` through the points and the end mark at the last point; the marker
  // counter is raised by one and given to the leader and its mark.
  virtual void draw(OdGiWorldDraw* wd, OdInt32 objectMark, OdInt32 looseMark, double markSize,
                    const OdGePoint3d& end, OdInt32& selectionMarker) const;

  const OdGePoint3d& pointAt(OdInt32 index) const;
  OdGePoint3d& pointAt(OdInt32 index);
  OdInt32 numPoints() const { return static_cast<OdInt32>(m_points.length()); }
  OdInt32 appendPoint(const OdGePoint3d& point);
  bool setPoint(OdInt32 index, const OdGePoint3d& point);
  bool insertPoint(OdInt32 index, const OdGePoint3d& point);
  bool removePoint(OdInt32 index);
  void removeAllPoints();
  void movePoint(OdInt32 index, const OdGeVector3d& offset);
  void getPoints(OdGePoint3dArray& points) const;

  OdDbObjectId objectId() const { return m_objectId; }
  void setObjectId(const OdDbObjectId& id);
  bool hasObject() const { return m_hasObject; }
  void setHasObject(bool value) { m_hasObject = value; }
  bool markSide() const { return m_markSide; }
  void setMarkSide(bool value) { m_markSide = value; }
  OdInt32 marker() const { return m_marker; }
  void setMarker(OdInt32 marker) { m_marker = marker; }
  const OdGeVector3d& objectVector() const { return m_objectVector; }
  // Replaces the offset; whether it is valid stays as it was.
  void setObjectVector(const OdGeVector3d& vector) { m_objectVector = vector; }
  bool objectVectorValid() const { return m_objectVectorValid; }
  void resetObjectVector() { m_objectVectorValid = false; }
  // The offset of points[0] from the first point of the bar `marker` of the object when that is a bar
  // cut; for another object the vector stays invalid and is tried again at the next drawing.
  void updateObjectVector() const;
  // Where the line touches its bar when the bar's first point is now `barPoint`.
  OdGePoint3d objectPoint(const OdGePoint3d& barPoint) const;
  // Moves points[0] onto the outline of its bar, where the way from points[0] to `target` leaves it.
  void solveIntersections(const OdGePoint3d& target);

  OdResult transformBy(const OdGeMatrix3d& xform, bool force);

  OdResult dwgOutFields(OdDbDwgFiler* filer) const;
  // Refuses a negative point count or one beyond the data with eInvalidInput; the line changes only
  // when the whole record was read.
  OdResult dwgInFields(OdDbDwgFiler* filer);
  OdResult dxfOutFields(OdDbDxfFiler*) const { return eOk; }
  OdResult dxfInFields(OdDbDxfFiler*) { return eOk; }

private:
  OdGePoint3dArray m_points;
  bool m_hasObject = false;
  bool m_markSide = true;
  OdDbObjectId m_objectId;
  OdInt32 m_marker = 0;
  // A cache of the bar's geometry, filled in by drawing as well.
  mutable OdGeVector3d m_objectVector;
  mutable bool m_objectVectorValid = false;
};

class PVREODESCRIPTION_API YlShRefLineNode {
public:
  YlShRefLineNode() = default;
  YlShRefLineNode(const YlShRefLineNode&) = delete;
  YlShRefLineNode& operator=(const YlShRefLineNode&) = delete;
  virtual ~YlShRefLineNode();

  // Draws every line, each ending at `end`: its point, or where the line towards the bubble's centre
  // meets the bubble.
  virtual void draw(OdGiWorldDraw* wd, OdInt32 objectMark, OdInt32 looseMark, double markSize,
                    const CAttachParam& end, OdInt32& selectionMarker) const;

  OdInt32 length() const { return static_cast<OdInt32>(m_lines.length()); }
  bool isEmpty() const { return m_lines.isEmpty(); }
  YlShRefLine* lineAt(OdInt32 index);
  const YlShRefLine* lineAt(OdInt32 index) const;
  YlShRefLine* firstLine() const { return isEmpty() ? nullptr : m_lines[0]; }
  OdInt32 append(YlShRefLine* line);
  bool removeAt(OdInt32 index);
  void removeAll();
  bool setAt(OdInt32 index, YlShRefLine* line, bool deleteOld);
  bool insertAt(OdInt32 index, YlShRefLine* line);

  void getAttachPoints(OdGePoint3dArray& points) const;
  void getObjectIds(OdDbObjectIdArray& ids) const;
  void getMarkers(OdArray<OdInt32>& markers) const;
  // The number of lines, each pair of lines to the same bar of one cut counted once.
  OdInt32 countDescribedBars() const;
  // Appends each line's cut and the definition of its bar (a yard bar's base definition); lines whose
  // object does not open are passed over. False at the first object that opens and is no bar cut.
  bool getBarsAndDefinitions(OdDbObjectIdArray& cuts, OdDbObjectIdArray& definitions) const;
  // The lines to one of `ids` go when their object opens for write as a bar cut, which first lets go of
  // the description; the others stay.
  void removeStrangeLines(const OdDbObjectIdArray& ids, const OdDbObjectId& descriptionId);
  // Removes the lines whose object is null or erased.
  void removeOrphanLines();

  OdResult transformBy(const OdGeMatrix3d& xform, bool force);
  OdResult dwgOutFields(OdDbDwgFiler* filer) const;
  OdResult dwgInFields(OdDbDwgFiler* filer);
  OdResult dxfOutFields(OdDbDxfFiler*) const { return eOk; }
  OdResult dxfInFields(OdDbDxfFiler*) { return eOk; }

private:
  OdArray<YlShRefLine*> m_lines;
};

class PVREODESCRIPTION_API YlShRefLineNodeArray {
public:
  YlShRefLineNodeArray() = default;
  YlShRefLineNodeArray(const YlShRefLineNodeArray&) = delete;
  YlShRefLineNodeArray& operator=(const YlShRefLineNodeArray&) = delete;
  virtual ~YlShRefLineNodeArray();

  // Draws node i from attach segment i (start and end given in `segments`, two points a segment; a
  // missing segment leaves the node ending on the circle). A failing node is reported and skipped.
  virtual void draw(OdGiWorldDraw* wd, const OdGePoint3dArray& segments, bool toSegmentEnd,
                    const OdGePoint3d& center, double radius, OdInt32& selectionMarker) const;
  virtual OdInt32 reserved(void*) { return 0; }

  OdInt32 lengthRefLineNode() const { return static_cast<OdInt32>(m_nodes.length()); }
  YlShRefLineNode* refLineNode(OdInt32 index);
  const YlShRefLineNode* refLineNode(OdInt32 index) const;
  OdInt32 appendNode(YlShRefLineNode* node);
  bool appendRefLine(OdInt32 nodeIndex, YlShRefLine* line);
  YlShRefLine* refLineAt(OdInt32 nodeIndex, OdInt32 lineIndex) const;
  bool setAt(OdInt32 index, YlShRefLineNode* node, bool deleteOld);
  bool insertAt(OdInt32 index, YlShRefLineNode* node);
  bool removeAt(OdInt32 index);
  void removeAll();
  // Exchanges nodes and marks with `other`: a record read aside takes its place whole.
  void swap(YlShRefLineNodeArray& other);

  bool diffTypes() const { return m_diffTypes; }
  void setDiffTypes(bool value) { m_diffTypes = value; }
  OdInt32 unitaryMark() const { return m_unitaryMark; }
  void setUnitaryMark(OdInt32 value) { m_unitaryMark = value; }
  OdInt32 looseMark() const { return m_looseMark; }
  void setLooseMark(OdInt32 value) { m_looseMark = value; }
  OdInt32 objectMark() const { return m_objectMark; }
  void setObjectMark(OdInt32 value) { m_objectMark = value; }
  double markSize() const { return m_markSize; }
  void setMarkSize(double value) { m_markSize = value; }

  OdInt32 numLines() const;
  YlShRefLine* firstLine() const;
  OdDbObjectId getFirstObjectId() const;
  void getAttachPoints(OdGePoint3dArray& points) const;
  void getAllPoints(OdGePoint3dArray& points) const;
  // Each node's objects, an object listed once per node.
  void getDescObjects(OdDbObjectIdArray& ids) const;
  void getBarNumbers(OdArray<OdInt32>& numbers) const;
  OdInt32 countDescribedBars() const;
  bool allNodesEmpty() const;
  bool setLastPoint(const OdGePoint3d& point);
  void setFirstObjectId(const OdDbObjectId& id);
  void removeOrphanLines();
  // The object `erased` went: its lines go, and the description (open for write) with the last line.
  // When the object comes back outside undo (OOPS), the lines its erase took come back where they were.
  void notifyErase(const OdDbObjectId& erased, bool erasing, OdDbObject* description);
  // Line g, counted node by node, gets `point` as points[0] and its offset from the bar anew; false when
  // no line has that index.
  bool moveGripOnObject(OdInt32 lineIndex, const OdGePoint3d& point);
  // The cut changed: its lines follow their bars, keeping their offsets; a line whose bar left the row
  // goes (unless `dropGoneBars` is false). The caller erases the description when no line is left. A cut
  // that moved by `motion` while the description stayed turns its lines' offsets with it first.
  void notifyChangedCut(const YlRcBarCut* cut, bool dropGoneBars = true, const OdGeMatrix3d* motion = nullptr);
  // The row dimension changed: its lines move onto the part of its dimension line over the bars
  // firstBar to lastBar, to the point nearest where they were.
  void notifyChangedDimension(const YlShBarRowDimension* dimension, OdInt32 firstBar, OdInt32 lastBar);
  // The description is erased (or comes back): the cuts and row dimensions its lines lead to are told,
  // objects of those exact classes only. An object that fails to open, unless its id is null, ends the
  // walk; the answer is always eOk.
  OdResult notifyErasedDescription(OdDbObject* description, bool erasing);
  // Registers the description with every bar cut its lines lead to, each cut once.
  OdResult notifyBarCut(const OdDbObjectId& descriptionId);
  void removeStrangeLines(const OdDbObjectIdArray& ids, const OdDbObjectId& descriptionId);
  // false as soon as a node answers false, else whether any definition was found.
  bool getBarsAndDefinitions(OdDbObjectIdArray& cuts, OdDbObjectIdArray& definitions) const;
  // Moves the points given by index, counted over every point of every line node by node (the order of
  // getAllPoints); eInvalidInput when an index matches no point, the others are moved all the same.
  OdResult moveStretchPoints(const OdIntArray& indices, const OdGeVector3d& offset);
  // Where a line leaves the description, given its point on the object and its node.
  using LeavingPoint = std::function<OdGePoint3d(const OdGePoint3d& objectPoint, OdInt32 node)>;
  // Every line as kit lines on the layer through its points, from where it leaves the description first
  // when `leaving` is given.
  void explode(OdRxObjectPtrArray& entities, const OdDbObjectId& layerId, const LeavingPoint& leaving = nullptr) const;
  // The five end-mark settings from a settings record, the size in drawing units.
  void applySettings(const TZDataIteming& settings);
  // Whether the single leaders of two descriptions cross, each running from its description's end
  // through its points; false unless both have exactly one line.
  bool linesIntersect(const OdGePoint3d& ownEnd, const YlShRefLineNodeArray& other, const OdGePoint3d& otherEnd) const;

  OdResult transformBy(const OdGeMatrix3d& xform, bool force);
  OdResult dwgOutFields(OdDbDwgFiler* filer) const;
  // Refuses a negative node or line count, or one beyond the data, with eInvalidInput; the nodes are
  // replaced only when the whole block was read.
  OdResult dwgInFields(OdDbDwgFiler* filer);
  OdResult dxfOutFields(OdDbDxfFiler*) const { return eOk; }
  OdResult dxfInFields(OdDbDxfFiler*) { return eOk; }

private:
  // A line an erase took, with its place; not filed: it serves the object's return in this session only
  // (undo and redo give the lines back from the description's own record).
  struct GoneLine {
    OdDbObjectId object;
    OdInt32 node = 0;
    OdInt32 at = 0;
    std::shared_ptr<YlShRefLine> line;
  };
  void keepGoneLines(const OdDbObjectId& erased);
  void bringBackLines(const OdDbObjectId& restored);

  OdArray<YlShRefLineNode*> m_nodes;
  std::vector<GoneLine> m_gone;
  bool m_diffTypes = false;
  OdInt32 m_unitaryMark = 0;
  OdInt32 m_looseMark = 0;
  OdInt32 m_objectMark = 0;
  double m_markSize = 0.0;
};

// A new kit line from start to end; throws eNotInitializedYet when the line class is not registered.
PVREODESCRIPTION_API OdDbLinePtr makeLine(const OdGePoint3d& start, const OdGePoint3d& end);
