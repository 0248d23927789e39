// Writes the app's three sounds as WAV files, to listen to them outside it:
//   multiplos_sounds [folder]
#include <cstdio>
#include <string>

#include "platform/sound_synth.h"

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : ".";
    int failures = 0;
    for (const char* name : {"selectionsound", "certo", "wrong"}) {
        std::string path = folder + "/" + name + ".wav";
        if (platform::writeWav(path, platform::synthesise(name))) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "não foi possível escrever %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
