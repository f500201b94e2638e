// Floating-point to digit conversions of the Windows C run time, with its results whatever the process
// locale: digits are rounded half up from the exact binary value, _gcvt keeps the decimal point of a
// whole number ("12.") and writes exponents with three digits ("1.5e+020").
#pragma once

#include <cstddef>
#include <cstdio>

#include "win/types.h"

// The run time's conversion buffer: 349 characters, so at most 348 digits and the terminator.
#define _CVTBUFSIZE 349

extern "C" {
// `count` significant digits (at most 347; below 1 gives none) in the thread's conversion buffer, without a
// point or sign; *dec is the decimal point's position from the start of the digits, *sign nonzero for a
// negative value (-0.0 included). Zero gives zeros with *dec 0. Overwritten by the next call of either.
ORVA_WIN_API char* _ecvt(double value, int count, int* dec, int* sign);
// The digits up to `count` places after the decimal point, in the same buffer; null (errno ERANGE) when
// they do not fit in it.
ORVA_WIN_API char* _fcvt(double value, int count, int* dec, int* sign);
// `digits` significant digits in plain form when the exponent lies between -1 and digits - 1, else in
// exponent form; trailing zeros of the fraction are dropped, the point is kept. Writes into buffer
// without a bound, as the run time does.
ORVA_WIN_API char* _gcvt(double value, int digits, char* buffer);
// The same within `size` bytes: 0, or ERANGE with an empty buffer when the result does not fit (EINVAL
// for a null buffer or size 0).
ORVA_WIN_API int _gcvt_s(char* buffer, size_t size, double value, int digits);

// Path parts of the run time.
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
// Splits a path into its drive ("C:"), its folder up to and including the last '\\' or '/', the name and
// the extension from the name's last '.'. Each part buffer (null: not wanted) holds at least the _MAX_
// size of its part; a longer part is cut there rather than written past it.
ORVA_WIN_API void _wsplitpath(const char16_t* path, char16_t* drive, char16_t* dir, char16_t* fname, char16_t* ext);
// Replaces the six trailing 'X' of the template in place by a letter and five digits of the process id,
// trying 'a' to 'z' until no file of that name exists. Null (the template unchanged) for a template
// without six trailing 'X' or when all 26 names are taken.
ORVA_WIN_API char* _mktemp(char* pattern);
ORVA_WIN_API char16_t* _wmktemp(char16_t* pattern);

// Opens a file as the run time does: text mode unless the mode has 'b' (CR LF read as LF, LF written as
// CR LF), as win::openTextFile and win::openFile. Null with errno set on failure.
ORVA_WIN_API FILE* _wfopen(const char16_t* path, const char16_t* mode);
// 0 when the file or folder exists and allows the access (0 existence, 2 writing, 4 reading, 6 both);
// -1 with errno ENOENT (no such file), EACCES (not allowed) or EINVAL (another mode, a null path).
ORVA_WIN_API int _waccess(const char16_t* path, int mode);
}

namespace win {
// The run time's clock: milliseconds of wall time since the program started (CLOCKS_PER_SEC is 1000 there),
// on the timer clock of win/timer.h, so a test that drives that clock drives this one. glibc's clock counts
// processor time in microseconds instead.
ORVA_WIN_API long clock();
constexpr long kClocksPerSec = 1000;
}  // namespace win
