// The edit-material dialog: name, diffuse colour, an image map (file, projection, offset, scale, tiling),
// or transparency with refraction and reflectivity; written to the material only on OK.
#pragma once

#include "DbMaterial.h"
#include "EdCommandStack.h"
#include "ui/afx.h"
#include "ui/afxcolorbutton.h"

class PvEditMaterialDialog : public CDialog {
public:
  enum { IDD = 103 };
  PvEditMaterialDialog(const OdDbMaterialPtr& material, OdEdCommandContext* context, CWnd* parent = nullptr);

  CEdit nameEdit;
  CSliderCtrl transparencySlider;
  CEdit transparencyEdit;
  CButton transparencyCheck, reflectivityCheck, browseButton;
  CEdit fileEdit, widthEdit, heightEdit;
  CMFCColorButton colorButton;
  CEdit offsetXEdit, offsetYEdit, rotationEdit;
  CButton aspectCheck;
  CComboBox projectionList;
  CSliderCtrl refractionSlider;
  CComboBox horizontalList, verticalList;
  CEdit refractionEdit;
  CSliderCtrl reflectivitySlider;
  CEdit reflectivityEdit;
  OdEdCommandContext* context;
  OdDbMaterialPtr material;
  // Each suppresses one run of its box's change handler (a write of the dialog's own).
  bool refractionGuard = false, transparencyGuard = false, reflectivityGuard = false, widthGuard = false,
       heightGuard = false;
  // Width over height when Aspect ratio was last clicked; 0 when none was taken (a zero width or height).
  double aspectRatio = 0.0;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnTransparencyCheck();
  void OnReflectivityCheck();
  void OnBrowse();
  void OnAspectRatio();
  void OnWidthChange();
  void OnHeightChange();
  void OnTransparencyChange();
  void OnReflectivityChange();
  void OnRefractionChange();
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

private:
  void enableImagePart(bool enable);
  void enableTransparency(bool enable);
  void enableReflectivity(bool enable);
  // A box written by the dialog, its handler skipped once.
  void writeGuarded(CEdit& box, bool& guard, const std::u16string& text);
  // The amount box's rule: empty or 0 writes "0", above 100 "100"; the slider follows.
  void amountChanged(CEdit& box, bool& guard, CSliderCtrl& slider);
  void takeAspectRatio();
};
