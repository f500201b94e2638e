/*
 * Small helpers for version stamps in the registry, property pages on tabs, concrete cover and
 * bend diameters, prompted distances and number-to-text conversion. The registry pair works
 * together: one function stores a double under "Version", the other deletes the key when the
 * stored number differs. The cover and bend functions both convert a copy of the diameter to the
 * storage unit and read the concrete settings afresh on each call. WideEcvt and WideFcvt return
 * the same static buffer, so the text of one call lasts only until the next.
 */
#include <cstring>
#include <string>

#include "CallFunctions.h"
#include "TZDataConcrete.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"
#include "win/crt.h"

void CheckRegistryVersion(const char16_t* appName, double version)
{
    if (!appName) return;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.module) return;
    registry.openTzKey(appName, nullptr);
    double stored = 0;
    registry.GetTzBin(u"Version", &stored, sizeof stored);
    // The comparison is exact. Since stored starts at 0, a read that leaves it untouched counts as
    // a different version unless version is itself 0.
    if (!(stored == version)) registry.deleteTzKey(appName, nullptr);
    registry.CloseTzKey();
}

void WriteRegistryVersion(const char16_t* appName, double version)
{
    if (!appName) return;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.module) return;
    registry.openTzKey(appName, nullptr);
    registry.SetTzBin(u"Version", &version, sizeof version);
    registry.CloseTzKey();
}

bool AddPageToTabCtrl(CWnd* parent, CPropertyPage* page, CTabCtrl* tabs, int index)
{
    if (!parent || !page || !tabs) return false;
    const BOOL created = page->m_lpszTemplateName ? page->Create(page->m_lpszTemplateName, parent)
                                                  : page->Create(page->m_nIDTemplate, parent);
    if (!created) return false;
    char16_t title[256] = {};
    // The tab caption is the page's own window title, so the page must be created before the tab
    // is inserted.
    page->GetWindowText(title, 256);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = title;
    if (tabs->InsertItem(index, &item) == -1) return false;
    RECT area;
    // The rectangle goes from screen to parent coordinates, then AdjustRect with FALSE cuts it
    // down to the display area below the tabs, where MoveWindow can use it.
    tabs->GetWindowRect(&area);
    parent->ScreenToClient(&area);
    tabs->AdjustRect(FALSE, &area);
    page->MoveWindow(&area, TRUE);
    return true;
}

double GetMinCover(double diameter)
{
    UnitsAndInputs units;
    units.rozmerProUlozeni(nullptr, &diameter);
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    const TZDataBar& bar = concrete.dataBar;
    double minimum, factor;
    switch (concrete.Standard) {
    case TZDataConcrete::kCSN: minimum = bar.CoverLenMinCSN, factor = bar.CoverDiaMinCSN; break;
    case TZDataConcrete::kEUR: minimum = bar.CoverLenMinEUR, factor = bar.CoverDiaMinEUR; break;
    case TZDataConcrete::kDIN: minimum = bar.CoverLenMinDIN, factor = bar.CoverDiaMinDIN; break;
    case TZDataConcrete::kBS: minimum = bar.CoverLenMinBS, factor = bar.CoverDiaMinBS; break;
    default: return 0;
    }
    // The larger of two limits wins: with factor 1.5, diameter 0.02 and minimum 0.025 the result
    // is 0.03, in the storage unit.
    const double multiple = factor * diameter;
    return multiple > minimum ? multiple : minimum;
}

void FormatBendDiameter(int kind, double diameter, CString& text)
{
    UnitsAndInputs units;
    double stored = diameter;
    units.rozmerProUlozeni(nullptr, &stored);
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    const TZDataBar& bar = concrete.dataBar;
    // The limit is tested on the stored value in metres, so exactly 20 mm counts as large. The
    // product below uses the unconverted diameter, which keeps the text in the caller's unit.
    const bool large = stored >= 0.02;
    double factor;
    if (kind == 0 || kind == 2) factor = large ? bar.BarUp20Bend : bar.BarTo20Bend;
    else if (kind == 1) factor = large ? bar.StirrupTo20Bend : bar.StirrupTo20Hook;
    else return;
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, factor * diameter, 0);
    buffer[399] = 0;
    text = buffer;
}

bool PromptDistance(int flags, int promptId, double scale, double& value)
{
    char16_t prompt[500] = {};
    CallTzODBCStringW(13, promptId, prompt, 500, 0, nullptr, 0);
    prompt[499] = 0;
    UnitsAndInputs units;
    units.tzInitGet(flags, nullptr);
    // value is passed twice, by address and by its present content.
    units.tzGetDistScale(&value, &scale, prompt, nullptr, value);
    return true;
}

namespace {
char16_t g_convert[_CVTBUFSIZE];

const char16_t* toShared(const char* digits)
{
    g_convert[0] = 0;
    // Missing or overlong digits give an empty text, not a cut one.
    if (!digits || std::strlen(digits) >= _CVTBUFSIZE) return g_convert;
    size_t i = 0;
    for (; digits[i]; ++i) g_convert[i] = static_cast<unsigned char>(digits[i]);
    g_convert[i] = 0;
    return g_convert;
}
}  // namespace

const char16_t* WideEcvt(double value, int digits, int* decimalPoint, int* sign)
{
    // The digits carry no decimal point: 3.14159 with 4 digits gives "3142" and decimalPoint 1.
    return toShared(_ecvt(value, digits, decimalPoint, sign));
}

const char16_t* WideFcvt(double value, int digits, int* decimalPoint, int* sign)
{
    return toShared(_fcvt(value, digits, decimalPoint, sign));
}

char16_t* WideGcvt(double value, int digits, char16_t* output)
{
    // output must have room for the whole text and its terminator, at most _CVTBUFSIZE characters.
    if (!output) return nullptr;
    char narrow[_CVTBUFSIZE];
    if (_gcvt_s(narrow, sizeof narrow, value, digits) != 0) narrow[0] = 0;
    size_t i = 0;
    for (; narrow[i]; ++i) output[i] = static_cast<unsigned char>(narrow[i]);
    output[i] = 0;
    return output;
}
