// What the Qt backend's style changes of the toolkit's own: the frame of a group box is drawn
// as the toolkit's style draws it, without loading the image format plugins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

bool imagePluginLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/imageformats/") != std::string::npos) return true;
    return false;
}

QImage drawn(QGroupBox& box) {
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    box.render(&image);
    return image;
}

struct Box {
    const char* title;
    bool checkable;
    QSize size;
};
const Box kBoxes[] = {
    {"", false, {275, 104}},  // the New Game dialog's
    {"", false, {14, 14}},    // smaller than the frame picture's corners
    {"", false, {640, 30}},  {"Players", false, {200, 80}}, {"", true, {200, 80}},
};

}  // namespace

TEST(QtStyles, GroupBoxFramesLoadNoImagePluginAndLookAsTheStyleDrawsThem) {
    // The backend's style stands in front of the toolkit's own.
    const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    if (proxy->baseStyle()->name().compare("fusion", Qt::CaseInsensitive) != 0)
        GTEST_SKIP() << "the toolkit's style here is " << proxy->baseStyle()->name().toStdString();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a process of its own, where no other test has read an image file.
    EXPECT_EXIT(
        {
            int faults = imagePluginLoaded() ? 1 : 0;
            std::vector<QImage> ours;
            for (const Box& b : kBoxes) {
                QGroupBox box(QString::fromLatin1(b.title));
                box.setCheckable(b.checkable);
                box.resize(b.size);
                ours.push_back(drawn(box));
                // A titled or checkable box is the style's own, which reads its picture file.
                if (*b.title == 0 && !b.checkable && imagePluginLoaded()) faults |= 2;
            }
            // The toolkit's own Fusion style, with no changes of ours.
            std::unique_ptr<QStyle> plain(QStyleFactory::create("fusion"));
            for (size_t i = 0; i < std::size(kBoxes); ++i) {
                QGroupBox box(QString::fromLatin1(kBoxes[i].title));
                box.setStyle(plain.get());
                box.setCheckable(kBoxes[i].checkable);
                box.resize(kBoxes[i].size);
                if (drawn(box) != ours[i]) faults |= 4 << i;
            }
            std::exit(faults);
        },
        ::testing::ExitedWithCode(0), "");
}
