// The message loop on the virtual clock: processing pending messages, the message-driven
// timer, the blocking wait and the headless driver's scheduling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/doubles/VirtualClock.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Timer.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

// A main form with two buttons and a timer that records the clock at every tick.
struct LoopRig {
  platform::VirtualClock clock;
  ui::HeadlessBackend backend{clock};
  ui::Application app{clock, backend};
  ui::Form form{app, "FormMain", 696, 397};
  ui::Button buttonStart{&form, "ButtonStart", 0, 0, 52, 20};
  ui::Button buttonStop{&form, "ButtonStop", 60, 0, 52, 20};
  ui::Timer timer{app};
  std::vector<int64_t> tickUs;

  LoopRig() {
    timer.OnTimer = [this] { tickUs.push_back(clock.NowUs()); };
  }
  void StartTimer(int intervalMs) {
    timer.SetInterval(intervalMs);
    timer.SetEnabled(true);
  }
};

class UiLoop : public testing::Test, public LoopRig {};

TEST_F(UiLoop, ProcessMessagesDeliversWhatIsDueAndNeverWaits) {
  std::vector<std::string> delivered;
  StartTimer(10);
  backend.Post([&] { delivered.push_back("now"); });
  backend.PostAt(5000, [&] { delivered.push_back("at 5 ms"); });
  backend.PostAt(20000, [&] { delivered.push_back("at 20 ms"); });
  clock.AdvanceUs(12000);

  app.ProcessMessages();
  EXPECT_EQ(delivered, (std::vector<std::string>{"now", "at 5 ms"}));
  EXPECT_EQ(tickUs, (std::vector<int64_t>{12000}));

  app.ProcessMessages();  // nothing is due: returns at once, the clock stays
  EXPECT_EQ(delivered.size(), 2u);
  EXPECT_EQ(tickUs.size(), 1u);
  EXPECT_EQ(clock.NowUs(), 12000);
  EXPECT_EQ(backend.Waits(), 0);

  timer.SetEnabled(false);
  ui::HeadlessBackend idleBackend{clock};
  ui::Application idleApp{clock, idleBackend};
  EXPECT_NO_THROW(idleApp.ProcessMessages());  // nothing at all to wait for is no stall here
}

// A handler that loops processing messages (a poll cycle) sees the Stop click and the
// timer ticks inside its own loop, and ends when the click's handler clears its flag.
TEST_F(UiLoop, HandlerRunsNestedLoopUntilALaterClick) {
  bool running = false;
  bool stopSeenInsideStart = false;
  int passes = 0;
  buttonStart.OnClick = [&] {
    running = true;
    while (running) {
      app.ProcessMessages();
      if (!running) break;
      ++passes;
      clock.SleepMs(50);  // the blocking work of one pass
    }
  };
  buttonStop.OnClick = [&] {
    stopSeenInsideStart = running;
    running = false;
  };
  StartTimer(30);
  backend.Click(buttonStart);
  backend.PostAt(175000, [&] { buttonStop.Click(); });

  app.ProcessMessages();

  EXPECT_TRUE(stopSeenInsideStart);
  EXPECT_EQ(passes, 4);  // the passes at 0, 50, 100 and 150 ms; the click arrives at 200 ms
  EXPECT_EQ(clock.NowUs(), 200000);
  // One tick per pass once it is due: the ticks missed while a pass blocked are not queued.
  EXPECT_EQ(tickUs, (std::vector<int64_t>{50000, 100000, 150000, 200000}));
}

TEST_F(UiLoop, TimerTicksOnlyWhileMessagesAreProcessedAndAtMostOneIsPending) {
  StartTimer(10);
  clock.AdvanceUs(95000);
  EXPECT_TRUE(tickUs.empty());  // nine periods have passed, but nothing processed messages

  app.ProcessMessages();
  app.ProcessMessages();
  EXPECT_EQ(tickUs, (std::vector<int64_t>{95000}));

  app.HandleMessage();  // the period keeps its phase: the next tick is at 100 ms
  EXPECT_EQ(tickUs, (std::vector<int64_t>{95000, 100000}));

  clock.AdvanceUs(15000);
  timer.SetEnabled(false);  // disabling drops the tick that was pending
  app.ProcessMessages();
  EXPECT_EQ(tickUs.size(), 2u);
}

TEST_F(UiLoop, TimerTicksAtExactPeriodsOnTheVirtualClock) {
  clock.AdvanceUs(3000);
  StartTimer(15);
  for (int i = 0; i < 4; ++i) app.HandleMessage();
  EXPECT_EQ(tickUs, (std::vector<int64_t>{18000, 33000, 48000, 63000}));
}

