// Time.cpp: the local wall-clock time and its distance from UTC.
#include "platform/win32/Win32Convert.h"

namespace plat {
namespace {

std::int64_t Ticks(const FILETIME& t) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

}  // namespace

LocalTime GetLocalTimeWithOffset() {
    // One reading of the clock, turned into local time by the rules in force
    // at that moment (daylight saving time included): the offset is the
    // difference of the two, so it always agrees with the time it goes with.
    FILETIME utcFile{};
    GetSystemTimeAsFileTime(&utcFile);
    SYSTEMTIME utc{}, local{};
    FILETIME localFile{};
    LocalTime out;
    if (!FileTimeToSystemTime(&utcFile, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) ||
        !SystemTimeToFileTime(&local, &localFile)) {
        // No time zone to be had: the time is given as UTC.
        local = utc;
        localFile = utcFile;
    }
    // Both readings keep their milliseconds; whole minutes between them.
    constexpr std::int64_t kTicksPerMinute = 600'000'000;
    const std::int64_t difference = Ticks(localFile) - Ticks(utcFile);
    out.utcOffsetMinutes = static_cast<int>((difference + (difference >= 0 ? 1 : -1) * kTicksPerMinute / 2) /
                                            kTicksPerMinute);
    out.year = local.wYear;
    out.month = local.wMonth;
    out.day = local.wDay;
    out.hour = local.wHour;
    out.minute = local.wMinute;
    out.second = local.wSecond;
    return out;
}

}  // namespace plat
