// System time, local time and MS-DOS dates.
#include <sys/time.h>

#include <ctime>

#include "internal.h"
#include "win/file.h"

namespace {

// FILETIME values are turned into one signed 64-bit tick count for arithmetic, so that a result
// before 1601 shows as negative and can be refused.
constexpr int64_t kTicks = 10000000;                  // 100 ns ticks per second
constexpr int64_t kEpoch = 116444736000000000LL;      // 1601-01-01 to 1970-01-01 in ticks

int64_t ticksOf(const FILETIME& t)
{
    // Values with the top bit set become negative here, and FileTimeToDosDateTime refuses them.
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

FILETIME fromTicks(int64_t v)
{
    auto u = static_cast<uint64_t>(v);
    return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFF), static_cast<DWORD>(u >> 32)};
}

// Seconds east of UTC now.
int64_t currentOffset()
{
    time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The offset in force now, daylight saving included, not the one at the date being converted.
    // A January time converted in summer is therefore shifted by the summer offset.
    return local.tm_gmtoff;
}

}  // namespace

extern "C" {

void GetSystemTimeAsFileTime(LPFILETIME time)
{
    if (!time) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    *time = win::detail::toFileTime(now);
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local)
{
    if (!utc || !local) return win::detail::fail(ERROR_INVALID_PARAMETER);
    // Two hours east of UTC add 7200 * 10000000 = 72000000000 ticks.
    int64_t v = ticksOf(*utc) + currentOffset() * kTicks;
    if (v < 0) return win::detail::fail(ERROR_INVALID_PARAMETER);
    *local = fromTicks(v);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc)
{
    if (!local || !utc) return win::detail::fail(ERROR_INVALID_PARAMETER);
    // Undoes FileTimeToLocalFileTime exactly as long as the offset has not changed between the two
    // calls.
    int64_t v = ticksOf(*local) - currentOffset() * kTicks;
    if (v < 0) return win::detail::fail(ERROR_INVALID_PARAMETER);
    *utc = fromTicks(v);
    return TRUE;
}

BOOL FileTimeToDosDateTime(const FILETIME* time, LPWORD date, LPWORD dosTime)
{
    if (!time || !date || !dosTime) return win::detail::fail(ERROR_INVALID_PARAMETER);
    int64_t v = ticksOf(*time);
    if (v < 0) return win::detail::fail(ERROR_INVALID_PARAMETER);
    // Rounds down rather than toward zero: one tick before 1970 gives second -1, not 0.
    auto seconds = static_cast<time_t>((v - kEpoch) / kTicks - ((v - kEpoch) % kTicks < 0 ? 1 : 0));
    std::tm t{};
    // The year field has 7 bits counted from 1980, so 1980 to 2107 fit. 2024-03-15 packs as 44 <<
    // 9 | 3 << 5 | 15 = 22639. Seconds are stored in steps of two, so 31 comes back as 30.
    if (!gmtime_r(&seconds, &t) || t.tm_year < 80 || t.tm_year > 207) return win::detail::fail(ERROR_INVALID_PARAMETER);
    *date = static_cast<WORD>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
    *dosTime = static_cast<WORD>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    return TRUE;
}

BOOL DosDateTimeToFileTime(WORD date, WORD dosTime, LPFILETIME time)
{
    if (!time) return win::detail::fail(ERROR_INVALID_PARAMETER);
    std::tm t{};
    t.tm_year = 80 + (date >> 9);
    t.tm_mon = ((date >> 5) & 15) - 1;
    t.tm_mday = date & 31;
    t.tm_hour = dosTime >> 11;
    t.tm_min = (dosTime >> 5) & 63;
    t.tm_sec = (dosTime & 31) * 2;
    // The bit fields can hold more than a clock or calendar allows, such as month 0 or 15, or
    // second 62. timegm would silently carry such values into another date, so they are refused
    // first.
    if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 59)
        return win::detail::fail(ERROR_INVALID_PARAMETER);
    *time = fromTicks(static_cast<int64_t>(timegm(&t)) * kTicks + kEpoch);
    return TRUE;
}

}  // extern "C"
