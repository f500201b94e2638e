// OrvaPlotStyleEditor.orx: the plot-style editor's application object, its resource guard, and the
// operations its commands, wizard and stand-alone program share.
#pragma once

#include "OvPsPlotStyleServices.h"
#include "ui/afx.h"

#define ORVA_PSE_API __attribute__((visibility("default")))

class ORVA_PSE_API OrvaPlotStyleEditorApp : public CWinApp {
protected:
  OrvaPlotStyleEditorApp();

public:
  ~OrvaPlotStyleEditorApp() override;
  // The one application object of the process, made on first use.
  static OrvaPlotStyleEditorApp* instance();
  static OrvaPlotStyleEditorApp* m_instance;

  BOOL InitInstance() override;
  // The language resource library through the host; null when it is missing.
  virtual HINSTANCE LoadAppLangResourceDLL();
  HINSTANCE resourceInstance() const { return m_resources; }

  DECLARE_MESSAGE_MAP()

private:
  HINSTANCE m_resources = nullptr;
};

// Makes the editor's resource library the current resource module for a scope.
class ORVA_PSE_API PSEResourceSentry {
public:
  PSEResourceSentry();
  virtual ~PSEResourceSentry();
  PSEResourceSentry(const PSEResourceSentry&) = delete;
  PSEResourceSentry& operator=(const PSEResourceSentry&) = delete;

private:
  HINSTANCE m_previous;
};

namespace pse {
// The resource module name of the editor's texts.
inline constexpr char16_t kResourceModule[] = u"ORVAPLOTSTYLEEDITORRES";

// A new table: colour-dependent with the 255 styles "Color 1".."Color 255", or named with "Normal"; one
// reference for the caller, null when the plot-style services are missing.
ORVA_PSE_API OvPsPlotStyleTablePtr createNewTable(bool colorDependent);
// Reads the file and edits it in the table editor; true when the user confirmed and the file was
// written.
ORVA_PSE_API bool editTableFile(const OdString& fileName, CWnd* owner);
// Edits a table already read; on OK the table takes the edits and is written to the file. True when the
// user confirmed and the file was written.
ORVA_PSE_API bool editTable(const OdString& fileName, OvPsPlotStyleTable* table, CWnd* owner);
// Help on a topic of the platform's help file; false when no help was shown.
ORVA_PSE_API bool showHelp(uint32_t topic);
// A text of the editor's resource library (empty when missing).
ORVA_PSE_API OdString resourceString(uint32_t id);
}  // namespace pse
