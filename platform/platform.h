#ifndef PLATFORM_H
#define PLATFORM_H

// The console waits the programs end with. On Windows they are the command
// interpreter's "pause" and the runtime's _getch(); elsewhere this layer
// provides the same behaviour itself.
namespace platform {

// Writes "Press any key to continue . . . ", waits for one key, ends the line.
void closing_pause();

// Waits for one key press without echo and returns it; -1 once input has ended.
int getch();

}  // namespace platform

#endif
