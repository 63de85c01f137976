#include "app/ctl/serve/GatewayMessages.h"

#include <algorithm>

#include "app/ctl/Json.h"
#include "app/ctl/QuantityJson.h"
#include "app/ctl/commands/RunRecord.h"
#include "catalog/Instruments.h"
#include "shell/CsvCells.h"
#include "shell/QuantityNames.h"

namespace app {

using serial::Quantity;

namespace {

// Home Assistant's device class of a quantity, or "" for a ratio.
const char* DeviceClass(Quantity q) {
  switch (q) {
    case Quantity::U:
    case Quantity::Ua:
    case Quantity::Ub:
    case Quantity::Uc:
    case Quantity::Umin:
    case Quantity::Umax:
      return "voltage";
    case Quantity::I:
    case Quantity::Ia:
    case Quantity::Ib:
    case Quantity::Ic:
    case Quantity::Imin:
    case Quantity::Imax:
      return "current";
    case Quantity::Pa:
    case Quantity::Pb:
    case Quantity::Pc:
    case Quantity::P:
    case Quantity::Pmin:
    case Quantity::Pmax:
      return "power";
    case Quantity::Qa:
    case Quantity::Qb:
    case Quantity::Qc:
    case Quantity::Q:
    case Quantity::Qmin:
    case Quantity::Qmax:
      return "reactive_power";
    case Quantity::K:
      return "power_factor";
    case Quantity::F:
    case Quantity::Fmin:
    case Quantity::Fmax:
      return "frequency";
    case Quantity::Kt:
    case Quantity::Kn:
      break;
  }
  return "";
}

// The setpoints and ratios are the instrument's settings, not measurements.
bool IsSetting(Quantity q) { return q >= Quantity::Fmin; }

std::string DeviceJson(const Topics& topics, uint8_t address, uint8_t type, uint8_t version) {
  const std::string model = ModelName(type);
  return JsonObject()
      .AddRaw("identifiers", JsonArray({JsonString(topics.DeviceId(address))}))
      .Add("name", model + " " + topics.Line + " " + std::to_string(address))
      .Add("model", model)
      .Add("sw_version", std::to_string(version))
      .Add("suggested_area", topics.Line)
      .Text();
}

std::string ConfigJson(const Topics& topics, uint8_t address, const std::string& device, Quantity q) {
  const shell::QuantityName name = shell::NameOf(q);
  const std::string symbol = name.Symbol;
  JsonObject config;
  config.Add("name", symbol)
      .Add("unique_id", topics.DeviceId(address) + "_" + symbol)
      .Add("state_topic", topics.State(address))
      .Add("value_template", "{{ value_json." + symbol + ".value if value_json." + symbol + " is defined else none }}");
  if (*name.Unit) config.Add("unit_of_measurement", name.Unit);
  if (*DeviceClass(q)) config.Add("device_class", DeviceClass(q));
  config.Add("state_class", "measurement");
  if (IsSetting(q)) config.Add("entity_category", "diagnostic");
  const std::vector<std::string> availability{
      JsonObject().Add("topic", topics.LineAvailability()).Text(),
      JsonObject().Add("topic", topics.Availability(address)).Text(),
  };
  return config.AddRaw("availability", JsonArray(availability))
      .Add("availability_mode", "all")
      .AddRaw("device", device)
      .Text();
}

}  // namespace

std::string Topics::LineAvailability() const { return Prefix + "/" + Line + "/availability"; }
std::string Topics::State(uint8_t address) const {
  return Prefix + "/" + Line + "/" + std::to_string(address) + "/state";
}
std::string Topics::Availability(uint8_t address) const {
  return Prefix + "/" + Line + "/" + std::to_string(address) + "/availability";
}
std::string Topics::DeviceId(uint8_t address) const {
  std::string id = Prefix + "_" + Line + "_" + std::to_string(address);
  std::replace(id.begin(), id.end(), '/', '_');
  return id;
}

std::string ModelName(uint8_t type) {
  const std::string line = catalog::ModelLine(type, 0);
  const size_t start = line.find("MV");
  return start == std::string::npos ? line : line.substr(start, line.find(',', start) - start);
}

std::string StateJson(const InstrumentPass& pass, const platform::LocalTime& time) {
  JsonObject state;
  state.Add("time", IsoLocalTime(time))
      .AddInteger("address", pass.Address)
      .Add("type", std::string(1, char(pass.Type)))
      .AddInteger("version", pass.Version)
      .Add("model", ModelName(pass.Type));
  for (const shell::QuantityRecord& q : shell::PassQuantities(pass.Values, pass.Type, pass.Version))
    state.AddRaw(q.Symbol, QuantityJson(q));
  if (pass.Values.Status) state.AddInteger("status", *pass.Values.Status);
  if (pass.Values.UserText) state.Add("user_text", *pass.Values.UserText);
  if (pass.Values.DeviceClock) state.Add("device_clock", shell::CsvDeviceClock(*pass.Values.DeviceClock));
  return state.Text();
}

std::vector<Message> DiscoveryConfigs(const Topics& topics, const std::string& discoveryPrefix, uint8_t address,
                                      uint8_t type, uint8_t version) {
  std::vector<Message> configs;
  const std::string device = DeviceJson(topics, address, type, version);
  for (const Quantity q : shell::ShownQuantities(type, version)) {
    const std::string id = topics.DeviceId(address) + "_" + shell::NameOf(q).Symbol;
    configs.push_back({discoveryPrefix + "/sensor/" + id + "/config", ConfigJson(topics, address, device, q)});
  }
  return configs;
}

}  // namespace app
