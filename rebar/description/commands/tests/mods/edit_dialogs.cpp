// PvReoEdit.dll of the description command tests: BubleDlg and RowDescDlg log the record they are given
// (its fields as name=value), hand it to the test's edit, and answer as told.
#include <cstdint>
#include <string>
#include <type_traits>

#include "DescEditRecord.h"
#include "TZDataIteming.h"
#include "win/text.h"

// C linkage keeps each name unmangled for lookup by plain name, and default visibility exports it
// even in a build that hides symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Until DescEditDialogs_Set runs, both dialogs answer 2 and leave their records unedited.
int32_t g_answer = 2;
void (*g_bubbleEdit)(DescEditRecord*, TZDataItemingBar*) = nullptr;
void (*g_rowEdit)(RowDimEditRecord*) = nullptr;
std::u16string g_log;

// Six significant digits at most: 1234567.0 is logged as 1.23457e+06, so close values can read
// alike.
std::u16string number(double value) { return win::format(u"%g", value); }
std::u16string number(int32_t value) { return win::format(u"%d", value); }
}  // namespace

// The settings hold for every later dialog call until set again. A null edit leaves that dialog's
// record as it came.
EXPORT void DescEditDialogs_Set(int32_t answer, void (*bubble)(DescEditRecord*, TZDataItemingBar*),
                                void (*row)(RowDimEditRecord*))
{
    g_answer = answer;
    g_bubbleEdit = bubble;
    g_rowEdit = row;
    g_log.clear();
}
// The pointer goes into g_log itself, so the next dialog call or DescEditDialogs_Set can
// invalidate it; copy the text to keep it.
EXPORT const char16_t* DescEditDialogs_Log() { return g_log.c_str(); }

// The line is logged before the edit runs, so it shows the record as received. The record must not
// be null; bar and net may be.
EXPORT int32_t BubleDlg(DescEditRecord* r, TZDataItemingBar* bar, TZDataItemingNet* net, int32_t flag)
{
    g_log += u"window=" + std::u16string(r->mainWindow ? u"1" : u"0");
    for (int k = 1; k <= 5; ++k) g_log += u";mask" + number(k) + u"=" + r->mask(k);
    g_log += u";options=" + number(r->maskOption123) + u"/" + number(r->maskOption45) + u";suppress=" +
             number(r->suppress123) + u"/" + number(r->suppress45) + u";absent=" + number(r->absentKinds) +
             u";items=";
    for (int k = 0; k < 5; ++k) g_log += (k ? u"," : u"") + number(r->itemNumbers[k]);
    g_log += u";layers=";
    for (int s = 0; s < 4; ++s) g_log += (s ? u"|" : u"") + std::u16string(r->layers[s]);
    // Without a bar the edge reads -1.
    g_log += u";edge=" + number(bar ? bar->DistDescFromEdge : -1.0) + u";net=" + (net ? u"1" : u"0") +
             u";flag=" + number(flag) + u"\n";
    // The edit receives bar even when it is null.
    if (g_bubbleEdit) g_bubbleEdit(r, bar);
    return g_answer;
}

EXPORT int32_t RowDescDlg(RowDimEditRecord* r)
{
    const TZDataConcreteDim& s = r->settings;
    // A null text style is logged as empty text, since appending a null pointer to a string is
    // undefined.
    g_log += u"window=" + std::u16string(r->mainWindow ? u"1" : u"0") + u";style=" +
             (s.getDimTextStyle() ? s.getDimTextStyle() : u"") + u";height=" + number(s.TextHeight) +
             u";width=" + number(s.WidthFactor) + u";shift=" + number(s.OffTextOverDimLine) + u";markSize=" +
             number(s.BoundaryMarkSize) + u";extLen=" + number(s.ExtensionLineLength) + u";over=" +
             number(s.ExtensionLineOver) + u";bounce=" + number(s.ExtensionLineMinOff) + u";colours=" +
             number(s.TextColor) + u"," + number(s.DimLineColor) + u"," + number(s.BoundaryMarkColor) + u"," +
             number(s.ExtensionLineColor) + u";above=" + number(int32_t{s.TextOverDimLine}) + u";always=" +
             number(int32_t{s.ExtendLinealways}) + u";dimStyle=" + number(r->dimTextStyle) + u";options=" +
             number(r->optionFlags) + u";aboveCommon=" + number(int32_t{r->textAboveCommon}) + u";marks=" +
             number(r->outerMark) + u"," + number(r->innerMark) + u"\n";
    if (g_rowEdit) g_rowEdit(r);
    return g_answer;
}
// C linkage leaves parameter types out of the symbol, so a signature that drifted from the
// declared function type would still load; this stops it at compile time.
static_assert(std::is_same_v<decltype(&BubleDlg), BubleDlgFunction>);
static_assert(std::is_same_v<decltype(&RowDescDlg), RowDescDlgFunction>);
