// argon2id hashes and session tokens.
#include <sodium.h>

#include <set>
#include <thread>

#include "server/rules/passwords.h"
#include "server/rules/tokens.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(PasswordHasherTest, HashesWithArgon2idAtInteractiveLimits) {
    PasswordHasher hasher(HashLimits::interactive());
    std::string hash = hasher.hash("segredo1");
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // m field is in KiB: 65536 is 64 MiB.
    EXPECT_EQ(hash.rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("segredo1"), std::string::npos);
    // A fresh salt makes two hashes of one password differ, so hashes can be checked only through
    // verify, not by comparing strings.
    EXPECT_NE(hasher.hash("segredo1"), hash) << "salted";
    EXPECT_TRUE(hasher.verify(hash, "segredo1"));
    EXPECT_FALSE(hasher.verify(hash, "segredo2"));
    EXPECT_FALSE(hasher.verify(hash, ""));
}

TEST(PasswordHasherTest, TheServiceHashesAtOwaspsArgon2idMinimum) {
    PasswordHasher hasher(HashLimits::recommended());
    std::string hash = hasher.hash("segredo1");
    EXPECT_EQ(hash.rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << hash;
    EXPECT_TRUE(hasher.verify(hash, "segredo1"));
}

TEST(PasswordHasherTest, HashesOfEarlierBuildsVerifyAndTheirFormIsKept) {
    // Earlier builds hashed with libsodium's crypto_pwhash_str.
    char earlier[crypto_pwhash_STRBYTES];
    // The 8 is the length of "segredo1" without its terminator.
    ASSERT_EQ(crypto_pwhash_str_alg(earlier, "segredo1", 8, crypto_pwhash_argon2id_OPSLIMIT_MIN,
                                    crypto_pwhash_argon2id_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13),
              0);
    PasswordHasher hasher(HashLimits::minimal());
    EXPECT_TRUE(hasher.verify(earlier, "segredo1"));
    EXPECT_FALSE(hasher.verify(earlier, "segredo2"));
    // And what this build makes reads as theirs did.
    std::string now = hasher.hash("segredo1");
    EXPECT_EQ(crypto_pwhash_str_verify(now.c_str(), "segredo1", 8), 0);
    // The encoded length also depends on how many digits the costs take, so this holds only while
    // minimal() prints its costs as wide as libsodium's minimum limits do.
    EXPECT_EQ(now.size(), std::string(earlier).size());
}

// Outdated means made under limits other than the hasher's own. Each case departs from them in one
// respect, so neither the memory nor the passes can drop out of the comparison unnoticed. A string
// that is no hash at all counts as outdated too.
TEST(PasswordHasherTest, AHashUnderOtherLimitsIsOutdated) {
    PasswordHasher hasher(HashLimits::minimal());
    std::string current = hasher.hash("segredo1");
    EXPECT_FALSE(hasher.outdated(current));
    EXPECT_TRUE(hasher.outdated(PasswordHasher({.opsLimit = 1, .memLimit = 16 * 1024}).hash("segredo1"))) << "memory";
    EXPECT_TRUE(hasher.outdated(PasswordHasher({.opsLimit = 2, .memLimit = 8 * 1024}).hash("segredo1"))) << "passes";
    EXPECT_TRUE(hasher.outdated("not a hash"));
}

// The costs are read from the stored hash, not from the hasher, so changing a hasher's limits
// leaves existing passwords valid.
TEST(PasswordHasherTest, VerifiesByTheHashsOwnLimitsAndRejectsMalformedHashes) {
    PasswordHasher fast(HashLimits::minimal());
    PasswordHasher slow(HashLimits::interactive());
    std::string hash = fast.hash("pa' OR 1=1");
    EXPECT_TRUE(slow.verify(hash, "pa' OR 1=1"));
    // Empty, plain text, a header with nothing after it, a real hash short of its last 4
    // characters, and one far longer than any real hash: each has to come back as false rather
    // than as an exception.
    for (const std::string& bad : {std::string(""), std::string("segredo1"), std::string("$argon2id$v=19$"),
                                   hash.substr(0, hash.size() - 4), std::string(4096, '$')}) {
        EXPECT_FALSE(fast.verify(bad, "segredo1"));
    }
}

TEST(PasswordHasherTest, HashesFromManyThreadsAtOnceAllVerify) {
    PasswordHasher hasher(HashLimits::minimal());
    std::vector<std::string> hashes(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run. The vector has its full size beforehand, so each thread writes an element of its
        // own and needs no lock.
        threads.emplace_back([&, i] { hashes[i] = hasher.hash("senha" + std::to_string(i)); });
    }
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(hasher.verify(hashes[i], "senha" + std::to_string(i)));
}

// 32 hex digits of 4 bits each make the 128. Among 1000 such tokens a repeat is so unlikely by
// chance that one would point to a broken generator.
TEST(TokenTest, TokensAre128RandomBitsInHex) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string token = newToken();
        ASSERT_EQ(token.size(), 32u);
        ASSERT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(token);
    }
    EXPECT_EQ(seen.size(), 1000u);
    // Unlike a password hash, a token's hash carries no random salt: the same token has to give
    // the same value for its session to be found again.
    EXPECT_EQ(hashToken("abc"), hashToken("abc"));
    EXPECT_NE(hashToken("abc"), hashToken("abd"));
}

}  // namespace
}  // namespace server
