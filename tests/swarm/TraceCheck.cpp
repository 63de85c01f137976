/*
 * Compares the trace file with the log of the simulated line, picking up at each call where the
 * last one ended. Check flushes the trace, takes the text added since from NewText, cuts it at the
 * line ends and gives each line to Match, which holds it to the next unmatched write or read.
 * Three positions carry over between calls: offset_ in the file and the counts of writes and reads
 * matched so far. A mismatch leaves through Require as a Violation.
 */
#include "TraceCheck.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "Violation.h"

namespace swarm {

namespace {

std::string ReadFrom(const std::filesystem::path& path, size_t offset) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(std::streamoff(offset));
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// "M:S:ms--> 68 0C ... \r\n": the marker and the bytes in hex, a blank after each.
bool ParseBytes(const std::string& hex, std::vector<uint8_t>& bytes) {
  // Three characters make a byte: "68 0C " is read at 0 and 3, while "68 0" fails on its short
  // second group. Empty text is valid and gives no bytes.
  for (size_t i = 0; i < hex.size(); i += 3) {
    if (i + 3 > hex.size() || hex[i + 2] != ' ') return false;
    bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return true;
}

}  // namespace

TraceCheck::TraceCheck(serial::TraceFile& trace, const std::filesystem::path& folder,
                       const platform::SimulatedLine& line)
    : trace_(trace), path_(folder / serial::TraceFile::FileName), keptPath_(folder / "io_debug.1.txt"), line_(line) {}

// The trace is emptied in place at its size limit, so one stream reads it all through the run.
std::string TraceCheck::NewText() {
  std::error_code ignored;
  const size_t size = std::filesystem::file_size(path_, ignored);
  std::string text;
  if (size < offset_) {
    // Emptied at the size limit since the last check: the rest is in the kept copy.
    text = ReadFrom(keptPath_, offset_);
    // With offset_ at 900 and a file of 120 bytes, the kept copy is read from 900 and the file
    // from 0.
    offset_ = 0;
  }
  if (size == offset_) return text;
  if (!in_.is_open()) in_.open(path_, std::ios::binary);
  // A read that came up short leaves the fail bit set, and seekg would not move the stream until
  // it is cleared.
  in_.clear();
  in_.seekg(std::streamoff(offset_));
  std::string now(size - offset_, '\0');
  in_.read(now.data(), std::streamsize(now.size()));
  now.resize(size_t(in_.gcount()));
  offset_ += now.size();
  return text + now;
}

void TraceCheck::Check() {
  trace_.Flush();
  const std::string text = NewText();
  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    Match(text.substr(start, end - start));
    start = end + 2;
  }
  Require(start == text.size(), "the trace ends in a broken line: " + text.substr(start));
  // Match shows that each line is the next one in the log; only the counts show that no entry was
  // left out at the end.
  Require(writesSeen_ == line_.Writes().size(), "a frame written to the line is missing from the trace");
  Require(readsSeen_ == line_.Reads().size(), "bytes read from the line are missing from the trace");
}

void TraceCheck::Match(const std::string& line) {
  const size_t sent = line.find("--> ");
  const size_t received = line.find("<-- ");
  const size_t marker = sent != std::string::npos ? sent : received;
  std::vector<uint8_t> bytes;
  Require(marker != std::string::npos && ParseBytes(line.substr(marker + 4), bytes), "a broken trace line: " + line);
  if (sent != std::string::npos) {
    const auto& writes = line_.Writes();
    Require(writesSeen_ < writes.size() && writes[writesSeen_].Bytes == bytes,
            "the trace line " + line + " is not the frame the line carried next");
    ++writesSeen_;
    return;
  }
  if (bytes.empty()) return;  // a receive that read nothing
  const auto& reads = line_.Reads();
  Require(readsSeen_ < reads.size() && reads[readsSeen_].Bytes == bytes,
          "the trace line " + line + " is not what the program read next");
  ++readsSeen_;
}

}  // namespace swarm
