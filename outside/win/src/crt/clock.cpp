#include "win/crt.h"
#include "win/timer.h"

namespace {
// The run time counts from the moment the program started; the library is loaded with it.
const ULONGLONG g_start = win::clockNow();
}  // namespace

namespace win {
long clock() { return static_cast<long>(clockNow() - g_start); }
}  // namespace win
