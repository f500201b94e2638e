// The engines the host plots with: the publish engine prints the plot's page range through the
// spooler, with a modeless printing dialog whose Cancel aborts the job.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

#include "OvPlPlotEngine.h"
#include "ui/afx.h"
#include "ui/afxext.h"

// Kept for the host's preview notices; nothing here uses it.
struct OVPL_API OVPL_PREVIEWENDPLOT {
  int32_t value = 0;
  OVPL_PREVIEWENDPLOT& operator=(const OVPL_PREVIEWENDPLOT& other) = default;
};

// Shows the job, its device and port, and the page being printed; Cancel aborts the job.
class OVPL_API OvPlPrintingDialog : public CDialog {
public:
  enum { IDD = 30722, kJob = 201, kDevice = 202, kPort = 203, kPage = 204 };
  OvPlPrintingDialog();  // the job is not aborted
  BOOL OnInitDialog() override;
  void OnCancel() override;
  // The process's abort flag: true after a printing dialog's Cancel, until the next dialog is made.
  static bool aborted();
};

class OVPL_API OvPlPlotPublishEngine : public OvPlPlotEngineImpl {
public:
  OvPlPlotPublishEngine();
  ~OvPlPlotPublishEngine() override;

  // The plot file in the output path for a job printed to "FILE:": the path itself when it names a
  // ".plt" or ".prn" file, else "<path>\\<stamp>_<JOB>.plt" with the first free stamp of `now` (date and
  // time, then "_1", "_2", ...). The job name loses a ".dwg" or ".dxf" and any folders.
  static OvString outputFileName(const OvString& outputPath, OvString& jobName, const std::tm& now);
  // The spooler's job name: at most 31 characters.
  static OvString spoolerJobName(const OvString& documentName);

  CPrintInfo* printInfo() const { return m_printInfo.get(); }
  OvPlPrintingDialog* printingDialog() const { return m_printingDialog.get(); }
  bool failed() const { return m_failed != 0; }
  // Whether a job the spooler refuses is told in a message box (so by default). A caller that hands the
  // reason on itself, as an automation client's plot does, turns it off: no box waits for a user there.
  void setTellsRefusal(bool tells) { m_tellsRefusal = tells; }

protected:
  Orva::ErrorStatus doBeginPlot(OvPlPlotProgress* progress, void* params) override;
  Orva::ErrorStatus doBeginDocument(OvPlPlotInfo& info, const OvString& documentName, void* params, long copies,
                                    bool plotToFile, const OvString& fileName) override;
  Orva::ErrorStatus doBeginGenerateGraphics(void* params) override;
  Orva::ErrorStatus doEndDocument(void* params) override;

private:
  void closeJob();

  std::unique_ptr<CPrintInfo> m_printInfo;
  std::unique_ptr<CDC> m_printerDC;
  std::unique_ptr<OvPlPrintingDialog> m_printingDialog;
  int32_t m_failed = 0;
  bool m_tellsRefusal = true;
};

// Shows the plotted page in a print-preview window of its own: beginDocument opens it and
// beginGenerateGraphics runs its messages until the user closes it.
class OVPL_API OvPlPlotPreviewEngine : public OvPlPlotEngineImpl {
public:
  OvPlPlotPreviewEngine();
  // Over the preview frame of template 102, its print view drawing through this engine; "Can't load
  // Plot.dll" without the library's instance. A preview that cannot start leaves the host's window as
  // it was.
  void openPreviewWindow() override;
  // The preview's frame (null while none is shown).
  CFrameWnd* previewFrame() const;

protected:
  Orva::ErrorStatus doBeginPlot(OvPlPlotProgress* progress, void* params) override;
  Orva::ErrorStatus doBeginDocument(OvPlPlotInfo& info, const OvString& documentName, void* params, long copies,
                                    bool plotToFile, const OvString& fileName) override;
  Orva::ErrorStatus doBeginGenerateGraphics(void* params) override;

private:
  void closeUnresponsivePreview();
};

class OVPL_API OvPlPlotFactory {
public:
  // Puts a new preview engine into `engine` (the one it held goes when this was its last owner); 0.
  static Orva::ErrorStatus createPreviewEngine(std::shared_ptr<OvPlPlotEngine>& engine, long unused = 0);
  // Puts a new publish engine into `engine` (the one it held goes when this was its last owner); 0.
  static Orva::ErrorStatus createPublishEngine(std::shared_ptr<OvPlPlotEngine>& engine);
};
