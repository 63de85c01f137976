// The Windows build: Debian's packages hold no libmosquitto for the MinGW compiler, so this
// build has no MQTT client and says so.
#include <stdexcept>
#include <string>

#include "app/ctl/Commands.h"
#include "app/ctl/serve/ServeOptions.h"

namespace app {

namespace {

constexpr const char* Unavailable = "serve runs on Linux only: this Windows build has no MQTT client library";

void CheckServe(const CtlOptions&) { throw std::invalid_argument(Unavailable); }

int Serve(CtlSession&, const CtlOptions&) { throw std::invalid_argument(Unavailable); }

const std::string Usage = std::string(ServeUsage) + "      " + Unavailable + ".\n";

}  // namespace

const CtlCommand ServeCommand{"serve", Usage.c_str(), CheckServe, Serve};

}  // namespace app
