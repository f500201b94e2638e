// The name a configuration is saved under: a path ending in ".pc3".
#pragma once

#include "OrvaPC3Api.h"
#include "ui/afx.h"

class ORVA_PC3_API OvChangeCfgDlg : public CDialog {
public:
    enum { IDD = 106 };
    // ".pc3" is added to a proposal without it, and the dialog says so.
    explicit OvChangeCfgDlg(const CString& proposal, CWnd* parent = nullptr);

    // The chosen path, after the dialog closed with OK.
    const CString& path() const { return m_path; }
    bool extensionAdded() const { return m_extensionAdded; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_path;
    bool m_extensionAdded = false;
};

// Whether a path ends in ".pc3", without regard to case.
ORVA_PC3_API bool hasPc3Extension(const CString& path);
