// The resource cache: one resource per lower-cased name, created by kind, kept for the cache's life.

#include "tests/files/LoadingFixtures.h"

#include "files/KfmRes.h"
#include "files/NifRes.h"
#include "files/TextureMergeRes.h"
#include "files/TextureRes.h"

namespace restest {
namespace {

using ResourceCache = LoadingLibrary;

// A count of one at the end shows that the second spelling found the first entry and added none of
// its own.
TEST_F(ResourceCache, NamesDifferingInCaseShareOneResourceNamedInLowerCase) {
    EXPECT_EQ(ModelMgr::Get(), cache_);
    ResObj* upper = cache_->GetRes(RES_NIF, "Models\\Tree.NIF");
    ResObj* lower = cache_->GetRes(RES_NIF, "models\\tree.nif");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper, lower);
    EXPECT_EQ(upper->GetName(), "models\\tree.nif");
    EXPECT_EQ(cache_->GetCount(), 1u);
}

TEST_F(ResourceCache, EachCodeCreatesItsKind) {
    const struct {
        uint32_t type;
        const NiRTTI* rtti;
    } kinds[] = {{RES_TEXTURE, &TextureRes::ms_RTTI},
                 {RES_TEXTURE_MERGE, &TextureMergeRes::ms_RTTI},
                 {RES_NIF, &NifRes::ms_RTTI},
                 {RES_KFM, &KfmRes::ms_RTTI}};
    for (const auto& kind : kinds) {
        // The code is put into the name because the cache looks up by name alone: under one shared
        // name, the second pass would get the first pass's texture back.
        ResObj* res = cache_->GetRes(kind.type, "name" + std::to_string(kind.type));
        ASSERT_NE(res, nullptr);
        // The exact test matters for the merged texture, which also serves as a texture and would
        // pass a looser check.
        EXPECT_TRUE(res->IsExactKindOf(kind.rtti)) << kind.type;
        EXPECT_EQ(res->GetType(), kind.type);
        EXPECT_FALSE(res->IsLoaded());
        EXPECT_FALSE(res->IsRequested());
        EXPECT_TRUE(res->GetThreadLoadOk());
    }
}

// GetRes returns whatever already holds the name, whichever kind is asked for, so its result may
// not be cast on the strength of the code passed in. The typed getters check the kind and give
// null on a mismatch.
TEST_F(ResourceCache, AnotherKindAskedForLaterGetsTheFirstWhichTypedAccessNeverMistakes) {
    ResObj* texture = cache_->GetRes(RES_TEXTURE, "a");
    EXPECT_EQ(cache_->GetRes(RES_NIF, "A"), texture);
    EXPECT_EQ(cache_->GetNifRes("a"), nullptr);
    EXPECT_EQ(cache_->GetKfmRes("a"), nullptr);
    EXPECT_EQ(cache_->GetTextureRes(RES_TEXTURE, "a"), texture);

    ResObj* kfm = cache_->GetRes(RES_KFM, "b.kfm");
    EXPECT_EQ(cache_->GetTextureRes(RES_TEXTURE, "b.kfm"), nullptr);
    EXPECT_EQ(cache_->GetKfmRes("b.kfm"), kfm);
    // A merged texture serves as a texture.
    EXPECT_NE(cache_->GetTextureRes(RES_TEXTURE_MERGE, "x.png+y.png"), nullptr);
}

TEST_F(ResourceCache, AnUnknownCodeGivesNothingAndLeavesTheNameFree) {
    // A failed creation must not leave an empty entry behind, or the next request for the name
    // would find that instead of creating the texture.
    EXPECT_EQ(cache_->GetRes(7, "later"), nullptr);
    ResObj* texture = cache_->GetRes(RES_TEXTURE, "later");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetType(), uint32_t(RES_TEXTURE));
}

TEST_F(ResourceCache, ResourcesOutliveTheCacheWhileReferenced) {
    NiPointer<ResObj> held = cache_->GetRes(RES_NIF, "kept.nif");
    delete cache_;
    cache_ = nullptr;
    EXPECT_EQ(ModelMgr::Get(), nullptr);
    EXPECT_EQ(held->GetName(), "kept.nif");
    // The one reference left is held's own; the cache's went with the cache.
    EXPECT_EQ(held->GetRefCount(), 1u);
}

}  // namespace
}  // namespace restest
