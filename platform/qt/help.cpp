// The help window: our own HTML pages from the program's resources in a text browser.
#include <QApplication>
#include <QPointer>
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
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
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

}  // namespace

void showHelp(WindowHandle owner, int context) {
    (void)owner;  // the help window stays independent of the board, as a separate viewer would
    if (!QCoreApplication::instance()) return;
    QString page = context == 0 ? QStringLiteral("contents.html")
                                : QStringLiteral("topic%1.html").arg(context);
    if (helpPage(page).isEmpty()) page = QStringLiteral("contents.html");
    QPointer<HelpBrowser>& w = helpWindow();
    if (!w) {
        w = new HelpBrowser;
        w->setWindowTitle(QStringLiteral("Quorvane Dice Help"));
        w->resize(560, 480);
    }
    w->setSource(QUrl(page));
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
