// The disc prompt asks through the requester once the archives and the
// screen are up, and on the console before that.
#include "game/shell/key_symbols.h"
#include "game/startup/startup.h"
#include "game/ui/requester.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ScreenHarness;

TEST(DiscPrompt, AsksThroughTheRequesterOnceTheScreenIsUp) {
  ScreenHarness screen;
  struct Case {
    int key;
    int expected;  // 1 stops asking, 0 asks again
  };
  // Cancel stops asking; OK with no disc holding the file asks again.
  const Case cases[] = {{kKeyEscape, 1}, {kKeyReturn, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    bool shown = false;
    screen.Then([&] { shown = GetRequesterWindow() != nullptr; });
    screen.Key(c.key);
    screen.KeyUp(c.key);
    testing::internal::CaptureStdout();
    EXPECT_EQ(PromptForCd("data/nowhere.snd"), c.expected);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(shown);
  }
}

}  // namespace
