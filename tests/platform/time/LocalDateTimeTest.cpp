// Tests of LocalDateTime: its text form, rejected texts and civil arithmetic.
#include "platform/time/LocalDateTime.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace depot {
namespace {

// EXPECT_TRUE records a failure without stopping, so value_or supplies a default moment and the
// test runs on. The unparsed text is printed with the failure, which tells the parameterised cases
// apart.
LocalDateTime At(std::string_view text) {
    const auto parsed = LocalDateTime::Parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(LocalDateTime{});
}

class LocalDateTimeText : public ::testing::TestWithParam<std::string> {};

TEST_P(LocalDateTimeText, readsBackTheTextItWrites) {
    EXPECT_EQ(At(GetParam()).ToText(), GetParam());
}

// Besides ordinary moments, the list holds both ends of the four-digit year range and 29 February
// 2000, which exists because 2000 is divisible by 400.
INSTANTIATE_TEST_SUITE_P(Texts, LocalDateTimeText,
                         ::testing::Values("2024-02-29 23:59:59", "1999-12-31 12:34:56",
                                           "0000-01-01 00:00:00", "9999-12-31 23:59:59",
                                           "2000-02-29 00:00:01"));

TEST(LocalDateTime, partsFollowTheText) {
    // Month, day, hour, minute and second all differ, so two swapped fields cannot pass unnoticed.
    // Each is below ten, which also covers the leading zeros.
    const LocalDateTime moment = At("2031-07-04 09:05:03");
    EXPECT_EQ(moment.Year(), 2031);
    EXPECT_EQ(moment.Month(), 7);
    EXPECT_EQ(moment.Day(), 4);
    EXPECT_EQ(moment.Hour(), 9);
    EXPECT_EQ(moment.Minute(), 5);
    EXPECT_EQ(moment.Second(), 3);
    // FromFields can come back empty, and an empty result never equals a moment, so this checks
    // both that the fields are accepted and that they match the parsed text.
    EXPECT_EQ(LocalDateTime::FromFields(2031, 7, 4, 9, 5, 3), moment);
}

class LocalDateTimeRejected : public ::testing::TestWithParam<std::string> {};

TEST_P(LocalDateTimeRejected, givesNothing) {
    EXPECT_FALSE(LocalDateTime::Parse(GetParam()).has_value()) << GetParam();
}

// Several of these keep the right length of 19 characters, such as "+024-01-01 00:00:00",
// "2024-01-01 00:00:-1" and "2024-01-01 0:00:000". A length check is therefore not enough: each
// position must hold a digit or its exact separator, and signs are refused.
INSTANTIATE_TEST_SUITE_P(Malformed, LocalDateTimeRejected,
                         ::testing::Values("", "2024-01-01", "2024-01-01 00:00:00 ",
                                           " 2024-01-01 00:00:00", "2024/01/01 00:00:00",
                                           "2024-01-01T00:00:00", "20a4-01-01 00:00:00",
                                           "2024-1-01 00:00:00", "2024-01-01 00:00:-1",
                                           "+024-01-01 00:00:00", "2024-01-01 0:00:000",
                                           "01/02/2024 10:00:00 AM"));

// The shape is right here but the values are not. 1900 is divisible by 100 and not by 400, so it
// has no 29 February, and second 60 is refused even at the end of a day.
INSTANTIATE_TEST_SUITE_P(Impossible, LocalDateTimeRejected,
                         ::testing::Values("2024-13-01 00:00:00", "2024-00-10 00:00:00",
                                           "2024-01-00 00:00:00", "2023-02-29 00:00:00",
                                           "2024-02-30 00:00:00", "2024-04-31 00:00:00",
                                           "1900-02-29 00:00:00", "2024-01-01 24:00:00",
                                           "2024-01-01 23:60:00", "2024-01-01 23:59:60"));

TEST(LocalDateTime, rejectsImpossibleFields) {
    // Fields given as numbers can hold values the text form cannot, such as a five-digit year or a
    // negative hour, so FromFields has to check the ranges itself.
    EXPECT_FALSE(LocalDateTime::FromFields(10000, 1, 1, 0, 0, 0));
    EXPECT_FALSE(LocalDateTime::FromFields(-1, 1, 1, 0, 0, 0));
    EXPECT_FALSE(LocalDateTime::FromFields(2024, 2, 30, 0, 0, 0));
    EXPECT_FALSE(LocalDateTime::FromFields(2024, 1, 1, -1, 0, 0));
}

struct Step {
    const char* start;
    long long seconds;
    const char* expected;
};

class LocalDateTimeStep : public ::testing::TestWithParam<Step> {};

TEST_P(LocalDateTimeStep, crossesCalendarBoundaries) {
    const Step step = GetParam();
    const LocalDateTime start = At(step.start);
    const LocalDateTime end = start.AddSeconds(step.seconds);
    EXPECT_EQ(end.ToText(), step.expected);
    // SecondsSince must undo AddSeconds exactly, and swapping the two moments must only flip the
    // sign.
    EXPECT_EQ(end.SecondsSince(start), step.seconds);
    EXPECT_EQ(start.SecondsSince(end), -step.seconds);
}

// The 366-day step starts after 29 February 2024, so the year ahead has only 365 days and the
// result lands one day later in June 2025. The same one-day step from 28 February reaches the 29th
// in 2000 but 1 March in 1900.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, LocalDateTimeStep,
    ::testing::Values(Step{"2023-12-31 23:59:59", 1, "2024-01-01 00:00:00"},
                      Step{"2024-02-28 23:59:59", 1, "2024-02-29 00:00:00"},
                      Step{"2023-02-28 23:59:59", 1, "2023-03-01 00:00:00"},
                      Step{"2024-03-01 00:00:00", -1, "2024-02-29 23:59:59"},
                      Step{"2000-02-28 12:00:00", 86400, "2000-02-29 12:00:00"},
                      Step{"1900-02-28 12:00:00", 86400, "1900-03-01 12:00:00"},
                      Step{"2024-01-31 10:00:00", 23 * 3600, "2024-02-01 09:00:00"},
                      Step{"2024-06-15 08:00:00", 366LL * 86400, "2025-06-16 08:00:00"},
                      Step{"2024-06-15 08:00:00", 0, "2024-06-15 08:00:00"}));

