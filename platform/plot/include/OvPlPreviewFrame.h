// The preview's frame window and its print view: the frame hands a close request to its view, and
// the print view forwards the framework's printing hooks to the plot engine.
#pragma once

#include "OvPlExport.h"
#include "OvPlPlotEngine.h"
#include "ui/afx.h"
#include "ui/afxext.h"

class OVPL_API OvPlFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(OvPlFrameWnd)

protected:
  // Close posts the command 1005 to the active view (the preview closes on it); without one it is
  // ignored. Every other system command is the frame's.
  void OnSysCommand(UINT id, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class OVPL_API OvPlPlotDummyView : public CView {
  DECLARE_DYNCREATE(OvPlPlotDummyView)

public:
  void OnDraw(CDC*) override {}
  // The framework's printing hooks, each handed to the engine's; without an engine nothing is prepared.
  virtual BOOL OnPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info);
  virtual void OnPrint(CDC* dc, CPrintInfo* info);
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);

  OvPlPlotEngineImpl* m_engine = nullptr;  // not owned
  CWnd* m_savedMainWindow = nullptr;       // the host's main window, hidden while the preview shows
};
