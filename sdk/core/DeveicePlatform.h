#pragma once
// The device's model name from its hardware machine identifier.

#include <string>

class DeveicePlatform {
public:
    // "iPhone 4" ... "iPhone 6", "Simulator" for the simulator identifiers, else the identifier.
    static std::string platform();
};
