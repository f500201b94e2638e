// OdDbRasterVariables: the drawing's image settings (RASTERVARIABLES, kept in the named objects
// dictionary under "ACAD_IMAGE_VARS"): whether image frames show, the display quality and the units an
// image's size is given in.
#pragma once

#include "DbObject.h"

class ORVA_KIT_API OdDbRasterVariables : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbRasterVariables);

public:
  enum FrameSettings { kImageFrameInvalid = -1, kImageFrameOff = 0, kImageFrameAbove = 1, kImageFrameBelow = 2 };
  enum ImageQuality { kImageQualityInvalid = -1, kImageQualityDraft = 0, kImageQualityHigh = 1 };
  // The units of OdDbRasterImageDef (0 none, 2 millimetre, ... 9 foot).
  typedef OdInt16 ImageUnits;

  OdDbRasterVariables();
  ~OdDbRasterVariables() override;

  // The drawing's variables, made (and entered in the dictionary) on first use.
  static OdSmartPtr<OdDbRasterVariables> openRasterVariables(OdDbDatabase* database, OdDb::OpenMode mode);

  FrameSettings imageFrame() const;
  void setImageFrame(FrameSettings value);
  ImageQuality imageQuality() const;
  void setImageQuality(ImageQuality value);
  ImageUnits userScale() const;
  void setUserScale(ImageUnits units);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdInt16 m_frame = kImageFrameAbove, m_quality = kImageQualityHigh, m_units = 0;
};
typedef OdSmartPtr<OdDbRasterVariables> OdDbRasterVariablesPtr;
