#include "server/teacher/bar_chart.h"

#include <algorithm>

namespace server::pages {

using html::compose;
using html::Markup;

namespace {

// The geometry, in the SVG's own pixels: eight bars fit a phone's width at
// this size, and the style sheet lets the chart grow on a wider screen.
constexpr int slot = 46;        // the width each bar takes, with its gap: a label of 16 px
constexpr int barWidth = 34;
constexpr int top = 30;         // room for the number above the tallest bar
constexpr int barArea = 140;    // the tallest bar
constexpr int baseline = top + barArea;
constexpr int labelLine = baseline + 24;
constexpr int sublabelLine = labelLine + 22;
constexpr int height = sublabelLine + 8;

}  // namespace

Markup barChart(const BarChart& chart) {
    std::int64_t largest = 1;
    for (const Bar& bar : chart.bars) largest = std::max(largest, bar.value);
    int width = slot * static_cast<int>(chart.bars.size());
    Markup bars;
    std::string values;  // every bar in words, for a screen reader
    for (const Bar& bar : chart.bars) values += (values.empty() ? "" : "; ") + bar.said;
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const Bar& bar = chart.bars[i];
        int tall = static_cast<int>((bar.value * barArea + largest / 2) / largest);
        if (bar.value > 0) tall = std::max(tall, 2);  // a value is never drawn as none
        int centre = static_cast<int>(i) * slot + slot / 2;
        bars += compose("<g><title>{}</title><rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\"></rect>"
                        "<text class=\"valor\" x=\"{}\" y=\"{}\">{}</text>"
                        "<text class=\"rotulo\" x=\"{}\" y=\"{}\">{}</text>"
                        "<text class=\"sub-rotulo\" x=\"{}\" y=\"{}\">{}</text></g>\n",
                        bar.said, centre - barWidth / 2, baseline - tall, barWidth, tall, centre, baseline - tall - 8,
                        bar.value, centre, labelLine, bar.label, centre, sublabelLine, bar.sublabel);
    }
    return compose("<figure class=\"grafico\">\n<svg class=\"barras\" viewBox=\"0 0 {} {}\" width=\"{}\" height=\"{}\""
                   " role=\"img\" aria-label=\"{}\">\n<title>{}</title>\n<desc>{}</desc>\n"
                   "<line class=\"base\" x1=\"0\" y1=\"{}\" x2=\"{}\" y2=\"{}\"></line>\n{}</svg>\n"
                   "<figcaption>{}</figcaption>\n</figure>\n",
                   width, height, width, height, chart.title, chart.title, values, baseline, width, baseline, bars,
                   chart.description);
}

}  // namespace server::pages
