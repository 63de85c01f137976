// What the MQTT gateway publishes: its topics, the state of an instrument after a pass, and
// the Home Assistant discovery configs that make each instrument one device with a sensor
// per quantity. Pure functions of what the line brought.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "shell/PassRecord.h"

namespace app {

struct Message {
  std::string Topic;
  std::string Payload;
};

// PREFIX/LINE/...: the topics of one line.
struct Topics {
  std::string Prefix;
  std::string Line;

  std::string LineAvailability() const;             // PREFIX/LINE/availability
  std::string State(uint8_t address) const;         // PREFIX/LINE/ADDRESS/state
  std::string Availability(uint8_t address) const;  // PREFIX/LINE/ADDRESS/availability
  std::string DeviceId(uint8_t address) const;      // PREFIX_LINE_ADDRESS, '/' as '_'
};

inline constexpr const char* Online = "online";
inline constexpr const char* Offline = "offline";

// An instrument identified as type and version, with what its pass brought.
struct InstrumentPass {
  uint8_t Address;
  uint8_t Type;
  uint8_t Version;
  const shell::PassValues& Values;
};

// One JSON object: time (ISO 8601 with its UTC offset), address, type, version, model,
// each quantity the panel shows and the pass brought by its symbol ({"quantity":"Ua",
// "value":230.5,"unit":"V"}), status, user text and, over FT1.2, the instrument's clock.
std::string StateJson(const InstrumentPass& pass, const platform::LocalTime& time);

// A retained config under DISCOVERY/sensor/<unique id>/config for each quantity the panel
// shows for the type and version.
std::vector<Message> DiscoveryConfigs(const Topics& topics, const std::string& discoveryPrefix, uint8_t address,
                                      uint8_t type, uint8_t version);

// "MV94", "MV91-3": the model in the model line of the type.
std::string ModelName(uint8_t type);

}  // namespace app
