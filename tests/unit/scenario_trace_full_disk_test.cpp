// The trace file's disk filling up while the window polls: the error box, then the exchange
// ended with the port closed and Stop pressed, not left open with Start pressed.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/SimProgram.h"
#include "support/SmallTmpfs.h"

namespace {

class TraceFullDisk : public testing_support::SimProgram, public testing::WithParamInterface<sim::Protocol> {};

TEST_P(TraceFullDisk, TheErrorBoxEndsTheExchangeWithThePortClosedAndStopPressed) {
  testing_support::SmallTmpfs disk(GetParam() == sim::Protocol::Ft12 ? "window-ft12" : "window-modbus", 64);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here (it needs root)";
  AddInstrument('K', 1, GetParam());
  form.Trace().Create((disk.Path() / "io_debug.txt").string());
  disk.Fill();
  PressStart();
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  const ui::MessageBoxSpec& box = backend.MessageBoxes().back();
  EXPECT_EQ(box.Icon, ui::MessageIcon::Error);
  EXPECT_EQ(box.Text.rfind("I/O error: cannot write ", 0), 0u) << box.Text;
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(state.ExchangeRunning);
  EXPECT_TRUE(form.SpeedButtonStop.Down());
  EXPECT_FALSE(form.SpeedButtonStart.Down());
  form.Trace().Create("io_debug.txt");  // lets the full disk go before it is unmounted
}

INSTANTIATE_TEST_SUITE_P(BothProtocols, TraceFullDisk, testing::Values(sim::Protocol::Ft12, sim::Protocol::Modbus));

}  // namespace
