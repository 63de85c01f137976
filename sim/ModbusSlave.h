// A Modbus RTU slave over the instrument: function 0x04 over its input registers, 0x10
// writes of ratios, setpoints and the snapshot number, and its own object functions 0x14
// (read) and 0x15 (write) laid out like the standard's file record functions. Address 0
// is the broadcast: writes are carried out, nothing is answered.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/Ft12Station.h"
#include "sim/Instrument.h"

namespace sim {

class ModbusSlave {
 public:
  explicit ModbusSlave(Instrument& instrument) : instrument_(instrument) {}

  // Whether a frame has a good CRC and is addressed to this slave or to all.
  Reach Reaches(const std::vector<uint8_t>& frame) const;
  // Answers a frame that reaches the slave; empty when nothing goes back.
  std::vector<uint8_t> Handle(const std::vector<uint8_t>& frame, int64_t atUs);
  // The exception reply to a request: its function with bit 7 set and the code.
  std::vector<uint8_t> Exception(const std::vector<uint8_t>& frame, uint8_t code) const;

 private:
  std::vector<uint8_t> ReadInputRegisters(const std::vector<uint8_t>& frame, int64_t atUs) const;
  std::vector<uint8_t> WriteMultipleRegisters(const std::vector<uint8_t>& frame, int64_t atUs);
  std::vector<uint8_t> ObjectRead(const std::vector<uint8_t>& frame) const;
  std::vector<uint8_t> ObjectWrite(const std::vector<uint8_t>& frame);
  // Nothing when stored; otherwise the exception code.
  std::optional<uint8_t> StoreObject(uint16_t object, const uint8_t* data, int length);
  std::vector<uint8_t> Reply(std::vector<uint8_t> body) const;

  Instrument& instrument_;
};

}  // namespace sim
