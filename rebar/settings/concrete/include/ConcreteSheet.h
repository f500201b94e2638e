// What the library's tabbed sheets share (numbering, bar drawing, mesh drawing): pages as child dialogs on
// tab control 1063, their captions off and their translated captions as the tab texts, each placed on the
// display area; the first page may grow the sheet; a resize moves OK and the buttons after it and stretches
// the tab control; the current tab survives a hide and show; OK applies every page in tab order, Cancel
// writes nothing. A sheet left without pages, or with a page whose window cannot be created, ends with -1
// before it shows, so that nothing is applied.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/afx.h"

class ComPage;

class ConcreteTabSheet : public CDialog {
public:
    static constexpr UINT kTabs = 1063;
    // The numbering sheet's Help: its pages' "Style..." is 1001, the other sheets' Help.
    static constexpr UINT kNumberingHelp = 1040;
    ~ConcreteTabSheet() override;

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    ComPage* page(int i) const { return m_pages[static_cast<size_t>(i)]; }
    int currentPage() const { return m_current; }

protected:
    ConcreteTabSheet(UINT templateId, int32_t helpTopic, CWnd* parent);
    // The sheet owns the page; pages keep the order they are added in.
    void addPage(ComPage* page) { m_pages.push_back(page); }
    // The caller's caption in place of the template's (null keeps it).
    void setCaption(const char16_t* caption) { m_caption = caption; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnShowWindow(BOOL show, UINT status);

    std::vector<ComPage*> m_pages;

private:
    bool placePage(int index);
    LRESULT onPosChanging(WPARAM, LPARAM);
    void onTabChanging(NMHDR*, LRESULT* result);
    void onTabChanged(NMHDR*, LRESULT* result);
    void onHelp();
    void showPage(int index, bool show);

    UINT m_templateId;
    int32_t m_helpTopic;
    CButton m_okButton;
    CTabCtrl m_tabs;
    HICON m_icon;
    int m_current = 0;
    const char16_t* m_caption = nullptr;

    DECLARE_MESSAGE_MAP()
};
