/*
 * Checks the MD5 functions against fixed digests and against the system's md5sum, which is run on
 * a temporary file. The one-call form and the init, update, final sequence must agree, however the
 * input is cut. The last tests look at the context after the final step and at the comparison of
 * digests.
 */
#include "runtime/text/md5_digest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace tav {
namespace {

std::string Hex(const TDigest& digest) {
  std::string text;
  for (uint8_t byte : digest) {
    static const char kDigits[] = "0123456789abcdef";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

// The digest that the system's md5sum gives for the bytes.
std::string Md5sum(const std::string& bytes) {
  char path[] = "/tmp/md5_digest_test_XXXXXX";
  // mkstemp writes the chosen name into path, so the stream, the command and unlink below all mean
  // the same file.
  const int fd = mkstemp(path);
  if (fd < 0) return "no temporary file";
  close(fd);
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // md5sum reads it.
  std::ofstream(path, std::ios::binary) << bytes;
  // md5sum prints 32 hex digits and then the file name; reading just 32 characters leaves the name
  // out.
  std::string output(32, '\0');
  FILE* pipe = popen((std::string("md5sum ") + path).c_str(), "r");
  const size_t read = pipe ? fread(output.data(), 1, output.size(), pipe) : 0;
  if (pipe) pclose(pipe);
  unlink(path);
  return read == output.size() ? output : "md5sum failed";
}

TEST(Md5DigestTest, GivesTheDigestsOfTheReferenceSuite) {
  struct Case {
    const char* text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(DigestOfString(c.text)), c.digest) << c.text;
    EXPECT_EQ(Md5sum(c.text), c.digest) << c.text;
  }
}

TEST(Md5DigestTest, PadsIntoOneOrTwoFinalBlocksAsMd5sumDoes) {
  // Padding takes at least 9 bytes, a marker and an 8-byte length. 55 + 9 = 64 still fits one
  // block, 56 needs a second; 119 and 120 are the same border one block later.
  for (size_t length : {55, 56, 63, 64, 65, 119, 120, 128}) {
    const std::string text(length, 'x');
    EXPECT_EQ(Hex(DigestOfString(text)), Md5sum(text)) << length;
  }
}

TEST(Md5DigestTest, AMegabyteFedInUnevenPiecesEqualsMd5sum) {
  std::mt19937 random(1321);
  std::string data(1 << 20, '\0');
  for (char& byte : data) byte = static_cast<char>(random());
  TDigestContext context;
  DigestInit(context);
  size_t piece = 1;
  // The offset advances by the piece just fed before the next size is computed. Sizes run 1, 8,
  // 57, 400, 801 and stay within 1 to 1000, so pieces start and end at varying places inside a
  // block.
  for (size_t offset = 0; offset < data.size(); offset += piece, piece = piece * 7 % 1000 + 1) {
    DigestUpdate(context, data.data() + offset, std::min(piece, data.size() - offset));
  }
  const TDigest digest = DigestFinal(context);
  EXPECT_EQ(Hex(digest), Md5sum(data));
  EXPECT_EQ(digest, DigestOfString(data));
}

TEST(Md5DigestTest, FinalClearsTheContext) {
  TDigestContext context;
  DigestInit(context);
  DigestUpdate(context, "secret", 6);
  DigestFinal(context);
  // Viewed as raw bytes, the whole object counts, including any padding between its members.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&context);
  EXPECT_TRUE(std::all_of(bytes, bytes + sizeof context, [](uint8_t b) { return b == 0; }));
}

TEST(Md5DigestTest, DigestsEqualComparesEveryByte) {
  const TDigest digest = DigestOfString("password");
  TDigest other = digest;
  EXPECT_TRUE(DigestsEqual(digest, other));
  // First, middle and last byte: a comparison that stops early would miss one of them.
  for (size_t i : {size_t{0}, size_t{7}, size_t{15}}) {
    other = digest;
    other[i] ^= 1;
    EXPECT_FALSE(DigestsEqual(digest, other)) << i;
  }
}

}  // namespace
}  // namespace tav