TEST_F(UiLoop, EnablingRestartsThePeriod) {
  struct Case {
    const char* name;
    bool enabledAtZero;
    int64_t enableUs;
    int64_t firstTickUs;
  };
  const Case cases[] = {
      {"from disabled", false, 7000, 17000},
      {"already enabled, before its first tick", true, 7000, 17000},
      {"already enabled, a tick pending", true, 25000, 35000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopRig rig;
    rig.timer.SetInterval(10);
    rig.timer.SetEnabled(c.enabledAtZero);
    rig.clock.AdvanceUs(c.enableUs);

    rig.timer.SetEnabled(true);
    rig.app.HandleMessage();

    EXPECT_EQ(rig.tickUs, (std::vector<int64_t>{c.firstTickUs}));
  }
}

// The WaitReply pattern: enable, then wait on the loop until the tick handler disables.
TEST_F(UiLoop, BlockingWaitJumpsToEachDeadlineWithOneWaitPerTick) {
  timer.OnTimer = [this] {
    tickUs.push_back(clock.NowUs());
    if (tickUs.size() == 3) timer.SetEnabled(false);
  };
  clock.AdvanceUs(1000);
  StartTimer(68);

  while (timer.Enabled()) app.HandleMessage();

  EXPECT_EQ(tickUs, (std::vector<int64_t>{69000, 137000, 205000}));
  EXPECT_EQ(backend.Waits(), 3);
}

TEST_F(UiLoop, BlockingWaitWakesForInputBeforeTheTimerDeadline) {
  int64_t clickUs = -1;
  buttonStart.OnClick = [&] { clickUs = clock.NowUs(); };
  StartTimer(68);
  backend.PostAt(30000, [&] { buttonStart.Click(); });

  app.HandleMessage();
  EXPECT_EQ(clickUs, 30000);
  EXPECT_TRUE(tickUs.empty());

  app.HandleMessage();
  EXPECT_EQ(tickUs, (std::vector<int64_t>{68000}));
  EXPECT_EQ(backend.Waits(), 2);
}

// A wait that can never end is a test error naming the form that waits.
TEST_F(UiLoop, WaitWithNothingToWaitForReportsAStall) {
  struct Case {
    const char* name;
    void (*setUp)(LoopRig&);
  };
  const Case cases[] = {
      {"nothing at all", [](LoopRig&) {}},
      {"a disabled timer", [](LoopRig& t) { t.timer.SetInterval(10); }},
      {"a condition that does not hold", [](LoopRig& t) { t.backend.When([] { return false; }, [] {}); }},
      {"input already delivered", [](LoopRig& t) { t.backend.Click(t.buttonStart); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopRig t;
    c.setUp(t);
    try {
      t.app.Run(t.form);
      ADD_FAILURE() << "the wait returned";
    } catch (const ui::HeadlessStall& stall) {
      EXPECT_NE(stall.What.find("FormMain"), std::string::npos) << stall.What;
    }
    EXPECT_EQ(t.clock.NowUs(), 0);
  }
}

TEST_F(UiLoop, StallInAModalRunNamesTheModalFormAndLeavesTheRun) {
  ui::Form dialog{app, "FormSettings", 300, 200};
  try {
    dialog.ShowModal();
    ADD_FAILURE() << "the modal run returned";
  } catch (const ui::HeadlessStall& stall) {
    EXPECT_NE(stall.What.find("FormSettings"), std::string::npos) << stall.What;
  }
  EXPECT_EQ(app.ModalForm(), nullptr);
  EXPECT_FALSE(dialog.Modal());
  EXPECT_TRUE(backend.ShownForms().empty());
}

TEST_F(UiLoop, WhenRunsItsActionOnceAtTheFirstProcessingWhereTheConditionHolds) {
  std::vector<int64_t> actionUs;
  backend.When([&] { return tickUs.size() >= 3; }, [&] { actionUs.push_back(clock.NowUs()); });
  StartTimer(10);

  for (int i = 0; i < 7; ++i) app.HandleMessage();  // six ticks and the pass that runs the action

  EXPECT_EQ(actionUs, (std::vector<int64_t>{30000}));  // right after the third tick, once
  EXPECT_EQ(tickUs.size(), 6u);
}

// A condition made true by a handler is seen by the next wait, which then does not stall.
TEST_F(UiLoop, ConditionThatHoldsEndsTheWait) {
  bool started = false;
  buttonStart.OnClick = [&] { started = true; };
  backend.When([&] { return started; }, [&] { form.Close(); });
  backend.Click(buttonStart);

  EXPECT_NO_THROW(app.Run(form));
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(clock.NowUs(), 0);
}

TEST_F(UiLoop, PostAtDeliversAtItsTimeInTimeThenPostingOrder) {
  std::vector<std::pair<std::string, int64_t>> delivered;
  auto record = [&](const char* what) { return [&, what] { delivered.emplace_back(what, clock.NowUs()); }; };
  backend.PostAt(250000, record("c"));
  backend.PostAt(100000, record("a"));
  backend.PostAt(100000, record("b"));
  backend.Post(record("now"));

  for (int i = 0; i < 3; ++i) app.HandleMessage();

  const std::vector<std::pair<std::string, int64_t>> expected{{"now", 0}, {"a", 100000}, {"b", 100000}, {"c", 250000}};
  EXPECT_EQ(delivered, expected);
}

}  // namespace
