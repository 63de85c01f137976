// mv90ctl decode: trace lines in, the text a person reads out; each reply read against the
// request before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ctl/decode/TraceDecoder.h"
#include "link/TraceLine.h"

namespace {

// Identification over FT1.2 to address 1 and the answer of an MV91, version 2.
const char* const kFt12Identify = "12:7:45--> 68 08 08 68 43 01 A0 01 2B 01 7A 00 8B 16 ";
// The last two data bytes are the value: 02 is the version and 41 the letter A of the type. The
// length 0A counts the ten bytes from 08 to 41, and their sum, 193 hex, leaves the checksum 93.
const char* const kFt12Ammeter = "12:7:60<-- 68 0A 0A 68 08 01 A0 01 2B 01 7A 00 02 41 93 16 ";
// ParameterRead of object 53 (Imin) and its answer 0.5.
const char* const kReadImin = "12:8:0--> 68 08 08 68 43 01 A0 01 2B 01 35 00 46 16 ";
// Asks for one register, number 10 (00 0A), which holds the identification.
const char* const kModbusIdentify = "12:9:0--> 01 04 00 0A 00 01 11 C8 ";
// Here the type letter comes first, 41 then 02, the other way round from the FT1.2 answer above.
// The reply does not name its register, so the decoder can call it an identification only by the
// request before it.
const char* const kModbusAmmeter = "12:9:40<-- 01 04 02 41 02 08 A1 ";
// Reads 33 registers (00 21) from number 11 on, so a full reply has 66 data bytes (42 hex) and is
// 71 bytes long with address, function, byte count and CRC.
const char* const kModbusBlock = "12:9:50--> 01 04 00 0B 00 21 41 D0 ";

// The words for A0, 2B, 01 and 35 00 in the frames about Imin. It stops at the object number, so
// that a case adds the name and value itself.
const std::string kParameterRead = "type 160 parameter, cause 43 parameter read, common address 1, object 53";
// The words for the control byte 08 and the link address 01 with which the FT1.2 user data replies
// of the table begin. Fixed frames answer with another control byte and spell theirs out.
const std::string kReply = "C 08 (PRM 0, ACD 0, DFC 0, function 8 user data), address 1, ";

// One row of the table, used by two tests: EachFrameInWords compares the whole text,
// EveryCutAndChangedFrameIsDecoded damages the frame and compares only the time.
struct Case {
  const char* Name;
  // Order matters, as a reply is read against the request before it and a block by the type
  // identified earlier: the Modbus block case needs the identification request, its answer and
  // then the block request.
  std::vector<std::string> Before;  // lines decoded first, as the trace holds them
  std::string Line;
  // Must begin with the time padded to ten characters, blank included, such as "12:07.045 " for
  // 12:7:45, since the test of damaged frames compares just that part.
  std::string Expected;
};

// clang-format off
const Case kCases[] = {
    {"ft12 request, variable", {}, kFt12Identify,
     "12:07.045 --> FT1.2 variable, C 43 (PRM 1, FCB 0, FCV 0, function 3 user data, confirm expected), address 1, "
     "type 160 parameter, cause 43 parameter read, common address 1, object 122 identification, checksum 8B ok, end 16 ok"},
    {"ft12 identification reply names the model", {kFt12Identify}, kFt12Ammeter,
     "12:07.060 <-- FT1.2 variable, " + kReply + "type 160 parameter, cause 43 parameter read, common address 1, "
     "object 122 identification = type A version 2 (Амперметр MV91, версия 2), checksum 93 ok, end 16 ok"},
    {"ft12 value in the panel's units", {kReadImin}, "12:8:30<-- 68 0C 0C 68 08 01 A0 01 2B 01 35 00 00 00 00 3F 4A 16 ",
     "12:08.030 <-- FT1.2 variable, " + kReply + kParameterRead + " Imin = 0.500 A, checksum 4A ok, end 16 ok"},
    {"ft12 fixed frame with FCB and FCV", {}, "1:2:3--> 10 7B 01 7C 16 ",
     "01:02.003 --> FT1.2 fixed, C 7B (PRM 1, FCB 1, FCV 1, function 11 request user data class 2), address 1, "
     "checksum 7C ok, end 16 ok"},
    {"ft12 single character", {"1:2:3--> 10 40 01 41 16 "}, "1:2:30<-- E5 ",
     "01:02.030 <-- FT1.2 single character E5 (acknowledgement)"},
    {"ft12 bad checksum", {kReadImin}, "12:8:30<-- 68 0C 0C 68 08 01 A0 01 2B 01 35 00 00 00 00 3F 4B 16 ",
     "12:08.030 <-- FT1.2 variable, " + kReply + kParameterRead + " Imin = 0.500 A, checksum 4B bad (computed 4A), "
     "end 16 ok  !! bad checksum"},
    {"ft12 bad end byte", {"1:2:3--> 10 49 01 4A 16 "}, "1:2:30<-- 10 0B 01 0C 00 ",
     "01:02.030 <-- FT1.2 fixed, C 0B (PRM 0, ACD 0, DFC 0, function 11 status of link), address 1, checksum 0C ok, "
     "end 00 bad  !! bad end byte"},
    {"ft12 cut reply", {kReadImin}, "12:8:30<-- 68 0C 0C 68 08 01 A0 01 2B ",
     "12:08.030 <-- FT1.2 variable, C 08 (PRM 0, ACD 0, DFC 0, function 8 user data), address 1  !! cut: 9 of 18 bytes"},
    {"ft12 stale reply about another object", {kReadImin},
     "12:8:30<-- 68 0C 0C 68 08 01 A0 01 2B 01 36 00 33 33 33 3F E4 16 ",
     "12:08.030 <-- FT1.2 variable, " + kReply + "type 160 parameter, cause 43 parameter read, common address 1, "
     "object 54 Imax = 0.700 A, checksum E4 ok, end 16 ok  !! answers another request: object 54, asked 53"},
    {"ft12 reply from another address", {"1:2:3--> 10 5B 01 5C 16 "}, "1:2:30<-- 10 0B 02 0D 16 ",
     "01:02.030 <-- FT1.2 fixed, C 0B (PRM 0, ACD 0, DFC 0, function 11 status of link), address 2, checksum 0D ok, "
     "end 16 ok  !! answers another request: address 2, asked 1"},
    {"ft12 class 2 data by the objects' own addresses", {kFt12Identify, kFt12Ammeter, "1:2:3--> 10 7B 01 7C 16 "},
     "1:2:30<-- 68 1A 1A 68 08 01 0E 02 01 01 02 00 00 00 A0 40 00 01 02 03 03 00 00 00 90 40 00 01 02 03 DC 16 ",
     "01:02.030 <-- FT1.2 variable, " + kReply + "type 14 M_ME_TC_1 measured value, short float, 3-byte time, "
     "cause 1 periodic, common address 1, 2 objects, I = 5.000 A, Ib = 4.500 A, checksum DC ok, end 16 ok"},
    {"ft12 clock confirmation", {"1:2:3--> 10 7A 01 7B 16 "},
     "1:2:30<-- 68 0F 0F 68 08 01 67 01 07 01 00 00 E2 0B 05 09 04 07 11 90 16 ",
     "01:02.030 <-- FT1.2 variable, " + kReply + "type 103 C_CS_NA_1 clock synchronisation, cause 7 activation "
     "confirmation, common address 1, object 0, time 2017-07-04 09:05:03.042, checksum 90 ok, end 16 ok"},
    {"no reply", {kReadImin}, "12:8:13<-- ", "12:08.013 <-- no reply"},
    {"modbus request", {}, kModbusIdentify,
     "12:09.000 --> Modbus, address 1, function 04 read input registers, registers 10 to 10 (1), CRC ok"},
    {"modbus identification reply", {kModbusIdentify}, kModbusAmmeter,
     "12:09.040 <-- Modbus, address 1, function 04 read input registers, 2 bytes, identification type A version 2 "
     "(Амперметр MV91, версия 2), CRC ok"},
    {"modbus block shows what the identified type shows", {kModbusIdentify, kModbusAmmeter, kModbusBlock},
     "12:9:60<-- 01 04 42 00 12 00 00 48 42 00 00 A0 40 33 33 A3 40 66 66 A6 40 00 00 66 43 00 00 67 43 00 00 68 43 00 "
     "00 80 3F 00 00 00 40 00 00 40 40 00 00 80 40 00 00 A0 40 00 00 C0 40 00 00 E0 40 00 00 00 41 66 66 66 3F 2D DD ",
     "12:09.060 <-- Modbus, address 1, function 04 read input registers, 66 bytes, status 0012, I = 5.000 A, CRC ok"},
    {"modbus exception", {kModbusIdentify}, "12:9:40<-- 01 84 02 C2 C1 ",
     "12:09.040 <-- Modbus, address 1, function 84 read input registers, exception 02 illegal data address, CRC ok"},
    {"modbus bad CRC shows no value", {kModbusIdentify}, "12:9:40<-- 01 04 02 41 02 08 A0 ",
     "12:09.040 <-- Modbus, address 1, function 04 read input registers, 2 bytes, CRC bad  !! bad CRC"},
    {"modbus cut reply", {kModbusBlock}, "12:9:60<-- 01 04 42 00 12 00 00 48 ",
     "12:09.060 <-- Modbus, address 1, function 04 read input registers, 66 bytes, CRC bad  !! cut: 8 of 71 bytes; "
     "bad CRC"},
    // The CRC register is 0 after a frame and its CRC, so a 00 after them passes the check.
    {"modbus stray byte after a reply", {kModbusIdentify}, "12:9:40<-- 01 04 02 41 02 08 A1 00 ",
     "12:09.040 <-- Modbus, address 1, function 04 read input registers, 2 bytes, identification type A version 2 "
     "(Амперметр MV91, версия 2), CRC ok  !! 1 byte after the frame"},
    {"modbus reply from another address", {"12:9:0--> 02 04 00 0A 00 01 11 FB "}, kModbusAmmeter,
     "12:09.040 <-- Modbus, address 1, function 04 read input registers, 2 bytes, identification type A version 2 "
     "(Амперметр MV91, версия 2), CRC ok  !! answers another request: address 1, asked 2"},
    {"modbus reply to a shorter read", {kModbusBlock}, kModbusAmmeter,
     "12:09.040 <-- Modbus, address 1, function 04 read input registers, 2 bytes, status 4102, CRC ok  "
     "!! answers another request: 2 data bytes, asked 66"},
    {"modbus float write", {}, "1:2:3--> 01 10 00 64 00 02 04 00 00 C8 42 23 85 ",
     "01:02.003 --> Modbus, address 1, function 10 write multiple registers, registers 100 to 101 (2), Kt = 100.0, "
     "CRC ok"},
    {"modbus object write", {}, "1:2:3--> 01 15 01 00 00 00 00 01 00 01 05 DE 62 ",
     "01:02.003 --> Modbus, address 1, function 15 object write, object 1 address = 5, CRC ok"},
    {"modbus user text", {"1:2:3--> 01 14 00 00 00 00 00 C9 00 00 0E FC "},
     "1:2:30<-- 01 14 22 21 06 54 65 73 74 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 "
     "20 20 20 62 7E ",
     "01:02.030 <-- Modbus, address 1, function 14 object read, object 201 user text = "
     "\"Test                            \", CRC ok"},
    // A two-wire adapter hears the request before the reply; a reply that is the request's
    // own bytes (a Modbus object write) is no echo.
    {"ft12 echo, then the reply", {"1:2:3--> 10 40 01 41 16 "}, "1:2:30<-- 10 40 01 41 16 E5 ",
     "01:02.030 <-- echo of the request, then FT1.2 single character E5 (acknowledgement)"},
    {"modbus echo, then the reply", {kModbusIdentify}, "12:9:40<-- 01 04 00 0A 00 01 11 C8 01 04 02 41 02 08 A1 ",
     "12:09.040 <-- echo of the request, then Modbus, address 1, function 04 read input registers, 2 bytes, "
     "identification type A version 2 (Амперметр MV91, версия 2), CRC ok"},
    {"modbus echo alone", {kModbusIdentify}, "12:9:40<-- 01 04 00 0A 00 01 11 C8 ",
     "12:09.040 <-- Modbus, address 1, function 04 read input registers, 0 bytes, CRC ok  !! 3 bytes after the "
     "frame; answers another request: 0 data bytes, asked 2"},
};
// clang-format on

TEST(CtlDecode, EachFrameInWords) {
  for (const Case& c : kCases) {
    // A new decoder for each case, so that no request or identified type carries over from the row
    // before.
    app::TraceDecoder decoder;
    // A refused line here would leave the decoder without the request the case relies on, so the
    // test stops instead of reporting a misleading difference in the text below.
    for (const std::string& line : c.Before) ASSERT_TRUE(decoder.Decode(line)) << c.Name << ": " << line;
    EXPECT_EQ(decoder.Decode(c.Line).value_or("(not a trace line)"), c.Expected) << c.Name;
  }
}

// Writes a trace line from its head, which holds time and marker, and the bytes: 8B becomes "8B "
// with its blank. The digits are upper case because the decoder refuses lower case ones. With no
// bytes the head alone is left, the form of a receive that read nothing.
std::string TraceText(const std::string& head, const std::vector<uint8_t>& bytes) {
  static const char* const hex = "0123456789ABCDEF";
  std::string line = head;
  for (uint8_t b : bytes) line += {hex[b >> 4], hex[b & 0x0F], ' '};
  return line;
}

// Every frame of the table cut at every length and changed at every byte still reads as a
// line of text (the sanitizer builds catch a read past the bytes that came).
TEST(CtlDecode, EveryCutAndChangedFrameIsDecoded) {
  for (const Case& c : kCases) {
    const auto line = serial::ParseTraceLine(c.Line);
    ASSERT_TRUE(line) << c.Name;
    // The time is written without padding, as the trace has it: minute 12, second 7 and
    // millisecond 45 give "12:7:45--> ".
    const std::string head = std::to_string(line->Minute) + ":" + std::to_string(line->Second) + ":" +
                             std::to_string(line->Millisecond) +
                             (line->Direction == serial::FrameDirection::Sent ? "--> " : "<-- ");
    std::vector<std::vector<uint8_t>> variants;
    // Cuts run from no bytes to one short of the whole frame; the whole one is covered by the test
    // above. A 16-byte frame gives 16 cuts and 48 changes, 64 variants, while the "no reply" case
    // has no bytes and so gives none.
    for (size_t n = 0; n < line->Bytes.size(); ++n)
      variants.emplace_back(line->Bytes.begin(), line->Bytes.begin() + std::ptrdiff_t(n));
    for (size_t k = 0; k < line->Bytes.size(); ++k)
      for (uint8_t b : {uint8_t(0x00), uint8_t(0xFF), uint8_t(line->Bytes[k] ^ 0x01)}) {
        // One byte differs at a time, as each variant starts from the whole frame. A 68 becomes
        // 00, FF and 69; where the byte already is 00 or FF, one of the three is the frame
        // unchanged.
        variants.push_back(line->Bytes);
        variants.back()[k] = b;
      }
    for (const std::vector<uint8_t>& bytes : variants) {
      // The earlier lines are decoded afresh for each variant, so that what one damaged frame
      // leaves in a decoder cannot change how the next is read.
      app::TraceDecoder decoder;
      for (const std::string& before : c.Before) decoder.Decode(before);
      const auto decoded = decoder.Decode(TraceText(head, bytes));
      // Damage to the frame must not make the line refused: its time, marker and hex are still
      // well formed, and faults in the bytes belong in the decoded text.
      ASSERT_TRUE(decoded) << c.Name;
      // Only the time, ten characters with its blank, is the same for every variant; what follows
      // depends on the damage.
      EXPECT_EQ(decoded->substr(0, 10), c.Expected.substr(0, 10)) << c.Name;
    }
  }
}

// A Modbus reply at address 0x10 or 0x68 begins as an FT1.2 frame would: its good CRC tells.
TEST(CtlDecode, ProtocolIsRecognisedFrameByFrame) {
  // One decoder takes all three frames, FT1.2, Modbus and FT1.2 again, so a protocol remembered
  // from the frame before would show as a wrong name.
  app::TraceDecoder decoder;
  decoder.Decode(kFt12Identify);
  // Starts with 10 like a fixed FT1.2 frame, but that one has five bytes and ends in 16; this is a
  // Modbus read of register 10 at address 16.
  const std::string modbus = decoder.Decode("1:2:3--> 10 04 00 0A 00 01 12 89 ").value_or("");
  EXPECT_EQ(modbus.substr(0, 34), "01:02.003 --> Modbus, address 16, ") << modbus;
  // The same first byte again, now on a true fixed frame: 40 and 01 add up to the checksum 41, and
  // 16 ends it.
  const std::string ft12 = decoder.Decode("1:2:4--> 10 40 01 41 16 ").value_or("");
  EXPECT_EQ(ft12.substr(0, 26), "01:02.004 --> FT1.2 fixed,") << ft12;
}

// The rows sit on both sides of each limit: minute 59 and 60, millisecond 999 and 1000. The others
// break the form, with a blank before the marker, lower case hex, a single digit, no blank between
// bytes or no marker at all.
TEST(CtlDecode, LinesThatAreNotTraceLinesAreRefused) {
  struct Line {
    const char* Text;
    bool Trace;
  };
  // clang-format off
  const Line lines[] = {
      {"12:7:45--> 10 40 01 41 16 ", true},
      {"12:7:45--> 10 40 01 41 16\r", true},  // the last blank trimmed, the CR of the line end left
      {"5:3:7<-- ", true},
      {"59:59:999<-- E5 ", true},
      {"60:0:0--> E5 ", false},
      {"1:2:1000--> E5 ", false},
      {"12:7:45 --> E5 ", false},
      {"12:7:45--> e5 ", false},
      {"12:7:45--> 10 4 ", false},
      {"12:7:45--> 1040 ", false},
      {"12:7:45", false},
      {"", false},
      {"I/O error", false},
  };
  // clang-format on
  for (const Line& line : lines) {
    app::TraceDecoder decoder;
    // Only acceptance is compared here; the words are the business of the table above.
    EXPECT_EQ(decoder.Decode(line.Text).has_value(), line.Trace) << line.Text;
  }
  const auto parsed = serial::ParseTraceLine("59:8:7<-- 00 FF 7A ");
  ASSERT_TRUE(parsed);
  // The weights give each field its own decimal digits, 59, 008 and 007, so one comparison also
  // catches fields that were swapped.
  EXPECT_EQ(parsed->Minute * 1000000 + parsed->Second * 1000 + parsed->Millisecond, 59008007);
  EXPECT_EQ(parsed->Direction, serial::FrameDirection::Received);
  // These three bytes form no complete frame of either protocol: the parser only turns hex into
  // bytes, and judging them is left to the decoder.
  EXPECT_EQ(parsed->Bytes, (std::vector<uint8_t>{0x00, 0xFF, 0x7A}));
}

}  // namespace
