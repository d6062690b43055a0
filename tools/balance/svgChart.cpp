/*
 * Collects named series of points and draws them as one SVG text. render() first settles the axes
 * through dataRange(), then maps data to pixels and draws the grid, the frame and the series with
 * their legend. On a log axis the range and the grid work in exponents: mapY() turns values into
 * them and the tick labels turn them back.
 */
#include "tools/balance/svgChart.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace balance {
namespace {

// The margins leave a plot of 620 by 410; the wide right one holds the legend.
constexpr double kWidth = 900.0, kHeight = 520.0;
constexpr double kLeft = 80.0, kRight = 200.0, kTop = 50.0, kBottom = 60.0;
const char* const kColours[] = {"#d62728", "#1f77b4", "#2ca02c", "#ff7f0e",
                                "#9467bd", "#8c564b", "#e377c2", "#17becf",
                                "#7f7f7f", "#bcbd22"};

// Quotes stay as they are, so use the result only between tags and not inside an attribute.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// Shortens tick labels: 2500000 gives 2.5M, 15000 gives 15k, and 0.126 gives 0.13.
std::string number(double v) {
    std::ostringstream s;
    double a = std::fabs(v);
    if (a >= 1e6) s << v / 1e6 << "M";
    else if (a >= 1e4) s << v / 1e3 << "k";
    else s << (std::round(v * 100.0) / 100.0);
    return s.str();
}

// Round steps (1, 2 or 5 times a power of ten) over [low, high]; whole decades on a log axis.
std::vector<double> ticks(double low, double high, bool log) {
    std::vector<double> out;
    // Aims at about five steps and needs high above low, which dataRange() ensures. For 0 to 12,
    // raw is 2.4 and the magnitude 1, so the step becomes 5 and the ticks are 0, 5 and 10.
    double raw = (high - low) / 5.0;
    double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * magnitude;
        if (step >= raw) break;
    }
    // Here low and high are exponents, so a whole step of at least 1 keeps the lines on powers of
    // ten.
    if (log) step = std::max(1.0, std::round(step));
    // The small slack keeps rounding errors in the repeated sums from dropping a tick that falls
    // on `high`.
    for (double t = std::ceil(low / step) * step; t <= high + step * 1e-6; t += step) out.push_back(t);
    return out;
}

}  // namespace

void svgChart::addSeries(std::string name, std::vector<std::pair<double, double>> points) {
    series_.push_back({std::move(name), std::move(points)});
}

// Kept as plain data values and mapped in dataRange(), so setLogY() may come before or after.
void svgChart::setYRange(double low, double high) {
    fixedY_ = true;
    yLow_ = low;
    yHigh_ = high;
}

// The floor of 1e-9 keeps log10 finite for zero and negative values.
double svgChart::mapY(double y) const { return logY_ ? std::log10(std::max(y, 1e-9)) : y; }

// Gives x in data units but y in mapped units, so callers must not map y0 and y1 again.
void svgChart::dataRange(double& x0, double& x1, double& y0, double& y1) const {
    x0 = y0 = DBL_MAX;
    x1 = y1 = -DBL_MAX;
    for (const series& s : series_)
        for (auto [x, y] : s.points) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, mapY(y));
            y1 = std::max(y1, mapY(y));
        }
    // Without points the ends keep their starting values, low above high, and the axis falls back
    // to 0 to 1.
    if (x0 > x1) x0 = 0.0, x1 = 1.0;
    if (fixedY_) y0 = mapY(yLow_), y1 = mapY(yHigh_);
    if (y0 > y1) y0 = 0.0, y1 = 1.0;
    // A log axis grows to whole decades, so 30 to 2000 is drawn from 10 to 10000. A fitted linear
    // axis is stretched to include zero.
    if (logY_) y0 = std::floor(y0), y1 = std::ceil(y1);
    else if (!fixedY_) y0 = std::min(y0, 0.0);
    // Equal ends are pulled apart because render() divides by their difference.
    if (x1 == x0) x1 = x0 + 1.0;
    if (y1 == y0) y1 = y0 + 1.0;
}

std::string svgChart::render() const {
    double x0, x1, y0, y1;
    dataRange(x0, x1, y0, y1);
    double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    auto px = [&](double x) { return kLeft + (x - x0) / (x1 - x0) * plotW; };
    // SVG y grows downward, so heights are taken off the bottom edge: on a 0 to 10 axis, 5 lands
    // at 460 - 205 = 255.
    auto py = [&](double y) { return kTop + plotH - (mapY(y) - y0) / (y1 - y0) * plotH; };
    std::ostringstream o;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
      << kHeight << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    o << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    o << "<text x=\"" << kWidth / 2 << "\" y=\"28\" text-anchor=\"middle\" font-size=\"17\">"
      << escaped(title_) << "</text>\n";
    for (double gy : ticks(y0, y1, logY_)) {
        double value = logY_ ? std::pow(10.0, gy) : gy;
        // gy is already in mapped units; going through py() would take the logarithm twice.
        double at = kTop + plotH - (gy - y0) / (y1 - y0) * plotH;
        o << "<line x1=\"" << kLeft << "\" x2=\"" << kLeft + plotW << "\" y1=\"" << at
          << "\" y2=\"" << at << "\" stroke=\"#ddd\"/>\n";
        o << "<text x=\"" << kLeft - 6 << "\" y=\"" << at + 4 << "\" text-anchor=\"end\">"
          << number(value) << "</text>\n";
    }
    for (double gx : ticks(x0, x1, false)) {
        double atx = kLeft + (gx - x0) / (x1 - x0) * plotW;
        o << "<text x=\"" << atx << "\" y=\"" << kTop + plotH + 18
          << "\" text-anchor=\"middle\">" << number(gx) << "</text>\n";
    }
    o << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotW << "\" height=\""
      << plotH << "\" fill=\"none\" stroke=\"#444\"/>\n";
    o << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kHeight - 15
      << "\" text-anchor=\"middle\">" << escaped(xLabel_) << "</text>\n";
    o << "<text transform=\"translate(20," << kTop + plotH / 2
      << ") rotate(-90)\" text-anchor=\"middle\">" << escaped(yLabel_) << "</text>\n";
    for (size_t k = 0; k < series_.size(); ++k) {
        // The palette wraps, so an eleventh series gets the first colour again.
        const char* colour = kColours[k % std::size(kColours)];
        o << "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" << colour << "\" points=\"";
        for (auto [x, y] : series_[k].points) o << px(x) << "," << py(y) << " ";
        o << "\"/>\n";
        // Legend rows sit 20 apart, at 60, 80, 100 and so on.
        double ly = kTop + 10 + 20.0 * double(k);
        o << "<line x1=\"" << kWidth - kRight + 15 << "\" x2=\"" << kWidth - kRight + 40
          << "\" y1=\"" << ly << "\" y2=\"" << ly << "\" stroke-width=\"3\" stroke=\"" << colour
          << "\"/>\n";
        o << "<text x=\"" << kWidth - kRight + 46 << "\" y=\"" << ly + 4 << "\">"
          << escaped(series_[k].name) << "</text>\n";
    }
    o << "</svg>\n";
    return o.str();
}

bool svgChart::write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << render();
    // A failed open also leaves the stream in a failed state, so this one test covers opening and
    // writing.
    return bool(out);
}

}  // namespace balance
