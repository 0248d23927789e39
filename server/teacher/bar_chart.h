// A bar chart drawn on the server as inline SVG, with no script: one bar
// per value, its number above it and its label below in two short lines,
// every text in the
// pages' font at 16 px or more, and below the chart a sentence that says
// what the bars count. The chart is an image for screen readers, named by
// its title and described (its SVG description) by every bar's own
// sentence, which is also the bar's title (shown on hover).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/teacher/html.h"

namespace server::pages {

struct Bar {
    std::string label;     ///< below the bar: "30"
    std::string sublabel;  ///< below the label: "nov"
    std::int64_t value = 0;
    std::string said;   ///< the bar in words: "Semana de 30/11/2026: 12 respostas"
};

struct BarChart {
    std::string title;        ///< "Respostas por semana"
    std::string description;  ///< what the bars count, in words
    std::vector<Bar> bars;
};

/// The chart as a figure: the SVG and, below it, its description.
html::Markup barChart(const BarChart& chart);

}  // namespace server::pages
