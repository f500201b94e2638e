// IMAGEABOUT: the identity of the three raster modules (commands, engine, resource library) from their
// version resources, in one dialog.
#pragma once

#include <cstdint>
#include <string>

#include "sds.h"
#include "ui/afx.h"

// What one module's version resource and file say of it.
struct ModuleInfoRecord {
    char16_t path[520] = {};
    std::u16string fileTime;
    uint16_t version[4] = {0, 0, 0, 0};
    std::u16string description;
    std::u16string productName;
    std::u16string legalNotice;
};

class CAboutDialog : public CDialog {
public:
    enum { IDD = 110 };
    explicit CAboutDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);

protected:
    DECLARE_MESSAGE_MAP()
};

// The handler of "c:imageabout" (arguments ignored): 5100.
int32_t ImageAboutHandler(const sds_resbuf* args);
// Fills the record from the module; a null handle leaves it as it is. 5100.
int32_t FillModuleInfo(HMODULE module, ModuleInfoRecord& info);
// The module's block (description, version, file time, path) appended to control 1073.
void AppendModuleInfo(CDialog* dialog, HMODULE module, ModuleInfoRecord& info);
// The text appended at the end of control 1073.
void AppendAboutText(CDialog* dialog, const std::u16string& text);
// A file time as the dialog shows it, in local time: "%d/%m/%Y  %H:%M:%S".
std::u16string FormatModuleTime(int64_t secondsSinceEpoch);
