#pragma once

// Shows an error to the player in a modal box titled "Report" and returns
// once it is closed. The text is formatted from the program's own format
// (never outside text) and cut to 1023 characters; it is 8-bit text in the
// game's ANSI code page.
void Report_Error(const char *format, ...) __attribute__((format(printf, 1, 2)));
