// What the terminal sends that no one typed: a paste (bracketed, as a
// terminal multiplexer's paste sends it), a cursor position report that
// comes late, a mouse report in UTF-8. None of them answers the warning's
// question or a file's question; bracketed paste is on while the program
// reads keys and off at every end.
//
// Each case is followed by keys that give the other outcome, so that a run
// which took the noise as an answer ends differently: after a paste of "y",
// "n" (nothing erased unless the paste answered); after a report, "y"
// (everything erased unless the report answered No).
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "support/PurgeFixture.h"

namespace vorlix::testsupport {
namespace {

constexpr std::string_view PasteOn = "\x1b[?2004h";
constexpr std::string_view PasteOff = "\x1b[?2004l";

struct Noise {
  const char* what;
  std::string bytes;
  bool erases;  // whether the keys after it erase the files
};

const Noise Noises[] = {
    {"a paste", "\x1b[200~yyyy\x1b[201~", false},
    {"a multi-line paste", "\x1b[200~y\ry\r\x1b[A\x1b[201~", false},
    {"a late cursor position report", "\x1b[1;1R", true},
    {"a mouse report in UTF-8", "\x1b[M\xc3\xa1!!", true},
};

std::string FollowKeys(const Noise& noise, int questions) { return std::string(questions, noise.erases ? 'y' : 'n'); }

void AddOldFiles(TempDir& dir) {
  for (const char* name : {"f1.tmp", "f2.tmp", "f3.tmp"}) dir.AddFile(name, 10, 100);
}

int FilesLeft(const TempDir& dir) { return static_cast<int>(dir.Names().size()); }

// Bracketed paste was turned on, and off after the last time it was on.
void ExpectPasteModeGivenBack(const std::string& output) {
  const std::size_t on = output.rfind(PasteOn);
  ASSERT_NE(on, std::string::npos) << "bracketed paste was never on";
  EXPECT_NE(output.find(PasteOff, on), std::string::npos) << "bracketed paste left on";
}

TEST(TerminalPaste, NoiseAtTheWarningIsNoAnswer) {
  for (const Noise& noise : Noises) {
    SCOPED_TRACE(noise.what);
    TempDir dir;
    AddOldFiles(dir);
    PtySession s(VorlixInTerminal(dir, {"*.tmp", "30", "A"}));
    ASSERT_TRUE(s.WaitFor("(Y or N)")) << s.Screen().Text();
    EXPECT_NE(s.Output().find(PasteOn), std::string::npos) << "on before the question";
    s.Send(noise.bytes);
    s.Send(FollowKeys(noise, 1));
    EXPECT_EQ(s.Wait(), noise.erases ? 0 : 1) << s.Screen().Text();
    EXPECT_EQ(FilesLeft(dir), noise.erases ? 0 : 3);
    ExpectPasteModeGivenBack(s.Output());
  }
}

TEST(TerminalPaste, NoiseAtAFilesQuestionIsNoAnswer) {
  for (const Noise& noise : Noises) {
    SCOPED_TRACE(noise.what);
    TempDir dir;
    AddOldFiles(dir);
    PtySession s(VorlixInTerminal(dir, {"*.tmp", "30", "M"}));
    ASSERT_TRUE(s.WaitFor("Erase f1.tmp")) << s.Screen().Text();
    s.Send(noise.bytes);
    s.Send(FollowKeys(noise, 3));
    EXPECT_EQ(s.Wait(), 0) << s.Screen().Text();
    EXPECT_EQ(FilesLeft(dir), noise.erases ? 0 : 3) << s.Screen().Text();
    ExpectPasteModeGivenBack(s.Output());
  }
}

// Into the entry form a paste goes as typed keys: two Enters to the last
// field and an N that ends the form; the "y" left of it confirms nothing.
TEST(TerminalPaste, APasteFillsTheFormAndWhatIsLeftOfItAnswersNothing) {
  TempDir dir;
  AddOldFiles(dir);
  PtySession s(VorlixInTerminal(dir, {}));
  ASSERT_TRUE(s.WaitFor("Ask Before Deleting")) << s.Screen().Text();
  s.Send("\x1b[200~\r\rNy\x1b[201~");
  ASSERT_TRUE(s.WaitFor("(Y or N)")) << "the paste filled the form\n" << s.Screen().Text();
  s.Pump(PtySession::Millis(200));
  EXPECT_EQ(FilesLeft(dir), 3) << s.Screen().Text();
  s.Send("n");
  EXPECT_EQ(s.Wait(), 1) << s.Screen().Text();
  EXPECT_EQ(FilesLeft(dir), 3);
  ExpectPasteModeGivenBack(s.Output());
}

TEST(TerminalPaste, ASignalGivesBracketedPasteBack) {
  TempDir dir;
  AddOldFiles(dir);
  PtySession s(VorlixInTerminal(dir, {"*.tmp", "30", "A"}));
  ASSERT_TRUE(s.WaitFor("(Y or N)")) << s.Screen().Text();
  s.Signal(SIGTERM);
  EXPECT_EQ(s.Wait(), 128 + SIGTERM);
  EXPECT_EQ(FilesLeft(dir), 3);
  ExpectPasteModeGivenBack(s.Output());
}

TEST(TerminalPaste, AStopTurnsBracketedPasteOffAndTheContinueOnAgain) {
  TempDir dir;
  AddOldFiles(dir);
  PtyOptions options = VorlixInTerminal(dir, {});
  options.env.emplace_back("V", VORLIX_BINARY);
  options.argv = {"/bin/bash", "--norc", "--noprofile", "-c",
                  "set -m; \"$V\" '*.tmp' 30 M; echo \"stopped $?\"; read go; fg >/dev/null; echo \"status $?\""};
  PtySession s(options);
  ASSERT_TRUE(s.WaitFor("Erase f1.tmp")) << s.Screen().Text();
  s.Send("\x1a");
  ASSERT_TRUE(s.WaitFor("stopped 148")) << s.Screen().Text();
  const std::size_t stopped = s.Output().size();
  ExpectPasteModeGivenBack(s.Output());
  s.Send("\n");  // the shell's fg
  ASSERT_TRUE(s.WaitUntil([&] { return s.Output().find(PasteOn, stopped) != std::string::npos; }))
      << "on again after the continue";
  ASSERT_TRUE(s.WaitFor("Erase f1.tmp")) << s.Screen().Text();
  s.Send("\x1b[200~yyy\x1b[201~nnn");
  ASSERT_TRUE(s.WaitFor("status 0")) << s.Screen().Text();
  EXPECT_EQ(FilesLeft(dir), 3);
  ExpectPasteModeGivenBack(s.Output());
}

TEST(TerminalPaste, WithoutKeysFromTheTerminalPasteModeIsLeftAlone) {
  // -y reads no key: the terminal keeps its own modes throughout.
  TempDir dir;
  AddOldFiles(dir);
  PtySession s(VorlixInTerminal(dir, {"-y", "*.tmp", "30", "A"}));
  EXPECT_EQ(s.Wait(), 0) << s.Screen().Text();
  EXPECT_EQ(s.Output().find("\x1b[?2004"), std::string::npos);
}

}  // namespace
}  // namespace vorlix::testsupport
