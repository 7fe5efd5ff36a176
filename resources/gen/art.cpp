// The program's pictures: dice in nine styles, small dice, empty-slot placeholders, the red
// seven-segment score digits, the score panel and its labels, the status box, the name plate
// and the program icon, each drawn at the size the board layout fixes.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "gen.h"
#include "platform/picture.h"

namespace {

const QColor kBoard(0, 128, 0);           // the main window's background
const QColor kDialogFace(192, 192, 192);  // where the small dice are shown

struct DieLook {
    const char* faceName;   // prefix of the face pictures, "White" -> "White_Die_1"
    const char* smallName;  // "WHITE_DIE_SM"
    QColor body;
    QColor edge;
    QColor pip;
    bool led;
};

// The pips carry the style's colour on a light body; Black and Grey are dice of that colour
// with white pips, because black or grey pips would look like the White style.
const DieLook kLooks[9] = {
    {"White", "WHITE_DIE_SM", QColor(250, 250, 244), QColor(120, 120, 110), QColor(20, 20, 20),
     false},
    {"Red", "RED_DIE_SM", QColor(250, 250, 244), QColor(120, 120, 110), QColor(214, 18, 24), false},
    {"Blue", "BLUE_DIE_SM", QColor(250, 250, 244), QColor(120, 120, 110), QColor(24, 64, 214),
     false},
    {"Green", "GREEN_DIE_SM", QColor(250, 250, 244), QColor(120, 120, 110), QColor(0, 150, 40),
     false},
    {"Purple", "PURPLE_DIE_SM", QColor(250, 250, 244), QColor(120, 120, 110), QColor(128, 32, 170),
     false},
    {"Black", "BLACK_DIE_SM", QColor(34, 34, 38), QColor(150, 150, 150), QColor(248, 248, 248),
     false},
    {"Grey", "GREY_DIE_SM", QColor(136, 138, 144), QColor(64, 66, 70), QColor(250, 250, 250),
     false},
    {"RedLED", "REDLED_DIE_SM", QColor(22, 22, 24), QColor(120, 120, 120), QColor(255, 36, 24),
     true},
    {"GreenLED", "GREENLED_DIE_SM", QColor(22, 22, 24), QColor(120, 120, 120), QColor(40, 255, 60),
     true},
};

QString gFontFamily;

// The generator ships its output, so it prefers one known font file over whatever the machine
// would pick; the fallback keeps the build going where that font is missing.
void loadFont() {
    if (!gFontFamily.isEmpty()) return;
    const char* files[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                           "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"};
    for (const char* f : files) {
        if (!QFile::exists(f)) continue;
        int id = QFontDatabase::addApplicationFont(f);
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty()) {
            gFontFamily = QFontDatabase::applicationFontFamilies(id).first();
            return;
        }
    }
    gFontFamily = "Sans Serif";
}

