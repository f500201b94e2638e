// A spreadsheet that writes down each call it receives, one line per call ("SelectCell 3 7").
#pragma once

#include <string>
#include <vector>

#include "Excel.h"
#include "win/text.h"

// Test double that does no spreadsheet work: overrides pass their name and arguments to note,
// which turns them into text and appends one line to calls in call order. Nothing is stored
// besides those lines, so the answers are fixed and do not depend on earlier calls.
class RecordingSheet : public Excel {
public:
    std::vector<std::string> calls;

    // note returns void, so the comma operator records the call first and then yields the answer.
    bool NewWorkbook() override { return note("NewWorkbook"), true; }
    bool NewSheet() override { return note("NewSheet"), true; }
    bool SelectWorkbook(int32_t i) override { return note("SelectWorkbook", i), true; }
    bool SelectSheet(int32_t i) override { return note("SelectSheet", i), true; }
    void SelectRange(int32_t c1, int32_t r1, int32_t c2, int32_t r2) override { note("SelectRange", c1, r1, c2, r2); }
    void SelectCell(int32_t c, int32_t r) override { note("SelectCell", c, r); }
    void SetMerge(bool m) override { note("SetMerge", m); }
    void SetNumber(double v) override { note("SetNumber", v); }
    void SetInteger(int32_t v) override { note("SetInteger", v); }
    // Bypasses note: a pointer there would convert to bool and be logged as "1". Null is logged as
    // "(null)", the same line as that literal text.
    void SetText(const char16_t* t) override { calls.push_back("SetText " + (t ? win::utf16ToUtf8(t) : "(null)")); }
    double GetWidth() override { return note("GetWidth"), 0.0; }
    double GetHeight() override { return note("GetHeight"), 0.0; }
    void SetWidth(double m) override { note("SetWidth", m); }
    void SetHeight(double m) override { note("SetHeight", m); }
    void ApplyBorders(int32_t s, int32_t w, int32_t i, int32_t c) override { note("ApplyBorders", s, w, i, c); }
    void SetBorder(int32_t i, bool on) override { note("SetBorder", i, on); }
    void SetOutline(bool on) override { note("SetOutline", on); }
    void SetInside(bool on) override { note("SetInside", on); }
    void SetAllBorders(bool on) override { note("SetAllBorders", on); }
    // False even after SetBorder(i, true).
    bool GetBorder(int32_t i) override { return note("GetBorder", i), false; }
    void AddRowBreak(int32_t r) override { note("AddRowBreak", r); }
    void AddColumnBreak(int32_t c) override { note("AddColumnBreak", c); }
    void SetPage(double w, double h, double t, double b, double l, double r, double hd, double f) override
    {
        note("SetPage", w, h, t, b, l, r, hd, f);
    }
    void SetAlignment(int32_t h, int32_t v) override { note("SetAlignment", h, v); }
    bool Close() override { return note("Close"), true; }

private:
    // %g keeps six significant digits: 0.297 stays "0.297", 3.0 becomes "3" and 1234567.0 becomes
    // "1.23457e+06".
    static std::string text(double v) { return win::formatNarrow("%g", v); }
    static std::string text(int32_t v) { return std::to_string(v); }
    static std::string text(bool v) { return v ? "1" : "0"; }
    template <class... T>
    void note(const char* name, T... args)
    {
        // The fold appends arguments left to right, each after a space; with none, the line is the
        // bare name.
        std::string line = name;
        ((line += " " + text(args)), ...);
        calls.push_back(std::move(line));
    }
};
