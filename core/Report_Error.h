#pragma once

// Shows an error to the player in a modal box titled "Report" and returns
// once it is closed. The text is formatted from the program's own format
// (never outside text) and cut to 1023 bytes; it is UTF-8, and whatever
// bytes are no UTF-8 are shown as U+FFFD.
void Report_Error(const char *format, ...) __attribute__((format(printf, 1, 2)));
