// The line description: a bar description that dimensions the span of the row it describes. Besides its
// bubble and texts it draws a dimension line parallel to the row with a mark at each end, two extension
// lines from the row past the dimension line and, when asked, the dimension text its row dimension gives.
// No reference lines and no attach segment.
#pragma once

#include "YlShBarDescription.h"

class PVREODESCRIPTION_API YlShBarLineDescription : public YlShBarDescription {
  ODRX_DECLARE_MEMBERS(YlShBarLineDescription);

public:
  YlShBarLineDescription();
  // The span starts at insertPoint and runs along `paraVec`; the dimension line lies `perpVecRatio` along
  // `perpVec` from it. A zero bubble offset puts the bubble just beyond the dimension line, one radius
  // along the row from its start.
  YlShBarLineDescription(const OdGePoint3d& insertPoint, const OdGeVector3d& paraVec, const OdGeVector3d& perpVec,
                         double perpVecRatio, const OdGeVector3d& descShiftVec, bool showDimText);
  ~YlShBarLineDescription() override;

  // Record: the bar description's, Int32 31, Int32 3, the span, the line, the bubble offset, the text
  // shift, the overshoot, the text flag, the dimension layer and four colours; levels 1 and 2 converted.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform,
                             OdGePoint3dArray& snapPoints, OdIntArray& geomIds) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  using YlShBarDescription::readSettings;
  // Also the mark kind and size of the dimension line's ends and the extension lines' overshoot.
  void readSettings() override;
  void calculate(StoreGeomAndText& store, bool refresh) override;

  virtual OdGeVector3d getParaVec() const { return m_paraVec; }
  OdGeVector3d getDescShiftVec() const;
  double getPerpVecRatio() const;
  using YlShBarDescription::getLayers;
  using YlShBarDescription::setLayers;
  virtual void getLayers(OdDbObjectId& own, OdDbObjectId& refLines, OdDbObjectId& innerText,
                         OdDbObjectId& outerText, OdDbObjectId& dimension) const;
  // The fifth layer, when given, is the dimension's and the entity's own.
  virtual void setLayers(const OdDbObjectId* own, const OdDbObjectId* refLines, const OdDbObjectId* innerText,
                         const OdDbObjectId* outerText, const OdDbObjectId* dimension);
  // Dimension text, dimension line, marks, extension lines.
  virtual void setColors(OdUInt16 text, OdUInt16 line, OdUInt16 marks, OdUInt16 extensionLines);
  // Moves the dimension line through the projection of the point; the bubble keeps its place by it.
  bool setDimLineOrigin(const OdGePoint3d& point);
  // One end mark of kind `kind` (1 stroke, 2 open arrow, 3 filled arrow, 4 circle, 5 filled circle, 6
  // oblique tick) with its tip at `point`, pointing along `direction`.
  virtual void drawMark(OdGiCommonDraw* draw, const OdGePoint3d& point, const OdGeVector3d& direction, OdInt32 kind,
                        double size);

protected:
  void drawItem(OdGiCommonDraw* draw, int& marker) override;
  void drawStrings(OdGiCommonDraw* draw, int& marker) override;
  void drawLines(OdGiCommonDraw* draw, int& marker) override;
  void getPoints(OdGePoint3dArray& points) const override;
  // Where the dimension text starts, or with `forGrip` its middle.
  void calculateDimTextInsertPoint(const char16_t* text, OdGePoint3d& point, const OdGiTextStyle& style,
                                   double height, bool forGrip) const;
  // The dimension text of the described bars; false when the row dimension gives none.
  bool getDimTextParams(const OdGiTextStyle*& style, OdDbObjectId& layer, char16_t* text, double& height) const;
  void calculateNewParamsFromOldOnes(const OdGeVector3d& n, double d, double unused, const OdGeVector3d& s,
                                     const OdGeVector3d& e);

private:
  // The kind of the described row dimension's descriptions; -1 without one.
  OdInt32 descKind() const;
  // The bubble centre: over the middle of the span for kinds 6 and 7.
  OdGePoint3d bubbleCenter() const;
  OdGePoint3d dimLineStart() const { return m_insertPoint + m_perpVec * m_perpVecRatio; }

  OdGeVector3d m_perpVec;
  double m_perpVecRatio = 0.0;
  double m_extLineOver = 0.0;
  bool m_showDimText = false;
  OdGeVector3d m_dimTextShift;
  OdGeVector3d m_paraVec;
  OdGeVector3d m_descShiftVec;
  OdDbObjectId m_dimLayerId;
  OdUInt16 m_dimColors[4] = {256, 256, 256, 256};
};
typedef OdSmartPtr<YlShBarLineDescription> YlShBarLineDescriptionPtr;
