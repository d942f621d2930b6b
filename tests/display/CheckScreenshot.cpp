// Facts about a screenshot that a broken renderer fails: the file is a picture of the
// expected size, it is not blank or one colour, and the regions where the scene puts its
// texts or its world hold a drawing, not a flat fill.
//   check_screenshot FILE WIDTH HEIGHT [--texts] [REGION...]
// REGION is x0,y0,x1,y1 in fractions of the picture from the top-left corner. With --texts,
// FILE.texts (written beside each screenshot: x0 y0 x1 y1 text, pixels from the top-left)
// must show no two texts drawn over each other. Prints one line per fault and exits 1 when
// there is any, 2 on bad arguments.

#include "engine/render/PixelBuffer.h"
#include "engine/render/PngFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Region {
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    std::string text;
};

bool ParseRegion(const std::string& text, Region& out) {
    out.text = text;
    char c1 = 0, c2 = 0, c3 = 0;
    std::istringstream in(text);
    in >> out.x0 >> c1 >> out.y0 >> c2 >> out.x1 >> c3 >> out.y1;
    return in && c1 == ',' && c2 == ',' && c3 == ',' && out.x0 >= 0 && out.y0 >= 0 && out.x1 <= 1 &&
           out.y1 <= 1 && out.x0 < out.x1 && out.y0 < out.y1;
}

std::uint32_t Colour(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

// What a rectangle of the picture holds: how many colours, and the share of pixels that
// differ from its most common colour.
struct Spread {
    std::size_t colours = 0;
    double offDominant = 0.0;
};

Spread Measure(const engine::PixelBuffer& px, const Region& r) {
    // Rows are stored from the bottom up; regions are given from the top.
    const int x0 = static_cast<int>(r.x0 * px.width), x1 = static_cast<int>(r.x1 * px.width);
    const int top = static_cast<int>(r.y0 * px.height), bottom = static_cast<int>(r.y1 * px.height);
    std::map<std::uint32_t, std::size_t> counts;
    std::size_t total = 0;
    for (int row = top; row < bottom; ++row)
        for (int x = x0; x < x1; ++x, ++total)
            ++counts[Colour(px.At(x, px.height - 1 - row))];
    std::size_t most = 0;
    for (const auto& [colour, n] : counts)
        most = std::max(most, n);
    Spread s;
    s.colours = counts.size();
    s.offDominant = total ? 1.0 - static_cast<double>(most) / static_cast<double>(total) : 0.0;
    return s;
}

struct DrawnText {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string text;
};

bool ReadTexts(const std::string& file, std::vector<DrawnText>& out) {
    std::ifstream in(file);
    if (!in)
        return false;
    DrawnText t;
    while (in >> t.x0 >> t.y0 >> t.x1 >> t.y1) {
        std::getline(in, t.text);
        if (!t.text.empty() && t.text[0] == ' ')
            t.text.erase(0, 1);
        out.push_back(t);
    }
    return true;
}

// Glyph pictures carry a pixel or two of empty border: touching is not overlapping.
bool Overlap(const DrawnText& a, const DrawnText& b) {
    constexpr double Slack = 2.0;
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > Slack &&
           std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > Slack;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: check_screenshot FILE WIDTH HEIGHT [x0,y0,x1,y1...]\n";
        return 2;
    }
    const std::string file = argv[1];
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    std::vector<Region> regions;
    bool checkTexts = false;
    for (int i = 4; i < argc; ++i) {
        if (std::string(argv[i]) == "--texts") {
            checkTexts = true;
            continue;
        }
        Region r;
        if (!ParseRegion(argv[i], r)) {
            std::cerr << "check_screenshot: bad region '" << argv[i] << "': expected x0,y0,x1,y1 in 0..1\n";
            return 2;
        }
        regions.push_back(r);
    }
    engine::PixelBuffer px;
    std::string error;
    if (!engine::ReadPng(file, px, error)) {
        std::cout << file << ": " << error << "\n";
        return 1;
    }
    int faults = 0;
    auto fault = [&](const std::string& what) {
        std::cout << file << ": " << what << "\n";
        ++faults;
    };
    if (px.width != width || px.height != height)
        fault("is " + std::to_string(px.width) + "x" + std::to_string(px.height) + ", expected " +
              std::to_string(width) + "x" + std::to_string(height));
    const Spread whole = Measure(px, Region{0, 0, 1, 1, "whole"});
    // A frame of sky, ground, panels and text has hundreds of colours; a cleared or
    // unlit one has a handful.
    if (whole.colours < 50)
        fault("only " + std::to_string(whole.colours) + " colours: blank or flat");
    if (whole.offDominant < 0.05)
        fault("one colour covers " + std::to_string(static_cast<int>((1.0 - whole.offDominant) * 100)) +
              "% of the picture");
    for (const Region& r : regions) {
        const Spread s = Measure(px, r);
        // Text on a panel gives at least its glyph edges' blends; a flat fill gives one.
        if (s.colours < 8 || s.offDominant < 0.01)
            fault("region " + r.text + " is empty (" + std::to_string(s.colours) + " colours)");
    }
    if (checkTexts) {
        std::vector<DrawnText> texts;
        if (!ReadTexts(file + ".texts", texts))
            fault("has no " + file + ".texts beside it");
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (Overlap(texts[i], texts[j]))
                    fault("the texts '" + texts[i].text + "' and '" + texts[j].text +
                          "' are drawn over each other");
    }
    std::cout << file << ": " << (faults ? "FAILED" : "ok") << " (" << whole.colours << " colours)\n";
    return faults ? 1 : 0;
}
