/*
 * Loads a material into edit boxes, sliders and lists, keeps them consistent while the user edits,
 * and stores the result when OK is pressed. OnInitDialog does the reading and OnOK the writing;
 * the handlers between them touch only controls, so cancelling leaves the material as it was. Edit
 * boxes and sliders follow each other through OnHScroll and the change handlers, and a guard flag
 * per box keeps a write by the dialog from being taken for typing. Switching transparency or
 * reflectivity on disables the colour and image controls, which come back once both are off.
 */
#include "PvEditMaterialDialog.h"

#include <algorithm>
#include <climits>

#include "OrvaCommon.h"
#include "PvDialogText.h"
#include "PvRender.h"
#include "ui/afxdlgs.h"
#include "win/text.h"

namespace {

// A slider position from a number that may lie far outside any range (the slider keeps it within its own).
int sliderPosition(double value) { return static_cast<int>(std::clamp(value, -1e9, 1e9)); }
// pvLeadingInteger can return 2147483648, one more than an int holds; clamping first keeps the
// cast from turning it negative.
int sliderPosition(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// Six decimals are written, so 2.5 appears as "2.500000".
std::u16string decimalText(double value) { return win::format(u"%lf", value); }
std::u16string integerText(int value) { return win::format(u"%d", value); }

// The item of a list with exactly this text selected; none found, the selection stays.
void selectExact(CComboBox& list, const std::u16string& text) {
  // Starting at -1 searches the whole list. CB_ERR must not reach SetCurSel, since -1 there would
  // clear the selection.
  const int at = list.FindStringExact(-1, text.c_str());
  if (at != CB_ERR) list.SetCurSel(at);
}

}  // namespace

// EN_CHANGE is sent for text set by the program as well as for typing, which is why the change
// handlers need their guards.
BEGIN_MESSAGE_MAP(PvEditMaterialDialog, CDialog)
  ON_BN_CLICKED(1013, OnTransparencyCheck)
  ON_BN_CLICKED(1018, OnReflectivityCheck)
  ON_BN_CLICKED(1008, OnBrowse)
  ON_BN_CLICKED(1043, OnAspectRatio)
  ON_EN_CHANGE(1032, OnWidthChange)
  ON_EN_CHANGE(1034, OnHeightChange)
  ON_EN_CHANGE(1015, OnTransparencyChange)
  ON_EN_CHANGE(1020, OnReflectivityChange)
  ON_EN_CHANGE(1017, OnRefractionChange)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

PvEditMaterialDialog::PvEditMaterialDialog(const OdDbMaterialPtr& edited, OdEdCommandContext* commandContext, CWnd* parent)
    : CDialog(IDD, parent), context(commandContext), material(edited) {}

// Runs from within CDialog::OnInitDialog and attaches each member to its control; before that the
// members have no window to act on.
void PvEditMaterialDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1009, nameEdit);
  DDX_Control(dx, 1014, transparencySlider);
  DDX_Control(dx, 1015, transparencyEdit);
  DDX_Control(dx, 1013, transparencyCheck);
  DDX_Control(dx, 1018, reflectivityCheck);
  DDX_Control(dx, 1008, browseButton);
  DDX_Control(dx, 1031, fileEdit);
  DDX_Control(dx, 1032, widthEdit);
  DDX_Control(dx, 1034, heightEdit);
  DDX_Control(dx, 1035, colorButton);
  DDX_Control(dx, 1037, offsetXEdit);
  DDX_Control(dx, 1038, offsetYEdit);
  DDX_Control(dx, 1040, rotationEdit);
  DDX_Control(dx, 1043, aspectCheck);
  DDX_Control(dx, 1036, projectionList);
  DDX_Control(dx, 1022, refractionSlider);
  DDX_Control(dx, 1044, horizontalList);
  DDX_Control(dx, 1045, verticalList);
  DDX_Control(dx, 1017, refractionEdit);
  DDX_Control(dx, 1019, reflectivitySlider);
  DDX_Control(dx, 1020, reflectivityEdit);
}

