#include "app/App.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    try {
        return app::RunApp(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Game failures are caught per callback; this is a fault of the start-up itself.
        std::cerr << "ironshift: cannot go on: " << e.what() << "\n";
        return 2;
    }
}
