// The image attach dialog: the name the image is stored under, the path stored for its file, the
// placement (typed, picked on screen later, or from a world file), transparency and clipping, and a
// preview drawn on a worker thread. It changes nothing in the drawing: the attach flow reads its values.
#pragma once

#include <cstdint>
#include <string>

#include "RasterPreview.h"
#include "WorldFile.h"
#include "ui/afx.h"

class CRasterInsert : public CDialog, public MRasterPreviewObserver {
public:
    enum { IDD = 132 };
    // Takes the five remembered choices from the host.
    explicit CRasterInsert(CWnd* parent = nullptr);
    ~CRasterInsert() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void drawingFinished() override;

    // Set before the run.
    std::u16string m_imagePath;
    // What the attach flow reads after OK.
    CString m_imageName, m_storedPath, m_worldFile;
    int m_pointOnScreen = 1, m_rotationOnScreen = 0, m_sizeOnScreen = 0, m_useWorldFile = 0, m_keepAspect = 1;
    double m_x = 0, m_y = 0, m_z = 0;
    double m_rotation = 0;
    double m_width = 1, m_height = 1;
    int16_t m_displayFlags = 7;
    double m_pixelWidth = 0, m_pixelHeight = 0;
    CRasterPreview m_preview;

protected:
    void OnPointOnScreen();
    void OnSizeOnScreen();
    void OnRotationOnScreen();
    void OnUseWorldFile();
    void OnBrowseWorldFile();
    void OnWorldFileLeft();
    void OnWidthChanged();
    void OnHeightChanged();
    void OnPathMenu();
    void OnDetails();
    void OnHelp();
    LRESULT OnHelpRequest(WPARAM, LPARAM);
    void OnSysCommand(UINT command, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool detectWorldFile();
    void readWorldFile();
    void applyWorldFile(const WorldFileValues& values);
    void enablePlacement();
    void linkSize(int changed, int other, bool widthChanged);
    void showNumber(int id, double value, int precision);
    void showRotation();
    // The name is free, or names this same file.
    bool nameTakenByAnotherFile(const std::u16string& name) const;
    bool m_linkGuard = false;
};
