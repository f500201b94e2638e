// The scale label of a cut view: a text whose stored string is only a prefix; it shows the prefix and the
// view's scale as 1:n, n the drawing scale divided by the view's scale, made afresh at every drawing.
#pragma once

#include "DbText.h"
#include "GiTextStyle.h"
#include "OdString.h"
#include "PvReoCutViewApi.h"

class YlRcDraw;

class PVREOCUTVIEW_API YlRcCutViewScale : public OdDbText {
  ODRX_DECLARE_MEMBERS(YlRcCutViewScale);

public:
  YlRcCutViewScale();
  YlRcCutViewScale(const OdGePoint3d& position, const OdString& text, double viewScale, const OdDbObjectId& textStyleId,
                   double height, double rotation);
  ~YlRcCutViewScale() override;

  double getScaleCutScale() const;
  void setScaleCutScale(double viewScale);
  // The label for a drawing scale: the prefix, a blank and 1:n with n at two decimals, trailing zeros
  // dropped; a view scale of 0 or less shows the prefix alone.
  static OdString labelText(const OdString& prefix, double drawingScale, double viewScale);
  // The drawing scale of the working drawing's settings, 50 without them.
  static double drawingScale();

  void makeDraw(YlRcDraw* draw) const;
  void makeTextStyle() const;

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
  void saveAs(OdGiWorldDraw* worldDraw, int version) const override;
  // Any grip moves the whole label.
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  // MIRROR while MIRRTEXT is 0: the label reads as before, left to right, in the place the mirror gave its
  // box, as the host keeps its own texts (it leaves a text that draws itself to its own transform).
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // The text's record, Int32 31, Int32 the version (0), the view scale; a later version is a proxy.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // The text's part, then the view scale; a record without the scale reads as a label of unknown scale
  // (scale 0: the prefix alone), never as one of the default scale.
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdInt32 m_version = 0;
  double m_viewScale = 1.0;
  mutable OdDbObjectId m_textStyleId;  // the text's, refreshed before each drawing
  mutable OdGiTextStyle m_style;       // made by makeTextStyle
};
typedef OdSmartPtr<YlRcCutViewScale> YlRcCutViewScalePtr;
