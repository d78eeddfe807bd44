// Atlas packing: no GL, only where pixels go.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/render/atlas_packer.h"
#include "engine/render/texture_atlas.h"

namespace eng {
namespace {

// Exercises the packer and the atlas on the CPU alone. The tests make flat-coloured images, add
// them to an atlas, and check the returned regions against the page sizes and against the pixel
// blocks queued for upload. Those queued blocks are the only place the tests read packed pixels
// from, so pixel checks must run before the queue is cleared, while regions can still be looked up
// afterwards.
Image Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a, std::string name) {
    // Filled by index: GCC 12 at -O3 misreads an insert of a braced list as an overflow.
    Image image{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h) * 4), std::move(name), 0};
    const uint8_t px[4] = {r, g, b, a};
    for (size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = px[i % 4];
    return image;
}

// The first byte of a page's pixel from the uploads waiting for the GPU; -1 if none covers it.
int Red(const TextureAtlas& atlas, int page, int x, int y) {
    // An upload covers a half-open rectangle, and its rows are packed tightly at four bytes a
    // pixel. In a block 10 wide placed at (5, 5), page pixel (7, 6) is row 1, column 2, so its red
    // byte is at (1 * 10 + 2) * 4 = 48.
    for (const TextureAtlas::Upload& u : atlas.PendingUploads())
        if (u.page == page && x >= u.at.x && y >= u.at.y && x < u.at.x + u.size.x &&
            y < u.at.y + u.size.y)
            return u.pixels[(static_cast<size_t>(y - u.at.y) * u.size.x + (x - u.at.x)) * 4];
    return -1;
}

TEST(SkylinePackerTest, RefusesWhatDoesNotFitAndFillsAPageExactly) {
    SkylinePacker packer(64, 64);
    EXPECT_FALSE(packer.Insert(65, 1));
    EXPECT_FALSE(packer.Insert(0, 5));
    // Sixteen 16 x 16 tiles are 4096 pixels, the whole 64 x 64 page, so one wasted gap would make
    // a later insert fail.
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(packer.Insert(16, 16)) << i;  // 4 x 4 tiles
    EXPECT_FALSE(packer.Insert(1, 1));
}

TEST(AtlasTest, PackedImagesNeverOverlapAndEdgesAreExtruded) {
    TextureAtlas atlas;
    std::vector<Image> images;
    // Widths run from 20 to 199 and heights from 10 to 159 in a scrambled but repeatable order.
    // Red follows the index, so neighbouring images differ in the byte that Red reads.
    for (int i = 0; i < 600; ++i)
        images.push_back(Solid(20 + (i * 37) % 180, 10 + (i * 53) % 150,
                               static_cast<uint8_t>(i % 256), static_cast<uint8_t>(255 - i % 256),
                               7, 255, "img" + std::to_string(i)));
    std::vector<AtlasRegion> regions;
    for (const Image& image : images)
        regions.push_back(atlas.AddImage(image));
    EXPECT_GE(atlas.PageCount(), 2);
    const int pad = TextureAtlas::kPadding;
    for (size_t i = 0; i < regions.size(); ++i) {
        const AtlasRegion& r = regions[i];
        // A page of -1 means no region was given, so this must hold before the page is used as an
        // index.
        ASSERT_GE(r.page, 0);
        const auto& page = atlas.GetPage(r.page);
        ASSERT_GE(r.origin.x, pad);
        ASSERT_GE(r.origin.y, pad);
        ASSERT_LE(r.origin.x + r.size.x + pad, page.width);
        ASSERT_LE(r.origin.y + r.size.y + pad, page.height);
        for (size_t j = i + 1; j < regions.size(); ++j) {
            const AtlasRegion& o = regions[j];
            if (o.page != r.page) continue;
            // Each image carries its own border, so two on a page need two paddings between them
            // along at least one axis. A 20 wide image at x = pad leaves x = 20 + 3 * pad as the
            // nearest origin to its right.
            bool apart = r.origin.x + r.size.x + 2 * pad <= o.origin.x ||
                         o.origin.x + o.size.x + 2 * pad <= r.origin.x ||
                         r.origin.y + r.size.y + 2 * pad <= o.origin.y ||
                         o.origin.y + o.size.y + 2 * pad <= r.origin.y;
            ASSERT_TRUE(apart) << i << " overlaps " << j;
        }
        // The border repeats the edge: just outside each corner is the corner's colour.
        EXPECT_EQ(Red(atlas, r.page, r.origin.x - pad, r.origin.y - pad), images[i].rgba[0]);
        // origin + size is already one pixel outside the image, hence the - 1 to land on the last
        // border pixel.
        EXPECT_EQ(
            Red(atlas, r.page, r.origin.x + r.size.x + pad - 1, r.origin.y + r.size.y + pad - 1),
            images[i].rgba[0]);
    }
    EXPECT_EQ(&atlas.AddImage(images[0]), atlas.Find(images[0]));  // packed once
}

