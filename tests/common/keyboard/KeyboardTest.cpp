// Keyboard: KeyAvailable never takes a key; an extended key comes as 0 and
// then its scan code, the second half available without a key waiting.
#include <gtest/gtest.h>

#include "common/keyboard/KeyCodes.h"
#include "common/keyboard/Keyboard.h"
#include "memory/MemoryPlatform.h"

namespace vorlix {
namespace {

TEST(Keyboard, NoKeyMeansNotAvailable) {
  QueuedKeys keys;
  Keyboard keyboard(keys);
  EXPECT_FALSE(keyboard.KeyAvailable());
  EXPECT_EQ(keys.reads, 0);
}

TEST(Keyboard, ACharacterStaysAvailableUntilTaken) {
  QueuedKeys keys;
  Keyboard keyboard(keys);
  keys.Type("Y");
  EXPECT_TRUE(keyboard.KeyAvailable());
  EXPECT_TRUE(keyboard.KeyAvailable());
  EXPECT_EQ(keys.reads, 0);
  EXPECT_EQ(keyboard.GetKey(), 'Y');
  EXPECT_FALSE(keyboard.KeyAvailable());
}

TEST(Keyboard, AnExtendedKeyGivesZeroThenItsScanCode) {
  QueuedKeys keys;
  Keyboard keyboard(keys);
  keys.Extended(Scan::Up);
  EXPECT_TRUE(keyboard.KeyAvailable());
  EXPECT_EQ(keyboard.GetKey(), 0);
  EXPECT_TRUE(keys.keys.empty());
  EXPECT_TRUE(keyboard.ExtendedPending());
  EXPECT_TRUE(keyboard.KeyAvailable());
  EXPECT_EQ(keyboard.GetKey(), Scan::Up);
  EXPECT_EQ(keys.reads, 1);  // the scan code came without another read
  EXPECT_FALSE(keyboard.ExtendedPending());
  EXPECT_FALSE(keyboard.KeyAvailable());
}

TEST(Keyboard, KeysComeInOrderAndADiscardLoopEnds) {
  QueuedKeys keys;
  Keyboard keyboard(keys);
  keys.Type("a");
  keys.Extended(Scan::F1);
  keys.keys.push_back(KeyPress{Key::CtrlC, 0});  // Ctrl-Break
  keys.keys.push_back(KeyPress{0, 0});  // an extended key without a scan code
  keys.Type("b");
  std::vector<int> got;
  while (keyboard.KeyAvailable()) got.push_back(keyboard.GetKey());
  EXPECT_EQ(got, (std::vector<int>{'a', 0, Scan::F1, Key::CtrlC, 0, 0, 'b'}));
  EXPECT_EQ(keys.reads, 5);
  EXPECT_FALSE(keyboard.KeyAvailable());
}

}  // namespace
}  // namespace vorlix
