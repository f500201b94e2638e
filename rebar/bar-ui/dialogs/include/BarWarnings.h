// The six warnings that the bar plug-in and its siblings show through the library's exports. Each runs
// modally once; none writes anything.
#pragma once

#include <cstdint>
#include <string>

#include "StaticControls.h"
#include "ui/afx.h"

// A mark, given as text, that needs the user's decision: 1 OK, 2 Cancel, 18 button 1291.
class CBarWarning : public CDialog {
public:
    static constexpr UINT IDD = 153;
    CBarWarning(const char16_t* markText, CWnd* parent);

    std::u16string markText;
    CStatic message;
    CButton other;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnOther();
    DECLARE_MESSAGE_MAP()
};

// Two bars that should have the same diameter and material but do not; always ends with 1.
class CBarWarning_1 : public CDialog {
public:
    static constexpr UINT IDD = 151;
    // Pointers not owned; a null material is an empty text.
    CBarWarning_1(const uint32_t* marks, const double* diameters, const char16_t* firstMaterial,
                  const char16_t* secondMaterial, CWnd* parent);

    // One bar's line of text 5494: mark, diameter in millimetres with one decimal, material.
    static std::u16string barLine(const char16_t* format, uint32_t mark, double diameter, const char16_t* material);

    const uint32_t* marks;
    const double* diameters;
    const char16_t* firstMaterial;
    const char16_t* secondMaterial;
    CStatic note;
    CStaticNew firstLine;
    CStaticNew secondLine;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
};

// A fixed warning of the running-metre bars: 1 OK, 2 Cancel.
class CBarWarning_2 : public CDialog {
public:
    static constexpr UINT IDD = 186;
    explicit CBarWarning_2(CWnd* parent);

protected:
    BOOL OnInitDialog() override;
};

// An equal definition exists under another mark: 1 OK, 2 Cancel.
class CBmWarning : public CDialog {
public:
    static constexpr UINT IDD = 184;
    // The diameter (millimetres) is copied; a null pointer reads 0. The texts are not owned.
    CBmWarning(const double* diameter, const char16_t* material, const char16_t* mark, CWnd* parent);

    // Text 5851 filled with the diameter ("%.0f"), the material and the mark.
    static std::u16string message(const char16_t* format, double diameter, const char16_t* material,
                                  const char16_t* mark);

    double diameter;
    const char16_t* material;
    const char16_t* mark;
    CButton okButton;
    CStaticNew text;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
};

// A fixed warning left only through its two buttons: 1 OK, 21 button 1055; Esc and the close box do nothing.
class CCutWarning : public CDialog {
public:
    static constexpr UINT IDD = 137;
    explicit CCutWarning(CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override {}
    afx_msg void OnOther();
    DECLARE_MESSAGE_MAP()
};

// A fixed warning in two wordings chosen by the flag: 1 OK, 2 Cancel, 17 button 1295.
class CWarning2D_Dlg : public CDialog {
public:
    static constexpr UINT IDD = 150;
    CWarning2D_Dlg(uint8_t secondWording, CWnd* parent);

    uint8_t secondWording;
    CButton okButton;
    CStatic text;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnOther();
    DECLARE_MESSAGE_MAP()
};
