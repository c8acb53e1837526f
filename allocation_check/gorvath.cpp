// gorvath: asks the heap for an array of 100 floats, says whether it got it,
// gives it back and waits for a key.

#include <iostream>
#include <new>

#include "platform.h"

int main()
{
    float* tablica = new (std::nothrow) float[100];
    if (tablica != nullptr)
        std::cout << "Udana alokacja pamieci" << std::endl;
    else
        std::cout << "Nie mozna przydzielic pamieci" << std::endl;
    delete[] tablica;
    platform::getch();
    return 0;
}
