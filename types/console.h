#pragma once

#include <string>

#include "types/structure.h"

namespace Types {

void print_structure(std::string& out, const Structure& s);  // appends the console form: "-a ", "a ", "[ x  | y ] ", "( x  * y ) "
std::string to_console(const Structure& s);                   // the console form as a string
std::string to_console_line(const Structure& s);              // the console form without its trailing blanks: a line to type

}  // namespace Types
