// quorlen: a 10 x 10 table with a random digit on each diagonal cell and 0
// elsewhere, printed row by row, then the sum of its diagonal.

#include <cstdlib>
#include <ctime>
#include <iostream>

#include "platform.h"

// Seeds the generator, then fills the n x n block: a digit on the diagonal,
// 0 elsewhere.
void zapelnij_tablice(int (*tablica)[10], int n)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            if (i == j)
                tablica[i][j] = std::rand() % 10;
            else
                tablica[i][j] = 0;
}

// Prints a header, an empty line and the n x n block, each value followed by
// a blank.
void wydruk_tablicy(int (*tablica)[10], int n)
{
    std::cout << "Wydruk zawartosci tablicy " << std::endl;
    std::cout << std::endl;
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++)
            std::cout << tablica[i][j] << " ";
        std::cout << "\n";
    }
}

// Adds the first n diagonal cells and prints the sum after an empty line.
void suma_na_przekatnej(int (*tablica)[10], int n)
{
    int suma = 0;
    for (int i = 0; i < n; i++)
        suma += tablica[i][i];
    std::cout << std::endl;
    std::cout << "Suma elementow na przekatnej wynosi = " << suma << std::endl;
}

int main()
{
    int tablica[10][10];
    zapelnij_tablice(tablica, 10);
    wydruk_tablicy(tablica, 10);
    suma_na_przekatnej(tablica, 10);
    platform::closing_pause();
    return 0;
}
