// The placement definition of a bar field: where the field lies across its element (the axis distances and
// covers at its two edges, two further covers) and its width, beside a picture of the situation. The
// editing dialog ends with a pick code and the export shows the same object again after the pick; the
// information window is modeless, without buttons, and lives while the command asks in the drawing.
#pragma once

#include <cstdint>

#include "BarSheetRecords.h"
#include "EditControls.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class TzRegistry;

class CDefinePlace : public CDialog {
public:
    static constexpr UINT IDD = 146;
    // The end codes of the pick buttons 1101, 1102, 1104, 1106, 1108, 1110, 1254 and of 1256.
    static constexpr int32_t kPickAxis1 = 10, kPickCover1 = 11, kPickAxis2 = 12, kPickCover2 = 13,
                             kPickExtra1 = 14, kPickExtra2 = 15, kPickWidth = 16, kDefineAgain = 18;

    // Without the modal flag the information window is created and shown at once (check `GetSafeHwnd`).
    CDefinePlace(bool modal, InsertToPlaneParams* record, CWnd* parent);

    // The picks the export runs between two showings. `kind` is the boundary as the bar plug-in numbers it.
    void pickDistance(int32_t kind, bool cover);
    void pickCoverDirect(int32_t kind);
    bool pickFieldWidth();

    // The picture of a layout (the laying type chooses between two in layout 2); 0 for none.
    static UINT PictureOf(int32_t layout, int32_t layingType);
    // The key of the remembered extra covers under the current concrete standard.
    static void SettingsKey(char16_t* key, int32_t size);

    // The extra covers a new exchange starts from: the minimum cover, or the remembered ones where the
    // registry library holds them, in drawing units; zero when they take no part.
    void initExtraCovers(TzRegistry& registry);

    InsertToPlaneParams* record;
    bool modal;
    bool guard = false;
    int32_t margin = 10;
    int32_t pictureX = 0, pictureY = 0, pictureWidth = 0, pictureHeight = 0;
    double pickValue = 0.0;
    CBitmap picture;
    CEditNew widthEdit{2};
    CString widthText, axis1Text, cover1Text, axis2Text, cover2Text, extra1Text, extra2Text;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint();
    void OnWidthLeft() { validateFieldWidth(); }
    DECLARE_MESSAGE_MAP()

private:
    void loadCovers(TzRegistry& registry);
    void saveCovers();
    void validateFieldWidth();
    void layoutEditing();
    void layoutInformation();
    void placeButtonGroup(int group, int x, int y);
    void placeCaptionGroup(int group, int x, int y);
    void showGroup(int group, bool captions, bool on);
    void place(int id, int x, int y);
    CSize sizeOf(int id) const;
    CString lengthText(double value);
    void refuseWidth(int textId);
    void end(int32_t code);

    UnitsAndInputs units;
};
