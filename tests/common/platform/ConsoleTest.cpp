// The console on the screen model: wrap, scroll inside the window, control characters.
#include <gtest/gtest.h>

#include "common/platform/Console.h"

namespace vorlix {
namespace {

TEST(Console, WritesWrapsAndScrollsInsideItsWindow) {
  TextScreen screen(25);
  Console console(screen);
  console.SetWindow(1, 8, 80, 10);
  console.Write("one\r\ntwo\r\nthree\r\nfour");
  EXPECT_EQ(screen.RowText(8).substr(0, 5), "two  ");
  EXPECT_EQ(screen.RowText(9).substr(0, 5), "three");
  EXPECT_EQ(screen.RowText(10).substr(0, 5), "four ");
  EXPECT_EQ(console.CursorColumn(), 5);
  EXPECT_EQ(console.CursorRow(), 3);
  // A full row leaves the cursor at the start of the next one.
  console.SetWindow(1, 1, 80, 25);
  console.Write(std::string(80, '-'));
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 2);
}

TEST(Console, CarriageReturnGoesBackToTheWindowsFirstColumn) {
  TextScreen screen(25);
  Console console(screen);
  console.SetWindow(5, 2, 40, 4);
  console.Write("abc\rX");
  EXPECT_EQ(screen.At(2, 5).ch, 'X');
  EXPECT_EQ(screen.At(2, 6).ch, 'b');
  EXPECT_EQ(console.CursorColumn(), 2);
}

}  // namespace
}  // namespace vorlix
