// A capture of the frames on the line for Wireshark and tshark: a pcap file (the classic
// format, microsecond time stamps) of link type RTAC serial (LINKTYPE_RTAC_SERIAL, 250), one
// frame a record. Its 12-byte header says whether the frame was sent or received; which
// protocol the payload is, the reader is told ("Decode As" rtacser.data: iec60870_101 for
// FT1.2, mbrtu for Modbus RTU).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace serial {

enum class FrameDirection { Sent, Received };

inline constexpr uint32_t PcapLinkTypeRtacSerial = 250;
inline constexpr int PcapGlobalHeaderLength = 24;
inline constexpr int PcapRecordHeaderLength = 16;
inline constexpr int RtacHeaderLength = 12;

// The file's header: magic, version 2.4, time zone and accuracy 0, snapshot length, link type.
std::array<uint8_t, PcapGlobalHeaderLength> PcapGlobalHeader();
// One record: its header (time, lengths), the RTAC serial header (the same time, the event
// DATA_TX_START or DATA_RX_START, no control lines, footer 0), then the frame.
std::vector<uint8_t> PcapRecord(FrameDirection direction, int64_t utcUs, std::span<const uint8_t> frame);

class PcapFile {
 public:
  explicit PcapFile(platform::Clock& clock) : clock_(clock) {}
  ~PcapFile();
  PcapFile(const PcapFile&) = delete;
  PcapFile& operator=(const PcapFile&) = delete;

  // Creates or empties the file and writes its header; throws the I/O error.
  void Create(const std::string& path);
  // Appends the frame with the clock's time and writes it out, so that a reader sees every
  // frame while the program runs; nothing for a frame of no bytes. Throws the I/O error.
  void Record(FrameDirection direction, std::span<const uint8_t> frame);

 private:
  void Write(std::span<const uint8_t> bytes);

  platform::Clock& clock_;
  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace serial