QFont boldFont(qreal pixelSize) {
    loadFont();
    QFont f(gFontFamily);
    f.setPixelSize(static_cast<int>(pixelSize));
    f.setBold(true);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Pictures are drawn in the board's pixels; at scale 2 each comes out at twice the size for
// screens of that pixel ratio, since a painter on an image of ratio 2 draws everything twice
// as large.
int gScale = 1;

QImage blank(int w, int h, QColor fill) {
    QImage img(w * gScale, h * gScale, QImage::Format_RGB32);
    img.setDevicePixelRatio(gScale);
    img.fill(fill);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Seven-segment digits

// Segment order a (top), b (upper right), c (lower right), d (bottom), e (lower left),
// f (upper left), g (middle).
const unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

QPolygonF segmentShape(const QRectF& r, int seg, qreal t) {
    const qreal g = t * 0.18;  // the small gap that separates neighbouring segments
    const qreal h = t / 2;
    const qreal x0 = r.left(), x1 = r.right(), y0 = r.top(), y1 = r.bottom();
    const qreal ym = (y0 + y1) / 2;
    auto horiz = [&](qreal yc) {
        QPolygonF p;
        p << QPointF(x0 + g, yc) << QPointF(x0 + g + h, yc - h) << QPointF(x1 - g - h, yc - h)
          << QPointF(x1 - g, yc) << QPointF(x1 - g - h, yc + h) << QPointF(x0 + g + h, yc + h);
        return p;
    };
    auto vert = [&](qreal xc, qreal ya, qreal yb) {
        QPolygonF p;
        p << QPointF(xc, ya + g) << QPointF(xc + h, ya + g + h) << QPointF(xc + h, yb - g - h)
          << QPointF(xc, yb - g) << QPointF(xc - h, yb - g - h) << QPointF(xc - h, ya + g + h);
        return p;
    };
    switch (seg) {
        case 0:
            return horiz(y0 + h);
        case 1:
            return vert(x1 - h, y0 + h, ym);
        case 2:
            return vert(x1 - h, ym, y1 - h);
        case 3:
            return horiz(y1 - h);
        case 4:
            return vert(x0 + h, ym, y1 - h);
        case 5:
            return vert(x0 + h, y0 + h, ym);
        default:
            return horiz(ym);
    }
}

// digit < 0 draws only the unlit segments.
void paintSevenSegment(QPainter& p, const QRectF& r, int digit, qreal thickness, QColor on,
                       QColor off, bool glow) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // A slight forward lean, as such displays have.
    QTransform lean;
    lean.translate(r.center().x(), r.center().y());
    lean.shear(-0.07, 0);
    lean.translate(-r.center().x(), -r.center().y());
    p.setTransform(lean, true);
    unsigned mask = digit >= 0 && digit <= 9 ? kSegments[digit] : 0;
    for (int s = 0; s < 7; ++s) {
        bool lit = (mask >> s) & 1;
        QPolygonF shape = segmentShape(r, s, thickness);
        if (lit && glow) {
            QColor halo = on;
            halo.setAlpha(60);
            p.setPen(QPen(halo, thickness * 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(shape);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(lit ? on : off);
        p.drawPolygon(shape);
    }
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// Dice

void pipPositions(int face, QPointF c, qreal d, std::vector<QPointF>& out) {
    out.clear();
    const QPointF tl(c.x() - d, c.y() - d), tr(c.x() + d, c.y() - d);
    const QPointF bl(c.x() - d, c.y() + d), br(c.x() + d, c.y() + d);
    const QPointF ml(c.x() - d, c.y()), mr(c.x() + d, c.y());
    switch (face) {
        case 1:
            out = {c};
            break;
        case 2:
            out = {tr, bl};
            break;
        case 3:
            out = {tr, c, bl};
            break;
        case 4:
            out = {tl, tr, bl, br};
            break;
        case 5:
            out = {tl, tr, c, bl, br};
            break;
        default:
            out = {tl, tr, ml, mr, bl, br};
            break;
    }
}

// Draws a die whose body fills `body` (any size): a soft shadow, a rounded body with a lit
// upper left, a thin rim, and anti-aliased pips or a seven-segment digit.
void paintDie(QPainter& p, const QRectF& body, int face, const DieLook& look, bool shadow) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal w = body.width();
    const qreal radius = w * 0.17;

    if (shadow) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            qreal grow = w * 0.012 * i;
            p.setBrush(QColor(0, 0, 0, 46 - 12 * i));
            p.drawRoundedRect(
                body.translated(w * 0.035, w * 0.045).adjusted(-grow, -grow, grow, grow),
                radius + grow, radius + grow);
        }
    }

    QLinearGradient shade(body.topLeft(), body.bottomRight());
    shade.setColorAt(0.0, look.body.lighter(112));
    shade.setColorAt(0.55, look.body);
    shade.setColorAt(1.0, look.body.darker(118));
    p.setBrush(shade);
    p.setPen(QPen(look.edge, std::max<qreal>(1.0, w * 0.02)));
    p.drawRoundedRect(body, radius, radius);

    // A faint rim inside the edge gives the body some depth.
    QColor rim = look.led || look.body.lightness() < 100 ? QColor(255, 255, 255, 40)
                                                         : QColor(255, 255, 255, 150);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rim, std::max<qreal>(0.8, w * 0.018)));
    p.drawRoundedRect(body.adjusted(w * 0.045, w * 0.045, -w * 0.045, -w * 0.045), radius * 0.8,
                      radius * 0.8);

    if (look.led) {
        QRectF digit(0, 0, w * 0.42, w * 0.66);
        digit.moveCenter(body.center());
        QColor off = look.pip;
        off = QColor(off.red() / 7 + 10, off.green() / 7 + 10, off.blue() / 7 + 10);
        paintSevenSegment(p, digit, face, w * 0.1, look.pip, off, w >= 32);
    } else {
        std::vector<QPointF> pips;
        pipPositions(face, body.center(), w * (w < 24 ? 0.26 : 0.27), pips);
        const qreal r = w * (w < 24 ? 0.12 : 0.092);  // tiny dice need bolder pips to read
        for (const QPointF& c : pips) {
            // Pips are hollows: darker toward the upper left where the rim shades them.
            QRadialGradient g(c + QPointF(r * 0.3, r * 0.3), r * 1.3);
            g.setColorAt(0.0, look.pip.lighter(125));
            g.setColorAt(0.7, look.pip);
            g.setColorAt(1.0, look.pip.darker(135));
            p.setBrush(g);
            p.setPen(Qt::NoPen);
            p.drawEllipse(c, r, r);
        }
    }
    p.restore();
}

