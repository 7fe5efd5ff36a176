// The program's embedded data is read where it lies and its pages are let go afterwards: once
// the messages waiting after a picture, a help page and a sound have been handled, no whole page
// of the data stays mapped, and the data is intact. A table in ordinary memory is never let go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/embedded.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "resources/resources.h"

namespace {

struct Span {
    uintptr_t first = 0, last = 0;
};

// The whole pages of the installed table's data.
Span dataPages() {
    size_t count = 0;
    const EmbeddedResource* t = embeddedResources(&count);
    uintptr_t first = UINTPTR_MAX, last = 0;
    for (size_t i = 0; i < count; ++i) {
        const uintptr_t a = reinterpret_cast<uintptr_t>(t[i].data);
        first = std::min(first, a);
        last = std::max(last, a + t[i].size);
    }
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    return Span{(first + page - 1) / page * page, last / page * page};
}

// Pages of the span mapped into this process now, from its page map.
size_t mappedPages(const Span& s) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const int fd = open("/proc/self/pagemap", O_RDONLY);
    if (fd < 0) return SIZE_MAX;
    size_t mapped = 0;
    for (uintptr_t a = s.first; a < s.last; a += page) {
        uint64_t entry = 0;
        if (pread(fd, &entry, sizeof entry, static_cast<off_t>(a / page * sizeof entry)) !=
            static_cast<ssize_t>(sizeof entry)) {
            close(fd);
            return SIZE_MAX;
        }
        if (entry >> 63) ++mapped;
    }
    close(fd);
    return mapped;
}

class EmbeddedPages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        installProgramResources();
        ASSERT_TRUE(plat::init(0, nullptr));
    }
    void SetUp() override { installProgramResources(); }
};

TEST_F(EmbeddedPages, NothingReadStaysMapped) {
    const Span span = dataPages();
    ASSERT_GT(span.last, span.first);
    // Touch a byte of every page of every resource, as a program reading its data in place
    // would over time.
    size_t count = 0;
    const EmbeddedResource* t = embeddedResources(&count);
    size_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        for (size_t at = 0; at < t[i].size; at += 4096)
            sum += *static_cast<const volatile unsigned char*>(t[i].data + at);
    ASSERT_GT(mappedPages(span), 0u) << sum;

    const EmbeddedResource* r = findEmbeddedResource("BITMAP", "ScoreBoard");
    ASSERT_NE(r, nullptr);
    PictureView view;
    ASSERT_TRUE(parsePicture(r->data, r->size, view));
    const EmbeddedResource* sound = findEmbeddedResource("SOUND", "509");
    ASSERT_NE(sound, nullptr);

    plat::BitmapHandle b = plat::loadBitmap("ScoreBoard");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(plat::bitmapWidth(b), view.width);
    plat::processPendingMessages();
    EXPECT_EQ(mappedPages(span), 0u) << "after a picture";

    plat::showHelp(nullptr, 31);
    EXPECT_EQ(plat::testHelpPage(), "topic31.html");
    EXPECT_NE(plat::testHelpText().find("New Player"), std::string::npos);
    plat::processPendingMessages();
    EXPECT_EQ(mappedPages(span), 0u) << "after a help page";

    plat::playWave(sound->data, sound->size);
    plat::processPendingMessages();
    EXPECT_EQ(mappedPages(span), 0u) << "after a sound";

    // Read again, the data is what it was.
    PictureView again;
    ASSERT_TRUE(parsePicture(r->data, r->size, again));
    EXPECT_EQ(again.width, view.width);
    EXPECT_EQ(again.height, view.height);
    plat::freeBitmap(b);
}

TEST_F(EmbeddedPages, ATableInOrdinaryMemoryIsLeftAlone) {
    std::vector<unsigned char> picture(kPictureHeaderSize + 4 * 4096 * 4, 0);
    std::memcpy(picture.data(), kPictureMagic, 4);
    picture[5] = 0x10;  // 4096 wide
    picture[8] = 4;     // 4 high
    for (size_t i = kPictureHeaderSize; i < picture.size(); ++i) picture[i] = 0xFF;
    const EmbeddedResource table[] = {{"BITMAP", "Heap", picture.data(), picture.size()}};
    plat::setEmbeddedResources(table, 1);
    plat::BitmapHandle b = plat::loadBitmap("Heap");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(plat::bitmapWidth(b), 4096);
    size_t intact = 0;
    for (size_t i = kPictureHeaderSize; i < picture.size(); ++i) intact += picture[i] == 0xFF;
    EXPECT_EQ(intact, picture.size() - kPictureHeaderSize);
    plat::freeBitmap(b);
    installProgramResources();
}

}  // namespace
