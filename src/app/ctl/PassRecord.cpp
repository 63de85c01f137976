#include "app/ctl/PassRecord.h"

#include "app/ctl/Json.h"
#include "app/ctl/QuantityNames.h"
#include "catalog/Instruments.h"

namespace app {

bool PassValues::Empty() const {
  for (const auto& quantity : Quantities)
    if (quantity) return false;
  return !Status && !UserText && !DeviceClock;
}

void PassRecord::ShowQuantity(serial::Quantity quantity, float value) {
  if (const auto box = shell::QuantityBox(state_.DeviceType, quantity))
    values_.Quantities[size_t(*box)] = BoxValue{quantity, value};
}

void PassRecord::ShowStatus(uint16_t value) { values_.Status = value; }

void PassRecord::ShowUserText(const std::array<uint8_t, 32>& oemBytes) {
  values_.UserText = shell::UserTextUtf8(oemBytes);
}

void PassRecord::ShowDeviceClock(const std::array<uint8_t, 7>& time) { values_.DeviceClock = time; }

std::optional<serial::Quantity> BoxQuantity(uint8_t type, shell::Box box) {
  for (int q = 0; q <= int(serial::Quantity::Kn); ++q)
    if (shell::QuantityBox(type, serial::Quantity(q)) == box) return serial::Quantity(q);
  return std::nullopt;
}

std::vector<serial::Quantity> ShownQuantities(uint8_t type, uint8_t version) {
  std::vector<serial::Quantity> quantities;
  const catalog::InstrumentType* model = catalog::FindType(type);
  if (!model) return quantities;
  for (int b = 0; b < shell::BoxCount; ++b)
    if (const auto q = BoxQuantity(type, shell::Box(b)); q && catalog::BoxShown(*model, version, shell::Box(b)))
      quantities.push_back(*q);
  return quantities;
}

std::vector<QuantityRecord> PassQuantities(const PassValues& values, uint8_t type, uint8_t version) {
  std::vector<QuantityRecord> records;
  const catalog::InstrumentType* model = catalog::FindType(type);
  if (!model) return records;
  for (int b = 0; b < shell::BoxCount; ++b) {
    const auto& value = values.Quantities[size_t(b)];
    if (!value || !catalog::BoxShown(*model, version, shell::Box(b))) continue;
    const QuantityName name = NameOf(value->Quantity);
    records.push_back({shell::Box(b), value->Quantity, name.Symbol, value->Value, name.Unit});
  }
  return records;
}

std::string QuantityJson(serial::Quantity quantity, float value) {
  const QuantityName name = NameOf(quantity);
  return JsonObject().Add("quantity", name.Symbol).AddSingle("value", value).Add("unit", name.Unit).Text();
}

std::string QuantityJson(const QuantityRecord& record) { return QuantityJson(record.Quantity, record.Value); }

std::string StatusJson(uint16_t status) {
  return JsonObject().Add("quantity", "Status").AddInteger("value", status).Add("unit", "").Text();
}

}  // namespace app
