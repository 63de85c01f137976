#include "shell/ModelTable.h"

namespace shell {

namespace {

// The boxes whose visibility the model table sets, in the order of Box.
constexpr Box ValueBoxes[] = {Box::Ua, Box::Ub,   Box::Uc,   Box::Ia,   Box::Ib,   Box::Ic,     Box::Pa,      Box::Pb,
                              Box::Pc, Box::P,    Box::Qa,   Box::Qb,   Box::Qc,   Box::Q,      Box::K,       Box::Kn,
                              Box::Kt, Box::Min1, Box::Max1, Box::Min2, Box::Max2, Box::Status, Box::UserText};

}  // namespace

bool IsKnownType(uint8_t type) { return catalog::FindType(type) != nullptr; }

void ApplyModelTable(const PanelBoxes& boxes, ui::Label& label1, uint8_t type, uint8_t version) {
  const catalog::InstrumentType* model = catalog::FindType(type);
  if (!model) return;
  label1.SetCaption(ModelLine(type, version));
  for (Box box : ValueBoxes) boxes[box].SetVisible(catalog::BoxShown(*model, version, box));
}

}  // namespace shell
