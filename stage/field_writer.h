// Where a node writes the state it shows, field by field, for the
// automation protocol (docs/automation.md, Reading the screen) and the
// tests. Each widget kind writes its own fields (Node::writeFields); the
// writer decides the form (JSON for the automation mode).
#pragma once

#include <cstdint>
#include <string_view>

namespace stage {

class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual void flag(std::string_view name, bool value) = 0;
    virtual void whole(std::string_view name, long long value) = 0;
    virtual void number(std::string_view name, double value) = 0;
    virtual void text(std::string_view name, std::string_view value) = 0;
    /// A colour, written as six hexadecimal digits ("ff0000").
    virtual void colour(std::string_view name, std::uint32_t rgb) = 0;
    /// A list of records: after beginList, each record's fields between
    /// beginRecord and endRecord, then endList.
    virtual void beginList(std::string_view name) = 0;
    virtual void beginRecord() = 0;
    virtual void endRecord() = 0;
    virtual void endList() = 0;
};

}  // namespace stage
