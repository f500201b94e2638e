// The about box (template 147): the product title with its release year, the installed version and four
// links (three web pages, one e-mail address) that open with the system's handler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/afx.h"
#include "ui/afxlinkctrl.h"

// The installed version from the machine's registry: the text, and its first number, which counts the
// years since 2010. A missing key or value, a value that is no string, does not fit 200 bytes or lacks
// its terminator there all give an empty text and 0.
struct InstalledVersion {
    std::u16string text;
    int32_t first = 0;
};
InstalledVersion ReadInstalledVersion();
// The value as read into its zeroed buffer of 200 bytes: the text up to its terminator, none without one.
InstalledVersion ParseVersionValue(std::u16string_view buffer);
// The whole numbers of a dotted version, at most three; a part missing or no number counts 0.
void SplitVersion(std::u16string_view text, int32_t numbers[3]);

class DlgAbout : public CDialog {
public:
    static constexpr UINT IDD = 147;
    static constexpr const char16_t* kVersionKey = u"SOFTWARE\\Yldon\\MobrelPlusRC_2018";
    explicit DlgAbout(CWnd* parent);
    ~DlgAbout() override;

    CMFCLinkCtrl& link(int i) { return m_links[i]; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    CStatic m_title, m_version;
    CMFCLinkCtrl m_links[4];
    CFont m_boldFont;
    HICON m_icon;
};
