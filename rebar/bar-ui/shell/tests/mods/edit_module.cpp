// PvReoEdit.dll for the tests: the mandrel diameter dialog answers as the test sets it (by default OK with
// 32 mm) and logs each request: "EDIT CurDiaDlg <steel> <concrete> <diameter mm> <scale>".
#include <cstdint>

#include "BarSheetRecords.h"
#include "call_log.h"

namespace {
int32_t g_answer = 1;
double g_mandrel = 32.0;
}  // namespace

MODULE_EXPORT void Edit_SetAnswer(int32_t answer, double mandrelMm)
{
    g_answer = answer;
    g_mandrel = mandrelMm;
}
MODULE_EXPORT int Edit_Log(int index, char* buffer, int size) { return call_log::read(index, buffer, size); }

MODULE_EXPORT int32_t CurDiaDlg(void* /*owner*/, BarStartParams* request)
{
    if (!request) return -1;
    call_log::add("EDIT CurDiaDlg %s %s %g %g", call_log::utf8(request->steelClassText, 50).c_str(),
                  call_log::utf8(request->concreteClassText, 50).c_str(), request->barDiameterMm, request->scale);
    if (g_answer == 1) request->mandrelDiameter = g_mandrel;
    return g_answer;
}

MODULE_STUB(AnchorLengthDlg)
