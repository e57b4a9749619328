/*
 * Checks that the cache finds a picture only while someone else holds it, and that a key can be
 * used again once its picture is gone.
 */
#include "platform/render/TextureCache.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(TextureCacheTest, KeepsNoPictureAliveAndSharesTheFirstOneStored) {
    TextureCache cache;
    // The count covers textures made outside this cache too, so later checks compare with this
    // starting value.
    const std::size_t before = Texture::liveCount();
    auto first = Texture::blank(4, 4);
    EXPECT_EQ(cache.insert("a", first), first);
    auto second = Texture::blank(4, 4);
    // A second picture for the same key gives way to the live one.
    EXPECT_EQ(cache.insert("a", second), first);
    second.reset();
    auto holder = cache.find("a");
    EXPECT_EQ(holder, first);
    first.reset();
    EXPECT_EQ(Texture::liveCount(), before + 1) << "the other holder keeps it";
    EXPECT_EQ(cache.liveCount(), 1u);
    // 4 x 4 pixels of 4 bytes each.
    EXPECT_EQ(cache.liveBytes(), 64u);
    holder.reset();
    EXPECT_EQ(Texture::liveCount(), before);
    EXPECT_EQ(cache.find("a"), nullptr);
    EXPECT_EQ(cache.liveCount(), 0u);
}

TEST(TextureCacheTest, AFreedKeyTakesANewPicture) {
    TextureCache cache;
    cache.insert("a", Texture::blank(2, 2)); // freed at once: nobody holds it
    auto fresh = Texture::blank(3, 3);
    EXPECT_EQ(cache.insert("a", fresh), fresh);
}

} // namespace
