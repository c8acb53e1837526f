// trovane: the sines of 0 to 180 degrees in steps of 10, in a for loop.

#include <cmath>
#include <iostream>

#include "platform.h"

int main()
{
    const float pi = 3.1415927f;
    for (int kat = 0; kat <= 180; kat += 10) {
        // Degrees to radians in double precision; only the sine is rounded to float.
        float sinus = static_cast<float>(std::sin(kat * static_cast<double>(pi) / 180.0));
        std::cout << "sin(" << kat << ") = " << sinus << std::endl;
    }
    platform::closing_pause();
    return 0;
}
