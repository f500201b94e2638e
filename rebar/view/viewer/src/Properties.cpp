/*
 * Runs a settings dialog that changes the viewer live, plus a small modal dialog that edits the
 * colours of a light. OnInitDialog fills the controls from the view, the scene and its current
 * camera; after that, clicks, slider moves and finished entries each write to those objects at
 * once, many of them followed by a repaint. Typed values are limited or tested first, and the box
 * is then rewritten with the value in force. Closing with OK stores just the window rectangle and
 * the hardware setting, so cancelling doesn't undo the live changes. Scene and camera may be null
 * and are checked before use.
 */
#include "Properties.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TZViewDlg.h"
#include "ViewerSettings.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr int32_t kTextGroup = 26;
constexpr float kRadian = 0.017453292519943295f;
constexpr float kMinDegrees = 1.0f, kMaxDegrees = 175.0f;

// Looks up an export in the DLL only if the process has already loaded it. GetModuleHandleW
// neither loads the module nor adds a reference. The result is null when the module or the export
// is absent, so callers test it before calling. Fn must match the export's real signature, since
// the cast checks nothing.
template <class Fn>
Fn odbc(const char* name) {
    HMODULE texts = GetModuleHandleW(u"PvReoODBC.dll");
    return texts ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(texts, name))) : nullptr;
}

void translate(HWND window, int32_t dialog) {
    if (auto fn = odbc<void (*)(HWND, int32_t, int32_t)>("tzODBCDialog")) fn(window, kTextGroup, dialog);
}

// Returns an empty string when the lookup fails, because the buffer starts zeroed. The 500 passed
// in the call must stay equal to the buffer's length.
std::u16string text(int32_t id) {
    char16_t buffer[500] = {};
    if (auto fn = odbc<int32_t (*)(int32_t, int32_t, char16_t*, int32_t, int32_t, HMODULE, int32_t)>("tzODBCStringW"))
        fn(kTextGroup, id, buffer, 500, 0, nullptr, 0);
    return buffer;
}

// Converts between an angle in degrees and a lens length in millimetres, with 18 as half the width
// of the image. For example, 90 degrees gives 18 mm, and 50 mm gives about 39.6 degrees. The two
// functions are inverses and do no limiting; their callers do that.
float lensOf(float degrees) { return 18.0f / std::tan(degrees * kRadian / 2.0f); }
float degreesOf(float lens) { return 2.0f * std::atan(18.0f / lens) / kRadian; }

void setColour(ColorButton& button, const float rgba[4]) { button.setColorFromFloats(rgba[0], rgba[1], rgba[2]); }

}  // namespace

// ---------------------------------------------------------------- MatLight

MatLight::MatLight(const GLMaterial& m, CWnd* owner) : CDialog(IDD, owner) { material = m; }

void MatLight::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1001, diffuse);
    DDX_Control(dx, 1002, ambient);
    DDX_Control(dx, 1003, specular);
}

BOOL MatLight::OnInitDialog() {
    CDialog::OnInitDialog();
    translate(m_hWnd, IDD);
    setColour(diffuse, material.diffuse);
    setColour(ambient, material.ambient);
    setColour(specular, material.specular);
    return TRUE;
}

// Writes into the dialog's own copy of the material. The light changes only when OnLight sees IDOK
// and passes that copy back, so Cancel discards the edits.
void MatLight::OnOK() {
    // Red, green and blue of each; the alphas stay.
    diffuse.getColorAsFloats(material.diffuse);
    ambient.getColorAsFloats(material.ambient);
    specular.getColorAsFloats(material.specular);
    CDialog::OnOK();
}

// ---------------------------------------------------------------- Properties

BEGIN_MESSAGE_MAP(Properties, CDialog)
    ON_BN_CLICKED(1001, OnBackground)
    ON_BN_CLICKED(1003, OnLight)
    ON_BN_CLICKED(1006, OnAutoFog)
    ON_BN_CLICKED(1022, OnDegradation)
    ON_BN_CLICKED(1023, OnDisplayLists)
    ON_BN_CLICKED(1024, OnLineSmoothing)
    ON_BN_CLICKED(1025, OnBlending)
    ON_BN_CLICKED(1043, OnFog)
    ON_BN_CLICKED(1053, OnFromDrawing)
    ON_CONTROL_RANGE(BN_CLICKED, 1056, 1058, OnFogType)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

Properties::Properties(TZViewDlg* dialog) : CDialog(IDD, dialog), viewer(dialog), rect(LoadPropertiesRect()) {}

