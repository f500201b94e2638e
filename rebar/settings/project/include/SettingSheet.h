// The project settings sheet: a dialog with its own tab control whose pages (child dialogs of class MyPage)
// edit their parts of the working settings store in place; import and export of the settings file.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/afx.h"

class SettingSheet;
class TZDataStore;

// A page of the sheet. Each keeps a copy of its record from its construction for restoreData.
class MyPage : public CPropertyPage {
public:
    explicit MyPage(UINT templateId) : CPropertyPage(templateId, 0), m_templateId(templateId) {}
    UINT templateId() const { return m_templateId; }

    virtual void restoreData() = 0;
    virtual double getScale() { return 0.0; }
    virtual void loadFromData() {}
    virtual void saveToData() {}

    // The sheet that hosts the page; set by the sheet that builds it.
    SettingSheet* m_sheet = nullptr;

protected:
    // Hands the store the page edits to the base plug-in again, so that its unit functions see the change.
    void publishStore();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_templateId;
};

class SettingSheet : public CDialog {
public:
    enum { IDD = 132 };
    static constexpr int kTabs = 1003, kImport = 1200, kExport = 1201, kRestore = 1202, kHelp = 9;
    static constexpr int32_t kHelpTopic = 93;
    // End codes that ask the caller for a dialog of the rebar settings library.
    static constexpr int32_t kBarSettings = 10, kItemisingSettings = 11;

    // Bit 0 of the mode adds the concrete standard page.
    SettingSheet(TZDataStore* store, CWnd* parent, int mode);
    ~SettingSheet() override;

    double getScale();
    void saveAllPages();
    // The working store handed to the base plug-in again (it keeps a copy of what it is given).
    void publishStore();
    void restorePages();
    void onImport();
    void onExport();
    // The settings file through the file dialog (open, else save); empty when cancelled.
    CString chooseFile(bool open);

    const std::vector<MyPage*>& pages() const { return m_pages; }
    int currentTab() const { return m_current; }
    TZDataStore* store() const { return m_store; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnShowWindow(BOOL show, UINT status);
    void OnPaint();
    void onTabChanging(NMHDR*, LRESULT* result);
    void onTabChanged(NMHDR*, LRESULT* result);
    void onRestore();
    void onHelp();
    LRESULT onPosChanging(WPARAM, LPARAM lParam);
    LRESULT onQueryDragIcon(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void placePage(int index);

    TZDataStore* m_store;
    std::vector<MyPage*> m_pages;
    int m_current = 0;
    HICON m_icon = nullptr;
    CButton m_importButton, m_okButton;
    CTabCtrl m_tabs;
};
