/*
 * Holds one named store in memory as a map and exchanges it with a JSON file. open() fills the
 * map, get() and set() work on it alone, and flush() writes the whole map out again.
 */
#include "platform/file_store.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"

namespace platform {

namespace {

using Json = nlohmann::json;

std::string encodeValues(const std::map<std::string, StoreValue>& values) {
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        if (const bool* flag = std::get_if<bool>(&value)) {
            object[key] = *flag;
        } else if (const double* number = std::get_if<double>(&value)) {
            // JSON has no NaN or infinity, so such a number is left out and its key is missing
            // after the next open.
            if (std::isfinite(*number)) object[key] = *number;
        } else if (const std::string* text = std::get_if<std::string>(&value)) {
            object[key] = *text;
        }
    }
    // With `replace`, bytes that are not valid UTF-8 become the replacement character; the default
    // handler would throw.
    return object.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

bool FileStore::isUsableName(const std::string& name) { return files::isUsableName(name); }

std::string FileStore::path() const { return usable_ ? dir_ + "/" + name_ + ".json" : ""; }

void FileStore::open(const std::string& name) {
    // The name and `usable_` must be set before path() is called, which builds on both. Values of
    // the former store that were not flushed are dropped.
    name_ = name;
    usable_ = isUsableName(name);
    values_.clear();
    if (!usable_) return;
    files::removeLeftoverTemporaries(dir_, path(), staleTemporarySeconds);
    read();
}

void FileStore::read() {
    std::string text;
    if (!files::readSmallFile(path(), maxFileBytes, text)) return;
    // With exceptions off, malformed text gives a discarded value, and the store stays empty.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return;
    for (const auto& [key, value] : document.items()) {
        if (value.is_boolean()) {
            values_[key] = value.get<bool>();
        } else if (value.is_number()) {
            // Whole numbers come back as double as well, the one number type a StoreValue is given
            // here.
            values_[key] = value.get<double>();
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
        }
    }
}

StoreValue FileStore::get(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? StoreValue{} : found->second;
}

void FileStore::set(const std::string& key, StoreValue value) {
    // Setting the empty value removes the key, matching get(), which returns that value for a key
    // it does not find.
    if (std::holds_alternative<std::monostate>(value)) {
        values_.erase(key);
    } else {
        values_[key] = std::move(value);
    }
}

bool FileStore::flush() {
    if (!usable_) return false;
    std::string text;
    try {
        text = encodeValues(values_);
    } catch (...) {
        return false;
    }
    return files::replaceAtomically(dir_, path(), text,
                                    [this](const std::string& from, const std::string& to) { return replaceFile(from, to); });
}

bool FileStore::replaceFile(const std::string& from, const std::string& to) { return files::rename(from, to); }

}  // namespace platform
