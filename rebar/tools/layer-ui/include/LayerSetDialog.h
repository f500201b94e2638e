// The layer groups dialog: one row per key word with its layer, colour and linetype, the key-word picture,
// the standard's file with open, back and save as, the conversion of existing layers and the two switches
// that take the drawing's or the file's layers into the user lists. Edit mode (1) and view mode (0).
#pragma once

#include <cstdint>
#include <string>

#include "LayerKeyWordLists.h"
#include "LayerPicture.h"
#include "LayerSetState.h"
#include "TZConcreteLayer.h"
#include "ui/afx.h"
#include "ui/afxext.h"

class YlRcLayerManager;
class TZdataBDT;

// Puts a saved key-word chain (a copy the plug-in made) back into the manager, rewriting the manager's own
// chain; the file name of the standard becomes `file`. The copy stays the caller's.
void RestoreKeyWords(TZConcreteLayer& layers, YlRcLayerManager* manager, const TZdataBDT* saved, const std::u16string& file);

// The picture frame: a static lets the mouse through to the dialog, which draws the picture over it and
// answers its clicks; this one hands its mouse messages on in the dialog's coordinates for the same effect.
class CKeyWordPictureFrame : public CStatic {
protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void forward(UINT message, UINT flags, CPoint point);
};

class CLayerSet : public CDialog {
public:
    static constexpr UINT IDD = 1022;
    explicit CLayerSet(CWnd* parent = nullptr);
    ~CLayerSet() override;

    YlRcLayerManager* manager = nullptr;
    TZdataBDT* previousList = nullptr;
    void* drawingLayers = nullptr;
    TZConcreteLayer layers;
    int32_t mode = 1;
    CButton helpButton, frameButton, fileLayersCheck, drawingLayersCheck, convertButton;
    CKeyWordPictureFrame pictureFrame;
    CButton okButton;
    CStatic fileStatic;
    CButton backButton, saveAsButton, openButton;
    CListKeyWord keyWords;
    CString shownFile;
    int32_t drawingLayersFlag = 0, fileLayersFlag = 0;
    KeyWordPicture picture;
    uint8_t placed = 0;
    RECT dialogRect{};
    int32_t positionX = 0, positionY = 0;
    int32_t startWidth = 0, startHeight = 0;
    int32_t bottomMargin = 0;
    std::u16string fileAtOpen;
    int32_t tooltipsShown = 0;
    HCURSOR handCursor = nullptr;
    CToolTipCtrl tooltips[kPictureKeyWords];

    // Refills the key-word rows and their colours from the manager.
    void fillKeyWords();
    // The picture's answer for a click at a client point: the user layer sets of its key word (OK: true).
    bool clickPicture(CPoint point);
    // Column widths to the shared widths, then widths and placement to the registry.
    void saveWindowState();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnOpenFile();
    void OnBack();
    void OnSaveAs();
    void OnConvert();
    void OnDrawingLayers();
    void OnFileLayers();
    void OnHelpButton();
    LRESULT onHelpRequest(WPARAM, LPARAM);
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()

private:
    RECT windowRectInClient() const;
    void layOut(const RECT& rect);
    void createTooltips();
    void dropPrevious();
};

// SetParamsKeyWordsDll after its resources: the groups dialog on the manager; its result.
int32_t RunLayerSetDialog(YlRcLayerManager* manager, int32_t mode);
