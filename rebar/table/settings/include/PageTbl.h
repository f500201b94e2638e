// The pages of the table settings window: the common base with the two record operations the window
// calls on every page, and the error page.
#pragma once

#include <cstdint>
#include <string>

#include "TableData.h"
#include "ui/afx.h"
#include "ui/afxext.h"

// A page of the settings window. The window stores the page's own settings through OnApply and hands the
// table record to every page in tab order; a page that takes no part keeps the empty operations.
class PageTbl : public CPropertyPage {
public:
    explicit PageTbl(UINT templateId) : CPropertyPage(templateId) {}
    virtual void writeToTableData(TableData& record, InsertTable* table);
    virtual void readFromTableData(const TableData& record, InsertTable* table);
};

// The messages about the table: each row the message (with the icon of its kind), two details and the
// kind's name.
class PageTblError : public PageTbl {
public:
    static constexpr UINT IDD = 154;
    explicit PageTblError(InsertTable* table);

    // Appends a row; a null message shows the default message, line feeds show as blanks.
    void addEntry(const char16_t* message, const char16_t* firstDetail, const char16_t* secondDetail,
                  uint8_t information);

    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    InsertTable* m_table;
    std::u16string m_informationKind, m_errorKind, m_defaultMessage;
    CImageList m_images;
};
