// Shared declarations of the resource generator: the pictures it draws and the sounds it makes.
#pragma once

#include <QImage>
#include <QString>
#include <string>
#include <vector>

struct GenPicture {
    std::string type;  // "BITMAP" or "ICON"
    std::string name;
    QImage image;
};

struct GenSound {
    std::string name;                 // the numeric id as text, "501" ...
    std::vector<unsigned char> wave;  // a complete RIFF WAVE file
};

// Every picture of the program at its fixed size; needs a QGuiApplication for the fonts.
std::vector<GenPicture> drawPictures();
// A sheet with every picture and its name, and the board as the program composes it.
QImage drawContactSheet(const std::vector<GenPicture>& pictures);
QImage drawMockBoard(const std::vector<GenPicture>& pictures);

// Paints the program icon on a 64 x 64 canvas; scale the painter for any other size.
class QPainter;
void paintIcon(QPainter& p);
// The icon for the desktop's hicolor theme below dir: dir/<n>x<n>/apps/<name>.png at every
// size desktops ask for, and dir/scalable/apps/<name>.svg drawn by the same painting.
bool writeDesktopIcons(const QString& dir, const QString& name);

// The twelve sounds, synthesised deterministically.
std::vector<GenSound> makeSounds();
