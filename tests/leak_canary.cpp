// Loses one heap block: under LeakSanitizer it must not exit with status 0.

int* volatile lost;

int main()
{
    lost = new int[100];
    lost = nullptr;
    return 0;
}
