// Shared declarations of the resource generator: the pictures it draws and the sounds it makes.
#pragma once

#include <QImage>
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

// The twelve sounds, synthesised deterministically.
std::vector<GenSound> makeSounds();
