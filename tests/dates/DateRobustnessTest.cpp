// Robustness: every text routine of the date library returns, or reports
// error 220 cleanly, for any text of up to 255 arbitrary bytes, in every
// DateFormat, with either year width and with the clock at extreme years.
// Run under the sanitizers this also shows that no text leads to an
// out-of-range access or a signed overflow.
#include <random>
#include <string>
#include <vector>

#include "common/errors/ErrorCodes.h"
#include "support/DateFixture.h"

namespace vorlix {
namespace {

using testsupport::DateTest;

class RandomTexts {
 public:
  explicit RandomTexts(std::uint32_t seed) : random_(seed) {}

  // Texts of 0 to 255 bytes: arbitrary bytes, date-like characters, or a
  // date-like beginning followed by arbitrary bytes.
  std::string Next() {
    static const std::string dateLike = "0123456789/-. +A";
    const int kind = Pick(0, 3);
    const int length = kind == 3 ? Pick(0, 12) : Pick(0, 255);
    std::string text;
    for (int i = 0; i < length; ++i) {
      if (kind == 0) {
        text += static_cast<char>(Pick(0, 255));
      } else {
        text += dateLike[static_cast<std::size_t>(Pick(0, static_cast<int>(dateLike.size()) - 1))];
      }
    }
    if (kind == 2) {
      for (int i = Pick(0, 245); i > 0; --i) text += static_cast<char>(Pick(0, 255));
    }
    return text;
  }

  // A text that DateValid may well accept: fields of one to four characters
  // around separators, sometimes with arbitrary trailing bytes.
  std::string NextDateLike() {
    static const std::string fieldChars = "0123456789 A+-";
    static const std::string separators = "/-.";
    std::string text;
    for (int field = 0; field < 3; ++field) {
      if (field > 0) text += separators[static_cast<std::size_t>(Pick(0, 2))];
      for (int i = Pick(1, 4); i > 0; --i) {
        text += Pick(0, 4) == 0 ? fieldChars[static_cast<std::size_t>(Pick(0, 13))] : static_cast<char>('0' + Pick(0, 9));
      }
    }
    if (Pick(0, 4) == 0) {
      for (int i = Pick(0, 243); i > 0; --i) text += static_cast<char>(Pick(0, 255));
    }
    return text;
  }

