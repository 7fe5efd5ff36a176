// Text and fonts: the game's single-byte texts, its font names mapped to the fonts we ship with,
// and dialog units worked out from a dialog font's average character.
#include <QApplication>
#include <QFontMetrics>
#include <map>
#include <string>
#include <utility>

#include "platform/qt/private.h"

namespace plat {

QString fromText(const char* text) {
    return text ? QString::fromLatin1(text) : QString();
}

std::string toText(const QString& s) {
    const QByteArray b = s.toLatin1();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QFont mappedFont(const char* fontName, int pixels, bool bold, bool italic) {
    std::string name = fontName ? fontName : "";
    std::string lower;
    for (char c : name) lower += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    QString family = QStringLiteral("DejaVu Sans");
    if (lower.find("times") != std::string::npos || lower.find("serif") != std::string::npos)
        family = QStringLiteral("DejaVu Serif");
    if (lower.find("sans serif") != std::string::npos) family = QStringLiteral("DejaVu Sans");
    if (lower.find("courier") != std::string::npos || lower.find("mono") != std::string::npos)
        family = QStringLiteral("DejaVu Sans Mono");
    if (lower == "system" || lower.find("black") != std::string::npos ||
        lower.find("bold") != std::string::npos)
        bold = true;
    if (lower.find("italic") != std::string::npos) italic = true;
    QFont f(family);
    f.setPixelSize(pixels > 0 ? pixels : 13);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

// Points at the usual 96 pixels per inch, rounded as the game's layouts expect.
QFont dialogFont(const char* fontName, int points) {
    if (points <= 0) points = 8;
    if (points > 72) points = 72;
    return mappedFont(fontName, (points * 96 + 36) / 72, false, false);
}

QFont defaultWindowFont() {
    return mappedFont(nullptr, 13, false, false);
}

// Worked out once per template font: every dialog of the game uses one of very few.
DialogBaseUnits dialogBaseUnits(const char* fontName, int points) {
    DialogBaseUnits u;
    if (!QCoreApplication::instance()) return u;
    static std::map<std::pair<std::string, int>, DialogBaseUnits> known;
    const auto key = std::make_pair(std::string(fontName ? fontName : ""), points);
    if (const auto it = known.find(key); it != known.end()) return it->second;
    QFontMetrics fm(dialogFont(fontName, points));
    const int total = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    u.cx = (total / 26 + 1) / 2;
    u.cy = fm.height();
    known.emplace(key, u);
    return u;
}

namespace {
// a * b / c rounded half away from zero, the rounding dialog layouts are made for.
int mulDiv(int a, int b, int c) {
    if (c == 0) return 0;
    const long long p = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}
}  // namespace

// Position and size are converted separately, so a control keeps the size its template gives.
Rect dialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    Rect r;
    r.left = mulDiv(x, units.cx, 4);
    r.top = mulDiv(y, units.cy, 8);
    r.right = r.left + mulDiv(cx, units.cx, 4);
    r.bottom = r.top + mulDiv(cy, units.cy, 8);
    return r;
}

}  // namespace plat
