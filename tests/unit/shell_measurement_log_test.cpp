// The rows of the measurement log: what a spreadsheet or a script reads back from each cell,
// whatever the locale the program runs in.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>

#include "shell/CsvCells.h"
#include "shell/MeasurementLog.h"

namespace {

using serial::Quantity;

// Runs the test body under a locale whose decimal separator is a comma, as a Russian
// desktop's is; the C and C++ locales are put back afterwards.
class CommaLocale {
 public:
  CommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"ru_RU.utf8", "ru_RU.UTF-8", "Russian_Russia.1251"}) {
      if (!std::setlocale(LC_ALL, name)) continue;
      try {
        std::locale::global(std::locale(name));
      } catch (const std::runtime_error&) {
        // A C++ library that knows only the C locale: the C library's still formats with the comma.
      }
      active_ = *std::localeconv()->decimal_point == ',';
      if (active_) return;
    }
  }
  ~CommaLocale() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, previous_.c_str());
  }
  bool Active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

float ReadBack(const std::string& cell) {
  float value = 0;
  const auto result = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  EXPECT_EQ(result.ptr, cell.data() + cell.size()) << cell;
  return value;
}

TEST(ShellMeasurementLog, NumbersUseThePointAndReadBackAsTheSameSingleUnderACommaLocale) {
  const CommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma here";
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 0.5);
  ASSERT_STREQ(printed, "0,5") << "the C library formats with the locale's comma";
  const struct {
    float Value;
    const char* Cell;
  } cases[] = {
      {230.5f, "230.5"},
      {0.1f, "0.1"},              // not 0.100000001
      {12345.678f, "12345.678"},  // the single 12345.677734375, shortest text
      {-220.5f, "-220.5"},
      {1500.0f, "1500"},
      {0.0f, "0"},
      {1.0e-7f, "1e-07"},
      {3.4028235e38f, "3.4028235e+38"},  // the largest single
  };
  for (const auto& c : cases) {
    const std::string cell = shell::CsvNumber(c.Value);
    EXPECT_EQ(cell, c.Cell);
    EXPECT_EQ(ReadBack(cell), c.Value) << cell;
  }
  EXPECT_EQ(shell::CsvLocalTime({2026, 12, 24, 11, 40, 5, 123}), "2026-12-24T11:40:05.123");
}

