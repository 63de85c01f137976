// A quantity of a pass, and the status register, as the JSON objects of poll --json, snapshot
// read --json and the gateway.
#pragma once

#include <cstdint>
#include <string>

#include "shell/PassRecord.h"

namespace app {

// {"quantity":"Ua","value":230.5,"unit":"V"}: the value as the shortest number that reads
// back as the single received (null when it is no number), the unit "" for none.
std::string QuantityJson(serial::Quantity quantity, float value);
std::string QuantityJson(const shell::QuantityRecord& record);
// The status register in the same form: {"quantity":"Status","value":165,"unit":""}.
std::string StatusJson(uint16_t status);

}  // namespace app
