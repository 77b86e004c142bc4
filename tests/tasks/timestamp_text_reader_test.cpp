/*
 * Parameterised tests for timestamp_from_iso8601. Accepted texts must give the exact wall-clock
 * fields and offset, and refused ones give nullopt. The cases cover extended and basic formats,
 * calendar, ordinal and week dates, and years of four digits or a sign with six within
 * -9999..9999. They also cover fractions after a dot or comma, rounded to the nearest nanosecond
 * with carry, and offsets written as Z, ±hh, ±hhmm or ±hh:mm. A last test checks that two texts
 * naming one instant agree by instant() but differ as values.
 */
#include <gtest/gtest.h>

#include "tasks/iso8601_text.hpp"

namespace nelvi::tasks {
namespace {

struct AcceptedStamp {
  const char* text;
  Timestamp expected;
};

class AcceptedTimestamp : public ::testing::TestWithParam<AcceptedStamp> {};

TEST_P(AcceptedTimestamp, ReadsTheWallClockAndOffset) {
  // Streaming the text names the failing case in the report.
  EXPECT_EQ(timestamp_from_iso8601(GetParam().text), GetParam().expected) << GetParam().text;
}

// 28800 seconds, the offset of +08.
constexpr int h8 = 8 * 3600;

// "+23:59" reads as 23*3600 + 59*60 = 86340 and "-00:00" as 0. A tenth fraction digit of 4 is
// dropped, while 5 rounds up: .1234567895 gives 123456790. A run of nines past nine digits rounds
// up to a whole second and carries through the minute, hour, day, month and year, and the offset
// is kept as written.
INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedTimestamp,
    ::testing::Values(
        AcceptedStamp{"+002025-03-01T08:30:05.123456789+08:00", {2025, 3, 1, 8, 30, 5, 123456789, h8}},
        AcceptedStamp{"2025-03-01T08:30:05Z", {2025, 3, 1, 8, 30, 5, 0, 0}},
        AcceptedStamp{"2025-03-01T08:30:05.5+08", {2025, 3, 1, 8, 30, 5, 500000000, h8}},
        AcceptedStamp{"2025-03-01T08:30:05,25-0530", {2025, 3, 1, 8, 30, 5, 250000000, -19800}},
        AcceptedStamp{"2025-03-01T08:30:05-00:30", {2025, 3, 1, 8, 30, 5, 0, -1800}},
        AcceptedStamp{"2025-03-01T08:30:05-00:00", {2025, 3, 1, 8, 30, 5, 0, 0}},
        AcceptedStamp{"2025-03-01T08:30:05+23:59", {2025, 3, 1, 8, 30, 5, 0, 86340}},
        // Basic format, the time in the date's format.
        AcceptedStamp{"20250301T083005Z", {2025, 3, 1, 8, 30, 5, 0, 0}},
        AcceptedStamp{"+0020250301T083005.1+0800", {2025, 3, 1, 8, 30, 5, 100000000, h8}},
        AcceptedStamp{"20250301T083005-05", {2025, 3, 1, 8, 30, 5, 0, -18000}},
        // Ordinal dates.
        AcceptedStamp{"2025-060T00:00:00Z", {2025, 3, 1, 0, 0, 0, 0, 0}},
        AcceptedStamp{"2025060T000000Z", {2025, 3, 1, 0, 0, 0, 0, 0}},
        AcceptedStamp{"2024-366T12:00:00Z", {2024, 12, 31, 12, 0, 0, 0, 0}},
        // Week dates; the calendar year may differ from the week's year.
        AcceptedStamp{"2025-W09-6T00:00:00Z", {2025, 3, 1, 0, 0, 0, 0, 0}},
        AcceptedStamp{"2025W096T000000Z", {2025, 3, 1, 0, 0, 0, 0, 0}},
        AcceptedStamp{"2020-W01-1T00:00:00Z", {2019, 12, 30, 0, 0, 0, 0, 0}},
        AcceptedStamp{"2020-W53-7T00:00:00Z", {2021, 1, 3, 0, 0, 0, 0, 0}},
        // Years at and around the edges of the range.
        AcceptedStamp{"0000-01-01T00:00:00Z", {0, 1, 1, 0, 0, 0, 0, 0}},
        AcceptedStamp{"-000001-03-01T00:00:00Z", {-1, 3, 1, 0, 0, 0, 0, 0}},
        AcceptedStamp{"-009999-01-01T00:00:00Z", {-9999, 1, 1, 0, 0, 0, 0, 0}},
        AcceptedStamp{"+009999-12-31T23:59:59.999999999Z", {9999, 12, 31, 23, 59, 59, 999999999, 0}},
        AcceptedStamp{"2024-02-29T00:00:00Z", {2024, 2, 29, 0, 0, 0, 0, 0}},
        // Fractions beyond nanoseconds round to the nearest one.
        AcceptedStamp{"2025-03-01T08:30:05.1234567894Z", {2025, 3, 1, 8, 30, 5, 123456789, 0}},
        AcceptedStamp{"2025-03-01T08:30:05.1234567895Z", {2025, 3, 1, 8, 30, 5, 123456790, 0}},
        AcceptedStamp{"2025-03-01T08:30:05.00000000050000Z", {2025, 3, 1, 8, 30, 5, 1, 0}},
        // Rounding up to a whole second carries through to the year.
        AcceptedStamp{"2024-12-31T23:59:59.9999999999+08:00", {2025, 1, 1, 0, 0, 0, 0, h8}},
        AcceptedStamp{"2024-02-28T23:59:59.99999999999Z", {2024, 2, 29, 0, 0, 0, 0, 0}}));

// Refused forms include a lower-case T, Z or W, spaces anywhere, a missing offset or one with
// seconds, out-of-range years, days that do not exist, and a mix of basic and extended parts. Also
// refused are hour 24, minute or second 60, empty or repeated fractions, and rounding that carries
// past year 9999.
class RefusedTimestamp : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedTimestamp, IsRefused) { EXPECT_EQ(timestamp_from_iso8601(GetParam()), std::nullopt); }

