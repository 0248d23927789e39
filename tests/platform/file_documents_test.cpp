/*
 * Checks a folder of named JSON documents by writing through the class and then looking at the
 * files themselves. A read has three results, text, nothing or unreadable, and the tests keep the
 * last two apart so that a damaged document is not taken for an absent one. Reading also clears
 * leftovers of interrupted writes, and a broken document can be renamed out of the way, which
 * frees its name.
 */
#include "platform/file_documents.h"

#include "temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using FileDocumentsTest = testing::TempDirTest;
using Found = DocumentText::Found;

TEST_F(FileDocumentsTest, WhatIsWrittenIsReadBackFromAFileOfTheUsersAlone) {
    FileDocuments documents(dir_.string());
    EXPECT_EQ(documents.read("caixa").found, Found::Nothing);
    const std::string text = "{\"a\": [1, 2, \"ç\"]}\n" + std::string(3 << 20, 'x');  // bigger than the store's limit
    ASSERT_TRUE(documents.write("caixa", text));
    // The second write has to replace an existing file, and its extra "!" shows which of the two
    // is read back.
    ASSERT_TRUE(documents.write("caixa", text + "!"));

    // A new object has nothing in memory, so the text must come from the disk.
    DocumentText read = FileDocuments(dir_.string()).read("caixa");
    EXPECT_EQ(read.found, Found::Text);
    EXPECT_EQ(read.text, text + "!");
    EXPECT_EQ(permissionsOf(dir_ / "caixa.json"), 0600u);
    EXPECT_EQ(permissionsOf(dir_), 0700u);
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"caixa.json"});
}

TEST_F(FileDocumentsTest, WhatCannotBeReadIsUnreadableNotMissing) {
    FileDocuments documents(dir_.string());
    fs::create_directories(dir_ / "pasta.json");
    EXPECT_EQ(documents.read("pasta").found, Found::Unreadable);
    EXPECT_FALSE(documents.write("pasta", "x")) << "a folder is never replaced";

    // One byte past the limit, the smallest size that must be refused.
    std::string big(FileDocuments::maxFileBytes + 1, ' ');
    writeFile(dir_ / "grande.json", big);
    EXPECT_EQ(documents.read("grande").found, Found::Unreadable);
}

TEST_F(FileDocumentsTest, ABrokenDocumentIsSetAsideUnderANameOfItsOwn) {
    FileDocuments documents(dir_.string());
    EXPECT_EQ(documents.setAside("caixa"), "") << "nothing to set aside";
    writeFile(dir_ / "caixa.json", "{meio escrito");
    // The returned name is a document name without its extension, hence the ".json" added when the
    // file is read.
    std::string first = documents.setAside("caixa");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(documents.read("caixa").found, Found::Nothing);
    EXPECT_EQ(readFile(dir_ / (first + ".json")), "{meio escrito");

    // A second one in the same second does not take the first one's place.
    writeFile(dir_ / "caixa.json", "outro");
    std::string second = documents.setAside("caixa");
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    EXPECT_EQ(readFile(dir_ / (first + ".json")), "{meio escrito");
    EXPECT_EQ(readFile(dir_ / (second + ".json")), "outro");
}

TEST_F(FileDocumentsTest, TemporariesLeftByInterruptedWritesAreRemovedWhenRead) {
    FileDocuments documents(dir_.string());
    ASSERT_TRUE(documents.write("caixa", "inteiro"));
    writeFile(dir_ / "caixa.json.tmp-a1B2c3", "metade");
    writeFile(dir_ / "outra.json.tmp-a1B2c3", "de outro");
    // The ending "curto" has five characters where the others have six, so this file does not
    // match the pattern and stays. The one of "outra" stays because another document is being
    // read.
    writeFile(dir_ / "caixa.json.tmp-curto", "nome que nao e de um temporario");
    EXPECT_EQ(documents.read("caixa").text, "inteiro");
    EXPECT_EQ(filesIn(dir_), (std::vector<std::string>{"caixa.json", "caixa.json.tmp-curto", "outra.json.tmp-a1B2c3"}));
}

TEST_F(FileDocumentsTest, UnusableNamesNeverReachOutsideTheFolder) {
    // Lies where "../x" would lead from the documents folder, so a name that got out would find or
    // overwrite it.
    writeFile(root_ / "x.json", "segredo");
    FileDocuments documents(dir_.string());
    for (const std::string name : {"../x", "", "a/b", "/tmp/x", ".", "..", "ação"}) {
        EXPECT_EQ(documents.read(name).found, Found::Nothing) << name;
        EXPECT_FALSE(documents.write(name, "novo")) << name;
        EXPECT_EQ(documents.setAside(name), "") << name;
    }
    EXPECT_EQ(readFile(root_ / "x.json"), "segredo");
}

}  // namespace
}  // namespace platform
