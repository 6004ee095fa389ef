#pragma once
// application/x-www-form-urlencoded values: letters, digits and "*-._"
// stay, a space becomes "+", every other byte becomes "%XX" (upper-case
// hex). Used for form bodies and URL query values alike.

#include <string>

std::string formEncode(const std::string& value);
