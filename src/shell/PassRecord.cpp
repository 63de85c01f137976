#include "shell/PassRecord.h"

#include "catalog/Instruments.h"
#include "shell/QuantityNames.h"

namespace shell {

bool PassValues::Empty() const {
  for (const auto& quantity : Quantities)
    if (quantity) return false;
  return !Status && !UserText && !DeviceClock;
}

void PassRecord::ShowQuantity(serial::Quantity quantity, float value) {
  if (const auto box = QuantityBox(state_.DeviceType, quantity))
    values_.Quantities[size_t(*box)] = BoxValue{quantity, value};
}

void PassRecord::ShowStatus(uint16_t value) { values_.Status = value; }

void PassRecord::ShowUserText(const std::array<uint8_t, 32>& oemBytes) { values_.UserText = UserTextUtf8(oemBytes); }

void PassRecord::ShowDeviceClock(const std::array<uint8_t, 7>& time) { values_.DeviceClock = time; }

std::optional<serial::Quantity> BoxQuantity(uint8_t type, Box box) {
  for (int q = 0; q <= int(serial::Quantity::Kn); ++q)
    if (QuantityBox(type, serial::Quantity(q)) == box) return serial::Quantity(q);
  return std::nullopt;
}

std::vector<serial::Quantity> ShownQuantities(uint8_t type, uint8_t version) {
  std::vector<serial::Quantity> quantities;
  const catalog::InstrumentType* model = catalog::FindType(type);
  if (!model) return quantities;
  for (int b = 0; b < BoxCount; ++b)
    if (const auto q = BoxQuantity(type, Box(b)); q && catalog::BoxShown(*model, version, Box(b)))
      quantities.push_back(*q);
  return quantities;
}

std::vector<QuantityRecord> PassQuantities(const PassValues& values, uint8_t type, uint8_t version) {
  std::vector<QuantityRecord> records;
  const catalog::InstrumentType* model = catalog::FindType(type);
  if (!model) return records;
  for (int b = 0; b < BoxCount; ++b) {
    const auto& value = values.Quantities[size_t(b)];
    if (!value || !catalog::BoxShown(*model, version, Box(b))) continue;
    const QuantityName name = NameOf(value->Quantity);
    records.push_back({Box(b), value->Quantity, name.Symbol, value->Value, name.Unit});
  }
  return records;
}

}  // namespace shell
