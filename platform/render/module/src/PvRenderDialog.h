// The render dialog: samples and picture size, Render (scene from the drawing, traced, shown in the
// viewer with the triangle count and time in the caption), Save image, and panning with the middle button.
#pragma once

#include <cstdint>
#include <memory>

#include "EdCommandStack.h"
#include "PvBitmapViewer.h"
#include "render/BmpImage.h"
#include "ui/afx.h"

class OdDbDatabase;
class OrvaEdCommandContext;

class PvRenderDialog : public CDialog {
public:
  enum { IDD = 101 };
  explicit PvRenderDialog(OdEdCommandContext* context, CWnd* parent = nullptr);
  ~PvRenderDialog() override;

  PvBitmapViewer viewer;
  CEdit samplesEdit, widthEdit, heightEdit;
  CStatic samplesLabel, widthLabel, heightLabel;
  CButton saveButton, renderButton, cancelButton;
  OdEdCommandContext* context;
  uint32_t sampleCount = 1;
  bool panning = false;
  int32_t lastX = 0, lastY = 0;
  std::unique_ptr<BmpImage> latestImage;  // of the latest render, for Save image
  OrvaEdCommandContext* hostContext;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnRender();
  void OnSaveImage();
  void OnMButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMButtonUp(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  DECLARE_MESSAGE_MAP()

private:
  // The scene of the drawing traced into a picture of that size, shown in the viewer.
  void renderPicture(int64_t width, int64_t height);

  OdDbDatabase* database() const;
};
