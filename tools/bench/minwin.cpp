// The yardstick for the benchmarks: the smallest Qt Widgets program with one window of the main
// window's size showing one line of text, so it pays for the fonts as any window with text does.
// Prints a marker after its first paint; exits then unless asked to stay.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {
bool stay = false;

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 128, 0));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Hello, world"));
        if (!painted) {
            painted = true;
            std::printf("QUORVANE_PAINTED\n");
            std::fflush(stdout);
            if (!stay) QMetaObject::invokeMethod(qApp, "quit", Qt::QueuedConnection);
        }
    }
    bool painted = false;
};
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--stay") == 0) stay = true;
    QApplication app(argc, argv);
    Window w;
    w.setWindowTitle(QStringLiteral("Quorvane Dice"));  // the title the benchmark watches for
    w.resize(414, 474);
    w.show();
    return app.exec();
}
