/*
 * Asks for a percentage from 0 to 90 through a slider and an edit box that follow each other.
 * Moving the slider rewrites the text, and text that parses moves the slider. OK parses the text
 * once more, closes only when it agrees with the slider, and leaves the result in value.
 */
#include "TransparencyDialog.h"

#include <cerrno>

#include "OrvaCommon.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {
constexpr int kSlider = 60676;
constexpr int kEdit = 60678;
constexpr int kOk = 60680;
constexpr int kCancel = 60679;
constexpr int kMaxPercent = 90;

bool isBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

CString textOf(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text;
}
}  // namespace

BEGIN_MESSAGE_MAP(TransparencyDialog, CDialog)
  ON_WM_HSCROLL()
  ON_EN_CHANGE(kEdit, OnEditChanged)
  ON_BN_CLICKED(kOk, OnOkButton)
  ON_BN_CLICKED(kCancel, OnCancelButton)
END_MESSAGE_MAP()

TransparencyDialog::TransparencyDialog(CWnd* parent) : CDialog(IDD, parent) {}

// Null or empty text counts as 0, but blanks alone fail because a digit must follow the optional
// sign. "+45" gives 45; "45 " fails on the trailing blank and "91" on the range. percent is
// written only on success.
bool TransparencyDialog::parsePercent(const char16_t* text, int& percent) {
  if (!text || !*text) {
    percent = 0;
    return true;
  }
  const char16_t* at = text;
  while (isBlank(*at)) ++at;
  const char16_t* digits = at + (*at == u'+' || *at == u'-' ? 1 : 0);
  if (*digits < u'0' || *digits > u'9') return false;
  errno = 0;
  const char16_t* end = nullptr;
  const int32_t number = win::parseLong(at, &end, 10);
  if (errno == ERANGE || *end) return false;
  if (number < 0 || number > kMaxPercent) return false;
  percent = number;
  return true;
}

void TransparencyDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kSlider, slider);
  int position = value;
  DDX_Slider(dx, kSlider, position);
  value = position;
  DDX_Control(dx, kEdit, editBox);
}

BOOL TransparencyDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"ORVARES", true);
  PvPrompts::updateDialogTitle(m_hWnd);
  // Read before the range shrinks: a stored 95 still reaches the box as 95, while the slider then
  // stops at 90.
  value = slider.GetPos();
  // A cell that showed more than the slider's end keeps its number in the box: OK then asks for a
  // number the slider can take.
  editBox.SetWindowText(win::intToText(value).c_str());
  slider.SetRange(0, kMaxPercent);
  slider.SetPageSize(2);
  slider.SetLineSize(1);
  slider.SetTicFreq(2);
  slider.SetPos(value);
  UpdateData(FALSE);
  return TRUE;
}

void TransparencyDialog::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  if (bar && bar->GetSafeHwnd() == slider.GetSafeHwnd() && slider.GetSafeHwnd()) {
    editBox.SetWindowText(win::intToText(slider.GetPos()).c_str());
    return;
  }
  CDialog::OnHScroll(code, position, bar);
}

void TransparencyDialog::OnEditChanged() {
  // Both controls are used below, so nothing happens until DoDataExchange has attached them.
  if (!slider.GetSafeHwnd() || !editBox.GetSafeHwnd()) return;
  UpdateData(TRUE);
  int percent = 0;
  if (parsePercent(textOf(editBox).GetString(), percent)) slider.SetPos(percent);
}

void TransparencyDialog::OnOK() {
  int percent = 0;
  if (!parsePercent(textOf(editBox).GetString(), percent)) {
    MessageBoxW(nullptr, __ResourceString(60220, u"ORVARES"), u"Vardaplan", MB_ICONERROR);
    return;
  }
  // A mismatch keeps the dialog open without a message.
  if (percent != slider.GetPos()) return;
  value = slider.GetPos();
  CDialog::OnOK();
}

void TransparencyDialog::OnOkButton() { OnOK(); }
void TransparencyDialog::OnCancelButton() { OnCancel(); }
