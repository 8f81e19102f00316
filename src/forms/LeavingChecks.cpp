// The checks made when the cursor leaves a field: a required field must hold
// data, a date or time must be valid, a value with a range must lie inside
// it (with the range message on the message row when it does not).
#include <algorithm>
#include <vector>

#include "common/country/DateFormats.h"
#include "forms/FieldVisit.h"
#include "forms/FormEditor.h"
#include "screen/pictures/TextRoutines.h"

namespace vorlix {
namespace {

bool HasBlank(const std::string& text, int width) {
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::max(width, 0)));
  return text.find(' ') < n || text.size() < static_cast<std::size_t>(std::max(width, 0));
}

// The year, month and day digits of a date text joined as year, month, day,
// by the places the current date format gives them.
std::string DateDigits(std::string_view text, std::uint8_t dateFormat, bool fourDigitYear) {
  const DateOrder order = DateOrderOf(dateFormat);
  if (fourDigitYear) {
    switch (order) {
      case DateOrder::MonthDayYear: return Chars(text, 7, 10) + Chars(text, 1, 2) + Chars(text, 4, 5);
      case DateOrder::YearMonthDay: return Chars(text, 1, 4) + Chars(text, 6, 7) + Chars(text, 9, 10);
      case DateOrder::DayMonthYear: return Chars(text, 7, 10) + Chars(text, 4, 5) + Chars(text, 1, 2);
    }
  }
  switch (order) {
    case DateOrder::MonthDayYear: return Chars(text, 7, 8) + Chars(text, 1, 2) + Chars(text, 4, 5);
    case DateOrder::YearMonthDay: return Chars(text, 1, 2) + Chars(text, 4, 5) + Chars(text, 7, 8);
    case DateOrder::DayMonthYear: break;
  }
  return Chars(text, 7, 8) + Chars(text, 4, 5) + Chars(text, 1, 2);
}

// Hours, minutes and (unless the time has five places) seconds joined.
std::string TimeDigits(std::string_view text, bool fivePlaces) {
  return Chars(text, 1, 2) + Chars(text, 4, 5) + (fivePlaces ? std::string() : Chars(text, 7, 8));
}

}  // namespace

void FieldVisit::RefuseLeaving() {
  leaving_ = false;
  screen_.Beep();
  text_.Home();
  field_ = startField_;
}

void FieldVisit::LeavingChecks() {
  const bool valid = RequiredAndValid();
  if (e_.RangeOn && leaving_ && !InRange()) {
    RefuseLeaving();
    if (form_.SGRangeMessage) RangeMessage();
  }
  if (!leaving_) return;
  bool refused = false;
  if (e_.Required && !valid) {
    refused = true;
  } else if ((e_.FieldType == _DATE || e_.FieldType == _TIME) && !valid) {
    // PgDn, PgUp and Ctrl-End leave the cursor inside the field: the form
    // may then end with the text as it is.
    const bool formExit = text_.Inside() && field_ == startField_;
    refused = !formExit;
  }
  if (refused) RefuseLeaving();
}

bool FieldVisit::RequiredAndValid() {
  std::string& t = text_.Text();
  const bool hourFlag = e_.Decimals != 0;
  if (!e_.Required) {
    if (e_.FieldType == _DATE) return editor_.CheckDate(t);
    if (e_.FieldType == _TIME) return FormEditor::CheckTime(t, hourFlag);
    return true;
  }
  switch (e_.FieldType) {
    case _LOGICAL:
    case _CHAR: return text_.At(1) != ' ';
    case _DATE: {
      const bool date = editor_.CheckDate(t);
      return date && !HasBlank(t, e_.Width);
    }
    case _TIME: {
      const bool time = FormEditor::CheckTime(t, hourFlag);
      return time && !HasBlank(t, e_.Width);
    }
    case _MEMO:
    case _READONLY: return true;
    // Data, not counting the template's own literals.
    default: return text_.HoldsData();
  }
}

