#include "sim/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <iterator>

namespace sim {

namespace {

constexpr int64_t DefaultCutPauseMs = 200;
constexpr int64_t DefaultLateMs = 300;
constexpr uint8_t DefaultExceptionCode = 0x02;
constexpr int MaxPorts = 16;

// Carries a message from any depth of the parsing up to ParseOptions, which returns it as text.
struct Error {
  std::string Text;
};

// Keeps empty parts and returns at least one: "K::1" gives "K", "" and "1", so the missing version
// is noticed as a bad number and the address does not slip into its place.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string Lower(std::string text) {
  // Taken as unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

int64_t Number(const std::string& text, int64_t min, int64_t max, const std::string& what) {
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end is compared too: "12x" is
  // refused, not read as 12. Empty text, a leading plus or space, and overflow fail as well.
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    throw Error{what + " must be a number from " + std::to_string(min) + " to " + std::to_string(max) + ", not '" +
                text + "'"};
  return value;
}

// Fields left out at the end keep the defaults of InstrumentConfig.
InstrumentConfig Device(const std::string& spec) {
  const auto f = Split(spec, ':');
  if (f.size() < 3 || f.size() > 5)
    throw Error{"--device wants TYPE:VERSION:ADDRESS[:PROTOCOL[:BAUD]], not '" + spec + "'"};
  InstrumentConfig c;
  // The type is case sensitive, since A and a are different models; the protocol further down is
  // not.
  if (f[0].size() != 1 || !IsKnownType(f[0][0])) throw Error{"unknown device type '" + f[0] + "' (A B C K P T a b)"};
  c.Type = f[0][0];
  c.Version = uint8_t(Number(f[1], 0, 255, "the version"));
  c.Address = uint8_t(Number(f[2], 0, 255, "the address"));
  if (f.size() > 3) {
    const std::string p = Lower(f[3]);
    if (p != "ft12" && p != "ft1.2" && p != "modbus") throw Error{"unknown protocol '" + f[3] + "' (ft12, modbus)"};
    c.LinkProtocol = p == "modbus" ? Protocol::Modbus : Protocol::Ft12;
  }
  if (f.size() > 4) {
    c.Baud = int(Number(f[4], 1, 115200, "the baud rate"));
    // Number has already bounded the value so that it fits an int; this second test narrows it to
    // the listed rates.
    if (!IsOfferedBaud(c.Baud)) throw Error{"unsupported baud rate " + f[4]};
  }
  return c;
}

std::vector<uint8_t> HexBytes(const std::string& text) {
  std::string digits;
  // Commas are dropped wherever they stand, so "00,55" and "0055" mean the same two bytes.
  std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char c) { return c != ','; });
  // With an even count of hexadecimal digits assured here, stoi below cannot fail on a pair. Empty
  // text is refused.
  if (digits.empty() || digits.size() % 2 != 0 ||
      !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); }))
    throw Error{"stray wants hexadecimal bytes such as 00,55, not '" + text + "'"};
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < digits.size(); i += 2) bytes.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Switches on one fault and leaves the others in the set as they are, so several options add up.
// Naming a kind again replaces its earlier value.
void ApplyFault(FaultSwitches& faults, const std::string& kind, const std::optional<std::string>& value) {
  // Milliseconds become microseconds: "late=50" stores 50000, plain "late" 300000. An empty value
  // as in "late=" counts as given and is refused by Number.
  const auto ms = [&](int64_t fallback) { return 1000 * (value ? Number(*value, 0, 60000, kind) : fallback); };
  const auto noValue = [&] {
    if (value) throw Error{"fault " + kind + " takes no value"};
  };
  if (kind == "noanswer") {
    noValue();
    faults.NoAnswer = true;
  } else if (kind == "badsum" || kind == "badcrc") {
    noValue();
    faults.BadChecksum = true;
  } else if (kind == "cut") {
    faults.CutPauseUs = ms(DefaultCutPauseMs);
  } else if (kind == "late") {
    faults.LateUs = ms(DefaultLateMs);
  } else if (kind == "stray") {
    // Stray has no default: without a value, HexBytes gets empty text and raises its error.
    faults.StrayBytes = HexBytes(value.value_or(""));
  } else if (kind == "readonly") {
    noValue();
    faults.ReadOnly = true;
  } else if (kind == "exception") {
    faults.ExceptionCode = uint8_t(value ? Number(*value, 1, 255, "the exception code") : DefaultExceptionCode);
  } else {
    throw Error{"unknown fault '" + kind + "' (noanswer, badsum, cut, late, stray, exception, readonly)"};
  }
}

