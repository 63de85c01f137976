// Both Modbus sides against libmodbus, an independent implementation of Modbus RTU, over
// real pseudo-terminals on the real clock: a libmodbus client reads and writes the
// simulator's registers, and a libmodbus server answers the program's requests.
#include <gtest/gtest.h>
#include <modbus.h>

#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../unit/support/LinkWindow.h"
#include "Processes.h"
#include "PtyBridge.h"
#include "link/Exchange.h"
#include "link/MainState.h"
#include "link/Panel.h"
#include "link/TraceFile.h"
#include "modbus/ModbusIdentify.h"
#include "modbus/ModbusLink.h"
#include "modbus/ModbusMessages.h"
#include "modbus/ModbusPoll.h"
#include "platform/Clock.h"
#include "platform/posix/PosixSerialPort.h"
#include "ui/Application.h"
#include "ui/Timer.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

using serial::Quantity;
using namespace std::chrono_literals;

constexpr int Baud = 19200;
constexpr int Address = 1;
constexpr auto TestDeadline = 10s;

// Ends the test binary when a test is still running at its deadline, so that a hang on a
// pseudo-terminal fails by itself.
class Deadline {
 public:
  Deadline()
      : thread_([this] {
          std::unique_lock lock(mutex_);
          if (done_changed_.wait_for(lock, TestDeadline, [this] { return done_; })) return;
          std::fputs("the test ran past its deadline\n", stderr);
          std::_Exit(EXIT_FAILURE);
        }) {}
  ~Deadline() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_changed_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  std::thread thread_;
};

// A float in two registers as the instruments hold it: the bytes of its little-endian
// image in order, each register sent high byte first as Modbus sends every register.
std::array<uint16_t, 2> FloatRegisters(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  const auto byte = [bits](int k) { return uint16_t(bits >> (8 * k) & 0xFF); };
  return {uint16_t(byte(0) << 8 | byte(1)), uint16_t(byte(2) << 8 | byte(3))};
}

struct ModbusFree {
  void operator()(modbus_t* context) const {
    modbus_close(context);
    modbus_free(context);
  }
};
using ModbusContext = std::unique_ptr<modbus_t, ModbusFree>;

// A libmodbus RTU context on a pty path at the Modbus line settings 8N2, connected, or null.
ModbusContext Connect(const std::string& path) {
  ModbusContext context(modbus_new_rtu(path.c_str(), Baud, 'N', 8, 2));
  if (!context || modbus_set_slave(context.get(), Address) != 0 || modbus_connect(context.get()) != 0) return nullptr;
  return context;
}

std::string LastError() { return modbus_strerror(errno); }

// ---------------------------------------------------------------------------------------
// The simulator's Modbus slave read and written by a libmodbus client.

class LibmodbusClient : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sim.Ports().size(), 1u);
    client = Connect(sim.Ports()[0]);
    ASSERT_NE(client, nullptr) << LastError();
    modbus_set_response_timeout(client.get(), 1, 0);
  }
  std::vector<uint16_t> Read(int start, int count) {
    std::vector<uint16_t> registers(static_cast<size_t>(count));
    const int read = modbus_read_input_registers(client.get(), start, count, registers.data());
    EXPECT_EQ(read, count) << "registers " << start << " +" << count << ": " << LastError();
    return registers;
  }

  Deadline deadline;
  // Drift 0: the measured values stay at the simulator's nominal values.
  e2e::SimProcess sim{{"--device", "K:1:1:modbus:19200", "--drift", "0"}};
  ModbusContext client;
};

