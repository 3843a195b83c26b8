#pragma once

#include <string>

#include "types/structure.h"

namespace Types {

void print_structure(std::string& out, const Structure& s);  // appends the console form: "-a ", "a ", "[ x  | y ] ", "( x  * y ) "
std::string to_console(const Structure& s);                   // the console form as a string

}  // namespace Types
