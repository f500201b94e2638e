// OdDbRasterImageDef: the picture file a raster image shows (IMAGEDEF), shared by every image placed
// from it; OdDbRasterImageDefReactor: the small object by which an image tells its definition it uses it
// (IMAGEDEF_REACTOR). The kit reads only what it needs of a picture: its size in pixels, from a PNG's
// header.
#pragma once

#include "DbObject.h"
#include "Ge/GeVector2d.h"

class ORVA_KIT_API OdDbRasterImageDef : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbRasterImageDef);

public:
  // Group 281 of the format.
  enum Units { kNone = 0, kMillimeter = 2, kCentimeter = 3, kMeter = 4, kKilometer = 5, kInch = 8, kFoot = 9 };

  OdDbRasterImageDef();
  ~OdDbRasterImageDef() override;

  // The drawing's image dictionary ("ACAD_IMAGE_DICT" of the named objects dictionary), where the
  // definitions are kept by image name: made when missing; its id (null without a database).
  static OdDbObjectId createImageDictionary(OdDbDatabase* database);
  // The id of the dictionary, null while the drawing has none.
  static OdDbObjectId imageDictionary(OdDbDatabase* database);

  OdString sourceFileName() const;
  // The name only: the picture is not read (see load).
  OdResult setSourceFileName(const OdString& name);
  // Reads the picture's size in pixels from the file (PNG); eCantOpenFile or eInvalidInput leave the
  // definition unloaded with the size it had.
  OdResult load();
  // Lets go of the picture: the size stays as it was.
  void unload();
  bool isLoaded() const;
  // Size in pixels; (0, 0) until known.
  OdGeVector2d size() const;
  void setSize(const OdGeVector2d& pixels);
  // Size of a pixel in the resolution units (1, 1 when the file says nothing).
  OdGeVector2d resolutionMMPerPixel() const;
  // Components that are not finite and positive leave it as it was (eInvalidInput).
  OdResult setResolutionMMPerPixel(const OdGeVector2d& size);
  Units resolutionUnits() const;
  void setResolutionUnits(Units units);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdString m_file;
  OdGeVector2d m_size, m_pixel = OdGeVector2d(1.0, 1.0);
  bool m_loaded = false;
  OdInt16 m_units = kNone;
};
typedef OdSmartPtr<OdDbRasterImageDef> OdDbRasterImageDefPtr;

class ORVA_KIT_API OdDbRasterImageDefReactor : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbRasterImageDefReactor);

public:
  OdDbRasterImageDefReactor();
  ~OdDbRasterImageDefReactor() override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
};
typedef OdSmartPtr<OdDbRasterImageDefReactor> OdDbRasterImageDefReactorPtr;
