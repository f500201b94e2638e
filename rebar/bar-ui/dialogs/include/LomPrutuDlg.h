// The bar breaks dialog: one style of bar breaks from a radio group; the last confirmed style is kept
// under "CLomPrutuDlg" as "Style".
#pragma once

#include <cstdint>

#include "Obraz.h"
#include "ui/afx.h"

class CLomPrutuDlg : public CDialog {
public:
    static constexpr UINT IDD = 149;
    // The radio group of the styles and how many it holds.
    static constexpr int kFirstStyle = 1216;
    static constexpr int kStyleCount = 3;

    explicit CLomPrutuDlg(CWnd* parent);

    // The stored style, when the registry library and the key are there; a value outside the group reads
    // as 0, so a radio is always checked.
    void loadStyle();
    void saveStyle();

    int style = 0;
    // The styles' pictures beside their radios.
    CObraz pictures[kStyleCount] = {CObraz(10), CObraz(9), CObraz(8)};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
