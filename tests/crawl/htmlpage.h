#pragma once

#include <string>

// A page of a test site: the HTML given as the body of a whole document.
inline std::string page(const std::string &body)
{
    return "<!doctype html><html><body>" + body + "</body></html>";
}
