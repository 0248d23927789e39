// velkaria-server: the local stand-in of the learning platform the app
// talks to, and its admin command line.
#include <iostream>
#include <string>
#include <vector>

#include "server/admin/admin_cli.h"
#include "server/serve_command.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "admin") {
        args.erase(args.begin());
        return server::runAdmin(args, {std::cout, std::cerr, std::cin, server::HashLimits::recommended(), {}});
    }
    bool helpShown = false;
    auto options = server::parseServeOptions(args, std::cout, std::cerr, helpShown);
    if (!options) return helpShown ? 0 : 2;
    return server::serve(*options, std::cout, std::cerr);
}
