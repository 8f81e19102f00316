// The JSON records as text: exact escaping, the UTF-8 check, base64.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "purge/JsonRecords.h"

namespace vorlix {
namespace {

// Checks the functions that build JSON text against fixed expected bytes, without running the
// program. AppendJsonString adds a quoted string to a buffer and returns whether the input was
// valid UTF-8. The record functions put such strings into whole objects, and a path that is not
// valid also carries its original bytes in base64.
TEST(JsonRecords, StringsAreEscapedExactlyAndInvalidUtf8IsReplaced) {
  struct Case {
    std::string text, json;
    bool valid;
  };
  // Each byte that cannot be decoded becomes its own U+FFFD (EF BF BD): the cut-off pair E6 97
  // gives two. Strings holding a zero byte need an explicit length, or they would end there.
  const std::vector<Case> cases{
      {"plain.tmp", "\"plain.tmp\"", true},
      {"q\"b\\s/", "\"q\\\"b\\\\s/\"", true},
      {std::string("\n\t\x01\x1f\x7f", 5), "\"\\u000a\\u0009\\u0001\\u001f\x7f\"", true},
      {std::string("a\0b", 3), "\"a\\u0000b\"", true},
      {"\xD0\x9F\xD1\x80\xE6\x97\xA5\xF0\x9F\x98\x80", "\"\xD0\x9F\xD1\x80\xE6\x97\xA5\xF0\x9F\x98\x80\"", true},
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\"",
       false},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", false},                                  // overlong "/"
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", false},                  // a surrogate
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", false},  // past U+10FFFF
      {"x\xE6\x97", "\"x\xEF\xBF\xBD\xEF\xBF\xBD\"", false},                                // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string out;
    EXPECT_EQ(AppendJsonString(out, c.text), c.valid);
    EXPECT_EQ(out, c.json);
  }
}

TEST(JsonRecords, Base64AsTheStandardGivesIt) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xFF\xFE\x00", 3), "//4A"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(Base64(bytes), text) << text;
}

TEST(JsonRecords, RecordsCarryTheirFields) {
  // Code 0 leaves the "code" field out; the refused file below has it.
  EXPECT_EQ(FileRecord("a/b.tmp", 1234, 1993, 3, 7, FileAction::Erased, 0),
            R"({"type":"file","path":"a/b.tmp","size":1234,"date":"1993-03-07","action":"erased"})");
  EXPECT_EQ(FileRecord("ro.tmp", 5, 2026, 12, 1, FileAction::Refused, 5),
            R"({"type":"file","path":"ro.tmp","size":5,"date":"2026-12-01","action":"refused","code":5})");
  // Replacement loses the byte FF, so "path_bytes" keeps the name exact. Year 1 is padded to four
  // digits.
  EXPECT_EQ(FileRecord("x\xFF.tmp", 0, 1, 1, 1, FileAction::WouldErase, 0),
            "{\"type\":\"file\",\"path\":\"x\xEF\xBF\xBD.tmp\",\"path_bytes\":\"eP8udG1w\",\"size\":0,"
            "\"date\":\"0001-01-01\",\"action\":\"would-erase\"}");
  EXPECT_EQ(NoticeRecord("line\nfeed"), R"({"type":"notice","text":"line\u000afeed"})");
  // 1LL << 40 is beyond 32 bits and must appear in full.
  EXPECT_EQ(SummaryRecord(40000, 39999, 1LL << 40, 5),
            R"({"type":"summary","matches":40000,"erased":39999,"bytes":1099511627776,"status":5})");
}

}  // namespace
}  // namespace vorlix
