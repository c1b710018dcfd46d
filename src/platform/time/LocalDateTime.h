// LocalDateTime: a date and time of day on the device's wall clock, to the second, with no time
// zone attached. Written as "YYYY-MM-DD HH:MM:SS" and parsed back from that text.
// Arithmetic treats the fields as a civil (proleptic Gregorian) date-time.
// Depends on: std::chrono calendar types.
#pragma once

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace depot {

class LocalDateTime {
  public:
    // The earliest and latest moments the text form can hold (years 0000 to 9999).
    static constexpr int kMinYear = 0;
    static constexpr int kMaxYear = 9999;

    // 1970-01-01 00:00:00.
    LocalDateTime() = default;

    // Empty for an impossible date or time (month 13, 30 February, 24:00:00, year 10000).
    static std::optional<LocalDateTime> FromFields(int year, int month, int day, int hour,
                                                   int minute, int second);
    // Reads "YYYY-MM-DD HH:MM:SS" exactly; empty for any other text or an impossible value.
    static std::optional<LocalDateTime> Parse(std::string_view text);

    std::string ToText() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    // Stops at the earliest or latest moment the text form can hold instead of leaving it.
    LocalDateTime AddSeconds(long long seconds) const;
    // Negative when `earlier` is in fact later.
    long long SecondsSince(const LocalDateTime& earlier) const;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
    friend std::strong_ordering operator<=>(const LocalDateTime&, const LocalDateTime&) = default;

  private:
    explicit LocalDateTime(std::chrono::local_seconds moment) : moment_(moment) {}

    std::chrono::year_month_day Date() const;
    std::chrono::hh_mm_ss<std::chrono::seconds> TimeOfDay() const;

    std::chrono::local_seconds moment_{};
};

}  // namespace depot
