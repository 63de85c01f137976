#include "app/ctl/CtlOptions.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "catalog/BaudRates.h"

namespace app {

int ParseWholeNumber(const std::string& option, const std::string& value, int min, int max) {
  size_t used = 0;
  long n = 0;
  try {
    // stol stops at the first character that is no digit, and used tells where: "12x" gives 12
    // with used 2 against a size of 3, which is refused below. When stol throws, used goes back to
    // 0, which no text but an empty one matches, and that has its own test.
    n = std::stol(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (value.empty() || used != value.size() || n < min || n > max)
    throw std::invalid_argument(option + " needs a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", not '" + value + "'");
  return int(n);
}

CtlOptions ParseCtlOptions(const std::vector<std::string>& args) {
  CtlOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.Help = true;
      continue;
    }
    if (a == "--version" && o.Command.empty()) {
      o.Version = true;
      continue;
    }
    if (!o.Command.empty()) {
      o.Arguments.push_back(a);
      continue;
    }
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    if (a == "--port") {
      o.Port = value();
    } else if (a == "--baud") {
      o.Baud = ParseWholeNumber(a, value(), catalog::SlowestBaud, catalog::FastestBaud);
      if (!catalog::BaudCode(*o.Baud)) throw std::invalid_argument("--baud must be one of " + catalog::BaudListText());
    } else if (a == "--address") {
      o.Address = ParseWholeNumber(a, value(), 0, 255);
    } else if (a == "--timeout") {
      o.TimeoutS = ParseWholeNumber(a, value(), 1, 1000000);
    } else if (a == "--pcap") {
      o.Pcap = value();
    } else if (a == "--trace") {
      o.Trace = value();
    } else if (a == "--reply-timeout") {
      o.ReplyTimeoutMs = ParseWholeNumber(a, value(), 1, 60000);
    } else if (a == "--protocol") {
      o.Protocol = value();
      if (*o.Protocol != "ft12" && *o.Protocol != "modbus")
        throw std::invalid_argument("--protocol must be ft12 or modbus");
    } else if (a.rfind("--", 0) == 0) {
      throw std::invalid_argument("unknown option " + a);
    } else {
      o.Command = a;
    }
  }
  if (!o.Help && !o.Version && o.Command.empty()) throw std::invalid_argument("no command given");
  return o;
}

bool CommandArguments::Has(const std::string& flag) const {
  return std::find(Flags.begin(), Flags.end(), flag) != Flags.end();
}

std::optional<std::string> CommandArguments::Value(const std::string& option) const {
  const auto it = Values.find(option);
  return it == Values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void CheckOutputPath(const std::string& what, const std::string& path) {
  if (path == "-") return;
  std::error_code error;
  const auto status = std::filesystem::status(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw std::invalid_argument(what + ": " + path + " is not a regular file; nothing was sent");
}

namespace {

// The options that name a file the command writes as given (adc's --file is not among them:
// its save dialog may add an extension).
constexpr const char* OutputOptions[] = {"--csv", "--report", "--out"};

}  // namespace

CommandArguments ParseCommandArguments(const std::string& command, const std::vector<std::string>& args,
                                       const std::vector<std::string>& valueOptions,
                                       const std::vector<std::string>& flags, size_t words) {
  const auto known = [](const std::vector<std::string>& list, const std::string& a) {
    return std::find(list.begin(), list.end(), a) != list.end();
  };
  CommandArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (known(valueOptions, a)) {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      parsed.Values[a] = args[++i];
    } else if (known(flags, a)) {
      parsed.Flags.push_back(a);
    } else if (a.rfind("--", 0) == 0) {
      throw std::invalid_argument(command + ": unknown option " + a);
    } else {
      parsed.Words.push_back(a);
    }
  }
  if (parsed.Words.size() != words)
    throw std::invalid_argument(command + ": expected " + std::to_string(words) + " argument(s), got " +
                                std::to_string(parsed.Words.size()));
  for (const char* option : OutputOptions)
    if (const auto path = parsed.Value(option)) CheckOutputPath(command + ": " + option, *path);
  return parsed;
}

}  // namespace app
