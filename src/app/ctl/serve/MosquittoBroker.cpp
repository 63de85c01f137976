#include "app/ctl/serve/MosquittoBroker.h"

#include <mosquitto.h>

#include <chrono>
#include <stdexcept>

namespace app {

namespace {

constexpr int KeepAliveS = 30;
constexpr int MaxPauseS = 30;
constexpr int LoopWaitMs = 500;
constexpr int QualityOfService = 1;  // at least once: the broker acknowledges each message

void Check(int result, const std::string& what) {
  if (result != MOSQ_ERR_SUCCESS) throw std::invalid_argument("serve: " + what + ": " + mosquitto_strerror(result));
}

}  // namespace

MosquittoBroker::MosquittoBroker(const BrokerSettings& settings) : settings_(settings) {
  static const int initialised = mosquitto_lib_init();
  Check(initialised, "the MQTT library");
  client_ = mosquitto_new(settings_.ClientId.c_str(), true, this);
  if (!client_) throw std::invalid_argument("serve: the MQTT library could not make a client");
  mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
  Check(mosquitto_threaded_set(client_, true), "the MQTT library");
  const Message& will = settings_.Will;
  Check(mosquitto_will_set(client_, will.Topic.c_str(), int(will.Payload.size()), will.Payload.data(), QualityOfService,
                           true),
        "the will");
  if (settings_.Username)
    Check(mosquitto_username_pw_set(client_, settings_.Username->c_str(),
                                    settings_.Password ? settings_.Password->c_str() : nullptr),
          "--username");
  if (settings_.TlsCa)
    Check(mosquitto_tls_set(client_, settings_.TlsCa->c_str(), nullptr, nullptr, nullptr, nullptr),
          "--tls-ca " + *settings_.TlsCa);
  mosquitto_connect_callback_set(client_, OnConnect);
  mosquitto_disconnect_callback_set(client_, OnDisconnect);
  mosquitto_publish_callback_set(client_, OnPublish);
  thread_ = std::thread([this] { Loop(); });
}

MosquittoBroker::~MosquittoBroker() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  mosquitto_destroy(client_);
}

void MosquittoBroker::Publish(const Message& message) {
  const std::lock_guard lock(mutex_);
  retained_[message.Topic] = message.Payload;
  Send(message.Topic, message.Payload);
}

int MosquittoBroker::Send(const std::string& topic, const std::string& payload) {
  if (!connected_) return -1;
  int id = -1;
  const int result =
      mosquitto_publish(client_, &id, topic.c_str(), int(payload.size()), payload.data(), QualityOfService, true);
  return result == MOSQ_ERR_SUCCESS ? id : -1;
}

void MosquittoBroker::CloseWith(const Message& last, int timeoutMs) {
  std::unique_lock lock(mutex_);
  retained_[last.Topic] = last.Payload;
  awaited_ = Send(last.Topic, last.Payload);
  if (awaited_ >= 0)
    published_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return awaitedAcknowledged_; });
  stop_ = true;
  connected_ = false;
  mosquitto_disconnect(client_);
  lock.unlock();
  if (thread_.joinable()) thread_.join();
}

void MosquittoBroker::Loop() {
  int pauseS = 1;
  int result = mosquitto_connect(client_, settings_.Host.c_str(), settings_.Port, KeepAliveS);
  while (!stop_) {
    if (result == MOSQ_ERR_SUCCESS) result = mosquitto_loop(client_, LoopWaitMs, 1);
    if (result == MOSQ_ERR_SUCCESS || stop_) continue;
    {
      const std::lock_guard lock(mutex_);
      if (!unreachableSaid_)
        SayServe("cannot reach the broker " + settings_.Host + ":" + std::to_string(settings_.Port) + " (" +
                 mosquitto_strerror(result) + "); trying again, then every " + std::to_string(MaxPauseS) +
                 " s at most");
      unreachableSaid_ = true;
      connected_ = false;
    }
    if (connectedSinceRetry_.exchange(false)) pauseS = 1;
    PauseBeforeRetry(pauseS);
    if (!stop_) result = mosquitto_reconnect(client_);
  }
}

void MosquittoBroker::PauseBeforeRetry(int& pauseS) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(pauseS);
  while (!stop_ && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pauseS = std::min(2 * pauseS, MaxPauseS);
}

void MosquittoBroker::OnConnect(mosquitto*, void* self, int result) {
  auto& broker = *static_cast<MosquittoBroker*>(self);
  const std::lock_guard lock(broker.mutex_);
  if (result != 0) {
    SayServe(std::string("the broker refused the connection: ") + mosquitto_connack_string(result));
    return;
  }
  broker.connected_ = true;
  broker.connectedSinceRetry_ = true;
  broker.unreachableSaid_ = false;
  SayServe("connected to the broker " + broker.settings_.Host + ":" + std::to_string(broker.settings_.Port));
  for (const auto& [topic, payload] : broker.retained_) broker.Send(topic, payload);
}

void MosquittoBroker::OnDisconnect(mosquitto*, void* self, int) {
  auto& broker = *static_cast<MosquittoBroker*>(self);
  const std::lock_guard lock(broker.mutex_);
  if (broker.connected_ && !broker.stop_) SayServe("the connection to the broker was lost; reconnecting");
  broker.connected_ = false;
}

void MosquittoBroker::OnPublish(mosquitto*, void* self, int messageId) {
  auto& broker = *static_cast<MosquittoBroker*>(self);
  {
    const std::lock_guard lock(broker.mutex_);
    if (messageId == broker.awaited_) broker.awaitedAcknowledged_ = true;
  }
  broker.published_.notify_all();
}

}  // namespace app
