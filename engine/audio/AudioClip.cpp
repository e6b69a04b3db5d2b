/*
 * Works out how long a sound lasts from its headers alone, without decoding any samples. Load
 * opens the file, picks a parser by extension and first bytes, and lets ReadWav walk the chunks or
 * ReadOgg walk the pages. The parser fills a SoundInfo, which Load turns into a clip through Make
 * before adding the path, file and format that only a loaded clip has. A parser that fails returns
 * false with the error set, and Load then returns null.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "engine/content/ContentPath.h"
#include "engine/core/PlainFile.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {

// What a parser hands back to Load. ReadOgg may have filled part of it before it fails, so the
// values count only when the parser returned true.
struct SoundInfo {
  AudioClip::Format format = AudioClip::Format::None;
  std::int64_t samples = 0;
  int channels = 0;
  int frequency = 0;
};

// Random access to a file that may be shorter than its headers claim.
class ByteReader {
 public:
  FileRead Open(const std::filesystem::path& file) { return file_.Open(file); }
  std::uint64_t size() const { return file_.size(); }
  // False unless all `n` bytes at `offset` exist.
  bool ReadAt(std::uint64_t offset, void* out, std::size_t n) {
    // Tested by subtraction so that a huge offset plus `n` cannot wrap around; the first test
    // keeps the subtraction from going below zero. With 100 bytes, reading 8 at offset 96 fails
    // because only 4 are left.
    if (offset > size() || n > size() - offset) return false;
    return file_.ReadAt(offset, out, n);
  }

 private:
  PlainFile file_;
};

// Builds the number byte by byte, so the host's byte order and the pointer's alignment do not
// matter: the bytes 44 AC give 0xAC44, which is 44100.
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const unsigned char* p) {
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint64_t Le64(const unsigned char* p) { return std::uint64_t{Le32(p)} | (std::uint64_t{Le32(p + 4)} << 32); }

// Takes exactly four characters, so "fmt " keeps its trailing space and must be compared with it.
// Unprintable bytes become '?' because the id also goes into error messages.
std::string FourCC(const unsigned char* p) {
  std::string s(reinterpret_cast<const char*>(p), 4);
  for (char& c : s)
    if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
  return s;
}

// Always four digits, highest first: 0x55 gives "0x0055".
std::string Hex16(unsigned v) {
  static const char* digits = "0123456789ABCDEF";
  std::string s = "0x";
  for (int shift = 12; shift >= 0; shift -= 4) s += digits[(v >> shift) & 0xF];
  return s;
}

// Needs one fmt and one data chunk and stops as soon as it has both, so a fact chunk counts only
// when it comes before the later of the two. The sample data itself is never read; its declared
// size is enough.
bool ReadWav(ByteReader& r, SoundInfo& out, std::string& error) {
  unsigned char riff[12];
  if (!r.ReadAt(0, riff, sizeof riff)) {
    error = "WAV file is cut short before the end of its RIFF header (" + std::to_string(r.size()) + " bytes)";
    return false;
  }
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }

  bool haveFmt = false, haveData = false, haveFact = false;
  unsigned encoding = 0, channels = 0, blockAlign = 0, bits = 0;
  std::uint32_t sampleRate = 0, factFrames = 0;
  std::uint64_t dataBytes = 0;

  // Chunks come in any order; a writer may put fmt after data or add LIST/fact chunks.
  std::uint64_t pos = 12;
  // Goes on only while a whole 8-byte chunk header fits, so the read below stays inside the file.
  // A shorter tail ends the loop and is judged after it.
  while (!(haveFmt && haveData) && pos + 8 <= r.size()) {
    unsigned char head[8];
    r.ReadAt(pos, head, sizeof head);
    const std::string id = FourCC(head);
    const std::uint64_t size = Le32(head + 4);
    const std::uint64_t body = pos + 8;
    // All in 64 bits: a declared size near 4 GB cannot wrap the sum and pass as small.
    if (body + size > r.size()) {
      error = "WAV file is cut short: its \"" + id + "\" chunk declares " + std::to_string(size) + " bytes but only " +
              std::to_string(r.size() - body) + " follow";
      return false;
    }
    if (id == "fmt ") {
      // The fields read below reach up to byte 15, so 16 bytes is the least that holds them all.
      if (size < 16) {
        error = "WAV fmt chunk is too short (" + std::to_string(size) + " bytes)";
        return false;
      }
      // Zeroed and capped at 40 bytes: a short chunk leaves zeros behind it, and a longer one is
      // read only as far as the fields used here.
      unsigned char fmt[40] = {};
      r.ReadAt(body, fmt, static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof fmt)));
      encoding = Le16(fmt);
      channels = Le16(fmt + 2);
      sampleRate = Le32(fmt + 4);
      blockAlign = Le16(fmt + 12);
      bits = Le16(fmt + 14);
      // WAVE_FORMAT_EXTENSIBLE names the real encoding in its sub-format GUID.
      if (encoding == 0xFFFE && size >= 40) encoding = Le16(fmt + 24);
      haveFmt = true;
    } else if (id == "data") {
      dataBytes = size;
      haveData = true;
    } else if (id == "fact" && size >= 4) {
      unsigned char fact[4];
      r.ReadAt(body, fact, sizeof fact);
      factFrames = Le32(fact);
      haveFact = true;
    }
    // A 5-byte chunk whose body starts at 20 is followed by one pad byte, so the next header is at
    // 26.
    pos = body + size + (size & 1);  // chunks are padded to an even size
  }

  // Here the loop ran out of file with 1 to 7 bytes left over. When `pos` is at the end, or one
  // past it because the last pad byte is absent, the messages below name the missing chunk
  // instead.
  if ((!haveFmt || !haveData) && pos < r.size()) {
    error = "WAV file is cut short inside the chunk header at byte " + std::to_string(pos);
    return false;
  }
  if (!haveFmt) {
    error = "WAV file has no fmt chunk";
    return false;
  }
  if (!haveData) {
    error = "WAV file has no data chunk";
    return false;
  }
  // Also keeps a zero `blockAlign` away from the division that counts the frames.
  if (channels == 0 || sampleRate == 0 || blockAlign == 0) {
    error = "WAV fmt chunk gives " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
            " Hz with frames of " + std::to_string(blockAlign) + " bytes";
    return false;
  }
  // The clip keeps its frequency as an int, where a larger value would turn negative.
  if (sampleRate > static_cast<std::uint32_t>(INT_MAX)) {
    error = "WAV fmt chunk gives an impossible sample rate " + std::to_string(sampleRate);
    return false;
  }

  std::int64_t frames = 0;
  const bool plainSamples = encoding == 1 || encoding == 3 || encoding == 6 || encoding == 7;
  if (plainSamples) {
    // PCM, float, A-law, mu-law: every frame has the same size.
    const unsigned expected = channels * ((bits + 7) / 8);
    // Samples take whole bytes: 2 channels of 16 bits need frames of 4 bytes, and so do 2 channels
    // of 12 bits.
    if (bits == 0 || blockAlign != expected) {
      error = "WAV fmt chunk is inconsistent: frames of " + std::to_string(blockAlign) + " bytes for " +
              std::to_string(channels) + " channels of " + std::to_string(bits) + " bits";
      return false;
    }
    // Whole frames only: 10 bytes of data in 4-byte frames count as 2.
    frames = static_cast<std::int64_t>(dataBytes / blockAlign);
  } else if (haveFact) {
    frames = factFrames;  // compressed: the fact chunk says how many frames decode
  } else {
    error = "WAV encoding " + Hex16(encoding) + " is not supported (no fact chunk gives its length)";
    return false;
  }

  out.format = AudioClip::Format::Wav;
  out.samples = frames;
  out.channels = static_cast<int>(channels);
  out.frequency = static_cast<int>(sampleRate);
  return true;
}

// Walks the pages from the start, reading only their headers: the length is the last
// granule position of the first logical stream, in that codec's sample rate.
bool ReadOgg(ByteReader& r, SoundInfo& out, std::string& error) {
  std::uint64_t pos = 0;
  bool first = true;
  std::uint32_t serial = 0;
  // Stays -1 until a later page of the stream gives a position; the first page's own position is
  // not used.
  std::int64_t lastGranule = -1;
  std::int64_t preSkip = 0;

  while (pos < r.size()) {
    unsigned char head[27];
    if (!r.ReadAt(pos, head, sizeof head)) {
      error = "Ogg file is cut short inside the page header at byte " + std::to_string(pos);
      return false;
    }
    if (std::memcmp(head, "OggS", 4) != 0) {
      error = first ? "not an Ogg file (no OggS page at the start)"
                    : "Ogg file is damaged: no page starts at byte " + std::to_string(pos);
      return false;
    }
    if (head[4] != 0) {
      error = "Ogg page at byte " + std::to_string(pos) + " has unknown version " + std::to_string(head[4]);
      return false;
    }
    const unsigned segments = head[26];
    unsigned char lacing[255];
    // The segment count is a single byte, so at most 255 entries are read and the buffer holds any
    // page's table.
    if (!r.ReadAt(pos + 27, lacing, segments)) {
      error = "Ogg file is cut short inside the page header at byte " + std::to_string(pos);
      return false;
    }
    std::uint64_t bodySize = 0;
    // Each entry is the length of one segment, and their sum is the page's body: at most 255 * 255
    // = 65025 bytes.
    for (unsigned i = 0; i < segments; ++i) bodySize += lacing[i];
    const std::uint64_t body = pos + 27 + segments;
    if (body + bodySize > r.size()) {
      error = "Ogg file is cut short: the page at byte " + std::to_string(pos) + " needs " +
              std::to_string(body + bodySize - r.size()) + " more bytes";
      return false;
    }
    const std::uint8_t flags = head[5];
    const auto granule = static_cast<std::int64_t>(Le64(head + 6));
    const std::uint32_t pageSerial = Le32(head + 14);

    if (first) {
      // Bit 0x02 marks a stream's first page, the one that carries the codec's identification
      // packet.
      if (!(flags & 0x02)) {
        error = "Ogg file does not start with the first page of a stream";
        return false;
      }
      serial = pageSerial;
      // The first packet identifies the codec.
      std::uint64_t packetSize = 0;
      // An entry of 255 means the packet goes on in the next segment and a smaller one ends it:
      // 255 then 10 make a packet of 265 bytes.
      for (unsigned i = 0; i < segments; ++i) {
        packetSize += lacing[i];
        if (lacing[i] < 255) break;
      }
      unsigned char id[30] = {};
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(packetSize, sizeof id));
      r.ReadAt(body, id, n);
      // The Vorbis identification packet is 30 bytes: the type byte 1, "vorbis", then the version,
      // the channel count at byte 11 and the sample rate at byte 12.
      if (n >= 30 && id[0] == 1 && std::memcmp(id + 1, "vorbis", 6) == 0) {
        out.format = AudioClip::Format::OggVorbis;
        out.channels = id[11];
        const std::uint32_t rate = Le32(id + 12);
        if (out.channels == 0 || rate == 0 || rate > static_cast<std::uint32_t>(INT_MAX)) {
          error = "Ogg Vorbis header gives " + std::to_string(out.channels) + " channels at " + std::to_string(rate) +
                  " Hz";
          return false;
        }
        out.frequency = static_cast<int>(rate);
      } else if (n >= 19 && std::memcmp(id, "OpusHead", 8) == 0) {
        out.format = AudioClip::Format::OggOpus;
        out.channels = id[9];
        if (out.channels == 0) {
          error = "Ogg Opus header gives 0 channels";
          return false;
        }
        // Opus positions include samples at the start that the player must throw away; they are
        // taken off the length at the end.
        preSkip = Le16(id + 10);
        out.frequency = 48000;  // Opus positions always count 48 kHz samples
      } else {
        error = "Ogg file holds neither Vorbis nor Opus sound";
        return false;
      }
      first = false;
    } else if (pageSerial == serial && granule >= 0) {
      lastGranule = granule;  // -1 marks a page on which no packet ends
    }
    // Every page moves on by at least its 27 header bytes, so the walk ends even when bodies are
    // empty.
    pos = body + bodySize;
  }

  if (first) {
    error = "Ogg file is empty";
    return false;
  }
  if (lastGranule < 0) {
    error = "Ogg file has no pages after its first one";
    return false;
  }
  // An Opus stream ending at 48312 with 312 samples to skip has 48000, one second. The floor
  // covers a stream that ends before its skip does; for Vorbis the skip is 0.
  out.samples = std::max<std::int64_t>(0, lastGranule - preSkip);
  return true;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, const std::string& contentPath,
                                           std::string& error) {
  ByteReader reader;
  if (const FileRead opened = reader.Open(file); opened != FileRead::Ok) {
    error = opened == FileRead::NotFound ? "sound file not found" : "the sound file " + FileReadText(opened);
    return nullptr;
  }
  // The player reads the whole file when it is first heard; refused here, where check sees it.
  if (reader.size() > kMaxFileBytes) {
    error = "the sound file " + FileReadText(FileRead::TooLarge);
    return nullptr;
  }
  unsigned char magic[4] = {};
  // A file under 4 bytes has no magic, so its extension alone decides, and the parser then reports
  // it as cut short or empty.
  const bool haveMagic = reader.ReadAt(0, magic, sizeof magic);
  const std::string ext = LowerExtension(file);
  const bool looksWav = haveMagic && std::memcmp(magic, "RIFF", 4) == 0;
  const bool looksOgg = haveMagic && std::memcmp(magic, "OggS", 4) == 0;

  SoundInfo info;
  bool ok = false;
  // A known extension wins over the content: RIFF data named .ogg goes to ReadOgg and is refused
  // there, while RIFF data under an unknown extension is still read as WAV.
  if (ext == ".wav" || ext == ".wave" || (looksWav && ext != ".ogg" && ext != ".oga" && ext != ".opus")) {
    ok = ReadWav(reader, info, error);
  } else if (ext == ".ogg" || ext == ".oga" || ext == ".opus" || looksOgg) {
    ok = ReadOgg(reader, info, error);
  } else {
    error = "unsupported sound format \"" + ext + "\" (WAV and Ogg Vorbis or Opus sounds are supported)";
  }
  if (!ok) return nullptr;

  // The clip is named after the file without folder or extension: "Audio/click.wav" becomes
  // "click".
  auto clip = Make(file.stem().string(), info.samples, info.channels, info.frequency);
  clip->path_ = contentPath;
  clip->file_ = file;
  clip->format_ = info.format;
  return clip;
}

// Negative values become 0, and a frequency of 0 gives a length of 0 seconds rather than a
// division by zero.
std::unique_ptr<AudioClip> AudioClip::Make(const std::string& name, std::int64_t samples, int channels, int frequency) {
  auto clip = std::make_unique<AudioClip>();
  clip->SetName(name);
  clip->samples_ = std::max<std::int64_t>(0, samples);
  clip->channels_ = std::max(0, channels);
  clip->frequency_ = std::max(0, frequency);
  return clip;
}

void AudioClip::Register(Registry& r) { r.Add<AudioClip, Object>("AudioClip"); }

}  // namespace engine
