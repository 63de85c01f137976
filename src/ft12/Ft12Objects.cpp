#include "ft12/Ft12Objects.h"

#include "catalog/Instruments.h"

namespace ft12 {

std::optional<serial::Quantity> ObjectQuantity(uint8_t deviceType, uint16_t object) {
  return catalog::QuantityAtObject(deviceType, object);
}

std::optional<ObjectMeaning> DescribeObject(uint16_t object) {
  using V = ObjectValue;
  // clang-format off
  static constexpr struct {
    uint16_t Object;
    ObjectMeaning Meaning;
  } Objects[] = {
      {ObjectStation, {"station", V::None}},
      {ObjectCalibrationF, {"calibration of F", V::Single}},
      {ObjectCalibrationIa, {"calibration of Ia", V::Single}},
      {ObjectCalibrationIa + 1, {"calibration of Ib", V::Single}},
      {ObjectCalibrationIa + 2, {"calibration of Ic", V::Single}},
      {ObjectCalibrationUa, {"calibration of Ua", V::Single}},
      {ObjectCalibrationUa + 1, {"calibration of Ub", V::Single}},
      {ObjectCalibrationUa + 2, {"calibration of Uc", V::Single}},
      {ObjectStatus, {"status", V::Uint16}},
      {ObjectIdentification, {"identification", V::Identification}},
      {ObjectFirstAdcChannel, {"ADC Ia", V::Uint16}},
      {ObjectFirstAdcChannel + 1, {"ADC Ib", V::Uint16}},
      {ObjectFirstAdcChannel + 2, {"ADC Ic", V::Uint16}},
      {ObjectFirstAdcChannel + 3, {"ADC Ua", V::Uint16}},
      {ObjectFirstAdcChannel + 4, {"ADC Ub", V::Uint16}},
      {ObjectFirstAdcChannel + 5, {"ADC Uc", V::Uint16}},
      {ObjectFirstAdcChannel + 6, {"ADC Vref", V::Uint16}},
      {ObjectAddress, {"address", V::Byte}},
      {ObjectBaudCode, {"baud rate code", V::Byte}},
      {ObjectProtocol, {"protocol", V::Byte}},
      {ObjectUserText, {"user text", V::UserText}},
      {ObjectSnapshot, {"snapshot", V::Bytes}},
  };
  // clang-format on
  for (const auto& entry : Objects)
    if (entry.Object == object) return entry.Meaning;
  return std::nullopt;
}

uint16_t ParameterObject(serial::Quantity quantity) { return catalog::Facts(quantity).Ft12Object; }

}  // namespace ft12
