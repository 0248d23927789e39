/*
 * Checks a key and value store that keeps one open name in memory and touches its JSON file only
 * on open() and flush(). open() replaces the values in memory with what the file holds, and
 * whatever it cannot use reads as empty instead of failing. flush() writes a temporary file and
 * then renames it over the old one, so most tests also list the folder to see that nothing else
 * was left.
 */
#include "platform/file_store.h"

#include <chrono>

#include "temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using FileStoreTest = testing::TempDirTest;

TEST_F(FileStoreTest, AMissingFileReadsAsEmpty) {
    FileStore store(dir_.string());
    store.open("progresso");
    EXPECT_TRUE(store.values().empty());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(store.get("nome")));
}

TEST_F(FileStoreTest, UnusableContentsReadAsEmpty) {
    using namespace std::string_literals;
    // Each entry fails in its own way: no bytes, cut short, the wrong top-level type, not text at
    // all, bad UTF-8, or valid JSON with more behind it. The s suffix on the binary one keeps the
    // bytes after its first zero.
    const std::vector<std::string> contents{
        "",
        "{\"nome\": \"Ana\"",                   // cut short
        "[1, 2, 3]",                            // not an object
        "\"texto\"",
        "\x7F" "ELF\x02\x01\x01\0\0\0\xFF\xFE"s,  // binary garbage
        "{\"nome\": \"\xC3\x28\"}",            // invalid UTF-8
        "{\"a\": 1} trailing",
    };
    for (const std::string& bytes : contents) {
        writeFile(dir_ / "progresso.json", bytes);
        FileStore store(dir_.string());
        store.open("progresso");
        EXPECT_TRUE(store.values().empty()) << bytes;
    }
}

TEST_F(FileStoreTest, AFileOverTheSizeLimitReadsAsEmpty) {
    // The text around the value adds 12 bytes, so the file is 12 over the limit. It is otherwise
    // valid JSON, which leaves the size as the only reason to ignore it.
    std::string big = "{\"nome\": \"" + std::string(FileStore::maxFileBytes, 'a') + "\"}";
    writeFile(dir_ / "progresso.json", big);
    FileStore store(dir_.string());
    store.open("progresso");
    EXPECT_TRUE(store.values().empty());
}

TEST_F(FileStoreTest, ADirectoryInPlaceOfTheFileReadsAsEmptyAndCannotBeFlushed) {
    fs::create_directories(dir_ / "progresso.json");
    FileStore store(dir_.string());
    store.open("progresso");
    EXPECT_TRUE(store.values().empty());
    // Setting a value works without a usable file; only the flush finds that it cannot put a file
    // where the folder is, and it must take its temporary away again.
    store.set("a", true);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"progresso.json"});
}

TEST_F(FileStoreTest, ValuesRoundTripThroughFlushAndOpen) {
    FileStore writer(dir_.string());
    writer.open("progresso");
    writer.set("nome", std::string("João Conceição €"));
    writer.set("acertos", 12.0);
    writer.set("media", -0.25);
    writer.set("registado", true);
    writer.set("apagado", false);
    // An empty string and false are values like the others and are written, so six come back. Only
    // an empty StoreValue removes a name.
    writer.set("vazio", std::string());
    ASSERT_TRUE(writer.flush());

    FileStore reader(dir_.string());
    reader.open("progresso");
    EXPECT_EQ(reader.values(), writer.values());
    EXPECT_EQ(reader.values().size(), 6u);
}

TEST_F(FileStoreTest, ValuesOfOtherKindsInTheFileAreIgnored) {
    writeFile(dir_ / "progresso.json",
              R"({"n": 3, "s": "x", "b": true, "lista": [1], "nada": null, "obj": {"a": 1}})");
    FileStore store(dir_.string());
    store.open("progresso");
    // Numbers, strings and booleans are kept. The list, the null and the nested object are dropped
    // one by one without spoiling the rest of the file.
    EXPECT_EQ(store.values(), (std::map<std::string, StoreValue>{
                                  {"n", 3.0}, {"s", std::string("x")}, {"b", true}}));
}

TEST_F(FileStoreTest, SetKeepsValuesInMemoryUntilFlushed) {
    FileStore store(dir_.string());
    store.open("progresso");
    store.set("a", 1.0);
    store.set("b", 2.0);
    store.set("b", StoreValue{});  // removes it
    EXPECT_EQ(store.values(), (std::map<std::string, StoreValue>{{"a", 1.0}}));
    EXPECT_FALSE(fs::exists(dir_ / "progresso.json"));

    // Opening another name discards what was not flushed. Going back reads the disk, where no file
    // was ever written, so "a" is gone.
    store.open("outro");
    store.open("progresso");
    EXPECT_TRUE(store.values().empty());
}

TEST_F(FileStoreTest, StoresAreKeptApartByName) {
    FileStore store(dir_.string());
    store.open("a");
    store.set("x", 1.0);
    ASSERT_TRUE(store.flush());
    store.open("b");
    EXPECT_TRUE(store.values().empty());
    store.open("a");
    EXPECT_EQ(store.get("x"), StoreValue(1.0));
}

