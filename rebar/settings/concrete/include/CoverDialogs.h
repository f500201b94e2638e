// The concrete cover dialogs of the design codes: CoverCSN (CSN, BS and unknown codes), CoverEUR, CoverDIN
// and CoverNEN. The user picks the element type and what else the code asks; OK keeps the choices in the
// dialog's registry section and works out the cover length, in drawing units, and the diameter factor.
#pragma once

#include <cstdint>
#include <string>

#include "TableDialogs.h"

class CoverDialog : public ConcreteTableDialog {
protected:
    CoverDialog(UINT templateId, int helpTopic, const char16_t* section, UnitsAndInputs* units, double* factor,
                double* cover, const char16_t* concrete, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

    virtual void fillLists() = 0;
    virtual CoverResult compute() = 0;
    virtual void writeState() = 0;
    // CoverNEN works its results out without all three.
    virtual bool needsAllResults() const { return true; }

    std::u16string concrete() const { return m_concrete ? m_concrete : u""; }

    const char16_t* m_section;
    double* m_factor;
    double* m_cover;
    const char16_t* m_concrete;
};

class CoverCSN : public CoverDialog {
public:
    static constexpr UINT IDD = 117;
    CoverCSN(UnitsAndInputs* units, double* factor, double* cover, const char16_t* concrete, CWnd* parent);
    int32_t type = 7, concreteIndex = 0, environment = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void fillLists() override;
    CoverResult compute() override;
    void writeState() override;
};

class CoverEUR : public CoverDialog {
public:
    static constexpr UINT IDD = 120;
    CoverEUR(UnitsAndInputs* units, double* factor, double* cover, const char16_t* concrete, CWnd* parent);
    int32_t type = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void fillLists() override;
    CoverResult compute() override;
    void writeState() override;
};

class CoverDIN : public CoverDialog {
public:
    static constexpr UINT IDD = 119;
    CoverDIN(UnitsAndInputs* units, double* factor, double* cover, const char16_t* concrete,
             const char16_t* steelClass, CWnd* parent);
    int32_t type = 0, diameter = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void fillLists() override;
    CoverResult compute() override;
    void writeState() override;

private:
    std::u16string m_steelClass;
};

class CoverNEN : public CoverDialog {
public:
    static constexpr UINT IDD = 139;
    CoverNEN(UnitsAndInputs* units, double* factor, double* cover, const char16_t* concrete, CWnd* parent);
    int32_t type = 0, environment = 0, s1 = 1, s2 = 1, s3 = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void fillLists() override;
    CoverResult compute() override;
    void writeState() override;
    bool needsAllResults() const override { return false; }
};
