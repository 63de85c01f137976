// The protocol services over the exchange engine alone, with no window or dialog, as a command
// of mv90ctl or a gateway uses them: identify, read the settings, write one setting and see it
// acknowledged and read back, the snapshot, and the FT1.2 services that Modbus does not offer.
#include <gtest/gtest.h>

#include <map>

#include "shell/ProtocolServices.h"
#include "sim/Line.h"
#include "support/LinkFixture.h"

namespace {

using serial::Quantity;
using sim::Setpoint;

class ProtocolServicesAlone : public testing_support::LinkFixture {
 protected:
  // The main window's selectors set to reach it.
  sim::Instrument& Instrument(sim::Protocol protocol, uint8_t address) {
    window.Adr = address;
    window.Ft12 = protocol == sim::Protocol::Ft12;
    sim::Instrument& in = instruments.Add({.Type = 'K', .Version = 1, .Address = address, .LinkProtocol = protocol});
    in.Kt = 150.0f;
    in.Kn = 60.0f;
    for (size_t k = 0; k < in.Setpoints.size(); ++k) in.Setpoints[k] = 10.0f * float(k + 1);
    return in;
  }
  // The settings as the instrument holds them, for the ratios and setpoints of type K.
  static std::map<Quantity, float> HeldBy(const sim::Instrument& in) {
    const auto at = [&](Setpoint s) { return in.Setpoints[size_t(s)]; };
    return {{Quantity::Kt, in.Kt},
            {Quantity::Kn, in.Kn},
            {Quantity::Pmin, at(Setpoint::Pmin)},
            {Quantity::Pmax, at(Setpoint::Pmax)},
            {Quantity::Qmin, at(Setpoint::Qmin)},
            {Quantity::Qmax, at(Setpoint::Qmax)}};
  }

  sim::Line instruments{clock};
  shell::ProtocolServices services{link};
};

TEST_F(ProtocolServicesAlone, ReadTheSettingsAndWriteOneOverEitherProtocol) {
  instruments.AttachTo(line);
  const struct {
    sim::Protocol Protocol;
    uint8_t Address;
  } cases[] = {{sim::Protocol::Ft12, 5}, {sim::Protocol::Modbus, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Protocol == sim::Protocol::Ft12 ? "FT1.2" : "Modbus");
    sim::Instrument& in = Instrument(c.Protocol, c.Address);
    serial::InstrumentService& service = services.Selected();
    link.OpenPort();
    service.ResetLink();
    ASSERT_TRUE(service.Identify(c.Address));
    EXPECT_EQ(state.DeviceType, 'K');
    EXPECT_EQ(service.ReadSettings(), HeldBy(in));

    service.WriteSetting(Quantity::Qmax, 123.5f);
    EXPECT_TRUE(service.LastWriteAcknowledged());
    EXPECT_EQ(in.Setpoints[size_t(Setpoint::Qmax)], 123.5f);
    EXPECT_EQ(service.ReadSettings()[Quantity::Qmax], 123.5f);

    service.WriteSnapshot(321);
    const auto snapshot = service.ReadSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->Number, 321);
    EXPECT_EQ(snapshot->Values.size(), 15u);  // the measured values of type K, K included
    link.ClosePort();
  }
}

TEST_F(ProtocolServicesAlone, NoInstrumentMeansNoSettingsAndNoAcknowledgement) {
  link.OpenPort();
  serial::InstrumentService& service = services.Selected();
  state.DeviceType = 'K';
  EXPECT_EQ(service.ReadSettings(), (std::map<Quantity, float>{}));
  service.WriteSetting(Quantity::Kt, 2.0f);
  EXPECT_FALSE(service.LastWriteAcknowledged());
  EXPECT_EQ(service.ReadSnapshot(), std::nullopt);
}

TEST_F(ProtocolServicesAlone, ModbusOffersNoCalibrationAndNoAdcSamplesAndSendsNothingForThem) {
  window.Ft12 = false;
  link.OpenPort();
  serial::InstrumentService& service = services.Selected();
  EXPECT_FALSE(service.Calibrates());
  EXPECT_FALSE(service.SamplesAdc());
  EXPECT_FALSE(service.PollReadsClock());
  service.Calibrate(Quantity::Ia, 5.0f);
  EXPECT_EQ(service.ReadAdcSample(0), std::nullopt);
  EXPECT_TRUE(line.Writes().empty());
  window.Ft12 = true;
  EXPECT_TRUE(services.Selected().Calibrates());
  EXPECT_TRUE(services.Selected().SamplesAdc());
  EXPECT_TRUE(services.Selected().PollReadsClock());
}

}  // namespace
