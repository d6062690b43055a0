#pragma once
// A line chart written as SVG: a few named series over one x axis, a legend, light grid lines.
#include <string>
#include <utility>
#include <vector>

namespace balance {

class svgChart {
public:
    svgChart(std::string title, std::string xLabel, std::string yLabel)
        : title_(std::move(title)), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)) {}

    // Points in x order; a series may have gaps in x.
    void addSeries(std::string name, std::vector<std::pair<double, double>> points);
    // The y axis in powers of ten (every y must be above 0).
    void setLogY(bool log) { logY_ = log; }
    // Fixes the y range instead of fitting it to the data.
    void setYRange(double low, double high);
    // The SVG document.
    std::string render() const;
    // Writes it; false when the file cannot be written.
    bool write(const std::string& path) const;

private:
    struct series {
        std::string name;
        std::vector<std::pair<double, double>> points;
    };
    double mapY(double y) const;
    void dataRange(double& x0, double& x1, double& y0, double& y1) const;

    std::string title_, xLabel_, yLabel_;
    std::vector<series> series_;
    bool logY_ = false;
    bool fixedY_ = false;
    double yLow_ = 0.0, yHigh_ = 1.0;
};

}  // namespace balance