TEST(LocalDateTime, addSecondsStopsAtTheEdgesOfTheTextForm) {
    const LocalDateTime latest = At("9999-12-31 23:59:59");
    const LocalDateTime earliest = At("0000-01-01 00:00:00");
    EXPECT_EQ(latest.AddSeconds(1), latest);
    // Adding the largest long long to a count of seconds before checking the range could overflow,
    // so the limit has to hold without forming that sum.
    EXPECT_EQ(latest.AddSeconds(std::numeric_limits<long long>::max()), latest);
    EXPECT_EQ(earliest.AddSeconds(-1), earliest);
    // The smallest long long has no positive counterpart, so negating the step to compare it would
    // overflow too.
    EXPECT_EQ(earliest.AddSeconds(std::numeric_limits<long long>::min()), earliest);
    // A step across the whole range stops at the far end in the same way.
    EXPECT_EQ(earliest.AddSeconds(std::numeric_limits<long long>::max()), latest);
}

TEST(LocalDateTime, ordersByMoment) {
    const LocalDateTime morning = At("2024-05-01 08:00:00");
    const LocalDateTime evening = At("2024-05-01 20:00:00");
    // Its hour, 01, is smaller than the 20 of the evening before, so the order holds only if the
    // date outweighs the time of day.
    const LocalDateTime nextDay = At("2024-05-02 01:00:00");
    EXPECT_LT(morning, evening);
    EXPECT_LT(evening, nextDay);
    EXPECT_GT(nextDay, morning);
    EXPECT_EQ(morning, At("2024-05-01 08:00:00"));
    EXPECT_NE(morning, evening);
}

}  // namespace
}  // namespace depot
