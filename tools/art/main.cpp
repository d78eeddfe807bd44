// dusk_artgen: paints the game's whole art set.
//   dusk_artgen OUT_DIR                                  write every sprite under OUT_DIR
//   dusk_artgen --contact-sheet OUT.png [--only PREFIX] [--thumb PX] [--width PX]
//   dusk_artgen --list                                   print the sprite list as a markdown table
//   dusk_artgen --preview OUT.png                        a mock-up of play at phone scale
//   dusk_artgen --app-icon OUT.png SIZE                  the home-screen icon of the web build
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/art/app_icon.h"
#include "tools/art/contact_sheet.h"
#include "tools/art/painters.h"
#include "tools/art/png_writer.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: dusk_artgen OUT_DIR\n"
                 "       dusk_artgen --contact-sheet OUT.png [--only PREFIX] [--thumb PX] "
                 "[--width PX]\n"
                 "       dusk_artgen --list\n"
                 "       dusk_artgen --preview OUT.png\n"
                 "       dusk_artgen --app-icon OUT.png SIZE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string first = argv[1];
    art::ArtSet set;
    if (first == "--list") {
        art::PaintAll(set);
        std::fputs(set.ListMarkdown().c_str(), stdout);
        return 0;
    }
    if (first == "--preview" && argc == 3) {
        art::PaintAll(set);
        return art::WritePng(art::RenderPlayPreview(set), argv[2], true) ? 0 : 1;
    }
    if (first == "--app-icon" && argc == 4) {
        art::PaintAll(set);
        const int size = std::atoi(argv[3]);
        if (size < 16 || size > 2048) return Usage();
        return art::WritePng(art::RenderAppIcon(set, size), argv[2]) ? 0 : 1;
    }
    if (first != "--contact-sheet") {
        art::PaintAll(set);
        int failures = art::WriteArtSet(set, first);
        std::printf("dusk_artgen: %zu sprites written to %s\n", set.Sprites().size(),
                    first.c_str());
        return failures == 0 ? 0 : 1;
    }
    if (argc < 3) return Usage();
    std::string out = argv[2];
    art::SheetOptions options;
    for (int i = 3; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--only")
            options.only = value;
        else if (key == "--thumb")
            options.thumb = std::atoi(value.c_str());
        else if (key == "--width")
            options.width = std::atoi(value.c_str());
        else
            return Usage();
    }
    art::PaintAll(set);
    art::Surface sheet = art::RenderContactSheet(set, options);
    // In full colour: the sheet shows the stored palettes as they are.
    if (!art::WritePng(sheet, out, true)) {
        std::fprintf(stderr, "dusk_artgen: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
