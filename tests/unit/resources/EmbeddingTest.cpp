/*
 * Compares the bytes the res functions return with the files read from VENNIK_RESOURCES_DIR while
 * the test runs. One test walks a table of file names and accessors, the other asks PictureBmp for
 * four pictures at each scale in res::kScales. An unreadable or empty file ends its test at once,
 * while differing bytes are recorded and the loop goes on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "resources/Resources.h"

namespace {

struct EmbeddedFile {
  const char* file;
  std::span<const std::uint8_t> (*bytes)();
};

// The build embeds the files byte for byte; a truncated or re-encoded copy
// would still parse as a picture of the same size.
TEST(Embedding, HoldsEachFileExactly) {
  const EmbeddedFile files[] = {{"mascot.bmp", res::MascotBmp},
                                {"balloon.bmp", res::BalloonBmp},
                                {"about.bmp", res::AboutBmp},
                                {"assent.bmp", res::AssentBmp},
                                {"Vennik.ico", res::ProgramIco},
                                {"VennikPaused.ico", res::PausedIco}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    std::ifstream in(std::string(VENNIK_RESOURCES_DIR) + "/" + f.file, std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(in), {}};
    const auto actual = f.bytes();
    // An empty file would equal an empty span, so emptiness has to fail on its own.
    ASSERT_FALSE(expected.empty());
    // The form with both ends compares lengths too, so a span one byte short fails instead of
    // passing as a prefix.
    EXPECT_TRUE(std::equal(actual.begin(), actual.end(), expected.begin(), expected.end()));
  }
}

// Every other scale's pictures come from their files under scales/.
TEST(Embedding, HoldsEveryScalesPicturesExactly) {
    const std::pair<res::Picture, const char*> pictures[] = {{res::Picture::Mascot, "mascot.bmp"},
                                                             {res::Picture::Balloon, "balloon.bmp"},
                                                             {res::Picture::About, "about.bmp"},
                                                             {res::Picture::Assent, "assent.bmp"}};
    for (int scale : res::kScales) {
        for (const auto& [picture, file] : pictures) {
            // At 100 the mascot's path ends in "/mascot.bmp", at 150 in "/scales/150/mascot.bmp".
            const std::string path = std::string(VENNIK_RESOURCES_DIR) +
                                     (scale == 100 ? "" : "/scales/" + std::to_string(scale)) + "/" + file;
            SCOPED_TRACE(path);
            std::ifstream in(path, std::ios::binary);
            ASSERT_TRUE(in);
            const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(in), {}};
            const auto actual = res::PictureBmp(picture, scale);
            ASSERT_FALSE(expected.empty());
            EXPECT_TRUE(std::equal(actual.begin(), actual.end(), expected.begin(), expected.end()));
        }
    }
}

}  // namespace
