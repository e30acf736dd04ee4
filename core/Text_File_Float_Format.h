#pragma once

#include <string>

// A float as keyworded files store it: the value widened to double, rounded
// to 12 significant digits; fixed notation when the rounded magnitude lies
// from 0.1 up to (not including) 10^12, and for 0, otherwise one digit, the
// point, 11 digits, "e", the exponent's sign and three exponent digits. Zeros
// at the end of the fraction are dropped but the point always stays: 1 is
// "1.", 0.5 is "0.5", 0.05 is "5.e-002", 1.5e13 is "1.5e+013". The C locale's
// point is used whatever the process's locale. Infinities and NaNs are written
// "inf", "-inf" and "nan", which the reader's number rule reads back.
std::string Format_Text_File_Float(float value);