// The colour button belongs to this group, and OnOK reads its enabled state to choose between an
// own colour and an inherited one.
void PvEditMaterialDialog::enableImagePart(bool enable) {
  for (CWnd* control : std::initializer_list<CWnd*>{&colorButton, &projectionList, &offsetXEdit, &offsetYEdit,
                                                    &rotationEdit, &aspectCheck, &verticalList, &horizontalList,
                                                    &browseButton, &fileEdit, &widthEdit, &heightEdit})
    control->EnableWindow(enable);
  // OnOK builds a new map only when this box holds a name, so clearing it drops the chosen image.
  if (!enable) fileEdit.SetWindowText(u"");
}

// Refraction is switched along with transparency because OnOK stores both under the one check box.
void PvEditMaterialDialog::enableTransparency(bool enable) {
  transparencySlider.EnableWindow(enable);
  transparencyEdit.EnableWindow(enable);
  refractionSlider.EnableWindow(enable);
  refractionEdit.EnableWindow(enable);
}

void PvEditMaterialDialog::enableReflectivity(bool enable) {
  reflectivitySlider.EnableWindow(enable);
  reflectivityEdit.EnableWindow(enable);
}

void PvEditMaterialDialog::writeGuarded(CEdit& box, bool& guard, const std::u16string& text) {
  // Set before the write, because the change handler runs inside SetWindowText; it finds the flag,
  // clears it and returns without reacting.
  guard = true;
  box.SetWindowText(text.c_str());
  // A box that tells no change (the same text) leaves the guard for its next change: clear it here.
  guard = false;
}

BOOL PvEditMaterialDialog::OnInitDialog() {
  // Has to come first: it attaches the control members used below.
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, kPvRenderContext, true);
  for (CComboBox* list : {&horizontalList, &verticalList}) {
    list->AddString(pvRenderText(4017, u"Tile").c_str());
    list->AddString(pvRenderText(4018, u"None").c_str());
  }
  // The positions are the OdGiMapper::Projection values; the list index is cast to that type in
  // OnOK and from it further down here.
  projectionList.InsertString(0, pvRenderText(4019, u"Planar").c_str());
  projectionList.InsertString(1, pvRenderText(4020, u"Box").c_str());
  projectionList.InsertString(2, pvRenderText(4021, u"Cylindrical").c_str());
  projectionList.InsertString(3, pvRenderText(4022, u"Spherical").c_str());
  projectionList.SetCurSel(1);

  const OdString name = material->name();
  SetWindowText(name.c_str());
  nameEdit.SetWindowText(name.c_str());
  transparencySlider.SetRange(0, 100);
  refractionSlider.SetRange(0, 100);
  reflectivitySlider.SetRange(0, 100);

  OdGiMaterialMap map;
  double opacity = 1.0;
  material->opacity(opacity, map);
  // An opacity of exactly 1 counts as not transparent. Below it the box shows the complement in
  // percent: 0.75 gives 100 - 75 = 25.
  if (opacity == 1.0) {
    enableTransparency(false);
  } else if (opacity < 1.0) {
    enableImagePart(false);
    const int amount = 100 - static_cast<int>(opacity * 100.0);
    transparencySlider.SetPos(amount);
    transparencyEdit.SetWindowText(integerText(amount).c_str());
    double refraction = 1.0;
    material->refraction(refraction, map);
    // The slider's 0 to 100 stands for an index of 0 to 5, so 2.5 puts it at 50.
    refractionSlider.SetPos(sliderPosition(refraction / 5.0 * 100.0));
    writeGuarded(refractionEdit, refractionGuard, decimalText(refraction));
    // SetCheck sends no click, so OnTransparencyCheck does not run and the image part had to be
    // disabled explicitly above.
    transparencyCheck.SetCheck(BST_CHECKED);
  }

  const double reflectivity = material->reflectivity();
  if (reflectivity == 0.0) {
    enableReflectivity(false);
  } else if (reflectivity > 0.0) {
    // As with transparency, the image part is disabled by hand because setting the check runs no
    // handler.
    enableImagePart(false);
    reflectivityCheck.SetCheck(BST_CHECKED);
    const int amount = sliderPosition(reflectivity * 100.0);
    reflectivitySlider.SetPos(amount);
    writeGuarded(reflectivityEdit, reflectivityGuard, integerText(amount));
  }

  OdGiMaterialColor color;
  OdGiMaterialMap diffuseMap;
  material->diffuse(color, diffuseMap);
  colorButton.SetColor(RGB(color.color().red(), color.color().green(), color.color().blue()));
  if (!diffuseMap.sourceFileName().isEmpty()) {
    fileEdit.SetWindowText(diffuseMap.sourceFileName().c_str());
    const OdGiMapper& mapper = diffuseMap.mapper();
    const OdGeMatrix3d& m = mapper.transform();
    // Undoes the transform OnOK builds, whose scale is 1 / size and whose translation is -offset /
    // size. With entries 0.005 and -0.25 the offset is 0.25 / 0.005 = 50 and the width 1 / 0.005 =
    // 200.
    offsetXEdit.SetWindowText(decimalText(-m.entry[0][3] / m.entry[0][0]).c_str());
    offsetYEdit.SetWindowText(decimalText(-m.entry[1][3] / m.entry[1][1]).c_str());
    // These writes need no guard: aspectRatio is still 0, so neither size box rewrites the other.
    widthEdit.SetWindowText(decimalText(1.0 / m.entry[0][0]).c_str());
    heightEdit.SetWindowText(decimalText(1.0 / m.entry[1][1]).c_str());
    const std::u16string tile = pvRenderText(4017, u"Tile"), none = pvRenderText(4018, u"None");
    // Every tiling other than kTile is shown as "None".
    selectExact(horizontalList, mapper.uTiling() == OdGiMapper::kTile ? tile : none);
    selectExact(verticalList, mapper.vTiling() == OdGiMapper::kTile ? tile : none);
    projectionList.SetCurSel(static_cast<int>(mapper.projection()));
  }
  return TRUE;
}

