// What the Qt backend's style changes of the toolkit's own: the frame of a group box and the
// icons of the message boxes' buttons look as the toolkit's style draws them, and drawing them
// loads no image format plugin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <cstdio>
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

// Why the test does not apply here, if it does not: the backend's style stands in front of the
// toolkit's own Fusion style.
std::string notFusion() {
    const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
    if (!proxy) return "the backend's style is not in front";
    if (proxy->baseStyle()->name().compare("fusion", Qt::CaseInsensitive) != 0)
        return "the toolkit's style here is " + proxy->baseStyle()->name().toStdString();
    return {};
}

}  // namespace

TEST(QtStyles, GroupBoxFramesLoadNoImagePluginAndLookAsTheStyleDrawsThem) {
    const std::string why = notFusion();
    if (!why.empty()) GTEST_SKIP() << why;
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

TEST(QtStyles, ButtonIconsLoadNoImagePluginAndLookAsTheStyleDrawsThem) {
    const std::string why = notFusion();
    if (!why.empty()) GTEST_SKIP() << why;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogYesButton, QStyle::SP_DialogNoButton,
                                            QStyle::SP_DialogOkButton};
    // Asked for in this order of one icon, as a button asks when it gains and loses the focus:
    // a picture once shown is picked by its own size after (the picture for 16 is 16 by 14).
    struct Ask {
        int size;
        QIcon::Mode mode;
        qreal ratio;
    };
    const Ask asks[] = {
        {16, QIcon::Active, 1},  {16, QIcon::Normal, 1},   {16, QIcon::Active, 1},
        {15, QIcon::Normal, 1},  {24, QIcon::Disabled, 1}, {16, QIcon::Selected, 1},
        {200, QIcon::Normal, 1}, {16, QIcon::Normal, 2},   {32, QIcon::Normal, 1},
    };
    const auto pictures = [&](QStyle* style) {
        std::vector<QImage> out;
        for (QStyle::StandardPixmap icon : icons) {
            // A fresh icon first asked for each size, then one asked in the order above.
            for (const Ask& a : asks)
                out.push_back(style->standardIcon(icon)
                                  .pixmap(QSize(a.size, a.size), a.ratio, a.mode)
                                  .toImage());
            const QIcon one = style->standardIcon(icon);
            for (const Ask& a : asks) {
                const QPixmap pm = one.pixmap(QSize(a.size, a.size), a.ratio, a.mode);
                out.push_back(pm.toImage());
                out.back().setText("ratio", QString::number(pm.devicePixelRatio()));
                out.back().setText("actual",
                                   QString::number(one.actualSize(QSize(a.size, a.size)).height()));
            }
        }
        return out;
    };
    EXPECT_EXIT(
        {
            int faults = 0;
            const std::vector<QImage> ours = pictures(QApplication::style());
            if (imagePluginLoaded()) faults |= 1;
            std::unique_ptr<QStyle> plain(QStyleFactory::create("fusion"));
            const std::vector<QImage> theirs = pictures(plain.get());
            if (ours.size() != theirs.size()) faults |= 2;
            for (size_t i = 0; i < ours.size() && i < theirs.size(); ++i) {
                if (ours[i].isNull() || ours[i] != theirs[i] ||
                    ours[i].text("ratio") != theirs[i].text("ratio") ||
                    ours[i].text("actual") != theirs[i].text("actual")) {
                    std::fprintf(stderr, "picture %zu differs\n", i);
                    faults |= 4;
                }
            }
            std::exit(faults);
        },
        ::testing::ExitedWithCode(0), "");
}
