#ifndef PLATFORM_H
#define PLATFORM_H

// The console waits the programs end with. On Windows they are the command
// interpreter's "pause" and the runtime's _getch(); elsewhere this layer
// provides the same behaviour itself. (The layer also brings the array new
// and delete, in nothrow_new.cpp.)
namespace platform {

// Writes "Press any key to continue . . . ", waits for one key, ends the line.
void closing_pause();

// Waits for one key press without echo or prompt. Returns what _getch()
// returns on Windows; elsewhere the key's first byte, or -1 when input has
// ended or failed.
int getch();

}  // namespace platform

#endif