TEST_F(FileStoreTest, TheFolderAndFileAreTheUsersAlone) {
    // Neither level exists yet, so the store has to create the whole path itself.
    fs::path nested = dir_ / "mais" / "fundo";
    FileStore store(nested.string());
    store.open("progresso");
    store.set("a", true);
    ASSERT_TRUE(store.flush());

    EXPECT_EQ(permissionsOf(nested / "progresso.json"), 0600u);
    EXPECT_EQ(permissionsOf(nested), 0700u);
    EXPECT_EQ(filesIn(nested), std::vector<std::string>{"progresso.json"});
}

// Fails as a crash between writing the temporary file and renaming it would.
class StoreFailingBeforeRename : public FileStore {
public:
    using FileStore::FileStore;
    bool sawTemporaryFile = false;

protected:
    // Called by flush() with the finished temporary and the target. Returning false without
    // renaming stops the write at its last step, and the size shows that the content was already
    // in the temporary by then.
    bool replaceFile(const std::string& from, const std::string& to) override {
        sawTemporaryFile = std::filesystem::file_size(from) > 0;
        return false;
    }
};

TEST_F(FileStoreTest, AWriteThatFailsBeforeItsRenameLeavesTheOldFileWhole) {
    FileStore first(dir_.string());
    first.open("progresso");
    first.set("acertos", 5.0);
    ASSERT_TRUE(first.flush());
    // The old file is compared byte for byte, not by its parsed values, so even a rewrite with the
    // same meaning would be noticed.
    std::string before = readFile(dir_ / "progresso.json");

    StoreFailingBeforeRename failing(dir_.string());
    failing.open("progresso");
    failing.set("acertos", 6.0);
    EXPECT_FALSE(failing.flush());
    EXPECT_TRUE(failing.sawTemporaryFile);
    EXPECT_EQ(failing.get("acertos"), StoreValue(6.0));  // kept in memory

    EXPECT_EQ(readFile(dir_ / "progresso.json"), before);
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"progresso.json"});  // no temporary left
}

TEST_F(FileStoreTest, OpeningRemovesTheStoresStaleTemporariesAndKeepsTheRest) {
    // What kills in the middle of writes leave behind, and what is not theirs.
    struct File {
        const char* name;
        // Set as the modification time below. As 301 seconds is removed and 30 is kept, the
        // cut-off must lie between the two.
        int ageSeconds;
        bool kept;
    };
    const File files[] = {
        {"progresso.json.tmp-a1B2c3", 3600, false},  // an old write cut short
        {"progresso.json.tmp-Zz9yY8", 301, false},
        {"progresso.json.tmp-q7w8e9", 30, true},   // maybe another instance's write under way
        {"progresso.json.tmp-short", 3600, true},  // not a name flush() makes
        {"outro.json.tmp-a1B2c3", 3600, true},     // another store's
        {"progresso.json", 3600, true},
    };
    for (const File& f : files) {
        writeFile(dir_ / f.name, R"({"acertos": 1})");
        // Done after the write, which would otherwise set the time to now.
        fs::last_write_time(dir_ / f.name, fs::file_time_type::clock::now() - std::chrono::seconds(f.ageSeconds));
    }
    fs::create_directory(dir_ / "progresso.json.tmp-dir123");
    // Two hours is older than the removed files and the name fits the pattern, so being a folder
    // is the only thing that saves it.
    fs::last_write_time(dir_ / "progresso.json.tmp-dir123", fs::file_time_type::clock::now() - std::chrono::hours(2));

    FileStore store(dir_.string());
    store.open("progresso");
    for (const File& f : files) EXPECT_EQ(fs::exists(dir_ / f.name), f.kept) << f.name;
    EXPECT_TRUE(fs::exists(dir_ / "progresso.json.tmp-dir123")) << "only files are removed";
    EXPECT_EQ(store.get("acertos"), StoreValue(1.0));
}

TEST_F(FileStoreTest, UnusableNamesNeverReachOutsideTheFolder) {
    writeFile(root_ / "x.json", R"({"segredo": "sim"})");
    writeFile(dir_ / "guarda.json", R"({"a": 1})");
    // Covers climbing out, absolute paths, separators, dots, spaces, letters outside ASCII and
    // length. The last name has 65 characters, one more than the longest that works below.
    const std::vector<std::string> names{
        "../x", "", "a/b", "/tmp/x", "x.json", ".", "..", "nome com espaço", "ação",
        std::string(65, 'a'),
    };
    for (const std::string& name : names) {
        FileStore store(dir_.string());
        store.open(name);
        EXPECT_TRUE(store.values().empty()) << name;
        // A refused name still leaves a store that takes values, but the flush must report failure
        // and create no file.
        store.set("a", true);
        EXPECT_FALSE(store.flush()) << name;
    }
    EXPECT_EQ(readFile(root_ / "x.json"), R"({"segredo": "sim"})");
    EXPECT_EQ(filesIn(root_).size(), 2u);  // dados/ and x.json
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"guarda.json"});

    FileStore longest(dir_.string());
    // The other side of the length limit: 64 characters are accepted and written.
    longest.open(std::string(64, 'a'));
    longest.set("a", true);
    EXPECT_TRUE(longest.flush());
}

}  // namespace
}  // namespace platform
