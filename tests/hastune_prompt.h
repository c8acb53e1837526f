#ifndef HASTUNE_PROMPT_H
#define HASTUNE_PROMPT_H

// What hastune writes before each read.

#include <string>

// The prompt in Windows-1250: liczbę, całkowitą, przedziału.
inline const std::string hastune_prompt =
    "Podaj liczb\xEA ca\xB3kowit\xB9 z przedzia\xB3u <10, 100>";

inline std::string hastune_prompts(long count)
{
    std::string s;
    s.reserve(hastune_prompt.size() * static_cast<size_t>(count));
    for (long i = 0; i < count; i++)
        s += hastune_prompt;
    return s;
}

#endif
