// A type added to the catalogue alone: the main window lays itself out for it, both polls read
// its objects and registers, the settings dialog offers its rows and writes its setpoints, and
// the measurement log has its columns. The simulator does not know the type: it answers the
// reads of setpoints, ratios, status and user text, and none of a measured value.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ctl/Commands.h"
#include "catalog/Instruments.h"
#include "dialogs/UnitSettings.h"
#include "ft12/Ft12Messages.h"
#include "support/SimProgram.h"

namespace {

using catalog::Box;
using serial::Quantity;

// A made-up frequency and power meter: F in the first box, P and K in theirs, the current
// ratio, the active power setpoints as the first pair and the frequency ones as the second.
constexpr catalog::Shown MadeUpMeasured[] = {{Quantity::F, Box::Ua}, {Quantity::P, Box::P}, {Quantity::K, Box::K}};
constexpr catalog::Setting MadeUpRatios[] = {{Quantity::Kt, Box::Kt, "Kt:"}};
constexpr catalog::Setting MadeUpSetpoints[] = {{Quantity::Pmin, Box::Min1, "Pmin:"},
                                                {Quantity::Pmax, Box::Max1, "Pmax:"},
                                                {Quantity::Fmin, Box::Min2, "Fmin:"},
                                                {Quantity::Fmax, Box::Max2, "Fmax:"}};
constexpr Quantity MadeUpMain[] = {Quantity::P};
constexpr Quantity MadeUpCalibration[] = {Quantity::F};
constexpr uint8_t MadeUp = 'Z';
// clang-format off
constexpr catalog::InstrumentType MadeUpType{
    MadeUp, "Частотомер-ваттметр", "MV99", "MV99, срезы", MadeUpMeasured, MadeUpRatios, MadeUpSetpoints,
    MadeUpMain, MadeUpCalibration, false};
// clang-format on

std::vector<catalog::InstrumentType> WithMadeUpType() {
  std::vector<catalog::InstrumentType> types(catalog::Types().begin(), catalog::Types().end());
  types.push_back(MadeUpType);
  return types;
}

class CatalogNewType : public testing_support::SimProgram {
 protected:
  // The FT1.2 objects the program read, in order: ObjectRead and ParameterRead alike.
  std::vector<int> Ft12ObjectsRead() const {
    std::vector<int> objects;
    for (const auto& w : com2.Writes()) {
      const auto& f = w.Bytes;
      if (f.size() > 11 && f[0] == 0x68 && (f[6] == ft12::TypeRead || f[6] == ft12::TypeParameter))
        objects.push_back(f[10] | f[11] << 8);
    }
    return objects;
  }
  // The start registers of the Modbus reads of two registers.
  std::vector<int> ModbusTwoRegisterReads() const {
    std::vector<int> starts;
    for (const auto& w : com2.Writes()) {
      const auto& f = w.Bytes;
      if (f.size() == 8 && f[1] == 0x04 && f[4] == 0 && f[5] == 2) starts.push_back(f[2] << 8 | f[3]);
    }
    return starts;
  }
  std::string Shown(Quantity quantity, float value) const {
    return shell::QuantityText(quantity, value, platform::DecimalSeparator());
  }

