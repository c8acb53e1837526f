// pelmora: asks for two numbers and an operator, then prints the expression
// with its single-precision result.

#include <cmath>
#include <iostream>

#include "platform.h"

// Reads a number into `liczba`: its text goes to the nearest double first,
// and that double to the nearest float. A float that would be infinite fails
// the read. A failed read leaves `liczba` as it was and std::cin failed, so
// every later read fails at once.
void wczytaj_liczbe(float& liczba)
{
    double wartosc;
    if (!(std::cin >> wartosc))
        return;
    const float zaokraglona = static_cast<float>(wartosc);
    if (std::isinf(zaokraglona))
        std::cin.setstate(std::ios_base::failbit);
    else
        liczba = zaokraglona;
}

int main()
{
    float a;
    float b;
    char op;
    float result;

    std::cout << "a=";
    wczytaj_liczbe(a);
    std::cout << "b=";
    wczytaj_liczbe(b);
    std::cout << "Podaj dzia\xB3" "anie \t";
    std::cin >> op;

    if (std::cin) {
        switch (op) {
        case '+':
            result = a + b;
            break;
        case '-':
            result = a - b;
            break;
        case '*':
            result = a * b;
            break;
        case '/':
            result = a / b;
            break;
        default:
            // No operation: the message alone, no result line.
            std::cout << "NIEPOPRAWNY OPERATOR\n";
            platform::closing_pause();
            return 0;
        }
        std::cout << a << op << b << "=" << result << std::endl;
    } else {
        // An answer never arrived: nothing is computed, the line is ended.
        std::cout << std::endl;
    }

    platform::closing_pause();
    return 0;
}
