// The ADC series with fuzzed replies, one a sample: every line of the memo and the file
// must be a 16-bit value of the reply of its own exchange, a sound frame.
//   input := channel:u8 address:u8 reply*
// The series asks for as many samples as there are replies.
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzTarget.h"
#include "ReplyChecks.h"
#include "World.h"
#include "dialogs/UnitReadADC.h"
#include "sim/Ft12Frames.h"

namespace {

using fuzz::Bytes;

constexpr int Channels = 7;

// Checks the lines the memo gained in the exchange whose reply this is: at most one, a value
// of the reply.
class SampleCheck {
 public:
  explicit SampleCheck(const ui::Memo& memo) : memo_(memo) {}
  void ExchangeEnded(const Bytes& reply) {
    const auto& lines = memo_.Lines();
    fuzz::Require(lines.size() <= checked_ + 1, "one exchange added more than one sample", reply);
    if (lines.size() == checked_ + 1) {
      const std::string& line = lines.back();
      const bool number =
          !line.empty() && line.size() <= 5 && line.find_first_not_of("0123456789") == std::string::npos;
      fuzz::Require(number && std::stoi(line) <= 0xFFFF, "sample \"" + line + "\" is no 16-bit number", reply);
      fuzz::Require(fuzz::HoldsUint16(fuzz::Usable(reply, false), uint16_t(std::stoi(line))),
                    "sample " + line + " the reply did not bring", reply);
    }
    checked_ = lines.size();
  }

 private:
  const ui::Memo& memo_;
  size_t checked_ = 0;
};

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Bytes Sample(uint8_t address, uint8_t object, uint16_t value) {
  return sim::Ft12VariableFrame(0x08, address,
                                {0xA0, 0x01, 0x2B, address, object, 0x00, uint8_t(value), uint8_t(value >> 8)});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const int channel = in.Byte() % Channels;
  const uint8_t address = in.Byte();
  fuzz::World w(in.Replies(), false);
  w.form.SpinEditAdr.SetValue(address);
  dialogs::TFormReadADC dialog(w.form);
  dialog.RadioGroup1.SetItemIndex(channel);
  dialog.SpinEditNum.SetValue(int(w.peer.Remaining()));
  const std::string path = (w.Scratch / "adc.txt").string();
  w.backend.AnswerSaveDialog(path);
  SampleCheck check(dialog.MemoData);
  w.opener.OnExchangeEnd = [&check](const Bytes& reply) { check.ExchangeEnded(reply); };
  dialog.ButtonOKClick();
  check.ExchangeEnded(w.opener.Reply());
  std::string lines;
  for (const std::string& line : dialog.MemoData.Lines()) lines += line + "\r\n";
  fuzz::Require(FileText(path) == lines, "the file differs from the memo", w.opener.Reply());
  fuzz::Require(!w.state.PortOpen, "the series left the port open", w.opener.Reply());
  return 0;
}

std::vector<Bytes> fuzz::Seeds() {
  using fuzz::SeedWriter;
  return {
      SeedWriter()
          .Byte(0)
          .Byte(1)
          .Answer(Sample(1, 131, 0x1234))
          .Answer(Sample(1, 131, 65535))
          .Answer(Sample(1, 131, 0))
          .Input(),
      // Vref; a stray byte, silence, a reply cut in two, a late one.
      SeedWriter()
          .Byte(6)
          .Byte(2)
          .Answer({0xE5})
          .Answer({})
          .Answer(Sample(2, 137, 777), fuzz::ModeCut | 1)
          .Answer(Sample(2, 137, 778), 40)
          .Answer(Sample(2, 137, 779))
          .Input(),
  };
}
