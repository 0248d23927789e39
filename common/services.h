// The services the shell owns and hands to the activities, in one bundle.
#pragma once

#include <string>

#include "common/random.h"
#include "platform/services.h"

namespace common {

/// The app's settings: the build gives them, the command line may override.
struct Settings {
    std::string platformUrl;  ///< base address of the learning platform, ending in "/"
    std::string siteUrl;      ///< the maker's website
    std::string socialUrl;    ///< the maker's page on a social network
    std::string storeUrl;     ///< the maker's developer page in the app store
    std::string teacherCode;  ///< the registration form's default teacher code
    /// The school the registration form shows before a teacher code is checked.
    std::string schoolName = "Escola do Velkaria";
};

struct Services {
    platform::Sound& sound;
    platform::Http& http;
    platform::Store& store;
    platform::Browser& browser;
    platform::Exit& exit;
    platform::Calendar& calendar;
    Random& random;
    const Settings& settings;
    /// Documents kept beside the local store (the outbox of reports). There
    /// is always one: reports kept only in memory would be lost unseen.
    platform::Documents& documents;
};

}  // namespace common
