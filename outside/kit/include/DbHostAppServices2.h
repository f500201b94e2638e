// A host program's further services: its progress meter, the TrueType file of a font description, a
// bitmap graphics device and the hatch-pattern manager.
#pragma once

#include "DbHostAppServices.h"
#include "Gs.h"

// The progress of a long operation as the host shows it.
class ORVA_KIT_API OdDbHostAppProgressMeter {
public:
  virtual ~OdDbHostAppProgressMeter();
  virtual void start(const OdString& displayString = OdString()) = 0;
  virtual void stop() = 0;
  virtual void meterProgress() = 0;
  virtual void setLimit(int max) = 0;
};

// The font a text style asks for: face name, bold, italic, character set, pitch and family.
class ORVA_KIT_API OdTtfDescriptor {
public:
  OdTtfDescriptor() = default;
  OdTtfDescriptor(const OdString& typeface, bool bold, bool italic, int charSet, int pitchAndFamily)
      : m_typeface(typeface), m_bold(bold), m_italic(italic), m_charSet(charSet), m_pitchAndFamily(pitchAndFamily) {}
  const OdString& typeface() const { return m_typeface; }
  bool isBold() const { return m_bold; }
  bool isItalic() const { return m_italic; }
  int charSet() const { return m_charSet; }
  int pitchAndFamily() const { return m_pitchAndFamily; }

private:
  OdString m_typeface;
  bool m_bold = false;
  bool m_italic = false;
  int m_charSet = 0;
  int m_pitchAndFamily = 0;
};

// The hatch patterns a program knows; made through its run-time class, told the services it serves.
class ORVA_KIT_API OdHatchPatternManager : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdHatchPatternManager);

public:
  OdHatchPatternManager();
  ~OdHatchPatternManager() override;
  virtual void setApplicationService(OdDbHostAppServices* services);
  OdDbHostAppServices* applicationService() const { return m_services; }

private:
  OdDbHostAppServices* m_services = nullptr;
};
typedef OdSmartPtr<OdHatchPatternManager> OdHatchPatternManagerPtr;

class ORVA_KIT_API OdDbHostAppServices2 : public OdDbHostAppServices {
  ODRX_DECLARE_MEMBERS(OdDbHostAppServices2);

public:
  OdDbHostAppServices2();
  ~OdDbHostAppServices2() override;
  // The program's meter (null: none); the kit hands it back when done.
  virtual OdDbHostAppProgressMeter* newProgressMeter();
  virtual void releaseProgressMeter(OdDbHostAppProgressMeter* meter);
  // The file of a TrueType font; false when none is found.
  virtual bool ttfFileNameByDescriptor(const OdTtfDescriptor& description, OdString& fileName);
  // The device that renders into a bitmap; null when the program offers none.
  virtual OdGsDevicePtr gsBitmapDevice();
  // The program's hatch-pattern manager, made on first use (the kit's OdError 255 when its class is not
  // registered).
  virtual OdHatchPatternManagerPtr patternManager();

private:
  OdHatchPatternManagerPtr m_patterns;
};
typedef OdSmartPtr<OdDbHostAppServices2> OdDbHostAppServices2Ptr;
