// frontend_bench: bytes and time the terminal renderer needs for
//   - one changed cell,
//   - a full 80x25 redraw,
//   - 10,000 rewrites of one status line between two flushes,
//   - a line written and scrolled in a window.
// Targets: one changed cell well under 32 bytes; the 10,000 rewrites at most
// a few kilobytes.
#include <chrono>
#include <cstdio>
#include <string>

#include "common/platform/Console.h"
#include "common/platform/TextScreen.h"
#include "linux/terminal/TerminalRenderer.h"

using namespace vorlix;
using BenchClock = std::chrono::steady_clock;

namespace {

// Measures a TerminalRenderer in four independent blocks, each with a fresh 25-row screen and the
// renderer set as its observer before anything is written. Changes go to the screen, directly or
// through a Console; Render then puts the terminal's bytes into a string, whose size is counted.
// The clock runs over the changes and the rendering together.
double NanosSince(BenchClock::time_point start) {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(BenchClock::now() - start).count());
}

void FillScreen(TextScreen& screen) {
  for (int r = 1; r <= screen.Rows(); ++r)
    for (int c = 1; c <= TextScreen::Columns; ++c)
      screen.Put(r, c, Cell{static_cast<std::uint8_t>(0x20 + (r * 31 + c) % 0xDF), static_cast<std::uint8_t>((r + c / 8) & 0x7F)});
}

void Report(const char* what, double bytes, double nanos, const char* target) {
  std::printf("%-44s %10.1f bytes %12.1f us   %s\n", what, bytes, nanos / 1000.0, target);
}

}  // namespace

int main() {
  std::printf("terminal renderer, 80x25 model on an 80x25 terminal\n\n");

  {
    TextScreen screen(25);
    TerminalRenderer renderer(screen, 25, 80, false);
    screen.SetObserver(&renderer);
    FillScreen(screen);
    std::string out;
    // Takes the first full drawing out of the figures: the loop below should count single cells
    // only.
    renderer.Render(out);
    constexpr int Rounds = 100000;
    std::size_t bytes = 0;
    const auto start = BenchClock::now();
    for (int i = 0; i < Rounds; ++i) {
      // The steps spread the cells: (1,1), (8,14), (15,27). A position comes back after 400
      // rounds, when the letter has moved on by 10, so the cell changes again.
      const int row = 1 + (i * 7) % 25;
      const int col = 1 + (i * 13) % 80;
      screen.Put(row, col, Cell{static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(0x1E + (i & 1))});
      out.clear();
      renderer.Render(out);
      bytes += out.size();
    }
    Report("one changed cell (average)", static_cast<double>(bytes) / Rounds, NanosSince(start) / Rounds,
           "target: well under 32 bytes");
  }

  {
    TextScreen screen(25);
    TerminalRenderer renderer(screen, 25, 80, false);
    screen.SetObserver(&renderer);
    FillScreen(screen);
    constexpr int Rounds = 2000;
    std::size_t bytes = 0;
    std::string out;
    const auto start = BenchClock::now();
    for (int i = 0; i < Rounds; ++i) {
      // No cell changes in this loop, so the whole screen has to be asked for.
      renderer.Redraw();
      out.clear();
      renderer.Render(out);
      bytes += out.size();
    }
    Report("full 80x25 redraw", static_cast<double>(bytes) / Rounds, NanosSince(start) / Rounds, "");
  }

  {
    TextScreen screen(25);
    TerminalRenderer renderer(screen, 25, 80, false);
    screen.SetObserver(&renderer);
    Console console(screen);
    screen.SetCursor(20, 1);
    std::string out;
    renderer.Render(out);
    const auto start = BenchClock::now();
    for (int n = 1; n <= 10000; ++n) {
      // Back to the line's start, so that each text covers the one before; the number never gets
      // shorter, so no old digit stays behind.
      screen.SetCursor(20, 1);
      console.Write("Total Matches Found: " + std::to_string(n));
    }
    out.clear();
    renderer.Render(out);
    // Totals for the 10,000 rewrites and their one Render, not averages as in the other blocks.
    Report("10,000 status line rewrites, one flush", static_cast<double>(out.size()), NanosSince(start),
           "target: at most a few kilobytes");
  }

  {
    TextScreen screen(25);
    TerminalRenderer renderer(screen, 25, 80, false);
    screen.SetObserver(&renderer);
    Console console(screen);
    // Rows 5 to 25 make 21 lines, so nearly all of the 10,000 writes scroll.
    console.SetWindow(1, 5, 80, 25);
    constexpr int Rounds = 10000;
    std::size_t bytes = 0;
    std::string out;
    const auto start = BenchClock::now();
    for (int i = 0; i < Rounds; ++i) {
      console.Write("Erase OLD" + std::to_string(i) + ".TMP [03/07/1993] ? Yes   (1234)\r\n");
      out.clear();
      renderer.Render(out);
      bytes += out.size();
    }
    Report("one line written and scrolled (average)", static_cast<double>(bytes) / Rounds,
           NanosSince(start) / Rounds, "");
  }
  return 0;
}
