// The colour stack: PushColors saves the four bytes of the colour set in a
// heap block of its own, PopColors puts the newest saved set back.
#include "screen/ScreenLibrary.h"

#include "common/errors/ErrorCodes.h"

namespace vorlix {

void ScreenLibrary::PushColors() {
  // The largest free block must be larger than the entry.
  if (!heap_.Has(sizeof(ColorStackEntry))) {
    errors_.ReportError(error_code::InsufficientMemory, "[PushColors]");
  }
  auto entry = std::make_unique<ColorStackEntry>(
      ColorStackEntry{StandardColor, EnhancedColor, SGActiveColor, CurrentAttr(), std::move(ColorStack)});
  heap_.Take(sizeof(ColorStackEntry));
  ColorStack = std::move(entry);
}

void ScreenLibrary::PopColors() {
  if (!ColorStack) {
    errors_.ReportError(error_code::InsufficientMemory, "Empty Colors Stack [PopColors]");
  }
  StandardColor = ColorStack->StandardColor;
  EnhancedColor = ColorStack->EnhancedColor;
  SGActiveColor = ColorStack->SGActiveColor;
  SetCurrentAttr(ColorStack->CurrentAttr);
  ColorStack = std::move(ColorStack->link);
  heap_.Give(sizeof(ColorStackEntry));
}

}  // namespace vorlix
