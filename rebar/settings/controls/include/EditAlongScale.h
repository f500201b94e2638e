// The edit of a text or symbol size that shows one stored size (storage units) either on paper (mode 0:
// times TextUnits, ScalePrecision decimals) or in the drawing (mode 1: times Scale × Units, DrawPrecision
// decimals). Two of them on the same value are each other's partner: a commit writes the value and the
// partner shows it at once. Only digits, the point and backspace can be typed.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class UnitsAndInputs;

class EditAlongScale : public CEdit {
public:
    static constexpr int32_t kPaper = 0, kDrawing = 1;
    static constexpr WPARAM kNotifyEnter = 13, kNotifyFocusLost = 8;

    EditAlongScale();
    ~EditAlongScale() override;

    void attach(UnitsAndInputs* units, double* value, int32_t mode, EditAlongScale* partner);
    void setNotifyParent(bool on) { m_notify = on; }
    // Shows the stored value in the control's mode; the value itself is not changed. Without the base
    // plug-in's conversions the text stays as it was.
    void refresh();
    // The typed number rounded to the mode's decimals, stored, shown; the partner refreshed.
    void commit();

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL onKillFocus();

private:
    void notify(WPARAM code);
    // The base plug-in's format kind of the mode: 2 (ScalePrecision) on paper, 0 (DrawPrecision) in the drawing.
    int formatKind() const { return m_mode == kDrawing ? 0 : 2; }

    UnitsAndInputs* m_units = nullptr;
    double* m_value = nullptr;
    int32_t m_mode = kPaper;
    EditAlongScale* m_partner = nullptr;
    bool m_notify = false;

    DECLARE_MESSAGE_MAP()
};
