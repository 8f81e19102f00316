// Fuzz target: the form editor. Random GETs of every type, width, picture,
// range and place; WHEN, VALID and function-key routines that skip, refuse,
// stop the form, choose the next field, change the edit text or read forms
// of their own one level deeper; the editor's settings; and random keys.
// ReadGets must end once the keys run out (the key source then gives Esc,
// which the form allows), and what each form leaves must hold: SGExitCode
// one of its values, the GET level, the heap, the cursor shape and the
// console colour as before it, no field being edited, every text variable
// that a field stored exactly the GET's width (at most that for a string
// trimmed by its decimals), read-only variables untouched and logical ones
// false, true or as they were. The program may end only with the codes the
// editor and the GET table report: 212, 217 and 220.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/ProgramEnd.h"
#include "common/country/DateFormats.h"
#include "common/errors/ErrorCodes.h"
#include "common/keyboard/KeyCodes.h"
#include "memory/MemoryPlatform.h"
#include "forms/FormEditor.h"
#include "forms/FormFloor.h"
#include "screen/gets/GetEntry.h"
#include "screen/gets/GetState.h"
#include "support/GetsRig.h"

namespace {

using namespace vorlix;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "read_gets: %s\n", what.c_str());
  std::abort();
}

// The GET table's rig with the form editor added and keys that end in Esc
// for a long while (a form that reads a great many of them does not end).
// The heap has a budget, so that the GET table's blocks are counted.
struct Rig : testsupport::GetsRig {
  Rig() {
    keys.patience = 100000;
    heap.SetBudget(1u << 20);
    // Each wait for a key lets a second pass, so that a time-out comes.
    clock.onWait = [this] {
      ++seconds;
      clock.Set({1994, 12, 31, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60, 0});
    };
  }
  int seconds = 12 * 3600;
  FormFloor forms{library};
  FormEditor& editor = forms.editor;
};

// One GET's variable, what it was before the form, and the GET's width.
struct Field {
  testsupport::GetVariables vars;
  std::uint8_t type = 0, width = 0, decimals = 0;
  std::string textBefore;  // date, time, string and read-only GETs
  std::uint8_t logicalBefore = 0;
  const std::string* Text() { return StringOf(vars.For(type)); }
};

const char* const Pictures[] = {
    "99/99/9999", "@K", "@E", "@!", "@R", "@Z", "@z", "@M Yes;No", "@M A;BB;CCC", "(999)", "AA-99", "Y", "L",
    "#", "|X|", "@K (X)X", "!!xx", "@9", "H", "@X ", "99:99", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
};

// The extended keys the editor knows, and the first function keys.
constexpr std::uint8_t Scans[] = {
    Scan::ShiftTab, Scan::Home,     Scan::Up,        Scan::PgUp,    Scan::Left,     Scan::Right, Scan::End,
    Scan::Down,     Scan::PgDn,     Scan::Ins,       Scan::Del,     Scan::CtrlLeft, Scan::CtrlRight,
    Scan::CtrlEnd,  Scan::CtrlHome, Scan::F1,        Scan::F2,      Scan::F(3),     Scan::AltF10,
};

class ReadGetsFuzz {
 public:
  ReadGetsFuzz(const std::uint8_t* bytes, std::size_t size) : data_(bytes, size) {}

  void Run() {
    // The rig has run the start-up, which gives some of these their start
    // values.
    Settings();
    const std::size_t budget = rig_.heap.LargestFreeBlock();
    try {
      const int count = data_.ConsumeIntegralInRange<int>(1, 8);
      for (int key = 0; key < 3; ++key) rig_.form.SGKeyProcs[static_cast<std::size_t>(key)] = Routine(false);
      ReadForm(count, true);
    } catch (const ProgramEnd& end) {
      const int code = end.status;
      if (code != error_code::BeyondRange && code != error_code::InsufficientMemory &&
          code != error_code::InvalidParameter) {
        Fail("the program ended with code " + std::to_string(code));
      }
    }
    // The end of the program, however it came, releases every level: the
    // blocks of the GET table all come back, the level-1 table's too.
    rig_.chain.Run();
    for (int level = 1; level <= GetDefinitions::MaxLevels; ++level) {
      if (rig_.gets.LevelOpen(level)) Fail("a GET level is left open at the end");
    }
    if (rig_.heap.LargestFreeBlock() != budget + GetDefinitions::LevelBlockSize) {
      Fail("the GET table's blocks are not all given back at the end");
    }
  }

