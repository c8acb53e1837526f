// yendrel: the sines of 0 to 180 degrees in steps of 10, in a while loop,
// with a shorter pi and two significant digits.

#include <cmath>
#include <iomanip>
#include <iostream>

#include "platform.h"

int main()
{
    const float pi = 3.1415f;
    int kat = 0;
    while (kat <= 180) {
        // Degrees to radians in double precision; only the sine is rounded to float.
        float sinus = static_cast<float>(std::sin(kat * static_cast<double>(pi) / 180.0));
        std::cout << "sin(" << kat << ") = " << std::setprecision(2) << sinus << std::endl;
        kat += 10;
    }
    platform::closing_pause();
    return 0;
}
