// The two dialogs of the project parameters: the 21 names, and the 21 values with a history per parameter
// kept in the registry ("DOC_COMBO_STORE"). Both write the record only on OK.
#pragma once

#include "ComboWithStore.h"
#include "TZDataStore.h"
#include "ui/afx.h"

class NameParemetersOfProjectDlg : public CDialog {
public:
    enum { IDD = 136 };
    static constexpr int kFirstEdit = 1210;

    NameParemetersOfProjectDlg(TZDataDocumentation* record, CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    TZDataDocumentation* m_record;
    CString m_names[TZDataDocumentation::kEntries];
    HICON m_icon = nullptr;
};

class ValueParemetersOfProjectDlg : public CDialog {
public:
    enum { IDD = 138 };
    static constexpr int kFirstLabel = 1032, kFirstCombo = 1077;
    static constexpr const char16_t* kHistoryKey = u"DOC_COMBO_STORE";

    ValueParemetersOfProjectDlg(TZDataDocumentation* record, CWnd* parent);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    TZDataDocumentation* m_record;
    CString m_values[TZDataDocumentation::kEntries];
    ComboWithStore m_combos[TZDataDocumentation::kEntries];
    HICON m_icon = nullptr;
};
