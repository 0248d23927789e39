// The restless pupil of the soak test: from a seed, the next command of the
// automation protocol, chosen among what the screen shows now (its shown
// controls, its combo boxes and colour picker), random points, drags, keys,
// typing, the wheel, advances of the clock and answers to the web requests
// the app has made.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/recording.h"
#include "stage/stage.h"

namespace soak {

class EventGenerator {
public:
    explicit EventGenerator(std::uint64_t seed) : random_(seed) {}

    /// The next command for the app as `stage` shows it, with `pending`
    /// the requests still waiting for an answer. A command that answers a
    /// request takes it out of `pending`.
    nlohmann::json next(const stage::Stage& stage, std::vector<platform::RecordedRequest>& pending);

    /// True when the last command answered a fetch of the counters with a
    /// reply that sets them.
    bool answeredAFetch() const { return answeredAFetch_; }

    /// True when `request` asks for the pupil's stored counters.
    static bool isFetch(const platform::RecordedRequest& request);
    /// True when `request` reports answers.
    static bool isReport(const platform::RecordedRequest& request);

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double within(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    bool chance(double p) { return within(0, 1) < p; }
    template <class T>
    const T& oneOf(const std::vector<T>& items) {
        return items[std::size_t(between(0, int(items.size()) - 1))];
    }

    nlohmann::json point(const std::string& cmd);
    nlohmann::json controlCommand(const stage::Stage& stage);
    nlohmann::json key();
    nlohmann::json text();
    nlohmann::json advance();
    nlohmann::json answer(std::vector<platform::RecordedRequest>& pending);
    nlohmann::json malformed();
    /// Now and then the pupil fills the registration form properly, so that
    /// its checks pass and its class list opens too.
    void fillTheForm();
    std::string replyTo(const platform::RecordedRequest& request);
    std::string flagsText();

    std::mt19937_64 random_;
    bool answeredAFetch_ = false;
    std::deque<nlohmann::json> planned_;  ///< commands of a task under way, sent first
};

}  // namespace soak
