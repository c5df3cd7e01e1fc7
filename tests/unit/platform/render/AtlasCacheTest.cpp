// The painted atlas kept between starts: rows come back in bands exactly as written, with
// transparent rows below the kept ones; a file of another build or shape, a cut one or one whose
// texels changed is never used; and a second start of the same build reads what the first one
// painted, while a bad file is painted over.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/render/AtlasCache.h"
#include "platform/render/ProceduralArt.h"
#include "platform/render/TextureStore.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether::testing {
namespace {

// Width, height and kept rows: 6 of the 10 rows are stored, 8 * 6 * 4 = 192 bytes, and the last 4
// rows exist only when read back.
constexpr AtlasCache::Shape kShape{8, 10, 6};

// Seven is odd, so the values repeat only after 256 bytes. All 192 bytes for kShape differ, and a
// shifted or swapped row cannot compare equal.
std::vector<std::uint8_t> Pattern(const AtlasCache::Shape& s) {
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(s.width) * s.rows * 4);
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return texels;
}

// A whole texture read by `read` (first row, rows, out) in bands of `bandRows`; empty when a band fails.
template <class Read>
std::vector<std::uint8_t> ReadWhole(int width, int height, int bandRows, const Read& read) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> out(row * height);
  // Bands go from the top down without gaps and the last one is shortened: 10 rows in bands of 4
  // are read as 4, 4 and 2.
  for (int y = 0; y < height; y += bandRows) {
    if (!read(y, std::min(bandRows, height - y), &out[row * y])) return {};
  }
  return out;
}

// Asks for the full height, not just the kept rows, so the result includes the transparent tail.
std::vector<std::uint8_t> ReadWhole(AtlasCache& cache, int bandRows) {
  return ReadWhole(cache.shape().width, cache.shape().height, bandRows,
                   [&](int first, int count, std::uint8_t* out) { return cache.ReadRows(first, count, out); });
}

// The texture must have readRows set; the test below asserts that before calling this.
std::vector<std::uint8_t> ReadWhole(const Texture& t, int bandRows) {
  return ReadWhole(t.width, t.height, bandRows, t.readRows);
}

TEST(AtlasCache, GivesTheKeptRowsBackInBandsWithTransparentRowsBelow) {
  TempDirectory dir;
  const auto file = dir.path / "deep/folder/atlas";
  const std::vector<std::uint8_t> texels = Pattern(kShape);
  ASSERT_TRUE(AtlasCache::Write(file, "build-1", kShape, texels.data())) << "its folder is made";
  auto cache = AtlasCache::Open(file, "build-1", kShape);
  ASSERT_TRUE(cache);
  std::vector<std::uint8_t> expected = texels;
  // Grows the 192 kept bytes to the 320 of all 10 rows, the added 128 being zero.
  expected.resize(static_cast<std::size_t>(kShape.width) * kShape.height * 4, 0);
  // With bands of 4, the second one covers rows 4 to 7: two from the file and two transparent.
  for (int band : {4, 1, 10}) {  // bands across the last kept row; a second upload reads it again
    EXPECT_EQ(ReadWhole(*cache, band), expected) << "bands of " << band;
  }
  std::vector<std::uint8_t> row(static_cast<std::size_t>(kShape.width) * 4);
  EXPECT_FALSE(cache->ReadRows(3, 1, row.data())) << "a band out of order";
  EXPECT_FALSE(cache->ReadRows(9, 2, row.data())) << "rows past the texture";
  // The two refused reads above must not leave the cache unusable.
  EXPECT_EQ(ReadWhole(*cache, 3), expected) << "a read from row 0 starts again";
}

TEST(AtlasCache, NeverUsesAFileOfAnotherBuildOrShapeOrACutOne) {
  TempDirectory dir;
  const auto file = dir.path / "atlas";
  const std::vector<std::uint8_t> texels = Pattern(kShape);
  struct Case {
    const char* what;
    std::string key;
    AtlasCache::Shape shape;
    std::uintmax_t cutTo;  // bytes the file is cut to (0: whole)
  };
  // Each shape differs from the written one in a single field, and "build-10" begins with the real
  // key, so comparing only a prefix would accept it.
  const Case cases[] = {
      {"another build", "build-2", kShape, 0},       {"a longer key", "build-10", kShape, 0},
      {"another width", "build-1", {16, 10, 6}, 0},  {"another height", "build-1", {8, 12, 6}, 0},
      {"other kept rows", "build-1", {8, 10, 5}, 0}, {"a cut file", "build-1", kShape, 100},
      {"an empty file", "build-1", kShape, 1},       {"no key", "", kShape, 0},
  };
  for (const Case& c : cases) {
    // Written anew for each case, since an earlier one may have cut it. The assert matters: Open
    // also fails on a missing file, which would pass for a refusal.
    ASSERT_TRUE(AtlasCache::Write(file, "build-1", kShape, texels.data()));
    // cutTo is one more than the size left, because 0 already means whole: 100 leaves 99 bytes and
    // 1 leaves an empty file.
    if (c.cutTo) std::filesystem::resize_file(file, c.cutTo - 1);
    EXPECT_FALSE(AtlasCache::Open(file, c.key, c.shape)) << c.what;
  }
  EXPECT_FALSE(AtlasCache::Open(dir.path / "missing", "build-1", kShape));
  EXPECT_FALSE(AtlasCache::Open(dir.path, "build-1", kShape)) << "a directory";
  EXPECT_FALSE(AtlasCache::Write(dir.path / "atlas", "build-1", {8, 10, 11}, texels.data()))
      << "more kept rows than the texture has";
}