// Takes a specification apart from the left: "3:cut=50" gives address 3, kind cut and value 50.
// Without a colon the fault belongs to the whole line.
void Fault(LineOptions& line, const std::string& spec) {
  std::string rest = spec;
  std::optional<uint8_t> address;
  if (const size_t colon = spec.find(':'); colon != std::string::npos) {
    address = uint8_t(Number(spec.substr(0, colon), 0, 255, "the fault's address"));
    rest = spec.substr(colon + 1);
  }
  std::optional<std::string> value;
  if (const size_t eq = rest.find('='); eq != std::string::npos) {
    value = rest.substr(eq + 1);
    rest = rest.substr(0, eq);
  }
  if (!address) return ApplyFault(line.LineFaults, Lower(rest), value);
  auto it = std::find_if(line.DeviceFaults.begin(), line.DeviceFaults.end(),
                         [&](const auto& entry) { return entry.first == *address; });
  // Faults for one address share an entry. The iterator is taken anew from insert, because growth
  // of the vector would invalidate the old one.
  if (it == line.DeviceFaults.end()) it = line.DeviceFaults.insert(line.DeviceFaults.end(), {*address, {}});
  ApplyFault(it->second, Lower(rest), value);
}

// Reads the options in order; --port starts the next pseudo-terminal's line.
class Parser {
 public:
  // Keeps a reference, so the arguments must outlive the parser.
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  SimOptions Run() {
    // The first line exists from the start, so devices and faults given before any --port have a
    // place to go.
    options_.Lines.emplace_back();
    while (at_ < args_.size()) Option();
    Finish();
    return options_;
  }

 private:
  void Option() {
    std::string name = args_[at_++];
    inlineValue_.reset();
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue_ = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "--help" || name == "-h") {
      options_.Help = true;
    } else if (name == "--verbose") {
      options_.Verbose = true;
    } else if (name == "--port") {
      if (started_) options_.Lines.emplace_back();
      started_ = true;
    } else if (name == "--ports") {
      ports_ = int(Number(Value(name), 1, MaxPorts, name));
    } else if (name == "--device") {
      started_ = true;
      options_.Lines.back().Devices.push_back(Device(Value(name)));
    } else if (name == "--fault") {
      started_ = true;
      Fault(options_.Lines.back(), Value(name));
    } else if (name == "--echo") {
      started_ = true;
      options_.Lines.back().Echo = true;
    } else if (name == "--turnaround-us") {
      options_.TurnaroundUs = Number(Value(name), 0, 1000000, name);
    } else if (name == "--seed") {
      seed_ = uint64_t(Number(Value(name), 0, INT64_MAX, name));
    } else if (name == "--drift") {
      drift_ = double(Number(Value(name), 0, 100, name)) / 1000;
    } else {
      throw Error{"unknown option '" + name + "'"};
    }
  }

  // A value after the equals sign wins, even when empty. Otherwise the next argument is consumed
  // whatever it looks like, including one that starts with dashes.
  std::string Value(const std::string& name) {
    if (inlineValue_) return *inlineValue_;
    if (at_ >= args_.size()) throw Error{name + " needs a value"};
    return args_[at_++];
  }

  void Finish() {
    if (ports_ && options_.Lines.size() > 1) throw Error{"--ports cannot be combined with more than one --port"};
    // Copies the one described line, devices and faults included. This comes before seeding so
    // that copied devices get seeds of their own.
    if (ports_) options_.Lines.resize(size_t(*ports_), options_.Lines.front());
    uint64_t seed = seed_;
    for (LineOptions& line : options_.Lines) {
      // The default device is added before the fault addresses are checked, so a fault can name it
      // without any --device.
      if (line.Devices.empty()) line.Devices.push_back({});
      for (const auto& [address, faults] : line.DeviceFaults)
        if (std::none_of(line.Devices.begin(), line.Devices.end(),
                         [a = address](const InstrumentConfig& d) { return d.Address == a; }))
          throw Error{"--fault names address " + std::to_string(address) + ", where its port has no device"};
      for (InstrumentConfig& d : line.Devices) {
        // Seeds run on across lines: with seed 1, two ports of two devices get 1 and 2, then 3 and
        // 4. Adding or moving a device therefore changes the values of those after it.
        d.Seed = seed++;
        d.DriftFraction = drift_;
      }
    }
  }

  const std::vector<std::string>& args_;
  size_t at_ = 0;
  std::optional<std::string> inlineValue_;
  SimOptions options_;
  // Set once a --port, --device or --fault has claimed the first line.
  bool started_ = false;
  std::optional<int> ports_;
  uint64_t seed_ = 1;
  double drift_ = 0.005;
};

}  // namespace