  // A date in the reading order of a DateFormat, with fields of one or two
  // digits and a year of two or four, any of the three separators, and now
  // and then a blank in place of a digit or arbitrary bytes after the tenth.
  std::string NextDate(std::uint8_t format) {
    const std::string separator(1, "/-."[Pick(0, 2)]);
    auto digits = [&](int value, int width) {
      std::string text = std::to_string(value);
      if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
      if (Pick(0, 9) == 0) text[0] = ' ';
      return text;
    };
    const std::string month = digits(Pick(1, 12), Pick(1, 2));
    const std::string day = digits(Pick(1, 31), Pick(1, 2));
    const std::string year = Pick(0, 1) == 0 ? digits(Pick(0, 99), 2) : digits(Pick(0, 9999), 4);
    std::string text;
    switch (format) {
      case 0: text = month + separator + day + separator + year; break;
      case 1: text = year + separator + month + separator + day; break;
      default: text = day + separator + month + separator + year; break;
    }
    if (Pick(0, 9) == 0) {
      while (text.size() < 10) text += '0';
      for (int i = Pick(1, 245); i > 0; --i) text += static_cast<char>(Pick(0, 255));
    }
    return text;
  }

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::mt19937 random_;
};

std::string ZeroFilledCopy(const std::string& text) {
  std::string copy = text.substr(0, std::min<std::size_t>(text.size(), 10));
  DateLibrary::DateZeroFill(copy);
  return copy;
}

TEST_F(DateTest, EveryTextRoutineCopesWithArbitraryTexts) {
  RandomTexts texts(20240607);
  const std::vector<int> clockYears = {1994, 2000, 9999, 1, 32767, -32768};
  int reported = 0;
  int moved = 0;
  for (int i = 0; i < 6000; ++i) {
    dates.DateFormat = static_cast<std::uint8_t>(texts.Pick(0, 7));
    const std::string text = i % 3 == 0 ? texts.Next() : i % 3 == 1 ? texts.NextDateLike() : texts.NextDate(dates.DateFormat);
    const std::string other = i % 2 == 0 ? texts.NextDate(dates.DateFormat) : texts.NextDateLike();
    dates.CenturyDisplay = texts.Pick(0, 1) == 1;
    SetYear(clockYears[static_cast<std::size_t>(texts.Pick(0, static_cast<int>(clockYears.size()) - 1))]);
    SCOPED_TRACE("text '" + text + "' other '" + other + "' format " + std::to_string(dates.DateFormat));

    std::string normalized = text;
    dates.DateNormalize(normalized);
    if (normalized != text) {
      ASSERT_LE(normalized.size(), 10u);
    }

    std::string display = text;
    dates.DateToDisplay(display);
    if (dates.DateFormat != 0) {
      ASSERT_LE(display.size(), 10u);
    }

    (void)dates.DateSplit(text);
    const bool valid = dates.DateValid(text);
    const bool zeroFilledValid = dates.DateValid(ZeroFilledCopy(text));

    errors.SetError(5, "");
    ASSERT_EQ(dates.DatePlus(text, 0), ZeroFilledCopy(text));
    ASSERT_EQ(errors.ErrorCode, 0);

    const auto days = static_cast<std::int16_t>(texts.Pick(-32768, 32767));
    errors.ClearErrorCode();
    const auto plusStatus = EndStatus([&] { (void)dates.DatePlus(text, days); });
    if (days == 0 || zeroFilledValid) {
      ASSERT_FALSE(plusStatus.has_value());
      ASSERT_EQ(errors.ErrorCode, 0);
      ++moved;
    } else {
      ASSERT_EQ(plusStatus, error_code::InvalidParameter);
      ASSERT_EQ(errors.ErrorCode, error_code::InvalidParameter);
      ASSERT_EQ(errors.ErrorText, "[DatePlus(" + ZeroFilledCopy(text) + "," + std::to_string(days) + ")]");
      ++reported;
    }

    const bool otherValid = dates.DateValid(other);
    errors.ClearErrorCode();
    const auto diffStatus = EndStatus([&] { (void)dates.DateDiff(text, other); });
    if (valid && otherValid) {
      ASSERT_FALSE(diffStatus.has_value());
      ASSERT_EQ(errors.ErrorCode, 0);
    } else {
      ASSERT_EQ(diffStatus, error_code::InvalidParameter);
      ASSERT_EQ(errors.ErrorText, "[DateDiff(" + text.substr(0, std::min<std::size_t>(text.size(), 10)) + "," +
                                      other.substr(0, std::min<std::size_t>(other.size(), 10)) + ")]");
    }
  }
  // Both branches were taken many times.
  EXPECT_GT(reported, 500);
  EXPECT_GT(moved, 500);
}

TEST_F(DateTest, DatePlusAtTheEdgesOfTheYearsATextCanHold) {
  // The largest and smallest years a valid-looking text can give, moved as far
  // as the 16-bit days go, in every form, with the clock at extreme years.
  const std::vector<std::string> edges = {"12/31/9999", "01-01--999", "01/01/0000", "12/31/99",   "01-01--9",
                                          "12/31/+999", "0A-1A--999", "12/31/ABCD", "01/01/00",   "12-31- -99",
                                          "12/31/-999", "12-31-+9"};
  for (const int year : {1994, 9999, 32767, -32768, 0}) {
    SetYear(year);
    for (const bool century : {true, false}) {
      dates.CenturyDisplay = century;
      for (const std::string& date : edges) {
        for (const std::int16_t days : {std::int16_t{32767}, std::int16_t{-32768}, std::int16_t{1}, std::int16_t{-1}}) {
          SCOPED_TRACE(date + " " + std::to_string(days) + " clock " + std::to_string(year));
          ASSERT_TRUE(dates.DateValid(date));
          const std::string result = dates.DatePlus(date, days);
          ASSERT_LE(result.size(), 10u);
          ASSERT_EQ(errors.ErrorCode, 0);
          (void)dates.DateDiff(date, date);
        }
      }
    }
  }
}

TEST_F(DateTest, DateFromCopesWithEveryMonthAndDay) {
  int good = 0;
  for (const std::int16_t year : {std::int16_t{-32768}, std::int16_t{-1}, std::int16_t{0}, std::int16_t{99},
                                  std::int16_t{100}, std::int16_t{1996}, std::int16_t{32767}}) {
    for (int month = -128; month <= 127; ++month) {
      for (const int day : {-128, -1, 0, 1, 28, 29, 30, 31, 32, 127}) {
        dates.CenturyDisplay = (month + day) % 2 == 0;
        errors.ClearErrorCode();
        const auto status = EndStatus([&] {
          const std::string result = dates.DateFrom(year, static_cast<std::int8_t>(month), static_cast<std::int8_t>(day));
          ASSERT_LE(result.size(), 10u);
        });
        const bool expectedGood = month >= 1 && month <= 12 && day >= 1 && day <= 31;
        if (status.has_value()) {
          ASSERT_EQ(status, error_code::InvalidParameter);
          ASSERT_EQ(errors.ErrorCode, error_code::InvalidParameter);
          ASSERT_EQ(errors.ErrorText.find(' '), std::string::npos);
        } else {
          ASSERT_TRUE(expectedGood) << year << " " << month << " " << day;
          ++good;
        }
      }
    }
  }
  EXPECT_GT(good, 100);
}

}  // namespace
}  // namespace vorlix
