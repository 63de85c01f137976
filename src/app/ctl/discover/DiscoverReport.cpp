#include "app/ctl/discover/DiscoverReport.h"

#include <algorithm>

#include "app/ctl/Json.h"
#include "shell/ModelTable.h"

namespace app {

namespace {

constexpr size_t ProgressWidth = 79;

}  // namespace

std::string FoundLine(const FoundInstrument& f) {
  return std::to_string(f.Address) + "\t" + ProtocolName(f.Setting.LinkProtocol) + "\t" +
         std::to_string(f.Setting.Baud) + "\t" + std::string(1, char(f.Type)) + "\t" + std::to_string(f.Version) +
         "\t" + shell::ModelLine(f.Type, f.Version);
}

std::string FoundJson(const FoundInstrument& f) {
  return JsonObject()
      .AddInteger("address", f.Address)
      .Add("protocol", ProtocolName(f.Setting.LinkProtocol))
      .AddInteger("baud", f.Setting.Baud)
      .Add("type", std::string(1, char(f.Type)))
      .AddInteger("version", f.Version)
      .Add("model", shell::ModelLine(f.Type, f.Version))
      .Text();
}

std::string ProgressLine(const SweepPosition& at) {
  std::string line = std::string(ProtocolName(at.Setting.LinkProtocol)) + " " + std::to_string(at.Setting.Baud) +
                     ", address " + std::to_string(at.Address) + " (" + std::to_string(at.Sent + 1) + "/" +
                     std::to_string(at.Total) + "), found " + std::to_string(at.Found) + ", " +
                     DurationText(at.LeftMs) + " left";
  line.resize(std::max(line.size(), ProgressWidth), ' ');
  return line;
}

}  // namespace app
