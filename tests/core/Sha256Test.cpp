#include "Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct Sha256Case {
    const char* name;
    std::string input;
    const char* digest;
};

// Known answers from FIPS 180-4's examples and NIST's test vectors, plus lengths on each side
// of the padding's block boundary (55 and 56 bytes), more than one block, and bytes above
// 127 (digest from coreutils' sha256sum).
const Sha256Case kCases[] = {
    {"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"FiftyFiveBytes", std::string(55, 'a'),
     "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {"FiftySixBytes", std::string(56, 'a'),
     "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {"MillionA", std::string(1000000, 'a'),
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {"HighBytes", "\xE9\xFF\x80",
     "6cfe79afe8aba606911d7fc34c5a65ad00c1759363a00f64a44eb20932cb82c2"},
};

class Sha256Test : public testing::TestWithParam<Sha256Case> {};

TEST_P(Sha256Test, GivesTheKnownDigest) {
    EXPECT_EQ(Sha256Hex(GetParam().input), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(KnownAnswers, Sha256Test, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
