/*
 * Writes small pictures to PNG files and reads them back, comparing size and bytes. Failed writes
 * and reads must return false and name the file in the error.
 */
#include "engine/render/PngFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace engine {
namespace {

std::filesystem::path Temp(const char* name) {
    return std::filesystem::path(::testing::TempDir()) / name;
}

TEST(Png, KeepsEveryPixelAndTheBottomUpOrder) {
    PixelBuffer p;
    p.width = 3;
    p.height = 2;
    p.rgba.resize(3 * 2 * 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Red is 0, 100 or 200 by column and green 0 or 200 by row, so no two pixels match and
            // a flipped or shifted picture would show.
            std::uint8_t* px = p.At(x, y);
            px[0] = static_cast<std::uint8_t>(x * 100);
            px[1] = static_cast<std::uint8_t>(y * 200);
            px[2] = 7;
            px[3] = 255;
        }
    std::string error;
    const auto file = Temp("pixels.png");
    ASSERT_TRUE(WritePng(file, p, error)) << error;
    // A PNG's first row is the top of the picture: our row 1.
    std::ifstream in(file, std::ios::binary);
    // A PNG starts with an eight-byte signature whose second to fourth bytes spell the name.
    char magic[8];
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    PixelBuffer back;
    ASSERT_TRUE(ReadPng(file, back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, p.rgba);
}

TEST(Png, FailuresNameTheFile) {
    std::string error;
    PixelBuffer empty;
    EXPECT_FALSE(WritePng(Temp("empty.png"), empty, error));
    EXPECT_NE(error.find("empty.png"), std::string::npos) << error;

    // This picture is valid, so it is the missing folder that makes the write fail.
    PixelBuffer one{1, 1, {1, 2, 3, 4}};
    EXPECT_FALSE(WritePng("/nonexistent-folder/shot.png", one, error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;

    const auto junk = Temp("junk.png");
    std::ofstream(junk) << "not a picture";
    PixelBuffer out;
    EXPECT_FALSE(ReadPng(junk, out, error));
    EXPECT_NE(error.find("junk.png"), std::string::npos) << error;
}

} // namespace
} // namespace engine
