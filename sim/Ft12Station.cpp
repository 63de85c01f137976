#include "sim/Ft12Station.h"

#include "sim/Ft12Frames.h"

namespace sim {

namespace {

constexpr uint8_t SingleAck = 0xE5;
constexpr uint8_t BroadcastAddress = 255;

// Control field bits.
constexpr uint8_t Prm = 0x40;
constexpr uint8_t Fcb = 0x20;
constexpr uint8_t Fcv = 0x10;
// Same bit as Fcb; the direction of the frame tells which is meant.
constexpr uint8_t Acd = 0x20;
constexpr uint8_t FunctionMask = 0x0F;

// Function codes of the primary.
constexpr uint8_t ResetLink = 0;
constexpr uint8_t UserDataConfirm = 3;
constexpr uint8_t UserDataNoReply = 4;
constexpr uint8_t LinkStatus = 9;
constexpr uint8_t Class1 = 10;
constexpr uint8_t Class2 = 11;

// Function codes of the secondary.
constexpr uint8_t Ack = 0;
constexpr uint8_t UserDataResponse = 8;
constexpr uint8_t StatusOfLink = 11;
constexpr uint8_t NotImplemented = 15;

}  // namespace

Reach Ft12Station::Reaches(const std::vector<uint8_t>& frame) const {
  if (!Ft12FrameSound(frame)) return Reach::None;
  const bool fixed = frame[0] == Ft12StartFixed;
  const uint8_t control = frame[fixed ? 1 : 4];
  const uint8_t address = frame[fixed ? 2 : 5];
  if (!(control & Prm)) return Reach::None;
  if (address == BroadcastAddress) return Reach::Broadcast;
  return address == instrument_.Address() ? Reach::Own : Reach::None;
}

std::vector<uint8_t> Ft12Station::Handle(const std::vector<uint8_t>& frame, int64_t atUs) {
  const bool fixed = frame[0] == Ft12StartFixed;
  const uint8_t control = frame[fixed ? 1 : 4];
  if (Reaches(frame) == Reach::Broadcast) {
    const uint8_t function = control & FunctionMask;
    if (!fixed && (function == UserDataConfirm || function == UserDataNoReply)) AnswerUserData(frame, atUs);
    return {};
  }
  const bool counted = control & Fcv;
  const bool fcb = control & Fcb;
  if (counted && lastFcb_ == fcb) return lastAnswer_;
  std::vector<uint8_t> answer = Serve(control, frame, atUs);
  if (counted) {
    lastFcb_ = fcb;
    lastAnswer_ = answer;
  }
  return answer;
}

std::vector<uint8_t> Ft12Station::Serve(uint8_t control, const std::vector<uint8_t>& frame, int64_t atUs) {
  const bool fixed = frame[0] == Ft12StartFixed;
  switch (control & FunctionMask) {
    case ResetLink:
      lastFcb_.reset();
      return {SingleAck};
    case LinkStatus:
      return Fixed(StatusOfLink);
    case Class1: {
      const auto asdu = objects_.Class1(atUs);
      if (!asdu) return {SingleAck};  // no class 1 data
      return Variable(*asdu);
    }
    case Class2:
      return Variable(objects_.Class2(atUs));
    case UserDataConfirm:
      if (fixed) break;
      return AnswerUserData(frame, atUs);
    case UserDataNoReply:
      if (fixed) break;
      AnswerUserData(frame, atUs);
      return {};
    default:
      break;
  }
  return Fixed(NotImplemented);
}

std::vector<uint8_t> Ft12Station::AnswerUserData(const std::vector<uint8_t>& frame, int64_t atUs) {
  // Drops 68 L L 68 C A in front and CS 16 behind: a 20-byte frame holds a 12-byte ASDU.
  const std::vector<uint8_t> asdu(frame.begin() + 6, frame.end() - 2);
  const auto reply = objects_.UserData(asdu, atUs);
  if (reply) return Variable(*reply);
  // The single character has no control field and could not show ACD, so a full frame acknowledges
  // while class 1 data waits.
  if (objects_.Class1Pending()) return Fixed(Ack);
  return {SingleAck};
}

std::vector<uint8_t> Ft12Station::Fixed(uint8_t function) const {
  // With class 1 data waiting, link status 11 becomes 0x2B.
  return Ft12FixedFrame(function | AccessDemand(), instrument_.Address());
}

std::vector<uint8_t> Ft12Station::Variable(const std::vector<uint8_t>& asdu) const {
  return Ft12VariableFrame(UserDataResponse | AccessDemand(), instrument_.Address(), asdu);
}

uint8_t Ft12Station::AccessDemand() const { return objects_.Class1Pending() ? Acd : 0; }

}  // namespace sim
