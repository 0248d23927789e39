// The real Store: each named store is the JSON file <dir>/<name>.json,
// readable by the user alone and replaced atomically on every flush.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "platform/services.h"

namespace platform {

class FileStore : public Store {
public:
    /// Files bigger than this are not read (they read as an empty store).
    static constexpr std::size_t maxFileBytes = 1 << 20;
    /// A temporary file of the store older than this is what a write cut
    /// short (a kill, a crash) left behind; opening the store removes it.
    /// A younger one may be another instance's write under way.
    static constexpr int staleTemporarySeconds = 5 * 60;

    /// `dir` is created (mode 0700) on the first flush if it is missing.
    explicit FileStore(std::string dir) : dir_(std::move(dir)) {}

    /// A name is usable when it has 1 to 64 characters from A-Z a-z 0-9 _ -;
    /// an unusable name opens an empty store that cannot be flushed, so that
    /// no name can reach outside the folder. Opening also removes the
    /// store's stale temporary files.
    void open(const std::string& name) override;
    StoreValue get(const std::string& key) const override;
    /// Keeps the value in memory only; flush() writes it through.
    void set(const std::string& key, StoreValue value) override;
    bool flush() override;
    std::map<std::string, StoreValue> values() const override { return values_; }

    static bool isUsableName(const std::string& name);
    /// The file of the open store ("" when the name is unusable).
    std::string path() const;

protected:
    /// Puts the finished temporary file in place of the store's file. Tests
    /// override it to fail as a crash before the rename would.
    virtual bool replaceFile(const std::string& from, const std::string& to);

private:
    void read();

    std::string dir_;
    std::string name_;
    bool usable_ = false;
    std::map<std::string, StoreValue> values_;
};

}  // namespace platform
