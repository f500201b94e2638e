// The cut line mark: drawn inside one cut view (its owner) along the line from which a further cut view
// (the mark's cut view) was made. That view keeps the mark as its owner mark, the owner keeps it among its
// cut lines. The mark draws the line whole or as two end strokes, a symbol at each end pointing to the
// depth side, the cut's name at both ends and, while it is not in a drawing yet, the depth of the cut.
#pragma once

#include <array>
#include <memory>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "PvReoCutViewApi.h"
#include "TzMark.h"
#include "YlRcEntity.h"

struct CCutViewData;
class OdDbDatabase;
class YlRcDraw;

class PVREOCUTVIEW_API YlRcCutViewMark : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcCutViewMark);

public:
  // The texts are kept in buffers of this many characters, the terminator included; a longer text is cut.
  static constexpr int kTextCapacity = 1000;

  YlRcCutViewMark();
  // A mark in the plane of the drawing (both z set to 0), running from left to right: a second point left
  // of the first (strictly between 90 and 270 degrees from it) swaps the two. The layer is the layer
  // standard's for the name; the labels are placed.
  YlRcCutViewMark(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint, double lineLength,
                  double lineThickness, bool lineContinuous, const OdGeVector3d& depth, const OdChar* lineType,
                  TZMark::MarkSymbol symbol, double symbolLength, const OdChar* text, const OdChar* textStyle,
                  double textHeight, double textWidth, TZMark::TextAngle textAngle, const OdChar* layer,
                  const OdDbObjectId& ownerId);

  double getLineLength() const;
  void getLinePoints(OdGePoint3d& first, OdGePoint3d& second) const;
  double getLineThickness() const;
  const OdChar* getLineType() const;
  bool getMarkNoTransformBy() const;
  void setMarkNoTransformBy(bool once);
  TZMark::MarkSymbol getMarkSymbol() const;
  double getSymbolLength() const;
  TZMark::TextAngle getTextAngle() const;
  double getTextHeight() const;
  double getTextWidth() const;
  const OdChar* getTextStyle() const;
  bool isLineCont() const;
  // Above 0 the mark may be erased without one of its views (the owner erasing what it holds).
  void pushEraseCheck();
  void popEraseCheck();

  // The cut view made from this cut line, and the view the mark lies in; the setters need write access.
  OdDbObjectId getMarkCutId() const;
  void setMarkCutId(const OdDbObjectId& id);
  OdDbObjectId getMarkOwnerId() const;
  void setMarkOwnerId(const OdDbObjectId& id);

  void setVisibility(bool mark, bool symbol, bool text);
  // The symbol and text flags through the pointers that are not null; answers whether the mark is shown.
  bool getVisibility(bool* symbol, bool* text) const;
  // The label; its positions stay where they are.
  void setText(const OdChar* text);
  const OdChar* getText() const;
  // The mark's own fields of a view's edit record; the labels are placed afresh.
  void setCutViewEditData(const CCutViewData* data);

  // Line direction and label direction; with placeTexts the label positions too.
  void solveMark(bool placeTexts);
  // The label direction of the mark's text angle (the argument is not used).
  void setTextDirection(TZMark::TextAngle angle);
  // Binds the line type and "CONTINUOUS" in the mark's drawing, the working one for a mark not in one.
  OdResult setLineTypeId();

  virtual void setPropertiesFrom(const OdDbEntity* entity, bool doSubents = true);
  void setLayer(const OdDbObjectId& layerId, bool doSubents = true) override;
  void setLayer(const OdString& layerName, bool doSubents = true) override;
  void setLinetype(const OdString& linetypeName, bool doSubents = true) override;
  // The layer standard's layer of the cut line mark under the name; the kit's answer when it gives none.
  virtual OdResult setMarkLayer(const OdChar* layerName, bool doSubents);
  virtual void makeDraw(YlRcDraw* draw) const;
  virtual void drawLine(YlRcDraw* draw) const;
  virtual void drawSymbol(YlRcDraw* draw) const;
  virtual void drawText(YlRcDraw* draw) const;
  virtual void drawDepth(YlRcDraw* draw) const;

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
  void saveAs(OdGiWorldDraw* worldDraw, int saveType) const override;
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  void subList() const override;
  OdResult audit(OdDbAuditInfo* auditInfo) override;
  OdResult subSetVisibility(OdDb::Visibility visibility, bool doSubents) override;
  // Erasing the mark alone is refused (5): one of its views must be erased with it. Both views follow.
  OdResult subErase(bool erasing) override;
  // A mark copied without its cut view gives no copy.
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  void setColor(const OdCmColor& color, bool doSubents = true) override;
  void setColorIndex(OdUInt16 colorIndex, bool doSubents = true) override;
  void setLinetype(const OdDbObjectId& linetypeId, bool doSubents = true) override;
  void setLinetypeScale(double scale, bool doSubents = true) override;

  // Closed after a move (not under YLRCCOPYALL), the mark carries it over to its cut view: the move of the
  // mark alone (or of its middle grip) moves the view's cut plane and depth through the owner view's cut
  // matrix, a depth change its depth; under GRIP_STRETCH the view's cut is made again from the mark; a view
  // moved together with the mark keeps its cut. Nothing is carried over when the owner view does not open.
  void subClose() override;
  // MOVE of the mark alone keeps the motion for the close; then transformBy with the carry-over.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  // Points, depth and directions moved (once not, when set to ignore its next move); with carryOver, a
  // mark in a drawing has its view's update pending.
  virtual OdResult transformBy(const OdGeMatrix3d& xform, bool carryOver);
  using YlRcEntity::transformBy;
  // End snaps at the line's ends (or the nearest stroke end), middle snaps at its middle (or the nearer
  // stroke's).
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                             const OdGePoint3d& last, const OdGeMatrix3d& view, OdGePoint3dArray& points,
                             OdIntArray& geometry) const override;
  // In canonical order: first text (when shown), first point, the first stroke's middle and inner end
  // (strokes only), the middle, the second stroke's inner end and middle, the second point, the second
  // text, the middle of the depth line. Stretch points are the same.
  OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
  // The lowest canonical grip dragged acts: texts, line ends and stroke ends along the line, the middle
  // moves the mark (and the view's cut), the depth grip the depth (and the view's).
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& points) const override;
  // Only the stroke ends follow a stretch: all four the whole mark, both of a stroke that stroke.
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;

  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
  void notifyErase(const OdDbObject*, bool) override {}
  // Record: the entity's part, Int32 31, Int32 the class version (2), then the mark's fields. A version
  // above 2 is not read (the object becomes a proxy). A file read binds the line types again.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // Only the entity's part travels through DXF.
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  // What the record files, kept together so that a read can fill a copy and take it whole.
  struct Filed {
    OdInt32 version = 2;
    OdDbObjectId ownerId;
    OdDbObjectId cutId;
    bool visible = false;
    OdGePoint3d linePoints[2];
    double lineThickness = 0.0;
    OdGeVector3d lineDirection;
    double lineLength = 0.0;
    char16_t lineType[kTextCapacity] = {};
    OdDbObjectId lineTypeId;
    bool lineContinuous = false;
    OdInt16 markSymbol = 0;
    double symbolLength = 0.0;
    bool symbolVisible = false;
    char16_t text[kTextCapacity] = {};
    char16_t textStyle[kTextCapacity] = {};
    OdGeVector3d textDirection;
    double textHeight = 0.0;
    double textWidth = 0.0;
    OdInt16 textAngle = 0;
    bool textVisible = false;
    OdGePoint3d textPositions[2];
    OdGeVector3d depth;
    double linetypeScale = 1.0;
  };

  OdGeVector3d strokeVector() const;
  // The grips the indices name, by canonical number.
  std::array<bool, 10> canonicalGrips(const OdIntArray& indices) const;
  // A grip at a line or stroke end moved along the line (canonical 1, 2, 3, 5, 6, 7; 103 and 105 a whole
  // stroke).
  void moveStrokeEnd(int canonical, const OdGeVector3d& along);
  void keepBeforeMove();

  // The line direction turned upward (5 degrees of tolerance past the vertical), so text along it reads
  // from left to right.
  OdGeVector3d uprightDirection() const;
  // Labels that would meet or pass the line's middle put beyond the line's ends, `gap` from them.
  void keepLabelsAtTheirEnds(const OdGeVector3d& u, double gap, const OdGePoint2d& size);
  OdDbDatabase* drawingDatabase() const;
  // setLineTypeId in the given drawing.
  OdResult bindLineTypes(OdDbDatabase* db);

  Filed m_filed;
  // Not filed.
  OdDbObjectId m_continuousLineTypeId;  // for the symbols and the depth
  bool m_cutViewUpdatePending = false;  // a move or grip edit still to be carried over to the cut view
  OdGeMatrix3d m_pendingMove;           // the translation still to be applied to the cut view's plane
  OdGeVector3d m_pendingDepthChange;
  bool m_noTransformOnce = false;
  OdInt32 m_eraseCheckDepth = 0;
  // The mark as it was before the move its view may still refuse; for one open.
  std::unique_ptr<Filed> m_beforeMove;
};
typedef OdSmartPtr<YlRcCutViewMark> YlRcCutViewMarkPtr;

// The id of the text style of that name in the database (the working one for null); null when there is none.
PVREOCUTVIEW_API OdDbObjectId TextStyleIdOrNull(const OdChar* name, OdDbDatabase* database);
