// The message table: single codes, the network range, shared texts, texts
// with a trailing blank, and the gaps that give "Undefined error".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/ErrorMessages.h"

namespace vorlix {
namespace {

// Checks the table behind ErrorMessage from several sides: sample codes against their full texts,
// the device codes against the earlier codes they repeat, and a sweep over the gaps together with
// their neighbours. The text below is what a code without an entry gives, so comparing with it is
// how the tests tell a defined code from an undefined one.
constexpr const char* Undefined = "Undefined error";

TEST(ErrorMessage, GivesTheTextOfEachFamily) {
  struct Case {
    std::uint16_t code;
    std::string text;
  };
  // 1203, 1250 and 1299 probe the ends and the inside of a range that shares one text; 1202 and
  // 1300 on either side have their own.
  const std::vector<Case> cases = {
      {1, "Invalid DOS function code"},
      {2, "File not found"},
      {3, "Path not found"},
      {5, "File access denied"},
      {8, "Not enough memory"},
      {17, "Cannot rename across drives"},
      {19, "Disk write-protected"},
      {31, "General failure"},
      {32, "File sharing violation"},
      {36, "File sharing buffer overflow"},
      {50, "Unsupported network request"},
      {56, "Net-Bios command limit exceeded"},
      {60, "Remote adapter incompatible"},
      {100, "Disk read error"},
      {101, "Disk write error (probable cause: not enough space on disk)."},
      {106, "Invalid numeric format"},
      {162, "File already open or hardware failure"},
      {200, "Division by zero error"},
      {209, "Overlay file read error"},
      {210, "Not a dBASE data file"},
      {212, "Request beyond range"},
      {217, "Insufficient memory"},
      {220, "Invalid parameter"},
      {225, "Exclusive Use() required"},
      {227, "Insufficient disk space "},  // the trailing blank is part of the text
      {239, "Missing colon in time"},
      {243, "TimeDiff result negative"},
      {254, "Nivra internal error"},
      {1003, "Invalid memo address"},
      {1019, "Invalid memo operation: database not open or no memo field in database"},
      {1103, "Invalid Operation "},  // trailing blank as well
      {1200, "Record not locked"},
      {1202, "Semaphore file error"},
      {1203, "Network Error"},
      {1250, "Network Error"},
      {1299, "Network Error"},
      {1300, "File format not supported"},
      {14, "Unknown unit"},
      {20, "Unknown unit"},
      {150, "Disk write-protected"},
      {161, "Device read fault"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ErrorMessage(c.code), c.text);
  }
  // The halt report's wrapping test counts on this length: 14 characters before the text and the
  // closing bracket after it make a line of 85.
  EXPECT_EQ(ErrorMessage(1019).size(), 70u);
}

TEST(ErrorMessage, CriticalDeviceCodesRepeatTheTextsOf19To30) {
  for (std::uint16_t code = 150; code <= 161; ++code) {
    SCOPED_TRACE(code);
    // The two runs lie 131 apart: 150 pairs with 19 and 161 with 30. The subtraction is done in
    // int, hence the cast.
    EXPECT_EQ(ErrorMessage(code), ErrorMessage(static_cast<std::uint16_t>(code - 131)));
    // Two missing entries would be equal too, so equality alone would not show that the texts
    // exist.
    EXPECT_NE(ErrorMessage(code), Undefined);
  }
}

TEST(ErrorMessage, EndOfDirectorySearchHasAMessageOfItsOwn) {
  const std::string text = ErrorMessage(18);
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text, Undefined);
  // The end of a search must not read like a missing file, which is code 2.
  EXPECT_NE(text, ErrorMessage(2));
}

TEST(ErrorMessage, CodesOutsideTheTableAreUndefined) {
  struct Range {
    unsigned first;
    unsigned last;
  };
  // Both ends belong to a range, so a lone code such as 7 is written {7, 7}.
  const std::vector<Range> gaps = {{0, 0},       {7, 7},       {37, 49},     {61, 99},
                                   {107, 149},   {163, 199},   {228, 238},   {244, 253},
                                   {255, 1002},  {1006, 1006}, {1008, 1011}, {1013, 1016},
                                   {1020, 1099}, {1104, 1199}, {1301, 65535}};
  for (const Range& gap : gaps) {
    // The counter must be wider than 16 bits: the last range ends at 65535, where a 16-bit counter
    // would wrap to 0 and the loop would never end.
    for (unsigned code = gap.first; code <= gap.last; ++code) {
      SCOPED_TRACE(code);
      // ASSERT leaves the test at the first wrong code instead of reporting tens of thousands of
      // them.
      ASSERT_EQ(ErrorMessage(static_cast<std::uint16_t>(code)), Undefined);
    }
  }
  // The neighbours of the gaps are defined.
  for (unsigned code : {1u, 6u, 8u, 36u, 50u, 60u, 100u, 106u, 150u, 162u, 200u, 227u, 239u, 243u, 254u,
                        1003u, 1005u, 1007u, 1012u, 1017u, 1019u, 1100u, 1103u, 1200u, 1300u}) {
    SCOPED_TRACE(code);
    EXPECT_NE(ErrorMessage(static_cast<std::uint16_t>(code)), Undefined);
  }
}

}  // namespace
}  // namespace vorlix
