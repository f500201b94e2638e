// The column generator: the sheet (template 179) with its tab control over its pages, each a modeless
// child dialog over one ColumnData record. NGColumn runs the same sheet object modally again after every
// pick a page asks for; the page objects and the current tab survive, their windows do not.
#pragma once

#include <cstdint>
#include <vector>

#include "ColumnData.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "SteelObject.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class CColumnSheet;

// What the sheet asks of each of its pages.
class CColumnPage : public CPropertyPage {
public:
    CColumnPage(UINT templateId, CColumnSheet* sheet, ColumnData* record, UnitsAndInputs* units);

    virtual CWnd* getPictureControl() = 0;
    // Once the window exists: lists filled, computed fields disabled.
    virtual void initControls() = 0;
    virtual void loadFromRecord() = 0;
    virtual void saveToRecord() = 0;
    // Derived values, enable states and the picture of a page about to be shown or just reloaded.
    virtual void refreshPage() = 0;
    // False with the control to focus and the group-13 text to show when OK must be refused.
    virtual bool validatePage(int32_t& control, int32_t& textId);

    HBITMAP picture = nullptr;
    ColumnData* record;
    UnitsAndInputs* units;
    CColumnSheet* sheet;
    UINT templateId;

protected:
    void onDrawItem(int id, LPDRAWITEMSTRUCT item);
    // The picture becomes `bitmap`, repainted when it changed.
    void showPicture(HBITMAP bitmap);
    // The pick request `code` to the sheet, which saves the pages and ends with it.
    void requestPick(int code);
    // A length in display units into the edit; the edit's text in storage units into the length (kept
    // without the base plug-in's conversion).
    void showLength(CWnd& edit, double value);
    void readLength(CWnd& edit, double& value);
    // The item equal to the text (letter case ignored) selected, else the first.
    static void selectText(CComboBox& box, const char16_t* text);
};

class CColumnSheet : public CDialog {
public:
    enum { IDD = 179 };
    static constexpr int kTabs = 1070, kHelp = 1001, kLoad = 1231, kSave = 1232;

    CColumnSheet(ColumnData* record, UnitsAndInputs* units, CWnd* parent);
    ~CColumnSheet() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;

    // The height typed on the shape page while its window exists, else the record's.
    double currentHeight();
    int32_t currentPageIndex() const { return pageIndex; }

    CTabCtrl tabs;
    int32_t pageIndex = 0;
    std::vector<CColumnPage*> pages;
    ColumnData* record;
    UnitsAndInputs* units;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    void createPages();
    void onTabChanged();
    void onTabNotify(NMHDR*, LRESULT* result);
    bool validateAllPages();
    void saveAllPages();
    void loadParameterFile();
    void saveParameterFile();
    void onHelp();
    // The parameter file the user chooses, empty after Cancel; `fileNameAt` the position of its name.
    std::u16string chooseFile(bool save, size_t& fileNameAt);
};

// Page 0: the element and the column's cross-section.
class CColumnShape : public CColumnPage {
public:
    enum { IDD = 180 };
    static constexpr int kNames = 1141, kLayers = 1143, kClasses = 1161, kValue = 1144, kOption = 1243,
                         kThickness = 1152, kFirstType = 1154, kPicture = 1163;

    CColumnShape(CColumnSheet* sheet, ColumnData* record, UnitsAndInputs* units);
    ~CColumnShape() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    CWnd* getPictureControl() override { return &pictureControl; }
    void initControls() override;
    void loadFromRecord() override;
    void saveToRecord() override;
    void refreshPage() override { onTypeChanged(); }
    bool validatePage(int32_t& control, int32_t& textId) override;

    void onTypeChanged();
    void updatePicture();

    CComboBoxNew names{0, 0}, layers{0, 0}, classes{0, 0};
    // 1144, 1146, 1148, 1150, 1152, 1157, 1159.
    CEditNew edits[7];
    CStatic pictureControl;
    // 184 type 0 without thickness, 187 with it, 186 type 1, 185 type 2.
    HBITMAP bitmaps[4] = {};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    int checkedType() const;
    void onPick(UINT id) { requestPick(static_cast<int>(id)); }
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item) { onDrawItem(id, item); }
};


// Page 2: where the vertical bars stand and of which steel: corner groups, intermediate bars along X and
// Y, clasps; the spacings and the reinforcement ratio shown from the record.
class CColumnVertPos : public CColumnPage {
public:
    enum { IDD = 182 };
    static constexpr int kSteel = 1165, kSteel2 = 1166, kLayer = 1240, kRatio = 1189, kCornerDiameter = 1193,
                         kInterX = 1190, kInterY = 1191, kClasp = 1192, kXDiameter = 1200, kYDiameter = 1201,
                         kClaspLayer = 1242, kClaspDiameter = 1203, kXSpacing = 1235, kYSpacing = 1236,
                         kPicture = 1162;

    CColumnVertPos(CColumnSheet* sheet, ColumnData* record, UnitsAndInputs* units);
    ~CColumnVertPos() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    CWnd* getPictureControl() override { return &pictureControl; }
    void initControls() override;
    void loadFromRecord() override;
    void saveToRecord() override;
    void refreshPage() override;

    void showRatio();
    void showSpacing(bool alongX);

