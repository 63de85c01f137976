// The main of a fuzz target outside libFuzzer: runs its seeds, then a number of pseudo-random
// and mutated inputs from one seed (a fixed one, or --seed N: CI gives the commit's, so each
// submission explores new inputs), so a failure is replayed by running again with the seed
// it prints. With file names, runs those files (a crash input of libFuzzer, say); with
// --write-seeds DIR, writes the seeds there as a corpus.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ReplyChecks.h"

namespace {

using fuzz::Bytes;

constexpr uint64_t DefaultSeed = 20170704;
constexpr size_t MaxRandomLength = 600;
constexpr int MaxMutations = 8;
// Bytes that mean something on these lines: start and end bytes, function codes, lengths.
constexpr uint8_t Interesting[] = {0x00, 0x01, 0x02, 0x04, 0x05, 0x0E, 0x10, 0x14, 0x16, 0x1A,
                                   0x24, 0x2B, 0x41, 0x42, 0x68, 0x7A, 0x80, 0xA0, 0xE5, 0xFF};

void Run(const Bytes& input) {
  fuzz::SetCurrentInput(input);
  LLVMFuzzerTestOneInput(input.data(), input.size());
}

class Generator {
 public:
  Generator(std::vector<Bytes> pool, uint64_t seed) : pool_(std::move(pool)), random_(seed) {}

  Bytes Next() {
    Bytes input = Below(4) == 0 || pool_.empty() ? Random() : Mutated(pool_[Below(pool_.size())]);
    if (Below(8) == 0) pool_.push_back(input);
    return input;
  }

 private:
  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
  uint8_t AnyByte() { return uint8_t(Below(256)); }

  Bytes Random() {
    Bytes input(Below(MaxRandomLength + 1));
    for (uint8_t& b : input) b = AnyByte();
    return input;
  }

  Bytes Mutated(Bytes input) {
    const int count = 1 + int(Below(MaxMutations));
    for (int i = 0; i < count; ++i) Mutate(input);
    return input;
  }

  void Mutate(Bytes& input) {
    const size_t at = input.empty() ? 0 : Below(input.size());
    switch (Below(6)) {
      case 0:
        if (!input.empty()) input[at] ^= uint8_t(1u << Below(8));
        break;
      case 1:
        if (!input.empty()) input[at] = Interesting[Below(std::size(Interesting))];
        break;
      case 2:
        input.insert(input.begin() + std::ptrdiff_t(at), AnyByte());
        break;
      case 3:
        if (!input.empty()) input.erase(input.begin() + std::ptrdiff_t(at));
        break;
      case 4:
        input.resize(at);
        break;
      default: {
        // A run of bytes repeated: a reply or a part of one once more.
        const size_t length = std::min<size_t>(input.size() - at, 1 + Below(40));
        const Bytes run(input.begin() + std::ptrdiff_t(at), input.begin() + std::ptrdiff_t(at + length));
        input.insert(input.begin() + std::ptrdiff_t(Below(input.size() + 1)), run.begin(), run.end());
        break;
      }
    }
  }

  std::vector<Bytes> pool_;
  std::mt19937_64 random_;
};

Bytes ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    std::exit(2);
  }
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

int WriteSeeds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  int n = 0;
  for (const Bytes& seed : fuzz::Seeds()) {
    std::ofstream out(dir / ("seed-" + std::to_string(n++)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 1000;
  uint64_t seed = DefaultSeed;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc)
      runs = std::atol(argv[++i]);
    else if (arg == "--seed" && i + 1 < argc)
      seed = std::strtoull(argv[++i], nullptr, 0);
    else if (arg == "--write-seeds" && i + 1 < argc)
      return WriteSeeds(argv[++i]);
    else
      files.push_back(argv[i]);
  }
  if (!files.empty()) {
    for (const char* file : files) Run(ReadFile(file));
    std::printf("%zu inputs run\n", files.size());
    return 0;
  }
  const std::vector<Bytes> seeds = fuzz::Seeds();
  for (const Bytes& seed : seeds) Run(seed);
  // A failure ends the process inside Run, so the seed goes out first.
  std::printf("seed %" PRIu64 "\n", seed);
  std::fflush(stdout);
  Generator generator(seeds, seed);
  for (long i = 0; i < runs; ++i) Run(generator.Next());
  std::printf("%zu seeds and %ld generated inputs run from seed %" PRIu64 ", every check held\n", seeds.size(), runs,
              seed);
  return 0;
}
