// A file written in pieces appears whole or not at all, and a failure says why.
#include <cerrno>

#include "platform/atomic_file.h"
#include "temp_dir.h"

namespace {

using AtomicWriterTest = platform::testing::TempDirTest;
using platform::files::AtomicWriter;
namespace fs = std::filesystem;

// Each check reads the target by its path, as another program would. What the writer holds before
// the commit must therefore stay invisible there, and afterwards the folder must list the target
// alone.
TEST_F(AtomicWriterTest, PiecesAppearTogetherAtTheCommitAndNotBefore) {
    fs::create_directories(dir_);
    std::string target = (dir_ / "ficha.pdf").string();
    writeFile(target, "old");
    {
        AtomicWriter writer(target, 0644);
        ASSERT_TRUE(writer.ok());
        EXPECT_TRUE(writer.write("new ", 4));
        EXPECT_TRUE(writer.write("pages", 5));
        EXPECT_EQ(readFile(target), "old");
        EXPECT_TRUE(writer.commit(platform::files::rename));
    }
    EXPECT_EQ(readFile(target), "new pages");
    EXPECT_EQ(permissionsOf(target), 0644u);
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"ficha.pdf"});
}

TEST_F(AtomicWriterTest, DroppedOrRefusedItLeavesTheOldFileAndNoTemporary) {
    fs::create_directories(dir_);
    std::string target = (dir_ / "ficha.pdf").string();
    writeFile(target, "old");
    {
        // No commit follows, so leaving the scope destroys a writer that still holds four bytes,
        // and its temporary must go with it.
        AtomicWriter dropped(target);
        dropped.write("half", 4);
    }
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"ficha.pdf"});
    AtomicWriter refused(target);
    refused.write("all", 3);
    // This callable takes the place of the rename and fails with a chosen errno, which error()
    // must still report after the writer has cleaned up. As refused is still alive when the folder
    // is listed, the failed commit itself has to remove the temporary.
    EXPECT_FALSE(refused.commit([](const std::string&, const std::string&) {
        errno = EXDEV;
        return false;
    }));
    EXPECT_EQ(refused.error(), EXDEV);
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"ficha.pdf"});
}

TEST_F(AtomicWriterTest, AFolderThatIsNotThereIsAFailureWithItsReason) {
    AtomicWriter writer((root_ / "missing" / "ficha.pdf").string());
    EXPECT_FALSE(writer.ok());
    EXPECT_EQ(writer.error(), ENOENT);
    EXPECT_FALSE(writer.write("x", 1));
    EXPECT_FALSE(writer.commit(platform::files::rename));
}

}  // namespace
