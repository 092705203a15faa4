// Time.cpp: the local wall-clock time of the simulated desktop.
//
// The clock is the file clock (Files.cpp): 2026-01-01 00:00 UTC when the
// desktop was made, moved by virtual time, so that a line stamped with the
// local time and a file's last-write time agree. The offset from UTC is the
// test's (Japan's +09:00 unless set); there is no daylight saving time here.
#include "platform/Platform.h"
#include "platform/sim/State.h"

namespace sim {
namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
// 1601-01-01 to 1970-01-01, in seconds.
constexpr std::int64_t kSecondsTo1970 = 11'644'473'600;

// The date of a day counted from 1970-01-01 (proleptic Gregorian calendar).
void CivilFromDays(std::int64_t days, int* year, int* month, int* day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    *month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    *year = static_cast<int>(yearOfEra + era * 400 + (*month <= 2 ? 1 : 0));
}

}  // namespace

void Desktop::SetUtcOffset(int minutes) { state_->utcOffsetMinutes = minutes; }

}  // namespace sim

namespace plat {

LocalTime GetLocalTimeWithOffset() {
    const auto& s = sim::S();
    const std::int64_t local = static_cast<std::int64_t>(s.FileTimeNow() / sim::kTicksPerSecond) -
                               sim::kSecondsTo1970 + static_cast<std::int64_t>(s.utcOffsetMinutes) * 60;
    const std::int64_t days = (local >= 0 ? local : local - 86399) / 86400;
    const std::int64_t secondOfDay = local - days * 86400;
    LocalTime out;
    sim::CivilFromDays(days, &out.year, &out.month, &out.day);
    out.hour = static_cast<int>(secondOfDay / 3600);
    out.minute = static_cast<int>(secondOfDay / 60 % 60);
    out.second = static_cast<int>(secondOfDay % 60);
    out.utcOffsetMinutes = s.utcOffsetMinutes;
    return out;
}

}  // namespace plat