OGLButton& Properties::view() { return viewer->view; }
GLScene2D_3D* Properties::scene() { return viewer->view.getScene(); }
// Null both when there is no scene and when the scene has no current camera, so one test by the
// caller covers both.
GLCamera* Properties::camera() { return scene() ? scene()->getCurrentCamera() : nullptr; }

bool Properties::checked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

// Reads the leading number and ignores what follows, so "12abc" gives 12. The C library also
// accepts "nan" and "inf", which is why callers can't assume a finite result.
double Properties::number(int id) const {
    char16_t buffer[64] = {};
    ::GetDlgItemTextW(m_hWnd, id, buffer, 64);
    // As the C library reads a number: what is no number gives 0.
    return std::strtod(win::utf16ToUtf8(buffer).c_str(), nullptr);
}

// The format must consume exactly one double, as integer arguments are converted to double on the
// way in.
void Properties::setNumber(int id, const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    ::SetDlgItemTextW(m_hWnd, id, win::utf8ToUtf16(buffer).c_str());
}

void Properties::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1005, fogColour);
    DDX_Control(dx, 1026, frameRate);
    DDX_Control(dx, 1027, fieldOfView);
    DDX_Control(dx, 1029, fovSlider);
    DDX_Control(dx, 1031, lensSlider);
    DDX_Control(dx, 1034, lens);
    DDX_Control(dx, 1041, farClip);
    DDX_Control(dx, 1042, nearClip);
    DDX_Control(dx, 1044, fogEnd);
    DDX_Control(dx, 1045, fogStart);
    DDX_Control(dx, 1046, fogDensity);
}

BOOL Properties::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the control members to their windows. The
    // combo box and sliders can't be used before it.
    CDialog::OnInitDialog();
    translate(m_hWnd, IDD);
    for (const char16_t* mm : {u"15.000", u"20.000", u"24.000", u"28.000", u"35.000", u"50.000", u"85.000", u"135.000",
                               u"200.000"})
        lens.AddString(mm);
    // Ticks from the start of each range: 1, 11, ..., 121 and 98, 1098, ..., 20098.
    fovSlider.SetRange(1, 122);
    fovSlider.SetTicFreq(10);
    // Positions are tenths of a millimetre: 98 is 9.8 mm, a field of about 122.9 degrees, and
    // 20625 is 2062.5 mm, about 1 degree. The two sliders therefore span nearly the same fields.
    lensSlider.SetRange(98, 20625);
    lensSlider.SetTicFreq(1000);

    GLScene2D_3D* s = scene();
    GLCamera* c = camera();
    ::CheckDlgButton(m_hWnd, 1022, view().degradation ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, 1053, viewer->readFromAcad ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, 1065, ReadUseHardwareSetting() ? BST_CHECKED : BST_UNCHECKED);
    setNumber(1026, "%.0f", view().frameRate);
    if (s) {
        ::CheckDlgButton(m_hWnd, 1023, s->getUseDisplayList() ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, 1024, s->isLineSmooth() ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, 1025, s->isBlend() ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, 1043, s->isFog() ? BST_CHECKED : BST_UNCHECKED);
        // Limiting the mode to 0 to 2 ensures that one of the three radio buttons gets checked; a
        // mode of 5, say, would select 1058.
        const int32_t mode = std::clamp(s->getFogMode(), 0, 2);
        for (int i = 0; i < 3; ++i) ::CheckDlgButton(m_hWnd, 1056 + i, i == mode ? BST_CHECKED : BST_UNCHECKED);
        float start = 0, end = 0, rgba[4] = {0, 0, 0, 1};
        s->getFogRange(start, end);
        setNumber(1045, "%.3f", start);
        setNumber(1044, "%.3f", end);
        setNumber(1046, "%.6f", s->getFogDensity());
        s->getFogColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        setColour(fogColour, rgba);
    }
    if (c) {
        setNumber(1041, "%.3f", c->getFarClip());
        setNumber(1042, "%.3f", c->getNearClip());
        // The camera holds radians, while the box and both sliders work from degrees.
        setNumber(1027, "%.3f", c->getFieldOfView() / kRadian);
    }
    // From here on, states are derived from the check boxes and radio buttons set above, so these
    // calls must follow them.
    if (CWnd* smoothing = GetDlgItem(1024)) smoothing->EnableWindow(checked(1025));
    backgroundButton();
    enableFogControls(checked(1043));
    // Fills the lens box and both sliders from the field box. Passing false keeps this from
    // writing the rounded text back to the view.
    showFieldOfView(static_cast<float>(number(1027)), false);
    OnDegradation();

    // An all-zero rectangle counts as no saved position, and the dialog stays where it was
    // created. Otherwise the size is kept, and a left or top edge beyond the screen is replaced by
    // a centred one: a left of 2000 with width 400 on a 1920 screen becomes 960 - 200 = 760.
    if (rect.left != 0 || rect.top != 0 || rect.right != 0 || rect.bottom != 0) {
        const int w = rect.right - rect.left, h = rect.bottom - rect.top;
        const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
        if (rect.left >= screenW) rect.left = screenW / 2 - w / 2;
        if (rect.top >= screenH) rect.top = screenH / 2 - h / 2;
        rect.right = rect.left + w, rect.bottom = rect.top + h;
        MoveWindow(rect.left, rect.top, w, h);
    }
    return TRUE;
}

