#pragma once
#include <string>

// The text without leading and trailing white space.
std::string trimSpaces(const std::string& text);
