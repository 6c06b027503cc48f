/*
 * Checks that sound files become clips with the right samples, and that bad files give a reason
 * and a silent clip. The WAV tests build their files byte by byte from a WavLayout, write them
 * into a temporary assets folder and load them through AudioClip::Load, reading the harness log
 * for messages. Other tests load the packaged sounds, and the OGG tests hand bytes straight to
 * detail::DecodeAudio without a harness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "engine/audio/audio_clip.h"

using namespace engine;
using audio_test::AudioTest;
namespace fs = std::filesystem;

namespace {

// Lowest byte first, as WAV files store numbers: 22050 is 0x5622 and becomes 22 56 00 00.
std::string U32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}
std::string U16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// The defaults describe a valid mono 16-bit file, so a test sets only what it is about. Values are
// written as given, without checks, which lets a layout describe a file the loader must refuse.
struct WavLayout {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  std::string data;
  std::string extraChunk;      // placed before "fmt "
  bool extensible = false;
  int64_t declaredData = -1;   // data chunk size as written (-1: the real size)
};

// Built from the inside out, because each chunk's size has to be known before its header can be
// written.
std::string Wav(const WavLayout& w) {
  // Bytes per frame: two channels of 16 bits give 4.
  uint16_t block = static_cast<uint16_t>(w.channels * w.bits / 8);
  std::string fmt = U16(w.extensible ? 0xFFFE : w.format) + U16(w.channels) + U32(w.rate) + U32(w.rate * block) +
                    U16(block) + U16(w.bits);
  // The extensible form moves the real format code into an extension of 22 bytes: 2 for the valid
  // bits, 4 for the speaker mask, 2 for the format and 14 of filler for the rest of the
  // identifier.
  if (w.extensible) fmt += U16(22) + U16(w.bits) + U32(w.channels == 1 ? 4 : 3) + U16(w.format) + std::string(14, '\x10');
  std::string body = "WAVE" + w.extraChunk + "fmt " + U32(static_cast<uint32_t>(fmt.size())) + fmt + "data" +
                     U32(static_cast<uint32_t>(w.declaredData >= 0 ? w.declaredData : w.data.size())) + w.data;
  return "RIFF" + U32(static_cast<uint32_t>(body.size())) + body;
}

// Going through uint16_t keeps the two's complement bits, so -7 is written as F9 FF.
std::string Samples16(std::initializer_list<int16_t> v) {
  std::string s;
  for (int16_t x : v) s += U16(static_cast<uint16_t>(x));
  return s;
}

// A run whose assets folder is a fresh temp folder the test writes files into.
class AudioClipFiles : public AudioTest {
 protected:
  // The base SetUp must run first: it creates the harness whose data folder is used here, and it
  // saves the old assets path that the base TearDown puts back.
  void SetUp() override {
    AudioTest::SetUp();
    dir_ = h->dataDir() / "assets";
    fs::create_directories(dir_ / "Audio");
    Application::SetAssetsPath(dir_.string());
  }
  void Write(const std::string& rel, const std::string& bytes) {
    // The stream is a temporary, so the file is closed by the end of the statement and complete
    // before a test loads it.
    std::ofstream(dir_ / rel, std::ios::binary) << bytes;
  }
  fs::path dir_;
};

}  // namespace

TEST_F(AudioClipFiles, WavFormatsDecodeToSixteenBitFrames) {
  struct Case {
    const char* name;
    WavLayout layout;
    int channels, frequency, samples;
    std::vector<int16_t> first;
  };
  WavLayout mono8;
  mono8.bits = 8;
  mono8.rate = 8000;
  // The length is passed explicitly because the data contains a zero byte, which would end the
  // string early. Eight-bit WAV samples are unsigned around 0x80, so 0xFF becomes 127 * 256 and
  // 0x40 becomes -64 * 256.
  mono8.data = std::string("\x80\xFF\x00\x40", 4);
  WavLayout stereo16;
  stereo16.channels = 2;
  stereo16.rate = 44100;
  // Six values make three frames, since samples() counts frames per channel while data() holds
  // both channels interleaved.
  stereo16.data = Samples16({1, -1, 32767, -32768, 100, 200});
  WavLayout ext;
  ext.extensible = true;
  ext.data = Samples16({5, 6, 7});
  WavLayout oddChunk;  // an odd-sized chunk is padded to an even length before the next one
  // The chunk declares 3 bytes and is followed by one pad byte. A reader that ignored the padding
  // would look for "fmt " one byte too early.
  oddChunk.extraChunk = "LIST" + U32(3) + "abc" + std::string(1, '\0');
  oddChunk.data = Samples16({-7, 9});
  WavLayout oddData;  // a whole frame and a stray byte
  // Three bytes hold one 16-bit frame, and the expected result drops the last byte.
  oddData.data = Samples16({42}) + "x";
  const std::vector<Case> cases = {
      {"mono8", mono8, 1, 8000, 4, {0, 127 * 256, -128 * 256, -64 * 256}},
      {"stereo16", stereo16, 2, 44100, 3, {1, -1, 32767, -32768, 100, 200}},
      {"extensible", ext, 1, 22050, 3, {5, 6, 7}},
      {"oddchunk", oddChunk, 1, 22050, 2, {-7, 9}},
      {"odddata", oddData, 1, 22050, 1, {42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(std::string("Audio/") + c.name + ".wav", Wav(c.layout));
    // Loaded without its extension, so this also covers finding the .wav file by its bare name.
    AudioClip* clip = AudioClip::Load(std::string("Audio/") + c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.frequency);
    EXPECT_EQ(clip->samples(), c.samples);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.samples) / c.frequency);
    EXPECT_EQ(clip->data(), c.first);
  }
  EXPECT_FALSE(h->LogContains("AudioClip:")) << "good files log nothing";
}

// For each bad path the test checks the exact log line, the empty clip, that a second load returns
// the same clip without logging again, and that playing it does no harm.
TEST_F(AudioClipFiles, MissingOrCorruptFileLogsOnceAndGivesASilentClip) {
  struct Case {
    const char* path;
    std::string bytes;  // empty path content: not written
    // Kept apart from the content so that an empty file, which is written, differs from a missing
    // one, which is not.
    bool write;
    const char* why;
  };
  WavLayout noData;
  WavLayout bits24;
  bits24.bits = 24;
  // Six bytes are two whole 24-bit samples, so the bit depth is what gets the file refused and not
  // a broken length.
  bits24.data = std::string(6, '\1');
  WavLayout threeCh;
  threeCh.channels = 3;
  threeCh.data = std::string(6, '\1');
  WavLayout floats;
  floats.format = 3;
  floats.bits = 32;
  floats.data = std::string(8, '\0');
  WavLayout zeroRate;
  zeroRate.rate = 0;
  zeroRate.data = Samples16({1});
  std::string noDataBytes = Wav(noData);
  // The empty data chunk is just its 4-byte tag and 4-byte size, so cutting 8 bytes removes it
  // entirely.
  noDataBytes = noDataBytes.substr(0, noDataBytes.size() - 8);  // drop the (empty) data chunk
  std::string noFmt = "RIFF" + U32(12) + "WAVE" + "data" + U32(2) + "ab";
  // The format chunk is present but has 8 bytes, half of the 16 that the basic fields need.
  std::string shortFmt = "RIFF" + U32(20) + "WAVE" + "fmt " + U32(8) + "12345678";
  const std::vector<Case> cases = {
      {"Audio/nothing_here.wav", "", false, "no such file"},
      {"Audio/nothing_here_either", "", false, "no such file"},
      {"Audio/text.wav", "this is not sound at all", true, "not a WAV or OGG Vorbis file"},
      {"Audio/empty.ogg", "", true, "the file is empty"},
      {"Audio/nodata.wav", noDataBytes, true, "the WAV file has no data chunk"},
      {"Audio/nofmt.wav", noFmt, true, "the WAV file has no format chunk"},
      {"Audio/shortfmt.wav", shortFmt, true, "the WAV format chunk is too short"},
      {"Audio/deep.wav", Wav(bits24), true, "WAV samples of 24 bits are not supported"},
      {"Audio/surround.wav", Wav(threeCh), true, "WAV files with 3 channels are not supported"},
      {"Audio/float.wav", Wav(floats), true, "the WAV sample format 3 is not supported"},
      {"Audio/norate.wav", Wav(zeroRate), true, "the WAV sample rate 0 is out of range"},
      {"Audio/broken.ogg", "OggS" + std::string(200, '\x5A'), true, "the OGG Vorbis data could not be decoded"},
      {"../outside.wav", "", false, "the path must stay inside the assets folder"},
      {"/etc/passwd", "", false, "the path must stay inside the assets folder"},
  };
  AudioSource* src = Source("S");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.write) Write(c.path, c.bytes);
    // Cleared per case, so the counts below cover this file alone.
    h->ClearLog();
    AudioClip* clip = AudioClip::Load(c.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 0);
    EXPECT_EQ(clip->length(), 0.0f);
    // The name is the file name without folder or extension, even when nothing could be loaded.
    EXPECT_EQ(clip->name(), fs::path(c.path).stem().string());
    std::string line = std::string("AudioClip: cannot load '") + c.path + "': " + c.why;
    EXPECT_EQ(h->LogCount(line), 1) << "expected: " << line;
    EXPECT_EQ(AudioClip::Load(c.path), clip) << "the same silent clip, no second line";
    EXPECT_EQ(h->LogCount("AudioClip:"), 1);
    // A silent clip plays like any other and ends at once.
    src->clip = clip;
    src->Play();
    src->PlayOneShot(clip);
    h->Step();
    EXPECT_FALSE(src->isPlaying());
  }
}

// The header promises 1000 bytes but three samples fill only 6. The clip is kept with those
// samples, unlike the files above that come back silent.
TEST_F(AudioClipFiles, ShortDataChunkKeepsWhatIsThereWithAWarning) {
  WavLayout w;
  w.data = Samples16({1, 2, 3});
  w.declaredData = 1000;
  Write("Audio/cut.wav", Wav(w));
  AudioClip* clip = AudioClip::Load("Audio/cut.wav");
  EXPECT_EQ(clip->samples(), 3);
  EXPECT_TRUE(h->LogContains("AudioClip: 'Audio/cut.wav': the WAV data chunk is cut short (6 of 1000 bytes)"));
}

// Runs on the plain fixture, whose assets path is the source tree, so these are the real sounds.
TEST_F(AudioTest, PackagedSoundsLoadFromTheAssetsFolder) {
  struct Case {
    const char* path;
    float minLength, maxLength;
  };
  const std::vector<Case> cases = {
      {"Audio/button_click", 0.03f, 0.3f},   {"Audio/play_click", 0.05f, 0.5f},
      {"Audio/right_feedback", 0.2f, 1.5f},  {"Audio/wrong_feedback", 0.2f, 1.5f},
      {"Audio/item_pick", 0.05f, 0.5f},      {"Audio/error", 0.1f, 1.0f},
      {"Audio/menu_music.ogg", 3.0f, 8.0f},  {"Audio/game_music", 3.0f, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    AudioClip* clip = AudioClip::Load(c.path);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_GE(clip->length(), c.minLength);
    EXPECT_LE(clip->length(), c.maxLength);
    int peak = 0;
    // Widened to int before abs, because 32768, the size of the lowest sample, does not fit in 16
    // bits.
    for (int16_t s : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << "audible";
  }
  EXPECT_FALSE(h->LogContains("AudioClip:"));
  // The loops decode to whole bars: 8 beats at 100 a minute, 16 at 140.
  EXPECT_EQ(AudioClip::Load("Audio/menu_music")->samples(), 8 * 22050 * 60 / 100);
  // 16 beats at 140 a minute are exactly 151200 samples, about 6.9 seconds. A loop with even a few
  // samples of padding fails this and would drift from the beat.
  EXPECT_EQ(AudioClip::Load("Audio/game_music")->samples(), 16 * 22050 * 60 / 140);
  EXPECT_EQ(AudioClip::Load("Audio/menu_music"), AudioClip::Load("Audio/menu_music.ogg")) << "one clip per file";
}

// Files that once crashed, leaked or asked for gigabytes in the OGG decoder, and damage done to a
// real file: each is refused with a reason or decodes to whole frames, never worse.
TEST(OggDecoding, DamagedFilesAreRefusedOrDecodeSafely) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> inputs;
  // Files added to the test data folder are picked up by themselves, and the file name becomes the
  // trace label.
  for (auto& e : fs::directory_iterator(COOKING_TEST_DATA)) {
    std::ifstream in(e.path(), std::ios::binary);
    inputs.emplace_back(e.path().filename().string(),
                        std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  ASSERT_GE(inputs.size(), 4u);
  std::ifstream music(std::string(COOKING_SOURCE_ASSETS) + "/Audio/menu_music.ogg", std::ios::binary);
  std::vector<uint8_t> good((std::istreambuf_iterator<char>(music)), std::istreambuf_iterator<char>());
  // Guarantees that the fixed cuts and the damaged positions below 4000 lie inside the file.
  ASSERT_GT(good.size(), 4000u);
  for (size_t cut : {size_t(4), size_t(58), size_t(200), good.size() / 2, good.size() - 1})
    inputs.emplace_back("cut at " + std::to_string(cut), std::vector<uint8_t>(good.begin(), good.begin() + cut));
  // Steps of 61 bytes change one byte in each of 66 copies, from position 0 to 3965, which spreads
  // the damage over the start of the file.
  for (size_t at = 0; at < 4000; at += 61) {
    auto damaged = good;
    damaged[at] ^= 0xA5;
    inputs.emplace_back("byte " + std::to_string(at) + " flipped", damaged);
  }
  for (auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    detail::DecodedAudio out;
    std::string error, warning;
    // Either outcome is accepted as long as it is consistent: success means one or two channels
    // and a non-empty whole number of frames, refusal means an error text and no samples.
    if (detail::DecodeAudio(bytes, out, error, warning)) {
      EXPECT_TRUE(out.channels == 1 || out.channels == 2);
      EXPECT_EQ(out.pcm.size() % static_cast<size_t>(out.channels), 0u);
      EXPECT_GT(out.pcm.size(), 0u);
    } else {
      EXPECT_FALSE(error.empty());
      EXPECT_TRUE(out.pcm.empty());
    }
  }
}

TEST(OggDecoding, APackagedFileDecodesWhole) {
  std::ifstream music(std::string(COOKING_SOURCE_ASSETS) + "/Audio/menu_music.ogg", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(music)), std::istreambuf_iterator<char>());
  detail::DecodedAudio out;
  std::string error, warning;
  ASSERT_TRUE(detail::DecodeAudio(bytes, out, error, warning)) << error;
  // An empty warning sets a full decode apart from one that succeeded with something to report.
  EXPECT_TRUE(warning.empty());
  // The samples are interleaved, so the count is divided by the channels before the rate: 105840
  // mono samples at 22050 Hz are 4.8 seconds.
  double seconds = static_cast<double>(out.pcm.size()) / out.channels / out.frequency;
  EXPECT_GT(seconds, 3.0);
  EXPECT_LT(seconds, 8.0);
  int16_t loudest = 0;
  for (int16_t s : out.pcm) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(s)));
  EXPECT_GT(loudest, 1000) << "sound, not silence";
}
