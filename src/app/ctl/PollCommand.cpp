#include <iostream>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "dialogs/UnitFindApparat.h"
#include "shell/FormMain.h"

namespace app {

namespace {

constexpr int PollTimeoutPerPassS = 30;

// The passes of a poll that count: those in which every request brought a reply.
struct PassCount {
  uint32_t Asked = 0;
  uint32_t Answered = 0;
  uint32_t Seen = 0;              // PollPasses when last looked at
  uint32_t EmptyAtPassStart = 0;  // UnsoundReplies then
};

// Looks at each pass as it ends (between two passes, before any request of the next) and
// presses Stop once enough passes were answered in full.
void CountPasses(CtlSession& s, PassCount& count) {
  serial::MainState& state = s.Form.State();
  s.Backend.When([&state, &count] { return state.PollPasses != count.Seen; },
                 [&s, &state, &count] {
                   if (state.UnsoundReplies == count.EmptyAtPassStart) ++count.Answered;
                   count.Seen = state.PollPasses;
                   count.EmptyAtPassStart = state.UnsoundReplies;
                   if (count.Answered >= count.Asked)
                     s.Form.SpeedButtonStop.Click();
                   else
                     CountPasses(s, count);
                 });
}

std::string PassesText(const PassCount& count) {
  return std::to_string(count.Asked) + " poll pass(es) with a reply to every request (" +
         std::to_string(count.Answered) + " so far)";
}

int Poll(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = ParseCommandArguments("poll", o.Arguments, {"--passes"}, {"--search"}, 0);
  PassCount count;
  count.Asked = uint32_t(a.Value("--passes") ? ParseWholeNumber("--passes", *a.Value("--passes"), 1, 1000000) : 1);
  WhenShown<dialogs::TFormFindApparat>(
      s, [search = a.Has("--search")](dialogs::TFormFindApparat& f) { (search ? f.ButtonOK : f.ButtonNo).Click(); });
  serial::MainState& state = s.Form.State();
  const auto waitedFor = [&count] { return PassesText(count); };
  if (o.TimeoutS) ArmTimeout(s, *o.TimeoutS, waitedFor);
  // The poll's first pass starts when ExchangeRunning is set; the identification (and the
  // search, which takes its own bounded time) before it does not count.
  s.Backend.When([&state] { return state.ExchangeRunning; },
                 [&s, &state, &count, &o, waitedFor] {
                   count.Seen = state.PollPasses;
                   count.EmptyAtPassStart = state.UnsoundReplies;
                   if (!o.TimeoutS) ArmTimeout(s, PollTimeoutPerPassS * int(count.Asked), waitedFor);
                   CountPasses(s, count);
                 });
  s.PrintSoFar = [&s] { PrintPanel(s); };
  s.Form.SpeedButtonStart.Click();
  PrintPanel(s);
  if (s.Report.ErrorShown) return ExitUsage;
  if (s.Form.Label1.Caption() == shell::TFormMain::NotFoundText) return ExitNoAnswer;
  if (count.Answered < count.Asked) {
    std::cerr << "mv90ctl: poll: ended short of " << PassesText(count) << "\n";
    return ExitNoAnswer;
  }
  return ExitOk;
}

}  // namespace

const CtlCommand PollCommand{
    "poll",
    "  poll [--passes N] [--search]\n"
    "      Presses Start, lets N whole poll passes run (default 1), presses Stop, then prints the\n"
    "      model line and every visible box of the main window, one per line as NAME<TAB>TEXT\n"
    "      (a tab, line break or other control character in a text is printed as \\t, \\n, \\xHH,\n"
    "      a backslash as \\\\). A pass counts only when every request of it brought a reply.\n"
    "      When no device answers, the search dialog is left at once unless --search is given,\n"
    "      which runs the search over addresses 0 to 255 first.\n",
    Poll};

}  // namespace app
