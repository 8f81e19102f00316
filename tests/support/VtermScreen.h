// VtermScreen: a real terminal emulator (libvterm) to check what a user would
// see. Feed it the bytes a program writes; read back cells, rows, the cursor
// and its style, and the lines that scrolled off the top.
//
// Positions are counted from 1. The emulator's answers to queries (such as
// the cursor position report asked with ESC[6n) are collected and can be
// taken with TakeAnswers() to send back to the program.
//
// Note: a line feed in Feed() is a bare line feed (no carriage return): use
// "\r\n" for a new line at column 1.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;  // libvterm's emulator

namespace vorlix::testsupport {

struct VtermCell {
  std::string ch;   // the character as UTF-8; empty when never written or erased
  int fg = -1;      // colour index, -1 for the default colour
  int bg = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  int width = 1;    // 2 for a wide character; 0 for the right half of one

  // The character, with a blank for a never written or erased cell.
  std::string Glyph() const { return ch.empty() ? std::string(" ") : ch; }
};

enum class CursorStyle { Block, Underline, Bar };

class VtermScreen {
 public:
  VtermScreen(int rows, int cols);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // A new size, as a terminal window that is resized.
  void Resize(int rows, int cols);

  void Feed(std::string_view bytes);

  VtermCell At(int row, int col) const;
  // The characters of a row as UTF-8, unwritten cells as blanks, a wide
  // character once, with the trailing blanks removed.
  std::string RowText(int row) const;
  // Every row's text, joined with "\n".
  std::string Text() const;
  bool Contains(std::string_view text) const;

  int CursorRow() const;
  int CursorCol() const;
  bool CursorVisible() const { return cursorVisible_; }
  CursorStyle Cursor() const { return cursorStyle_; }

  // Lines pushed into the scrollback, oldest first, as text.
  const std::vector<std::string>& Scrollback() const { return scrollback_; }

  // The answers to queries since the last call.
  std::string TakeAnswers();

 private:
  struct Callbacks;
  int rows_;
  int cols_;
  ::VTerm* vt_ = nullptr;
  std::string answers_;
  bool cursorVisible_ = true;
  CursorStyle cursorStyle_ = CursorStyle::Block;
  std::vector<std::string> scrollback_;
};

}  // namespace vorlix::testsupport
