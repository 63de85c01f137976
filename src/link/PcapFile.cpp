#include "link/PcapFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/OutputFile.h"

namespace serial {

namespace {

constexpr uint32_t PcapMagic = 0xA1B2C3D4;  // microsecond time stamps
constexpr uint32_t SnapshotLength = 65535;
// RTAC serial event types.
constexpr uint8_t DataTxStart = 0x01;
constexpr uint8_t DataRxStart = 0x02;

// The pcap headers are written little-endian (the magic tells the reader); the RTAC serial
// header big-endian, as its link type defines it.
void Le32(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
}

void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 3; k >= 0; --k) out.push_back(uint8_t(v >> (8 * k)));
}

std::runtime_error IoError(const std::string& what, const std::string& path) {
  return std::runtime_error("I/O error: " + what + " \"" + path + "\": " + std::strerror(errno));
}

}  // namespace

std::array<uint8_t, PcapGlobalHeaderLength> PcapGlobalHeader() {
  std::vector<uint8_t> h;
  Le32(h, PcapMagic);
  h.insert(h.end(), {2, 0, 4, 0});  // version 2.4, each 16 bits
  Le32(h, 0);                       // time zone: the stamps are UTC
  Le32(h, 0);                       // accuracy of the stamps
  Le32(h, SnapshotLength);
  Le32(h, PcapLinkTypeRtacSerial);
  std::array<uint8_t, PcapGlobalHeaderLength> out;
  std::copy(h.begin(), h.end(), out.begin());
  return out;
}

std::vector<uint8_t> PcapRecord(FrameDirection direction, int64_t utcUs, std::span<const uint8_t> frame) {
  const auto seconds = uint32_t(utcUs / 1000000);
  const auto micros = uint32_t(utcUs % 1000000);
  const auto length = uint32_t(RtacHeaderLength + frame.size());
  std::vector<uint8_t> r;
  Le32(r, seconds);
  Le32(r, micros);
  Le32(r, length);  // bytes kept
  Le32(r, length);  // bytes there were
  Be32(r, seconds);
  Be32(r, micros);
  r.push_back(direction == FrameDirection::Sent ? DataTxStart : DataRxStart);
  r.insert(r.end(), {0, 0, 0});  // control lines, footer
  r.insert(r.end(), frame.begin(), frame.end());
  return r;
}

PcapFile::~PcapFile() {
  if (file_) std::fclose(file_);
}

void PcapFile::Create(const std::string& path) {
  if (file_) std::fclose(file_);
  path_ = path;
  platform::OutputFile out = platform::OpenOutputFile(path, platform::OutputMode::Replace);
  file_ = out.File;
  if (!file_) throw std::runtime_error("I/O error: cannot create \"" + path + "\": " + out.Error);
  Write(PcapGlobalHeader());
}

void PcapFile::Record(FrameDirection direction, std::span<const uint8_t> frame) {
  if (!file_ || frame.empty()) return;
  Write(PcapRecord(direction, clock_.UtcUs(), frame));
}

void PcapFile::Write(std::span<const uint8_t> bytes) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
  if (!written || std::fflush(file_) != 0) {
    std::clearerr(file_);
    throw IoError("cannot write", path_);
  }
}

}  // namespace serial
