// Static texts that draw themselves one character at a time on one line: CStaticNew with the "_" markup
// (fonts, sizes and characters by number from a parameter array), CSymbolStatic with '|' escapes to the
// Symbol font.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class CStaticNew : public CStatic {
public:
    CStaticNew() = default;
    CStaticNew(const CStaticNew&) = delete;
    CStaticNew& operator=(const CStaticNew&) = delete;
    ~CStaticNew() override;

    // Null changes nothing; neither repaints.
    void setText(const char16_t* markup);
    // A null array or a count of 0 or less keeps the old parameters.
    void setParams(const int32_t* values, int32_t count);

    void PreSubclassWindow() override;
    void OnPaint();
    void OnEnable(BOOL enable);
    BOOL OnEraseBkgnd(CDC* dc);

    char16_t* text = nullptr;
    int32_t textLength = 0;
    int32_t* params = nullptr;
    int32_t paramCount = 0;
    CFont* customFont = nullptr;
    CFont* windowFont = nullptr;
    LOGFONTW* logFont = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

private:
    int32_t nextParam(int32_t& index, bool* present = nullptr) const;
    // The font sequence whose digit is at `at`; the position where the walk goes on.
    int32_t changeFont(CDC& dc, int32_t at, int32_t& paramIndex);
};

class CSymbolStatic : public CStatic {
public:
    CSymbolStatic() = default;
    CSymbolStatic(const CSymbolStatic&) = delete;
    CSymbolStatic& operator=(const CSymbolStatic&) = delete;
    ~CSymbolStatic() override;

    void setText(const char16_t* value);
    void OnPaint();

    char16_t* text = nullptr;
    CFont* symbolFont = nullptr;
    CFont* windowFont = nullptr;
    LOGFONTW* logFont = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};