TEST(ShellMeasurementLog, ValuesThatAreNoNumbersAreNamed) {
  EXPECT_EQ(shell::CsvNumber(std::numeric_limits<float>::quiet_NaN()), "nan");
  EXPECT_EQ(shell::CsvNumber(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(shell::CsvNumber(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(ShellMeasurementLog, TextCellsAreQuotedWithInnerQuotesDoubled) {
  const struct {
    const char* Text;
    const char* Cell;
  } cases[] = {
      {"", R"("")"},
      {"Щит 3  ", R"("Щит 3  ")"},
      {"a,b", R"("a,b")"},
      {R"(say "hi")", R"("say ""hi""")"},
      {"two\r\nlines", "\"two\r\nlines\""},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::CsvText(c.Text), c.Cell) << c.Text;
}

TEST(ShellMeasurementLog, StatusAndDeviceClockCells) {
  EXPECT_EQ(shell::CsvStatus(0x00A5), "0x00A5");
  EXPECT_EQ(shell::CsvStatus(0xFFFF), "0xFFFF");
  // 4 July 2017 09:05:03.042; bit 7 of the minutes is not part of them.
  EXPECT_EQ(shell::CsvDeviceClock({3042 & 0xFF, 3042 >> 8, 5 | 0x80, 9, 4, 7, 17}), "2017-07-04T09:05:03.042");
  EXPECT_EQ(shell::CsvDeviceClock({0x5F, 0xEA, 59, 23, 31, 12, 99}), "2099-12-31T23:59:59.999");
}

TEST(ShellMeasurementLog, HeaderNamesEachBoxTheInstrumentShowsWithItsUnit) {
  const struct {
    uint8_t Type;
    uint8_t Version;
    bool Clock;
    const char* Header;
  } cases[] = {
      {'A', 1, true, "Time,I_A,Kt,Imin_A,Imax_A,Status,UserText,DeviceClock"},
      {'B', 1, false, "Time,U_V,Kn,Umin_V,Umax_V,Status,UserText"},
      {'C', 1, true, "Time,F_Hz,Fmin_Hz,Fmax_Hz,Status,UserText,DeviceClock"},
      {'K', 1, true,
       "Time,Ua_V,Ub_V,Uc_V,Ia_A,Ib_A,Ic_A,Pa_W,Pb_W,Pc_W,P_W,Qa_var,Qb_var,Qc_var,Q_var,K,Kn,Kt,"
       "Pmin_W,Pmax_W,Qmin_var,Qmax_var,Status,UserText,DeviceClock"},
      {'K', 0, false,  // version 0 shows no power factor
       "Time,Ua_V,Ub_V,Uc_V,Ia_A,Ib_A,Ic_A,Pa_W,Pb_W,Pc_W,P_W,Qa_var,Qb_var,Qc_var,Q_var,Kn,Kt,"
       "Pmin_W,Pmax_W,Qmin_var,Qmax_var,Status,UserText"},
      {'P', 2, false,
       "Time,Ua_V,Ub_V,Uc_V,Ia_A,Ib_A,Ic_A,Pa_W,Pb_W,Pc_W,P_W,Qa_var,Qb_var,Qc_var,Q_var,K,Kn,Kt,"
       "Pmin_W,Pmax_W,Status,UserText"},
      {'T', 2, false,
       "Time,Ua_V,Ub_V,Uc_V,Ia_A,Ib_A,Ic_A,Pa_W,Pb_W,Pc_W,P_W,Qa_var,Qb_var,Qc_var,Q_var,K,Kn,Kt,"
       "Qmin_var,Qmax_var,Status,UserText"},
      {'a', 3, false, "Time,Ia_A,Ib_A,Ic_A,Kt,Imin_A,Imax_A,Status,UserText"},  // in the first column's boxes
      {'b', 3, true, "Time,Ua_V,Ub_V,Uc_V,Kn,Umin_V,Umax_V,Status,UserText,DeviceClock"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shell::LogHeader(shell::LogColumns(c.Type, c.Version, c.Clock)), c.Header) << c.Type << int(c.Version);
  EXPECT_TRUE(shell::LogColumns('c', 1, true).empty()) << "an unknown type has no columns";
}

TEST(ShellMeasurementLog, ARowHoldsWhatThePassBroughtAndLeavesTheRestEmpty) {
  serial::MainState state;
  state.DeviceType = 'A';
  const auto columns = shell::LogColumns('A', 1, true);
  shell::PassRecord record(state);
  const platform::LocalTime at{2026, 12, 24, 11, 40, 5, 123};
  EXPECT_EQ(shell::LogRow(columns, at, record.Values()), "2026-12-24T11:40:05.123,,,,,,,")
      << "a pass that brought nothing";

  record.ShowQuantity(Quantity::I, 1.2345f);
  record.ShowQuantity(Quantity::Imax, 5.0f);
  record.ShowQuantity(Quantity::Umax, 250.0f);  // no box of the ammeter
  record.ShowQuantity(Quantity::I, 1.5f);       // a later value of the pass wins
  std::array<uint8_t, 32> text{};
  const uint8_t oem[] = {0x99, 0xA8, 0xE2, ',', '"'};  // Щит," in code page 866
  std::copy(std::begin(oem), std::end(oem), text.begin());
  record.ShowUserText(text);
  record.ShowStatus(0x1A2B);
  EXPECT_EQ(shell::LogRow(columns, at, record.Values()), "2026-12-24T11:40:05.123,1.5,,,5,0x1A2B,\"Щит,\"\"\",");

  record.Clear();
  EXPECT_EQ(shell::LogRow(columns, at, record.Values()), "2026-12-24T11:40:05.123,,,,,,,")
      << "the next pass starts empty";
}

}  // namespace
