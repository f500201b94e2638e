// The image manager: the drawing's images as a tree, a preview of the selected one and the display
// properties of one instance or of all instances of a definition, with reload, unload, detach, clip,
// open, details, path change and attach; and the small dialog of the drawing's frame and quality.
// Attaching and clipping are the command's work: the dialog ends with a code for them and is reopened.
#pragma once

#include <cstdint>
#include <string>

#include "RasterPreview.h"
#include "RasterTree.h"
#include "SmartEdit.h"
#include "ui/afx.h"

// The end codes besides IDOK and IDCANCEL.
enum : int { kManagerClip = 1002, kManagerAttach = 1005, kManagerAttachAgain = 1011 };

class CRasterDlg : public CDialog {
public:
    enum { IDD = 129 };
    explicit CRasterDlg(CWnd* parent = nullptr);
    ~CRasterDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The file handed back with the attach codes.
    std::u16string m_resultPath;
    int m_keepAspect = 1;
    CString m_pathText;
    CRasterPreview m_preview;
    HTREEITEM m_current = nullptr;
    int m_pixelWidth = 0, m_pixelHeight = 0;
    int m_applyResult = 0;
    CRasterTree m_tree;
    CLinkSlider m_brightnessSlider, m_contrastSlider, m_fadeSlider;
    CSmartEdit m_brightness, m_contrast, m_fade, m_width, m_height;
    double m_rotation = 0;
    int m_rotationPlaceholder = 0;
    char16_t m_itemPath[260] = {};
    int m_linearPrecision = 4, m_angularPrecision = 4;
    uint8_t m_linkGuard = 0;
    int m_selectionProcessing = 1;
    CRDrawingItem* m_root = nullptr;
    HICON m_icon = nullptr;

    // The tooltip of a control of the dialog, as the tool-tip request is answered (79 characters).
    std::u16string toolTipOf(HWND control);
    CRItemBase* item(HTREEITEM handle) const { return CRItemBase::of(handle); }
    HTREEITEM findSelectedImageItem();

protected:
    void OnSelChanging(NMHDR* notification, LRESULT* result);
    void OnSelChanged(NMHDR* notification, LRESULT* result);
    void OnTreeKeyDown(NMHDR* notification, LRESULT* result);
    void OnEditChanged();
    void OnDisplayValueChanged();
    void OnWidthChanged();
    void OnHeightChanged();
    void OnRotationFocus();
    void OnRotationLeft();
    void OnKeepAspect();
    void OnTransparency();
    void OnClipping();
    void OnPathChanged();
    void OnBrowse();
    void OnApplyPath();
    void OnOpen();
    void OnClip();
    void OnAttach();
    void OnAttachAgain();
    void OnDetails();
    void OnReset();
    void OnSettings();
    void OnApply();
    void OnReload();
    void OnUnload();
    void OnDetach();
    void OnHelp();
    void OnDestroy();
    LRESULT OnHelpRequest(WPARAM, LPARAM);
    LRESULT OnWindowPosChanged(WPARAM, LPARAM);
    void OnSysCommand(UINT command, LPARAM lParam);
    void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void rebuildTree();
    void updateControls(HTREEITEM handle);
    void loadItemValues(CRItemBase* item);
    void readPropertyControls(ImageProperties& values, ImageProperties& mask);
    void commitEdits(HTREEITEM handle);
    void refreshPreview(CRItemBase* item);
    void linkSize(bool widthChanged);
    void markChanged();
    void showRotation(double radians);
    void detachSelected();
    std::u16string browseImagePath();
    void applyImagePath();
    std::u16string itemFilePath(CRItemBase* item, int32_t length);
    void entityNameOf(CRItemBase* item, int64_t* name);
    void readPixelSize(HTREEITEM handle);
    void restorePosition();
};

class CParametersDlg : public CDialog {
public:
    enum { IDD = 131 };
    explicit CParametersDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    void OnStore();
    void OnClose();
    void OnHelp();
    LRESULT OnHelpRequest(WPARAM, LPARAM);
    void OnSysCommand(UINT command, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// Operation 1001: the manager shown again after each clip or attach it asks for, until OK or Cancel.
// 5100; -5001 when the engine cannot be bound.
int32_t RunImageManager();
// The second word of the current drawing's entity names.
int64_t CurrentDatabaseWord();
