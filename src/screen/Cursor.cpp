// Cursor shapes for overwrite and insert mode, and the video start-up that
// chooses them for the adapter in use.
#include "screen/ScreenLibrary.h"

namespace vorlix {

void ScreenLibrary::SetCursorShape() { SetCursorType(SGInsert ? InsertCursor : NormalCursor); }

void ScreenLibrary::SetCursorType(std::uint16_t shape) { console_.Screen().SetCursorShape(shape); }

std::uint16_t ScreenLibrary::ReadCursorType() const {
  const TextScreen& screen = console_.Screen();
  const std::uint16_t shape = screen.CursorShape();
  // A monochrome adapter whose shape still reads as the colour default has
  // the monochrome underline in force.
  if (screen.Monochrome() && shape == TextScreen::ColourCursor) return TextScreen::MonoCursor;
  return shape;
}

void ScreenLibrary::VideoStartup() {
  if (console_.Screen().Monochrome()) {
    NormalCursor = TextScreen::MonoCursor;
    InsertCursor = TextScreen::MonoInsertCursor;
  } else {
    NormalCursor = TextScreen::ColourCursor;
    InsertCursor = TextScreen::ColourInsertCursor;
  }
  // The model has neither a snow-prone adapter nor a multitasker's buffer.
  SnowCheck = false;
  ShadowBuffer = false;
  StartupCursor = ReadCursorType();
}

}  // namespace vorlix
