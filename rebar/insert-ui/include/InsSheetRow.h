// The row laying sheet: a row the bar plug-in has laid out, tuned on a modification tab and a parameters
// tab, recomputed by the plug-in after every accepted change. Mode 0 a straight row, 1 a row along an arc,
// 2 a row of running-metre bars. It ends with 1, 2, its re-pick code (15, 16) or a pick code that the
// export performs before it shows the same sheet again.
#pragma once

#include <cstdint>
#include <vector>

#include "CModule.h"
#include "EditControls.h"
#include "ui/afx.h"

struct CKladeniData;
struct CKladeniBmData;
class CInsSheetRow;

constexpr UINT kMsgRecommit = 0x8064;  // a modification page's commit posted to itself

// What the four pages share: the sheet, the after-pick flag, the refreshes and the end of the sheet.
class CRowPage : public CPropertyPage {
public:
    explicit CRowPage(UINT templateId) : CPropertyPage(templateId) {}
    virtual void saveSettings() = 0;

    CInsSheetRow* sheet = nullptr;
    bool afterPick = false;

protected:
    CKladeniData& laying() const;
    CKladeniData& result() const;
    int32_t mode() const;
    void endSheet(int32_t code);
    void enableIds(std::initializer_list<int> ids, bool on);
    void showIds(std::initializer_list<int> ids, bool on);
    bool readControls() { return UpdateData(TRUE) != FALSE; }
    void refresh() { UpdateData(FALSE); }
};

// The modification choices 1041..1047 of both modification pages and the count rule that keeps them in
// step with the number of bars.
class CRowModifyPage : public CRowPage {
public:
    using CRowPage::CRowPage;
    // True when the rule changed the choice; a count that is not finite or beyond 32 bits counts as any
    // other count.
    bool applyCountRule(double countBars);

    int choice = 0;

protected:
    bool runningMetre() const;
};

class CInsPageLineModify : public CRowModifyPage {
public:
    static constexpr UINT IDD = 135;
    CInsPageLineModify() : CRowModifyPage(IDD) { choice = 4; }
    bool applyChoice();
    void showResult(const CKladeniData& row);
    void saveSettings() override;

    CString outputs[9];

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()
};

class CInsPageCurveModify : public CRowModifyPage {
public:
    static constexpr UINT IDD = 137;
    CInsPageCurveModify() : CRowModifyPage(IDD) {}
    bool applyChoice();
    void showResult(const CKladeniData& row);
    void saveSettings() override;

    int measure = 1;
    int skip = 0;
    CString skipText;
    bool checkingSkip = false;  // while the refusal's message box holds the focus
    CString outputs[11];
    CEditNew skipEdit{4};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    void commitSkipLength();
};

// The parameters pages: edits committed into the laying record, each followed by the recompute; a
// refused one is put back.
class CRowParamsPage : public CRowPage {
public:
    struct Edit {
        int id;
        double CKladeniData::*field;
        int partner;  // the other edit of an end pair, 0 for none
        bool axis;    // the axis distance of its pair
    };
    CRowParamsPage(UINT templateId, std::vector<Edit> edits);

    bool pick(int32_t code);
    virtual void enableByStyle(int32_t style) = 0;

    int FirstR = 0;
    int LastR = 0;
    bool busy = false;
    std::vector<Edit> edits;
    std::vector<CString> texts;     // one per edit
    std::vector<CEditNew*> controls;  // one per edit

protected:
    ~CRowParamsPage() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int indexOf(int id) const;
    CString& text(int id) { return texts[size_t(indexOf(id))]; }
    void showInput();
    virtual void writeRecord();
    virtual void showResult() = 0;
    // The page's own check of a value; 0 passes, else the message's text id.
    virtual int32_t refusal(int id, double value) = 0;
    virtual void beforeRecompute(int, double) {}
    // An edit whose text was not changed since its last commit is not committed again.
    virtual bool unchanged(int) { return false; }
    virtual void onChoice(int) {}
    virtual int32_t pickPrompt(int32_t code, int* id) const;
    int32_t recompute();
    void commit(int id);
    void enableEnd(bool first, int32_t choice);
    void formatEdit(int id, double value);
};

class CInsPageLineParams : public CRowParamsPage {
public:
    static constexpr UINT IDD = 136;
    CInsPageLineParams();
    void enableByStyle(int32_t style) override;
    void saveSettings() override;

    CString outputs[9];

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    void showResult() override;
    int32_t refusal(int id, double value) override;
    void beforeRecompute(int id, double value) override;
    bool unchanged(int id) override;
    void onChoice(int id) override;
    DECLARE_MESSAGE_MAP()

private:
    void loadSettings();
};

class CInsPageCurveParams : public CRowParamsPage {
public:
    static constexpr UINT IDD = 138;
    CInsPageCurveParams();
    void enableByStyle(int32_t style) override;
    void saveSettings() override;

    int DistanceR = 0;
    CString outputs[11];

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    void writeRecord() override;
    void showResult() override;
    int32_t refusal(int id, double value) override;
    void onChoice(int id) override;
    int32_t pickPrompt(int32_t code, int* id) const override;
    DECLARE_MESSAGE_MAP()

private:
    void loadSettings();
    void enableDistance(int32_t choice);
};

class CInsSheetRow : public CDialog {
public:
    static constexpr UINT IDD = 134;
    CInsSheetRow(int32_t mode, CKladeniData* laying, CKladeniData* result, CWnd* parent);
    ~CInsSheetRow() override;

    void setRunningMetreRecords(CKladeniBmData* first, CKladeniBmData* second);
    int32_t recompute();
    void endForPick(int32_t code);
    bool showCurrentPage();
    bool placePage(CPropertyPage* page);
    void insertTabs();
    void loadRect();
    void saveRect();
    void savePages();
    // The parameters page of the mode, made on first use; for the picks between two showings.
    CRowParamsPage* paramsPage();

    bool modifyTabOffered() const;
    bool paramsTabOffered() const;

    bool afterPick = false;
    int32_t mode;
    CKladeniData* laying;
    CKladeniData* result;
    CInsPageLineModify* lineModify = nullptr;
    CInsPageLineParams* lineParams = nullptr;
    CInsPageCurveModify* curveModify = nullptr;
    CInsPageCurveParams* curveParams = nullptr;
    MBarArx bar;
    CButton helpButton, okButton, repickButton;
    CTabCtrl tabs;
    int32_t currentTab = 0;
    bool bound = true;
    RECT rect{};
    HICON smallIcon = nullptr;
    CKladeniBmData* firstRunningMetre = nullptr;
    CKladeniBmData* secondRunningMetre = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    void onTabChange(NMHDR*, LRESULT* result);
    void onRepick();
    void onHelp();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CRowPage*> pages() const;
    void showPages(bool modifyPages);
    void closeSaving();
};
