// The base of every description entity: texts as mask parts, the insertion point and text direction,
// the reference-line nodes with their end marks and the attach segments the layout computed. It files
// this common part, turns texts that would read upside down and forwards the text and leader edits.
#pragma once

#include "DescString.h"
#include "YlRcEntity.h"
#include "YlShRefLine.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "PvReoDescriptionApi.h"
#include "StoreGeomAndText.h"
#include "YlTzTextStyle.h"

class PickfirstOrPreviousSelection;
class OdDbIdMapping;
class TZDataIteming;

class PVREODESCRIPTION_API YlShDescription : public YlShEntity {
  ODRX_DECLARE_MEMBERS(YlShDescription);
  PVREODESCRIPTION_HEAP_OPERATORS();

protected:
  YlShDescription();

public:
  ~YlShDescription() override;

  // Record: the kit's entity part, the strings, Int32 31, Int32 4, the ids, points and vectors, the
  // attach segments, two flags and the reference-line block. A newer level keeps the object a proxy.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  // Left to the subclasses, which call these bodies: the kit's own audit and listing.
  OdResult audit(OdDbAuditInfo* info) override = 0;
  void subList() const override = 0;

  OdGePoint3d insertPoint() const;
  virtual void setInsertPoint(const OdGePoint3d& point);
  OdDbObjectId textStyle() const;
  void setTextStyle(const OdDbObjectId& id);
  OdDbObjectId auxId() const;
  void setAuxId(const OdDbObjectId& id);
  double attachLen() const;
  bool attachLineExists() const;
  bool attachLinePerpToText() const;
  OdGeVector3d getTextSize() const;
  OdGeVector3d ucsXAxis() const;
  OdGeVector3d textDirection() const;
  double widthFactor() const;
  double distFromEdge() const;

  // The text angle under the readability rule; a non-finite angle leaves the direction as it was.
  virtual void setAngle(double angle);
  double getTextAngle() const;
  double getAngle() const { return getTextAngle(); }
  // Whether `xform` turns the text to face the other way once the readability rule is applied.
  bool getTextAngleFlip(const OdGeMatrix3d& xform) const;

  bool isCloned() const;
  void setIsCloned(bool value);

  // Texts.
  int length() const { return m_strings.length(); }
  int getLength() const { return m_strings.length(); }
  void appendString(const DescString& s);
  bool InsertString(int index, const DescString& s);
  DescString& operator[](int index);
  const DescString& operator[](int index) const;
  OdGeVector3d getShiftVectorAt(int index) const;
  void setShiftVectorAt(int index, const OdGeVector3d& shift);
  // Replaces string i; a string of kind 0 has no leaders, so node i becomes none.
  void setString(int index, const DescString& s);
  // Removes string i and node i.
  void removeString(int index);

  // The layout's texts, their points and the attach segments.
  StoreGeomAndText& attachLines() { return m_attachLines; }
  const StoreGeomAndText& attachLines() const { return m_attachLines; }
  int attachSegmentCount() const { return m_attachLines.lineCount(); }
  // Sets segment `index`, or appends it at the count.
  void setAttachSegment(int index, const OdGePoint3d& start, const OdGePoint3d& end);
  // An empty slot answers two origin points.
  void getAttachSegment(int index, OdGePoint3d& start, OdGePoint3d& end) const;
  // Start and end of every attach segment, in order, as the reference lines draw from them.
  OdGePoint3dArray attachSegmentPoints() const;
  void setAttachLineExists(bool value);
  void setAttachLinePerpToText(bool value);

  // Reference lines.
  YlShRefLineNodeArray& refLineNodes() { return m_refLineNodes; }
  const YlShRefLineNodeArray& refLineNodes() const { return m_refLineNodes; }
  OdInt32 lengthRefLineNode() const { return m_refLineNodes.lengthRefLineNode(); }
  YlShRefLineNode* refLineNode(OdInt32 index) { return m_refLineNodes.refLineNode(index); }
  const YlShRefLineNode* refLineNode(OdInt32 index) const { return m_refLineNodes.refLineNode(index); }
  OdInt32 appendNode(YlShRefLineNode* node);
  bool appendRefLine(OdInt32 nodeIndex, YlShRefLine* line);
  // Node 0, or node 1 when node 0 is none, a new node when there is none yet.
  bool appendRefLine(YlShRefLine* line);
  YlShRefLine* refLineAt(OdInt32 nodeIndex, OdInt32 lineIndex) const;
  // Line `index` counted over node 0, then node 1; false beyond them.
  bool removeLine(OdInt32 index);
  OdInt32 refLineCount() const;
  bool changeDescriptionObjectId(const OdDbObjectId& oldId, const OdDbObjectId& newId);
  // Lines of copied objects take the copies' ids.
  virtual void xlateCopyAll(OdDbIdMapping& idMap);

