// Writes the fuzz target's seed corpus: a valid record of every assigned type, each as a host and
// as a client would receive it. With --replay it runs the target over files instead, so the
// ordinary and sanitizer builds replay the seeds and any crash file kept from fuzzing.
#include <cstdio>
#include <cstring>
#include <string>

#include "records.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size);

namespace {
bool writeFile(const std::string& path, const unsigned char* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

int replay(int argc, char** argv) {
    int runs = 0;
    for (int i = 2; i < argc; ++i) {
        FILE* f = std::fopen(argv[i], "rb");
        if (!f) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        unsigned char buffer[4096];
        const size_t n = std::fread(buffer, 1, sizeof buffer, f);
        std::fclose(f);
        LLVMFuzzerTestOneInput(buffer, n);
        ++runs;
    }
    std::printf("replayed %d inputs\n", runs);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--replay") == 0) return replay(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR | --replay FILE...\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    int written = 0;
    for (int32_t type : testmail::assignedTypes()) {
        // Host: from client 1 on its connection, in turn and out of turn. Client: from the host.
        const unsigned char picks[] = {0x41, 0x40, 0x61, 0xC0, 0x82};
        for (unsigned char pick : picks) {
            const bool client = pick & 0x80;
            MailMessage m = testmail::record(type, client ? "\\\\HOST" : "\\\\CLIENT1");
            if (type == NMT_HOLD || type == NMT_UNHOLD || type == NMT_SELECTION ||
                type == NMT_ROLL || type == NMT_STAY || type == NMT_STAYED) {
                BoardBlock b{};
                b.rollArea = DiceArea{{0, 5, 0, 3, 2, 6}, 4};
                b.holdArea = DiceArea{{1, 0, 4, 0, 0, 0}, 2};
                putBoard(m, b);
            }
            unsigned char bytes[sizeof m + 1];
            std::memcpy(bytes, &m, sizeof m);
            bytes[sizeof m] = pick;
            char name[64];
            std::snprintf(name, sizeof name, "/type%02d-%02x", static_cast<int>(type), pick);
            if (!writeFile(dir + name, bytes, sizeof bytes)) {
                std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), name);
                return 1;
            }
            ++written;
        }
    }
    std::printf("wrote %d seeds\n", written);
    return 0;
}
