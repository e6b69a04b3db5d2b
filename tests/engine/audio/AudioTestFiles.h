/*
 * Builds small WAV and Ogg files in memory and gives each test a folder to put them in. The Put
 * functions append numbers with the lowest byte first, the order both formats use, and the chunk,
 * page and packet builders stand on them. Fields are written as given, without checks, so a test
 * can also describe a file that contradicts itself. ScratchContent then writes the bytes below a
 * root that a test hands to the engine as its content folder.
 */
#pragma once
// Sound files written byte by byte for the audio tests, and a scratch content folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace audio_test {

// Shifts and masks give the same bytes on any machine: 0x1234 becomes 34 12.
inline void Put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
inline void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// The low half goes first, which keeps the whole number in lowest-byte-first order.
inline void Put64(std::string& s, std::uint64_t v) {
  Put32(s, static_cast<std::uint32_t>(v));
  Put32(s, static_cast<std::uint32_t>(v >> 32));
}
// The size field leaves out the pad byte: a body of 7 bytes is stored as size 7 but takes 4 + 4 +
// 7 + 1 = 16 bytes. `id` must be exactly four characters, as it is written without a length.
inline std::string Chunk(const std::string& id, const std::string& body) {
  std::string s = id;
  Put32(s, static_cast<std::uint32_t>(body.size()));
  s += body;
  if (body.size() % 2) s += '\0';
  return s;
}

struct Wav {
  std::uint16_t encoding = 1;  // PCM
  std::uint16_t channels = 1;
  std::uint32_t rate = 44100;
  std::uint16_t bits = 16;
  std::uint32_t dataBytes = 0;
  std::uint16_t blockAlign = 0;  // 0: channels * bytes per sample
  std::uint16_t subFormat = 0;   // non-zero: write a 40-byte extensible fmt chunk
  std::string before;            // chunks written between fmt and data
  bool fmtAfterData = false;
  std::int64_t factFrames = -1;  // >= 0: write a fact chunk

  std::string Bytes() const {
    std::string fmt;
    // 0xFFFE marks the extensible form, where the real encoding stands in `subFormat` further on,
    // so `encoding` is then ignored.
    Put16(fmt, subFormat ? 0xFFFE : encoding);
    Put16(fmt, channels);
    Put32(fmt, rate);
    // Bits are rounded up to whole bytes, so 24-bit stereo gives 2 * 3 = 6. Compressed sound has
    // blocks instead of frames, so a test sets `blockAlign` itself.
    const std::uint16_t align = blockAlign ? blockAlign : static_cast<std::uint16_t>(channels * ((bits + 7) / 8));
    Put32(fmt, rate * align);
    Put16(fmt, align);
    Put16(fmt, bits);
    if (subFormat) {
      // The 22 bytes still to come are 2 + 4 + 2 + 14; with the 16 before and this size field the
      // chunk has 40.
      Put16(fmt, 22);
      Put16(fmt, bits);
      Put32(fmt, 0);
      Put16(fmt, subFormat);
      fmt += std::string(14, '\x01');  // rest of the GUID
    }
    std::string fact;
    if (factFrames >= 0) {
      std::string body;
      Put32(body, static_cast<std::uint32_t>(factFrames));
      fact = Chunk("fact", body);
    }
    const std::string data = Chunk("data", std::string(dataBytes, '\x10'));
    std::string chunks =
        fmtAfterData ? before + fact + data + Chunk("fmt ", fmt) : Chunk("fmt ", fmt) + before + fact + data;
    std::string s = "RIFF";
    // The RIFF size covers the word WAVE and the chunks, but not the 8 bytes in front: 88200 data
    // bytes give 88236 in a file of 88244.
    Put32(s, static_cast<std::uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
  }
};

// One Ogg page holding one whole packet.
inline std::string OggPage(std::uint8_t flags, std::int64_t granule, std::uint32_t serial, std::uint32_t sequence,
                           const std::string& packet) {
  // A packet's length is a run of 255s closed by a smaller value: 600 becomes 255, 255, 90, and
  // 255 becomes 255, 0. That closing value is needed even when it is 0. The number of entries must
  // fit in one byte, so a packet can have at most 65024 bytes.
  std::string lacing;
  size_t left = packet.size();
  while (left >= 255) {
    lacing += static_cast<char>(255);
    left -= 255;
  }
  lacing += static_cast<char>(left);
  std::string s = "OggS";
  s += '\0';
  s += static_cast<char>(flags);
  Put64(s, static_cast<std::uint64_t>(granule));
  Put32(s, serial);
  Put32(s, sequence);
  Put32(s, 0);  // checksum: not read
  s += static_cast<char>(lacing.size());
  return s + lacing + packet;
}

inline std::string VorbisIdPacket(std::uint8_t channels, std::uint32_t rate) {
  std::string p = "\x01vorbis";
  Put32(p, 0);
  p += static_cast<char>(channels);
  Put32(p, rate);
  Put32(p, 0);
  Put32(p, 128000);
  Put32(p, 0);
  p += '\xB8';
  p += '\x01';
  return p;  // 30 bytes
}

inline std::string OpusHeadPacket(std::uint8_t channels, std::uint16_t preSkip) {
  std::string p = "OpusHead";
  p += '\x01';
  p += static_cast<char>(channels);
  Put16(p, preSkip);
  Put32(p, 44100);
  Put16(p, 0);
  p += '\0';
  return p;  // 19 bytes
}

// A content folder of its own per test (and per process: other builds run the same tests).
class ScratchContent {
 public:
  // The folder is named after the running test, so an object may be made only while a test runs,
  // as a fixture member is.
  ScratchContent() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised tests have slashes in their names, which would turn into nested folders.
    for (char& c : name)
      if (c == '/') c = '_';
    root_ = std::filesystem::temp_directory_path() / ("rs_audio_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~ScratchContent() {
    // With an error code the removal does not throw, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  void Write(const std::string& path, const std::string& bytes) const {
    const auto file = root_ / path;
    // Creates folders such as Audio on first use, as opening a stream does not.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace audio_test
