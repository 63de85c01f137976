#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "app/ctl/NamedTexts.h"
#include "app/ctl/PortOpenCause.h"
#include "app/ctl/log/PollLog.h"
#include "dialogs/UnitFindApparat.h"
#include "link/PortErrorText.h"
#include "shell/FormMain.h"
#include "shell/PassRecord.h"

namespace app {

namespace {

constexpr int PollTimeoutPerPassS = 30;
constexpr int MaxIntervalS = 86400;
constexpr int64_t ReopenEveryUs = 1000000;

// The passes of a poll that count: those in which every request brought a reply.
struct PassCount {
  uint32_t Asked = 0;  // 0: no end of its own, only a signal or the time-out ends the poll
  uint32_t Answered = 0;
  uint32_t Seen = 0;              // PollPasses when last looked at
  uint32_t EmptyAtPassStart = 0;  // UnsoundReplies then
  std::function<void()> PassEnded;
};

// Looks at each pass as it ends (between two passes, before any request of the next) and
// presses Stop once enough passes were answered in full. A poll started again counts from 0.
void CountPasses(CtlSession& s, PassCount& count) {
  serial::MainState& state = s.Form.State();
  s.Backend.When([&state, &count] { return state.PollPasses > count.Seen; },
                 [&s, &state, &count] {
                   count.PassEnded();
                   if (state.UnsoundReplies == count.EmptyAtPassStart) ++count.Answered;
                   count.Seen = state.PollPasses;
                   count.EmptyAtPassStart = state.UnsoundReplies;
                   if (count.Asked != 0 && count.Answered >= count.Asked)
                     s.Form.SpeedButtonStop.Click();
                   else
                     CountPasses(s, count);
                 });
}

// The poll's first pass starts when ExchangeRunning is set, before any request of it; the
// identification (and the search, which takes its own bounded time) before it does not count.
void WhenPollStarts(CtlSession& s, std::function<void()> action) {
  serial::MainState& state = s.Form.State();
  s.Backend.When([&state] { return state.ExchangeRunning; }, std::move(action));
}

// Waits a second at a time, messages processed (a signal or --timeout ends the wait), until
// the port opens again; leaves it closed.
void AwaitPortBack(CtlSession& s) {
  serial::Exchange& link = s.Form.Link();
  for (;;) {
    bool due = false;
    s.Backend.PostAt(s.App.Clock().NowUs() + ReopenEveryUs, [&due] { due = true; });
    while (!due) s.App.HandleMessage();
    try {
      link.OpenPort();
    } catch (const std::runtime_error&) {
      continue;
    }
    link.ClosePort();
    return;
  }
}

// Passes are counted from the poll's pass about to start.
void CountFromHere(CtlSession& s, PassCount& count) {
  count.Seen = s.Form.State().PollPasses;
  count.EmptyAtPassStart = s.Form.State().UnsoundReplies;
}

// Presses Start. Polling until stopped, a port that vanishes is said, reopened once it is
// back, and Start pressed again: the instrument is identified anew, and restarted runs as the
// poll starts again (the log goes on from a new pass; the one cut short logs nothing).
void StartPolling(CtlSession& s, const PassCount& count, const std::function<void()>& restarted) {
  for (;;) {
    try {
      s.Form.SpeedButtonStart.Click();
      return;
    } catch (const serial::PortLost& lost) {
      if (count.Asked != 0) throw;
      std::cerr << LostPortLine(lost.Port, "; opening it again once a second until it is back") << "\n";
      AwaitPortBack(s);
      std::cerr << "mv90ctl: " << EscapeControls(lost.Port) << ": the port is back; polling again\n";
    }
    WhenPollStarts(s, restarted);
  }
}

std::string PassesText(const PassCount& count) {
  if (count.Asked == 0) return "a signal (" + std::to_string(count.Answered) + " pass(es) answered in full so far)";
  return std::to_string(count.Asked) + " poll pass(es) with a reply to every request (" +
         std::to_string(count.Answered) + " so far)";
}

// What a poll is asked for, read from its arguments.
struct PollRequest {
  CommandArguments Arguments;
  uint32_t Passes = 1;
  int IntervalS = 0;  // between two rows of the log
};

PollRequest ParsePoll(const CtlOptions& o) {
  PollRequest r{
      ParseCommandArguments("poll", o.Arguments, {"--passes", "--csv", "--interval"}, {"--search", "--json"}, 0)};
  const CommandArguments& a = r.Arguments;
  if (const auto passes = a.Value("--passes")) r.Passes = uint32_t(ParseWholeNumber("--passes", *passes, 0, 1000000));
  const auto interval = a.Value("--interval");
  if (interval && !a.Value("--csv")) throw std::invalid_argument("poll: --interval needs --csv");
  if (interval) r.IntervalS = ParseWholeNumber("--interval", *interval, 1, MaxIntervalS);
  return r;
}

void CheckPoll(const CtlOptions& o) { ParsePoll(o); }

// The values of the last pass that ended; before the first has ended, what it brought so far.
struct PassesRead {
  explicit PassesRead(const serial::MainState& state) : Current(state) {}
  shell::PassRecord Current;
  std::optional<shell::PassValues> LastEnded;
  const shell::PassValues& Latest() const { return LastEnded ? *LastEnded : Current.Values(); }
};

void PrintPoll(CtlSession& s, bool json, const PassesRead& read) {
  PrintNamedTexts(PanelTexts(s), json, PanelNumbers(s, read.Latest()));
}

int Poll(CtlSession& s, const CtlOptions& o) {
  const PollRequest request = ParsePoll(o);
  const CommandArguments& a = request.Arguments;
  PassCount count;
  count.Asked = request.Passes;
  std::optional<PollLog> log;
  if (const auto path = a.Value("--csv")) log.emplace(s, *path, request.IntervalS);
  // Shared with PrintSoFar, which runs after this command has ended unfinished.
  const auto read = std::make_shared<PassesRead>(s.Form.State());
  std::optional<shell::PanelListening> listening;
  count.PassEnded = [&log, read] {
    if (log) log->PassEnded(read->Current.Values());
    read->LastEnded = read->Current.Values();
    read->Current.Clear();
  };
  WhenShown<dialogs::TFormFindApparat>(
      s, [search = a.Has("--search")](dialogs::TFormFindApparat& f) { (search ? f.ButtonOK : f.ButtonNo).Click(); });
  const auto waitedFor = [&count] { return PassesText(count); };
  if (o.TimeoutS) ArmTimeout(s, *o.TimeoutS, waitedFor);
  // What was read is printed once the poll ran, unless the rows of the log hold standard output.
  const bool json = a.Has("--json");
  const bool dump = !log || !log->OnStandardOutput();
  bool started = false;
  WhenPollStarts(s, [&s, &count, &o, &log, &started, read, &listening, waitedFor, json, dump] {
    started = true;
    CountFromHere(s, count);
    if (!o.TimeoutS && count.Asked != 0) ArmTimeout(s, PollTimeoutPerPassS * int(count.Asked), waitedFor);
    if (log) log->Begin();
    listening.emplace(s.Form.Panel(), read->Current);
    if (dump) s.PrintSoFar = [&s, json, read] { PrintPoll(s, json, *read); };
    CountPasses(s, count);
  });
  StartPolling(s, count, [&s, &count, &log, read] {
    CountFromHere(s, count);
    if (log) log->Begin();
    read->Current.Clear();
  });
  if (started && dump) PrintPoll(s, json, *read);
  if (s.Report.ErrorShown) return ExitUsage;
  if (s.Form.Label1.Caption() == shell::TFormMain::NotFoundText) {
    std::cerr << "mv90ctl: poll: no instrument answers at address " << s.Form.SpinEditAdr.Value() << " ("
              << s.Form.ComboBoxNumCom.Text() << ", " << s.Form.ComboBoxBaudRate.Text() << " baud, "
              << s.Form.ComboBoxProtocol.Text() << ")\n";
    return ExitNoAnswer;
  }
  if (count.Answered < count.Asked) {
    std::cerr << "mv90ctl: poll: ended short of " << PassesText(count) << "\n";
    return ExitNoAnswer;
  }
  return ExitOk;
}

}  // namespace

const CtlCommand PollCommand{
    "poll",
    "  poll [--passes N] [--search] [--json] [--csv FILE [--interval S]]\n"
    "      Presses Start, lets N whole poll passes run (default 1), presses Stop, then prints the\n"
    "      model line and every visible box of the main window, one per line as NAME<TAB>TEXT\n"
    "      (a tab, line break or other control character in a text is printed as \\t, \\n, \\xHH,\n"
    "      a backslash as \\\\), or with --json as one JSON object of the same names and texts\n"
    "      followed by \"values\": for each box the last pass filled with a valid value, its\n"
    "      quantity, the value as a number and the unit ({\"quantity\":\"Ua\",\"value\":230.5,\n"
    "      \"unit\":\"V\"}; the status register as {\"quantity\":\"Status\",\"value\":165,\n"
    "      \"unit\":\"\"}); the pass is the last that ended, or the first as far as it came.\n"
    "      A pass counts only when every request of it brought a reply. --passes 0 polls until\n"
    "      SIGINT or SIGTERM (or --timeout) ends it; a port that vanishes meanwhile (a USB adapter\n"
    "      pulled out) is said on stderr and opened again once a second until it is back, then\n"
    "      the poll starts again (the instrument identified anew: none answering ends it as at\n"
    "      the start) and the log goes on. Otherwise a vanished port ends the poll with exit 1.\n"
    "      When no device answers, the search dialog is left at once unless --search is given,\n"
    "      which runs the search over addresses 0 to 255 first.\n"
    "      --csv appends a row to FILE for every pass (at most one every S seconds with\n"
    "      --interval), written out at once: the local time (ISO 8601, milliseconds), then one\n"
    "      column per box the instrument shows, named by quantity and unit (Ua_V, Ia_A, P_W,\n"
    "      Q_var, F_Hz, K, Kt, Kn, the setpoints, Status, UserText, DeviceClock), with a decimal\n"
    "      point whatever the locale; a cell stays empty when the pass brought no valid value\n"
    "      for it. A new or empty FILE gets the header row first; a FILE whose header names\n"
    "      other columns (another instrument) is refused after the identification, before the\n"
    "      poll sends anything, and is left as it was. A write error (a full disk) ends the\n"
    "      poll with exit 2; the rows written stay whole. FILE \"-\" is standard output, which then\n"
    "      holds the header and the rows alone: the boxes are not printed (nor when FILE is the\n"
    "      file or pipe standard output goes to). A poll that finds no instrument, or a refused\n"
    "      FILE, prints why on standard error and no boxes.\n",
    CheckPoll, Poll};

}  // namespace app
