#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a browser page's address asks of the run, as command-line arguments:
// "?seed=4&scene=LevelIce&transcript=1" gives --seed 4 --scene LevelIce --transcript.
struct PageAddressArguments {
    std::vector<std::string> arguments; // for ParseLaunchOptions
    std::vector<std::string> ignored;   // one line for each parameter left out, saying why
    std::string error;                  // a switch with a value other than 1 or 0; empty when none

    bool Ok() const { return error.empty(); }
};

// Reads the query of a page's address (with or without its "?"), its names and values
// percent-decoded ("+" is a space). Only the options that shape a run are taken (seed, scene,
// autoplay, until, fixed-dt, frames, lang, and the switches transcript and show-log, on for 1 or an
// empty value, off for 0); any other parameter, a link's tracking tag as much as an option that
// names a file, is left out, so a shared link never fails to play.
PageAddressArguments ArgumentsFromPageAddress(std::string_view query);
