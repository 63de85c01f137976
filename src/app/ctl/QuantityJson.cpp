#include "app/ctl/QuantityJson.h"

#include "app/ctl/Json.h"
#include "shell/QuantityNames.h"

namespace app {

std::string QuantityJson(serial::Quantity quantity, float value) {
  const shell::QuantityName name = shell::NameOf(quantity);
  return JsonObject().Add("quantity", name.Symbol).AddSingle("value", value).Add("unit", name.Unit).Text();
}

std::string QuantityJson(const shell::QuantityRecord& record) { return QuantityJson(record.Quantity, record.Value); }

std::string StatusJson(uint16_t status) {
  return JsonObject().Add("quantity", "Status").AddInteger("value", status).Add("unit", "").Text();
}

}  // namespace app
