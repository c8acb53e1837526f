// hastune: asks for an integer again for as long as each answer lies
// strictly between 10 and 100; any other answer ends the questions, and so
// does input that holds no integer.

#include <iostream>

#include "platform.h"

int main()
{
    int liczba;
    for (;;) {
        std::cout << "Podaj liczb\xEA ca\xB3kowit\xB9 z przedzia\xB3u <10, 100>";
        if (!(std::cin >> liczba))
            break;  // no integer read: nothing to test, stop asking
        if (liczba > 99)
            break;
        else if (liczba > 10)
            continue;
        else
            break;
    }
    platform::closing_pause();
    return 0;
}
