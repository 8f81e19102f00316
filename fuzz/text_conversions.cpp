// Fuzz target: the text conversions for any text of up to 255 bytes, with
// either decimal separator: TextToInt and TextToReal against plain
// re-statements of their rules, TextToLong against TextToReal, IntToText and
// RealToText read back, the trims, UpperCase, Replicate, CharCount and
// CharPosN against their definitions.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/text/TextHelpers.h"
#include "screen/pictures/TextRoutines.h"

namespace {

using namespace vorlix;

// The abort is what makes libFuzzer count the input as a failure and save it. %s stops at a zero
// byte, so the printed text can be shorter than the one that failed.
void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "text conversions: %s for \"%s\"\n", what, text.c_str());
  std::abort();
}

// Plain comparisons hold for every char, while std::isdigit is undefined for a negative one.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithoutAll(std::string text, char c) {
  std::erase(text, c);
  return text;
}

// A text made up only of `chars` gives npos, which substr would answer with an exception, hence
// the empty result.
std::string DropLeading(std::string text, std::string_view chars) {
  const std::size_t first = text.find_first_not_of(chars);
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string CutAtBlank(std::string text) {
  const std::size_t blank = text.find(' ');
  return blank == std::string::npos ? text : text.substr(0, blank);
}

// Applies the rules one after another on its own copy. Text that breaks a rule gives 0, while a
// readable number outside 16 bits goes to the nearer limit: "40000" gives 32767.
std::int16_t ReferenceTextToInt(std::string text, char point) {
  if (text.empty()) return 0;
  text = DropLeading(text, " ");
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  text = DropLeading(text, " ");
  text = WithoutAll(text, point == '.' ? ',' : '.');
  // Only the first dollar goes, and blanks are not skipped again after it: "$ 5" becomes " 5", is
  // cut to nothing and reads as 0.
  if (const std::size_t dollar = text.find('$'); dollar != std::string::npos) text.erase(dollar, 1);
  text = CutAtBlank(text);
  // A "-" is kept at any place here, so that "12-3" reaches the digit test below whole and gives 0
  // instead of 12.
  std::size_t keep = 0;
  while (keep < text.size() && (IsDigit(text[keep]) || text[keep] == '-')) ++keep;
  text.resize(keep);
  if (text.empty()) return 0;
  const bool negative = text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return 0;
  // Zeros go before the length is judged, so padding never counts as overflow. At ten digits each,
  // comparing as text equals comparing as numbers, and stoll cannot overflow.
  const std::string significant = DropLeading(digits, "0");
  if (significant.size() > 10 || (significant.size() == 10 && significant > "2147483647")) return 0;
  const long long magnitude = significant.empty() ? 0 : std::stoll(significant);
  return static_cast<std::int16_t>(std::clamp(negative ? -magnitude : magnitude, -32768LL, 32767LL));
}

// Rewrites the text into the form strtod reads, with "." as separator, and returns 0 wherever the
// form does not fit.
double ReferenceTextToReal(std::string text, char point) {
  if (text.empty()) return 0;
  text = WithoutAll(text, '$');
  text = DropLeading(text, " +");
  // Signs and blanks after the first "-" collapse into one: "- -5" becomes "-5". The zero goes in
  // before the sign is put back, because the later test for a leading "." would see only the "-".
  if (!text.empty() && text[0] == '-') {
    text = DropLeading(text, " +-");
    if (text.empty()) return 0;
    if (text[0] == point) text.insert(0, "0");
    text.insert(0, "-");
  }
  if (point == '.') {
    text = WithoutAll(text, ',');
  } else {
    text = WithoutAll(text, '.');
    // Only the first separator is turned: with a comma, "1.234,5" becomes "1234.5", and "1,2,3"
    // becomes "1.2,3", which the scan below cuts to "1.2".
    if (const std::size_t p = text.find(point); p != std::string::npos) text[p] = '.';
  }
  if (text.empty()) return 0;
  if (text[0] == '.') text.insert(0, "0");
  text = CutAtBlank(text);
  if (text.empty()) return 0;
  // A "-" counts only in first place, so "5-3" reads as 5 here, though ReferenceTextToInt gives 0
  // for it.
  std::size_t keep = 0;
  while (keep < text.size() && (IsDigit(text[keep]) || text[keep] == '.' || (text[keep] == '-' && keep == 0))) ++keep;
  text.resize(keep);
  if (!text.empty() && text.back() == '.') text.pop_back();
  // Optional "-", digits, optional "." and digits (none after a "." left by
  // a doubled one, as in "7..", reads as 7).
  std::size_t i = text.starts_with('-') ? 1 : 0;
  const std::size_t intStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  // No digit before the separator, as in a lone "-" or an empty rest, means 0.
  if (i == intStart) return 0;
  if (i < text.size()) {
    if (text[i] != '.') return 0;
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // A second "." with digits around it spoils the whole number: "1.2.3" gives 0, not 1.2.
    if (i != text.size()) return 0;
  }
  return std::strtod(text.c_str(), nullptr);
}

std::uint8_t ReferenceUpperCase(std::uint8_t c) {
  static const std::uint8_t pairs[][2] = {{0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0xA4, 0xA5},
                                          {0x82, 0x90}, {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92}};
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 32);
  // The pairs are searched in one direction only, so a code that is already the second of a pair
  // comes back unchanged.
  for (const auto& p : pairs)
    if (p[0] == c) return p[1];
  return c;
}