TEST(AtlasCache, ATexelChangedInTheFileFailsTheReadAndTheFileGoes) {
  TempDirectory dir;
  const auto file = dir.path / "atlas";
  const std::vector<std::uint8_t> texels = Pattern(kShape);
  ASSERT_TRUE(AtlasCache::Write(file, "build-1", kShape, texels.data()));
  {
    // Opening for both reading and writing keeps the contents, so one byte is overwritten in place
    // and the length stays the same. The scope closes the stream, which flushes the byte before
    // Open.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(-5, std::ios::end);
    f.put('\x55');
  }
  auto cache = AtlasCache::Open(file, "build-1", kShape);
  ASSERT_TRUE(cache) << "the header is sound";
  // Open does not notice the changed texel; the damage shows only once the rows are read.
  EXPECT_TRUE(ReadWhole(*cache, 10).empty());
  EXPECT_FALSE(std::filesystem::exists(file)) << "the next start paints and keeps a sound one";
}

TEST(ProceduralArtCache, ALaterStartReadsWhatTheFirstPaintedAndABadFileIsPaintedOver) {
  ASSERT_FALSE(ProceduralArt::CacheKey().empty()) << "the build has a build-id to key the cache on";
  TempDirectory dir;
  const auto file = dir.path / "sprites.atlas";

  TextureStore first;
  // The directory is new, so there is no file to read: this run has to paint, and leaves the file
  // behind.
  ProceduralArt::Generate(first, file);
  ASSERT_TRUE(std::filesystem::exists(file));
  const Texture* painted = first.Get(first.Find("sprites"));
  const std::vector<std::uint8_t> texels = first.TakePixels(first.Find("sprites"));
  // Makes sure the reference is the whole texture, since all later comparisons rest on it.
  ASSERT_EQ(texels.size(), static_cast<std::size_t>(painted->width) * painted->height * 4);

  // A fresh store given the same file plays the next start.
  TextureStore second;
  ProceduralArt::Generate(second, file);
  const TextureId id = second.Find("sprites");
  const Texture* read = second.Get(id);
  // Empty pixels together with a set readRows tell a texture read from the file from a painted
  // one.
  EXPECT_TRUE(read->pixels.empty()) << "no whole copy on the CPU";
  ASSERT_TRUE(read->readRows);
  EXPECT_EQ(read->width, painted->width);
  EXPECT_EQ(read->height, painted->height);
  EXPECT_EQ(ReadWhole(*read, 64), texels);
  EXPECT_EQ(read->repaint(), texels) << "painted again should the file go bad";
  // The sprites must be found at the same place in the atlas when its texels were not painted in
  // this run.
  for (const std::string& name : first.SpriteNames()) {
    const Sprite* a = first.FindSprite(name);
    const Sprite* b = second.FindSprite(name);
    ASSERT_TRUE(b) << name;
    EXPECT_EQ(a->uvMin.x, b->uvMin.x) << name;
    EXPECT_EQ(a->uvMax.y, b->uvMax.y) << name;
  }

  // The temporary stream is closed at the end of this statement, so the bad contents are on disk
  // before the third start.
  std::ofstream(file, std::ios::trunc) << "not an atlas";
  TextureStore third;
  ProceduralArt::Generate(third, file);
  EXPECT_EQ(third.TakePixels(third.Find("sprites")), texels) << "painted";
  // Only the third start can have replaced the bad file, so reading rows here shows that it wrote
  // a good one.
  TextureStore fourth;
  ProceduralArt::Generate(fourth, file);
  EXPECT_TRUE(fourth.Get(fourth.Find("sprites"))->readRows) << "and kept again";
}

}  // namespace
}  // namespace tether::testing
