// The row description style dialog (template 131): one of twelve styles picked from pictures on two pages of
// six, with the row dimension style and the first-and-last options. Works on its members only; the caller
// reads them after OK.
#pragma once

#include <cstdint>

#include "RowStyleSlide.h"
#include "ui/afx.h"

class RowDrawStyle : public CDialog {
public:
    static constexpr UINT IDD = 131;
    static constexpr int kPictures = 6;
    RowDrawStyle(int32_t parallel, int32_t rowDimStyle, int32_t rowStyle, int32_t rowDimValue,
                 int32_t firstAndLast, int32_t firstAndLastDist, CWnd* parent);
    ~RowDrawStyle() override;

    int32_t rowStyle() const { return m_rowStyle; }
    int32_t rowDimStyle() const { return m_rowDimStyle; }
    int32_t firstAndLast() const { return m_firstAndLast; }
    int32_t firstAndLastDist() const { return m_firstAndLastDist; }
    // Picture k in the order of its controls 1027, 1030, 1028, 1031, 1029, 1032.
    RowStyleSlide& picture(int k) { return *m_pictures[k]; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void showPage(int first);
    void onFirstPage() { showPage(0); }
    void onSecondPage() { showPage(6); }
    LRESULT onPicture(WPARAM, LPARAM picture);
    // Styles other than 6 and 7 with a row dimension allow the dimension styles 0 and 1 only.
    void restrictDimensionStyles();
    void onDimensionStyle();
    void onFirstAndLast();
    void onHelp();

    CButton m_fourth, m_third, m_second, m_first;
    CButton m_secondPage, m_firstPage;
    RowStyleSlide m_picture5, m_picture4, m_picture3, m_picture2, m_picture1, m_picture0;
    RowStyleSlide* m_pictures[kPictures];
    int m_rowDimStyle;
    int m_firstAndLast;
    int m_firstAndLastDist;
    HICON m_icon = nullptr;
    int32_t m_parallel;
    int32_t m_rowStyle;
    int32_t m_rowDimValue;

    DECLARE_MESSAGE_MAP()
};
