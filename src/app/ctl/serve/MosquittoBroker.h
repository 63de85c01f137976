// The broker reached with libmosquitto (MQTT 3.1.1), on a thread of its own: the connection
// is made, kept alive and made again with a growing pause (1 s up to 30 s) without holding
// up the line, and each new connection publishes the retained messages again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/ctl/serve/Broker.h"

struct mosquitto;

namespace app {

struct BrokerSettings {
  std::string Host;
  int Port = 1883;
  std::string ClientId;
  std::optional<std::string> Username;
  std::optional<std::string> Password;
  std::optional<std::string> TlsCa;  // the certificate authority's file: TLS, the broker's certificate checked
  Message Will;                      // published retained by the broker when the connection dies
};

class MosquittoBroker final : public Broker {
 public:
  // std::invalid_argument for settings the library refuses (a CA file it cannot use); the
  // connection itself is made in the background.
  explicit MosquittoBroker(const BrokerSettings& settings);
  ~MosquittoBroker() override;
  MosquittoBroker(const MosquittoBroker&) = delete;
  MosquittoBroker& operator=(const MosquittoBroker&) = delete;

  void Publish(const Message& message) override;
  // Publishes the last message, waits (at most timeoutMs) until the broker has it, then
  // disconnects cleanly, so that the will is not published.
  void CloseWith(const Message& last, int timeoutMs);

 private:
  static void OnConnect(mosquitto* client, void* self, int result);
  static void OnDisconnect(mosquitto* client, void* self, int result);
  static void OnPublish(mosquitto* client, void* self, int messageId);
  void Loop();
  void PauseBeforeRetry(int& pauseS);
  // With the lock held: sends one message when connected; its message id, or -1.
  int Send(const std::string& topic, const std::string& payload);

  BrokerSettings settings_;
  mosquitto* client_ = nullptr;
  std::mutex mutex_;
  std::condition_variable published_;
  std::map<std::string, std::string> retained_;
  bool connected_ = false;
  bool unreachableSaid_ = false;
  int awaited_ = -1;  // the message id CloseWith waits for
  bool awaitedAcknowledged_ = false;
  std::atomic<bool> connectedSinceRetry_{false};  // the pause before a retry starts again at 1 s
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace app