  std::vector<catalog::InstrumentType> types = WithMadeUpType();
  catalog::TypesInUse inUse{types};
};

TEST_F(CatalogNewType, TheWindowShowsItAndTheFt12PollReadsItsObjects) {
  sim::Instrument& in = AddInstrument(char(MadeUp), 1, sim::Protocol::Ft12);
  RunPasses(1);
  EXPECT_EQ(form.Label1.Caption(), "Частотомер-ваттметр MV99, версия 1");
  for (ui::Edit* box : form.ValueBoxes()) {
    const bool own = box == &form.EditUa || box == &form.EditP || box == &form.EditK || box == &form.EditKt ||
                     box == &form.EditMin1 || box == &form.EditMax1 || box == &form.EditMin2 || box == &form.EditMax2 ||
                     box == &form.EditStatus || box == &form.EditUserText || box == &form.EditDate ||
                     box == &form.EditTime;
    EXPECT_EQ(box->Visible(), own) << box->Name();
  }
  EXPECT_EQ(form.EditKt.Text(), Shown(Quantity::Kt, in.Kt));
  EXPECT_EQ(form.EditMin1.Text(), Shown(Quantity::Pmin, in.Setpoints[size_t(sim::Setpoint::Pmin)]));
  EXPECT_EQ(form.EditMax2.Text(), Shown(Quantity::Fmax, in.Setpoints[size_t(sim::Setpoint::Fmax)]));
  EXPECT_EQ(form.EditIa.Text(), "");
  // Step 3 ends with the power factor; step 4 adds the setpoints, the ratio, status and text.
  EXPECT_EQ(Ft12ObjectsRead(),
            (std::vector<int>{ft12::ObjectIdentification, 1, 11, 16, 1, 11, 16, 57, 58, 51, 52, 71, 121, 201}));
}

TEST_F(CatalogNewType, TheModbusPollAndTheLogTakeItsValues) {
  sim::Instrument& in = AddInstrument(char(MadeUp), 0, sim::Protocol::Modbus);
  app::CtlOptions options;
  options.Command = "poll";
  options.Arguments = {"--passes", "1", "--csv", "log.csv"};
  app::CtlReport report;
  app::CtlSession session{app, backend, form, report, {}};
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int code = app::RunCommand(session, options);
  ::testing::internal::GetCapturedStdout();
  const std::string said = ::testing::internal::GetCapturedStderr();  // released on success too
  ASSERT_EQ(code, app::ExitOk) << said;
  // Version 0: no power factor.
  std::ifstream log("log.csv", std::ios::binary);
  std::string header;
  std::getline(log, header);
  EXPECT_EQ(header, "Time,F_Hz,P_W,Kt,Pmin_W,Pmax_W,Fmin_Hz,Fmax_Hz,Status,UserText\r");
  EXPECT_FALSE(form.EditK.Visible());
  EXPECT_EQ(form.EditMin2.Text(), Shown(Quantity::Fmin, in.Setpoints[size_t(sim::Setpoint::Fmin)]));
  // The main quantity read once more at the end of each pass.
  const std::vector<int> reads = ModbusTwoRegisterReads();
  ASSERT_FALSE(reads.empty());
  for (const int start : reads) EXPECT_EQ(start, 32);
}

TEST_F(CatalogNewType, TheSettingsDialogOffersItsRowsAndWritesItsSetpoints) {
  sim::Instrument& in = AddInstrument(char(MadeUp), 1, sim::Protocol::Ft12);
  state.DeviceType = MadeUp;
  backend.When([this] { return dynamic_cast<dialogs::TFormSettings*>(app.ModalForm()) != nullptr; },
               [this] {
                 auto& d = *dynamic_cast<dialogs::TFormSettings*>(app.ModalForm());
                 EXPECT_EQ(d.LabelKt.Caption(), "Kt:");
                 EXPECT_EQ(d.LabelMin1.Caption(), "Pmin:");
                 EXPECT_EQ(d.LabelMax2.Caption(), "Fmax:");
                 EXPECT_FALSE(d.EditKn.Visible());
                 EXPECT_EQ(d.LabelKn.Caption(), "");
                 EXPECT_TRUE(d.EditMin2.Visible());
                 d.EditMax1.SetText("5");
                 d.EditMin2.SetText("45");
                 backend.Click(d.ButtonOK);
               });
  app.ShowModal(std::make_unique<dialogs::TFormSettings>(form));
  // Pmax at object 58, then Fmin at 51, in the order of the catalogue's setpoints.
  EXPECT_EQ(Ft12ObjectsRead(), (std::vector<int>{58, 51}));
  EXPECT_EQ(in.Setpoints[size_t(sim::Setpoint::Fmin)], 45.0f);
}

}  // namespace
