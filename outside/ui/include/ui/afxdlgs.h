// The framework's classes over the common dialogs (ui/commdlg.h): they run the dialog in DoModal and
// return IDOK or IDCANCEL. Included by ui/afx.h.
#pragma once

#include <string>

#include "ui/commdlg.h"

// Common base that lets the file, colour and font dialogs share one parent-window setting; each
// derived class overrides DoModal and keeps its settings and results in a public Win32 structure.
class ORVA_UI_API CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    // Only records the parent; no window is made here.
    explicit CCommonDialog(CWnd* parent) { m_pParentWnd = parent; }
};

class ORVA_UI_API CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // The filter is "Name|*.ext|Name|*.a;*.b||", as the framework takes it.
    explicit CFileDialog(BOOL openFileDialog, const char16_t* defaultExt = nullptr, const char16_t* fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char16_t* filter = nullptr,
                         CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
    INT_PTR DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;  // the name without its extension
    CString GetFolderPath() const;

    // Holds raw pointers rather than text, so every buffer it refers to must stay alive and
    // unmoved while DoModal runs.
    OPENFILENAMEW m_ofn{};
    BOOL m_bOpenFileDialog;

private:
    std::u16string m_file, m_fileTitle, m_filter, m_defExt;
};

class ORVA_UI_API CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    // Reads the same field SetCurrentColor writes, so before DoModal it gives the preset colour,
    // not a choice.
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF color) { m_cc.rgbResult = color; }

    CHOOSECOLORW m_cc{};

private:
    // CHOOSECOLORW needs room for 16 custom colours; these start black and belong to this object
    // alone.
    COLORREF m_custom[16] = {};
};

class ORVA_UI_API CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(const LOGFONTW* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* printer = nullptr, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    // Copies the whole structure out, so font must not be null.
    void GetCurrentFont(LPLOGFONTW font) const { *font = m_lf; }
    CString GetFaceName() const { return CString(m_lf.lfFaceName); }
    // For example, 120 means 12 points.
    int GetSize() const { return m_cf.iPointSize; }  // tenths of a point
    // FW_BOLD is 700, so a weight of 600 is not bold while 800 is.
    BOOL IsBold() const { return m_lf.lfWeight >= FW_BOLD; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }
    // Comes from m_cf because LOGFONTW carries no colour.
    COLORREF GetColor() const { return m_cf.rgbColors; }

    CHOOSEFONTW m_cf{};
    LOGFONTW m_lf{};
};
