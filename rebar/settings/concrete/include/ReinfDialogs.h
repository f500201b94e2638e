// The minimum reinforcement dialogs: ReinfCSN (CSN, BS and unknown codes), ReinfEUR and ReinfNEN. On OK
// each writes the ratio in percent where its owner asked. ReinfCSN and ReinfEUR can close with a pick code
// to have a length or a height picked in the drawing; the owner calls pick() and shows the same object
// again, with every text it had and the picked one replaced.
#pragma once

#include <cstdint>
#include <string>

#include "TZEdit.h"
#include "TableDialogs.h"

class ReinfCSN : public ConcreteTableDialog {
public:
    static constexpr UINT IDD = 115;
    static constexpr int32_t kPickLength = 12, kPickHeight = 13;

    ReinfCSN(UnitsAndInputs* units, CWnd* parent, const char16_t* concrete, const char16_t* steel);
    void setResult(double* result) { m_result = result; }
    // The pick of code 12 or 13 into its text; other codes do nothing.
    void pick(int32_t code);
    const std::u16string& pickPrompt() const { return m_prompt; }

    // The registry values and the texts shown.
    double length = 10.0, height = 0.5;
    int32_t type = 0;
    CString lengthText, heightText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void onType();
    void onPickLength();
    void onPickHeight();
    void applyEnabling();
    void closeForPick(int buttonId, int32_t code);

    double* m_result = nullptr;
    std::u16string m_concrete, m_steel, m_prompt;

    DECLARE_MESSAGE_MAP()
};

class ReinfEUR : public ConcreteTableDialog {
public:
    static constexpr UINT IDD = 116;
    static constexpr int32_t kPickLength = 14, kPickHeight = 15;

    ReinfEUR(UnitsAndInputs* units, CWnd* parent);
    void prepare(double* result, double gammaS, const std::u16string& steel)
    {
        m_result = result;
        m_gammaS = gammaS;
        m_steel = steel;
    }
    void pick(int32_t code);
    const std::u16string& pickPrompt() const { return m_prompt; }

    double force = 500, area = 0.125, length = 1.0, height = 1.0;
    int32_t type = 0, areaRadio = 0;
    CString forceText, areaText, lengthText, heightText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void onType();
    void onAreaRadio();
    void onPickLength();
    void onPickHeight();
    void applyTypeRule();
    void applyAreaRule();
    void closeForPick(int buttonId, int32_t code);
    double storage(const CString& text, double previous);

    double* m_result = nullptr;
    double m_gammaS = 1.15;
    std::u16string m_steel, m_prompt;
    TZEdit m_forceEdit, m_areaEdit, m_lengthEdit, m_heightEdit;

    DECLARE_MESSAGE_MAP()
};

class ReinfNEN : public ConcreteTableDialog {
public:
    static constexpr UINT IDD = 141;
    ReinfNEN(UnitsAndInputs* units, CWnd* parent, const char16_t* concrete, const char16_t* steel);
    void setResult(double* result) { m_result = result; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    double* m_result = nullptr;
    std::u16string m_concrete, m_steel;
};

// The distance picked for a minimum reinforcement text: the number in the text as the default, the
// result (the default when none was given) written back with the drawing's decimals. Nothing changes when
// the drawing's input cannot be bound.
void PickIntoText(UnitsAndInputs& units, const std::u16string& prompt, CString& text);