    // Steel class, second class; the diameters of the corner, X, Y and clasp selectors.
    int32_t steelIndex = -1, steelIndex2 = -1, diameterIndex[4] = {-1, -1, -1, -1};
    CComboBoxNew steelList{0, 0}, steelList2{0, 0}, layers{0, 0}, claspLayers{0, 0};
    CComboBoxNew diameters[4]{{0, 2}, {0, 2}, {0, 2}, {0, 2}};
    // 1189 ratio, 1194 1195 1196 1197 corner groups, 1199 X count, 1235 X spacing, 1202 Y count, 1236 Y
    // spacing, 1204 clasp pitch.
    CEditNew edits[10];
    CSteelObject steel[4];
    CStatic pictureControl;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    void enableGroup(int checkBox);
    void onSteelChanged(int32_t which);
    void onSteel() { onSteelChanged(1); }
    void onSteel2() { onSteelChanged(0); }
    void onInterX();
    void onInterY();
    void onClasp() { enableGroup(kClasp); }
    void onCornerDiameter();
    void onXDiameter();
    void onYDiameter();
    void onEditLeft(UINT id);
    void onPick(UINT id) { requestPick(static_cast<int>(id)); }
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item) { onDrawItem(id, item); }
};

// Page 1: the stirrups: steel and layer, the main stirrups in three zones with their pitches and the
// offsets at both ends (the middle zone computed from the height), two structural stirrups, the measuring
// mode and the rounding of the lengths.
class CColumnBinder : public CColumnPage {
public:
    enum { IDD = 181 };
    static constexpr int kSteel = 1165, kSteel2 = 1166, kLayer = 1238, kMainDiameter = 1167, kStructDiameter = 1175,
                         kRoundSegment = 1184, kRoundAll = 1185, kRounding = 1183, kStruct1 = 1177, kStruct2 = 1179,
                         kFirstMode = 1181, kPicture = 1244;

    CColumnBinder(CColumnSheet* sheet, ColumnData* record, UnitsAndInputs* units);
    ~CColumnBinder() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    CWnd* getPictureControl() override { return &pictureControl; }
    void initControls() override;
    void loadFromRecord() override;
    void saveToRecord() override;
    void refreshPage() override;
    bool validatePage(int32_t& control, int32_t& textId) override;

    void recomputeMiddleLength();
    void updateFirstPitchState() { updatePitchState(kFirstZone, 1174); }
    void updateLastPitchState() { updatePitchState(kLastZone, 1170); }
    void updatePicture();

    int32_t steelIndex = -1, steelIndex2 = -1;
    CComboBoxNew steelList{0, 0}, steelList2{0, 0}, layers{0, 0};
    int32_t mainDiameterIndex = -1;
    CComboBoxNew mainDiameters{0, 2};
    // 1168 cover, 1173 first zone, 1171 middle zone, 1169 last zone, 1174 1172 1170 their pitches, 1234
    // offset before, 1233 offset after.
    CEditNew mainEdits[9];
    CSteelObject mainSteel;
    int32_t structDiameterIndex = -1;
    CComboBoxNew structDiameters{0, 2};
    // 1176 cover, 1178 first position, 1180 second position.
    CEditNew structEdits[3];
    CSteelObject structSteel;
    CComboBoxNew roundings[2]{{0, 2}, {0, 2}};
    CStatic pictureControl;
    // 191 type 0 without thickness, 192 with it, 190 type 1, 189 type 2.
    HBITMAP bitmaps[4] = {};
    HICON icons[2] = {};

protected:
    static constexpr int kFirstZone = 1173, kMiddleZone = 1171, kLastZone = 1169, kOffsetBefore = 1234,
                         kOffsetAfter = 1233;
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    void updatePitchState(int zone, int pitch);
    double storedLength(int id);
    void enableStructural(int checkBox);
    void onStruct1() { enableStructural(kStruct1); }
    void onStruct2() { enableStructural(kStruct2); }
    void onSteelChanged(int32_t which);
    void onSteel() { onSteelChanged(1); }
    void onSteel2() { onSteelChanged(0); }
    void onRounding();
    void onZoneLeft(UINT id);
    void onPick(UINT id) { requestPick(static_cast<int>(id)); }
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item) { onDrawItem(id, item); }
};

// Page 3: the shape kind, cover and length of the corner bars and of the intermediate bars along X and Y,
// the vertical bars' bottom cover; a length can come from the bar edit library's anchorage dialog.
class CColumnVertShape : public CColumnPage {
public:
    enum { IDD = 183 };
    static constexpr int kPicture = 1245, kBottomCover = 1217;

    CColumnVertShape(CColumnSheet* sheet, ColumnData* record, UnitsAndInputs* units);
    ~CColumnVertShape() override;

    BOOL OnInitDialog() override;
    CWnd* getPictureControl() override { return &pictureControl; }
    void initControls() override;
    void loadFromRecord() override;
    void saveToRecord() override;
    void refreshPage() override;

    void enableGroup(int group);
    void updatePicture();
    void anchorageLength(int group);

    CComboBoxNew kinds[3]{{0, 0}, {0, 0}, {0, 0}};
    // Per group its cover and length edit, then the bottom cover.
    CEditNew edits[7];
    CStatic pictureControl;
    // 197 type 0 without thickness, 194 with it, 196 type 1, 195 type 2.
    HBITMAP bitmaps[4] = {};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    void onKind(UINT id);
    void onAnchorage(UINT id);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item) { onDrawItem(id, item); }
};
