// What is known of one image file (names, paths, pixel size, resolution, colours, format, file size and
// date, the size in the drawing), with a preview drawn on a worker thread.
#pragma once

#include <cstdint>
#include <string>

#include "RasterPreview.h"
#include "raster/RasterRecords.h"
#include "ui/afx.h"

class CDetailsDlg : public CDialog, public MRasterPreviewObserver {
public:
    enum { IDD = 2008 };
    explicit CDetailsDlg(CWnd* parent = nullptr);
    ~CDetailsDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void drawingFinished() override;

    // The texts filled from the image information; the size in the drawing is set by imageDetails.
    void setInformation(const RasterImageInfo& info);

    CString m_name, m_path, m_resolvedPath, m_pixelSize, m_resolution, m_bitsPerPixel, m_colorKind, m_format,
        m_fileSize, m_date, m_drawingSize;
    CRasterPreview m_preview;

protected:
    void OnHelp();
    LRESULT OnHelpRequest(WPARAM, LPARAM);
    void OnSysCommand(UINT command, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The text of a colour kind or file format code of the engine's image information; empty for another code.
std::u16string ColorKindText(int32_t code);
std::u16string FileFormatText(int32_t code);
// The file's name without folder ('\\' or '/') and extension.
std::u16string FileBaseName(const std::u16string& path);
// The image's name from its file: its base name, at most 255 characters, upper case.
std::u16string ImageNameOfFile(const std::u16string& path);

// Fills the details dialog of the file and runs it: the name given or the file's, and, with an image
// entity, its size in the drawing. Unreadable information: text 87 and no dialog; an entity without
// pixel count or pixel vectors: no dialog.
void imageDetails(const std::u16string& path, const char16_t* name, const int64_t* entity, CWnd* parent);