// Returns either options or an error text; on an error, the options read so far are dropped.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  try {
    return {Parser(args).Run(), {}};
  } catch (const Error& e) {
    return {std::nullopt, e.Text};
  }
}

const char* UsageText() {
  return R"(Usage: mv90sim [OPTION]...
Simulates a serial line of MV90 panel instruments behind a pseudo-terminal.
Prints the path of each pseudo-terminal, one per line, and serves until SIGTERM or
SIGINT. Open the path as a serial port: FT1.2 is answered at 8E1, Modbus RTU at 8N2,
each at its instrument's baud rate.

Options:
  --device TYPE:VERSION:ADDRESS[:PROTOCOL[:BAUD]]
        an instrument on the current line (repeatable). TYPE is one of
        A (MV91) B (MV92) C (MV93) K (MV94) P (MV95) T (MV96) a (MV91-3) b (MV92-3);
        PROTOCOL ft12 (default) or modbus; BAUD 1200 ... 115200 (default 19200).
        Without any, a line holds K:1:1:ft12:19200.
  --fault [ADDRESS:]KIND[=VALUE]
        switches a fault on for the device at ADDRESS, or for the whole line:
          noanswer       frames are not heard, nothing is answered
          badsum         replies carry a wrong FT1.2 checksum or Modbus CRC
          cut[=MS]       replies stop halfway for MS milliseconds (default 200)
          late[=MS]      replies start MS milliseconds late (default 300)
          stray=HEX      bytes such as 00,55 follow every reply (alone with noanswer)
          exception[=N]  Modbus requests are refused with exception code N (default 2)
          readonly       writes are acknowledged as usual, but nothing written is kept
  --echo                every byte the program sends comes back to it before the reply,
                        as through a two-wire RS-485 adapter that hears itself
  --port                starts the next pseudo-terminal; the --device, --fault and
                        --echo options that follow describe its line
  --ports N             opens N pseudo-terminals, each with the line described
  --turnaround-us N     microseconds from a request's end to its reply (default 500)
  --seed N              seed of the measured values' wander (default 1)
  --drift N             how far measured values wander, in per mille (default 5)
  --verbose             writes every frame answered to standard error
  --help                shows this text

Exit status: 0 after SIGTERM or SIGINT, 1 when no pseudo-terminal can be opened,
2 for a bad option.
)";
}

}  // namespace sim
