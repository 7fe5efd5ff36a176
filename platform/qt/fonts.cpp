// Text and fonts: the game's UTF-8 texts, its font names mapped to the fonts we ship with,
// and dialog units worked out from a dialog font's average character.
#include <QApplication>
#include <QFontMetrics>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/qt/private.h"

namespace plat {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The code point of a well-formed UTF-8 character at p (n bytes long), or -1.
int decodeCharacter(const unsigned char* p, size_t available, size_t& n) {
    const unsigned char c = p[0];
    int value = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        value = c & 0x07;
    } else {
        return -1;
    }
    if (available < n) return -1;
    for (size_t i = 1; i < n; ++i) {
        if (!isContinuation(p[i])) return -1;
        value = (value << 6) | (p[i] & 0x3F);
    }
    const bool overlong = (n == 3 && value < 0x800) || (n == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (overlong || surrogate || value > 0x10FFFF) return -1;
    return value;
}

}  // namespace

// The game's texts are UTF-8. A byte that opens no well-formed character stands for itself as
// a Latin-1 letter, so a name from an older build or another machine still reads.
QString fromText(const char* text) {
    if (!text) return QString();
    QString out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length;) {
        if (p[i] < 0x80) {
            out += QLatin1Char(static_cast<char>(p[i]));
            ++i;
            continue;
        }
        size_t n = 0;
        const int value = decodeCharacter(p + i, length - i, n);
        if (value < 0) {
            out += QChar(static_cast<char16_t>(p[i]));
            ++i;
        } else {
            const char32_t c = static_cast<char32_t>(value);
            out += QString::fromUcs4(&c, 1);
            i += n;
        }
    }
    return out;
}

std::string toText(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

size_t textBoundary(const std::string& text, size_t n) {
    if (n >= text.size()) return text.size();
    // Back to the lead byte of the character the cut would split, at most three bytes back.
    size_t cut = n;
    while (cut > 0 && n - cut < 3 && isContinuation(static_cast<unsigned char>(text[cut]))) --cut;
    return isContinuation(static_cast<unsigned char>(text[cut])) ? n : cut;
}

QFont mappedFont(const char* fontName, int pixels, bool bold, bool italic) {
    std::string name = fontName ? fontName : "";
    std::string lower;
    for (char c : name) lower += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    // The faces dialogs name take Liberation Sans, whose letters are as wide as the dialogs'
    // units and texts were laid out for ("###.###.###.###" fills its label); DejaVu Sans is
    // wider, and cut the longer texts at their ends. The program's own drawing, which names no
    // face, keeps DejaVu Sans.
    QString family =
        lower.empty() ? QStringLiteral("DejaVu Sans") : QStringLiteral("Liberation Sans");
    if ((lower.find("times") != std::string::npos || lower.find("serif") != std::string::npos) &&
        lower.find("sans serif") == std::string::npos)
        family = QStringLiteral("DejaVu Serif");
    if (lower.find("courier") != std::string::npos || lower.find("mono") != std::string::npos)
        family = QStringLiteral("DejaVu Sans Mono");
    if (lower == "system" || lower.find("black") != std::string::npos ||
        lower.find("bold") != std::string::npos)
        bold = true;
    if (lower.find("italic") != std::string::npos) italic = true;
    QFont f(family);
    // Where Liberation Sans is missing, the layout stays readable with DejaVu Sans.
    f.setFamilies({family, QStringLiteral("DejaVu Sans")});
    f.setPixelSize(pixels > 0 ? pixels : 13);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

namespace {
bool fallbacksAlways = false;
}  // namespace

void testFallbackFacesAlways(bool on) {
    fallbacksAlways = on;
}

QFont faceOnlyFont(const QFont& font, const QString& text) {
    if (fallbacksAlways || (font.styleStrategy() & QFont::NoFontMerging)) return font;
    // Printable ASCII and line breaks only: a tab or a control character is shaped in ways a
    // face's coverage does not tell, and other characters may need another face.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 || u > 0x7E) && u != u'\n') return font;
    }
    QFont single = font;
    single.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    // Whether a face covers printable ASCII is asked once per font: a handful are used.
    static std::map<QString, bool> coversAscii;
    const QString key = single.key();
    auto it = coversAscii.find(key);
    if (it == coversAscii.end()) {
        const QFontMetrics fm(single);
        bool all = true;
        for (char16_t u = 0x20; u <= 0x7E && all; ++u) all = fm.inFont(QChar(u));
        it = coversAscii.emplace(key, all).first;
    }
    return it->second ? single : font;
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