INSTANTIATE_TEST_SUITE_P(
    Forms, RefusedTimestamp,
    ::testing::Values(
        "", "2025-03-01", "2025-03-01T08:30:05", "2025-03-01t08:30:05Z", "2025-03-01T08:30:05z",
        "2025-03-01 08:30:05Z", "2025-03-01T08:30:05Z ", " 2025-03-01T08:30:05Z", "2025-03-01T08:30:05ZZ",
        "2025-03-01T08:30:05+08:00:00",
        // Year: four digits or a sign and six, within -9999..9999.
        "+2025-03-01T08:30:05Z", "02025-03-01T08:30:05Z", "+010000-01-01T00:00:00Z",
        "-010000-01-01T00:00:00Z", "+9999-01-01T00:00:00Z", "25-03-01T08:30:05Z",
        // Dates that do not exist.
        "2025-02-29T00:00:00Z", "2025-02-30T00:00:00Z", "2025-04-31T00:00:00Z", "2025-13-01T00:00:00Z",
        "2025-00-10T00:00:00Z", "2025-01-00T00:00:00Z", "2025-366T00:00:00Z", "2025-000T00:00:00Z",
        "2021-W53-1T00:00:00Z", "2025-W00-1T00:00:00Z", "2025-W09-0T00:00:00Z", "2025-W09-8T00:00:00Z",
        "2025-3-01T00:00:00Z", "2025-03-1T00:00:00Z", "2025-03T00:00:00Z", "2025-w09-6T00:00:00Z",
        // Extended and basic formats are not mixed.
        "2025-03-01T083005Z", "20250301T08:30:05Z", "20250301T083005+08:00", "2025-0301T08:30:05Z",
        // Time of day.
        "2025-03-01T24:00:00Z", "2025-03-01T08:60:00Z", "2025-03-01T08:30:60Z", "2025-03-01T08:30Z",
        "2025-03-01T08Z", "2025-03-01T8:30:05Z", "2025-03-01T08:30:05.Z", "2025-03-01T08:30:05,Z",
        "2025-03-01T08:30:05.5.5Z",
        // Offsets.
        "2025-03-01T08:30:05+24:00", "2025-03-01T08:30:05+08:60", "2025-03-01T08:30:05+8",
        "2025-03-01T08:30:05+08:0", "2025-03-01T08:30:05+08:", "2025-03-01T08:30:05+080",
        "2025-03-01T08:30:05 +08:00",
        // Rounding may not leave the year range.
        "+009999-12-31T23:59:59.9999999999Z"));

// 08:30 at +08:00 and 00:30 at Z lie 8*3600 seconds apart on the wall clock, which the offset
// cancels, so both give the same instant().
TEST(TimestampText, KeepsTheInstantAcrossOffsets) {
  const auto east = timestamp_from_iso8601("2025-03-01T08:30:05.000000007+08:00");
  const auto utc = timestamp_from_iso8601("2025-03-01T00:30:05.000000007Z");
  // Both must parse before they are dereferenced below.
  ASSERT_TRUE(east && utc);
  EXPECT_EQ(east->instant(), utc->instant());
  EXPECT_NE(*east, *utc);  // the offset is kept too
}

}  // namespace
}  // namespace nelvi::tasks
