/*
 * Checks how sprites, images and texts are found under a resource root, and what is reported when
 * they are missing or broken. The fixture tests write real files into a temporary root, call the
 * loaders with paths relative to it, and then read both the result and the error log. Loading a
 * picture takes only its size; its pixels are decoded when a TextureAtlas first packs it, so
 * several tests change files between those two steps. The root, the log, the image cache and the
 * decode counter are shared by the whole process, which is why the expectations use fresh folders,
 * cleared logs and differences.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/texture_atlas.h"
#include "engine/resources/picture_index.h"
#include "engine/resources/resources.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace {

// Gives each test a root of its own. Cached images outlive a test, so two tests that both use
// Sprites/UI/coin.png stay apart only because their roots differ.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string and not
        // a literal.
        std::string tmpl = (fs::temp_directory_path() / "dusk_res_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        // Set only once the directory exists, so TearDown cannot delete a folder that this fixture
        // did not create.
        root_ = tmpl;
        eng::SetResourceRoot(root_);
        eng::SetLogEcho(false);
        // Tests count errors exactly, so each must start from an empty log.
        eng::ClearLog();
    }
    void TearDown() override { fs::remove_all(root_); }

    // Binary mode keeps line ends and byte-order marks exactly as given, which the text and
    // picture list tests depend on.
    void Write(const std::string& path, const std::string& text) const {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    // A w x h image whose first pixel's red channel is `tag`.
    void WritePng(const std::string& path, int w, int h, uint8_t tag = 0) const {
        fs::create_directories((root_ / path).parent_path());
        // Every other byte is 255, so the tag is the only value that tells one picture's pixels
        // from another's. A failed assertion in this helper returns from the helper alone; the
        // calling test goes on.
        std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 255);
        pixels[0] = tag;
        ASSERT_NE(stbi_write_png((root_ / path).c_str(), w, h, 4, pixels.data(), w * 4), 0);
    }
    static std::vector<std::string> Names(const std::vector<const eng::Sprite*>& sprites) {
        std::vector<std::string> names;
        for (const auto* s : sprites)
            names.push_back(s->name);
        return names;
    }

    fs::path root_;
};

TEST(NaturalLess, ComparesDigitRunsAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Where two digit runs have the same value, the rows agree with plain character order: a01
    // comes before a1 because 0 sorts before 1, and Idle_0 before Idle_00 because it is a prefix.
    // Equal names must give false, as std::sort needs a strict order.
    const Case cases[] = {
        {"Run_2", "Run_10", true},
        {"Run_10", "Run_2", false},
        {"Run_1", "Run_1", false},
        {"a9", "a10", true},
        {"x2y10", "x2y9", false},
        {"Die", "Die2", true},
        {"Win2", "Win", false},
        {"a01", "a1", true},
        {"a1", "a01", false},
        {"a007b", "a7c", true},
        {"abc", "abd", true},
        {"", "a", true},
        {"a", "", false},
        {"10", "9a", false},
        {"Idle_0", "Idle_00", true},
        {"f123456789012345678901", "f99", false},  // longer than any integer type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(eng::NaturalLess(c.a, c.b), c.less);
    }
    // Plain string order would put Run_10, Run_11 and Run_12 ahead of Run_2.
    std::vector<std::string> frames = {"Run_10", "Run_2", "Run_0", "Run_12", "Run_1", "Run_11"};
    std::sort(frames.begin(), frames.end(),
              [](auto& a, auto& b) { return eng::NaturalLess(a, b); });
    EXPECT_EQ(frames,
              (std::vector<std::string>{"Run_0", "Run_1", "Run_2", "Run_10", "Run_11", "Run_12"}));
}

// A folder that exists but holds no images gives an empty list, while a path that is no folder
// gives no value. Callers can tell the two apart, and neither counts as an error.
TEST_F(ResourcesTest, SpriteFolderInFrameOrderMissingVersusEmpty) {
    // Written out of order, so that creation order cannot pass for frame order.
    for (int frame : {10, 2, 1, 0})
        WritePng("Characters/Bob/Run/Run_" + std::to_string(frame) + ".png", 4, 8);
    WritePng("Characters/Bob/Run/nested/Run_3.png", 4, 8);  // not looked into
    Write("Characters/Bob/Run/notes.txt", "not an image");
    Write("Characters/Bob/Win/notes.txt", "a folder without images");

    auto run = eng::LoadAllSprites("Characters/Bob/Run");
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(Names(*run), (std::vector<std::string>{"Run_0", "Run_1", "Run_2", "Run_10"}));
    const eng::Sprite& first = *run->front();
    EXPECT_EQ(first.image->width, 4);
    EXPECT_EQ(first.image->height, 8);
    EXPECT_TRUE(first.image->rgba.empty());  // the size came from the header alone
    // Without a settings file the sprite covers the whole image, pivots at its centre and has 100
    // pixels per unit.
    EXPECT_EQ((std::vector<int>{first.x, first.y, first.w, first.h}),
              (std::vector<int>{0, 0, 4, 8}));
    EXPECT_EQ(first.pivot, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(first.pixelsPerUnit, 100.0f);

    // The trailing slash must not matter.
    auto win = eng::LoadAllSprites("Characters/Bob/Win/");
    ASSERT_TRUE(win.has_value());
    EXPECT_TRUE(win->empty());
    EXPECT_FALSE(eng::LoadAllSprites("Characters/Bob/Die2").has_value());
    EXPECT_FALSE(eng::LoadAllSprites("Characters/Bob/Run/notes.txt").has_value());
    EXPECT_TRUE(eng::LogErrors().empty());
}

TEST_F(ResourcesTest, TextByPathWithoutExtension) {
    Write("Datas/Difficults.json", R"({"DIFFICULT": []})");
    // The literal is split after the byte-order mark because B is a hex digit: joined up, the last
    // escape would swallow the B of Bob.
    Write("Datas/CharacterDatas.txt",
          "\xEF\xBB\xBF"
          "Bob,Ann");
    // With both extensions present, the .json file wins over the .txt one.
    Write("Datas/Both.json", "json");
    Write("Datas/Both.txt", "txt");
    Write("Datas/readme.md", "exact");
    EXPECT_EQ(eng::LoadText("Datas/Difficults"), R"({"DIFFICULT": []})");
    EXPECT_EQ(eng::LoadText("Datas/CharacterDatas"), "Bob,Ann");  // byte-order mark dropped
    EXPECT_EQ(eng::LoadText("Datas/Both"), "json");
    EXPECT_EQ(eng::LoadText("Datas/readme.md"), "exact");
    EXPECT_EQ(eng::LoadText("Datas/Difficults.json"), R"({"DIFFICULT": []})");
    // A text that is not there gives no value and logs nothing, so callers may probe for optional
    // files.
    EXPECT_EQ(eng::LoadText("Datas/Enemies"), std::nullopt);
    EXPECT_EQ(eng::LoadText("Datas"), std::nullopt);  // a folder is not a text
    EXPECT_EQ(eng::LoadText(""), std::nullopt);
    EXPECT_TRUE(eng::LogErrors().empty());
}

// These checks compare pointers, not contents: each spelling of the path, and the folder load too,
// must lead to the one cached object.
TEST_F(ResourcesTest, ImagesAndSpritesAreCachedForTheProcess) {
    WritePng("Sprites/UI/coin.png", 2, 2, 7);
    const eng::Sprite* coin = eng::LoadSprite("Sprites/UI/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name, "coin");
    const eng::Image* again = eng::LoadImage(root_ / "Sprites/UI/coin.png");
    EXPECT_EQ(again, coin->image);
    EXPECT_EQ(eng::LoadImage(root_ / "Sprites/UI/./coin.png"), again);
    EXPECT_EQ(eng::LoadSprite("Sprites/UI/coin"), coin);
    EXPECT_EQ(eng::LoadSprite("Sprites/UI/coin.png"), coin);
    auto folder = eng::LoadAllSprites("Sprites/UI");
    ASSERT_EQ(folder->size(), 1u);
    EXPECT_EQ(folder->front(), coin);

    auto cached = eng::CachedImages();
    EXPECT_NE(std::find(cached.begin(), cached.end(), again), cached.end());
    // The newest image's id equals the number of images cached so far, which holds however many
    // other tests ran before in this process.
    EXPECT_EQ(cached.back()->id, static_cast<uint32_t>(cached.size()));
}

TEST_F(ResourcesTest, PixelsAreDecodedWhenFirstPackedAndNotKept) {
    WritePng("Sprites/UI/coin.png", 2, 2, 7);
    // The counter covers the whole process, so only its growth from here means anything.
    const uint64_t decodes = eng::DecodeCount();
    const eng::Sprite* coin = eng::LoadSprite("Sprites/UI/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(eng::DecodeCount(), decodes);  // loading read the header only

    eng::TextureAtlas atlas;
    const eng::AtlasRegion& region = atlas.AddImage(*coin->image);
    EXPECT_EQ(region.size, glm::ivec2(2, 2));
    EXPECT_EQ(eng::DecodeCount(), decodes + 1);
    EXPECT_TRUE(coin->image->rgba.empty());
    const eng::TextureAtlas::Upload& upload = atlas.PendingUploads().back();
    // The upload carries a border of kPadding pixels, so the picture's first pixel lies kPadding
    // rows down and kPadding columns in, at four bytes each. With a padding of 1 and an upload 4
    // wide, that would be byte (1 * 4 + 1) * 4 = 20.
    const size_t first = (static_cast<size_t>(eng::TextureAtlas::kPadding) * upload.size.x +
                          eng::TextureAtlas::kPadding) *
                         4;
    EXPECT_EQ(upload.pixels[first], 7);
    atlas.AddImage(*coin->image);
    EXPECT_EQ(eng::DecodeCount(), decodes + 1);  // packed once per atlas
    EXPECT_TRUE(eng::LogErrors().empty());
}

TEST_F(ResourcesTest, AFileThatNoLongerDecodesDrawsNothingAndIsReportedOnce) {
    // A header that reads but a body that does not (cut short), and a file that changed size
    // between loading and drawing: both fail only when first packed.
    WritePng("Fx/Cut.png", 64, 64);
    WritePng("Fx/Grown.png", 2, 2);
    const eng::Sprite* cut = eng::LoadSprite("Fx/Cut");
    const eng::Sprite* grown = eng::LoadSprite("Fx/Grown");
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(grown, nullptr);
    // Both files change only after loading has taken their sizes. The PNG signature takes 8 bytes
    // and the header chunk 25, so 41 leaves just the next chunk's length and type, with none of
    // its data.
    fs::resize_file(root_ / "Fx/Cut.png", 41);  // signature and size chunk kept
    WritePng("Fx/Grown.png", 3, 3);

    eng::TextureAtlas atlas;
    // The second round fails again but must add no log entries: two errors in total, one for each
    // picture, not four.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(atlas.AddImage(*cut->image).page, -1);
        EXPECT_EQ(atlas.AddImage(*grown->image).page, -1);
    }
    EXPECT_EQ(eng::LogErrors().size(), 2u);
    EXPECT_TRUE(eng::LogContains("Cut.png"));
    EXPECT_TRUE(eng::LogContains("Grown.png"));
}

TEST_F(ResourcesTest, FolderSettingsApplyToEveryImageInTheFolder) {
    WritePng("Characters/Ann/Idle/Idle_1.png", 4, 4);
    WritePng("Characters/Ann/Idle/Idle_2.png", 4, 4);
    Write("Characters/Ann/Idle/_sprite.json", R"({"pixelsPerUnit": 32, "pivot": [0.5, 0]})");
    WritePng("Characters/Ann/Die/Die_1.png", 4, 4);
    Write("Characters/Ann/Die/_sprite.json", R"({"pivot": [0.25, 1]})");
    WritePng("Characters/Ann/Win/Win_1.png", 4, 4);
    // Deliberately malformed: the key is unquoted and the brace is never closed.
    Write("Characters/Ann/Win/_sprite.json", "{pixelsPerUnit: 32");

    auto idle = eng::LoadAllSprites("Characters/Ann/Idle");
    ASSERT_EQ(idle->size(), 2u);
    for (const auto* sprite : *idle) {
        EXPECT_EQ(sprite->pixelsPerUnit, 32.0f);
        EXPECT_EQ(sprite->pivot, glm::vec2(0.5f, 0.0f));
    }
    const eng::Sprite* die = eng::LoadSprite("Characters/Ann/Die/Die_1");
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(die->pixelsPerUnit, 100.0f);  // a key left out keeps its default
    EXPECT_EQ(die->pivot, glm::vec2(0.25f, 1.0f));

    // The log must still be empty here, so that the error found below can only come from the Win
    // folder.
    EXPECT_TRUE(eng::LogErrors().empty());
    auto win = eng::LoadAllSprites("Characters/Ann/Win");
    ASSERT_EQ(win->size(), 1u);
    // Broken settings do not cost the folder its sprites; they fall back to the default.
    EXPECT_EQ(win->front()->pixelsPerUnit, 100.0f);
    EXPECT_TRUE(eng::LogContains("_sprite.json"));
}

TEST_F(ResourcesTest, UndecodableImageIsReportedAndLeftOut) {
    WritePng("Fx/Blood_1.png", 2, 2);
    Write("Fx/Blood_2.png", "not a png");
    auto fx = eng::LoadAllSprites("Fx");
    ASSERT_TRUE(fx.has_value());
    EXPECT_EQ(Names(*fx), (std::vector<std::string>{"Blood_1"}));
    EXPECT_EQ(eng::LoadImage(root_ / "Fx/Blood_2.png"), nullptr);
    // One error comes from the folder load and one from the direct load: a picture that fails is
    // reported on each attempt here.
    EXPECT_EQ(eng::LogErrors().size(), 2u);
    EXPECT_TRUE(eng::LogContains("Blood_2.png"));
    EXPECT_EQ(eng::LoadSprite("Fx/Blood_3"), nullptr);
}

TEST_F(ResourcesTest, TheListOfPicturesStandsInForHeadersSettingsAndFilesNotYetThere) {
    // Run_0 is listed and on disk but not a readable picture yet (its size comes from the list,
    // unopened); Run_1 is listed only (still to come); Run_2 is on disk only, in a listed
    // folder, so the list leaves it out, as it does the folder's settings file. Folder Shop
    // has no folder on disk at all; folder Idle is not listed and is read from the disk. One
    // line is neither a picture's size nor a folder's settings.
    Write("_picture_sizes.txt",
          "Characters/Ann/Run/Run_1.png 6 8\r\n"
          "Characters/Ann/Run/Run_0.png 6 8\n"
          "Characters/Ann/Run/_sprite.json {\"pixelsPerUnit\": 32, \"pivot\": [0.5, 0]}\n"
          "Characters/Ann/Run/Run_9.png wide 8\n"
          "Sprites/Shop/Pedestal.png 20 9\n");
    // Not a PNG, so opening this file for its size would fail; getting 6 x 8 below shows that the
    // list was used instead.
    Write("Characters/Ann/Run/Run_0.png", "arrives later");
    WritePng("Characters/Ann/Run/Run_2.png", 6, 8);
    // Differs from the 32 in the list, so the value on the sprites tells which of the two was
    // read.
    Write("Characters/Ann/Run/_sprite.json", R"({"pixelsPerUnit": 64})");
    WritePng("Characters/Ann/Idle/Idle_0.png", 3, 5);
    Write("Characters/Ann/Idle/_sprite.json", R"({"pixelsPerUnit": 50})");

    // The list was written after SetUp chose the root, so it has to be read later than that
    // choice. It names Run_1 before Run_0, yet the result is still in frame order.
    auto run = eng::LoadAllSprites("Characters/Ann/Run");
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(Names(*run), (std::vector<std::string>{"Run_0", "Run_1"}));
    for (const auto* sprite : *run) {
        EXPECT_EQ(glm::ivec2(sprite->w, sprite->h), glm::ivec2(6, 8)) << sprite->name;
        EXPECT_EQ(sprite->pixelsPerUnit, 32.0f);
        EXPECT_EQ(sprite->pivot, glm::vec2(0.5f, 0.0f));
    }
    auto shop = eng::LoadAllSprites("Sprites/Shop/");
    ASSERT_TRUE(shop.has_value());
    EXPECT_EQ(Names(*shop), (std::vector<std::string>{"Pedestal"}));
    EXPECT_EQ(eng::LoadSprite("Sprites/Shop/Pedestal"), shop->front());
    // The list has no settings line for Shop, so the default applies.
    EXPECT_EQ(shop->front()->pixelsPerUnit, 100.0f);
    auto idle = eng::LoadAllSprites("Characters/Ann/Idle");
    ASSERT_TRUE(idle.has_value());
    ASSERT_EQ(idle->size(), 1u);
    EXPECT_EQ(glm::ivec2(idle->front()->w, idle->front()->h), glm::ivec2(3, 5));
    EXPECT_EQ(idle->front()->pixelsPerUnit, 50.0f);
    EXPECT_EQ(eng::LoadAllSprites("Sprites/Field"), std::nullopt);  // neither listed nor there
    ASSERT_EQ(eng::LogErrors().size(), 1u);
    EXPECT_TRUE(eng::LogContains("line 4"));
    // Every listed picture under a folder, in name order, whether its file is there or not.
    EXPECT_EQ(
        eng::ListedPicturesUnder(root_ / "Characters"),
        (std::vector<fs::path>{fs::path(eng::PictureKey(root_ / "Characters/Ann/Run/Run_0.png")),
                               fs::path(eng::PictureKey(root_ / "Characters/Ann/Run/Run_1.png"))}));
    // Char is only the beginning of the name Characters; a folder matches by whole path parts, not
    // by leading letters.
    EXPECT_TRUE(eng::ListedPicturesUnder(root_ / "Char").empty());

    // A picture drawn before its file came is reported by name; once it is there it draws.
    eng::ClearLog();
    // Each call uses a new atlas. An atlas that has already failed on a picture may keep that
    // result, so only a fresh one shows that the file is tried again.
    EXPECT_EQ(eng::TextureAtlas().AddImage(*(*run)[1]->image).page, -1);
    EXPECT_TRUE(eng::LogContains("Run_1.png"));
    WritePng("Characters/Ann/Run/Run_1.png", 6, 8);
    EXPECT_EQ(eng::TextureAtlas().AddImage(*(*run)[1]->image).size, glm::ivec2(6, 8));
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    Write("Datas/x.txt", "inside");
    // A real file beside the root, so a refusal cannot be mistaken for a file that is merely
    // absent. The escaping paths use its name without .txt, which LoadText would otherwise
    // complete. Building the name from the root's own keeps it distinct for each run.
    fs::path outside = root_.parent_path() / (root_.filename().string() + "_outside.txt");
    std::ofstream(outside) << "secret";
    const std::string escaping[] = {
        "../" + outside.filename().stem().string(),
        "Datas/../../" + outside.filename().stem().string(),
        outside.string(),
        "/etc/hostname",
    };
    for (const auto& path : escaping) {
        SCOPED_TRACE(path);
        eng::ClearLog();
        EXPECT_EQ(eng::LoadText(path), std::nullopt);
        EXPECT_EQ(eng::LoadSprite(path), nullptr);
        EXPECT_FALSE(eng::LoadAllSprites(path).has_value());
        // Three loaders, one error each. Unlike a missing text or folder, which passes silently, a
        // path that leaves the root is always logged here.
        EXPECT_EQ(eng::LogErrors().size(), 3u);
    }
    EXPECT_EQ(eng::LoadText("Datas/x"), "inside");
    // It lies outside the root, so TearDown would not remove it.
    fs::remove(outside);
}

}  // namespace
