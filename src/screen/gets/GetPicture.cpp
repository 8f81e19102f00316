// PICTURE: the picture of the GET defined last. A picture is a template
// alone ("99/99/9999"), "@" and a function letter ("@K"), or "@", a letter,
// one separator and a template ("@K XXXXXXXXXX").
#include <string>

#include "common/errors/ErrorCodes.h"
#include "common/text/TextHelpers.h"
#include "screen/gets/GetDefinitions.h"
#include "screen/pictures/TextRoutines.h"

namespace vorlix {
namespace {

// The function letters that never make a template of their own.
bool KeepsTemplateEmpty(char letter) {
  const char upper = UpperCase(letter);
  return upper == 'E' || upper == 'K' || upper == 'M' || upper == 'R' || upper == 'Z';
}

}  // namespace

void GetDefinitions::PICTURE(std::string_view pictureText) {
  GetEntry* last = Entry(Count());
  if (!last) return;
  GetEntry& e = *last;
  std::string picture = ShortStr(pictureText);
  // An empty picture, or "@" without a letter, describes nothing.
  if (picture.empty() || picture == "@") return;
  const auto upperAt = [&picture](std::size_t i) { return i < picture.size() ? UpperCase(picture[i]) : '\0'; };

  if (e.FieldType == _DATE || e.FieldType == _TIME || e.FieldType == _REAL) {
    // These keep the template SayGet gave them.
    if (e.FieldType == _TIME && upperAt(0) == 'H') e.Decimals = 1;
    if (e.FieldType == _REAL && upperAt(1) == 'Z') e.PictureFunction = 'Z';
  } else {
    HeapBudget& heap = screen_.Heap();
    if (e.TemplateSize > 0) heap.Give(e.TemplateSize);
    e.Template.reset();
    e.TemplateSize = 0;

    if (picture[0] == '@' && upperAt(1) == 'M') {
      picture[1] = 'M';
      picture = TrimRight(picture) + ";";
    }
    const bool function = picture[0] == '@' && e.FieldType != _MEMO;
    // The template to come, and the size of its block.
    std::string templateText;
    std::size_t blockSize = 0;
    if (!function) {
      templateText = picture;
      blockSize = templateText.size() + 1;
    } else if (picture.size() > 2) {
      templateText = picture.substr(3);
      blockSize = templateText.size() + 1;
    } else {
      if (!KeepsTemplateEmpty(picture[1])) templateText = Replicate(picture[1], e.Width);
      blockSize = static_cast<std::size_t>(e.Width) + 1;
    }
    if (!heap.Has(blockSize)) {
      screen_.ConsoleOutput().MoveCursor(e.PromptCol, e.Row);
      screen_.Errors().ReportError(error_code::InsufficientMemory, "[PICTURE]");
    }
    heap.Take(blockSize);
    e.TemplateSize = static_cast<std::uint16_t>(blockSize);
    e.Template = templateText;

    if (function) {
      e.PictureFunction = picture[1];
      if (UpperCase(e.PictureFunction) == 'R') e.Required = true;
      if (picture.size() > 2) {
        if (e.PictureFunction != 'M') e.LastCol = e.FirstCol + static_cast<int>(templateText.size()) - 1;
      } else if (!KeepsTemplateEmpty(e.PictureFunction)) {
        e.LastCol = e.FirstCol + e.Width - 1;
      }
    } else if (e.FieldType != _MEMO) {
      e.LastCol = e.FirstCol + static_cast<int>(templateText.size()) - 1;
    }
  }
  if (e.PictureFunction == 'Z') ShowGet(Count(), false, false);
}

}  // namespace vorlix