 private:
  void Settings() {
    Rig& r = rig_;
    r.text.DecimalPoint = data_.ConsumeBool() ? '.' : ',';
    r.dates.DateFormat = data_.ConsumeIntegralInRange<std::uint8_t>(0, date_format::Last);
    r.dates.CenturyDisplay = data_.ConsumeBool();
    const auto flags = data_.ConsumeIntegral<std::uint16_t>();
    r.form.SGConfine = flags & 1;
    r.form.SGConfirm = flags & 2;
    r.lib.SGInsert = flags & 4;
    r.form.SGPrintableOnly = flags & 8;
    r.form.SGRangeMessage = !(flags & 16);
    if (flags & 32) r.form.SGClearAfterRead = false;
    if (flags & 64) r.lib.SGActiveColor = 0x1E;
    if (flags & 128) {
      r.gets.DefaultLeftDelim = "[";
      r.gets.DefaultRightDelim = "]";
    }
    if (flags & 256) r.lib.ZeroBasedCoords = true;
    if (flags & 512) r.form.SGTimeout = data_.ConsumeIntegralInRange<std::uint16_t>(1, 3);
    if (flags & 1024) r.form.SGExitKeys.set(data_.ConsumeIntegral<std::uint8_t>());
    if (flags & 2048) {
      for (char c : data_.ConsumeRandomLengthString(4)) r.form.SGCustomChars.set(static_cast<unsigned char>(c));
      r.form.SGCustomMark = data_.ConsumeIntegral<char>();
    }
    if (flags & 4096) r.form.SGMemoEditor = [](std::int32_t& memo, std::string_view) { memo = memo == 0 ? 7 : 0; };
    if (flags & 8192) r.heap.SetBudget(data_.ConsumeIntegralInRange<std::size_t>(0, 4000));
    r.form.SGMessageRow = data_.ConsumeIntegral<std::uint8_t>();
    r.editor.AllowEscape();
  }

  // Defines `count` GETs at the current level, reads them and checks what
  // the form leaves. The keys are scripted with the outermost form.
  void ReadForm(int count, bool outermost) {
    Rig& r = rig_;
    const int level = r.gets.GetLevel;
    const std::size_t heap = r.heap.LargestFreeBlock();
    const std::size_t first = fields_.size();
    for (int i = 0; i < count; ++i) {
      fields_.push_back(std::make_unique<Field>());
      DefineGet(*fields_.back());
    }
    if (outermost) {
      r.form.SGNextField = data_.ConsumeIntegralInRange<std::uint8_t>(0, static_cast<std::uint8_t>(count + 1));
      Keys();
    }
    const std::uint16_t cursor = r.lib.ReadCursorType();
    r.editor.ReadGets();

    const std::uint8_t exit = r.form.SGExitCode;
    if (exit != sg_exit::Forward && exit != sg_exit::Quit && exit != sg_exit::Escape && exit != sg_exit::TimeOut &&
        exit != sg_exit::Backward && exit != sg_exit::AtOnce) {
      Fail("SGExitCode " + std::to_string(exit));
    }
    if (r.gets.GetLevel != level) Fail("the GET level is not the one the form started at");
    if (r.gets.Count() != 0) Fail("GETs are left after the form");
    if (r.heap.LargestFreeBlock() != heap) Fail("the heap is not as before the form");
    if (r.form.SGCurrentField != 0) Fail("a field is still being edited");
    if (level == 1 && r.form.SGEditText != nullptr) Fail("SGEditText points into a form that has ended");
    if (r.lib.ReadCursorType() != cursor) Fail("the cursor shape is not put back");
    if (r.lib.CurrentAttr() != r.lib.StandardColor) Fail("the console colour is not put back");
    for (std::size_t i = first; i < first + static_cast<std::size_t>(count); ++i) Check(*fields_[i]);
  }

