// The plot library's start and end inside the host: its run-time classes, its module handle, the
// reactors it hooks into the host (new documents' layouts get the default device; CPLOTSTYLE and
// PRINTSTYLEPATH are guarded) and the default plot device.
#pragma once

#include <vector>

#include "OvEd.h"
#include "OvPlExport.h"
#include "OvPlHostAppServices.h"
#include "win/types.h"

// Guards two system variables: CPLOTSTYLE must name a style of the active plot-style table or one of
// "BYLAYER", "BYBLOCK", "Normal"; PRINTSTYLEPATH must name a path that exists. A refused value is set
// back and the change fails with the kit's error 5 carrying the message.
class OVPL_API OvPlSysvarReactor : public OvEditorReactor {
  ODRX_DECLARE_MEMBERS(OvPlSysvarReactor);

public:
  void sysVarWillChange(const char16_t* name) override;
  void sysVarChanged(const char16_t* name, bool success) override;
  const OdString& previousPlotStyle() const { return m_previousPlotStyle; }
  const OdString& previousStylePath() const { return m_previousStylePath; }

protected:
  void validateCPLOTSTYLE(OdDbDatabase* database);
  void validatePRINTSTYLEPATH(OdDbDatabase* database);

private:
  OdString m_previousPlotStyle;
  OdString m_previousStylePath;
  bool m_undoing = false;  // the notices of its own setting back are not checked again
};
typedef OdSmartPtr<OvPlSysvarReactor> OvPlSysvarReactorPtr;

class OVPL_API OvPlSystem {
public:
  // New documents get the layout-manager reactor, so their new layouts take the default device.
  class OVPL_API OvPlDocManagerReactor : public OvApDocManagerReactor {
  public:
    OvPlDocManagerReactor();
    ~OvPlDocManagerReactor() override;
    void documentCreated(OvApDocument* document) override;
    // Takes the layout reactor out of every layout manager it joined: they outlive the module.
    void detach();

  private:
    OvPlLayoutManagerReactorPtr m_layoutReactor;
    std::vector<OdDbLayoutManager*> m_joined;
  };

  // Registers the classes (a second start: the kit's error 313 of the first), keeps the library's
  // handle ("Can't load Plot.dll" without it), hooks the reactors and sets the default device: the
  // user's default printer preference, or for "None" the system's default printer.
  static void initialize();
  // Unhooks the reactors and unregisters the classes (the kit's error 255 at the first not registered).
  static void uninitialize();
  static HMODULE hInstance();

private:
  static HMODULE m_hInstance;
  static OdSmartPtr<OvPlDocManagerReactor> m_spPlDocReactor;
  static OvPlSysvarReactorPtr m_spPlSysvarReactor;
};
