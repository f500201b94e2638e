// The choice of an element's concrete class among the classes of the concrete standard in force, which
// PvReoCommon.dll lists one name at a time.
#pragma once

#include <string>

#include "CModule.h"
#include "ui/afx.h"

class CConcrClassDlg : public CDialog {
public:
    enum { IDD = 165 };
    static constexpr int kClassList = 1048, kNoClasses = 5156;

    CConcrClassDlg(const char16_t* selectedClass, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    const std::u16string& getSelectedClass() const { return m_selectedClass; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void onDoubleClick();
    DECLARE_MESSAGE_MAP()

    CListBox m_classList;
    std::u16string m_selectedClass;
    MCommonDll m_commonModule;
    HICON m_icon;
};

// The list the class enumeration fills: the running dialog's, null outside the enumeration (its callback
// gets only a name).
extern CListBox* classListTarget;
// Adds the name to classListTarget; nothing for a null name or without a target.
void AddConcreteClass(const char16_t* className);