void PvEditMaterialDialog::OnTransparencyCheck() {
  if (transparencyCheck.GetCheck() == BST_CHECKED) {
    enableTransparency(true);
    enableImagePart(false);
  } else {
    enableTransparency(false);
    // The image part returns only if reflectivity is off too, as either effect alone keeps it
    // disabled.
    if (reflectivityCheck.GetCheck() != BST_CHECKED) enableImagePart(true);
  }
}

void PvEditMaterialDialog::OnReflectivityCheck() {
  if (reflectivityCheck.GetCheck() == BST_CHECKED) {
    enableReflectivity(true);
    enableImagePart(false);
  } else {
    enableReflectivity(false);
    if (transparencyCheck.GetCheck() != BST_CHECKED) enableImagePart(true);
  }
}

void PvEditMaterialDialog::OnBrowse() {
  CFileDialog open(TRUE, u"bmp", nullptr, OFN_HIDEREADONLY,
                   u"GIF Files (*.gif)|*.gif|TIFF Files (*.tiff)|*.tiff|TIF Files (*.tif)|*.tif|PNG Files (*.png)|*.png|"
                   u"JPEG Files (*.jpeg)|*.jpeg|JPG Files (*.jpg)|*.jpg|BMP Files(*.bmp)|*.bmp||",
                   this);
  // Cancelling the file dialog leaves the earlier file, size and offsets in place.
  if (open.DoModal() != IDOK) return;
  fileEdit.SetWindowText(open.GetPathName().GetString());
  // Both sizes are written guarded; with Aspect ratio checked, each write would otherwise
  // recompute the other box.
  writeGuarded(heightEdit, heightGuard, u"304.8");
  writeGuarded(widthEdit, widthGuard, u"304.8");
  offsetXEdit.SetWindowText(u"0.0");
  offsetYEdit.SetWindowText(u"0.0");
  const std::u16string tile = pvRenderText(4017, u"Tile");
  selectExact(horizontalList, tile);
  selectExact(verticalList, tile);
}

// A ratio from a zero width or height would be infinite or undefined and reach the boxes and the map's
// transform: none is taken, and the link writes nothing until Aspect ratio is clicked with both values
// non-zero (taken as they are typed, a ratio would come from the first digit).
void PvEditMaterialDialog::takeAspectRatio() {
  const double width = pvLeadingDecimal(pvWindowText(widthEdit)), height = pvLeadingDecimal(pvWindowText(heightEdit));
  // 200 by 100 gives 2: typing 300 as the width then writes a height of 150, and typing 50 as the
  // height writes a width of 100.
  aspectRatio = width != 0.0 && height != 0.0 ? width / height : 0.0;
}

// Runs when the box is checked and also when it is unchecked; the size handlers use the ratio only
// while it is checked.
void PvEditMaterialDialog::OnAspectRatio() { takeAspectRatio(); }