bool FieldVisit::InRange() const {
  const char dp = text_.Rules().decimalPoint;
  const std::string& text = text_.Text();
  const std::uint8_t dateFormat = context_.dates.DateFormat;
  double low = 0, high = 0, value = 0;
  switch (e_.FieldType) {
    case _DATE: {
      const bool four = e_.Width == 10;
      low = TextToReal(DateDigits(e_.RangeLow, dateFormat, four), dp);
      high = TextToReal(DateDigits(e_.RangeHigh, dateFormat, four), dp);
      value = TextToReal(DateDigits(text, dateFormat, four), dp);
      break;
    }
    case _TIME: {
      const bool five = e_.Width == 5;
      low = TextToReal(TimeDigits(e_.RangeLow, five), dp);
      high = TextToReal(TimeDigits(e_.RangeHigh, five), dp);
      value = TextToReal(TimeDigits(text, five), dp);
      break;
    }
    default:
      if (!IsNumericType(e_.FieldType)) {
        // The range of any other type lists the characters allowed first.
        return e_.RangeLow.find(text_.At(1)) != std::string::npos;
      }
      low = TextToReal(e_.RangeLow, dp);
      high = TextToReal(e_.RangeHigh, dp);
      value = TextToReal(text, dp);
      break;
  }
  return low <= value && value <= high;
}

void FieldVisit::RangeMessage() {
  constexpr int Columns = TextScreen::Columns;
  constexpr int MessageCol = 19;
  const int row = std::clamp(form_.SGMessageRow + (screen_.ZeroBasedCoords ? 1 : 0), 1, 25);
  const std::vector<Cell> saved = screen_.SaveCells(row, 1, Columns);
  screen_.WriteCells(Spaces(Columns), row, 1, screen_.StandardColor);
  std::string message = "Range = " + e_.RangeLow;
  if (e_.FieldType != _CHAR) message += " to " + e_.RangeHigh;
  message += "   Press any key...";
  screen_.WriteCells(message, row, MessageCol, screen_.StandardColor);
  screen_.ConsoleOutput().Screen().SetCursor(row, MessageCol + static_cast<int>(message.size()));
  keyboard_.GetKey();
  while (keyboard_.KeyAvailable()) keyboard_.GetKey();
  screen_.RestoreCells(saved, row, 1);
}

bool FormEditor::CheckDate(std::string& text) {
  const bool century = dates_.CenturyDisplay;
  const bool fourDigitYear = text.size() >= 10;
  // A copy in month/day/year order, the year as typed.
  std::string copy;
  switch (DateOrderOf(dates_.DateFormat)) {
    case DateOrder::MonthDayYear: copy = text; break;
    case DateOrder::YearMonthDay:
      copy = fourDigitYear ? Chars(text, 6, 7) + "/" + Chars(text, 9, 10) + "/" + Chars(text, 1, 4)
                           : Chars(text, 4, 5) + "/" + Chars(text, 7, 8) + "/" + Chars(text, 1, 2);
      break;
    case DateOrder::DayMonthYear:
      copy = Chars(text, 4, 5) + "/" + Chars(text, 1, 2) + "/" + Chars(text, 7, fourDigitYear ? 10 : 8);
      break;
  }
  if (copy == "  /  /  " || (century && copy == "  /  /    ")) return true;

  std::string year = Chars(copy, 7, 10);
  const std::string month = Chars(copy, 1, 2);
  const std::string day = Chars(copy, 4, 5);
  std::int32_t y = WholeNumber(TrimRight(year));
  if (century && y > 0 && y < 100) {
    // Complete a two-digit year with the current century.
    y += dates_.CurrentCentury();
    year = ZeroPadded(y, 4);
    std::string completed = Chars(copy, 1, 6) + year;
    dates_.DateToDisplay(completed);
    text = completed;
  }
  const bool leap = y % 400 == 0 || (y % 4 == 0 && y % 100 != 0);
  const bool invalid = year == "  " || year == "    " || month == "  " || day == "  " || month < "01" ||
                       month > "12" || day < "01" || day > "31" || (month == "02" && day > "29") ||
                       (day > "30" && std::string_view(".04.06.09.11.").find(month) != std::string_view::npos) ||
                       (!leap && month == "02" && day > "28") || (century && TrimRight(year).size() < 4);
  if (invalid) {
    screen_.Beep();
    return false;
  }
  return true;
}

bool FormEditor::CheckTime(std::string& text, bool hourFlag) {
  std::replace(text.begin(), text.end(), ' ', '0');
  if (text.size() == 5) {
    if (Chars(text, 4, 5) > "59") return false;
    if (!hourFlag && Chars(text, 1, 2) > "59") return false;
    return true;
  }
  return !(Chars(text, 4, 5) > "59" || Chars(text, 7, 8) > "59");
}

}  // namespace vorlix
