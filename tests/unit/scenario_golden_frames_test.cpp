// Every frame the program sends, byte for byte, against a golden record per instrument type
// and protocol: Start, the identification, two whole passes of the poll, then the snapshot
// command and read, a settings write of a ratio and a setpoint, a user text write and, over
// FT1.2 where the type has one, a series of ADC samples. What the program takes from the
// replies may change; what it sends must not.
//
// With MV90_GOLDEN_WRITE set in the environment the records are written anew instead.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/UnitCuts.h"
#include "dialogs/UnitReadADC.h"
#include "dialogs/UnitSettings.h"
#include "dialogs/UnitUserText.h"
#include "support/SimProgram.h"

namespace {

struct GoldenCase {
  char Type;
  uint8_t Version;
  sim::Protocol Protocol;
};

std::string CaseName(const GoldenCase& c) {
  return std::string(c.Protocol == sim::Protocol::Ft12 ? "ft12_" : "modbus_") + c.Type +
         (std::islower(c.Type) ? "3" : "") + "v" + std::to_string(c.Version);
}

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << CaseName(c); }

std::string Hex(const std::vector<uint8_t>& frame) {
  std::string text;
  for (const uint8_t b : frame) {
    char byte[4];
    std::snprintf(byte, sizeof byte, text.empty() ? "%02X" : " %02X", b);
    text += byte;
  }
  return text;
}

std::string GoldenPath(const GoldenCase& c) { return std::string(MV90_GOLDEN_DIR) + "/" + CaseName(c) + ".txt"; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GoldenFrames : public testing_support::SimProgram, public testing::WithParamInterface<GoldenCase> {
 protected:
  // Runs the script inside the dialog the button opens, then closes the dialog.
  template <class TForm>
  void InDialog(ui::Button& opener, std::function<void(TForm&)> script) {
    backend.When([this] { return dynamic_cast<TForm*>(app.ModalForm()) != nullptr; },
                 [this, script] {
                   auto& dialog = *dynamic_cast<TForm*>(app.ModalForm());
                   script(dialog);
                   if (app.ModalForm() == &dialog) dialog.Close();
                 });
    backend.Click(opener);
    app.ProcessMessages();
  }
  void Press(ui::Button& button) {
    app.Dispatch([&] { button.Click(); });
  }

  void RunDialogs(const GoldenCase& c) {
    InDialog<dialogs::TFormCuts>(form.ButtonCuts, [this](dialogs::TFormCuts& d) {
      d.SpinEditNumCuts.SetValue(258);
      Press(d.ButtonWriteCuts);
      Press(d.ButtonReadCuts);
    });
    InDialog<dialogs::TFormSettings>(form.ButtonSettinds, [this](dialogs::TFormSettings& d) {
      d.EditKt.SetText("40");
      d.EditMin1.SetText("1,5");
      Press(d.ButtonOK);
    });
    InDialog<dialogs::TFormUserText>(form.ButtonUserMsg, [this](dialogs::TFormUserText& d) {
      d.EditNewUserText.SetText("Panel 4");  // ASCII: the same bytes in every OEM code page
      Press(d.ButtonOK);
    });
    if (c.Protocol != sim::Protocol::Ft12 || std::string("ABKPT").find(c.Type) == std::string::npos) return;
    const std::string samples = (scratch.Path() / "adc.txt").string();
    backend.When([this] { return dynamic_cast<dialogs::TFormReadADC*>(app.ModalForm()) != nullptr; },
                 [this, samples] {
                   auto& d = *dynamic_cast<dialogs::TFormReadADC*>(app.ModalForm());
                   d.SpinEditNum.SetValue(3);
                   backend.AnswerSaveDialog(samples);
                   Press(d.ButtonOK);
                   d.Close();
                 });
    uint16_t key = 'F';
    form.FormKeyDown(key, ui::ShiftAlt);
  }
};

TEST_P(GoldenFrames, TheFramesSentAreThoseOfTheRecord) {
  const GoldenCase& c = GetParam();
  AddInstrument(c.Type, c.Version, c.Protocol);
  RunPasses(2);
  RunDialogs(c);
  std::string sent;
  for (const auto& frame : Frames(com2)) sent += Hex(frame) + "\n";
  if (std::getenv("MV90_GOLDEN_WRITE")) {
    std::ofstream(GoldenPath(c), std::ios::binary) << sent;
    GTEST_SKIP() << "written " << GoldenPath(c);
  }
  EXPECT_EQ(sent, ReadText(GoldenPath(c)));
}

INSTANTIATE_TEST_SUITE_P(
    Types, GoldenFrames,
    testing::Values(GoldenCase{'A', 3, sim::Protocol::Ft12}, GoldenCase{'B', 1, sim::Protocol::Ft12},
                    GoldenCase{'C', 2, sim::Protocol::Ft12}, GoldenCase{'K', 0, sim::Protocol::Ft12},
                    GoldenCase{'K', 1, sim::Protocol::Ft12}, GoldenCase{'P', 1, sim::Protocol::Ft12},
                    GoldenCase{'T', 0, sim::Protocol::Ft12}, GoldenCase{'a', 1, sim::Protocol::Ft12},
                    GoldenCase{'b', 2, sim::Protocol::Ft12}, GoldenCase{'A', 3, sim::Protocol::Modbus},
                    GoldenCase{'B', 1, sim::Protocol::Modbus}, GoldenCase{'C', 2, sim::Protocol::Modbus},
                    GoldenCase{'K', 0, sim::Protocol::Modbus}, GoldenCase{'K', 1, sim::Protocol::Modbus},
                    GoldenCase{'P', 1, sim::Protocol::Modbus}, GoldenCase{'T', 0, sim::Protocol::Modbus},
                    GoldenCase{'a', 1, sim::Protocol::Modbus}, GoldenCase{'b', 2, sim::Protocol::Modbus}),
    [](const auto& info) { return CaseName(info.param); });

}  // namespace
