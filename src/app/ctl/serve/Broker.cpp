#include "app/ctl/serve/Broker.h"

#include <iostream>

namespace app {

void SayServe(const std::string& line) { std::cerr << "mv90ctl: serve: " + line + "\n" << std::flush; }

}  // namespace app
