// LocalDateTime: text form, parsing and civil arithmetic on std::chrono::local_seconds.
// Depends on: LocalDateTime.h, fmt.
#include "platform/time/LocalDateTime.h"

#include <array>
#include <charconv>

#include <fmt/format.h>

namespace depot {

using namespace std::chrono;

namespace {

// Parse takes the exact length, 19 characters, and the place of each separator from this text; the
// letters only mark where digits go.
constexpr std::string_view kPattern = "YYYY-MM-DD HH:MM:SS";

constexpr long long kSecondsPerDay = 24 * 60 * 60;

// Seconds are counted from 1970-01-01, so this bound is negative. Dividing by 1s turns a duration
// into a plain number.
long long EarliestSecond() {
    return local_days{year{LocalDateTime::kMinYear} / January / 1}.time_since_epoch() / 1s;
}

// The midnight that opens 31 December 9999 plus 86399 seconds, which gives 23:59:59 on that day.
long long LatestSecond() {
    const local_days lastDay{year{LocalDateTime::kMaxYear} / December / 31};
    return lastDay.time_since_epoch() / 1s + kSecondsPerDay - 1;
}

// Reads the digits at [offset, offset + count) of the text, which must all be digits.
std::optional<int> ReadNumber(std::string_view text, std::size_t offset, std::size_t count) {
    int value = 0;
    const char* first = text.data() + offset;
    const char* last = first + count;
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character that is no digit, so "1x" leaves the end short of
    // the field. It also takes a leading minus, so without the sign test "-5" would pass as a
    // two-character number.
    if (error != std::errc{} || end != last || *first == '-' || *first == '+') {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<LocalDateTime> LocalDateTime::FromFields(int yearValue, int month, int day, int hour,
                                                       int minute, int second) {
    // Checked before the calendar types are built: their month and day hold small values only, and
    // an int such as 257 could come out as another number.
    if (yearValue < kMinYear || yearValue > kMaxYear || month < 1 || month > 12 || day < 1 ||
        day > 31) {
        return std::nullopt;
    }
    const year_month_day date{year{yearValue}, std::chrono::month{unsigned(month)},
                              std::chrono::day{unsigned(day)}};
    // The range test lets 30 February through and date.ok() stops it; the conversion to local_days
    // would otherwise roll it over into March.
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
        return std::nullopt;
    }
    return LocalDateTime{local_days{date} + hours{hour} + minutes{minute} + seconds{second}};
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    if (text.size() != kPattern.size()) {
        return std::nullopt;
    }
    // Only separators are compared here; the other places are left to ReadNumber, which refuses
    // anything but digits.
    for (std::size_t i = 0; i < kPattern.size(); ++i) {
        const bool isSeparator = kPattern[i] == '-' || kPattern[i] == ' ' || kPattern[i] == ':';
        if (isSeparator && text[i] != kPattern[i]) {
            return std::nullopt;
        }
    }
    struct Field {
        std::size_t offset;
        std::size_t count;
    };
    // Offset and length of each field, in FromFields' order: in "2024-03-05 07:08:09" the pair {5,
    // 2} reads "03".
    constexpr std::array<Field, 6> kFields{{{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}}};
    std::array<int, 6> values{};
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const auto value = ReadNumber(text, kFields[i].offset, kFields[i].count);
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    // A text of the right shape can still be empty here, such as one with hour 24.
    return FromFields(values[0], values[1], values[2], values[3], values[4], values[5]);
}

// Zero padding keeps the length fixed, so year 7 is written "0007" and Parse can read it back.
std::string LocalDateTime::ToText() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(),
                       Minute(), Second());
}

int LocalDateTime::Year() const {
    return int(Date().year());
}
int LocalDateTime::Month() const {
    return int(unsigned(Date().month()));
}
int LocalDateTime::Day() const {
    return int(unsigned(Date().day()));
}
int LocalDateTime::Hour() const {
    return int(TimeOfDay().hours().count());
}
int LocalDateTime::Minute() const {
    return int(TimeOfDay().minutes().count());
}
int LocalDateTime::Second() const {
    return int(TimeOfDay().seconds().count());
}

LocalDateTime LocalDateTime::AddSeconds(long long delta) const {
    const long long now = moment_.time_since_epoch() / 1s;
    // Compared as distances so that no sum can overflow.
    long long target = 0;
    // One second before the latest moment the distance is 1, so a delta of 5 stops at the limit
    // while a delta of 1 is added and just reaches it.
    if (delta > LatestSecond() - now) {
        target = LatestSecond();
    } else if (delta < EarliestSecond() - now) {
        target = EarliestSecond();
    } else {
        target = now + delta;
    }
    return LocalDateTime{local_seconds{seconds{target}}};
}

// The difference of two wall-clock readings: with no zone attached, a day on which the clocks were
// changed still counts 86400 seconds.
long long LocalDateTime::SecondsSince(const LocalDateTime& earlier) const {
    return (moment_ - earlier.moment_) / 1s;
}

// floor rounds towards the past, which matters before 1970: 1969-12-31 23:59:59 is second -1 and
// belongs to day -1, where a truncating cast would give day 0.
year_month_day LocalDateTime::Date() const {
    return year_month_day{floor<days>(moment_)};
}

// Taken from the same floor as Date, so the rest is never negative: second -1 less day -1 (-86400)
// leaves 86399, which is 23:59:59.
hh_mm_ss<seconds> LocalDateTime::TimeOfDay() const {
    return hh_mm_ss<seconds>{moment_ - floor<days>(moment_)};
}

}  // namespace depot
