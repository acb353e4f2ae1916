/*
 * Turns WAV files or generated waveforms into clips of float samples. Both ReadWav and Tone finish
 * in FromSamples, which settles the rate and channel count. ReadWav loads the whole file, walks
 * its chunks for the format and the data, then converts each sample by its width; LoadWav adds
 * only the logging.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <glm/gtc/constants.hpp>
#include <iterator>

#include "platform/core/Log.h"

namespace tv {

namespace {
// Little-endian: 44 AC 00 00 in hex gives 44100. The top byte is made unsigned before the shift,
// since a value of 128 or more would not fit a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int rate, int ch, std::vector<float> samples) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sampleRate = rate > 0 ? rate : 44100;
  // Any count other than 2 is taken as mono, with the samples left as they are. Stereo must hold
  // whole pairs, so five samples become four.
  c->channels = ch == 2 ? 2 : 1;
  c->samples = std::move(samples);
  if (c->channels == 2 && c->samples.size() % 2) c->samples.pop_back();
  return c;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path, Log& log) {
  std::string why;
  auto clip = ReadWav(path, why);
  if (!clip) {
    // Matches the text set in ReadWav, so the two strings must change together.
    if (why == "no such file") log.Warningf("Audio: no sound file {}", path.string());
    else log.Warningf("Audio: {} is not a usable WAV file ({})", path.string(), why);
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::ReadWav(const std::filesystem::path& path, std::string& why) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    why = "no such file";
    return nullptr;
  }
  // In one read: byte by byte through the stream was most of the time the boot spent on sounds.
  std::vector<uint8_t> d;
  // The file was opened at its end, so this position is its size.
  std::streamoff size = in.tellg();
  in.seekg(0);
  if (size > 0) {
    d.resize(size_t(size));
    in.read(reinterpret_cast<char*>(d.data()), std::streamsize(size));
    d.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));  // a file cut short keeps what it has
  } else {
    d.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto bad = [&](const char* reason) {
    why = reason;
    return std::shared_ptr<AudioClip>();
  };
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4)) return bad("no RIFF/WAVE header");
  int format = 0, channels = 0, rate = 0, bits = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  // The format chunk must come before the data chunk, because the walk stops at the data. If it is
  // absent or comes later, channels is still 0 and the file is rejected as not mono or stereo.
  for (size_t pos = 12; pos + 8 <= d.size();) {
    uint32_t size = U32(&d[pos + 4]);
    const uint8_t* body = &d[pos + 8];
    size_t avail = d.size() - pos - 8;
    if (!std::memcmp(&d[pos], "fmt ", 4) && size >= 16 && avail >= 16) {
      format = U16(body);
      channels = U16(body + 2);
      rate = int(U32(body + 4));
      bits = U16(body + 14);
      if (format == 0xFFFE && size >= 26 && avail >= 26) format = U16(body + 24);  // extensible: the sub-format
    } else if (!std::memcmp(&d[pos], "data", 4)) {
      data = body;
      dataSize = std::min<size_t>(size, avail);  // a cut-off file keeps what it has
      break;
    }
    pos += 8 + size + (size & 1);
  }
  if (!data) return bad("no data chunk");
  if (channels < 1 || channels > 2 || rate <= 0) return bad("only mono or stereo");
  bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32), flt = format == 3 && bits == 32;
  if (!pcm && !flt) return bad("only PCM or 32-bit float samples");
  // Leftover bytes and unfinished frames are dropped: 1003 bytes of 16-bit stereo make 501
  // samples, cut to 500.
  size_t bytes = bits / 8, count = dataSize / bytes;
  count -= count % channels;
  std::vector<float> s(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * bytes;
    if (flt) {
      float f;
      std::memcpy(&f, p, 4);
      // A NaN or infinity becomes silence so that it cannot spread through later mixing.
      s[i] = std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    } else if (bits == 8) {
      // 8-bit samples are unsigned with silence at 128, so 0 gives -1 and 255 gives about 0.992.
      s[i] = (int(p[0]) - 128) / 128.0f;
    } else if (bits == 16) {
      s[i] = int16_t(U16(p)) / 32768.0f;
    } else if (bits == 24) {
      // The three bytes go into the top of the word so that shifting back down copies the sign: FF
      // FF FF in hex becomes -1, not 16777215.
      int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
      s[i] = v / 8388608.0f;
    } else {
      s[i] = float(int32_t(U32(p)) / 2147483648.0);
    }
  }
  return FromSamples(path.stem().string(), rate, channels, std::move(s));
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float frequency, float seconds, Wave wave, float amplitude, int rate) {
  int n = std::max(0, int(seconds * rate));
  std::vector<float> s(n);
  uint32_t noise = 0x12345678;  // fixed seed: the same tone every run
  // Five milliseconds in samples, 220 at a rate of 44100, and at least 1 because it is a divisor
  // below.
  int fade = std::max(1, rate / 200);
  for (int i = 0; i < n; ++i) {
    // Computed from the index instead of adding a step each time, so rounding errors do not build
    // up over a long tone.
    double phase = std::fmod(double(i) * frequency / rate, 1.0);
    float v;
    switch (wave) {
      case Wave::Sine: v = float(std::sin(phase * glm::two_pi<double>())); break;
      case Wave::Square: v = phase < 0.5 ? 1.0f : -1.0f; break;
      case Wave::Saw: v = float(phase * 2 - 1); break;
      default:
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits are scaled to the range from -1 up to just below 1. Noise ignores the
        // frequency.
        v = float(noise >> 8) / float(1 << 23) - 1.0f;
    }
    // The first and last samples are zero. A tone shorter than two fades does not reach full
    // amplitude, because the falling ramp starts before the rising one ends.
    float env = std::min({1.0f, float(i) / fade, float(n - 1 - i) / fade});
    s[i] = v * amplitude * env;
  }
  return FromSamples(std::move(name), rate, 1, std::move(s));
}

}  // namespace tv
