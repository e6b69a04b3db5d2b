/*
 * Builds small sound files in memory, writes them to a scratch content folder and loads them
 * through the content loader, to check which length, channels and rate an AudioClip takes from the
 * headers. Broken files must give no clip and one error that names the file. The fixture makes the
 * scratch folder the world's content root, and its Load keeps only the errors of the latest call.
 * Further tests reach clips through a scene's references and make them in memory without a file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineModules.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioTestFiles.h"

namespace {

using audio_test::Chunk;
using audio_test::OggPage;
using audio_test::OpusHeadPacket;
using audio_test::VorbisIdPacket;
using audio_test::Wav;
using engine::AudioClip;

class AudioClipTest : public ::testing::Test {
 protected:
  // Types are registered first because the scene test creates AudioSource components by their type
  // name.
  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::World::Options o;
    world = std::make_unique<engine::World>(std::move(o));
    engine::InstallEngine(*world, engine::EngineConfig(content.root()));
  }
  // Clears the errors first, so they belong to this call alone. Null means that the load failed or
  // that the resource is not an AudioClip; the caller does not own the result.
  AudioClip* Load(const std::string& path) {
    errors.clear();
    return dynamic_cast<AudioClip*>(world->Get<engine::ContentLoader>().LoadResource("clip", path, errors));
  }
  std::string ErrorText() const {
    std::string all;
    for (const auto& e : errors) all += e.ToString() + "\n";
    return all;
  }

  // Declared before the world, so it is destroyed after it and the content folder outlasts the
  // world that reads from it.
  audio_test::ScratchContent content;
  std::unique_ptr<engine::World> world;
  engine::ContentErrors errors;
};

// `samples` counts frames, one sample for each channel together, and not single values. That is
// why a length in seconds is samples / frequency whatever the channel count.
struct WavCase {
  const char* what;
  Wav wav;
  std::int64_t samples;
  int channels;
  int frequency;
};

// Sets only the fields that decide the plain PCM length and leaves the rest at Wav's defaults;
// cases override those afterwards.
Wav WavOf(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint32_t dataBytes) {
  Wav w;
  w.channels = channels;
  w.rate = rate;
  w.bits = bits;
  w.dataBytes = dataBytes;
  return w;
}

TEST_F(AudioClipTest, WavLengthComesFromItsHeaders) {
  std::vector<WavCase> cases;
  cases.push_back({"16-bit mono, one second", WavOf(1, 44100, 16, 88200), 44100, 1, 44100});
  // A frame is 2 channels x 2 bytes = 4 bytes, so 44100 bytes are 11025 frames, or 0.5 s at 22050
  // Hz.
  cases.push_back({"16-bit stereo, half a second", WavOf(2, 22050, 16, 44100), 11025, 2, 22050});
  {
    Wav w = WavOf(1, 8000, 8, 3001);
    // A reader that skipped just the 7 bytes and not the pad byte would look for the next chunk
    // one byte too early.
    w.before = Chunk("LIST", std::string(7, 'x'));  // odd size: padded
    cases.push_back({"8-bit with an odd-sized chunk before the data", w, 3001, 1, 8000});
  }
  {
    // That is 96000 bytes at 2 x 4 = 8 bytes a frame, so 12000 frames. With the fmt chunk last,
    // the frame size is not yet known when the data chunk is met.
    Wav w = WavOf(2, 48000, 32, 48000 * 8 / 4);
    w.encoding = 3;
    w.fmtAfterData = true;
    cases.push_back({"float, fmt chunk after the data", w, 12000, 2, 48000});
  }
  {
    // A frame is 2 x 3 = 6 bytes; 6005 / 6 gives 1000 frames and 5 bytes left over.
    Wav w = WavOf(2, 96000, 24, 6 * 1000 + 5);  // a partial frame at the end is not a frame
    w.subFormat = 1;
    cases.push_back({"24-bit extensible PCM", w, 1000, 2, 96000});
  }
  {
    Wav w = WavOf(1, 22050, 4, 1024);
    w.encoding = 0x11;  // IMA ADPCM: compressed, so the fact chunk counts the frames
    w.blockAlign = 256;
    // Differs on purpose from what the data size suggests: 1024 bytes at 4 bits would be 2048
    // frames, so 2041 can only come from the fact chunk.
    w.factFrames = 2041;
    cases.push_back({"compressed with a fact chunk", w, 2041, 1, 22050});
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const WavCase& c = cases[i];
    SCOPED_TRACE(c.what);
    // A path of its own for each case, so no case can be answered with a clip loaded before.
    const std::string path = "Audio/case" + std::to_string(i) + ".wav";
    content.Write(path, c.wav.Bytes());
    AudioClip* clip = Load(path);
    ASSERT_NE(clip, nullptr) << ErrorText();
    EXPECT_EQ(clip->samples(), c.samples);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.frequency);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), static_cast<double>(c.samples) / c.frequency);
    EXPECT_EQ(clip->format(), AudioClip::Format::Wav);
    EXPECT_EQ(clip->path(), path);
    EXPECT_EQ(clip->name(), "case" + std::to_string(i));
  }
}

TEST_F(AudioClipTest, OggLengthIsTheLastGranuleOfTheFirstStream) {
  const std::uint32_t music = 0x1234, other = 0x9999;
  // Two streams are interleaved, told apart by serial number. The larger granule 999999 belongs to
  // the other stream and -1 marks a page without a position, so the length is 88200 + 441 = 88641
  // samples, a little over 2 s.
  std::string vorbis = OggPage(0x02, 0, music, 0, VorbisIdPacket(2, 44100)) +
                       OggPage(0x00, 0, music, 1, std::string(300, 'c')) +  // comment and setup
                       OggPage(0x02, 0, other, 0, VorbisIdPacket(1, 8000)) +
                       OggPage(0x00, 44100, music, 2, std::string(600, 'a')) +
                       OggPage(0x00, 999999, other, 1, std::string(10, 'o')) +  // another stream: ignored
                       OggPage(0x00, -1, music, 3, std::string(255, 'p')) +     // no packet ends here
                       OggPage(0x04, 88200 + 441, music, 4, std::string(40, 'e'));
  content.Write("Audio/music.ogg", vorbis);
  AudioClip* clip = Load("Audio/music.ogg");
  ASSERT_NE(clip, nullptr) << ErrorText();
  EXPECT_EQ(clip->format(), AudioClip::Format::OggVorbis);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->samples(), 88641);
  EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 88641.0 / 44100);

  // Opus counts 48 kHz samples and starts after its pre-skip.
  std::string opus = OggPage(0x02, 0, 7, 0, OpusHeadPacket(1, 312)) + OggPage(0x00, 0, 7, 1, "OpusTags") +
                     OggPage(0x04, 24000 + 312, 7, 2, std::string(100, 'a'));
  content.Write("Audio/voice.opus", opus);
  clip = Load("Audio/voice.opus");
  ASSERT_NE(clip, nullptr) << ErrorText();
  EXPECT_EQ(clip->format(), AudioClip::Format::OggOpus);
  EXPECT_EQ(clip->frequency(), 48000);
  // The last granule is 24312; less the pre-skip of 312 it leaves 24000 samples, or 0.5 s at 48
  // kHz. Without the subtraction the clip would come out longer.
  EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 0.5);
}

struct BrokenCase {
  const char* path;
  std::string bytes;
  const char* expected;  // part of the message
};

TEST_F(AudioClipTest, BrokenOrUnknownFilesAreRefusedWithAMessageNamingTheFile) {
  const std::string goodWav = WavOf(1, 44100, 16, 88200).Bytes();
  Wav zeroRate = WavOf(1, 44100, 16, 100);
  zeroRate.rate = 0;
  Wav badAlign = WavOf(2, 44100, 16, 100);
  // Two 16-bit channels need 4 bytes a frame, so 3 contradicts the other header fields.
  badAlign.blockAlign = 3;
  Wav compressedNoFact = WavOf(1, 22050, 4, 100);
  // Compressed data without a fact chunk gives no frame count, and the size alone is not accepted
  // as a substitute.
  compressedNoFact.encoding = 0x11;
  compressedNoFact.blockAlign = 256;
  // Together with oggLast this makes a whole file; the cases leave out, cut or extend the second
  // page.
  const std::string oggStart = OggPage(0x02, 0, 1, 0, VorbisIdPacket(2, 44100));
  const std::string oggLast = OggPage(0x04, 44100, 1, 1, std::string(500, 'a'));

  // The cut positions matter. 12 + 8 + 16 bytes end exactly after the fmt chunk, so the file is
  // well formed but has no data chunk, while 4 bytes more end inside the next chunk's header and
  // count as cut short. The FLAC literal is split because the F would otherwise be read as another
  // digit of the \x7F escape.
  const std::vector<BrokenCase> cases = {
      {"Audio/cut.wav", goodWav.substr(0, 144), "cut short"},
      {"Audio/header.wav", goodWav.substr(0, 10), "cut short"},
      {"Audio/mid_chunk_header.wav", goodWav.substr(0, 12 + 8 + 16 + 4), "cut short"},
      {"Audio/text.wav", "hello, not a sound at all", "not a WAV file"},
      {"Audio/nodata.wav", goodWav.substr(0, 12 + 8 + 16), "no data chunk"},
      {"Audio/zerorate.wav", zeroRate.Bytes(), "0 Hz"},
      {"Audio/align.wav", badAlign.Bytes(), "inconsistent"},
      {"Audio/adpcm.wav", compressedNoFact.Bytes(), "not supported"},
      {"Audio/cut.ogg", oggStart + oggLast.substr(0, 200), "cut short"},
      {"Audio/headers_only.ogg", oggStart, "no pages after its first"},
      {"Audio/garbage_after.ogg", oggStart + oggLast + "TAG" + std::string(40, 'j'), "damaged"},
      {"Audio/flac.ogg",
       OggPage(0x02, 0, 1, 0,
               "\x7F"
               "FLAC" +
                   std::string(40, '\0')),
       "neither Vorbis nor Opus"},
      {"Audio/song.mp3", "ID3\x03 whatever", "unsupported sound format \".mp3\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    content.Write(c.path, c.bytes);
    EXPECT_EQ(Load(c.path), nullptr);
    // Exactly one error, so a fault is not reported again by later checks on the same file.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, c.path);
    EXPECT_NE(errors[0].ToString().find(c.path), std::string::npos);
    EXPECT_NE(errors[0].message.find(c.expected), std::string::npos) << errors[0].message;
  }
  EXPECT_EQ(Load("Audio/missing.wav"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("not found"), std::string::npos);
}

// Goes through scene files instead of Load: two objects naming the same path must get the same
// clip object, and one clip that cannot be read must fail the whole scene.
TEST_F(AudioClipTest, AuthoredClipReferencesResolveToOneSharedClipAndBrokenOnesFailTheScene) {
  content.Write("Audio/click.wav", WavOf(1, 8000, 16, 8000).Bytes());  // half a second
  content.Write("Scenes/Main.json", R"({"objects": [
    {"id": "a", "components": [{"type": "AudioSource", "fields": {"clip": {"clip": "Audio/click.wav"}, "playOnAwake": false}}]},
    {"id": "b", "components": [{"type": "AudioSource", "fields": {"clip": {"clip": "Audio/click.wav"}, "playOnAwake": false}}]}
  ]})");
  ASSERT_TRUE(world->LoadSceneNow("Scenes/Main.json"));
  auto sources = world->FindObjectsOfType<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  ASSERT_TRUE(sources[0]->clip());
  EXPECT_EQ(sources[0]->clip().Get(), sources[1]->clip().Get());
  EXPECT_FLOAT_EQ(sources[0]->clip()->length(), 0.5f);

  // Keeps the headers and only a few bytes of the sound, so the data chunk promises more than the
  // file holds.
  content.Write("Audio/cut.wav", WavOf(1, 8000, 16, 8000).Bytes().substr(0, 60));
  content.Write("Scenes/Broken.json", R"({"objects": [
    {"id": "a", "components": [{"type": "AudioSource", "fields": {"clip": {"clip": "Audio/cut.wav"}}}]}
  ]})");
  EXPECT_FALSE(world->LoadSceneNow("Scenes/Broken.json"));
  EXPECT_TRUE(world->log().Contains("Audio/cut.wav")) << "the report names the sound file";
  EXPECT_TRUE(world->log().Contains("cut short"));
}

TEST(AudioClipMakeTest, ClipsMadeAtRunTimeHaveTheirSizeAndNoFile) {
  // 22050 samples at 44100 Hz are 0.5 s. The two channels do not halve it, because samples are
  // counted per channel.
  auto clip = AudioClip::Make("beep", 22050, 2, 44100);
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_TRUE(clip->path().empty());
  EXPECT_EQ(clip->format(), AudioClip::Format::None);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_FLOAT_EQ(AudioClip::Make("silent", 100, 1, 0)->length(), 0.0f) << "no rate: no length, no division by 0";
}

}  // namespace