  void DefineGet(Field& f) {
    Rig& r = rig_;
    f.type = data_.ConsumeIntegralInRange<std::uint8_t>(1, LastFieldType);
    const auto width = data_.ConsumeIntegralInRange<std::uint8_t>(0, data_.ConsumeBool() ? 255 : 30);
    const auto decimals = data_.ConsumeIntegralInRange<std::uint8_t>(0, 12);
    const int column = data_.ConsumeIntegralInRange<int>(0, 100);
    const int row = data_.ConsumeIntegralInRange<int>(0, 30);
    const std::string prompt = data_.ConsumeRandomLengthString(12);
    testsupport::GetVariables& v = f.vars;
    v.logical = data_.ConsumeIntegral<std::uint8_t>();
    v.byte = data_.ConsumeIntegral<std::uint8_t>();
    v.ch = data_.ConsumeIntegral<char>();
    v.real = data_.ConsumeIntegral<std::int32_t>() / 100.0;
    v.word = data_.ConsumeIntegral<std::uint16_t>();
    v.integer = data_.ConsumeIntegral<std::int16_t>();
    v.shortint = data_.ConsumeIntegral<std::int8_t>();
    v.longint = data_.ConsumeIntegral<std::int32_t>();
    v.date = v.time = v.text = v.readonly = data_.ConsumeRandomLengthString(40);
    f.textBefore = v.text;
    f.logicalBefore = v.logical;
    const int before = r.gets.Count();
    r.gets.SayGet(column, row, prompt, v.For(f.type), f.type, width, decimals);
    if (r.gets.Count() == before) return;  // a limit was reached: no GET
    GetEntry* e = r.gets.Entry(r.gets.Count());
    const auto picture = data_.ConsumeIntegralInRange<int>(0, 40);
    if (picture < static_cast<int>(std::size(Pictures))) {
      r.gets.PICTURE(Pictures[picture]);
    } else if (picture == 40) {
      r.gets.PICTURE(data_.ConsumeRandomLengthString(20));
    }
    const auto flags = data_.ConsumeIntegral<std::uint8_t>();
    e->Required = e->Required || (flags & 1);
    e->ClearOnKey = flags & 2;
    e->DisplayOnly = flags & 4;
    if (flags & 8) {
      e->RangeOn = true;
      e->RangeLow = data_.ConsumeRandomLengthString(GetEntry::RangeTextMax);
      e->RangeHigh = data_.ConsumeRandomLengthString(GetEntry::RangeTextMax);
    }
    if (flags & 16) e->WhenProc = Routine(false);
    if (flags & 32) e->ValidProc = Routine(true);
    f.width = e->Width;
    f.decimals = e->Decimals;
  }

  // A routine of one kind, its data taken now.
  GetState::UserProc Routine(bool valid) {
    Rig& r = rig_;
    switch (data_.ConsumeIntegralInRange<int>(0, 9)) {
      case 1: return [&r] { r.form.SGSkip = true; };
      case 2: return [&r, valid] { r.form.SGValid = !valid; };
      case 3: return [&r] { r.form.SGAbort = true; };
      case 4: {
        const auto next = data_.ConsumeIntegralInRange<std::uint8_t>(0, 10);
        const bool skip = data_.ConsumeBool();
        return [&r, next, skip] {
          r.form.SGNextField = next;
          r.form.SGSkip = skip;
        };
      }
      case 5: {
        const std::string text = data_.ConsumeRandomLengthString(300);
        return [&r, text] {
          if (r.form.SGEditText) *r.form.SGEditText = text;
        };
      }
      case 6: return [&r] { r.form.SGRedisplay = true; };
      case 7:
      case 8: {
        // A form of its own, one level deeper; the keys go on from the
        // outer form's script.
        const int count = data_.ConsumeIntegralInRange<int>(1, 3);
        const bool read = data_.ConsumeBool();
        return [this, count, read] {
          if (read) {
            ReadForm(count, false);
            return;
          }
          // GETs left unread: the editor releases them after the routine.
          for (int i = 0; i < count; ++i) {
            fields_.push_back(std::make_unique<Field>());
            DefineGet(*fields_.back());
          }
        };
      }
      default: return nullptr;
    }
  }

  void Keys() {
    QueuedKeys& keys = rig_.keys;
    const std::vector<std::uint8_t> bytes = data_.ConsumeBytes<std::uint8_t>(data_.ConsumeIntegralInRange<int>(0, 300));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != 0) {
        keys.keys.push_back(KeyPress{bytes[i], 0});
      } else if (++i < bytes.size()) {
        // An extended key: mostly one the editor knows, else any scan code.
        const std::uint8_t b = bytes[i];
        keys.Extended(b < 128 ? Scans[b % std::size(Scans)] : static_cast<std::uint8_t>(b - 128));
      }
    }
  }

  void Check(Field& f) const {
    switch (f.type) {
      case _DATE:
      case _TIME:
      case _STRING: {
        const std::string& text = *f.Text();
        if (text == f.textBefore) break;
        const bool trimmed = f.type == _STRING && f.decimals != 0;
        if (trimmed ? text.size() > f.width : text.size() != f.width) {
          Fail("a stored text of " + std::to_string(text.size()) + " characters in a GET of width " +
               std::to_string(f.width));
        }
        break;
      }
      case _READONLY:
        if (*f.Text() != f.textBefore) Fail("a read-only variable was changed");
        break;
      case _LOGICAL:
        if (f.vars.logical != f.logicalBefore && f.vars.logical > 1) Fail("a logical variable neither false nor true");
        break;
      default: break;
    }
  }

  FuzzedDataProvider data_;
  // The variables of every GET defined, kept to the end: the GETs may be
  // drawn until the exit chain has released them.
  std::vector<std::unique_ptr<Field>> fields_;
  Rig rig_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  ReadGetsFuzz(bytes, size).Run();
  return 0;
}