QImage dieFace(const DieLook& look, int face) {
    QImage img = blank(64, 64, kBoard);
    QPainter p(&img);
    paintDie(p, QRectF(2.5, 2.5, 57, 57), face, look, true);
    return img;
}

QImage smallDie(const DieLook& look) {
    QImage img = blank(19, 19, kDialogFace);
    QPainter p(&img);
    paintDie(p, QRectF(1.5, 1.5, 16, 16), look.led ? 6 : 5, look, false);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Board pieces

// A sunken or raised one-pixel frame in the classic window style. Filled rather than stroked:
// a stroked line is centred on its coordinate, so at twice the size it would lie half outside
// its pixel.
void bevel(QPainter& p, QRect r, QColor topLeft, QColor bottomRight) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    p.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), bottomRight);
}

QImage placeholder(const char* word) {
    QImage img = blank(64, 64, kBoard);
    QPainter p(&img);
    p.fillRect(QRect(2, 2, 60, 60), QColor(0, 104, 0));
    bevel(p, QRect(2, 2, 60, 60), QColor(0, 60, 0), QColor(70, 180, 70));
    bevel(p, QRect(3, 3, 58, 58), QColor(0, 80, 0), QColor(30, 150, 30));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(boldFont(15));
    p.setPen(QColor(0, 60, 0));
    p.drawText(QRectF(1, 1, 64, 64), Qt::AlignCenter, word);
    p.setPen(QColor(170, 230, 150));
    p.drawText(QRectF(0, 0, 64, 64), Qt::AlignCenter, word);
    return img;
}

const QColor kDigitOn(255, 20, 10);
const QColor kDigitOff(44, 0, 0);

void paintScoreDigit(QPainter& p, int x, int digit) {
    paintSevenSegment(p, QRectF(x + 3.5, 2.5, 11, 21), digit, 2.6, kDigitOn, kDigitOff, false);
}

QImage scoreDigit(int digit) {
    QImage img = blank(18, 26, Qt::black);
    QPainter p(&img);
    paintScoreDigit(p, 0, digit);
    return img;
}

QImage scoreEmpty() {
    QImage img = blank(86, 26, Qt::black);
    QPainter p(&img);
    for (int k = 0; k < 4; ++k) paintScoreDigit(p, 17 * k, -1);
    paintScoreDigit(p, 68, 0);
    return img;
}

QImage scorePanel() {
    QImage img = blank(400, 146, kDialogFace);
    QPainter p(&img);
    bevel(p, QRect(0, 0, 400, 146), Qt::black, Qt::black);
    bevel(p, QRect(1, 1, 398, 144), QColor(255, 255, 255), QColor(128, 128, 128));
    // Dark wells behind the label and number of each line, one pixel larger than they are, so
    // the lines sit in the panel rather than on it.
    for (int i = 0; i < 5; ++i) {
        QRect well(4, 3 + 28 * i, 393, 28);
        bevel(p, well, QColor(128, 128, 128), QColor(255, 255, 255));
    }
    return img;
}

