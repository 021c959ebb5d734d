// The search path: the candidates for a name in order, and the first one the engine's file-access
// function accepts.

#include "MemoryFileSource.h"
#include "platform/engine/stream/NiSearchPath.h"
#include "platform/engine/stream/NiStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Asks for index 0, 1, 2 and so on until GetCandidate returns false, so the vector keeps the
// search order and its size is the number of candidates. A null or empty name fails at index 0 and
// gives an empty vector.
std::vector<std::string> Candidates(const NiSearchPath& path, const char* name) {
    std::vector<std::string> all;
    std::string candidate;
    for (unsigned int i = 0; path.GetCandidate(name, i, candidate); ++i)
        all.push_back(candidate);
    return all;
}

TEST(StreamSearchPath, CandidatesAreTheNameThenTheReferenceFolderWithTheNameAndWithItsFileName) {
    NiSearchPath path;
    path.SetFilePath("data/models\\\\pet.nif");
    EXPECT_STREQ(path.GetReferencePath(), "data\\models\\");
    EXPECT_EQ(Candidates(path, "tex/skin.dds"),
              (std::vector<std::string>{"tex\\skin.dds", "data\\models\\tex\\skin.dds", "data\\models\\skin.dds"}));
    // With no folder in the name, the second and third forms would be the same path, so only two
    // candidates come back.
    EXPECT_EQ(Candidates(path, "skin.dds"), (std::vector<std::string>{"skin.dds", "data\\models\\skin.dds"}));
    EXPECT_TRUE(Candidates(path, "").empty());
    EXPECT_TRUE(Candidates(path, nullptr).empty());

    // A file name without a folder clears the earlier reference path, and the bare name is then
    // the only candidate.
    path.SetFilePath("pet.nif");
    EXPECT_STREQ(path.GetReferencePath(), "");
    EXPECT_EQ(Candidates(path, "tex\\skin.dds"), (std::vector<std::string>{"tex\\skin.dds"}));

    path.SetReferencePath("C:\\game\\data");
    EXPECT_STREQ(path.GetReferencePath(), "C:\\game\\data\\");
    path.SetReferencePath(nullptr);
    EXPECT_STREQ(path.GetReferencePath(), "");
}

TEST(StreamSearchPath, TheFirstCandidateTheAccessFunctionAcceptsIsFound) {
    pettest::MemoryFileSource source;
    NiSearchPath path;
    path.SetFilePath("models\\pet.nif");
    std::string found;
    EXPECT_FALSE(path.FindFile("tex\\skin.dds", found));

    // Files are added from the last candidate to the first, so each new one must win over those
    // already there. Adding tex\skin.dds first would hide the other two.
    source.Add("models\\skin.dds", "x");
    ASSERT_TRUE(path.FindFile("tex\\skin.dds", found));
    EXPECT_EQ(found, "models\\skin.dds");
    source.Add("models\\tex\\skin.dds", "x");
    ASSERT_TRUE(path.FindFile("tex\\skin.dds", found));
    EXPECT_EQ(found, "models\\tex\\skin.dds");
    source.Add("tex\\skin.dds", "x");
    ASSERT_TRUE(path.FindFile("tex\\skin.dds", found));
    EXPECT_EQ(found, "tex\\skin.dds");
}

TEST(StreamSearchPath, AStreamOwnsItsSearchPathAndReplacesIt) {
    NiStream stream;
    ASSERT_NE(stream.GetSearchPath(), nullptr);
    auto* first = new NiSearchPath;
    stream.SetSearchPath(first);
    EXPECT_EQ(stream.GetSearchPath(), first);
    // Replacing a path deletes the old one, so the same pointer has to be recognised or the stream
    // would keep a deleted object.
    stream.SetSearchPath(first);
    EXPECT_EQ(stream.GetSearchPath(), first) << "giving it back keeps it";
    auto* second = new NiSearchPath;
    stream.SetSearchPath(second);  // deletes the first; the sanitizer build checks it
    EXPECT_EQ(stream.GetSearchPath(), second);
}

}  // namespace
