// The merge of a report's question flags into the stored ones, item by item,
// as the storage applies it to every report.
#include <gtest/gtest.h>

#include "service_fixture.h"
#include "wire/question_flags.h"

namespace server {
namespace {

using testing::flagsWith;

TEST(QuestionFlagsTest, AFlagOnceSetStaysSet) {
    struct Case {
        const char* what;
        std::string stored, reported, merged;
    } cases[] = {
        {"either's flags", flagsWith({1}), flagsWith({2}), flagsWith({1, 2})},
        {"older flags take nothing back", flagsWith({1, 2, 30}), flagsWith(), flagsWith({1, 2, 30})},
        {"newer flags add to them", flagsWith(), flagsWith({1, 15, 30}), flagsWith({1, 15, 30})},
        {"the same flags", flagsWith({7}), flagsWith({7}), flagsWith({7})},
        {"the last item", flagsWith({29}), flagsWith({30}), flagsWith({29, 30})},
        {"stored flags of another form give way", "1,1,1", flagsWith({3}), flagsWith({3})},
        {"stored flags with another item give way", "2" + flagsWith({4}).substr(1), flagsWith({4}), flagsWith({4})},
        {"nothing stored gives way", "", flagsWith({5}), flagsWith({5})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wire::mergeFlags(c.stored, c.reported), c.merged);
    }
}

}  // namespace
}  // namespace server
