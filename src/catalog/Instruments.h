// The catalogue of instrument types: for each type code, its model line, the quantities it
// measures and the boxes of the main window that show them, its transformer ratios and
// setpoints with the captions of their rows in the settings dialog, its main quantities, its
// calibration items and whether it has ADC samples. The panel, the polls, the dialogs and the
// measurement log all read it; where each quantity lives in the protocols is in Quantities.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "catalog/Quantities.h"

namespace catalog {

// The value boxes of the main window, by role. The dialogs name their boxes after them.
enum class Box {
  Ua,
  Ub,
  Uc,
  Ia,
  Ib,
  Ic,
  Pa,
  Pb,
  Pc,
  P,
  Qa,
  Qb,
  Qc,
  Q,
  K,
  Kn,
  Kt,
  Min1,
  Max1,
  Min2,
  Max2,
  Status,
  UserText,
  Date,
  Time,
};
inline constexpr int BoxCount = int(Box::Time) + 1;

// A measured quantity and the box that shows it.
struct Shown {
  Quantity Value;
  Box In;
};

// A ratio or setpoint: the box that shows it, which names its row of the settings dialog,
// and the caption of that row.
struct Setting {
  Quantity Value;
  Box In;
  const char* Caption;
};

struct InstrumentType {
  uint8_t Code;
  const char* Kind;             // "Амперметр"
  const char* Model;            // "MV91"
  const char* SnapshotCaption;  // of the snapshot dialog's group
  // In the order of the class 2 data and the FT1.2 snapshot. The power factor K, when the
  // type has one, is last, and measured from version 1 on.
  std::span<const Shown> Measured;
  std::span<const Setting> Ratios;     // Kt before Kn
  std::span<const Setting> Setpoints;  // each pair lower first
  std::span<const Quantity> Main;      // read once more at the end of a Modbus pass
  std::span<const Quantity> Calibration;
  bool Adc;  // has the ADC samples of the channels AdcChannels
};

// The channels of the ADC samples, read from consecutive FT1.2 objects.
inline constexpr const char* AdcChannels[] = {"Ia", "Ib", "Ic", "Ua", "Ub", "Uc", "Vref"};

// The types in use: the catalogue's own unless a test put others in its place.
std::span<const InstrumentType> Types();
// Puts other types in place of the catalogue's for its lifetime (tests of a new type).
class TypesInUse {
 public:
  explicit TypesInUse(std::span<const InstrumentType> types);
  ~TypesInUse();
  TypesInUse(const TypesInUse&) = delete;
  TypesInUse& operator=(const TypesInUse&) = delete;

 private:
  std::span<const InstrumentType> previous_;
};

// None for a code outside the catalogue.
const InstrumentType* FindType(uint8_t code);
// "Амперметр MV91, версия 3"; empty for an unknown type.
std::string ModelLine(uint8_t code, uint8_t version);
// The models of the types that have ADC samples, as "MV91, MV92".
std::string AdcModels();
// The ADC channels joined by the separator, as "Ia|Ib".
std::string AdcChannelList(const char* separator);
// The measured quantities an instrument of this version has: K only from version 1 on.
std::span<const Shown> MeasuredAt(const InstrumentType& type, uint8_t version);
// The box that shows a quantity for a type, whatever the version; none when the type lacks it.
std::optional<Box> QuantityBox(uint8_t code, Quantity quantity);
// The quantity a type keeps at an FT1.2 object or from a Modbus register: one of the type's
// own first (object 2 is I on the single-phase ammeter), else any from F on, whatever the type
// (a reader of a trace may not know it). None for an object or register that holds no quantity.
std::optional<Quantity> QuantityAtObject(uint8_t code, uint16_t object);
std::optional<Quantity> QuantityAtRegister(uint8_t code, uint16_t reg);
// Whether the main window shows the box for the type and version. EditStatus, EditUserText,
// EditDate and EditTime always are (the last two then follow the protocol, not the type).
bool BoxShown(const InstrumentType& type, uint8_t version, Box box);

}  // namespace catalog
