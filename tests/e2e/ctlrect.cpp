// qd-e2e-rect: prints where a control of one of the program's dialogs lies, in pixels relative
// to the dialog's client area, so the end-to-end scripts click the control they mean.
// Usage: qd-e2e-rect <template> <control id>    prints "left top width height"
//        qd-e2e-rect <template>                 prints the dialog's own size as "0 0 width height"
//        qd-e2e-rect board roll|hold <slot>     a die slot of the board, relative to the board
//        qd-e2e-rect board status               the status line
//        qd-e2e-rect board surface              the board itself: "0 0 width height"
//        qd-e2e-rect pictures <dir> <name>...   writes each bitmap the program carries to
//                                               <dir>/<name>.ppm, for pixel comparisons
// It must run on the same display (and so the same fonts) as the program under test.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/layout.h"
#include "platform/embedded.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "resources/resources.h"

namespace {

// The board's bitmaps are opaque, so their premultiplied pixels are the colours themselves.
int writePictures(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: qd-e2e-rect pictures <dir> <name>...\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        const EmbeddedResource* r = findEmbeddedResource("BITMAP", argv[i]);
        PictureView v;
        if (!r || !parsePicture(r->data, r->size, v)) {
            std::fprintf(stderr, "qd-e2e-rect: no bitmap \"%s\"\n", argv[i]);
            return 1;
        }
        const std::string path = std::string(argv[2]) + "/" + argv[i] + ".ppm";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            std::fprintf(stderr, "qd-e2e-rect: cannot write %s\n", path.c_str());
            return 1;
        }
        std::fprintf(f, "P6\n%d %d\n255\n", v.width, v.height);
        for (size_t k = 0; k < size_t(v.width) * size_t(v.height); ++k) {
            const unsigned char* px = v.pixels + 4 * k;  // B, G, R, A
            const unsigned char rgb[3] = {px[2], px[1], px[0]};
            std::fwrite(rgb, 1, 3, f);
        }
        if (std::fclose(f) != 0) {
            std::fprintf(stderr, "qd-e2e-rect: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

void printRect(const BoardRect& r) {
    std::printf("%d %d %d %d\n", static_cast<int>(r.left), static_cast<int>(r.top),
                static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
}

// The board layout follows the caption and menu heights the platform reports, as the program
// computes it at start-up.
int boardRect(int argc, char** argv) {
    if (!plat::init(argc, argv)) {
        std::fprintf(stderr, "qd-e2e-rect: cannot open the display\n");
        return 1;
    }
    ComputeBoardLayout(plat::systemMetric(plat::Metric::CaptionHeight),
                       plat::systemMetric(plat::Metric::MenuHeight), 1280, 1024, nullptr, nullptr,
                       nullptr, nullptr);
    const std::string what = argc > 2 ? argv[2] : "";
    if (what == "status" && argc == 3) {
        printRect(statusRect);
        return 0;
    }
    if (what == "surface" && argc == 3) {
        // The client area below the menu bar: the window's outer size less caption and menu.
        printRect({0, 0, BOARD_WINDOW_WIDTH,
                   BOARD_WINDOW_HEIGHT - plat::systemMetric(plat::Metric::CaptionHeight) -
                       plat::systemMetric(plat::Metric::MenuHeight)});
        return 0;
    }
    if ((what == "roll" || what == "hold") && argc == 4) {
        const int slot = std::atoi(argv[3]);
        if (slot < 0 || slot > 5) {
            std::fprintf(stderr, "qd-e2e-rect: slot %s is not 0 to 5\n", argv[3]);
            return 2;
        }
        printRect(what == "roll" ? rollAreaSlots[slot] : holdAreaSlots[slot]);
        return 0;
    }
    std::fprintf(stderr, "usage: qd-e2e-rect board roll|hold <slot> | board status|surface\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    installProgramResources();
    if (argc >= 2 && std::string(argv[1]) == "board") return boardRect(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "pictures") return writePictures(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: qd-e2e-rect <template> [control id]\n");
        return 2;
    }
    const plat::DialogTemplate* t = findDialogTemplate(argv[1]);
    if (!t) {
        std::fprintf(stderr, "qd-e2e-rect: no dialog template \"%s\"\n", argv[1]);
        return 2;
    }
    if (!plat::init(argc, argv)) {
        std::fprintf(stderr, "qd-e2e-rect: cannot open the display\n");
        return 1;
    }
    const plat::DialogBaseUnits units = plat::dialogBaseUnits(t->fontName, t->fontPoints);
    if (argc == 2) {
        const plat::Rect r = plat::dialogUnitsToPixels(units, 0, 0, t->cx, t->cy);
        std::printf("0 0 %d %d\n", r.right - r.left, r.bottom - r.top);
        return 0;
    }
    char* end = nullptr;
    const long id = std::strtol(argv[2], &end, 10);
    if (!end || *end != '\0') {
        std::fprintf(stderr, "qd-e2e-rect: \"%s\" is not a control id\n", argv[2]);
        return 2;
    }
    for (int i = 0; i < t->controlCount; ++i) {
        const plat::ControlTemplate& c = t->controls[i];
        if (c.id != id) continue;
        const plat::Rect r = plat::dialogUnitsToPixels(units, c.x, c.y, c.cx, c.cy);
        std::printf("%d %d %d %d\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    std::fprintf(stderr, "qd-e2e-rect: template \"%s\" has no control %ld\n", argv[1], id);
    return 2;
}
