// Keys and the title menu: Space/Enter, sabotage digits, credits and quitting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script.h"
#include "ui/keys.h"
#include "ui/menu.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<BotAction> keys_in(const KeyFrame& keys, Phase phase) {
  ActionList list;
  key_actions(keys, phase, list);
  return {list.begin(), list.end()};
}

TEST(Keys, ActionsByPhase) {
  KeyFrame both;
  both.space = both.enter = true;
  KeyFrame enter;
  enter.enter = true;
  KeyFrame digits;
  digits.digit1 = digits.digit3 = true;
  KeyFrame escape;
  escape.escape = true;

  EXPECT_THAT(keys_in(both, Phase::Title), ElementsAre(BotAction::start()));
  EXPECT_THAT(keys_in(both, Phase::Result), ElementsAre(BotAction::next()));
  EXPECT_THAT(keys_in(enter, Phase::NightCard), ElementsAre(BotAction::next()));
  EXPECT_THAT(keys_in(digits, Phase::Rig),
              ElementsAre(BotAction::sabotage(0), BotAction::sabotage(2)));
  EXPECT_THAT(keys_in(digits, Phase::Between), IsEmpty());
  EXPECT_THAT(keys_in(escape, Phase::Rig), IsEmpty());  // its cancel is read_pointer's
  EXPECT_TRUE(any_key(escape));
  EXPECT_FALSE(any_key(KeyFrame{}));
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_gesture_state(); }

  // Reads one frame of pointer input on the title, then runs the menu rules on it.
  MenuOutcome frame(const InputFrame& input) {
    ActionList list;
    read_pointer(input, show, list);
    pointer_actions.assign(list.begin(), list.end());
    return title_menu(menu, show.phase, input.escape, gesture_state());
  }
  MenuOutcome click(float x, float y) {
    frame(up(x, y));
    const MenuOutcome outcome = frame(down(x, y));
    frame(up(x, y));
    return outcome;
  }

  Show show = new_show(7, SaveData{});
  MenuState menu;
  std::vector<BotAction> pointer_actions;
};

TEST_F(MenuTest, MenuLinesTellTheShellWhatToDo) {
  MenuOutcome volume = click(480, 320);
  EXPECT_TRUE(volume.next_volume);
  EXPECT_FALSE(volume.discard_actions || volume.quit || volume.forget_progress);

  MenuOutcome forget = click(480, 360);
  EXPECT_TRUE(forget.forget_progress);
  EXPECT_FALSE(forget.next_volume);

  MenuOutcome start = frame(up(480, 239));
  start = frame(down(480, 239));
  EXPECT_THAT(pointer_actions, ElementsAre(BotAction::start()));
  EXPECT_FALSE(start.discard_actions);
  frame(up(480, 239));

  EXPECT_FALSE(menu.credits_open);
  click(480, 280);
  EXPECT_TRUE(menu.credits_open);
}

TEST_F(MenuTest, OpenCreditsSwallowEverythingAndCloseWithoutQuitting) {
  menu.credits_open = true;

  // Space would start the week; a click on the Start line would too.
  const MenuOutcome outcome = click(480, 239);
  EXPECT_TRUE(outcome.discard_actions);
  EXPECT_FALSE(outcome.quit);
  EXPECT_TRUE(menu.credits_open);

  // Lines under the sheet do nothing; Back closes it.
  EXPECT_FALSE(click(480, 320).next_volume);
  EXPECT_TRUE(menu.credits_open);
  EXPECT_TRUE(click(480, 490).discard_actions);
  EXPECT_FALSE(menu.credits_open);

  // Escape with the sheet up closes it and nothing else; the next Escape quits.
  menu.credits_open = true;
  InputFrame escape = up(480, 100);
  escape.escape = true;
  const MenuOutcome closing = frame(escape);
  EXPECT_FALSE(closing.quit);
  EXPECT_TRUE(closing.discard_actions);
  EXPECT_FALSE(menu.credits_open);
  const MenuOutcome quitting = frame(escape);
  EXPECT_TRUE(quitting.quit);
  EXPECT_TRUE(quitting.discard_actions);
}

TEST_F(MenuTest, EscapeQuitsOnlyOnTheTitle) {
  InputFrame escape = up(480, 100);
  escape.escape = true;
  show.phase = Phase::Rig;
  const MenuOutcome in_rig = frame(escape);
  EXPECT_FALSE(in_rig.quit || in_rig.discard_actions);
  EXPECT_THAT(pointer_actions, ElementsAre(BotAction::drop_held()));

  show.phase = Phase::NightEnd;
  EXPECT_FALSE(click(480, 280).discard_actions);  // the Credits line is a title thing
  EXPECT_FALSE(menu.credits_open);
}

TEST(VolumeWord, ByLevelAndMute) {
  EXPECT_STREQ(volume_word(0, false), "loud");
  EXPECT_STREQ(volume_word(1, false), "soft");
  EXPECT_STREQ(volume_word(2, false), "off");
  EXPECT_STREQ(volume_word(0, true), "off");
}

}  // namespace