TEST_F(LibmodbusClient, ReadsTheIdentificationStatusAndMeasurements) {
  EXPECT_EQ(Read(10, 1), std::vector<uint16_t>{'K' << 8 | 1});

  // The simulator's load: 230, 229, 231 V and 5.0, 4.9, 5.1 A at power factor 0.9.
  const std::vector<uint16_t> block = Read(11, 33);
  EXPECT_EQ(block[0], 0) << "status";
  struct Case {
    const char* Name;
    int Register;
    float Value;
  };
  const Case cases[] = {
      {"F (a K measures none)", 12, 0.0f},
      {"Ia", 14, 5.0f},
      {"Ib", 16, 4.9f},
      {"Ic", 18, 5.1f},
      {"Ua", 20, 230.0f},
      {"Ub", 22, 229.0f},
      {"Uc", 24, 231.0f},
      {"Pa", 26, float(230.0 * 5.0 * 0.9)},
      {"K", 42, 0.9f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(modbus_get_float_dcba(&block[size_t(c.Register - 11)]), c.Value) << c.Name;
}

TEST_F(LibmodbusClient, ReadsTheRatiosAndSetpointsInTheLittleEndianImageOrder) {
  // Kt = Kn = 1.0, whose image 00 00 80 3F spreads over two registers.
  EXPECT_EQ(Read(100, 4), (std::vector<uint16_t>{0x0000, 0x803F, 0x0000, 0x803F}));

  const std::vector<uint16_t> setpoints = Read(110, 20);
  const float expected[] = {49.5f, 50.5f, 0.5f, 5.5f, 200.0f, 250.0f, 100.0f, 3000.0f, 50.0f, 1500.0f};
  for (size_t k = 0; k < std::size(expected); ++k)
    EXPECT_FLOAT_EQ(modbus_get_float_dcba(&setpoints[2 * k]), expected[k]) << "register " << 110 + 2 * k;
}

TEST_F(LibmodbusClient, WritesAFloatThatReadsBack) {
  ASSERT_EQ(FloatRegisters(100.0f), (std::array<uint16_t, 2>{0x0000, 0xC842})) << "100.0 as 00 00 C8 42";
  for (const auto& [reg, value] : {std::pair{100, 100.0f}, std::pair{128, -2.5f}}) {
    const std::array<uint16_t, 2> registers = FloatRegisters(value);
    EXPECT_EQ(modbus_write_registers(client.get(), reg, 2, registers.data()), 2) << reg << ": " << LastError();
    const std::vector<uint16_t> back = Read(reg, 2);
    EXPECT_EQ(back, std::vector<uint16_t>(registers.begin(), registers.end())) << reg;
    EXPECT_FLOAT_EQ(modbus_get_float_dcba(back.data()), value) << reg;
  }
}

TEST_F(LibmodbusClient, GetsAnIllegalAddressExceptionForWhatTheMapLacks) {
  const std::array<uint16_t, 2> value = FloatRegisters(1.0f);
  struct Case {
    const char* Name;
    std::function<int()> Request;
  };
  uint16_t out[2];
  const Case cases[] = {
      {"read of 130", [&] { return modbus_read_input_registers(client.get(), 130, 1, out); }},
      {"read of 43-44", [&] { return modbus_read_input_registers(client.get(), 43, 2, out); }},
      {"write of a measured value", [&] { return modbus_write_registers(client.get(), 12, 2, value.data()); }},
      {"write of half a float", [&] { return modbus_write_registers(client.get(), 101, 1, value.data()); }},
  };
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_EQ(c.Request(), -1) << c.Name;
    EXPECT_EQ(errno, EMBXILADD) << c.Name << ": " << LastError();
  }
  EXPECT_EQ(Read(10, 1), std::vector<uint16_t>{'K' << 8 | 1}) << "the slave still answers";
}

// ---------------------------------------------------------------------------------------
// The program's requests answered by a libmodbus server.

// A libmodbus RTU server in a thread: input registers from firstInput to 129, holding
// registers 100 to 129, served with modbus_receive and modbus_reply. libmodbus frames a
// request by its function code; a frame of a function it does not serve fails that framing
// as a CRC error and goes unanswered, or, when unserved is Refused, is answered with the
// exception illegal function as a libmodbus server application would refuse it.
enum class Unserved { Ignored, Refused };

class Server {
 public:
  Server(const std::string& path, int firstInput, Unserved unserved = Unserved::Refused)
      : context_(Connect(path)),
        map_(modbus_mapping_new_start_address(0, 0, 0, 0, 100, 30, firstInput, 130 - firstInput)),
        unserved_(unserved) {
    if (!context_ || !map_) throw std::runtime_error("libmodbus server: " + LastError());
    // A short indication time-out lets the thread see that it is to stop.
    modbus_set_indication_timeout(context_.get(), 0, 20000);
    // After a failed frame the rest of it is flushed, so it is not taken for a request.
    modbus_set_error_recovery(context_.get(), MODBUS_ERROR_RECOVERY_PROTOCOL);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Server() {
    stop_ = true;
    thread_.join();
    modbus_mapping_free(map_);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  void SetInput(int reg, uint16_t value) {
    std::lock_guard lock(mutex_);
    map_->tab_input_registers[reg - map_->start_input_registers] = value;
  }
  void SetFloat(int reg, float value) {
    const auto registers = FloatRegisters(value);
    SetInput(reg, registers[0]);
    SetInput(reg + 1, registers[1]);
  }
  std::array<uint16_t, 2> Holding(int reg) {
    std::lock_guard lock(mutex_);
    const uint16_t* at = &map_->tab_registers[reg - map_->start_registers];
    return {at[0], at[1]};
  }

 private:
  static bool Serves(uint8_t function) {
    return function == MODBUS_FC_READ_INPUT_REGISTERS || function == MODBUS_FC_WRITE_MULTIPLE_REGISTERS;
  }
  void Serve() {
    uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH]{};
    while (!stop_) {
      const int length = modbus_receive(context_.get(), query);
      const bool failedFraming = length < 0 && errno == EMBBADCRC;
      std::lock_guard lock(mutex_);
      if (length > 0)
        modbus_reply(context_.get(), query, length, map_);
      else if (failedFraming && !Serves(query[1]) && unserved_ == Unserved::Refused)
        modbus_reply_exception(context_.get(), query, MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
    }
  }

  ModbusContext context_;
  modbus_mapping_t* map_;
  const Unserved unserved_;
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The panel of the main window as far as the poll shows values on it.
class RecordingPanel final : public serial::Panel {
 public:
  void ShowQuantity(Quantity quantity, float value) override { Values[quantity] = value; }
  void ShowStatus(uint16_t value) override { Status = value; }
  void ShowUserText(const std::array<uint8_t, 32>& oemBytes) override { UserText = oemBytes; }
  void ShowDeviceClock(const std::array<uint8_t, 7>&) override {}

  std::map<Quantity, float> Values;
  std::optional<uint16_t> Status;
  std::optional<std::array<uint8_t, 32>> UserText;
};

// The program's side of the line: the exchange engine on a real port and the real clock,
// with the main window's selectors at the port, 19200 baud, MODBUS and address 1.
class ProgramSide {
 public:
  explicit ProgramSide(const std::string& port) {
    window.Port = port;
    window.Ft12 = false;
    window.Adr = Address;
    trace.Create(dir.Path() + "/" + serial::TraceFile::FileName);
    link.OpenPort();
  }

  platform::RealClock clock;
  ui::HeadlessBackend backend{clock};
  ui::Application app{clock, backend};
  testing_support::LinkWindow window;
  ui::Timer timer{app};
  platform::PosixPortOpener opener{clock};
  serial::MainState state;
  e2e::TempDir dir;
  serial::TraceFile trace{clock};
  serial::Exchange link{state, window, timer, opener, trace, app};
};

class LibmodbusServer : public ::testing::Test {
 protected:
  Deadline deadline;
  e2e::PtyBridge bridge;
  ProgramSide program{bridge.PathA()};
};

// What the server holds, by quantity, in the registers of the register map.
struct Held {
  Quantity Symbol;
  int Register;
  float Value;
};
const Held HeldValues[] = {
    {Quantity::Ia, 14, 5.25f},    {Quantity::Uc, 24, 231.5f},   {Quantity::P, 32, 3105.5f},
    {Quantity::Q, 40, -1502.25f}, {Quantity::K, 42, 0.875f},    {Quantity::Kt, 100, 40.0f},
    {Quantity::Kn, 102, 100.0f},  {Quantity::Pmin, 122, 10.5f}, {Quantity::Pmax, 124, 3000.0f},
};

TEST_F(LibmodbusServer, AcceptsTheIdentificationAndThePollsReads) {
  Server server(bridge.PathB(), 10);
  server.SetInput(10, 'P' << 8 | 2);
  server.SetInput(11, 0x1234);
  for (const Held& h : HeldValues) server.SetFloat(h.Register, h.Value);
  serial::MainState& state = program.state;

  ASSERT_TRUE(modbus::ModbusIdentifyRequest(program.link, Address));
  EXPECT_EQ(state.DeviceType, 'P');
  EXPECT_EQ(state.DeviceVersion, 2);

  state.TxLength = modbus::ReadInputRegisters(state.TxBuffer, {Address, 11, 33});
  modbus::ModbusRoundTrip(program.link);
  ASSERT_EQ(state.RxCount, 5 + 66);
  EXPECT_EQ(state.RxBuffer[1], 0x04);
  EXPECT_EQ(state.RxBuffer[2], 66);
  EXPECT_EQ(modbus::DecodeStatus(state.RxBuffer.data(), 3), 0x1234);
  EXPECT_FLOAT_EQ(modbus::DecodeFloat(state.RxBuffer.data(), 3 + 2 * (14 - 11)), 5.25f);
  EXPECT_FLOAT_EQ(modbus::DecodeFloat(state.RxBuffer.data(), 3 + 2 * (42 - 11)), 0.875f);

  // A whole pass: every block read and the repeated reads, each one answered.
  RecordingPanel panel;
  modbus::ModbusPollMeasurements(program.link, panel);
  EXPECT_EQ(panel.Status, 0x1234);
  for (const Held& h : HeldValues) {
    ASSERT_TRUE(panel.Values.contains(h.Symbol)) << "register " << h.Register;
    EXPECT_FLOAT_EQ(panel.Values[h.Symbol], h.Value) << "register " << h.Register;
  }
  EXPECT_NE(state.RxCount, 0) << "the last repeated read";
}

TEST_F(LibmodbusServer, TakesTheProgramsFloatWrites) {
  Server server(bridge.PathB(), 10);
  serial::MainState& state = program.state;
  for (const auto& [reg, value] : {std::pair{100, 100.0f}, std::pair{128, -2.5f}}) {
    state.TxLength = modbus::FloatWrite(state.TxBuffer, Address, uint16_t(reg), value);
    modbus::ModbusRoundTrip(program.link);
    EXPECT_EQ(state.RxCount, 8) << reg << ": the reply repeats start and count";
    EXPECT_EQ(state.RxBuffer[1], 0x10) << reg;
    const std::array<uint16_t, 2> held = server.Holding(reg);
    EXPECT_EQ(held, FloatRegisters(value)) << reg;
    EXPECT_FLOAT_EQ(modbus_get_float_dcba(held.data()), value) << reg;
  }
  EXPECT_EQ(server.Holding(100), (std::array<uint16_t, 2>{0x0000, 0xC842})) << "100.0 as 00 00 C8 42";
}

// Exception replies pass the CRC check (RxCount 5) but hold no value of the request.
TEST_F(LibmodbusServer, ExceptionRepliesAreReceivedButNothingIsTakenFromThem) {
  Server server(bridge.PathB(), 11);  // no register 10: the identification is refused
  serial::MainState& state = program.state;
  const auto exceptionReply = [&state] {
    return std::vector<uint8_t>(state.RxBuffer.begin() + 1, state.RxBuffer.begin() + 3);
  };

  EXPECT_FALSE(modbus::ModbusIdentifyRequest(program.link, Address));
  EXPECT_EQ(state.RxCount, 5);
  EXPECT_EQ(exceptionReply(), (std::vector<uint8_t>{0x84, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS}));
  EXPECT_EQ(state.DeviceType, 0) << "an exception reply holds no type code";

  RecordingPanel panel;
  modbus::ModbusPollUserText(program.link, panel);
  EXPECT_EQ(state.RxCount, 5);
  EXPECT_EQ(exceptionReply(), (std::vector<uint8_t>{0x94, MODBUS_EXCEPTION_ILLEGAL_FUNCTION}));
  EXPECT_FALSE(panel.UserText.has_value());

  const uint8_t newAddress[] = {5};
  state.TxLength = modbus::ObjectWrite(state.TxBuffer, Address, modbus::ObjectAddress, newAddress);
  modbus::ModbusRoundTrip(program.link, 200);
  EXPECT_EQ(state.RxCount, 5);
  EXPECT_EQ(exceptionReply(), (std::vector<uint8_t>{0x95, MODBUS_EXCEPTION_ILLEGAL_FUNCTION}));
}

// A server that frames only the functions it serves leaves the object frames unanswered:
// the program sees no reply and shows nothing, and its next request is answered.
TEST_F(LibmodbusServer, AnUnansweredObjectFrameLeavesTheLineInStep) {
  Server server(bridge.PathB(), 10, Unserved::Ignored);
  server.SetInput(10, 'K' << 8 | 1);
  serial::MainState& state = program.state;

  RecordingPanel panel;
  modbus::ModbusPollUserText(program.link, panel);
  EXPECT_EQ(state.RxCount, 0);
  EXPECT_FALSE(panel.UserText.has_value());
  const std::vector<uint8_t> text(modbus::UserTextLength, ' ');
  state.TxLength = modbus::ObjectWrite(state.TxBuffer, Address, modbus::ObjectUserText, text);
  modbus::ModbusRoundTrip(program.link, 200);
  EXPECT_EQ(state.RxCount, 0);

  EXPECT_TRUE(modbus::ModbusIdentifyRequest(program.link, Address));
  EXPECT_EQ(state.DeviceType, 'K');
}

}  // namespace
