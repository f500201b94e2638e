// Services of the program that hosts the kit: finding support files, texts of result codes, and the
// working database (held opaquely here; the database is not part of the run time).
#pragma once

#include "RxObject.h"

class OdDbDatabase;
class OdDbBaseDatabase;
class OdDbPlotSettingsValidator;
class OdDbLayoutManager;

class ORVA_KIT_API OdDbHostAppServices : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbHostAppServices);

public:
  enum FindFileHint {
    kDefault = 0,
    kFontFile = 1,
    kCompiledShapeFile = 2,
    kTrueTypeFontFile = 3,
    kEmbeddedImageFile = 4,
    kXRefDrawing = 5,
    kPatternFile = 6,
    kARXApplication = 7,
    kFontMapFile = 8,
    kUnderlayFile = 9,
    kTXApplication = 10,
  };

  OdDbHostAppServices();
  ~OdDbHostAppServices() override;

  // The full path of a support file: the name as given when that file exists, else the name searched in
  // the program's folder; an empty text when not found.
  virtual OdString findFile(const OdString& fileName, OdDbBaseDatabase* database = nullptr,
                            FindFileHint hint = kDefault);
  // The text of a result code.
  virtual OdString getErrorDescription(unsigned int code);
  virtual const OdString program();
  virtual const OdString product();
  virtual const OdString companyName();

  // The kit's validator and layout manager, one of each per process.
  virtual OdDbPlotSettingsValidator* plotSettingsValidator();
  virtual OdDbLayoutManager* layoutManager();

  virtual OdDbDatabase* workingDatabase() const;
  virtual void setWorkingDatabase(OdDbDatabase* database);

  // The release of the hosting program (major, minor); plug-ins choose behaviour by it.
  int releaseMajorVersion() const { return m_releaseMajor; }
  int releaseMinorVersion() const { return m_releaseMinor; }
  void setReleaseVersion(int major, int minor) {
    m_releaseMajor = major;
    m_releaseMinor = minor;
  }

private:
  OdDbDatabase* m_workingDatabase = nullptr;
  int m_releaseMajor = 22;
  int m_releaseMinor = 0;
};
typedef OdSmartPtr<OdDbHostAppServices> OdDbHostAppServicesPtr;

// The services given to odInitialize, or the kit's default.
ORVA_KIT_API OdDbHostAppServices* oddbHostAppServices();
