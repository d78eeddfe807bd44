/*
 * Turns an art set into one tall picture: sprites are scaled down into cells, cells are gathered
 * into a panel for each run of sprites from one folder, and the panels flow across a sheet of
 * fixed width. RenderContactSheet drives it. MakeBlocks measures first, because the canvas height
 * must be known before anything is drawn; then the blocks are placed and DrawBlock paints them.
 * Measuring and painting walk the cells separately, so both must break rows by the same rule. With
 * no path filter, a strip comparing painted and stored colours goes on top, in space reserved by
 * CompareHeight.
 */
#include "tools/art/contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "tools/art/png_writer.h"
#include "tools/art/quantize.h"

namespace art {
namespace {

// Pixels on the sheet: the gap between cells and blocks, the strip under a row for names, and the
// strip above a block's first row for its folder.
constexpr int kGap = 10, kLabel = 16, kHeading = 22;

// Points at a sprite inside the ArtSet, so the set must stay alive and unchanged until the sheet
// is drawn. The size is the cell's, which can be wider than the scaled picture.
struct Cell {
    const Sprite* sprite;
    double scale;
    int w, h;
    Surface look;  // the sprite as stored, which is what the game draws
};

struct Block {
    std::string folder;
    std::vector<Cell> cells;
    int w = 0, h = 0;
};

// "Sprites/UI/Title" gives "Sprites/UI"; a path without a slash gives an empty folder.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}
std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Interface art lives in canvas units and is much larger than world art; give it bigger cells.
int CellLimit(const ArtSet& set, const std::string& folder, int thumb) {
    auto it = set.Folders().find(folder);
    bool ui = it != set.Folders().end() && it->second.pixelsPerUnit <= 1.0;
    return ui ? thumb * 2 : thumb;
}

std::vector<Block> MakeBlocks(const ArtSet& set, const SheetOptions& o) {
    std::vector<Block> blocks;
    for (const Sprite& s : set.Sprites()) {
        if (!o.only.empty() && s.path.find(o.only) == std::string::npos) continue;
        std::string folder = FolderOf(s.path);
        // Only the last block is checked, so a folder stays in one block only if its sprites are
        // neighbours in the set.
        if (blocks.empty() || blocks.back().folder != folder) blocks.push_back({folder, {}, 0, 0});
        int limit = CellLimit(set, folder, o.thumb);
        int w = Width(s.image), h = Height(s.image);
        // The cap of 1 means small sprites are not enlarged. With a limit of 96, a 192 x 96 sprite
        // gets scale 0.5 and a 96 x 48 picture.
        double scale = std::min(1.0, static_cast<double>(limit) / std::max(w, h));
        // At least 70 pixels wide, to leave room for a name under a tiny sprite.
        int cw = std::max(static_cast<int>(std::ceil(w * scale)), 70);
        blocks.back().cells.push_back({&s, scale, cw, static_cast<int>(std::ceil(h * scale)),
                                       StoredLook(s.image, PaletteColoursFor(s.path))});
    }
    // Lay each block's cells in rows no wider than the sheet.
    for (Block& b : blocks) {
        int x = 0, rowH = 0, width = 0, height = kHeading;
        for (const Cell& c : b.cells) {
            // The x > 0 test lets a cell wider than the sheet still take a row of its own instead
            // of leaving an empty one behind. DrawBlock repeats this test and must agree with it.
            if (x > 0 && x + c.w > o.width - 2 * kGap) {
                height += rowH + kLabel + kGap;
                x = 0;
                rowH = 0;
            }
            x += c.w + kGap;
            rowH = std::max(rowH, c.h);
            width = std::max(width, x);
        }
        b.w = std::max(width, 260);
        // The loop adds a row's height only when the next row starts, so the last row is added
        // here. One row of pictures 48 high gives 22 + 48 + 16 + 10 = 96.
        b.h = height + rowH + kLabel + kGap;
    }
    return blocks;
}

void Label(cairo_t* cr, double x, double y, const std::string& text, double size, Color c) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    SetColor(cr, c);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

void DrawBlock(cairo_t* cr, const Block& b, int bx, int by, int sheetW) {
    RoundRect(cr, bx - 4, by - 2, b.w + 4, b.h - 2, 6);
    SetColor(cr, Hex(0x4d3e47));
    cairo_fill(cr);
    Label(cr, bx + 2, by + 15, b.folder, 14, Hex(0xffd9a0));
    int x = 0, y = kHeading, rowH = 0;
    for (const Cell& c : b.cells) {
        if (x > 0 && x + c.w > sheetW - 2 * kGap) {
            y += rowH + kLabel + kGap;
            x = 0;
            rowH = 0;
        }
        rowH = std::max(rowH, c.h);
        x += c.w + kGap;
    }
    x = 0, y = kHeading, rowH = 0;
    for (const Cell& c : b.cells) {
        // Must match the wrap in MakeBlocks, or the rows would run out of the panel measured
        // there.
        if (x > 0 && x + c.w > sheetW - 2 * kGap) {
            y += rowH + kLabel + kGap;
            x = 0;
            rowH = 0;
        }
        rowH = std::max(rowH, c.h);
        // Centres the picture in its cell: a 20 pixel sprite in a 70 pixel cell starts 25 pixels
        // in.
        double px = bx + x + (c.w - Width(c.sprite->image) * c.scale) / 2;
        cairo_save(cr);
        cairo_translate(cr, px, by + y);
        cairo_scale(cr, c.scale, c.scale);
        cairo_set_source_surface(cr, c.look.get(), 0, 0);
        // The filter belongs to the current source pattern, so it has to be set after the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        x += c.w + kGap;
    }
    // Names go under the tallest picture of each row, so redo the walk for the labels.
    x = 0, y = kHeading, rowH = 0;
    std::vector<std::pair<const Cell*, int>> row;
    // Reads y and rowH by reference, so it must run before they move on to the next row.
    auto flush = [&] {
        for (auto [c, cx] : row) {
            std::string name = NameOf(c->sprite->path);
            // Allows about six pixels a character and keeps the end of the name, where frame
            // numbers stand. A 70 pixel cell holds 11, so "Default_Idle_0" becomes "ault_Idle_0".
            if (name.size() > static_cast<size_t>(c->w / 6))
                name = name.substr(name.size() - c->w / 6);
            Label(cr, bx + cx, by + y + rowH + 12, name, 10, Hex(0xe8e0e4));
        }
        row.clear();
    };
    for (const Cell& c : b.cells) {
        if (x > 0 && x + c.w > sheetW - 2 * kGap) {
            flush();
            y += rowH + kLabel + kGap;
            x = 0;
            rowH = 0;
        }
        rowH = std::max(rowH, c.h);
        row.push_back({&c, x});
        x += c.w + kGap;
    }
    // No wrap follows the last row, so its names are still waiting.
    flush();
}

// What the palette costs: a few sprites with soft shading, twice their size, as painted and as
// stored, side by side.
constexpr const char* kCompared[] = {"Characters/Default/Idle/Default_Idle_0",
                                     "Sprites/Enemies/Bomb/Burst/Burst_1", "Sprites/UI/Title",
                                     "Sprites/Field/Car"};
constexpr double kCompareZoom = 2.0;

std::vector<const Sprite*> Compared(const ArtSet& set) {
    std::vector<const Sprite*> out;
    for (const char* path : kCompared)
        for (const Sprite& s : set.Sprites())
            if (s.path == path) out.push_back(&s);
    return out;
}

// The pair's size at the comparison's zoom, capped so that four pairs fit a row.
double CompareScale(const Sprite& s, int sheetW) {
    // On a 2600 pixel sheet the cap is 620 / (2 * width): a sprite 100 wide keeps zoom 2, one 400
    // wide drops to 0.775.
    return std::min(kCompareZoom, (sheetW / 4.0 - 3 * kGap) / (2.0 * Width(s.image)));
}

int CompareHeight(const ArtSet& set, int sheetW) {
    int h = 0;
    for (const Sprite* s : Compared(set))
        h = std::max(h, static_cast<int>(std::ceil(Height(s->image) * CompareScale(*s, sheetW))));
    // Zero means that none of the compared sprites is in the set, and the caller then leaves the
    // strip out.
    return h == 0 ? 0 : kHeading + h + kLabel + 2 * kGap;
}

void DrawCompare(cairo_t* cr, const ArtSet& set, int sheetW) {
    const std::vector<const Sprite*> sprites = Compared(set);
    if (sprites.empty()) return;
    Label(cr, kGap, kGap + 15,
          "painted (left) and as stored (right), " + std::to_string(kFigureColours) +
              " colours a figure and " + std::to_string(kPaletteColours) +
              " any other sprite, twice their size",
          14, Hex(0xffd9a0));
    double x = kGap;
    const double top = kGap + kHeading;
    for (const Sprite* s : sprites) {
        const double k = CompareScale(*s, sheetW);
        const double w = Width(s->image) * k;
        // The first pair that would cross the right edge ends the strip, and later ones are not
        // drawn.
        if (x + 2 * w + kGap > sheetW) break;
        const Surface look = StoredLook(s->image, PaletteColoursFor(s->path));
        const cairo_surface_t* pair[2] = {s->image.get(), look.get()};
        for (int i = 0; i < 2; ++i) {
            cairo_save(cr);
            cairo_translate(cr, x + i * (w + 4), top);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, const_cast<cairo_surface_t*>(pair[i]), 0, 0);
            // Nearest keeps pixel edges hard, so single palette colours can be told apart.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        Label(cr, x, top + Height(s->image) * k + 12, NameOf(s->path), 10, Hex(0xe8e0e4));
        x += 2 * w + 4 + 3 * kGap;
    }
}

}  // namespace

Surface RenderContactSheet(const ArtSet& set, const SheetOptions& o) {
    std::vector<Block> blocks = MakeBlocks(set, o);
    // Flow the blocks like words in a paragraph.
    struct Placed {
        // Points into the vector of blocks, which must not grow or move from here on.
        const Block* b;
        int x, y;
    };
    std::vector<Placed> placed;
    const int compare = o.only.empty() ? CompareHeight(set, o.width) : 0;
    int x = kGap, y = kGap + compare, rowH = 0;
    for (const Block& b : blocks) {
        // The first block of a row is placed even when it is too wide, so the flow always moves
        // forward.
        if (x > kGap && x + b.w > o.width - kGap) {
            x = kGap;
            y += rowH + kGap;
            rowH = 0;
        }
        placed.push_back({&b, x, y});
        x += b.w + 2 * kGap;
        rowH = std::max(rowH, b.h);
    }
    const int height = y + rowH + kGap;
    // The layout is complete by now, so the canvas can be made at its final height.
    Canvas c(o.width, std::max(height, 1));
    cairo_t* cr = c.cr();
    SetColor(cr, Hex(0x3a2f36));
    cairo_paint(cr);
    if (compare > 0) DrawCompare(cr, set, o.width);
    for (const Placed& p : placed)
        DrawBlock(cr, *p.b, p.x, p.y, o.width);
    return c.Take();
}

}  // namespace art
