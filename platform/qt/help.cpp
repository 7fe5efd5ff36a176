// The help window: our own HTML pages from the program's resources in a text browser.
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <string>

#include "platform/qt/private.h"

namespace plat {

namespace {

QByteArray helpPage(const QString& name) {
    size_t size = 0;
    const QByteArray n = name.toLatin1();
    const unsigned char* data = resourceData("HELP", n.constData(), &size);
    if (!data) return {};
    QByteArray page(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    releaseEmbeddedPagesSoon();
    return page;
}

// Links between pages name other embedded pages; nothing is read from disk or the network.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser() {
        setOpenExternalLinks(false);
        setOpenLinks(true);
    }
    QVariant loadResource(int type, const QUrl& url) override {
        const QString name = url.fileName();
        const QByteArray page = helpPage(name);
        if (page.isEmpty()) return {};
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(page);
        return page;
    }
};

QPointer<HelpBrowser>& helpWindow() {
    static QPointer<HelpBrowser> w;
    return w;
}

// The help opens beside its owner, on the side with room for it (narrowed to the room when
// need be, down to a readable width), so it covers neither the board nor its menu bar.
void placeBeside(QWidget* help, Window* owner) {
    constexpr int kWidth = 560, kHeight = 480, kNarrowest = 360, kGap = 4;
    help->resize(kWidth, kHeight);
    if (!owner || !owner->widget || !owner->widget->isVisible()) return;
    QWidget* o = owner->widget->window();
    QScreen* screen = o->screen() ? o->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect beside = o->geometry().marginsAdded(likelyFrameMargins(o));
    // The frame the help window will get, as its placing on the work area will reckon it.
    const QMargins m = likelyFrameMargins(help);
    // Frames are guessed until the window manager has drawn one, so some room is kept spare.
    const int frameW = m.left() + m.right() + 12;
    const int rightRoom = area.right() - beside.right() - kGap - frameW;
    const int leftRoom = beside.left() - area.left() - kGap - frameW;
    const bool right = rightRoom >= kWidth || (leftRoom < kWidth && rightRoom >= leftRoom);
    const int room = right ? rightRoom : leftRoom;
    const int width = room >= kWidth ? kWidth : (room >= kNarrowest ? room : kWidth);
    const int height = kHeight < area.height() - m.top() - m.bottom()
                           ? kHeight
                           : area.height() - m.top() - m.bottom();
    help->resize(width, height);
    const int x = right ? beside.right() + 1 + kGap : beside.left() - kGap - frameW - width;
    help->move(x, beside.top());
}

}  // namespace

void showHelp(WindowHandle owner, int context) {
    if (!QCoreApplication::instance()) return;
    QString page = context == 0 ? QStringLiteral("contents.html")
                                : QStringLiteral("topic%1.html").arg(context);
    if (helpPage(page).isEmpty()) page = QStringLiteral("contents.html");
    QPointer<HelpBrowser>& w = helpWindow();
    if (!w) {
        w = new HelpBrowser;
        w->setWindowTitle(QStringLiteral("Quorvane Dice Help"));
        placeBeside(w.data(), live(owner));
        letStoreGoWhenIdle(w.data());
    }
    w->setSource(QUrl(page));
    keepOnWorkArea(w.data());
    w->show();
    raiseWindow(w.data());
    activateTopLevel(w.data());
}

std::string testHelpPage() {
    QPointer<HelpBrowser>& w = helpWindow();
    if (!w || !w->isVisible()) return {};
    return w->source().fileName().toStdString();
}

std::string testHelpText() {
    QPointer<HelpBrowser>& w = helpWindow();
    if (!w) return {};
    return w->toPlainText().toStdString();
}

void testFollowHelpLink(const char* href) {
    QPointer<HelpBrowser>& w = helpWindow();
    if (w && href) w->setSource(w->source().resolved(QUrl(QString::fromLatin1(href))));
}

}  // namespace plat