QImage scoreLine(const char* label) {
    QImage img = blank(310, 26, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont f = boldFont(15);
    p.setFont(f);
    QFontMetricsF fm(f);
    const qreal baseline = 13 + (fm.ascent() - fm.descent()) / 2;
    const QColor yellow(255, 255, 0);
    p.setPen(yellow);
    p.drawText(QPointF(6, baseline), label);
    qreal x = 6 + fm.horizontalAdvance(label) + 6;
    p.setPen(Qt::NoPen);
    p.setBrush(yellow);
    // Dots on a fixed pitch counted from the right edge, so the rows end alike on every line.
    const qreal pitch = 6;
    for (qreal dx = 306; dx >= x; dx -= pitch)
        p.drawEllipse(QPointF(dx, baseline - 1.2), 1.25, 1.25);
    return img;
}

QImage statusBox() {
    QImage img = blank(414, 32, kDialogFace);
    QPainter p(&img);
    bevel(p, QRect(0, 0, 414, 32), QColor(255, 255, 255), QColor(128, 128, 128));
    bevel(p, QRect(6, 2, 402, 28), QColor(128, 128, 128), QColor(255, 255, 255));
    bevel(p, QRect(7, 3, 400, 26), QColor(64, 64, 64), QColor(223, 223, 223));
    return img;
}

QImage namePlate() {
    QImage img = blank(130, 24, kDialogFace);
    QPainter p(&img);
    bevel(p, QRect(0, 0, 130, 24), QColor(230, 230, 230), QColor(96, 96, 96));
    bevel(p, QRect(2, 2, 126, 20), QColor(96, 96, 96), QColor(230, 230, 230));
    p.fillRect(QRect(3, 3, 124, 18), Qt::black);
    return img;
}

QImage icon(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 64.0, size / 64.0);
    paintIcon(p);
    return img;
}

}  // namespace

// The program icon: a white die leaning left behind a red die leaning right.
void paintIcon(QPainter& p) {
    const DieLook white = kLooks[0];
    const DieLook red = {"",   "", QColor(200, 22, 28), QColor(110, 0, 0), QColor(255, 255, 255),
                         false};
    p.save();
    p.translate(22, 22);
    p.rotate(-14);
    paintDie(p, QRectF(-18, -18, 36, 36), 5, white, true);
    p.restore();
    p.save();
    p.translate(42, 41);
    p.rotate(12);
    paintDie(p, QRectF(-18, -18, 36, 36), 3, red, true);
    p.restore();
}

namespace {

void drawBitmaps(std::vector<GenPicture>& out, const std::string& suffix) {
    auto add = [&](const char* type, std::string name, QImage img) {
        out.push_back({type, std::move(name) + suffix, std::move(img)});
    };
    for (const DieLook& look : kLooks) {
        for (int face = 1; face <= 6; ++face)
            add("BITMAP", std::string(look.faceName) + "_Die_" + std::to_string(face),
                dieFace(look, face));
    }
    for (const DieLook& look : kLooks) add("BITMAP", look.smallName, smallDie(look));
    add("BITMAP", "DieRoll", placeholder("ROLL"));
    add("BITMAP", "DieHold", placeholder("HOLD"));
    add("BITMAP", "DieHeld", placeholder("HELD"));
    for (int d = 0; d <= 9; ++d) add("BITMAP", "Score" + std::to_string(d), scoreDigit(d));
    add("BITMAP", "ScoreEmpty", scoreEmpty());
    add("BITMAP", "ScoreBoard", scorePanel());
    const char* labels[5] = {"Points in this roll", "Points you are holding",
                             "Points you are remembering", "Score you are building from",
                             "Score if you were to stop now"};
    for (int i = 0; i < 5; ++i)
        add("BITMAP", "ScoreLine" + std::to_string(i + 1), scoreLine(labels[i]));
    add("BITMAP", "MsgWin", statusBox());
    add("BITMAP", "MsgName", namePlate());
}

}  // namespace

std::vector<GenPicture> drawPictures() {
    std::vector<GenPicture> out;
    drawBitmaps(out, "");
    gScale = 2;
    drawBitmaps(out, kDoubleSizeSuffix);
    gScale = 1;
    out.push_back({"ICON", "Quorvan", icon(32)});
    out.push_back({"ICON", std::string("Quorvan") + kDoubleSizeSuffix, icon(64)});
    out.push_back({"ICON", "Quorvan64", icon(64)});
    out.push_back({"ICON", "Quorvan256", icon(256)});
    return out;
}

