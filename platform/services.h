// The small services the activities use to reach outside the clip tree.
//
// Each is an interface with a real backend in platform/ and a recording fake
// (platform/recording.h) that the tests and the automation mode use. The
// shell owns one instance of each; nothing here knows about the stage.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "wire/form_fields.h"

namespace platform {

/// Plays the app's three sounds: "selectionsound", "certo" and "wrong".
/// Without an audio device playing is silent; it never fails.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void play(const std::string& name) = 0;
};

/// Form fields and reply variables (the wire module's field bag).
using FormFields = wire::FormFields;

/// A form-encoded POST client. Replies and errors are delivered later, from
/// poll(), on the caller's thread, in the order in which they arrive.
class Http {
public:
    using ReplyHandler = std::function<void(const FormFields& variables)>;
    using ErrorHandler = std::function<void()>;

    virtual ~Http() = default;

    /// Sends `fields` form-encoded to `url` and returns at once with the
    /// request's id. A 2xx reply whose body decodes as form-encoded
    /// variables goes to `onReply`; a transport error (no connection, a
    /// status other than 2xx, no answer within the time-out) to `onError`.
    /// A body that cannot be decoded, or one declared as an HTML page (a
    /// captive portal's, a proxy's), counts as no reply: neither runs, only
    /// `onUnreadable` when given (for a caller that must know the request
    /// has ended).
    virtual std::uint64_t post(const std::string& url, const FormFields& fields, ReplyHandler onReply,
                               ErrorHandler onError, ErrorHandler onUnreadable = {}) = 0;

    /// Delivers whatever has arrived since the last call. Never blocks.
    virtual void poll() = 0;

    /// True while a request has neither a reply nor an error yet.
    virtual bool inFlight() const = 0;
};

/// A value held in the local store.
using StoreValue = std::variant<std::monostate, bool, double, std::string>;

/// A local persistent store opened by name, holding named values.
class Store {
public:
    virtual ~Store() = default;
    /// Opens (or switches to) the store `name`. A missing, unreadable or
    /// corrupt store reads as empty.
    virtual void open(const std::string& name) = 0;
    /// The value of `key`, or std::monostate when there is none.
    virtual StoreValue get(const std::string& key) const = 0;
    virtual void set(const std::string& key, StoreValue value) = 0;
    /// Writes the store through to the device. False when it could not be
    /// written; the values stay in memory either way.
    virtual bool flush() = 0;
    virtual std::map<std::string, StoreValue> values() const = 0;
};

/// What reading a document found.
struct DocumentText {
    enum class Found {
        Nothing,     ///< there is no such document
        Text,        ///< `text` holds it
        Unreadable,  ///< something is there that cannot be read (too big, not a file, no permission)
    };
    Found found = Found::Nothing;
    std::string text;
};

/// Small documents kept beside the local store, each read whole and
/// replaced whole: an interrupted write leaves the old text or the new one.
class Documents {
public:
    virtual ~Documents() = default;
    virtual DocumentText read(const std::string& name) = 0;
    /// Replaces the document with `text`; false when it could not be
    /// written, and then the old text is still there.
    virtual bool write(const std::string& name, const std::string& text) = 0;
    /// Keeps a document that cannot be understood under another name,
    /// never to be overwritten; returns that name, or "" when it could not.
    virtual std::string setAside(const std::string& name) = 0;
};

/// Where an outside page opens.
enum class Window { New, Self };

/// Opens web addresses in the user's browser. A failure is ignored.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void open(const std::string& url, Window window) = 0;
};

/// Leaves the app.
class Exit {
public:
    virtual ~Exit() = default;
    virtual void exit() = 0;
    virtual bool exited() const = 0;
};

struct Date {
    int year = 1970;
    int month = 1;  ///< 1 to 12
    int day = 1;    ///< 1 to 31
};

/// The device's current date and time.
class Calendar {
public:
    virtual ~Calendar() = default;
    virtual Date today() const = 0;
    /// Seconds since the epoch by the device's clock.
    virtual std::int64_t secondsNow() const;
};

}  // namespace platform
