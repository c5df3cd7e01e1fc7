// Linked programs kept between starts: a binary comes back exactly as kept under its key, and a
// file that is not sound (another key under the same name, cut, changed, not ours) is never
// handed to the driver.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/system/ProgramBinaryCache.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether::testing {
namespace {

// Each test writes binaries through the cache into a temporary folder and looks them up again by
// key. SomeBinary makes predictable data, while Contents and Put go round the cache to damage its
// files on disk, at the path FileOf names. A lookup must then either return the exact bytes or
// miss.
ProgramBinaryCache::Binary SomeBinary(std::size_t size = 300) {
  ProgramBinaryCache::Binary b;
  b.format = 0x8740;
  for (std::size_t i = 0; i < size; ++i) b.bytes.push_back(static_cast<std::uint8_t>(i * 13 + 5));
  return b;
}

std::vector<char> Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// next lookup. Truncation matters for the cases that shorten the file.
void Put(const std::filesystem::path& file, const std::vector<char>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ProgramBinaryCache, GivesBackWhatWasKeptUnderItsKeyAndForgetsIt) {
  TempDirectory dir;
  // Neither folder level exists yet, so the first lookup must miss without one and the first keep
  // must create both.
  const ProgramBinaryCache cache(dir.path / "cache/programs");
  using namespace std::string_literals;
  // The s suffix keeps the embedded zero bytes; a plain literal would end at the first one.
  const std::string key = "Mesa\nllvmpipe\n\0void main() {}\0"s;  // as the renderer makes them
  EXPECT_FALSE(cache.Find(key)) << "nothing kept yet";
  const auto binary = SomeBinary();
  ASSERT_TRUE(cache.Keep(key, binary)) << "its folder is made";
  auto found = cache.Find(key);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->format, binary.format);
  EXPECT_EQ(found->bytes, binary.bytes);
  // Only the final zero byte is dropped, a difference that C string comparison would not notice.
  EXPECT_FALSE(cache.Find(key.substr(0, key.size() - 1))) << "a key is matched whole";

  // These 40 bytes equal the start of the 300 kept before, so a leftover tail would show.
  const auto other = SomeBinary(40);
  ASSERT_TRUE(cache.Keep(key, other));
  EXPECT_EQ(cache.Find(key)->bytes, other.bytes) << "a keep replaces";

  cache.Forget(key);
  EXPECT_FALSE(cache.Find(key));
  EXPECT_FALSE(std::filesystem::exists(cache.FileOf(key)));
}

TEST(ProgramBinaryCache, NeverGivesBackAFileThatIsNotSound) {
  TempDirectory dir;
  const ProgramBinaryCache cache(dir.path);
  const std::string key = "driver-1\nsources";
  struct Case {
    const char* what;
    void (*spoil)(std::vector<char>& file);
  };
  // The offsets follow the file layout: format at 8, checksum at 24, key from 32, binary last. The
  // key has 16 bytes, so a cut at 40 leaves half of it. A layout change must move these numbers.
  const Case cases[] = {
      {"a byte of the binary changed", [](std::vector<char>& f) { f.back() ^= 1; }},
      {"a byte of the key changed", [](std::vector<char>& f) { f[32] ^= 1; }},
      {"the checksum changed", [](std::vector<char>& f) { f[24] ^= 1; }},
      {"the format changed", [](std::vector<char>& f) { f[8] ^= 1; }},
      {"cut in the binary", [](std::vector<char>& f) { f.resize(f.size() - 10); }},
      {"cut in the key", [](std::vector<char>& f) { f.resize(40); }},
      {"cut in the header", [](std::vector<char>& f) { f.resize(12); }},
      {"empty", [](std::vector<char>& f) { f.clear(); }},
      {"longer", [](std::vector<char>& f) { f.push_back(0); }},
      {"not ours", [](std::vector<char>& f) { f[0] = 'X'; }},
  };
  for (const Case& c : cases) {
    // Keeping again on each pass restores a sound file, so damage never adds up.
    ASSERT_TRUE(cache.Keep(key, SomeBinary()));
    std::vector<char> file = Contents(cache.FileOf(key));
    c.spoil(file);
    Put(cache.FileOf(key), file);
    EXPECT_FALSE(cache.Find(key)) << c.what;
  }

  // Another key's sound file under this key's name (two keys whose names collide).
  ASSERT_TRUE(cache.Keep("driver-2\nsources", SomeBinary()));
  // This copy is intact, so only comparing the stored key can reject it.
  std::filesystem::copy_file(cache.FileOf("driver-2\nsources"), cache.FileOf(key),
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_FALSE(cache.Find(key)) << "another key's binary";
  EXPECT_TRUE(cache.Find("driver-2\nsources"));
}

TEST(ProgramBinaryCache, KeepsNothingWithoutAFolderOrABinary) {
  TempDirectory dir;
  const ProgramBinaryCache none;
  EXPECT_FALSE(none.enabled());
  EXPECT_FALSE(none.Keep("key", SomeBinary()));
  EXPECT_FALSE(none.Find("key"));
  const ProgramBinaryCache cache(dir.path);
  EXPECT_FALSE(cache.Keep("key", SomeBinary(0))) << "an empty binary";
  EXPECT_FALSE(cache.Keep("", SomeBinary())) << "no key";
  // Refused keeps must not leave even a partial file.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

}  // namespace
}  // namespace tether::testing
