/*
 * Checks the text readers for UUIDs and times of day. uuid_from_text accepts hyphenated or
 * 32-digit hex in either case, braces around the hyphenated form only, and a lower-case
 * "urn:uuid:" prefix before the hyphenated form only. Other shapes, lengths and characters give
 * nullopt. time_of_day_from_text wants hh:mm:ss, a dot and at least one fraction digit, and keeps
 * the first nine digits.
 */
#include <gtest/gtest.h>

#include "tasks/time_of_day_text.hpp"
#include "tasks/uuid_text.hpp"

namespace nelvi::tasks {
namespace {

TEST(UuidText, EveryAcceptedFormReadsAsTheSameId) {
  const auto canonical = uuid_from_text("3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51");
  ASSERT_TRUE(canonical);
  // to_string writes lower case whatever case was read.
  EXPECT_EQ(canonical->to_string(), "3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51");
  for (const char* text :
       {"3F2A9C1E-5B7D-4E08-A6C4-0D9E8B7F6A51", "3f2a9c1e5b7d4e08a6c40d9e8b7f6a51",
        "{3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51}", "urn:uuid:3f2a9c1e-5b7d-4e08-A6C4-0d9e8b7f6a51"}) {
    EXPECT_EQ(uuid_from_text(text), canonical) << text;
  }
}

// Refused here are lengths of 31 and 33 digits, hyphens out of place, a non-hex digit, mismatched
// brackets, an upper-case prefix, a prefix or braces around the 32-digit form, and leading space
// or a sign.
TEST(UuidText, RefusesOtherShapes) {
  for (const char* text :
       {"", "3f2a9c1e5b7d4e08a6c40d9e8b7f6a5", "3f2a9c1e5b7d4e08a6c40d9e8b7f6a511",
        "3f2a9c1e5-b7d-4e08-a6c4-0d9e8b7f6a51", "3f2a9c1e-5b7d-4e08-a6c40-d9e8b7f6a51",
        "3f2a9c1e-5b7d-4e08-a6c4_0d9e8b7f6a51", "3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a5g",
        "{3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51]", "(3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51)",
        "URN:UUID:3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51", "urn:uuid:3f2a9c1e5b7d4e08a6c40d9e8b7f6a51",
        " 3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a5", "{3f2a9c1e5b7d4e08a6c40d9e8b7f6a51}",
        "+f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51"}) {
    EXPECT_EQ(uuid_from_text(text), std::nullopt) << text;
  }
}

// "00:00:00.0000000019" gives 1 ns, not 2, so digits past the ninth are cut off rather than
// rounded, unlike the timestamp reader.
TEST(TimeOfDayText, ReadsTheFirstNineFractionDigits) {
  struct Case {
    const char* text;
    TimeOfDay expected;
  };
  for (const auto& c :
       {Case{"09:30:00.0", {9, 30, 0, 0}}, Case{"09:30:00.5", {9, 30, 0, 500000000}},
        Case{"23:59:59.999999999", {23, 59, 59, 999999999}}, Case{"00:00:00.0000000019", {0, 0, 0, 1}},
        Case{"12:00:00.12345678999999999999999999999999", {12, 0, 0, 123456789}}}) {
    EXPECT_EQ(time_of_day_from_text(c.text), c.expected) << c.text;
  }
}

// Refused here are single-digit fields, a missing or empty fraction, 24 for the hour or 60 for the
// minute or second, a comma, a zone suffix, a sign in the fraction, other separators and leading
// space.
TEST(TimeOfDayText, RefusesOtherShapes) {
  for (const char* text :
       {"", "9:30:00.0", "09:3:00.0", "09:30:0.0", "09:30:00", "09:30:00.", "24:00:00.0", "09:60:00.0",
        "09:30:60.0", "09:30:00,5", "09:30:00.5Z", "09:30:00.123456789012345678901234567890123",
        "09:30:00.-1", "09-30-00.0", " 09:30:00.0"}) {
    EXPECT_EQ(time_of_day_from_text(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace nelvi::tasks
