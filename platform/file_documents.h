// The real Documents: each is the file <dir>/<name>.json, readable by the
// user alone, replaced atomically on every write (platform/atomic_file.h).
// A document set aside keeps its text under a name of its own in the same
// folder, with the time it was set aside.
#pragma once

#include <cstddef>
#include <string>

#include "platform/services.h"

namespace platform {

class FileDocuments : public Documents {
public:
    /// Files bigger than this are not read: they are Unreadable.
    static constexpr std::size_t maxFileBytes = std::size_t{32} << 20;

    /// `dir` is created (mode 0700) on the first write if it is missing.
    /// Names follow the local store's rule (platform/atomic_file.h); an
    /// unusable name reads as Nothing and cannot be written.
    explicit FileDocuments(std::string dir) : dir_(std::move(dir)) {}

    /// Also removes what interrupted writes of the document left behind.
    DocumentText read(const std::string& name) override;
    bool write(const std::string& name, const std::string& text) override;
    std::string setAside(const std::string& name) override;

    /// The file of a document ("" for an unusable name).
    std::string path(const std::string& name) const;

private:
    std::string dir_;
};

}  // namespace platform
