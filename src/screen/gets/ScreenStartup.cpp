// The screen library's start-up and its step at program end: the level-1
// GET table, the start values of the form editor's settings, the country's
// language and the video start-up; at the end the GETs of every open level
// released and the start-up cursor shape put back.
#include "common/errors/ErrorCodes.h"
#include "screen/gets/GetDefinitions.h"

namespace vorlix {

void GetDefinitions::ScreenInit(ExitChain& chain) {
  if (screen_.Heap().LargestFreeBlock() < LevelBlockSize) {
    screen_.Errors().ReportError(error_code::InsufficientMemory, "For GET table [SAYGET4]");
  }
  chain.Link([this] { ScreenExit(); });
  for (auto& routine : form_.SGKeyProcs) routine = nullptr;
  for (int level = 1; level <= MaxLevels; ++level) CloseLevel(level);
  GetCount.fill(0);
  GetLevel = 1;
  form_.SGNextField = 0;
  OpenLevel(1);
  form_.SGClearAfterRead = true;
  screen_.SGActiveColor = 0;
  country_.SetLanguage(country_.CountryDateFormat);
  screen_.VideoStartup();
}

void GetDefinitions::ScreenExit() {
  for (int level = GetLevel; level >= 1; --level) {
    GetLevel = static_cast<std::uint8_t>(level);
    ClearGets();
  }
  GetLevel = 1;
  for (int level = 1; level <= MaxLevels; ++level) CloseLevel(level);
  screen_.SetCursorType(screen_.StartupCursor);
  screen_.SetCursorShape();
}

}  // namespace vorlix
