// The four pages of the project settings sheet: common settings with their preview, the concrete standard,
// the project parameters and the per-user switches.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ColorControls.h"
#include "GreekChar.h"
#include "SettingSheet.h"
#include "TZDataStore.h"

// Four dialog pages, with the small controls they host, edit parts of one working settings store
// through raw pointers they do not own, so the store has to outlive them. Three pages hold such a
// pointer as m_data beside a by-value m_original, the state to go back to; the per-user page has
// neither. The common and concrete pages also hold combo indexes and check states as members, with
// loadFromData and saveToData as the two directions between these and the record.
class UnitsAndInputs;

// The scale entry: numbers of at least 1 only; a smaller one gives back the last accepted.
class ScaleCombo : public CComboBox {
public:
    // Stores the value unchecked, so the caller has to pass at least 1: a refused entry falls back
    // to it.
    void setLastValue(double value) { m_last = value; }
    double lastValue() const { return m_last; }
    void normalize();
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void onKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    double m_last = 1.0;
};

// The preview of lengths, a dimension and a text size as the base plug-in prints them.
class SlideCommon : public CButton {
public:
    // Constructor and destructor are defined where UnitsAndInputs is a complete type; it is only
    // declared here, and the unique_ptr member cannot delete an incomplete type.
    SlideCommon();
    ~SlideCommon() override;
    void setData(TZDataCommon* data);

protected:
    void OnPaint();
    // The empty body swallows the mouse messages mapped to it, so the preview does not react like
    // a button.
    void OnMouse(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    TZDataCommon* m_data = nullptr;
    std::unique_ptr<UnitsAndInputs> m_units;
};

class PageCommon : public MyPage {
public:
    enum { IDD = 1240 };
    static constexpr int kScale = 1073, kUnits = 1070, kDimUnits = 1071, kTextUnits = 1072, kDrawPrecision = 1074,
                         kDimPrecision = 1075, kScalePrecision = 1076, kOption = 1101, kPageFlag = 1100,
                         kPreview = 1200;

    explicit PageCommon(TZDataCommon* data);

    void restoreData() override;
    // The other pages inherit the 0.0 of MyPage, so a usable scale comes from this page alone.
    double getScale() override;
    void loadFromData() override;
    void saveToData() override;
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnShowWindow(BOOL show, UINT status);
    void onComboChange(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void enableDimPrecision();

    TZDataCommon* m_data;
    TZDataCommon m_original;
    CString m_scaleText;
    // -1 is the combo box index for no selection. UnitFactor turns it into the factor -1, just as
    // it does index 4, the special metre format, so the two cannot be told apart after conversion.
    int m_units = -1, m_dimUnits = -1, m_textUnits = -1;
    int m_drawPrecision = -1, m_dimPrecision = -1, m_scalePrecision = -1;
    int m_option = 0, m_pageFlag = 0;
    HICON m_icon = nullptr;
    CColorBox m_frame;
    CColorStatic m_labels[8];
    ScaleCombo m_scale;
    CComboBox m_unitCombos[3], m_precisionCombos[3];
    SlideCommon m_preview;
};

class MobrelB : public MyPage {
public:
    enum { IDD = 1241 };
    // Control ids are unique within one page's dialog only: 1070 is the code combo here and the
    // units combo on PageCommon.
    static constexpr int kCode = 1070, kClass = 1071, kGamma = 1072, kSizeTextScale = 1100, kScaleCaption = 1022;

    MobrelB(TZDataConcrete* data, SettingSheet* sheet);

    void restoreData() override;
    void loadFromData() override;
    void saveToData() override;
    BOOL OnApply() override;
    void loadClassList();
    // Gives a reference to the member itself, so it is valid only while the page lives and shows
    // later changes to the list.
    const std::vector<std::u16string>& classes() const { return m_classes; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnShowWindow(BOOL show, UINT status);
    void onCodeChange();
    void closeWith(int32_t code);
    void onBarSettings() { closeWith(SettingSheet::kBarSettings); }
    void onItemisingSettings() { closeWith(SettingSheet::kItemisingSettings); }
    void onNotImplemented();
    void onLayers();
    void onFormwork();
    void onBarDrawing();
    void onNetDrawing();
    void onDimensions();
    DECLARE_MESSAGE_MAP()

private:
    void enableGamma();

    TZDataConcrete* m_data;
    TZDataConcrete m_original;
    // Hides the public MyPage member of the same name; code that goes through a MyPage pointer
    // reads the other one.
    SettingSheet* m_sheet;
    int m_code = -1, m_class = -1, m_gamma = -1, m_sizeTextScale = 0;
    CString m_scaleCaption;
    std::vector<std::u16string> m_classes;
    CColorBox m_frames[2];
    CColorStatic m_labels[3], m_scaleLabel;
    CColorCheck m_sizeCheck;
    CComboBox m_codeCombo, m_classCombo, m_gammaCombo;
    GreekChar m_gammaSymbol, m_gammaIndex;
};

class PageDocumentation : public MyPage {
public:
    enum { IDD = 1242 };
    static constexpr int kFirstLabel = 1031, kNames = 1200, kValues = 1201;

    // Takes the whole store, where PageCommon and MobrelB take just their own record.
    explicit PageDocumentation(TZDataStore* store);

    void restoreData() override;
    // The label of entry i: its name ("???:" without one), then a blank and its value when it has one.
    static std::u16string entryText(const TZDataDocumentation& record, int index);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnShowWindow(BOOL show, UINT status);
    void onNames();
    void onValues();
    DECLARE_MESSAGE_MAP()

private:
    void refreshLabels();

    TZDataStore* m_store;
    TZDataDocumentation* m_data;
    TZDataDocumentation m_original;
    CColorStatic m_labels[TZDataDocumentation::kEntries];
};

class OtherSettings : public MyPage {
public:
    enum { IDD = 1243 };
    static constexpr int kHardware = 1100, kCommandLog = 1054;

    OtherSettings() : MyPage(IDD) {}

    // Nothing to put back: this page keeps no record and no copy of the switches.
    void restoreData() override {}
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    void readSwitches();

    // Before the switches are read, hardware counts as off and the command log as on.
    int m_hardware = 0, m_commandLog = 1;
    CColorBox m_frames[2];
    CColorCheck m_hardwareCheck, m_logCheck;
};
