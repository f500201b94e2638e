// The bar information list window: modeless, from template 101 of PvReoInfo.tzr. It is the module's one
// window: constructing it makes it the module's, its final destruction deletes it and clears that.
#pragma once

#include "PvReoInfoApi.h"
#include "ui/afx.h"

inline constexpr UINT kInfoWindowTemplate = 101;
inline constexpr int kInfoListControl = 1006;

class PVREOINFO_API YlRcInfo1 : public CDialog {
public:
    explicit YlRcInfo1(CWnd* parent = nullptr);
    ~YlRcInfo1() override;

    // The modeless window from the template, its resources taken from PvReoInfo.tzr.
    using CDialog::Create;
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;

protected:
    void OnCancel() override;
    void PostNcDestroy() override;
};