TEST(AtlasTest, ImageLargerThanAPageGetsAPageOfItsOwn) {
    TextureAtlas atlas;
    Image wide = Solid(3000, 10, 1, 2, 3, 255, "wide");
    const AtlasRegion& r = atlas.AddImage(wide);
    ASSERT_GE(r.page, 0);
    EXPECT_GE(atlas.GetPage(r.page).width, 3000 + 2 * TextureAtlas::kPadding);
}

TEST(AtlasTest, PixelsArePremultiplied) {
    TextureAtlas atlas;
    Image image = Solid(2, 2, 200, 100, 50, 128, "half");
    const AtlasRegion& r = atlas.AddImage(image);
    // The newest upload is at the back; a fresh atlas already has one of its own waiting.
    const TextureAtlas::Upload& u = atlas.PendingUploads().back();
    ASSERT_EQ(u.at + TextureAtlas::kPadding, r.origin);
    const uint8_t* p = &u.pixels[(static_cast<size_t>(TextureAtlas::kPadding) * u.size.x +
                                  TextureAtlas::kPadding) *
                                 4];
    // Colour is scaled by alpha / 255: 200 * 128 / 255 is about 100.4, stored as 100. Alpha itself
    // stays as it was.
    EXPECT_EQ(p[0], 100);
    EXPECT_EQ(p[1], 50);
    EXPECT_EQ(p[2], 25);
    EXPECT_EQ(p[3], 128);
}

TEST(AtlasTest, EachPackedImageWaitsAsOneUploadUntilTaken) {
    TextureAtlas atlas;
    atlas.ClearUploads();  // the white square
    Image image = Solid(8, 8, 9, 9, 9, 255, "eight");
    const AtlasRegion& r = atlas.AddImage(image);
    ASSERT_EQ(atlas.PendingUploads().size(), 1u);
    const TextureAtlas::Upload& u = atlas.PendingUploads()[0];
    EXPECT_EQ(u.page, r.page);
    EXPECT_EQ(u.at, r.origin - TextureAtlas::kPadding);
    EXPECT_EQ(u.size, r.size + 2 * TextureAtlas::kPadding);
    EXPECT_EQ(u.pixels.size(), static_cast<size_t>(u.size.x * u.size.y * 4));
    atlas.AddImage(image);  // packed already: nothing new to upload
    EXPECT_EQ(atlas.PendingUploads().size(), 1u);
    atlas.ClearUploads();
    EXPECT_TRUE(atlas.PendingUploads().empty());
    EXPECT_EQ(atlas.Find(image)->origin, r.origin);  // the place outlives the pixels
}

TEST(AtlasTest, ImageWithoutPixelsIsReportedAndGetsNoRegion) {
    SetLogEcho(false);
    // Emptied first, so a match below can only come from this test's messages.
    ClearLog();
    TextureAtlas atlas;
    Image empty{16, 16, {}, "missing.png", 0};
    EXPECT_EQ(atlas.AddImage(empty).page, -1);
    EXPECT_TRUE(LogContains("missing.png"));
    SetLogEcho(true);
}

}  // namespace
}  // namespace eng