// Switches the whole group first, then, if fog is on, splits it by type: the linear type (1058)
// uses the start and end boxes, the other two use the density box. The radio buttons must already
// be up to date.
void Properties::enableFogControls(bool on) {
    for (int id : {1056, 1057, 1058, 1047, 1048, 1049, 1050, 1051, 1005, 1006, 1044, 1045, 1046})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    if (!on) return;
    const bool linear = checked(1058);
    for (int id : {1047, 1046})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!linear);
    for (int id : {1048, 1049, 1045, 1044})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(linear);
}

void Properties::backgroundButton() {
    if (CWnd* b = GetDlgItem(1001)) b->EnableWindow(!checked(1043) && !checked(1053));
}

// Takes the angle as the leading value and derives the lens from it, then updates both boxes and
// both sliders together. Moving a slider from code sends no scroll message, so this doesn't
// re-enter OnHScroll.
void Properties::showFieldOfView(float degrees, bool toView) {
    // NaN falls to the narrowest field rather than into the camera.
    if (!(degrees >= kMinDegrees)) degrees = kMinDegrees;
    degrees = std::min(degrees, kMaxDegrees);
    const float mm = lensOf(degrees);
    fovSlider.SetPos(static_cast<int>(degrees));
    // The fraction is dropped before scaling, so 35.7 mm puts the slider at 350 while the box
    // still shows 35.700. Lengths outside the slider's range stop at its nearer end.
    lensSlider.SetPos(static_cast<int>(mm) * 10);
    setNumber(1027, "%.3f", degrees);
    setNumber(1034, "%.3f", mm);
    if (toView) view().setFieldOfView(degrees * kRadian);
}

// The counterpart with the lens leading. It applies its own limits instead of going through
// showFieldOfView, so an accepted length is shown as entered and not after a round trip through
// degrees. NaN becomes the shortest lens.
void Properties::showLens(float mm, bool toView) {
    if (!(mm >= static_cast<float>(kMinLensLength))) mm = static_cast<float>(kMinLensLength);
    mm = std::min(mm, static_cast<float>(kMaxLensLength));
    const float degrees = degreesOf(mm);
    fovSlider.SetPos(static_cast<int>(degrees));
    lensSlider.SetPos(static_cast<int>(mm) * 10);
    setNumber(1027, "%.3f", degrees);
    setNumber(1034, "%.3f", mm);
    if (toView) view().setFieldOfView(degrees * kRadian);
}