  // The described objects: with `flag` the objects themselves, without it what the lines lead to.
  virtual void getDescObjects(OdDbObjectIdArray& ids, bool flag) const = 0;
  // The bar of every reference line, node by node.
  virtual void getBarNumbers(OdArray<OdInt32>& numbers) const = 0;
  // Where a reference line from `from` meets the bubble.
  virtual void getSecondPoint(const OdGePoint3d& from, OdGePoint3d& out) const = 0;
  // Where a reference line from `from` leaves the description at attach segment `index`.
  virtual void getLastRefLinePoint(const OdGePoint3d& from, OdGePoint3d& out, int index) const = 0;
  // The cut views of the first described object; one null id when it does not open as a rebar entity.
  virtual void getCutViewId(OdDbObjectIdArray& ids) const;
  // Whether a row dimension lists this description among its own.
  bool isThisDescForDim() const;

  // Moves the texts under the readability rule; the leaders follow as the running command asks.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  // A description of a row dimension is copied only with its dimension, its cuts or its schemes.
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // A copy an insert brings into model space is moved by the insert with everything it brought, its bars
  // among them: its leaders go along at that move.
  OdDbObjectPtr subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  bool placedByInsert() const { return m_placedByInsert; }
  // End points: the insertion point of every laid-out text.
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform,
                             OdGePoint3dArray& snapPoints, OdIntArray& geomIds) const override;

  // The style the outer texts are drawn in, as the last makeTextStyle left it.
  const YlTzTextStyle& outerTextStyle() const { return m_outerTextStyle; }

  // Not provided by the base: 3 (not implemented) and 4 (not applicable) in the host's codes.
  Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, char16_t*& text) override;
  virtual int getDescriptionMask(char* buffer, int size) const;

protected:
  // Where text `index` of the layout stands.
  virtual OdGePoint3d getStringInsertPoint(int index) const = 0;
  // The outer texts' style from the text style record (the drawing's current one when none is set),
  // with the width factor and the height of the description.
  virtual void makeTextStyle();
  virtual void commonInit();
  // Takes the attach line, text, end-mark and distance settings; sizes converted to drawing units.
  void readSettings(const TZDataIteming& settings);
  // The attach length the settings of the moment give, in drawing units; false without settings.
  virtual bool attachLenOfSettings(double& length) const;
  virtual OdDbObjectId getFirstObjectId() const;
  // The leaders' offsets from the bars of the cuts the command carries (picked, or with their view) turned
  // as those cuts are, for a description that stays while they turn: its leaders follow them by bar point
  // plus offset.
  void turnOffsetsOfCarriedCuts(const OdGeMatrix3d& xform);
  // The selection a transform goes by: while no command runs (the automation's calls) only a set gripped
  // now, the previous set being whatever an earlier command left; the views moving then say themselves
  // that they carry their cuts.
  static PickfirstOrPreviousSelection selectionNow(const OdString& command);

  DescStringArray m_strings;
  OdDbObjectId m_textStyle;
  OdDbObjectId m_auxId;
  OdGePoint3d m_insertPoint;
  OdGeVector3d m_ucsXAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_textDirection = OdGeVector3d::kXAxis;
  OdGeVector3d m_textSize = OdGeVector3d::kXAxis;
  double m_widthFactor = 0.0;
  double m_distFromEdge = 0.0;
  YlShRefLineNodeArray m_refLineNodes;
  YlTzTextStyle m_outerTextStyle;
  StoreGeomAndText m_attachLines;
  bool m_attachLineExists = false;
  bool m_attachLinePerpToText = false;
  // Not stored in a drawing: read, the description takes it from the settings of its own drawing.
  // Another drawing is current while a drawing is read, so it is taken once its drawing is the working
  // one (attachLen), before it lays anything out.
  mutable double m_attachLen = 0.0;
  mutable bool m_attachLenOfDrawing = false;
  bool m_isCloned = false;
  bool m_placedByInsert = false;  // not filed: only the insert's own move follows the clone
};
typedef OdSmartPtr<YlShDescription> YlShDescriptionPtr;
