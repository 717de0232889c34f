// Build-time tool: synthesises every game sound so no binary audio has to live in the repo.
#include "Catalog.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: synth_sounds OUTDIR   (writes OUTDIR/Sounds/*.wav)\n";
        return 1;
    }
    try {
        brainfall::sound::writeAllSounds(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "synth_sounds: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