void PvEditMaterialDialog::OnWidthChange() {
  if (widthGuard) {
    widthGuard = false;
    return;
  }
  // The test for 0 also protects the division below.
  if (aspectCheck.GetCheck() != BST_CHECKED || aspectRatio == 0.0) return;
  writeGuarded(heightEdit, heightGuard, decimalText(pvLeadingDecimal(pvWindowText(widthEdit)) / aspectRatio));
}

void PvEditMaterialDialog::OnHeightChange() {
  if (heightGuard) {
    heightGuard = false;
    return;
  }
  if (aspectCheck.GetCheck() != BST_CHECKED || aspectRatio == 0.0) return;
  writeGuarded(widthEdit, widthGuard, decimalText(pvLeadingDecimal(pvWindowText(heightEdit)) * aspectRatio));
}

// Serves both percentage boxes. Each correction goes through writeGuarded, because writing the box
// from its own change handler would otherwise enter this method again.
void PvEditMaterialDialog::amountChanged(CEdit& box, bool& guard, CSliderCtrl& slider) {
  if (guard) {
    guard = false;
    return;
  }
  const std::u16string text = pvWindowText(box);
  if (text.empty()) {
    writeGuarded(box, guard, u"0");
    slider.SetPos(0);
    return;
  }
  const int64_t value = pvLeadingInteger(text);
  // The slider limits the position itself: for a typed 250 it stops at 100, and the box is then
  // corrected to "100".
  slider.SetPos(sliderPosition(value));
  // Text without leading digits also reads as 0 and is replaced here.
  if (value == 0) writeGuarded(box, guard, u"0");
  if (value > 100) writeGuarded(box, guard, u"100");
}

void PvEditMaterialDialog::OnTransparencyChange() { amountChanged(transparencyEdit, transparencyGuard, transparencySlider); }

void PvEditMaterialDialog::OnReflectivityChange() { amountChanged(reflectivityEdit, reflectivityGuard, reflectivitySlider); }

// The same scheme as amountChanged, but with decimals and an upper limit of 5. A typed 7.5 asks
// for position 150, which the slider holds at 100, and the box becomes "5.0". Values in between
// are left as typed, so a number can be entered digit by digit.
void PvEditMaterialDialog::OnRefractionChange() {
  if (refractionGuard) {
    refractionGuard = false;
    return;
  }
  const std::u16string text = pvWindowText(refractionEdit);
  if (text.empty()) {
    writeGuarded(refractionEdit, refractionGuard, u"0.0");
    refractionSlider.SetPos(0);
    return;
  }
  const double index = pvLeadingDecimal(text);
  refractionSlider.SetPos(sliderPosition(index / 5.0 * 100.0));
  if (index == 0.0) writeGuarded(refractionEdit, refractionGuard, u"0.0");
  if (index > 5.0) writeGuarded(refractionEdit, refractionGuard, u"5.0");
}

void PvEditMaterialDialog::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  // The sender is told apart by window handle, since all three sliders report to this one handler.
  const HWND from = bar ? bar->GetSafeHwnd() : nullptr;
  const int thumb = static_cast<int>(static_cast<short>(position));
  if (from == transparencySlider.GetSafeHwnd() || from == reflectivitySlider.GetSafeHwnd()) {
    CSliderCtrl& slider = from == transparencySlider.GetSafeHwnd() ? transparencySlider : reflectivitySlider;
    int value = 0;
    if (code == SB_LINEUP) value = slider.GetPos() + 1;
    else if (code == SB_LINEDOWN) value = slider.GetPos() - 1;
    else if (code == SB_THUMBTRACK) value = thumb;
    else return;
    // The transparency box is written unguarded, so amountChanged runs and sets the slider from
    // the text; the reflectivity write is guarded and leaves its slider alone.
    if (&slider == &transparencySlider)
      transparencyEdit.SetWindowText(integerText(value).c_str());
    else
      writeGuarded(reflectivityEdit, reflectivityGuard, integerText(value));
  } else if (from == refractionSlider.GetSafeHwnd()) {
    int value = 0;
    if (code == SB_LINEUP || code == SB_LINEDOWN) value = refractionSlider.GetPos();
    else if (code == SB_THUMBTRACK) value = thumb;
    else return;
    // Position 50 is written as an index of 2.5, the inverse of the scaling in OnRefractionChange.
    writeGuarded(refractionEdit, refractionGuard, decimalText(value / 100.0 * 5.0));
  }
}

