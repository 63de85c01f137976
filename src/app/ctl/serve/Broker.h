// The MQTT broker as the gateway sees it: where its retained messages go.
#pragma once

#include <string>

#include "app/ctl/serve/GatewayMessages.h"

namespace app {

// A line of the gateway's log, on standard error (the journal, under systemd), whole at once
// whichever thread says it.
void SayServe(const std::string& line);

class Broker {
 public:
  virtual ~Broker() = default;
  // Publishes a retained message, and keeps it: each time the connection is made anew the
  // latest message of every topic goes out again, so a broker that restarted empty is whole.
  // While there is no connection the message waits for the next.
  virtual void Publish(const Message& message) = 0;
};

}  // namespace app
