// The instrument's FT1.2 information objects: the addresses the poll, the identification
// and the dialogs read and write, and the quantity a measured value, setpoint or ratio
// object holds.
#pragma once

#include <cstdint>
#include <optional>

#include "catalog/Quantities.h"
#include "link/Panel.h"

namespace ft12 {

inline constexpr uint16_t ObjectStation = 0;  // station-wide commands: interrogation, clock
inline constexpr uint16_t ObjectStatus = 121;
inline constexpr uint16_t ObjectIdentification = 122;  // version, then type code
inline constexpr uint16_t ObjectUserText = 201;
inline constexpr uint16_t ObjectSnapshot = 202;  // number, then the type's stored values

// Written by the settings dialog, one byte each.
inline constexpr uint16_t ObjectAddress = 151;
inline constexpr uint16_t ObjectBaudCode = 152;
inline constexpr uint16_t ObjectProtocol = 153;

// Calibration: the applied value of F, then Ia .. Ic (I on type A), Ua .. Uc (U on type B).
inline constexpr uint16_t ObjectCalibrationF = catalog::Facts(serial::Quantity::F).Ft12Calibration;
inline constexpr uint16_t ObjectCalibrationIa = catalog::Facts(serial::Quantity::Ia).Ft12Calibration;
inline constexpr uint16_t ObjectCalibrationUa = catalog::Facts(serial::Quantity::Ua).Ft12Calibration;

// ADC samples of the channels Ia, Ib, Ic, Ua, Ub, Uc, Vref, in that order.
inline constexpr uint16_t ObjectFirstAdcChannel = 131;

inline constexpr int UserTextLength = 32;

// The quantity of a measured value, setpoint or ratio object (1 to 16, 51 to 60, 71, 72)
// for a device type: object 2 is I on the single-phase ammeter, object 5 U on the
// single-phase voltmeter. None for other objects.
std::optional<serial::Quantity> ObjectQuantity(uint8_t deviceType, uint16_t object);
// The setpoint or ratio object of a quantity Fmin .. Qmax, Kt or Kn.
uint16_t ParameterObject(serial::Quantity quantity);

// How the value of an object other than a quantity's is encoded, and its name.
enum class ObjectValue { None, Single, Uint16, Byte, Identification, UserText, Bytes };
struct ObjectMeaning {
  const char* Name;
  ObjectValue Value;
};
// None for a quantity's object and for an object the instrument does not have.
std::optional<ObjectMeaning> DescribeObject(uint16_t object);

}  // namespace ft12
