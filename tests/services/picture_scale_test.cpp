// Scaling the picture to a screen's box: whole multiples replicate pixels, every row and
// column gets the same thickness at any size, the middle of each picture pixel keeps its
// colour, and an area redrawn alone matches the whole picture drawn again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "services/backends/desktop/picture_scale.h"
#include "services/screen/screen.h"

using namespace drills;

namespace {

std::vector<std::uint32_t> random_picture(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint32_t> picture(std::size_t(screen_width) * screen_height);
    for (auto& pixel : picture) pixel = colour_rgb(int(random() % 64)) | 0xFF000000;
    return picture;
}

std::vector<std::uint32_t> scaled(const PictureScale& scale, const std::vector<std::uint32_t>& picture)
{
    std::vector<std::uint32_t> box(std::size_t(scale.box_width()) * std::size_t(scale.box_height()));
    scale.scale(picture.data(), box.data(), scale.box_width(), {0, 0, scale.box_width(), scale.box_height()});
    return box;
}

struct Size {
    int width;
    int height;
};

} // namespace

TEST(PictureScale, WholeMultiplesReplicatePixels)
{
    auto picture = random_picture(1);
    for (Size size : {Size{640, 350}, Size{1280, 700}, Size{1920, 1050}, Size{1280, 350}}) {
        PictureScale scale(size.width, size.height);
        auto box = scaled(scale, picture);
        int kx = size.width / screen_width;
        int ky = size.height / screen_height;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                ASSERT_EQ(box[std::size_t(y) * size.width + x],
                          picture[std::size_t(y / ky) * screen_width + x / kx])
                    << size.width << "x" << size.height << " at " << x << "," << y;
    }
}

TEST(PictureScale, EveryRowAndColumnHasTheSameThickness)
{
    // One white line on black, in each place in turn: the ink it leaves across the box, in
    // screen pixels, is the same for all within a few percent. Nearest-neighbour alone gives
    // 2 and 3 at 960 rows, a third apart.
    for (Size size : {Size{1280, 960}, Size{960, 720}, Size{1440, 1080}, Size{1920, 1440}, Size{1000, 750}}) {
        PictureScale scale(size.width, size.height);
        auto thickness = [&](bool row, int place) {
            std::vector<std::uint32_t> picture(std::size_t(screen_width) * screen_height, 0);
            for (int i = 0; i < (row ? screen_width : screen_height); ++i)
                picture[row ? std::size_t(place) * screen_width + i : std::size_t(i) * screen_width + place] =
                    0xFF;
            int length = row ? size.height : size.width;
            auto line = std::vector<std::uint32_t>(std::size_t(length));
            if (row)
                scale.scale(picture.data(), line.data(), 1, {0, 0, 1, length});
            else
                scale.scale(picture.data(), line.data(), length, {0, 0, length, 1});
            double ink = 0;
            for (auto pixel : line) ink += (pixel & 0xFF) / 255.0;
            return ink;
        };
        for (bool row : {true, false}) {
            double expected = row ? size.height / double(screen_height) : size.width / double(screen_width);
            for (int place = 1; place < (row ? screen_height : screen_width) - 1; ++place)
                ASSERT_NEAR(thickness(row, place), expected, 0.12 * expected)
                    << size.width << "x" << size.height << (row ? " row " : " column ") << place;
        }
    }
}

TEST(PictureScale, TheMiddleOfEachPicturePixelKeepsItsColour)
{
    // Where the desktop smoke test reads colours: box pixel floor((x + 0.5) * box / picture).
    auto picture = random_picture(2);
    for (Size size :
         {Size{1280, 960}, Size{960, 720}, Size{1440, 1080}, Size{1920, 1440}, Size{2880, 2160}}) {
        PictureScale scale(size.width, size.height);
        auto box = scaled(scale, picture);
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x) {
                int box_x = (2 * x + 1) * size.width / (2 * screen_width);
                int box_y = (2 * y + 1) * size.height / (2 * screen_height);
                ASSERT_EQ(box[std::size_t(box_y) * size.width + box_x],
                          picture[std::size_t(y) * screen_width + x])
                    << size.width << "x" << size.height << " at " << x << "," << y;
            }
    }
}

TEST(PictureScale, AnAreaRedrawnAloneMatchesTheWholePicture)
{
    // The caret's way: change one text cell, redraw only the box pixels it reaches.
    auto before = random_picture(3);
    auto after = before;
    for (int y = 12 * 14 + 12; y < 12 * 14 + 14; ++y)
        for (int x = 57 * 8; x < 58 * 8; ++x) after[std::size_t(y) * screen_width + x] = 0xFFFFFFFF;
    for (Size size : {Size{1280, 960}, Size{960, 720}, Size{1280, 700}, Size{500, 375}}) {
        PictureScale scale(size.width, size.height);
        auto box = scaled(scale, before);
        BoxArea area = scale.reach(57 * 8, 12 * 14 + 12, 8, 2);
        EXPECT_GT(area.width, 0);
        EXPECT_LT(area.width, size.width / 40);
        scale.scale(after.data(), box.data(), size.width, area);
        EXPECT_EQ(box, scaled(scale, after)) << size.width << "x" << size.height;
    }
}