namespace {

const QImage* find(const std::vector<GenPicture>& pictures, const std::string& name) {
    for (const GenPicture& p : pictures)
        if (p.name == name) return &p.image;
    return nullptr;
}

void blit(QPainter& p, const std::vector<GenPicture>& pictures, int x, int y,
          const std::string& name) {
    if (const QImage* img = find(pictures, name)) p.drawImage(x, y, *img);
}

// The number field as the board draws it: cleared, then digits from the first non-zero one.
void drawNumber(QPainter& p, const std::vector<GenPicture>& pictures, int x, int y, int value) {
    blit(p, pictures, x, y, "ScoreEmpty");
    int digits[4] = {value / 10000 % 10, value / 1000 % 10, value / 100 % 10, value / 10 % 10};
    bool shown = false;
    for (int k = 0; k < 4; ++k) {
        if (digits[k] > 0 || shown) {
            blit(p, pictures, x + 17 * k, y, "Score" + std::to_string(digits[k]));
            shown = true;
        }
    }
    blit(p, pictures, x + 68, y, "Score0");
}

}  // namespace

QImage drawContactSheet(const std::vector<GenPicture>& pictures) {
    const int width = 1100;
    QFont label = boldFont(9);
    // Lay out once to learn the height, then draw.
    auto layout = [&](QPainter* p) {
        int x = 8, y = 8, rowHeight = 0;
        for (const GenPicture& pic : pictures) {
            int w = std::max(pic.image.width(), 96), h = pic.image.height() + 16;
            if (x + w > width - 8) {
                x = 8;
                y += rowHeight + 10;
                rowHeight = 0;
            }
            if (p) {
                p->drawImage(x, y, pic.image);
                p->setPen(Qt::white);
                p->drawText(QRect(x, y + pic.image.height() + 2, w, 14), Qt::AlignLeft,
                            QString::fromStdString(pic.name));
            }
            x += w + 10;
            rowHeight = std::max(rowHeight, h);
        }
        return y + rowHeight + 8;
    };
    QImage sheet = blank(width, layout(nullptr), QColor(70, 70, 78));
    QPainter p(&sheet);
    p.setFont(label);
    layout(&p);
    return sheet;
}

QImage drawMockBoard(const std::vector<GenPicture>& pictures) {
    // Caption and menu heights of 19 pixels, as on a common desktop.
    const int ch = 19, mh = 19;
    QImage board = blank(414, 474 - ch - mh, kBoard);
    QPainter p(&board);
    blit(p, pictures, 5, 5, "ScoreBoard");
    const int values[5] = {350, 1050, 0, 2500, 3900};
    for (int i = 0; i < 5; ++i) {
        blit(p, pictures, 10, 9 + 28 * i, "ScoreLine" + std::to_string(i + 1));
        drawNumber(p, pictures, 315, 9 + 28 * i, values[i]);
    }
    // Stand-ins for the two push buttons.
    for (int bx : {20, 292}) {
        p.fillRect(QRect(bx, 156, 100, 25), kDialogFace);
        bevel(p, QRect(bx, 156, 100, 25), Qt::white, QColor(64, 64, 64));
        p.setPen(Qt::black);
        p.drawText(QRect(bx, 156, 100, 25), Qt::AlignCenter, bx == 20 ? "Roll" : "Stay");
    }
    blit(p, pictures, 140, 156, "MsgName");
    p.setPen(QColor(255, 0, 0));
    p.drawText(QRect(144, 160, 122, 16), Qt::AlignCenter, "Marla");
    const int lefts[6] = {4, 72, 140, 208, 276, 343};
    const char* styles[3] = {"White", "Purple", "GreenLED"};
    const int roll[6] = {1, 5, 0, 3, 0, 6}, hold[6] = {0, 0, 2, 0, 4, 0},
              held[6] = {1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        auto face = [&](int s, int v, const char* empty) {
            return v ? std::string(styles[s]) + "_Die_" + std::to_string(v) : std::string(empty);
        };
        blit(p, pictures, lefts[i], 188, face(0, roll[i], "DieRoll"));
        blit(p, pictures, lefts[i], 282 - ch, face(1, hold[i] ? hold[i] + 1 : 0, "DieHold"));
        blit(p, pictures, lefts[i], 374 - ch - mh, face(2, held[i] ? 6 - i : 0, "DieHeld"));
    }
    const int statusTop = 444 - ch - mh;
    blit(p, pictures, 0, statusTop - 4, "MsgWin");
    p.setPen(Qt::black);
    p.drawText(QRect(10, statusTop, 396, 24), Qt::AlignVCenter | Qt::AlignLeft,
               "If you roll again, you will be risking 1400 points.");
    return board;
}
