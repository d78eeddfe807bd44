// Checks of the committed art set: every listed character has all its animations, frames of an
// animation really move, every image decodes, sprite settings are sane, and the whole set fits
// the download budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

// Private copy of the decoder: static, so it cannot clash with the engine's own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = DUSK_RESOURCES_DIR;
const char* const kAnimations[] = {"Idle", "Run", "Die", "Die2", "Win", "Win2", "Win3"};

struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
};

Pixels Load(const fs::path& file) {
    Pixels p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &channels, 4);
    if (data) {
        p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
        stbi_image_free(data);
    }
    return p;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> CharacterNames() {
    std::vector<std::string> names;
    std::stringstream ss(ReadText(kRoot / "Datas" / "CharacterDatas.txt"));
    for (std::string name; std::getline(ss, name, ',');)
        names.push_back(name);
    return names;
}

// The frames of an animation folder, which must be numbered 0..n-1 without gaps.
std::vector<fs::path> Frames(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> frames;
    for (int i = 0; fs::exists(dir / (prefix + "_" + std::to_string(i) + ".png")); ++i)
        frames.push_back(dir / (prefix + "_" + std::to_string(i) + ".png"));
    return frames;
}

size_t PngCount(const fs::path& dir) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().extension() == ".png";
    return n;
}

TEST(ArtSet, EveryCharacterHasAllAnimationsAndTheirFramesMove) {
    const std::vector<std::string> names = CharacterNames();
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names.front(), "Default");
    for (const std::string& name : names) {
        for (const char* anim : kAnimations) {
            SCOPED_TRACE(name + "/" + anim);
            const fs::path dir = kRoot / "Characters" / name / anim;
            ASSERT_TRUE(fs::is_directory(dir));
            const auto frames = Frames(dir, name + "_" + anim);
            ASSERT_GE(frames.size(), 1u);
            EXPECT_EQ(frames.size(), PngCount(dir)) << "frame numbers have a gap or a stray file";
            for (size_t i = 1; i < frames.size(); ++i) {
                Pixels a = Load(frames[i - 1]), b = Load(frames[i]);
                EXPECT_TRUE(a.w != b.w || a.h != b.h || a.rgba != b.rgba)
                    << frames[i - 1].filename() << " and " << frames[i].filename()
                    << " are the same";
            }
        }
        EXPECT_GE(Frames(kRoot / "Characters" / name / "Run", name + "_Run").size(), 6u);
    }
}

TEST(ArtSet, EveryImageDecodesAndEverySpriteSettingIsSane) {
    size_t images = 0;
    for (const auto& e : fs::recursive_directory_iterator(kRoot)) {
        if (e.path().extension() == ".png") {
            SCOPED_TRACE(e.path().string());
            Pixels p = Load(e.path());
            EXPECT_GT(p.w, 0);
            EXPECT_GT(p.h, 0);
            ++images;
        } else if (e.path().filename() == "_sprite.json") {
            SCOPED_TRACE(e.path().string());
            const auto j = nlohmann::json::parse(ReadText(e.path()), nullptr, false);
            ASSERT_FALSE(j.is_discarded());
            EXPECT_GT(j.value("pixelsPerUnit", 0.0), 0.0);
            ASSERT_TRUE(j.contains("pivot") && j["pivot"].size() == 2);
            for (double v : j["pivot"]) {
                EXPECT_GE(v, 0.0);
                EXPECT_LE(v, 1.0);
            }
        }
    }
    EXPECT_GT(images, 100u);
}

// A survivor stands about 1.2 world units tall; the game's camera and colliders assume it.
TEST(ArtSet, SurvivorsAndCoinsHaveTheirWorldSizes) {
    const fs::path dir = kRoot / "Characters" / "Default" / "Idle";
    const auto settings = nlohmann::json::parse(ReadText(dir / "_sprite.json"));
    const double ppu = settings["pixelsPerUnit"];
    const Pixels idle = Load(dir / "Default_Idle_0.png");
    EXPECT_NEAR(idle.h / ppu, 1.25, 0.15);
    const Pixels coin = Load(kRoot / "Sprites" / "Pickups" / "Coin.png");
    const double coinPpu = nlohmann::json::parse(
        ReadText(kRoot / "Sprites" / "Pickups" / "_sprite.json"))["pixelsPerUnit"];
    EXPECT_NEAR(coin.w / coinPpu, 0.5, 0.1);
}

TEST(ArtSet, WholeSetFitsThePhoneDownloadBudget) {
    uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(kRoot))
        if (e.path().extension() == ".png") bytes += e.file_size();
    // The page's whole download is held under 1.9 MiB as served; the code takes about 430 KiB
    // of it and the font and data files a few dozen, and the PNGs barely shrink under gzip.
    EXPECT_LT(bytes, 1600u * 1024);
}

}  // namespace
