#include <iostream>
#include <iterator>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "catalog/Instruments.h"
#include "dialogs/UnitReadADC.h"

namespace app {

namespace {

struct AdcRequest {
  int Channel;  // item of the dialog's channels
  int Count;
  std::string File;
};

AdcRequest ParseAdc(const CtlOptions& o) {
  const CommandArguments a = ParseCommandArguments("adc", o.Arguments, {"--channel", "--count", "--file"}, {}, 0);
  static const std::vector<std::string> channels(std::begin(catalog::AdcChannels), std::end(catalog::AdcChannels));
  const int channel = a.Value("--channel") ? IndexOf(channels, *a.Value("--channel")) : -1;
  if (channel < 0 || !a.Value("--count") || !a.Value("--file"))
    throw std::invalid_argument("adc: needs --channel " + catalog::AdcChannelList("|") + ", --count N and --file F");
  return {channel, ParseWholeNumber("--count", *a.Value("--count"), 0, 50000), *a.Value("--file")};
}

void CheckAdc(const CtlOptions& o) { ParseAdc(o); }

int Adc(CtlSession& s, const CtlOptions& o) {
  const AdcRequest request = ParseAdc(o);
  if (!Identify(s)) return ExitNoAnswer;
  bool opened = false;
  const int boxes = s.Report.MessageBoxes;
  WhenShown<dialogs::TFormReadADC>(s, [&](dialogs::TFormReadADC& f) {
    opened = true;
    f.RadioGroup1.SetItemIndex(request.Channel);
    f.SpinEditNum.SetValue(request.Count);
    s.Backend.AnswerSaveDialog(request.File);
    try {
      ClickAsUser(s, f.ButtonOK);
    } catch (const CtlInterrupt&) {
      PrintLines(f.MemoData);
      throw;
    }
    PrintLines(f.MemoData);
    f.ButtonClose.Click();
  });
  uint16_t key = 'F';
  s.Form.FormKeyDown(key, ui::ShiftAlt);
  if (!opened || s.Report.ErrorShown) return ExitUsage;
  return s.Report.MessageBoxes > boxes ? ExitNoAnswer : ExitOk;  // the dialog reports missing samples
}

const std::string AdcUsage = "  adc --channel " + catalog::AdcChannelList("|") +
                             " --count N --file F\n"
                             "      The ADC samples dialog (FT1.2; types " +
                             catalog::AdcModels() + ") writing F; prints the samples.\n";

}  // namespace

const CtlCommand AdcCommand{"adc", AdcUsage.c_str(), CheckAdc, Adc};

}  // namespace app
