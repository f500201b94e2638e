// The numeric edit of the image manager and the slider it may drive: the edit lets through only the
// characters of its classes, keeps its value in range, can show a placeholder for "the images differ",
// and moves its slider as the text changes; the slider writes its position back into the edit.
#pragma once

#include <cstdint>
#include <string>

#include "ui/afx.h"

class CLinkSlider;

class CSmartEdit : public CEdit {
public:
    // The character classes of `SetAllowed`; control characters belong to every class.
    enum : uint16_t {
        kInteger = 1,
        kLetters = 2,
        kReal = 4,
        kOther = 8,
        kSignedInteger = 16,
        kUnderscore = 32,
        kHexadecimal = 64,
        kAllClasses = 0x7F,
    };

    CSmartEdit();
    ~CSmartEdit() override;

    // Integer mode for 0..100 (ticks every 10, "%d", digits only); configures the linked slider.
    void SetupInteger();
    // Real mode for minimum..maximum in `format` (the slider's scale is 0..1000); configures the slider.
    void SetupReal(double minimum, double maximum, const char16_t* format);
    void SetFormat(const char16_t* format);
    void SetAllowed(uint16_t classes) { m_allowed = classes; }
    // The slider this edit drives (not owned); the slider is linked back by ConfigureSlider.
    void SetLinkedSlider(CLinkSlider* slider) { m_slider = slider; }
    // The slider linked back and given the range and ticks; false without a slider.
    bool ConfigureSlider();

    // The text becomes the value in the format when the mode is right and the value in range.
    bool SetIntValue(int32_t value);
    bool SetRealValue(double value);
    // Shows the placeholder text (library text 9) in place of a value.
    void SetPlaceholder(bool on);
    bool IsPlaceholder() const { return m_placeholder != 0; }
    int32_t GetIntValue() const { return m_value; }
    double GetRealValue() const { return m_realValue; }
    // A typed character was accepted or a value set since the last call.
    bool TakeChanged();
    // The slider moved by the user: a value set, as the setters mark it.
    void MarkSet() { m_set = 1; }
    // From the slider: the value at `position` written as the text; false when it is the value already.
    bool SetPosition(int32_t position);

    // The module-wide placeholder text (empty until an edit found text 9).
    static const std::u16string& PlaceholderText();

protected:
    // A refused character or a clamped value: the simple beep.
    virtual void OnBadInput();
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnTextUpdate();
    void OnSetFocus(CWnd* previous);
    void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()

private:
    std::u16string formatted(double value) const;
    std::u16string text() const;

    uint16_t m_allowed = kAllClasses;
    int32_t m_typed = 0;
    int32_t m_set = 0;
    CLinkSlider* m_slider = nullptr;
    char16_t* m_format = nullptr;
    int32_t m_steps = 1;
    int32_t m_realMode = 0;
    int32_t m_minimum = 0, m_maximum = 0;
    int32_t m_value = INT32_MIN;
    int32_t m_span = 0;
    double m_realMinimum = 0, m_realMaximum = 0, m_realValue = 0, m_realSpan = 0;
    int32_t m_placeholder = 0;
};

class CLinkSlider : public CSliderCtrl {
public:
    // Links the edit (not owned); a vertical slider runs from the maximum at the top.
    void LinkEdit(CSmartEdit* edit);
    void SetValue(int32_t value);
    void SetRange(int32_t minimum, int32_t maximum);
    int32_t Value() const { return m_value; }
    bool IsInverted() const { return m_inverted != 0; }

protected:
    void HScroll(UINT code, UINT position);
    void VScroll(UINT code, UINT position);
    DECLARE_MESSAGE_MAP()

private:
    CSmartEdit* m_edit = nullptr;
    int32_t m_minimum = 0, m_maximum = 0;
    int32_t m_value = INT32_MAX;
    int32_t m_inverted = 0;
};
