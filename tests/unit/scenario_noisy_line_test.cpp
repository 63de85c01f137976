// The whole program against the simulated instruments over a noisy line: replies reach the
// program with one byte changed at random, and whatever it shows must still be the
// instrument's own value, in either protocol. A corrupted reply is shown nowhere.
//
// One byte a reply: what the FT1.2 checksum is sure to see. Its 8-bit sum cannot see two
// changes that cancel (one bit set, the same bit cleared in another byte); the parity bit
// of each character is what guards against those on a real line.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/SimProgram.h"

namespace {

// Between the instruments and the line: changes one byte of a reply, with the given
// probability, to another value, from a fixed seed, so that a failing run is the same
// every time.
class NoisyTransmitter final : public sim::Transmitter {
 public:
  NoisyTransmitter(platform::SimulatedLine& wire, double replyErrorRate) : wire_(wire), hit_(replyErrorRate) {}
  int64_t Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) override {
    std::vector<uint8_t> noisy = bytes;
    if (On && !noisy.empty() && hit_(random_)) {
      const size_t at = std::uniform_int_distribution<size_t>(0, noisy.size() - 1)(random_);
      noisy[at] ^= uint8_t(std::uniform_int_distribution<int>(1, 255)(random_));
      ++Corrupted;
    }
    return wire_.Transmit(noisy, startUs);
  }
  bool On = false;
  int Corrupted = 0;

 private:
  platform::SimulatedLine& wire_;
  std::bernoulli_distribution hit_;
  std::mt19937 random_{20170704};
};

struct NoiseCase {
  sim::Protocol Protocol;
  double ReplyErrorRate;
};

void PrintTo(const NoiseCase& c, std::ostream* os) {
  *os << (c.Protocol == sim::Protocol::Ft12 ? "FT1.2" : "Modbus") << ", one reply in " << 1 / c.ReplyErrorRate;
}

class NoisyLine : public testing_support::SimProgram, public testing::WithParamInterface<NoiseCase> {
 protected:
  NoisyLine() { line.SetTransmitter(&noise); }

  // Every text a value box of the type takes is the instrument's value; counts them.
  void WatchTheBoxes(const sim::Instrument& in) {
    const char separator = platform::DecimalSeparator();
    for (const testing_support::BoxSpec& spec : testing_support::BoxesOf(in.Type(), in.Version())) {
      ui::Edit& box = form.*spec.Box;
      const std::string expected =
          spec.Label + platform::FormatFixed(ValueOf(in, spec.Source), spec.Decimals, 10, separator) + spec.Unit;
      box.OnChange = [&box, expected, this] {
        ++shown;
        EXPECT_EQ(box.Text(), expected) << box.Name();
      };
    }
    form.EditStatus.OnChange = [this] { EXPECT_EQ(form.EditStatus.Text(), "1A2B"); };
    form.EditUserText.OnChange = [this] { EXPECT_EQ(form.EditUserText.Text(), testing_support::PanelUserText); };
    form.EditDate.OnChange = [this] { EXPECT_EQ(form.EditDate.Text(), "4.7.2017"); };
  }

  NoisyTransmitter noise{com2, GetParam().ReplyErrorRate};
  int shown = 0;
};

TEST_P(NoisyLine, EveryValueShownIsTheInstrumentsOwn) {
  sim::Instrument& in = AddInstrument('K', 1, GetParam().Protocol);
  WatchTheBoxes(in);
  // The identification comes through clean; the noise starts with the poll.
  onExchange = [this](const sim::Exchange&) { noise.On = true; };
  RunPasses(12);
  EXPECT_EQ(form.Label1.Caption(), "Ватт-варметр MV94, версия 1");
  EXPECT_GT(noise.Corrupted, 5);
  EXPECT_GT(shown, 0) << "some replies came through whole";
}

INSTANTIATE_TEST_SUITE_P(Rates, NoisyLine,
                         testing::Values(NoiseCase{sim::Protocol::Ft12, 0.1}, NoiseCase{sim::Protocol::Ft12, 0.5},
                                         NoiseCase{sim::Protocol::Modbus, 0.1}, NoiseCase{sim::Protocol::Modbus, 0.5}),
                         [](const auto& info) {
                           return std::string(info.param.Protocol == sim::Protocol::Ft12 ? "Ft12" : "Modbus") +
                                  "OneReplyIn" + std::to_string(int(1 / info.param.ReplyErrorRate));
                         });

}  // namespace