// Catches the notice that an entry is finished, with the control's handle in lParam. This hook
// sees only messages taken from the queue, so the notice has to be posted; a sent one would bypass
// it.
BOOL Properties::PreTranslateMessage(MSG* msg) {
    if (msg->message == kMsgEntryDone && msg->hwnd == m_hWnd) {
        entry(reinterpret_cast<HWND>(msg->lParam));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void Properties::entry(HWND control) {
    const int id = ::GetDlgCtrlID(control);
    GLScene2D_3D* s = scene();
    GLCamera* c = camera();
    switch (id) {
    case 1027: showFieldOfView(static_cast<float>(number(1027)), true); break;
    case 1034: showLens(static_cast<float>(number(1034)), true); break;
    case 1026: {
        const int rate = std::clamp(static_cast<int>(number(1026)), kMinFrameRate, kMaxFrameRate);
        view().frameRate = rate;
        setNumber(1026, "%.0f", rate);
        break;
    }
    case 1041:
        if (c) {
            const double entered = number(1041);
            // A far plane before the near one is refused: the previous value stays.
            if (entered >= c->getNearClip()) c->setFarClip(entered);
            setNumber(1041, "%.3f", c->getFarClip());
            view().repaint();
        }
        break;
    case 1042:
        if (c) {
            const double entered = number(1042);
            // Beyond the far plane, or at or behind the eye (which a perspective cannot take), refused.
            if (entered > 0 && entered <= c->getFarClip()) c->setNearClip(entered);
            setNumber(1042, "%.3f", c->getNearClip());
            view().repaint();
        }
        break;
    case 1046:
        if (s) {
            s->setFogDensity(static_cast<float>(number(1046)));
            setNumber(1046, "%.6f", s->getFogDensity());
            view().repaint();
        }
        break;
    case 1044:
    case 1045:
        if (s) {
            // Start and end are set as a pair, so finishing either box reads both. Both are then
            // rewritten from what the scene holds.
            s->setFogRange(static_cast<float>(number(1045)), static_cast<float>(number(1044)));
            float start = 0, end = 0;
            s->getFogRange(start, end);
            setNumber(1045, "%.3f", start);
            setNumber(1044, "%.3f", end);
            view().repaint();
        }
        break;
    case 1005:
        if (s) {
            float rgba[4] = {0, 0, 0, 1.0f};
            fogColour.getColorAsFloats(rgba);
            s->setFogColor(rgba[0], rgba[1], rgba[2], 1.0f);
            view().repaint();
        }
        break;
    default: break;
    }
}

void Properties::OnHScroll(UINT, UINT, CScrollBar* bar) {
    // The position is read from the slider itself, so every kind of scroll code is handled alike.
    const HWND h = bar ? bar->GetSafeHwnd() : nullptr;
    if (h == fovSlider.GetSafeHwnd()) showFieldOfView(static_cast<float>(fovSlider.GetPos()), true);
    else if (h == lensSlider.GetSafeHwnd()) showLens(lensSlider.GetPos() / 10.0f, true);
}

void Properties::OnBackground() { view().chooseBackgroundColor(this); }

void Properties::OnLight() {
    GLScene2D_3D* s = scene();
    GLLight* light = s ? s->getLight(0) : nullptr;
    if (!light) return;
    GLMaterial m;
    light->getMaterial(m);
    MatLight dialog(m, this);
    if (dialog.DoModal() != IDOK) return;
    light->setMaterial(dialog.getMaterial());
    view().repaint();
}

void Properties::OnAutoFog() {
    GLScene2D_3D* s = scene();
    if (!s) return;
    s->fitFog();
    float start = 0, end = 0;
    s->getFogRange(start, end);
    setNumber(1045, "%.3f", start);
    setNumber(1044, "%.3f", end);
    setNumber(1046, "%.6f", s->getFogDensity());
    view().repaint();
}

void Properties::OnDegradation() {
    const bool on = checked(1022);
    for (int id : {1026, 1035})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    // The caption depends on the state: text 200 when on, 201 when off. If no text is available,
    // the existing caption stays.
    const std::u16string caption = text(on ? 200 : 201);
    if (!caption.empty()) ::SetDlgItemTextW(m_hWnd, 1022, caption.c_str());
    view().degradation = on;
}

void Properties::OnDisplayLists() {
    if (GLScene2D_3D* s = scene()) s->setUseDisplayList(checked(1023));
    view().repaint();
}

void Properties::OnLineSmoothing() {
    if (GLScene2D_3D* s = scene()) s->setLineSmooth(checked(1024));
    view().repaint();
}

void Properties::OnBlending() {
    GLScene2D_3D* s = scene();
    const bool on = checked(1025);
    if (s) s->setBlend(on);
    // Line smoothing can't stay on without blending, so it is cleared in both the scene and its
    // check box. Turning blending on again only re-enables the box; smoothing stays off until
    // chosen.
    if (!on) {
        if (s) s->setLineSmooth(false);
        ::CheckDlgButton(m_hWnd, 1024, BST_UNCHECKED);
    }
    if (CWnd* smoothing = GetDlgItem(1024)) smoothing->EnableWindow(on);
    view().repaint();
}

void Properties::OnFog() {
    const bool on = checked(1043);
    enableFogControls(on);
    if (GLScene2D_3D* s = scene()) s->setFog(on);
    fogColour.Invalidate();
    backgroundButton();
    view().repaint();
}

void Properties::OnFromDrawing() {
    backgroundButton();
    viewer->readFromAcad = checked(1053) ? 1 : 0;
}

void Properties::OnFogType(UINT) {
    enableFogControls(checked(1043));
    // Must agree with the order used in OnInitDialog, where mode i checks button 1056 + i.
    if (GLScene2D_3D* s = scene()) s->setFogMode(checked(1058) ? 2 : checked(1057) ? 1 : 0);
    view().repaint();
}

void Properties::OnOK() {
    // The rectangle is taken while the window still exists, before the base class ends the dialog.
    CRect r;
    GetWindowRect(&r);
    StorePropertiesRect(r);
    WriteUseHardwareSetting(checked(1065));
    CDialog::OnOK();
}