void PvEditMaterialDialog::OnOK() {
  material->setName(OdString(pvWindowText(nameEdit)));

  OdGiMaterialMap opacityMap, refractionMap;
  double unused = 0.0;
  // Read only for the maps, which are handed back unchanged with the new values below.
  material->opacity(unused, opacityMap);
  material->refraction(unused, refractionMap);
  if (transparencyCheck.GetCheck() == BST_CHECKED) {
    // An amount of 25 is stored as opacity 0.75.
    material->setOpacity((100 - transparencySlider.GetPos()) / 100.0, opacityMap);
    material->setRefraction(refractionSlider.GetPos() / 100.0 * 5.0, refractionMap);
  } else {
    // OnInitDialog recognises an opacity of 1.0 as transparency switched off.
    material->setOpacity(1.0, opacityMap);
    material->setRefraction(1.0, refractionMap);
  }

  OdGiMaterialColor color;
  OdGiMaterialMap diffuseMap;
  // The present map is fetched so that storing the colour does not lose it; it stays unless a file
  // name replaces it below.
  material->diffuse(color, diffuseMap);
  if (colorButton.IsWindowEnabled()) {
    const COLORREF picked = colorButton.GetColor();
    color.setMethod(OdGiMaterialColor::kOverride);
    // A COLORREF keeps red in its lowest byte, then green, then blue.
    color.setColor(OdCmEntityColor(static_cast<OdUInt8>(picked & 0xFF), static_cast<OdUInt8>((picked >> 8) & 0xFF),
                                   static_cast<OdUInt8>((picked >> 16) & 0xFF)));
  } else {
    color.setMethod(OdGiMaterialColor::kInherit);
  }
  material->setDiffuse(color, diffuseMap);

  const std::u16string file = pvWindowText(fileEdit);
  if (!file.empty()) {
    OdGiMaterialMap map;
    map.setSource(OdGiMaterialMap::kFile);
    map.setSourceFileName(OdString(file));
    map.setBlendFactor(1.0);
    OdGiMapper& mapper = map.mapper();
    const int projection = projectionList.GetCurSel();
    // GetCurSel gives -1 when nothing is selected; that falls back to planar instead of being cast
    // to a projection.
    mapper.setProjection(projection >= 0 && projection <= 3 ? static_cast<OdGiMapper::Projection>(projection)
                                                             : OdGiMapper::kPlanar);
    // "None" is a texture that does not repeat.
    mapper.setUTiling(horizontalList.GetCurSel() == 1 ? OdGiMapper::kTile : OdGiMapper::kCrop);
    mapper.setVTiling(verticalList.GetCurSel() == 1 ? OdGiMapper::kTile : OdGiMapper::kCrop);
    mapper.setAutoTransform(OdGiMapper::kNone);
    // The lower bound keeps 1 / w finite: an empty box, text that is no number and a negative size
    // all end up at 0.254.
    const double w = std::max(pvLeadingDecimal(pvWindowText(widthEdit)), 0.254);
    const double h = std::max(pvLeadingDecimal(pvWindowText(heightEdit)), 0.254);
    const double offsetX = pvLeadingDecimal(pvWindowText(offsetXEdit));
    const double offsetY = pvLeadingDecimal(pvWindowText(offsetYEdit));
    OdGeMatrix3d m;
    // The transform takes drawing units to image units, hence the reciprocals: width 200 with
    // offset 50 gives a scale of 0.005 and a translation of -0.25.
    m.entry[0][0] = 1.0 / w;
    m.entry[1][1] = 1.0 / h;
    m.entry[0][3] = -offsetX / w;
    m.entry[1][3] = -offsetY / h;
    mapper.setTransform(m);
    // Replaces the map stored above, with the same colour.
    material->setDiffuse(color, map);
  }

  // An unchecked box stores 0, which OnInitDialog reads back as reflectivity switched off.
  material->setReflectivity(reflectivityCheck.GetCheck() == BST_CHECKED ? reflectivitySlider.GetPos() / 100.0 : 0.0);
  EndDialog(IDOK);
}
