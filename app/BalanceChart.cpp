/*
 * Draws two stacked plots into one PNG with PLplot. DrawBalanceChart turns away an empty list, an
 * unwritable path and a library that did not load before it opens a stream, so those early returns
 * have no stream to restore. Within each plot the order is grid, data, axes, legend, because later
 * strokes cover earlier ones. The levels must come in ascending order, as the first and last set
 * the horizontal range.
 */
#include "app/BalanceChart.h"

#include "app/PlplotLibrary.h"


#include <algorithm>
#include <fstream>

namespace Korvan::App {

namespace {
// Colour map 0 entries used here.
enum Colour : PLINT { c_Background = 0, c_Ink = 1, c_Win = 2, c_Band = 3, c_Median = 4, c_Mean = 5, c_Grid = 6 };

void Palette(const PlplotLibrary& pl) {
    pl.SetColour(c_Background, 255, 255, 255);
    pl.SetColour(c_Ink, 30, 30, 30);
    pl.SetColour(c_Win, 60, 140, 90);
    pl.SetColour(c_Band, 150, 185, 230);
    pl.SetColour(c_Median, 30, 70, 150);
    pl.SetColour(c_Mean, 215, 90, 40);
    pl.SetColour(c_Grid, 200, 200, 200);
}

// Fills with the colour set last, so callers choose it first.
void Bar(const PlplotLibrary& pl, PLFLT x0, PLFLT x1, PLFLT y0, PLFLT y1) {
    PLFLT xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    pl.Fill(4, xs, ys);
}

// PLplot wants one array per attribute with an entry for each row, even for attributes a row does
// not use; opts picks box, line or symbol. The width and height it hands back are not needed.
void Legend(const PlplotLibrary& pl, int n, const PLINT* opts, const char* const* texts, const PLINT* boxColours, const PLINT* lineColours,
            const PLINT* symbolColours, const char* const* symbols) {
    std::vector<PLINT> inkColours(static_cast<size_t>(n), c_Ink), patterns(static_cast<size_t>(n), 0),
        lineStyles(static_cast<size_t>(n), 1), symbolNumbers(static_cast<size_t>(n), 1);
    std::vector<PLFLT> boxScales(static_cast<size_t>(n), 0.8), boxWidths(static_cast<size_t>(n), 1),
        lineWidths(static_cast<size_t>(n), 2.5), symbolScales(static_cast<size_t>(n), 1.2);
    PLFLT width = 0, height = 0;
    pl.Legend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX, PL_POSITION_TOP | PL_POSITION_RIGHT | PL_POSITION_INSIDE,
             0.01, 0.02, 0.06, c_Background, c_Ink, 1, 0, 0, n, opts, 0.8, 0.9, 2.0, 0.0, inkColours.data(), texts, boxColours,
             patterns.data(), boxScales.data(), boxWidths.data(), lineColours, lineStyles.data(), lineWidths.data(), symbolColours,
             symbolScales.data(), symbolNumbers.data(), symbols);
}
}  // namespace

std::string DrawBalanceChart(const std::vector<LevelBalance>& levels, const std::filesystem::path& png, int plays) {
    if (levels.empty()) return "no levels to draw";
    {
        // Opening the file first reports a bad path before PLplot is loaded; the inner block
        // closes it again before PLplot writes there.
        std::ofstream probe(png, std::ios::binary);
        if (!probe) return "cannot write " + png.string();
    }
    const PlplotLibrary pl;
    if (!pl.Loaded()) return pl.Error();
    // Bars reach 0.35 to each side of a level, so 0.7 leaves a margin: levels 1 to 10 span 0.3 to
    // 10.7 and the first bar starts at 0.65.
    const PLFLT xmin = levels.front().level - 0.7, xmax = levels.back().level + 0.7;
    // Starting at 1 keeps the score axis from having zero height when each p90 is 0.
    int top = 1;
    for (const LevelBalance& b : levels) top = std::max(top, b.p90);

    // A stream of its own, so a caller's PLplot output is left alone.
    PLINT previous = 0, stream = 0;
    pl.GetStream(&previous);
    pl.MakeStream(&stream);
    pl.Device("pngcairo");
    pl.FileName(png.c_str());
    pl.Page(0, 0, 1400, 1000, 0, 0);
    Palette(pl);
    pl.Init();
    pl.Subpages(1, 2);
    pl.CharacterSize(0, 0.9);

    // Win rate.
    pl.Advance(1);
    pl.Viewport(0.08, 0.96, 0.14, 0.86);
    pl.Window(xmin, xmax, 0, 105);
    pl.Colour(c_Grid);
    pl.Box("", 0, 0, "g", 20, 0);
    pl.Colour(c_Win);
    // winRate is a fraction: 0.85 draws a bar up to 85 on an axis that ends at 105.
    for (const LevelBalance& b : levels) Bar(pl, b.level - 0.35, b.level + 0.35, 0, b.winRate * 100);
    pl.Colour(c_Ink);
    pl.Box("bcnt", 1, 0, "bcnstv", 20, 0);
    const std::string title = "Win rate per level (" + std::to_string(plays) + " bot plays each)";
    pl.Labels("Level", "Won (%)", title.c_str());
    {
        const PLINT opts[1] = {PL_LEGEND_COLOR_BOX};
        const char* texts[1] = {"win rate"};
        const PLINT boxes[1] = {c_Win}, lines[1] = {c_Ink}, symbolColours[1] = {c_Ink};
        const char* symbols[1] = {""};
        Legend(pl, 1, opts, texts, boxes, lines, symbolColours, symbols);
    }

    // Score band.
    pl.Advance(2);
    pl.Viewport(0.08, 0.96, 0.14, 0.86);
    pl.Window(xmin, xmax, 0, top * 1.25);
    pl.Colour(c_Grid);
    pl.Box("", 0, 0, "g", 0, 0);
    for (const LevelBalance& b : levels) {
        pl.Colour(c_Band);
        // Equal percentiles would give a bar without height; p10 and p90 both at 500 are drawn as
        // 500 to 501.
        Bar(pl, b.level - 0.3, b.level + 0.3, b.p10, std::max(b.p90, b.p10 + 1));
        pl.Colour(c_Median);
        pl.Width(3);
        PLFLT xs[2] = {b.level - 0.3, b.level + 0.3}, ys[2] = {static_cast<PLFLT>(b.p50), static_cast<PLFLT>(b.p50)};
        pl.Line(2, xs, ys);
        pl.Width(1);
        pl.Colour(c_Mean);
        PLFLT mx = b.level, my = b.meanScore;
        pl.Symbols(1, &mx, &my, "#(840)");
    }
    pl.Colour(c_Ink);
    pl.Box("bcnt", 1, 0, "bcnstv", 0, 0);
    pl.Labels("Level", "Score", "Score band per level");
    {
        const PLINT opts[3] = {PL_LEGEND_COLOR_BOX, PL_LEGEND_LINE, PL_LEGEND_SYMBOL};
        const char* texts[3] = {"p10 to p90", "median", "mean"};
        const PLINT boxes[3] = {c_Band, 0, 0}, lines[3] = {0, c_Median, 0}, symbolColours[3] = {0, 0, c_Mean};
        const char* symbols[3] = {"", "", "#(840)"};
        Legend(pl, 3, opts, texts, boxes, lines, symbolColours, symbols);
    }
    // The stream is ended to finish the PNG, and only then is the caller's stream selected again.
    pl.EndStream();
    pl.SetStream(previous);
    return {};
}

}  // namespace Korvan::App
