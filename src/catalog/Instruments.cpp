#include "catalog/Instruments.h"

#include <algorithm>

namespace catalog {

namespace {

using Q = Quantity;

constexpr Shown SingleCurrent[] = {{Q::I, Box::Ua}};
constexpr Shown SingleVoltage[] = {{Q::U, Box::Ua}};
constexpr Shown Frequency[] = {{Q::F, Box::Ua}};
constexpr Shown ThreeCurrents[] = {{Q::Ia, Box::Ua}, {Q::Ib, Box::Ub}, {Q::Ic, Box::Uc}};
constexpr Shown ThreeVoltages[] = {{Q::Ua, Box::Ua}, {Q::Ub, Box::Ub}, {Q::Uc, Box::Uc}};
constexpr Shown PhaseAndTotalValues[] = {
    {Q::Ia, Box::Ia}, {Q::Ib, Box::Ib}, {Q::Ic, Box::Ic}, {Q::Ua, Box::Ua}, {Q::Ub, Box::Ub},
    {Q::Uc, Box::Uc}, {Q::Pa, Box::Pa}, {Q::Pb, Box::Pb}, {Q::Pc, Box::Pc}, {Q::P, Box::P},
    {Q::Qa, Box::Qa}, {Q::Qb, Box::Qb}, {Q::Qc, Box::Qc}, {Q::Q, Box::Q},   {Q::K, Box::K},
};

constexpr const char* KtCaption = "Коэффициент трансформации тока:";
constexpr const char* KnCaption = "Коэффициент трансформации напряжения:";
constexpr Setting CurrentRatio[] = {{Q::Kt, Box::Kt, KtCaption}};
constexpr Setting VoltageRatio[] = {{Q::Kn, Box::Kn, KnCaption}};
constexpr Setting BothRatios[] = {{Q::Kt, Box::Kt, KtCaption}, {Q::Kn, Box::Kn, KnCaption}};

constexpr Setting FrequencySetpoints[] = {{Q::Fmin, Box::Min1, "Нижняя уставка:"},
                                          {Q::Fmax, Box::Max1, "Верхняяя уставка:"}};
constexpr Setting CurrentSetpoints[] = {{Q::Imin, Box::Min1, "Нижняя уставка: Imin"},
                                        {Q::Imax, Box::Max1, "Верхняяя уставка: Imax"}};
constexpr Setting VoltageSetpoints[] = {{Q::Umin, Box::Min1, "Нижняя уставка: Umin"},
                                        {Q::Umax, Box::Max1, "Верхняяя уставка: Umax"}};
constexpr Setting PowerSetpoints[] = {{Q::Pmin, Box::Min1, "Нижняя уставка: Pmin"},
                                      {Q::Pmax, Box::Max1, "Верхняяя уставка: Pmax"}};
constexpr Setting ReactiveSetpoints[] = {{Q::Qmin, Box::Min1, "Нижняя уставка: Qmin"},
                                         {Q::Qmax, Box::Max1, "Верхняяя уставка: Qmax"}};
constexpr Setting WattVarSetpoints[] = {
    {Q::Pmin, Box::Min1, "Нижняя уставка: Pmin"},
    {Q::Pmax, Box::Max1, "Верхняяя уставка: Pmax"},
    {Q::Qmin, Box::Min2, "Нижняя уставка Qmin:"},
    {Q::Qmax, Box::Max2, "Верхняяя уставка Qmax:"},
};

constexpr Q MainI[] = {Q::I};
constexpr Q MainU[] = {Q::U};
constexpr Q MainF[] = {Q::F};
constexpr Q MainPQ[] = {Q::P, Q::Q};
constexpr Q MainP[] = {Q::P};
constexpr Q MainQ[] = {Q::Q};
constexpr Q PhaseCurrents[] = {Q::Ia, Q::Ib, Q::Ic};
constexpr Q PhaseVoltages[] = {Q::Ua, Q::Ub, Q::Uc};
constexpr Q PhaseInputs[] = {Q::Ia, Q::Ib, Q::Ic, Q::Ua, Q::Ub, Q::Uc};

constexpr const char* PhaseAndTotalSnapshot = "MV94, MV95, MV96, срезы";

constexpr InstrumentType Catalogue[] = {
    {'A', "Амперметр", "MV91", "Амперметр MV91, срезы", SingleCurrent, CurrentRatio, CurrentSetpoints, MainI, MainI,
     true},
    {'B', "Вольтметр", "MV92", "Вольтметр MV92, срезы", SingleVoltage, VoltageRatio, VoltageSetpoints, MainU, MainU,
     true},
    {'C', "Частотомер", "MV93", "Частотомер MV93, срезы", Frequency, {}, FrequencySetpoints, MainF, MainF, false},
    {'K', "Ватт-варметр", "MV94", PhaseAndTotalSnapshot, PhaseAndTotalValues, BothRatios, WattVarSetpoints, MainPQ,
     PhaseInputs, true},
    {'P', "Ваттметр", "MV95", PhaseAndTotalSnapshot, PhaseAndTotalValues, BothRatios, PowerSetpoints, MainP,
     PhaseInputs, true},
    {'T', "Варметр", "MV96", PhaseAndTotalSnapshot, PhaseAndTotalValues, BothRatios, ReactiveSetpoints, MainQ,
     PhaseInputs, true},
    {'a', "Амперметр", "MV91-3", "Амперметр MV91-3, срезы", ThreeCurrents, CurrentRatio, CurrentSetpoints,
     PhaseCurrents, PhaseCurrents, false},
    {'b', "Вольтметр", "MV92-3", "Вольтметр MV92-3, срезы", ThreeVoltages, VoltageRatio, VoltageSetpoints,
     PhaseVoltages, PhaseVoltages, false},
};

std::span<const InstrumentType> inUse = Catalogue;

template <class Item>
std::optional<Box> BoxOf(std::span<const Item> items, Quantity quantity) {
  for (const Item& item : items)
    if (item.Value == quantity) return item.In;
  return std::nullopt;
}

template <class Item>
bool HasBox(std::span<const Item> items, Box box) {
  return std::any_of(items.begin(), items.end(), [box](const Item& item) { return item.In == box; });
}

template <class Item>
std::optional<Quantity> OwnQuantity(std::span<const Item> items, uint16_t QuantityFacts::*where, uint16_t at) {
  for (const Item& item : items)
    if (Facts(item.Value).*where == at) return item.Value;
  return std::nullopt;
}

std::optional<Quantity> QuantityAt(uint8_t code, uint16_t QuantityFacts::*where, uint16_t at) {
  if (const InstrumentType* type = FindType(code)) {
    if (auto q = OwnQuantity(type->Measured, where, at)) return q;
    if (auto q = OwnQuantity(type->Ratios, where, at)) return q;
    if (auto q = OwnQuantity(type->Setpoints, where, at)) return q;
  }
  // From F on, past I and U, which share the places of Ia and Ua.
  for (size_t q = size_t(Quantity::F); q < Quantities.size(); ++q)
    if (Quantities[q].*where == at) return Quantity(q);
  return std::nullopt;
}

}  // namespace

std::span<const InstrumentType> Types() { return inUse; }

TypesInUse::TypesInUse(std::span<const InstrumentType> types) : previous_(inUse) { inUse = types; }

TypesInUse::~TypesInUse() { inUse = previous_; }

const InstrumentType* FindType(uint8_t code) {
  for (const InstrumentType& type : inUse)
    if (type.Code == code) return &type;
  return nullptr;
}

std::string ModelLine(uint8_t code, uint8_t version) {
  const InstrumentType* type = FindType(code);
  return type ? std::string(type->Kind) + " " + type->Model + ", версия " + std::to_string(version) : std::string();
}

std::string AdcModels() {
  std::string models;
  for (const InstrumentType& type : inUse)
    if (type.Adc) models += (models.empty() ? "" : ", ") + std::string(type.Model);
  return models;
}

std::string AdcChannelList(const char* separator) {
  std::string list;
  for (const char* channel : AdcChannels) list += (list.empty() ? "" : separator) + std::string(channel);
  return list;
}

std::span<const Shown> MeasuredAt(const InstrumentType& type, uint8_t version) {
  const std::span<const Shown> all = type.Measured;
  if (version == 0 && !all.empty() && all.back().Value == Quantity::K) return all.first(all.size() - 1);
  return all;
}

std::optional<Box> QuantityBox(uint8_t code, Quantity quantity) {
  const InstrumentType* type = FindType(code);
  if (!type) return std::nullopt;
  if (auto box = BoxOf(type->Measured, quantity)) return box;
  if (auto box = BoxOf(type->Ratios, quantity)) return box;
  return BoxOf(type->Setpoints, quantity);
}

std::optional<Quantity> QuantityAtObject(uint8_t code, uint16_t object) {
  return QuantityAt(code, &QuantityFacts::Ft12Object, object);
}

std::optional<Quantity> QuantityAtRegister(uint8_t code, uint16_t reg) {
  return QuantityAt(code, &QuantityFacts::ModbusRegister, reg);
}

bool BoxShown(const InstrumentType& type, uint8_t version, Box box) {
  switch (box) {
    case Box::Status:
    case Box::UserText:
    case Box::Date:
    case Box::Time:
      return true;
    default:
      return HasBox(MeasuredAt(type, version), box) || HasBox(type.Ratios, box) || HasBox(type.Setpoints, box);
  }
}

}  // namespace catalog