// The two halves together allow just one result: no blank left at the end in question, and nothing
// but blanks removed. A text of blanks only must give an empty string.
void CheckTrims(const std::string& text) {
  const std::string left = TrimLeft(text);
  const std::string right = TrimRight(text);
  if (!left.empty() && left.front() == ' ') Fail("TrimLeft left a blank", text);
  if (!right.empty() && right.back() == ' ') Fail("TrimRight left a blank", text);
  if (!text.ends_with(left) || text.substr(0, text.size() - left.size()).find_first_not_of(' ') != std::string::npos)
    Fail("TrimLeft took more than blanks", text);
  if (!text.starts_with(right) || text.substr(right.size()).find_first_not_of(' ') != std::string::npos)
    Fail("TrimRight took more than blanks", text);
}

// The width is a minimum: 12345 at width 3 must keep its five characters. Reading back is limited
// to 16-bit values because TextToInt clamps beyond them.
void CheckIntToText(std::int64_t value, std::uint8_t width) {
  const std::string text = IntToText(value, width);
  const std::string digits = std::to_string(value);
  if (text.size() != std::max<std::size_t>(width, digits.size())) Fail("IntToText width", text);
  if (TrimLeft(text) != digits) Fail("IntToText digits", text);
  if (value >= -32768 && value <= 32767 && TextToInt(text) != value) Fail("TextToInt(IntToText) differs", text);
}

void CheckRealToText(double value, int width, int decimals, char point) {
  const std::string text = RealToText(value, width, decimals, point);
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) Fail("RealToText narrower than its width", text);
  // The width rule above holds for every value; the digits are checked only for finite values
  // below 1e15.
  if (!std::isfinite(value) || std::fabs(value) >= 1e15) return;
  const std::string number = TrimLeft(text);
  if (number.find(' ') != std::string::npos) Fail("RealToText has an inner blank", text);
  const std::size_t sep = number.find(point);
  if (decimals == 0 ? sep != std::string::npos : sep == std::string::npos || number.size() - sep - 1 != static_cast<std::size_t>(decimals))
    Fail("RealToText decimals", text);
  const double back = TextToReal(number, point);
  // Half a unit of the last decimal allows for rounding: 2.5 with no decimals may read back as 2
  // or 3. The second term covers the relative error of large doubles.
  const double tolerance = 0.5 * std::pow(10.0, -decimals) + std::fabs(value) * 1e-12 + 1e-300;
  if (std::fabs(back - value) > tolerance) Fail("RealToText reads back wrong", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // The order of the draws fixes what each input byte means, so changing it gives saved inputs
  // another meaning. The text takes all that remains and must come last.
  FuzzedDataProvider data(bytes, size);
  const char point = data.ConsumeBool() ? '.' : ',';
  const std::int64_t value = data.ConsumeIntegral<std::int64_t>();
  const auto width = data.ConsumeIntegral<std::uint8_t>();
  const int decimals = data.ConsumeIntegralInRange<int>(0, 12);
  const double real = data.ConsumeFloatingPoint<double>();
  const char ch = data.ConsumeIntegral<char>();
  const int n = data.ConsumeIntegralInRange<int>(-5, 300);
  const std::string text = data.ConsumeRemainingBytesAsString().substr(0, ShortStrMax);

  if (TextToInt(text, point) != ReferenceTextToInt(text, point)) Fail("TextToInt differs from its rules", text);
  const double r = TextToReal(text, point);
  const double ref = ReferenceTextToReal(text, point);
  // No tolerance: both sides must give the same double. NaN never equals itself, so a pair of them
  // is accepted separately.
  if (!(r == ref || (std::isnan(r) && std::isnan(ref)))) Fail("TextToReal differs from its rules", text);
  const std::int32_t asLong = TextToLong(text, point);
  // The clamp comes before the cast, since converting a double outside the 32-bit range is
  // undefined. -2.9 gives -2, and 3e9 gives 2147483647.
  const double limited = std::clamp(std::trunc(ref), -2147483648.0, 2147483647.0);
  if (std::isfinite(ref) && asLong != static_cast<std::int32_t>(limited)) Fail("TextToLong differs from TextToReal", text);

  CheckTrims(text);
  for (char c : text) {
    const auto u = static_cast<std::uint8_t>(c);
    if (UpperCase(u) != ReferenceUpperCase(u)) Fail("UpperCase", std::string(1, c));
  }
  CheckIntToText(value, width);
  // The low 16 bits always fall in the range where the way back through TextToInt is checked too.
  CheckIntToText(static_cast<std::int16_t>(value), width);
  CheckRealToText(real, width, decimals, point);
  // Hundredths of a 32-bit number stay below 1e15, so this call always reaches the digit checks.
  CheckRealToText(static_cast<double>(static_cast<std::int32_t>(value)) / 100.0, width % 20, decimals, point);

  const std::string copies = Replicate(ch, n);
  // A negative count must give an empty string and one above 255 must stop there: -5 gives 0
  // copies, 300 gives 255.
  if (copies.size() != static_cast<std::size_t>(std::clamp(n, 0, 255)) ||
      copies.find_first_not_of(ch) != std::string::npos)
    Fail("Replicate", copies);
  const auto count = static_cast<std::size_t>(std::count(text.begin(), text.end(), ch));
  if (CharCount(ch, text) != count) Fail("CharCount", text);
  const std::size_t nth = static_cast<std::size_t>(std::clamp(n, 0, 300));
  // Positions count from 1, and 0 means there is no such occurrence or nth is 0: the second "a" of
  // "banana" is at 4.
  std::size_t expected = 0;
  for (std::size_t i = 0, seen = 0; nth >= 1 && i < text.size(); ++i)
    if (text[i] == ch && ++seen == nth) {
      expected = i + 1;
      break;
    }
  if (CharPosN(static_cast<int>(nth), ch, text) != expected) Fail("CharPosN", text);
  return 0;
}
