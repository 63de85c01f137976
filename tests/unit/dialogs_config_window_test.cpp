// The window's configuration files and confirmed writes, headless against the simulated
// line: the save once a poll pass has filled the panel, the settings dialog filled from a
// file, and the read-back after OK naming each field the instrument did not take.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/ConfigFile.h"
#include "dialogs/SettingsFile.h"
#include "dialogs/UnitSettings.h"
#include "support/SimProgram.h"

namespace {

using dialogs::TFormSettings;

class ConfigWindow : public testing_support::SimProgram {
 protected:
  ConfigWindow() { form.SetDialogs(&confirming); }

  // The settings dialog from the main window's button; act fills it and presses a button.
  void OpenSettings(std::function<void(TFormSettings&)> act) {
    backend.When([this] { return dynamic_cast<TFormSettings*>(app.ModalForm()) != nullptr; },
                 [this, act] { act(*dynamic_cast<TFormSettings*>(app.ModalForm())); });
    backend.Click(form.ButtonSettinds);
    app.ProcessMessages();
  }
  std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Click(ui::Button& button) {
    backend.Click(button);
    app.ProcessMessages();
  }

  dialogs::ProgramDialogs confirming{form, true};
};

TEST_F(ConfigWindow, SavesWhatAWholePassReadAndNothingBefore) {
  sim::Instrument& in = AddInstrument('A', 2, sim::Protocol::Ft12);
  in.Setpoints[size_t(sim::Setpoint::Imax)] = 1234.5f;
  Click(form.ButtonSaveConfig);
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes().back().Text,
            "Установки прибора ещё не прочитаны.\r\nНажмите \"Старт\" и дождитесь конца цикла опроса.");

  RunPasses(1);
  backend.AnswerSaveDialog("saved.json");
  Click(form.ButtonSaveConfig);
  EXPECT_EQ(backend.MessageBoxes().size(), 1u);
  const config::Configuration c = config::ReadConfigurationFile("saved.json");
  EXPECT_EQ(c.Model, "Амперметр MV91, версия 2");
  EXPECT_EQ(c.Address, Address);
  EXPECT_EQ(c.Settings,
            (std::vector<config::SettingValue>{{catalog::Box::Kt, 150.0f},
                                               {catalog::Box::Min1, in.Setpoints[size_t(sim::Setpoint::Imin)]},
                                               {catalog::Box::Max1, 1234.5f}}));
  EXPECT_EQ(c.UserText, "Щит 3");
  EXPECT_NE(Read("saved.json").find("\"max1\": 1234.5,"), std::string::npos);
}

TEST_F(ConfigWindow, TheSettingsDialogTakesAFileOfItsTypeAndOkWritesItConfirmed) {
  sim::Instrument& in = AddInstrument('K', 1, sim::Protocol::Modbus);
  RunPasses(1);
  std::vector<std::string> missing;
  config::Configuration c =
      *config::ConfigurationOf({'K', 1, 1, Address, 19200, form.Panel().Values(), form.Panel().UserText()}, missing);
  c.Settings[0].Value = 200;    // Kt
  c.Settings[5].Value = -1.5f;  // Qmax
  std::ofstream("k.json") << config::ConfigurationJson(c);
  c.Type = 'A';
  c.Model = "Амперметр MV91, версия 2";
  c.Settings = {{catalog::Box::Kt, 5}, {catalog::Box::Min1, 1}, {catalog::Box::Max1, 2}};
  std::ofstream("a.json") << config::ConfigurationJson(c);

  OpenSettings([this](TFormSettings& d) {
    backend.AnswerSaveDialog("a.json");
    backend.Click(d.ButtonLoad);
    app.ProcessMessages();
    EXPECT_EQ(d.EditKt.Text(), "");
    backend.AnswerSaveDialog("k.json");
    backend.Click(d.ButtonLoad);
    app.ProcessMessages();
    EXPECT_EQ(d.EditKt.Text(), "200");
    EXPECT_EQ(d.EditMax2.Text(), "-1,5");
    backend.Click(d.ButtonOK);
  });
  ASSERT_EQ(backend.MessageBoxes().size(), 1u) << "only the refusal of the other type's file";
  EXPECT_EQ(backend.MessageBoxes()[0].Text,
            "Файл для другого прибора: Амперметр MV91, версия 2.\r\nПодключён: Ватт-варметр MV94, версия 1.");
  EXPECT_EQ(in.Kt, 200.0f);
  EXPECT_EQ(in.Setpoints[size_t(sim::Setpoint::Qmax)], -1.5f);
  EXPECT_EQ(form.EditKt.Text().substr(0, 10), "Kt = 200" + std::string(1, platform::DecimalSeparator()) + "0")
      << "the read-back pass shows the new value";
}

TEST_F(ConfigWindow, AWriteTheInstrumentDidNotTakeIsNamed) {
  sim::Instrument& in = AddInstrument('A', 2, sim::Protocol::Ft12);
  in.Faults.ReadOnly = true;
  RunPasses(1);
  OpenSettings([this](TFormSettings& d) {
    d.EditKt.SetText("250");
    d.EditMax1.SetText("7,5");
    backend.Click(d.ButtonOK);
  });
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes()[0].Caption, dialogs::NotTakenCaption);
  EXPECT_EQ(backend.MessageBoxes()[0].Text,
            "Прибор не принял:\r\n- Kt: записано 250, прочитано 150\r\n- Imax: записано 7" +
                std::string(1, platform::DecimalSeparator()) + "5, прочитано 5" +
                std::string(1, platform::DecimalSeparator()) + "5");
}

TEST_F(ConfigWindow, AnAddressTheInstrumentDidNotTakeLeavesItUnanswered) {
  sim::Instrument& in = AddInstrument('A', 2, sim::Protocol::Ft12);
  in.Faults.ReadOnly = true;
  OpenSettings([this](TFormSettings& d) {
    d.SpinEditNewAddr.SetValue(9);
    backend.Click(d.ButtonOK);
  });
  ASSERT_EQ(backend.MessageBoxes().size(), 1u) << "no search dialog, one box";
  EXPECT_EQ(backend.MessageBoxes()[0].Text,
            "Прибор не отвечает с новыми установками.\r\nНе подтверждены:\r\n- адрес 9");
  EXPECT_EQ(form.SpinEditAdr.Value(), 9);
}

}  // namespace
